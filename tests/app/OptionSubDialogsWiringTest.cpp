// The Options dialog's "Optional Messages...", "Text Cursor..." and "Formats && Templates..." buttons, and
// File > New > Formats & Templates, through the program's own start-up wiring: what each sub-dialog hands
// back reaches the program only with the Options dialog's OK, and Cancel at either level changes nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/OptionsHolder.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ColorCombo.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/options/CaretOptForm.h"
#include "dialogs/options/DocFmtAssocForm.h"
#include "dialogs/options/OptionalMsgForm.h"
#include "dialogs/options/OptionsEditorForm.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/FrameworkSettings.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/TabControls.h"
#include "framework/msgbox/MessageBox.h"

namespace optionsubdialogswiringtest {

namespace {

using D = TModalDriver;

constexpr uint8_t kNotAsked = 0x80;
constexpr int kSaveChangesId = 6;     // "Document \"%s\" has been modified. Save changes?" (Yes, No, Cancel)
constexpr int kSaveChangesItem = 6;   // its place in the dialog's list
constexpr int kPageSizeId = 8;        // (No, Ignore): Yes is none of its buttons
constexpr int kPageSizeItem = 12;
constexpr int kNoButton = 1;

std::vector<std::string> gAsked;

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return mrOK;
}

TOptionsEditorForm* OptionsForm(HWND d) {
    return dynamic_cast<TOptionsEditorForm*>(FindControl(d));
}

// Clicks a button of the Options dialog after showing its sheet; posted, so the sub-dialog's own loop runs.
D::TStep OpenFromOptions(const char* button) {
    return [button](HWND d) {
        auto* control = dynamic_cast<TControl*>(OptionsForm(d)->FindOwnedByName(button));
        for (TWinControl* p = control ? control->Parent() : nullptr; p; p = p->Parent())
            if (auto* sheet = dynamic_cast<TTabSheet*>(p)) OptionsForm(d)->Pages->SetActivePage(sheet);
        PostMessageA(D::Control(d, button), BM_CLICK, 0, 0);
    };
}

D::TStep ToggleItem(int item) {
    return [item](HWND d) {
        HWND list = D::Control(d, "ChkLstBx");
        SendMessageA(list, LB_SETCURSEL, item, 0);
        SendMessageA(list, WM_CHAR, ' ', 0);
    };
}

std::string ComboText(HWND combo) {
    const auto index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0) return {};
    char text[128] = {};
    SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

class OptionSubDialogsWiringTest : public testing::Test {
protected:
    void SetUp() override {
        if (!DocDispatcher()) {
            CreateDocDispatcher();
            ownDispatcher_ = true;
        }
        InstallSeams();
        boxes_ = std::make_unique<TSeamScope<TAskUserServices>>(TAskUserServices{&RecordBox});
        gAsked.clear();
        std::memcpy(keptAnswers_, FrameworkSettings().optMsgs, sizeof keptAnswers_);
        std::memset(FrameworkSettings().optMsgs, 0, sizeof keptAnswers_);
    }
    void TearDown() override {
        boxes_.reset();
        Options() = kept_;
        std::memcpy(FrameworkSettings().optMsgs, keptAnswers_, sizeof keptAnswers_);
        OptionsHolder().SaveOptions();
        RemoveSeams();
        if (ownDispatcher_) FreeDocDispatcher();
    }
    void Run(int32_t command, const char* caption, std::vector<D::TStep> steps) {
        const TCommandHook hook = CommandHook(command);
        ASSERT_NE(nullptr, hook);
        D driver(caption, std::move(steps));
        hook(command);
        EXPECT_TRUE(driver.Finished());
    }
    void RunOptions(std::vector<D::TStep> steps) { Run(kCmdChangeSettings, "Options", std::move(steps)); }
    TOptions kept_ = Options();
    uint8_t keptAnswers_[kOptionalMessageCount] = {};
    TOptionsScope options_;
    std::unique_ptr<TSeamScope<TAskUserServices>> boxes_;
    bool ownDispatcher_ = false;
};

}  // namespace

