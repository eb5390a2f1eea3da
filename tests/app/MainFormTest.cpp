// The main window for real: its form resource with the nine file dialogs, its menus, its hot keys, its marker
// for other instances, the clipboard chain, the end of start-up, and a refresh that waits for the end of an edit.
#include <gtest/gtest.h>

#include <windows.h>
// after <windows.h>
#include <dbt.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/ExOpenDialog.h"
#include "app/FirstRunQuestion.h"
#include "app/IdleWork.h"
#include "app/MainForm.h"
#include "app/RunningInstance.h"
#include "app/SaveSeams.h"
#include "app/ShellState.h"
#include "app/StatusBar.h"
#include "TypeAtStart.h"
#include "document/Doc.h"
#include "document/services/DocWatcher.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "formats/FormatsEngine.h"
#include "foundation/CommandIds.h"
#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/Themes.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/msgbox/MessageBox.h"
#include "graphics/GraphicsUnit.h"

namespace {

class MainFormTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InitGraphics();
        InitThemes();
        RegisterStartupClasses();
        RegisterMainFormClasses();
        InitFormatsEngine();
        InstallCommandWiring();
    }
    static void TearDownTestSuite() { RemoveCommandWiring(); }

    void SetUp() override {
        InitApplication();
        CreateDocDispatcher();
        saved_ = ShellState();
        form_.reset(NewForm<TMainForm>(nullptr));
        Application()->SetMainForm(form_.get());
    }

    void TearDown() override {
        Application()->SetMainForm(nullptr);
        form_.reset();
        FreeDocDispatcher();
        ShellState() = saved_;
    }

    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    std::unique_ptr<TMainForm> form_;
    TShellState saved_;
};

TMainForm* gForm = nullptr;
int gCountInsideEdit = -1;
bool gPendingInsideEdit = false;

// Refreshes as a command starts, inside the edit.
class TRefreshInsideEdit final : public TDocWatcher {
public:
    void CommandStarts(TDoc&) override {
        gForm->RequestUIUpdate();
        gForm->UpdateUI();
        gCountInsideEdit = gForm->UpdateCount();
        gPendingInsideEdit = gForm->UIUpdatePending();
    }
};

}  // namespace

TEST_F(MainFormTest, FormResourceGivesTheNineFileDialogs) {
    EXPECT_EQ(fsMDIForm, form_->FormStyle());
    EXPECT_EQ(MainForm(), form_.get());
    struct TCase {
        TOpenDialog* TMainForm::*field;
        bool save;
        const char* title;
        const char* ext;
        const char* filterStart;
        bool preview;  // the dialog previews the file under the cursor
        bool picture;  // as a picture
    };
    const TCase cases[] = {
        {&TMainForm::OpenDocDlg, false, "Open Document", "rtf", "", true, false},
        {&TMainForm::OpenPicDlg, false, "Open Picture", "", "Windows Bitmaps (*.bmp)|*.bmp|Enhanced", true, true},
        {&TMainForm::SaveAsDlg, true, "", "rtf", "", true, false},
        {&TMainForm::SavePictDlg, true, "Save Picture As", "bmp", "Windows Bitmaps (*.bmp)|*.bmp|Enhanced", true, true},
        {&TMainForm::SaveAsZipDlg, true, "Save Document(s) As Zip...", "zip", "Zip Files (*.zip)|*.zip|", false, false},
        {&TMainForm::SaveAsWebDlg, true, "Save Document As Web Page...", "htm", "Web Page (*.htm; *.html)", false,
         false},
        {&TMainForm::SaveAsEbookDlg, true, "Save Document As eBook...", "epub", "eBook (*.epub)|*.epub", false, false},
        {&TMainForm::OpenDocProjectDlg, false, "Open Document Project", "vdpr", "Velmoran Document Project", false,
         false},
        {&TMainForm::SaveDocProjectDlg, true, "Save Document Project As...", "vdpr", "Velmoran Document Project",
         false, false},
    };
    for (const TCase& c : cases) {
        TOpenDialog* dialog = form_.get()->*c.field;
        ASSERT_NE(dialog, nullptr) << c.title;
        // Every one is the program's extended dialog; the save dialogs run the system's save dialog.
        auto* extended = dynamic_cast<TExOpenDialog*>(dialog);
        ASSERT_NE(extended, nullptr) << c.title;
        EXPECT_EQ(c.save, dynamic_cast<TExSaveDialog*>(dialog) != nullptr) << c.title;
        EXPECT_EQ(c.preview, extended->PreviewWanted) << c.title;
        EXPECT_EQ(c.picture, extended->PictureMode) << c.title;
        EXPECT_EQ(c.title, dialog->Title);
        EXPECT_EQ(c.ext, dialog->DefaultExt) << c.title;
        EXPECT_EQ(0u, dialog->Filter.rfind(c.filterStart, 0)) << c.title << ": " << dialog->Filter;
        const TOpenOptions open =
            OpenOption(ofAllowMultiSelect) | OpenOption(ofPathMustExist) | OpenOption(ofFileMustExist);
        const TOpenOptions save = OpenOption(ofOverwritePrompt) | OpenOption(ofHideReadOnly) |
                                  OpenOption(ofPathMustExist) | OpenOption(ofNoReadOnlyReturn);
        const TOpenOptions wanted = c.save ? save : open;
        EXPECT_EQ(wanted, dialog->Options & wanted) << c.title;
    }
    EXPECT_EQ(std::string::npos, form_->OpenPicDlg->Filter.find("*docx"));
}

