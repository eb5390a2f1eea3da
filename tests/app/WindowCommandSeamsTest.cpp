// The window, view-mode and view commands as the shell answers them: with a real main window and two of the
// dispatcher's documents the window commands run on the MDI client, the view commands switch the options the
// layout reads, and a closed document leaves no comparison behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "CommandWiringStartup.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/WindowCommandSeams.h"
#include "commands/state/CommandContext.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/TableCommands.h"
#include "commands/executors/ViewModeCommands.h"
#include "document/Doc.h"
#include "editing/EditingEngine.h"
#include "formats/FormatsEngine.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/Themes.h"
#include "graphics/GraphicsUnit.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr char kChildClass[] = "VelmoranSeamTestChild";

// Stand-ins for document windows: plain MDI children of the main window's client.
HWND AddMdiChild(HWND client, int index) {
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefMDIChildProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kChildClass;
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    MDICREATESTRUCTA create = {};
    create.szClass = kChildClass;
    create.szTitle = index == 0 ? "first" : "second";
    create.hOwner = GetModuleHandleA(nullptr);
    create.x = create.y = 10;  // one over the other until arranged
    create.cx = 200;
    create.cy = 150;
    create.style = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    return reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}

RECT RectIn(HWND client, HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// One main window for the suite: a shown window takes seconds to go away where no window manager answers.
class WindowCommandSeamsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        apptest::StartCommandWiring();
        InstallWindowCommandSeams();
        InitApplication();
        form_ = NewForm<TMainForm>(nullptr);
        Application()->SetMainForm(form_);
        form_->LoadMenus();
        form_->GetHandle();
    }
    static void TearDownTestSuite() {
        Application()->SetMainForm(nullptr);
        delete form_;
        form_ = nullptr;
        RemoveWindowCommandSeams();
        RemoveCommandWiring();
    }

    void SetUp() override {
        ASSERT_NE(Client(), nullptr);
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        SetTemplatesFolderForTest(folder_ + "Templates\\");
        savedNormal_ = OptionsHolder().normalParts;
        savedPreview_ = OptionsHolder().previewParts;
        CreateDocDispatcher();
        InstallDispatcherDocServices();
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(RunShellCommand(100));
        ASSERT_EQ(DocDispatcher()->DocCount(), 2);
    }

    void TearDown() override {
        while (HWND child = GetWindow(Client(), GW_CHILD))
            SendMessageA(Client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        FreeDocDispatcher();
        RemoveDispatcherDocServices();
        OptionsHolder().normalParts = savedNormal_;
        OptionsHolder().previewParts = savedPreview_;
        SetTemplatesFolderForTest({});
        DeleteFolderTree(folder_);
    }

    static HWND Client() { return form_ ? form_->ClientHandle() : nullptr; }

    static TMainForm* form_;
    std::string folder_;
    TOptionsScope options_;
    TViewParts savedNormal_, savedPreview_;
};
TMainForm* WindowCommandSeamsTest::form_ = nullptr;

// What runs now and what waits for the document window, the side-by-side pair, sounds or bars.
TEST_F(WindowCommandSeamsTest, CommandsRunWhenTheirServicesExistAndWaitOtherwise) {
    struct TCase {
        const char* what;
        int32_t id;
        bool runs;
        uint8_t reason;  // when refused
    };
    const TCase cases[] = {
        {"Cascade", 90000, true, 0},
        {"Tile horizontally", 90020, true, 0},
        {"Activate the first document", 90105, true, 0},
        {"Activate the second document", 90106, true, 0},
        {"No third document", 90107, false, 105},
        {"Minimize all without document windows", 90060, false, 84},
        {"Nothing to undo", 90080, false, 85},
        {"Side by side needs the pair", 90400, false, kReasonNotAvailableYet},
        {"Full screen needs sounds and bars", 7000, false, kReasonNotAvailableYet},
        {"Hide white space", 8110, true, 0},
        {"Dim inactive pane needs a split window", 8131, false, 106},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.runs, RunShellCommand(c.id));
        if (!c.runs) {
            EXPECT_EQ(c.reason, CommandManager().DisabledReason[0]);
        }
    }
}

// Activating by index follows the dispatcher's opening order.
TEST_F(WindowCommandSeamsTest, ActivateByIndexFollowsTheOpeningOrder) {
    for (int index : {0, 1, 0}) {
        ASSERT_TRUE(RunShellCommand(90105 + index));
        EXPECT_EQ(DocDispatcher()->Doc(index), ActiveDoc());
    }
}

// Cascade and tile arrange the client's children; minimize all and its undo become available as the context
// sees the windows.
TEST_F(WindowCommandSeamsTest, WindowArrangementWorksOnTheMainWindowsClient) {
    form_->Show();  // the arrangement skips windows that cannot be seen
    HWND first = AddMdiChild(Client(), 0);
    HWND second = AddMdiChild(Client(), 1);
    ASSERT_TRUE(first && second);

    ASSERT_TRUE(RunShellCommand(90000));  // cascade: the later window lower and further right
    const RECT a = RectIn(Client(), first), b = RectIn(Client(), second);
    EXPECT_NE(a.left, b.left);
    EXPECT_NE(a.top, b.top);

    ASSERT_TRUE(RunShellCommand(90020));  // tile horizontally: one above the other, the client's full width
    RECT client = {};
    GetClientRect(Client(), &client);
    const RECT c = RectIn(Client(), first), d = RectIn(Client(), second);
    EXPECT_EQ(c.right - c.left, client.right);
    EXPECT_EQ(d.right - d.left, client.right);
    EXPECT_NE(c.top, d.top);

    TCommandContext context;
    Answers<TCommandServices>().fillContext(context);
    EXPECT_EQ(2, context.minimizableWindows);
    EXPECT_EQ(0, context.minimizedByCommand);
    ASSERT_TRUE(RunShellCommand(90060));
    EXPECT_TRUE(IsIconic(first) && IsIconic(second));
    context = {};
    Answers<TCommandServices>().fillContext(context);
    EXPECT_EQ(0, context.minimizableWindows);
    EXPECT_EQ(2, context.minimizedByCommand);
    EXPECT_EQ(2, context.openDocs);  // the command wiring's own part of the fill still runs
    ASSERT_TRUE(RunShellCommand(90080)) << int(CommandManager().DisabledReason[0]);
    EXPECT_FALSE(IsIconic(first) || IsIconic(second));
    EXPECT_FALSE(RunShellCommand(90080));
}

