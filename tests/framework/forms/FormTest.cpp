// Forms: reading from their resources with the scaling to the system font, showing only once read
// and linked, labels linked to their controls, window styles by border style and icons, the close
// query and the close actions, the main form's close, centring once, painting, the menu bar, and the
// application's list of forms.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/FormTestSupport.h"
#include "foundation/numbers/Units.h"
#include "framework/application/App.h"
#include "framework/base/ControlCanvas.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/forms/FormMenu.h"
#include "graphics/Brush.h"

namespace {

// Forms are created in code or from their resources, driven with direct calls and window messages,
// and compared both through their own properties and through what Windows reports about their
// windows. The fixture registers the form classes first, since resources name classes by text.
// Quiet forms come from shared helpers, while the small menu class here records the commands and
// the window it is given. Tests that need application state create a TApp before their forms, so
// that the forms are gone before it. Several tests delete a form midway and then check that
// nothing still refers to it.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFormTestClasses(); }
};

// Null is the answer for a missing name as well as for a component that is not a windowed control,
// because a dynamic_cast of null gives null.
TWinControl* Named(TComponent* form, const char* name) {
    return dynamic_cast<TWinControl*>(form->FindOwnedByName(name));
}

// The cast goes from the component to an interface it may implement, so a component that is no
// label gives null.
IFocusLabel* LabelNamed(TComponent* form, const char* name) {
    return dynamic_cast<IFocusLabel*>(form->FindOwnedByName(name));
}

// A menu bar of one item that records the commands it is given.
class TTestMenu : public TComponent, public IFormMenu {
public:
    // The flag belongs to the test and is written by the destructor, so it has to outlive the
    // menu; null means that nobody wants to know.
    TTestMenu(TComponent* owner, bool* freed) : TComponent(owner), freed_(freed) {
        menu_ = CreateMenu();
        AppendMenuA(menu_, MF_STRING, 100, "&File");
    }
    ~TTestMenu() override {
        // Windows destroys a menu bar together with the window it is attached to, so the handle
        // may be gone by now and must not be destroyed a second time.
        if (IsMenu(menu_)) DestroyMenu(menu_);
        if (freed_) *freed_ = true;
    }
    HMENU MenuHandle() override { return menu_; }
    void SetMenuWindow(HWND window) override { this->window = window; }
    // Each command is recorded, handled or not, but only the id of the one item counts as handled.
    bool DispatchMenuCommand(uint16_t id) override {
        commands.push_back(id);
        return id == 100;
    }
    void PreparePopup(HMENU) override {}

    HWND window = nullptr;
    std::vector<uint16_t> commands;

private:
    HMENU menu_;
    bool* freed_;
};

}  // namespace

