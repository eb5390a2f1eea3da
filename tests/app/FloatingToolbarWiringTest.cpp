// The browse-object toolbar through the program's own start-up wiring: "Select browse object" shows it beside
// the document window's browse button, which is drawn pressed; a click on one of its buttons sets the browse
// object and hides it; it stays where it was put, never takes the activation and goes on a key. Each test
// leaves no capture, hook or option behind: the main window that owns the toolbar goes with the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "StartedProgram.h"
#include "app/FloatingToolbar.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/bars/BarLayout.h"
#include "dialogs/bars/CommandBar.h"
#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/panels/ScrollBarEx.h"

namespace {

class FloatingToolbarWiring : public apptest::TStartedProgram {
protected:
    FloatingToolbarWiring() = default;

    void SetUp() override {
        TStartedProgram::SetUp();
        form_->SetBounds(50, 50, 700, 500);
        form_->SetVisible(true);
        doc_ = OpenRtf("browse.rtf", "{\\rtf1\\ansi Browse me\\par}");
        ASSERT_NE(doc_, nullptr);
        ASSERT_NE(doc_->Form, nullptr);
        Pump();
    }
    void TearDown() override {
        if (GetCapture()) ReleaseCapture();
        TStartedProgram::TearDown();
        EXPECT_EQ(FloatingToolbar(), nullptr) << "the toolbar goes with its main window";
    }
    TScrollBarEx* BrowseBar() const { return doc_->Form->VertScrollBar; }
    static void Run(int32_t id) {
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(id)) << id;
        CommandManager().ExecuteCommand(id);
        InvalidateCommandContext();
    }
    // A real click on the toolbar's button of the command, as the window's messages bring it.
    static void ClickButton(int32_t id) {
        TFloatingToolbar* toolbar = FloatingToolbar();
        ASSERT_NE(toolbar, nullptr);
        HWND bar = toolbar->Bar->Handle();
        const LRESULT centre = SendMessageA(bar, RegisterWindowMessageA(kBarItemCentreMessage), id, 0);
        ASSERT_NE(centre, -1) << "the toolbar shows " << id;
        SendMessageA(bar, WM_MOUSEMOVE, 0, centre);
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, centre);
        SendMessageA(bar, WM_LBUTTONUP, 0, centre);
        Pump();
    }
    TDoc* doc_ = nullptr;
};

}  // namespace