// Open Picture starts on "All Picture Types", so a PNG or JPEG shows without changing the type first; the
// picture save dialog starts on its default extension's type.
TEST_F(MainFormTest, OpenPictureStartsOnAllPictureTypes) {
    const auto description = [](const std::string& filter, int32_t index) {
        size_t at = 0;
        for (int32_t i = 1; i < index && at != std::string::npos; ++i) {
            at = filter.find('|', at);
            if (at != std::string::npos) at = filter.find('|', at + 1);
            if (at != std::string::npos) ++at;
        }
        return at == std::string::npos ? std::string() : filter.substr(at, filter.find('|', at) - at);
    };
    const TOpenDialog& open = *form_->OpenPicDlg;
    EXPECT_EQ("All Picture Types", description(open.Filter, open.GetFilterIndex()));
    const TOpenDialog& save = *form_->SavePictDlg;
    EXPECT_EQ("Windows Bitmaps (*.bmp)", description(save.Filter, save.GetFilterIndex()));
}

TEST_F(MainFormTest, MenusComeFromTheirResourcesOncePerSlot) {
    form_->LoadMenus();
    ASSERT_NE(form_->MainMenu(), nullptr);
    EXPECT_EQ(form_->Menu(), form_->MainMenu());
    TMenuItem* root = form_->MainMenu()->Items();
    std::vector<std::string> captions;
    for (int i = 0; i < root->GetCount(); ++i) captions.push_back(root->GetItem(i)->Caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"&File", "&Edit", "F&ormat", "&Insert", "&View", "&Tools", "&Help"}));
    TMenu* band = form_->GetMenuFromResource(msToolbarBand, "TBAR");
    ASSERT_NE(band, nullptr);
    // The band's context menu as "TBAR" lists it: Show, Hide, Autohide, a separator, Style, Position, the list
    // marker and Customize.
    ASSERT_EQ(8, band->Items()->GetCount());
    EXPECT_EQ("&Show", band->Items()->GetItem(0)->Caption());
    EXPECT_EQ("&Customize...", band->Items()->GetItem(7)->Caption());
    EXPECT_EQ(band, form_->GetMenuFromResource(msToolbarBand, "DOCBAR"));  // the slot keeps its menu
    EXPECT_NE(form_->GetMenuFromResource(msStatusSpellcheck, "STATBAR_SPLCHCK"), nullptr);
    EXPECT_EQ(form_->GetMenuFromResource(kMenuSlotCount, "TBAR"), nullptr);
    EXPECT_EQ(form_->GetMenuFromResource(-1, "TBAR"), nullptr);
    // A menu item runs its command through the shell's entry: New Document makes a document.
    TMenuItem* item = FindMenuItemByTag(*form_->MainMenu(), 100);
    ASSERT_NE(item, nullptr);
    const int before = OpenDocumentCount();
    item->Click();
    EXPECT_EQ(before + 1, OpenDocumentCount());
}