// The designed sizes scale by the height of "A" over 13: the left edge and the right edge each, so a
// control keeps touching its neighbours; what the resource did not set stays as it is.
TEST_F(FormTest, ADialogScalesItsControlsAndClientSizeByTheFontHeight) {
    // Each row gives a font height and the sizes expected from it. With 16 the left edge 80
    // becomes 80 * 16 / 13 = 98.46, so 98, and the right edge 155 becomes 190.77, so 191. The
    // width is then 93, while scaling the width 75 on its own would give 92 and open a gap to the
    // neighbour.
    struct Case {
        int fontHeight;
        TRect button;  // left, top, right, bottom
        int wideWidth;
        int clientWidth;
        int clientHeight;
        int scrollRange;
    };
    const Case cases[] = {
        {13, {80, 20, 155, 45}, 80, 400, 300, 260},
        {16, {98, 25, 191, 55}, 98, 492, 369, 320},
        {20, {123, 31, 238, 69}, 123, 615, 462, 400},
    };
    for (const Case& c : cases) {
        // The height is forced for this pass only, so the expected numbers do not depend on the
        // system font of the machine.
        TLargeFontScope font(c.fontHeight);
        std::unique_ptr<TScaledDialog> form(NewForm<TScaledDialog>(nullptr));
        ASSERT_NE(form->button1, nullptr);
        EXPECT_EQ(form->button1->GetBoundsRect().left, c.button.left) << c.fontHeight;
        EXPECT_EQ(form->button1->GetBoundsRect().top, c.button.top) << c.fontHeight;
        EXPECT_EQ(form->button1->GetBoundsRect().right, c.button.right) << c.fontHeight;
        EXPECT_EQ(form->button1->GetBoundsRect().bottom, c.button.bottom) << c.fontHeight;
        EXPECT_EQ(form->wide->Width(), c.wideWidth) << c.fontHeight;
        // This height is the value the resource did not set, and it must come out unscaled.
        EXPECT_EQ(form->wide->Height(), 0) << c.fontHeight;
        EXPECT_EQ(form->scroller->VertScrollBar().Range(), c.scrollRange) << c.fontHeight;
        // The scroll range grows with the font, but the increment stays 16 in each row.
        EXPECT_EQ(form->scroller->VertScrollBar().Increment(), 16);
        EXPECT_EQ(form->GetClientWidth(), c.clientWidth) << c.fontHeight;
        EXPECT_EQ(form->GetClientHeight(), c.clientHeight) << c.fontHeight;
        // The window, once made, has exactly that client area; the form's own font is not scaled.
        ASSERT_NE(form->GetHandle(), nullptr);
        RECT client;
        ::GetClientRect(form->Handle(), &client);
        EXPECT_EQ(client.right, c.clientWidth) << c.fontHeight;
        EXPECT_EQ(client.bottom, c.clientHeight) << c.fontHeight;
        // An unread form shows the default font, so equal heights mean that scaling left the font
        // alone.
        TForm plain(nullptr);
        EXPECT_EQ(form->Font().GetHeight(), plain.Font().GetHeight());
        // No flag may remain after the read, or a later scaling could treat the form as only
        // partly scaled.
        EXPECT_EQ(form->ScalingFlags(), 0);
        EXPECT_EQ(form->button1->ScalingFlags(), 0);
    }
}

TEST_F(FormTest, TheFontHeightIsMeasuredOnTheFirstFormRead) {
    // A height of 0 stands for not measured yet, so the next form read has to measure.
    TLargeFontScope font(0);
    std::unique_ptr<TLinkForm> form(NewForm<TLinkForm>(nullptr));
    const int measured = LargeFontHeight();
    EXPECT_GT(measured, 0);
    HDC dc = GetDC(nullptr);
    // A fresh device context has a stock font selected, so the form's own font goes in for the
    // measurement and the old object goes back before the context is released.
    HGDIOBJ old = SelectObject(dc, form->Font().RequireHandle());
    SIZE size = {};
    GetTextExtentPoint32A(dc, "A", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(measured, size.cy);
    // A later form uses that height and does not measure again.
    SetLargeFontHeight(measured + 7);
    std::unique_ptr<TLinkForm> second(NewForm<TLinkForm>(nullptr));
    EXPECT_EQ(LargeFontHeight(), measured + 7);
}

TEST_F(FormTest, AFormItsResourceShowsShowsOnlyOnceReadAndLinked) {
    std::unique_ptr<TVisibleForm> form(NewQuietFormOf<TVisibleForm>());
    ASSERT_NE(form->probe, nullptr);
    // The probe noted the form's state at the moment it was linked. At that point the form must be
    // neither visible nor showing, though its resource asks to be shown.
    EXPECT_TRUE(form->probe->linked);
    EXPECT_FALSE(form->probe->formVisibleWhenLinked);
    EXPECT_FALSE(form->probe->formShowingWhenLinked);
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->Showing());
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_TRUE(IsWindowVisible(form->probe->Handle()));
    // The mask joins both flags, so the check fails if either one is still set.
    EXPECT_FALSE(form->FormFlags() & (TForm::kCreating | TForm::kShowPending));
}

TEST_F(FormTest, ALabelGetsTheWindowedControlThatFollowsIt) {
    std::unique_ptr<TLinkForm> form(NewForm<TLinkForm>(nullptr));
    // Four labels cover the cases: followed by a windowed control, followed by another label,
    // followed by a second edit, and already linked by the resource.
    EXPECT_EQ(LabelNamed(form.get(), "Label1")->FocusControl(), Named(form.get(), "Edit1"));
    EXPECT_EQ(LabelNamed(form.get(), "Label2")->FocusControl(), nullptr);  // followed by a label
    EXPECT_EQ(LabelNamed(form.get(), "Label3")->FocusControl(), Named(form.get(), "Edit2"));
    EXPECT_EQ(LabelNamed(form.get(), "Label4")->FocusControl(), Named(form.get(), "Edit1"));  // its own kept
    // The active control the resource names is kept when it can take the focus, even before showing.
    EXPECT_EQ(form->ActiveControl(), Named(form.get(), "Edit2"));
    // A disabled control cannot take the focus, so the resource's choice is dropped and no control
    // is active.
    std::unique_ptr<TDisabledActiveForm> disabled(NewForm<TDisabledActiveForm>(nullptr));
    EXPECT_EQ(disabled->ActiveControl(), nullptr);
}