TEST_F(FloatingToolbarWiring, SelectBrowseObjectShowsTheToolbarBesideTheBrowseButton) {
    Run(kCmdSelectBrowseObject);
    TFloatingToolbar* toolbar = FloatingToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->Visible());
    EXPECT_TRUE(IsWindowVisible(toolbar->Handle()));
    EXPECT_EQ(toolbar->GetCaption(), "Select object");
    EXPECT_EQ(toolbar->HelpContext(), 37900);
    EXPECT_EQ(toolbar->Bar->RowsUsed, 2);
    EXPECT_NE(GetForegroundWindow(), toolbar->Handle()) << "shown without taking the activation";
    EXPECT_EQ(SendMessageA(toolbar->Handle(), WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    // Its right edge at the browse button's left, its top level with the button's.
    TScrollBarEx* bar = BrowseBar();
    const TRect& part = bar->PartRect(5);
    const TPoint32 button = bar->ClientToScreen(TPoint32{part.left, part.top});
    RECT r{};
    GetWindowRect(toolbar->Handle(), &r);
    EXPECT_EQ(r.right, button.x);
    EXPECT_LE(r.top, button.y);
    EXPECT_EQ(bar->LatchedPart, 5) << "the browse button is drawn pressed";
    // Every browse object is offered, in two rows.
    for (int32_t id = kCmdFind4230; id <= kCmdTable; ++id) EXPECT_NE(toolbar->Bar->FindItem(id), nullptr) << id;
}

// Each button shows a picture: a button without one shows its name's first letters, cut to the button's square.
TEST_F(FloatingToolbarWiring, EveryBrowseObjectButtonShowsAPicture) {
    Run(kCmdSelectBrowseObject);
    TFloatingToolbar* toolbar = FloatingToolbar();
    ASSERT_NE(toolbar, nullptr);
    for (int32_t id = kCmdFind4230; id <= kCmdTable; ++id) {
        auto* button = dynamic_cast<TCommandBarButton*>(toolbar->Bar->FindItem(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_GT(button->ImageIndex, 0) << id;
    }
}

// One table of choices: each sets its browse object and hides the toolbar; the button looks normal again.
TEST_F(FloatingToolbarWiring, AClickOnAButtonSetsTheBrowseObjectAndHidesTheToolbar) {
    for (const int32_t id : {kCmdTable, kCmdHeading, kCmdPage}) {
        Run(kCmdSelectBrowseObject);
        ASSERT_TRUE(FloatingToolbar()->Visible());
        ClickButton(id);
        EXPECT_EQ(Options().internal.navObjType, id - kCmdFind4230) << id;
        EXPECT_FALSE(FloatingToolbar()->Visible()) << id;
        EXPECT_EQ(BrowseBar()->LatchedPart, kScrollPartNone) << id;
        EXPECT_EQ(GetCapture(), nullptr) << "the click leaves no capture behind";
    }
}

TEST_F(FloatingToolbarWiring, ItKeepsItsPlaceAndGoesOnAKey) {
    Run(kCmdSelectBrowseObject);
    TFloatingToolbar* toolbar = FloatingToolbar();
    ASSERT_NE(toolbar, nullptr);
    RECT before{};
    GetWindowRect(toolbar->Handle(), &before);
    // The main window moves; the toolbar does not follow, nor can it be moved while a document is active.
    form_->SetBounds(120, 90, 700, 500);
    SetWindowPos(toolbar->Handle(), nullptr, before.left + 40, before.top + 30, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT after{};
    GetWindowRect(toolbar->Handle(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    SendMessageA(toolbar->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(toolbar->Visible());
    EXPECT_EQ(BrowseBar()->LatchedPart, kScrollPartNone);
    // Shown again, losing the focus also hides it.
    Run(kCmdSelectBrowseObject);
    ASSERT_TRUE(toolbar->Visible());
    SendMessageA(toolbar->Handle(), WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(toolbar->Visible());
}

// The toolbar never has the keyboard: a key the user presses reaches the document window. The program's message
// loop closes the toolbar on any key; Esc goes no further, any other key goes on to the document.
TEST_F(FloatingToolbarWiring, AKeyPressedInTheDocumentClosesTheToolbar) {
    TApp* app = Application();
    ASSERT_TRUE(app && app->OnMessage) << "the main window hooks the message loop";
    struct Case {
        WPARAM key;
        bool shown;
        bool handled;
    } cases[] = {{VK_ESCAPE, true, true}, {'A', true, false}, {VK_DOWN, true, false}, {VK_ESCAPE, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << (c.shown ? " shown" : " hidden"));
        if (c.shown) Run(kCmdSelectBrowseObject);
        ASSERT_EQ(FloatingToolbar()->Visible(), c.shown);
        MSG msg{};
        msg.hwnd = doc_->Form->Handle();
        msg.message = WM_KEYDOWN;
        msg.wParam = c.key;
        bool handled = false;
        app->OnMessage(msg, handled);
        EXPECT_FALSE(FloatingToolbar()->Visible());
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(BrowseBar()->LatchedPart, kScrollPartNone);
    }
    // A key's release or a character closes nothing.
    Run(kCmdSelectBrowseObject);
    for (UINT message : {static_cast<UINT>(WM_KEYUP), static_cast<UINT>(WM_CHAR)}) {
        MSG msg{};
        msg.hwnd = doc_->Form->Handle();
        msg.message = message;
        msg.wParam = 'A';
        bool handled = false;
        app->OnMessage(msg, handled);
        EXPECT_TRUE(FloatingToolbar()->Visible()) << message;
    }
}

// Choosing an object is what the next-object button then browses by, at once: the caret goes to the next section.
TEST_F(FloatingToolbarWiring, TheNextObjectButtonBrowsesByTheObjectJustChosen) {
    TDoc* doc = OpenRtf("sections.rtf", "{\\rtf1\\ansi One\\par Body\\sect Two\\par Tail\\par}");
    ASSERT_NE(doc, nullptr);
    Pump();
    Run(kCmdSelectBrowseObject);
    ClickButton(kCmdSection);
    ASSERT_EQ(doc->CaretPos.ParIndex, 0);
    // As the scroll bar's button does it: no refresh of the interface in between.
    CommandManager().ExecuteCommand(kCmdNextBrowseObject);
    EXPECT_EQ(doc->CaretPos.ParIndex, 2) << "the caret is at the next section's start";
}

TEST(FloatingToolbarLayout, TheBrowseKindHasTwoRowsOfItsThirteenObjects) {
    const std::vector<int32_t> list = FloatingToolbarCommands(ftkBrowseObject);
    const std::vector<int32_t> expected = {kCmdFind4230, kCmdHeading, kCmdHyperlink, kCmdFootnote, kCmdRepetition,
                                           kCmdTable, kCmdPage, kBarRowBreak, kCmdGraphic, kCmdField, kCmdBookmark,
                                           kCmdEndnote, kCmdOverlongSentence, kCmdSection};
    EXPECT_EQ(list, expected);
}