TEST_F(MainFormTest, HotKeysRunCommandsAndEscEndsTheLongOperation) {
    ASSERT_NE(form_->GetHandle(), nullptr);
    const int before = OpenDocumentCount();
    SendMessageA(form_->Handle(), WM_HOTKEY, 100, 0);
    EXPECT_EQ(before + 1, OpenDocumentCount());
    SendMessageA(form_->Handle(), WM_HOTKEY, 280, 0);  // printing is not built: refused
    EXPECT_EQ(before + 1, OpenDocumentCount());
    ShellState().commandFlags = 0x4000;
    SendMessageA(form_->Handle(), WM_HOTKEY, kEscHotKey, 0);
    EXPECT_EQ(Application()->Active() ? 0xC000u : 0x4000u, ShellState().commandFlags);
    EXPECT_EQ(before + 1, OpenDocumentCount());
}

TEST_F(MainFormTest, WindowCarriesTheInstanceMarkerAndJoinsTheClipboardChain) {
    form_->GetHandle();
    ASSERT_TRUE(form_->HandleAllocated());
    EXPECT_EQ(reinterpret_cast<HANDLE>(1), GetPropA(form_->Handle(), kInstanceMarker));
    Pump();
    EXPECT_FALSE(form_->ClipboardChanged());  // the message joining the chain causes is not a change
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(text), "abc", 4);
    GlobalUnlock(text);
    SetClipboardData(CF_TEXT, text);
    CloseClipboard();
    Pump();
    EXPECT_TRUE(form_->ClipboardChanged());
    EXPECT_TRUE(form_->UIUpdatePending());
}

TEST_F(MainFormTest, StartupDoneEndsTheStartingState) {
    TOptionsScope options;
    Options().internal.runCount = 1;  // a returning user: no first-run question
    form_->GetHandle();
    ShellState().startingUp = true;
    PostMessageA(form_->Handle(), kStartupDoneMessage, 0, 0);
    Pump();
    EXPECT_FALSE(ShellState().startingUp);
}

namespace {

struct TSeenBox {
    std::string text;
    TMsgKind kind;
    uint16_t buttons;
    std::string yes, no;
    uint8_t wide;
};
std::vector<TSeenBox> gSeenBoxes;

int RecordAndAnswerNo(const std::string& text, TMsgKind kind, uint16_t buttons) {
    gSeenBoxes.push_back({text, kind, buttons, MsgDlgButtonCaption(0), MsgDlgButtonCaption(1), WideMsgButtons});
    return (buttons & mbNo) ? mrNo : mrOK;
}

}  // namespace

// The end of start-up asks a fresh user (no earlier run in the store) or one whose settings ask for it whether to
// personalise the program now, on wide buttons of its own, and the request is used up. A start that read no
// settings never asks. No answered, it says where the wizard is; the buttons get their own captions back.
TEST_F(MainFormTest, TheEndOfAFirstStartOffersThePersonalizationWizard) {
    struct TCase {
        int32_t runCount;
        bool requested;
        bool settingsRead;
        bool asked;
    };
    const TCase cases[] = {{0, false, true, true},
                           {3, false, true, false},
                           {3, true, true, true},
                           {0, false, false, false},
                           {0, true, false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.runCount) + (c.requested ? " requested" : "") + (c.settingsRead ? "" : " -dls"));
        TOptionsScope options;
        Options().internal.runCount = c.runCount;
        if (c.requested) Options().internal.flags |= kOfferWizardFlag;
        EXPECT_EQ(FirstRunQuestionDue(Options(), c.settingsRead), c.asked);
    }
    // Through the main window's end of start-up (the tests read settings: no "-dls").
    for (const TCase& c : cases) {
        if (!c.settingsRead) continue;
        SCOPED_TRACE(std::to_string(c.runCount) + (c.requested ? " requested" : ""));
        TOptionsScope options;
        Options().internal.runCount = c.runCount;
        if (c.requested) Options().internal.flags |= kOfferWizardFlag;
        gSeenBoxes.clear();
        const TAskUserServices asking = Install<TAskUserServices>({RecordAndAnswerNo});
        form_->GetHandle();
        ShellState().startingUp = true;
        PostMessageA(form_->Handle(), kStartupDoneMessage, 0, 0);
        Pump();
        Install<TAskUserServices>(asking);
        EXPECT_FALSE(ShellState().startingUp);
        EXPECT_EQ(Options().internal.flags & kOfferWizardFlag, 0u);
        EXPECT_EQ(MsgDlgButtonCaption(0), "&Yes");
        EXPECT_EQ(MsgDlgButtonCaption(1), "&No");
        EXPECT_EQ(WideMsgButtons, 0);
        if (!c.asked) {
            EXPECT_TRUE(gSeenBoxes.empty());
            continue;
        }
        ASSERT_EQ(gSeenBoxes.size(), 2u);
        EXPECT_EQ(gSeenBoxes[0].text.rfind("Thanks for installing Velmoran Word Processor.\r\r", 0), 0u);
        EXPECT_EQ(gSeenBoxes[0].kind, mkConfirmation);
        EXPECT_EQ(gSeenBoxes[0].buttons, mbYes | mbNo);
        EXPECT_EQ(gSeenBoxes[0].yes, "Yes, let's do it right now");
        EXPECT_EQ(gSeenBoxes[0].no, "No, I will do it later");
        EXPECT_EQ(gSeenBoxes[0].wide, 1);
        EXPECT_EQ(gSeenBoxes[1].text.rfind("You can always personalize Velmoran to your liking", 0), 0u);
        EXPECT_EQ(gSeenBoxes[1].kind, mkInformation);
        EXPECT_EQ(gSeenBoxes[1].yes, "&Yes");
        EXPECT_EQ(gSeenBoxes[1].wide, 0);
    }
}