// Unchecking "Save changes?" assumes Yes, the answer box then stores No; a message without Yes assumes its
// first button; nothing arrives before the Options dialog's OK.
TEST_F(OptionSubDialogsWiringTest, OptionalMessagesAnswersArriveWithOk) {
    const auto within = [](D::TStep step) { return D::WhenShown("Optional Messages", step); };
    std::string assumed, pageSizeAssumed;
    std::vector<std::string> offered;
    bool answerVisible = true;
    const auto readAnswer = [](std::string& into) {
        return [&into](HWND t) { into = ComboText(D::Control(t, "AnswerCmbBx")); };
    };
    RunOptions({OpenFromOptions("OptMsgsBtn"),
                within([&](HWND t) { answerVisible = IsWindowVisible(D::Control(t, "AnswerCmbBx")) != FALSE; }),
                within(ToggleItem(kSaveChangesItem)), within(readAnswer(assumed)),
                within([&](HWND t) {
                    HWND combo = D::Control(t, "AnswerCmbBx");
                    for (int i = 0; i < static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++i) {
                        char text[64] = {};
                        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                        offered.push_back(text);
                    }
                    D::Choose(combo, 1);
                }),
                within(ToggleItem(kPageSizeItem)), within(readAnswer(pageSizeAssumed)), within(D::ClickOn("OK")),
                [&](HWND) {
                    // Still the copy: the running program asks as before.
                    EXPECT_EQ(0, FrameworkSettings().optMsgs[kSaveChangesId]);
                },
                D::ClickOn("OK")});
    EXPECT_FALSE(answerVisible);
    EXPECT_EQ("Yes", assumed);
    EXPECT_EQ(std::vector<std::string>({"Yes", "No"}), offered);  // never Cancel
    EXPECT_EQ("No", pageSizeAssumed);
    EXPECT_EQ(kNotAsked | kNoButton, FrameworkSettings().optMsgs[kSaveChangesId]);
    EXPECT_EQ(kNotAsked | kNoButton, FrameworkSettings().optMsgs[kPageSizeId]);
    // Saved where the next run reads them.
    FrameworkSettings().optMsgs[kSaveChangesId] = 0;
    OptionsHolder().LoadOptions();
    EXPECT_EQ(kNotAsked | kNoButton, FrameworkSettings().optMsgs[kSaveChangesId]);

    // Checking it again asks again; Cancel of the Options dialog drops it, Esc of the sub-dialog too.
    RunOptions({OpenFromOptions("OptMsgsBtn"), within(ToggleItem(kSaveChangesItem)), within(D::ClickOn("OK")),
                D::ClickOn("Cancel")});
    EXPECT_EQ(kNotAsked | kNoButton, FrameworkSettings().optMsgs[kSaveChangesId]);
    RunOptions({OpenFromOptions("OptMsgsBtn"), within(ToggleItem(kSaveChangesItem)),
                within([](HWND t) { D::PressEscape(t); }), D::ClickOn("OK")});
    EXPECT_EQ(kNotAsked | kNoButton, FrameworkSettings().optMsgs[kSaveChangesId]);
    RunOptions({OpenFromOptions("OptMsgsBtn"), within(ToggleItem(kSaveChangesItem)), within(D::ClickOn("OK")),
                D::ClickOn("OK")});
    EXPECT_EQ(0, FrameworkSettings().optMsgs[kSaveChangesId]);
    EXPECT_EQ(-1, StoredOptionalAnswer(kSaveChangesId, OptionalMessage(kSaveChangesId).buttons));
}