TEST_F(FormTest, WindowStylesFollowTheBorderStyleAndIcons) {
    // For each frame, styleSet and exSet list bits that must all be present, styleClear and
    // exClear bits that must all be absent. Bits in neither are not checked, and a mask of 0
    // demands nothing.
    struct Case {
        TFormBorderStyle border;
        TFormStyle formStyle;
        TBorderIcons icons;
        uint32_t styleSet;
        uint32_t styleClear;
        uint32_t exSet;
        uint32_t exClear;
    };
    const TBorderIcons all = biSystemMenu | biMinimize | biMaximize;
    // The rows pair each border style with icons that would ask for more than it allows. An MDI
    // child ignores the dialog frame: with bsDialog it still gets the thick frame and the minimise
    // box.
    const Case cases[] = {
        {bsSizeable, fsNormal, all, WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU,
         WS_CHILD | WS_POPUP, 0, WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME},
        {bsSingle, fsNormal, biSystemMenu | biMinimize, WS_CAPTION | WS_MINIMIZEBOX | WS_SYSMENU,
         WS_THICKFRAME | WS_MAXIMIZEBOX, 0, 0},
        {bsDialog, fsNormal, all | biHelp, WS_POPUP | WS_CAPTION | WS_SYSMENU,
         WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTEXTHELP, 0},
        {bsToolWindow, fsNormal, all | biHelp, WS_CAPTION | WS_SYSMENU, WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
         WS_EX_TOOLWINDOW, WS_EX_CONTEXTHELP},
        {bsSizeToolWin, fsNormal, all, WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, WS_MINIMIZEBOX, WS_EX_TOOLWINDOW, 0},
        {bsNone, fsNormal, all, WS_POPUP, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0},
        {bsDialog, fsMDIChild, all, WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX, WS_POPUP, 0, WS_EX_DLGMODALFRAME},
        {bsSizeable, fsMDIChild, biMinimize, WS_CAPTION | WS_THICKFRAME, WS_MINIMIZEBOX | WS_SYSMENU, 0, 0},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        form.SetBorderStyle(c.border);
        form.SetBorderIcons(c.icons);
        // The form style is set after the border, so a child form has to override the dialog frame
        // it was given before.
        if (c.formStyle != fsNormal) form.SetFormStyle(c.formStyle);
        const TFormStyles s = StylesOf(form);
        // Comparing with the whole mask matters because WS_CAPTION consists of two bits; a test
        // for non-zero would accept a window with just one of them.
        EXPECT_EQ(s.style & c.styleSet, c.styleSet) << int(c.border) << "/" << int(c.formStyle);
        EXPECT_EQ(s.style & c.styleClear, 0u) << int(c.border) << "/" << int(c.formStyle);
        EXPECT_EQ(s.exStyle & c.exSet, c.exSet) << int(c.border) << "/" << int(c.formStyle);
        EXPECT_EQ(s.exStyle & c.exClear, 0u) << int(c.border) << "/" << int(c.formStyle);
        // Saving the screen behind the window is expected for dialog frames only, and not when the
        // form is an MDI child.
        EXPECT_EQ((s.classStyle & CS_SAVEBITS) != 0, c.border == bsDialog && c.formStyle == fsNormal);
        // The scroll ranges follow the children exactly for the sizeable frames.
        EXPECT_EQ(form.AutoScroll(), c.border == bsSizeable || c.border == bsSizeToolWin) << int(c.border);
    }
    // A maximised sizeable form is made maximised; a dialog frame is always made normal.
    TForm maximised(nullptr);
    maximised.SetWindowState(wsMaximized);
    EXPECT_TRUE(StylesOf(maximised).style & WS_MAXIMIZE);
    // The change has to cancel the earlier request as well: the style loses WS_MAXIMIZE and the
    // state itself reads wsNormal.
    maximised.SetBorderStyle(bsDialog);
    EXPECT_FALSE(StylesOf(maximised).style & WS_MAXIMIZE);
    EXPECT_EQ(maximised.WindowState(), wsNormal);
}