// A refresh requested inside an edit is not run there; the next idle pass runs it.
TEST_F(MainFormTest, ARefreshDuringAnEditWaitsForIdle) {
    TDoc* doc = NewDocument();
    ASSERT_EQ(doc, ActiveDocument());
    gForm = form_.get();
    ShellState().startingUp = false;
    form_->UpdateUI();
    const int before = form_->UpdateCount();
    ASSERT_FALSE(form_->UIUpdatePending());
    TRefreshInsideEdit refresh;
    std::optional<TWatching<TDocWatcher>> watching(std::in_place, refresh);
    gCountInsideEdit = -1;
    try {
        TMemory text;
        text.AppendByte('x');
        int32_t flags = 0;
        void* const items[] = {&text, &flags};
        doc->ExecuteOperation(eoTypeText, MakeOperationArgs(items));
    } catch (...) {
    }
    watching.reset();
    EXPECT_EQ(before, gCountInsideEdit);  // skipped inside the edit
    EXPECT_TRUE(gPendingInsideEdit);      // and still asked for
    Application()->Idle();
    EXPECT_EQ(before + 1, form_->UpdateCount());
    EXPECT_FALSE(form_->UIUpdatePending());
}

// The status bar sits at the bottom of the frame, beside the MDI client, not under it.
TEST_F(MainFormTest, StatusBarAtTheBottomBesideTheDocumentArea) {
    // Laid out without showing the frame: showing a window costs seconds under a display without a manager.
    ShellState().startingUp = false;
    form_->GetHandle();
    form_->UpdateUI();
    Pump();
    TStatusBar* bar = MainStatusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetHandle(), nullptr);
    EXPECT_TRUE(bar->Visible());
    form_->Realign();
    RECT client, barRect, mdi;
    GetClientRect(form_->Handle(), &client);
    GetWindowRect(bar->Handle(), &barRect);
    GetWindowRect(form_->ClientHandle(), &mdi);
    MapWindowPoints(nullptr, form_->Handle(), reinterpret_cast<POINT*>(&barRect), 2);
    MapWindowPoints(nullptr, form_->Handle(), reinterpret_cast<POINT*>(&mdi), 2);
    EXPECT_EQ(client.bottom, barRect.bottom);
    EXPECT_GT(barRect.bottom - barRect.top, 10);
    EXPECT_LE(mdi.bottom, barRect.top);
}