// The seven caret rows come in and go back together; a white cursor is stored as 0; the indicator's size is
// enabled only with the indicator.
TEST_F(OptionSubDialogsWiringTest, TextCursorOptionsEditTheCaretRows) {
    const auto within = [](D::TStep step) { return D::WhenShown("Text Cursor Options", step); };
    Options().caret.flags = 0;
    Options().caret.width = 3;
    bool sizeEnabled = true, sizeEnabledAfter = false;
    TCaretSettings shown;
    RunOptions({OpenFromOptions("CaretBtn"),
                within([&](HWND t) {
                    shown = dynamic_cast<TCaretOptForm*>(FindControl(t))->Result();
                    sizeEnabled = IsWindowEnabled(D::Control(t, "IndSizeTrkBr")) != FALSE;
                }),
                within([&](HWND t) {
                    D::Choose(D::Control(t, "ThickCmbBx"), 7);
                    auto* form = dynamic_cast<TCaretOptForm*>(FindControl(t));
                    SelectColor(*form->ColCmbBx, 0xFFFFFF);
                    D::Click(D::Control(t, "IndChkBx"));
                    sizeEnabledAfter = IsWindowEnabled(D::Control(t, "IndSizeTrkBr")) != FALSE;
                }),
                within(D::ClickOn("OK")), D::ClickOn("OK")});
    EXPECT_EQ(3, shown.width);
    EXPECT_FALSE(sizeEnabled);
    EXPECT_TRUE(sizeEnabledAfter);
    EXPECT_EQ(7, Options().caret.width);
    EXPECT_EQ(0u, Options().edit.caretColor);
    EXPECT_EQ(kCaretMarkersFlag, Options().caret.flags & kCaretMarkersFlag);

    // Esc of the sub-dialog, and Cancel of the Options dialog, leave the caret as it was.
    RunOptions({OpenFromOptions("CaretBtn"), within([](HWND t) { D::Choose(D::Control(t, "ThickCmbBx"), 0); }),
                within([](HWND t) { D::PressEscape(t); }), D::ClickOn("OK")});
    EXPECT_EQ(7, Options().caret.width);
    RunOptions({OpenFromOptions("CaretBtn"), within([](HWND t) { D::Choose(D::Control(t, "ThickCmbBx"), 0); }),
                within(D::ClickOn("OK")), D::ClickOn("Cancel")});
    EXPECT_EQ(7, Options().caret.width);
}

// From the File menu the record is the program's own: a format's missing template is reported with its full
// path in the templates folder, the default format goes by its format id, and Cancel keeps everything.
TEST_F(OptionSubDialogsWiringTest, FormatsAndTemplatesFromTheMenu) {
    const std::string folder = DocDispatcher()->GetTemplatesFolder();
    Options().general.templates.templateDOCX = "No Such Template.rtf";
    Options().general.templates.defDocFmt = 0;
    std::string shownTemplate;
    const auto selectFormat = [](int item) {
        return [item](HWND t) {
            HWND list = D::Control(t, "LstBx");
            SendMessageA(list, LB_SETCURSEL, item, 0);
            SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list));
        };
    };
    Run(kCmdDocumentFormatsAndTemplates, "Document Formats & Templates",
        {selectFormat(2),
         [&](HWND t) {
             char text[MAX_PATH] = {};
             GetWindowTextA(D::Control(t, "TemplEdt"), text, sizeof text);
             shownTemplate = text;
         },
         D::ChooseIn("CmbBx", 4), D::ClickOn("OK")});
    EXPECT_EQ("No Such Template.rtf", shownTemplate);
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ("Cannot open file \"" + folder + "No Such Template.rtf\".", gAsked[0]);
    EXPECT_EQ(6, Options().general.templates.defDocFmt);  // "Plain Text"

    Run(kCmdDocumentFormatsAndTemplates, "Document Formats & Templates",
        {D::ChooseIn("CmbBx", 1), [](HWND t) { D::PressEscape(t); }});
    EXPECT_EQ(6, Options().general.templates.defDocFmt);
}

// Within the Options dialog the formats edit the copy: only its OK keeps them.
TEST_F(OptionSubDialogsWiringTest, FormatsAndTemplatesInOptionsWaitForOk) {
    const auto within = [](D::TStep step) { return D::WhenShown("Document Formats & Templates", step); };
    Options().general.templates.defDocFmt = 0;
    RunOptions({OpenFromOptions("FormatsBtn"), within(D::ChooseIn("CmbBx", 2)), within(D::ClickOn("OK")),
                D::ClickOn("Cancel")});
    EXPECT_EQ(0, Options().general.templates.defDocFmt);
    RunOptions({OpenFromOptions("FormatsBtn"), within(D::ChooseIn("CmbBx", 2)), within(D::ClickOn("OK")),
                D::ClickOn("OK")});
    EXPECT_EQ(2, Options().general.templates.defDocFmt);
}

}  // namespace optionsubdialogswiringtest