TEST_F(FormTest, TheCloseActionDecidesWhatHappensToTheForm) {
    enum Expect { kHidden, kShown, kMinimised, kFreed };
    // setAction tells whether OnClose changes the action it receives; when false, the default is
    // under test. refuse makes the close query say no.
    struct Case {
        bool setAction;
        TCloseAction action;
        bool refuse;
        Expect expect;
    };
    const Case cases[] = {
        {false, caNone, false, kHidden},  // a form that is not an MDI child hides by default
        {true, caNone, false, kShown},
        {true, caHide, false, kHidden},
        {true, caMinimize, false, kMinimised},
        {true, caFree, false, kFreed},
        {true, caFree, true, kShown},     // a refused close query leaves OnClose out
    };
    for (const Case& c : cases) {
        TForm* form = NewQuietForm();
        // The guard answers whether the form still exists without touching it, which the caFree
        // case needs after the deletion.
        TControlLifeGuard alive(form);
        int closes = 0;
        // The handlers refer to variables of this pass of the loop, which is sound because the
        // form is gone before the pass ends.
        form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = !c.refuse; };
        form->OnClose = [&](TObject*, TCloseAction& action) {
            ++closes;
            if (c.setAction) action = c.action;
        };
        // The minimised case closes a form that was never shown, so only its window state is
        // checked.
        if (c.expect != kMinimised) form->Show();
        form->Close();
        // Closing may leave work in the message queue, so the queue is emptied before the outcome
        // is checked.
        PumpMessages();
        // A refused query must stop the close before OnClose is reached, hence 0 calls.
        EXPECT_EQ(closes, c.refuse ? 0 : 1);
        switch (c.expect) {
            case kHidden: EXPECT_FALSE(form->Visible()); break;
            case kShown: EXPECT_TRUE(form->Visible() && form->Showing()); break;
            case kMinimised: EXPECT_EQ(form->WindowState(), wsMinimized); break;
            case kFreed: EXPECT_FALSE(alive.Alive()); break;
        }
        // In the caFree case the form has already deleted itself, and a second delete would be an
        // error.
        if (alive.Alive()) delete form;
    }
}

TEST_F(FormTest, ClosingTheMainFormEndsTheLoopButDoesNotFreeIt) {
    TApp app;
    TForm* form = NewQuietForm();
    TControlLifeGuard alive(form);
    app.SetMainForm(form);
    // The handler asks for the form to be freed, which the main form must not obey: closing it
    // only ends the message loop.
    form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    form->Close();
    MSG msg;
    // The quit message is taken out of the queue here; left there, it would end the next message
    // loop run on this thread.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    PumpMessages();
    EXPECT_TRUE(alive.Alive());
    delete form;
    // Deleting the form has to clear the application's pointer to it, or the application would
    // keep a dangling one.
    EXPECT_EQ(app.MainForm(), nullptr);
}

TEST_F(FormTest, AFormCentredOnTheScreenIsCentredOnce) {
    std::unique_ptr<TForm> form(NewQuietForm());
    form->SetBounds(0, 0, 200, 100);
    form->SetPosition(poScreenCenter);
    form->Show();
    // On a screen 1024 wide with its origin at 0, a form 200 wide lands at (1024 - 200) / 2 = 412.
    // The origin is added because the screen area need not start at 0.
    EXPECT_EQ(form->Left(), (ScreenWidth() - 200) / 2 + ScreenOrigin().x);
    EXPECT_EQ(form->Top(), (ScreenHeight() - 100) / 2 + ScreenOrigin().y);
    // Showing the form resets the position mode, which is why the second Show below leaves the
    // bounds 7, 9 alone.
    EXPECT_EQ(form->Position(), poDesigned);
    form->Hide();
    form->SetBounds(7, 9, 200, 100);
    form->Show();
    EXPECT_EQ(form->Left(), 7);
    EXPECT_EQ(form->Top(), 9);
}