TEST_F(MainFormTest, CaptionNamesTheOpenProject) {
    form_->SetBaseCaption("Velmoran Word Processor");
    struct TCase {
        const char* project;
        const char* caption;
    };
    const TCase cases[] = {
        {"", "Velmoran Word Processor"},
        {"C:\\Work\\Book.vdpr", "Velmoran Word Processor - [Project \"Book\"]"},
        {"C:\\Work.d\\Two parts.final.vdpr", "Velmoran Word Processor - [Project \"Two parts.final\"]"},
    };
    for (const TCase& c : cases) {
        form_->UpdateCaption(c.project);
        EXPECT_EQ(c.caption, form_->GetCaption());
    }
}

TEST_F(MainFormTest, LongPathsAreShortenedForMenus) {
    std::string longPath = "C:\\";
    for (int i = 0; i < 40; ++i) longPath += "folder" + std::to_string(i) + "\\";
    longPath += "document.rtf";
    TOptionsScope options;
    Options().showFullPaths = true;
    EXPECT_EQ("C:\\a.rtf", form_->AbbreviatePath("C:\\a.rtf"));
    const std::string shortened = form_->AbbreviatePath(longPath);
    EXPECT_LT(shortened.size(), longPath.size());
    EXPECT_NE(std::string::npos, shortened.find("..."));
    EXPECT_NE(std::string::npos, shortened.find("document.rtf"));
    Options().showFullPaths = false;  // only names
    EXPECT_EQ("document.rtf", form_->AbbreviatePath(longPath));
}

namespace {

std::vector<std::string> gLoopAsked;

// A control whose message runs an edit that fails inside, as a fault in a command would.
class TFaultyEditControl : public TWinControl {
public:
    explicit TFaultyEditControl(TComponent* owner) : TWinControl(owner) {}
    void Dispatch(TMessage& m) override {
        if (m.msg == WM_APP + 7) {
            void* const items[] = {nullptr};
            ActiveDocument()->ExecuteOperation(eoChangeCase, MakeOperationArgs(items));
            return;
        }
        TWinControl::Dispatch(m);
    }
};

}  // namespace

// The exception leaves the edit, crosses the window procedure, and the message loop hands it to the main
// window's exception handler: the damaged document is offered its emergency save and closed.
TEST_F(MainFormTest, AnExceptionInsideAnEditReachesTheEmergencySaveThroughTheLoop) {
    ShellState().startingUp = false;
    ASSERT_NE(NewDocument(), nullptr);
    ASSERT_EQ(1, OpenDocumentCount());
    const TEditRoutine old = RegisterEditRoutine(
        eoChangeCase, [](TDoc&, const TOperationArgs&) -> intptr_t { throw std::runtime_error("Access violation"); });
    gLoopAsked.clear();
    const TAskUserServices asking = Install<TAskUserServices>({[](const std::string& text, TMsgKind, uint16_t) {
        gLoopAsked.push_back(text);
        return static_cast<int>(mrNo);
    }});
    auto* control = new TFaultyEditControl(form_.get());
    control->SetParent(form_.get());
    PostMessageA(control->GetHandle(), WM_APP + 7, 0, 0);
    while (Application()->ProcessMessage()) {
    }
    Install<TAskUserServices>(asking);
    RegisterEditRoutine(eoChangeCase, old);
    ASSERT_FALSE(gLoopAsked.empty());
    EXPECT_NE(std::string::npos, gLoopAsked[0].find("Access violation")) << gLoopAsked[0];
    EXPECT_NE(std::string::npos, gLoopAsked[0].find("will be closed")) << gLoopAsked[0];
    EXPECT_EQ(0, OpenDocumentCount());
    EXPECT_FALSE(InExceptionHandler());
}

