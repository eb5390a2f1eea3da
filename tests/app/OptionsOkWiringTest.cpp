// What Options > OK changes at once in the started program: the open documents, the bars, the histories, full
// screen and the main window's drop target follow the options just taken, without waiting for a restart.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/CommandWiring.h"
#include "app/MainFormBand.h"
#include "commands/DocSetServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarSettings.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/options/OptionsEditorForm.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/files/FileList.h"
#include "framework/controls/TabControls.h"
#include "layout/view/SelInstances.h"

namespace optionsokwiringtest {

namespace {

using D = TModalDriver;

// Shows the sheet the control lies on, as a user would before using it.
void ShowSheetOf(HWND d, const char* name) {
    auto* form = dynamic_cast<TOptionsEditorForm*>(FindControl(d));
    auto* control = form ? dynamic_cast<TControl*>(form->FindOwnedByName(name)) : nullptr;
    for (TWinControl* parent = control ? control->Parent() : nullptr; parent; parent = parent->Parent())
        if (auto* sheet = dynamic_cast<TTabSheet*>(parent)) form->Pages->SetActivePage(sheet);
}

D::TStep ClickControl(const char* name) {
    return [name](HWND d) {
        ShowSheetOf(d, name);
        D::Click(D::Control(d, name));
    };
}

D::TStep TypeIn(const char* name, std::string text) {
    return [name, text](HWND d) {
        ShowSheetOf(d, name);
        D::Type(D::Control(d, name), text);
    };
}

// "Font Sizes..." with one size added.
std::vector<D::TStep> AddFontSize(const char* typed) {
    const auto within = [](D::TStep step) { return D::WhenShown("Font Sizes", step); };
    return {[](HWND d) {
                ShowSheetOf(d, "FontSizesBtn");
                PostMessageA(D::Control(d, "FontSizesBtn"), BM_CLICK, 0, 0);
            },
            within([typed](HWND t) {
                D::Type(D::Control(t, "UpDnEdt"), typed);
                D::Click(D::Control(t, "AddBtn"));
            }),
            within(D::ClickOn("OK"))};
}

class OptionsOkWiringTest : public apptest::TStartedProgram {
protected:
    void TearDown() override {
        if (form_ && form_->FullScreen()) RunShellCommand(kCmdFullScreen);
        TStartedProgram::TearDown();
    }
    // Tools > Options with the steps, then OK.
    void RunOptionsOk(std::vector<D::TStep> steps) {
        const TCommandHook hook = CommandHook(kCmdChangeSettings);
        ASSERT_NE(nullptr, hook);
        steps.push_back(D::ClickOn("OK"));
        D driver("Options", std::move(steps));
        hook(kCmdChangeSettings);
        EXPECT_TRUE(driver.Finished());
    }
    void Refresh() {
        InvalidateCommandContext();
        form_->UpdateUI();
    }
};

bool AcceptsDroppedFiles(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

int32_t InstancesFound(TDoc& doc) {
    doc.Select(0, 0, 0, 3);
    FindSelInstances(doc);
    for (int guard = 0; guard < 1000 && SearchSelInstancesSlice(doc, 100000); ++guard) {
    }
    return SelInstanceCount(doc);
}

}  // namespace

// Each row: the state before, what the user changes in the dialog, and what the program shows right after OK.
TEST_F(OptionsOkWiringTest, OkChangesTheRunningProgramAtOnce) {
    form_->Show();
    TDoc* first = OpenRtf("first.rtf", "{\\rtf1\\ansi cat and cat and cat\\par}");
    TDoc* second = OpenRtf("second.rtf", "{\\rtf1\\ansi cat sat on the cat\\par}");
    ASSERT_TRUE(first && second);
    HWND main = form_->Handle();
    struct Row {
        const char* name;
        std::function<void()> before;
        std::vector<D::TStep> steps;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"Drag && Drop off: dropped files are refused",
         [&] {
             Options().optionFlags |= 0x1;
             DragAcceptFiles(main, TRUE);
             ASSERT_TRUE(AcceptsDroppedFiles(main));
         },
         {ClickControl("DragDropChkBx")},
         [&] { EXPECT_FALSE(AcceptsDroppedFiles(main)); }},
        {"Drag && Drop on: dropped files are taken", [] {}, {ClickControl("DragDropChkBx")},
         [&] { EXPECT_TRUE(AcceptsDroppedFiles(main)); }},
        {"Highlight instances off: every document drops its highlights",
         [&] {
             Options().hideSelInstances = false;
             ASSERT_EQ(3, InstancesFound(*first));
             ASSERT_EQ(2, InstancesFound(*second));
         },
         {ClickControl("SelInstancesChkBx")},
         [&] {
             EXPECT_EQ(0, SelInstanceCount(*first));
             EXPECT_EQ(0, SelInstanceCount(*second));
         }},
        {"Fast navigation off: the slots are emptied",
         [&] {
             Options().optionFlags &= ~0x100000u;
             FastNavSlots().SlotFor(*first, 3);
             ASSERT_EQ(first, FastNavSlots().SlotDoc(3));
         },
         {ClickControl("FastNavChkBx")},
         [&] { EXPECT_EQ(nullptr, FastNavSlots().SlotDoc(3)); }},
        {"Histories shortened: the recent lists keep as many",
         [&] {
             Options().recentFilesCount = 10;
             for (const char* path : {"C:\\a.rtf", "C:\\b.rtf", "C:\\c.rtf", "C:\\d.rtf"})
                 DocDispatcher()->RecentDocs->AddRecent(path);
             DocDispatcher()->InsertedPictures->AddRecent("C:\\p.png");
             DocDispatcher()->InsertedPictures->AddRecent("C:\\q.png");
             ASSERT_GE(DocDispatcher()->RecentDocs->Count(), 4);
         },
         {TypeIn("HistEdt", "1")},
         [&] {
             EXPECT_EQ(1, DocDispatcher()->RecentDocs->Count());
             EXPECT_EQ("C:\\d.rtf", DocDispatcher()->RecentDocs->Get(0));
             EXPECT_EQ(1, DocDispatcher()->InsertedPictures->Count());
         }},
        {"Font sizes changed: the bar's size box lists them",
         [&] {
             Options().fontSizes = {20, 24};
             Refresh();
             RebuildCommandBars();
             Refresh();
         },
         AddFontSize("15"),
         [&] {
             TCommandBarBand* band = MainCommandBand();
             ASSERT_NE(nullptr, band);
             Refresh();
             auto* size = dynamic_cast<TCommandBarComboBox*>(band->Bars[tbFont]->FindItem(kCmdFontSize));
             ASSERT_NE(nullptr, size);
             size->RefreshItems(true);  // as the list's opening fills it
             ASSERT_EQ(3, size->Items().GetCount());
             EXPECT_EQ("15", size->Items().Get(2));
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.before();
        if (HasFatalFailure()) return;
        RunOptionsOk(r.steps);
        r.check();
    }
}

// In full screen the kept parts are laid out when full screen is entered: OK leaves it and enters it again, so the
// place the maximised window is given is the one of a fresh entry with the new parts, and full screen stays on.
TEST_F(OptionsOkWiringTest, FullScreenFollowsTheKeptPartsAtOnce) {
    form_->Show();
    ASSERT_NE(nullptr, OpenRtf("full.rtf", "{\\rtf1\\ansi Full screen\\par}"));
    const auto givenTop = [this] {
        MINMAXINFO info{};
        SendMessageA(form_->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.ptMaxPosition.y;
    };
    // What a fresh entry gives with the menu kept and with it hidden.
    Options().view.fsGui = 0x01;  // the menu stays, the taskbar goes
    ASSERT_TRUE(RunShellCommand(kCmdFullScreen)) << int(CommandManager().DisabledReason[0]);
    const LONG menuKept = givenTop();
    ASSERT_TRUE(RunShellCommand(kCmdFullScreen));
    Options().view.fsGui = 0x00;
    ASSERT_TRUE(RunShellCommand(kCmdFullScreen));
    const LONG menuHidden = givenTop();
    ASSERT_LT(menuHidden, menuKept) << "a hidden menu lies above the screen";

    RunOptionsOk({ClickControl("FSMainMenuChkBx")});
    EXPECT_EQ(0x01, Options().view.fsGui);
    EXPECT_TRUE(form_->FullScreen());
    EXPECT_EQ(menuKept, givenTop());
}

// "Plain Text Files..." set to show the File Conversion dialog stores -1, and the next plain-text file opened asks
// with that dialog; its OK opens the file.
TEST_F(OptionsOkWiringTest, ShowingTheConversionDialogAsksAtTheNextPlainTextOpen) {
    Options().loadSave.txtEncoding = 6;
    const auto within = [](D::TStep step) { return D::WhenShown("Plain Text Files", step); };
    RunOptionsOk({[](HWND d) {
                      ShowSheetOf(d, "PlainTextBtn");
                      PostMessageA(D::Control(d, "PlainTextBtn"), BM_CLICK, 0, 0);
                  },
                  within([](HWND t) { D::Click(D::Control(t, "ShowDlgRadBtn")); }), within(D::ClickOn("OK"))});
    EXPECT_EQ(-1, Options().loadSave.txtEncoding);

    const std::string path = folder_ + "latin1.txt";
    std::ofstream(path, std::ios::binary) << "Caf\xE9 cr\xE8me br\xFBl\xE9e\r\n";
    D conversion("File Conversion", {D::ClickOn("OK")});
    ASSERT_TRUE(OpenDocumentFile(path));
    EXPECT_TRUE(conversion.Finished()) << "the dialog asked";
    TDoc* doc = ActiveDocument();
    ASSERT_NE(nullptr, doc);
    std::wstring text;
    doc->GetParTextW(0, text);
    // The encoding is the detection's guess, confirmed: the text's letters, whatever the accented ones became.
    EXPECT_EQ(L"Caf", text.substr(0, 3));
    EXPECT_EQ(16u, text.size());
}

}  // namespace optionsokwiringtest