TEST_F(FormTest, OnPaintDrawsOnTheFormsCanvas) {
    std::unique_ptr<TForm> form(NewQuietForm());
    form->SetBounds(30, 30, 120, 80);
    int paints = 0;
    form->OnPaint = [&](TObject* sender) {
        ++paints;
        TForm* f = static_cast<TForm*>(sender);
        // A Windows colour holds red in its lowest byte, so 0x0000FF is pure red.
        f->Canvas().Brush().SetColor(0x0000FF);
        f->Canvas().FillRect({10, 10, 40, 40});
    };
    form->Show();
    // RDW_UPDATENOW has the window painted before the call returns, so no message loop is needed.
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The count is not exact because Show may have caused a paint of its own.
    EXPECT_GT(paints, 0);
    HDC dc = GetDC(form->Handle());
    // The point 20, 20 lies inside the filled rectangle, which runs from 10 to 40 both ways.
    EXPECT_EQ(GetPixel(dc, 20, 20), 0x0000FFu);
    ReleaseDC(form->Handle(), dc);
    // The canvas gave the paint message's context back.
    EXPECT_EQ(form->Canvas().Handle(), nullptr);
}

TEST_F(FormTest, TheMenuBarBelongsToTheWindowAndIsFreedWithTheForm) {
    bool freed = false;
    auto* form = new TForm(nullptr);
    auto* menu = new TTestMenu(form, &freed);
    // The height is taken before the menu is set, as the comparison needs the client area without
    // the bar.
    const int clientWithout = form->GetClientHeight();
    form->SetMenu(menu);
    EXPECT_LT(form->GetClientHeight(), clientWithout);  // the bar takes room from the client area
    ASSERT_NE(form->GetHandle(), nullptr);
    EXPECT_EQ(GetMenu(form->Handle()), menu->MenuHandle());
    EXPECT_EQ(menu->window, form->Handle());
    // A zero high word and a zero lParam mark the command as coming from a menu, so it goes to the
    // menu and not to a child control.
    SendMessageA(form->Handle(), WM_COMMAND, 100, 0);
    EXPECT_EQ(menu->commands, std::vector<uint16_t>{100});
    // A dialog frame has no menu bar.
    form->SetBorderStyle(bsDialog);
    // The handle is asked for again, since changing the border style may have given the form a new
    // window.
    EXPECT_EQ(GetMenu(form->Handle()), nullptr);
    delete form;
    // The menu was made with the form as its owner, so deleting the form frees it, and its
    // destructor sets the flag.
    EXPECT_TRUE(freed);
}

TEST_F(FormTest, FormsJoinAndLeaveTheApplicationsList) {
    // Created before the forms and therefore destroyed after them, so that both can still leave
    // its list.
    TApp app;
    std::unique_ptr<TForm> a(new TForm(nullptr));
    auto* b = new TForm(nullptr);
    ASSERT_EQ(app.FormList().Count(), 2);
    EXPECT_EQ(app.FormList()[0], a.get());
    EXPECT_EQ(app.FormList()[1], b);
    // The form whose control gets the focus moves to the front.
    b->GetHandle();
    // The second form starts at index 1 and must move to 0 once it holds the focus.
    EXPECT_TRUE(b->SetFocusedControl(b));
    EXPECT_EQ(app.FormList()[0], b);
    EXPECT_EQ(app.ActiveForm(), b);
    EXPECT_EQ(app.ActivatedForm(), b);
    delete b;
    EXPECT_EQ(app.FormList().Count(), 1);
    // Both pointers named the deleted form, so its destruction has to clear them.
    EXPECT_EQ(app.ActiveForm(), nullptr);
    EXPECT_EQ(app.ActivatedForm(), nullptr);
}

// A form freed while active hands the activation on without hearing of it: its handlers belong to the
// derived form, which is already gone.
TEST_F(FormTest, AnActiveFormFreedHearsNoDeactivationAfterItsDerivedPartsAreGone) {
    // The derived destructor runs before that of TForm, so the flag is already true while the base
    // part is torn down. A deactivation sent from there would be a late one.
    struct TDerived : TForm {
        TDerived(bool* gone) : TForm(nullptr), gone_(gone) {}
        ~TDerived() override { *gone_ = true; }
        bool* gone_;
    };
    TApp app;
    std::unique_ptr<TForm> other(new TForm(nullptr));
    other->SetBounds(100, 100, 200, 150);
    // A second visible form gives Windows something to activate when the first one goes away.
    other->Show();
    app.ProcessMessages();
    bool gone = false;
    int lateDeactivations = 0;
    auto* form = new TDerived(&gone);
    form->SetBounds(150, 150, 200, 150);
    // The event is a member of TForm and still exists during the base destructor. Only calls after
    // the derived part has gone are counted, so an earlier deactivation does no harm.
    form->OnDeactivate = [&](TObject*) {
        if (gone) ++lateDeactivations;
    };
    form->Show();
    app.ProcessMessages();
    ASSERT_EQ(app.ActivatedForm(), form);
    delete form;
    app.ProcessMessages();
    EXPECT_EQ(lateDeactivations, 0);
    // The old pointer is merely compared here and not followed, since the form behind it no longer
    // exists.
    EXPECT_NE(app.ActivatedForm(), form);
}