// Maximised in full screen the window answers the full-screen rectangle, and keeps it until asked to compute anew.
TEST_F(MainFormTest, FullScreenAnswersItsMaximisedRectangle) {
    // Marked maximised without showing it: showing a window costs seconds under a display without a manager.
    const HWND window = form_->GetHandle();
    SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(window));
    TOptionsScope options;
    Options().view.fsGui = 0;  // neither menu nor task bar kept
    form_->SetFullScreen(true);
    MINMAXINFO info = {};
    SendMessageA(form_->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const int32_t cx = GetSystemMetrics(SM_CXFRAME), cy = GetSystemMetrics(SM_CYFRAME);
    const int32_t menu = GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(ScreenOrigin().x - cx, info.ptMaxPosition.x);
    EXPECT_EQ(ScreenOrigin().y - (menu - 2), info.ptMaxPosition.y);
    EXPECT_GE(info.ptMaxSize.x, ScreenWidth() + 2 * cx - 1);
    EXPECT_GE(info.ptMaxSize.y, ScreenHeight() + cy + menu - 2 - 1);
    // The kept answer holds while the options change, until full screen is entered again.
    Options().view.fsGui = 0x1;
    MINMAXINFO again = {};
    SendMessageA(form_->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&again));
    EXPECT_EQ(info.ptMaxPosition.y, again.ptMaxPosition.y);
    form_->SetFullScreen(true);
    SendMessageA(form_->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&again));
    EXPECT_EQ(ScreenOrigin().y, again.ptMaxPosition.y);  // the menu now stays
    form_->SetFullScreen(false);
}

// Run from a removable drive, the window watches the program's file: a query to remove the drive closes the
// program when it can; a completed removal closes it and marks the drive gone, so nothing is saved.
TEST_F(MainFormTest, RemovingTheProgramsDriveClosesTheProgram) {
    static int registered = 0;
    registered = 0;
    const TDriveWatchTestHooks saved =
        Install<TDriveWatchTestHooks>({[](HWND, void* filter) -> void* {
                                          const auto* f = static_cast<const DEV_BROADCAST_HANDLE*>(filter);
                                          registered =
                                              f->dbch_devicetype == DBT_DEVTYP_HANDLE && f->dbch_handle ? 1 : -1;
                                          return &registered;
                                      },
                                      [](void*) { registered = 2; }});
    form_.reset();
    ShellState().runsFromRemovableDrive = true;
    form_.reset(NewForm<TMainForm>(nullptr));
    Application()->SetMainForm(form_.get());
    form_->GetHandle();
    DEV_BROADCAST_HANDLE header = {};
    header.dbch_size = sizeof header;
    header.dbch_devicetype = DBT_DEVTYP_HANDLE;
    const LRESULT query =
        SendMessageA(form_->Handle(), WM_DEVICECHANGE, DBT_DEVICEQUERYREMOVE, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(1, registered);  // the program's own file, opened for the notification
    EXPECT_TRUE(ShellState().closingForDriveRemoval);
    EXPECT_NE(0x424D5144, query);  // nothing refused the closing
    EXPECT_FALSE(ShellState().programDriveGone);
    ShellState().closingForDriveRemoval = false;
    SendMessageA(form_->Handle(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&header));
    EXPECT_TRUE(ShellState().closingForDriveRemoval);
    EXPECT_TRUE(ShellState().programDriveGone);
    // Closing the main form asks the program's loop to end; the quit is taken here, or a later modal loop
    // of this executable would end at once.
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    Application()->SetMainForm(nullptr);
    form_.reset();
    EXPECT_EQ(2, registered);  // given back with the window
    Install<TDriveWatchTestHooks>(saved);
}

namespace {

// Answers the file dialogs this thread shows as each becomes active, before any key can reach it (other suites
// type on the same display): the wide name typed into its name box (the dialog's own message, as the user's typing
// ends), then OK.
std::wstring gAnswerName;
int gDialogsAnswered = 0;
HWND gLastAnswered = nullptr;
HHOOK gActivationHook = nullptr;

void AnswerFileDialog(HWND window) {
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (window == gLastAnswered || std::strcmp(cls, "#32770") != 0) return;
    if (!GetDlgItem(window, edt1) && !GetDlgItem(window, cmb13)) return;
    for (int id : {edt1, cmb13})
        SendMessageW(window, CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>(gAnswerName.c_str()));
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    gLastAnswered = window;
    ++gDialogsAnswered;
}

LRESULT CALLBACK OnActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) AnswerFileDialog(reinterpret_cast<HWND>(wParam));
    return CallNextHookEx(gActivationHook, code, wParam, lParam);
}

// The program's own answers of the save dialogs and of the dispatcher (a saved document goes to the recent list),
// for one test.
struct TSaveAnswersScope {
    TSaveAnswersScope() {
        InstallSaveSeams();
        InstallDispatcherDocServices();
    }
    ~TSaveAnswersScope() {
        RemoveDispatcherDocServices();
        RemoveSaveSeams();
    }
};