// The view commands switch the words the options keep: the display flags the layout reads, and the view-part
// set of the mode the current document shows.
TEST_F(WindowCommandSeamsTest, ViewCommandsChangeTheOptionsThroughTheShell) {
    struct TCase {
        const char* what;
        int32_t id;
        bool preview;
        uint32_t displayBit;   // toggled in the display flags
        uint8_t TViewParts::*part;  // stored into the set of the mode
    };
    const TCase cases[] = {
        {"White space", 8110, false, 0x8, nullptr},
        {"White space again", 8110, false, 0x8, nullptr},
        {"Ruler in the normal view", 6060, false, 0, &TViewParts::ruler},
        {"Vertical ruler in the preview", 6065, true, 0, &TViewParts::verticalRuler},
        {"Status bar in the preview", 6140, true, 0, &TViewParts::statusBar},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDoc* doc = ActiveDoc();
        ASSERT_NE(doc, nullptr);
        doc->PrintPreview = c.preview ? 1 : 0;
        OptionsHolder().normalParts = TViewParts{};
        OptionsHolder().previewParts = TViewParts{};
        const uint32_t before = Options().displayFlags;
        ASSERT_TRUE(RunShellCommand(c.id));
        EXPECT_EQ(before ^ c.displayBit, Options().displayFlags);
        EXPECT_EQ(Options().displayFlags, DisplayFlags());  // the layout reads the same word
        if (c.part) {
            const TViewParts& changed = c.preview ? OptionsHolder().previewParts : OptionsHolder().normalParts;
            const TViewParts& other = c.preview ? OptionsHolder().normalParts : OptionsHolder().previewParts;
            EXPECT_EQ(0, changed.*c.part);  // shown by default, switched off
            EXPECT_EQ(1, other.*c.part);
        }
        doc->PrintPreview = 0;
    }
}

// New splits take the orientation last chosen; the painting guard is the dispatcher's flag.
TEST_F(WindowCommandSeamsTest, SplitOrientationAndPaintingGuardReachTheirOwners) {
    const TViewModeServices& s = Answers<TViewModeServices>();
    ASSERT_TRUE(s.takeSplitOrientation && s.paintingGuard);
    s.takeSplitOrientation(true);
    EXPECT_EQ(0x1000u, Options().displayFlags & 0x1000u);
    s.takeSplitOrientation(false);
    EXPECT_EQ(0u, Options().displayFlags & 0x1000u);
    s.paintingGuard(true);
    EXPECT_EQ(dfPaintingGuard, DocDispatcher()->Flags & dfPaintingGuard);
    s.paintingGuard(false);
    EXPECT_EQ(0, DocDispatcher()->Flags & dfPaintingGuard);
}

// Full screen's frame changes in place: the MDI client and its windows stay.
TEST_F(WindowCommandSeamsTest, BorderlessMainWindowKeepsItsClient) {
    HWND child = AddMdiChild(Client(), 0);
    const HWND client = Client();
    const TViewModeServices& s = Answers<TViewModeServices>();
    ASSERT_TRUE(s.setMainBorderless);
    s.setMainBorderless(true);
    EXPECT_EQ(0, GetWindowLongPtrA(form_->Handle(), GWL_STYLE) & WS_CAPTION);
    s.setMainBorderless(false);
    EXPECT_EQ(WS_CAPTION, GetWindowLongPtrA(form_->Handle(), GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(client, Client());
    EXPECT_TRUE(IsWindow(child));
}

// Hiding the Control Board hands the keyboard back to the active document window; showing it takes nothing.
TEST_F(WindowCommandSeamsTest, HidingTheControlBoardFocusesTheActiveDocumentWindow) {
    form_->Show();
    HWND first = AddMdiChild(Client(), 0);
    HWND second = AddMdiChild(Client(), 1);
    ASSERT_TRUE(first && second);
    SendMessageA(Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
    Options().view.controlBoard = true;
    // The frame would hand its focus to the active child itself: the keyboard is taken away instead.
    SetFocus(nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    ASSERT_TRUE(RunShellCommand(kCmdControlBoard));
    EXPECT_FALSE(Options().view.controlBoard);
    EXPECT_EQ(GetFocus(), first);
    SetFocus(nullptr);
    ASSERT_TRUE(RunShellCommand(kCmdControlBoard));
    EXPECT_TRUE(Options().view.controlBoard);
    EXPECT_EQ(GetFocus(), nullptr);
}

// A closed document's comparison goes with it.
TEST_F(WindowCommandSeamsTest, ClosingADocumentForgetsItsFormatComparison) {
    TDoc* doc = ActiveDoc();
    ASSERT_TRUE(RunShellCommand(17005));
    ASSERT_NE(0, FormatComparisonState(*doc));
    const TDoc* closed = doc;
    ASSERT_TRUE(RunShellCommand(140));
    ASSERT_EQ(1, DocDispatcher()->DocCount());
    // Only the address is looked up: the document is gone.
    EXPECT_EQ(0, FormatComparisonState(*closed));
}

}  // namespace