TEST_F(FormTest, AFormScaledAsAWholeScalesItsClientAreaFontAndControls) {
    TForm form(nullptr);
    form.SetClientSize(200, 100);
    auto* child = new TTestPanel(&form);
    child->SetBounds(10, 20, 30, 40);
    child->SetParent(&form);
    const int fontHeight = form.Font().GetHeight();
    // The arguments are multiplier and divisor, so sizes grow by half: 200 becomes 300. The font
    // height was saved beforehand because this call changes it.
    form.ChangeScale(3, 2);
    EXPECT_EQ(form.GetClientWidth(), 300);
    EXPECT_EQ(form.GetClientHeight(), 150);
    EXPECT_EQ(form.Font().GetHeight(), MulDiv(fontHeight, 3, 2));
    EXPECT_EQ(child->GetBoundsRect().left, 15);
    // The lower edge is 20 + 40 = 60, and 60 * 3 / 2 = 90; the edge is scaled, just as in the
    // dialogs above.
    EXPECT_EQ(child->GetBoundsRect().bottom, 90);
}

TEST_F(FormTest, TheEndOfTheSessionAsksTheCloseQueryAndTheCloseBoxCloses) {
    std::unique_ptr<TForm> form(NewQuietForm());
    bool allow = false;
    // The flag is captured by reference, so changing it later changes the answer without a new
    // handler.
    form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    form->Show();
    // A result of 0 tells Windows that the session must not end. The same query answers WM_CLOSE
    // below, so the form stays visible.
    EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, 0), 0);
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(form->Visible());
    allow = true;
    EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, 0), 1);
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(form->HandleAllocated());  // the window was hidden, not destroyed
}

// When its owner hides (the application minimises) a form remembers how it showed, and shows that way
// again, once, when the owner comes back.
TEST_F(FormTest, AFormHiddenWithItsOwnerComesBackAsItWas) {
    std::unique_ptr<TForm> form(NewQuietForm());
    form->Show();
    const HWND window = form->Handle();
    // The two messages are sent by hand in the way Windows tells owned windows about their owner.
    // Hiding the window is a separate step because it is what the test then expects to be undone.
    SendMessageA(window, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
    ShowWindow(window, SW_HIDE);
    SendMessageA(window, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
    ShowWindow(window, SW_HIDE);
    // No closing message came before this one, so nothing is remembered and the window has to stay
    // hidden.
    SendMessageA(window, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(FormTest, ADialogFrameKeepsOnlyMovingAndClosingInItsSystemMenu) {
    TForm dialog(nullptr);
    dialog.SetBorderStyle(bsDialog);
    ASSERT_NE(dialog.GetHandle(), nullptr);
    // FALSE asks for the window's own copy of the system menu; TRUE would reset it to the default
    // and undo the form's changes.
    HMENU system = GetSystemMenu(dialog.Handle(), FALSE);
    ASSERT_NE(system, nullptr);
    // GetMenuState gives -1 for an item that does not exist, so these commands must be removed and
    // not just greyed.
    for (UINT command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
        EXPECT_EQ(GetMenuState(system, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
    EXPECT_NE(GetMenuState(system, SC_MOVE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    // Other frames grey what their border icons leave out.
    TForm sizeable(nullptr);
    sizeable.SetBorderIcons(biSystemMenu | biMaximize);
    ASSERT_NE(sizeable.GetHandle(), nullptr);
    system = GetSystemMenu(sizeable.Handle(), FALSE);
    EXPECT_TRUE(GetMenuState(system, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    // A missing item would give -1, with all bits set, and fail here, so the check also proves
    // that the command is still in the menu.
    EXPECT_FALSE(GetMenuState(system, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
}