// Runs the command with the file dialogs it shows answered.
void RunAnswered(HWND form, int32_t command) {
    gLastAnswered = nullptr;  // a new dialog may get the handle value of the one before
    gActivationHook = SetWindowsHookExW(WH_CBT, OnActivation, nullptr, GetCurrentThreadId());
    SendMessageA(form, WM_HOTKEY, command, 0);
    UnhookWindowsHookEx(gActivationHook);
    gActivationHook = nullptr;
}

std::wstring FirstParText(TDoc& doc) {
    std::wstring text;
    doc.GetParTextW(0, text);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return text;
}

}  // namespace

// The whole way of a name outside the code page: typed into the main window's save dialog, written under that
// name, listed first among the recent files, chosen in the open dialog and opened again with its text.
TEST_F(MainFormTest, ANameOutsideTheCodePageGoesFromTheDialogsToTheFileAndBack) {
    TSaveAnswersScope answers;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"velmoran-names-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring wide = folder + L"\\\u041E\u0442\u0447\u0451\u0442 \U0001F4C4.rtf";
    const std::string path = NarrowFileName(wide);
    ASSERT_NE(form_->GetHandle(), nullptr);
    SendMessageA(form_->Handle(), WM_HOTKEY, kCmdCreateANewDocument, 0);
    TDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    apptest::TypeAtStart(*doc, "the report's words");
    gAnswerName = wide;
    gDialogsAnswered = 0;
    RunAnswered(form_->Handle(), kCmdSaveDocumentAs);
    EXPECT_EQ(gDialogsAnswered, 1);
    EXPECT_EQ(GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES, true) << "saved under its real name";
    EXPECT_EQ(doc->FileName, path);
    ASSERT_GE(DocDispatcher()->RecentDocs->Count(), 1);
    EXPECT_EQ(DocDispatcher()->RecentDocs->Get(0), path);
    DocDispatcher()->RemoveDoc(doc, true);

    RunAnswered(form_->Handle(), kCmdOpenDocument);
    EXPECT_EQ(gDialogsAnswered, 2);
    TDoc* reopened = DocDispatcher()->FindOpenDoc(path, true);
    ASSERT_NE(reopened, nullptr) << "opened again from the open dialog";
    EXPECT_EQ(FirstParText(*reopened), L"the report's words");
    DocDispatcher()->RemoveDoc(reopened, true);
    DeleteFileW(wide.c_str());
    RemoveDirectoryW(folder.c_str());
}

// A copy the user saves is a file of theirs: Save Copy As puts it at the top of the recent files, while the
// document keeps its own name.
TEST_F(MainFormTest, ACopySavedWithSaveCopyAsJoinsTheRecentFiles) {
    TSaveAnswersScope answers;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"velmoran-copy-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring own = folder + L"\\own.rtf", copy = folder + L"\\copy.rtf";
    for (const std::wstring& file : {own, copy}) DeleteFileW(file.c_str());  // left by a run that was killed
    ASSERT_NE(form_->GetHandle(), nullptr);
    SendMessageA(form_->Handle(), WM_HOTKEY, kCmdCreateANewDocument, 0);
    TDoc* doc = ActiveDoc();
    ASSERT_NE(doc, nullptr);
    apptest::TypeAtStart(*doc, "kept words");
    gAnswerName = own;
    gDialogsAnswered = 0;
    RunAnswered(form_->Handle(), kCmdSaveDocumentAs);
    ASSERT_EQ(gDialogsAnswered, 1);
    gAnswerName = copy;
    RunAnswered(form_->Handle(), kCmdSaveCopyOfDocumentAs);
    EXPECT_EQ(gDialogsAnswered, 2);
    EXPECT_NE(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES) << "the copy is written";
    EXPECT_EQ(doc->FileName, NarrowFileName(own));
    ASSERT_GE(DocDispatcher()->RecentDocs->Count(), 2);
    EXPECT_EQ(DocDispatcher()->RecentDocs->Get(0), NarrowFileName(copy));
    EXPECT_EQ(DocDispatcher()->RecentDocs->Get(1), NarrowFileName(own));
    DocDispatcher()->RemoveDoc(doc, true);
    DeleteFileW(own.c_str());
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());
}
