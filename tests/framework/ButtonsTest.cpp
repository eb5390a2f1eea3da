// Buttons, check boxes, radio buttons, group boxes and labels on a real form, with keys and presses sent
// through the message loop: Enter goes to the default button unless a button has the focus, Escape to
// the cancel button; check states follow their positions; radio buttons uncheck only their siblings;
// a label sizes itself to its caption without the "&" and hands its accelerator on.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>

#include "FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/components/PropInfo.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/Label.h"
#include "graphics/Font.h"

namespace {

class ButtonsTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 400, 300);
    }
    void TearDown() override {
        form.reset();
        app->ProcessMessages();
    }
    template <class T>
    T* Add(const char* caption, int top, TWinControl* parent = nullptr) {
        auto* c = new T(form.get());
        c->SetParent(parent ? parent : form.get());
        c->SetBounds(10, top, c->Width(), c->Height());
        c->SetCaption(caption);
        return c;
    }
    void Show() {
        form->Show();
        app->ProcessMessages();
    }
    // A key as the message loop delivers it to the control's window.
    void Key(TWinControl* control, UINT msg, WPARAM key) {
        PostMessageA(control->Handle(), msg, key, 0);
        app->ProcessMessages();
    }
    std::unique_ptr<TForm> form;
};

}  // namespace

TEST_F(ButtonsTest, EscapeInAKeyCombinationEditDoesNotCancel) {
    auto* cancel = Add<TButton>("Cancel", 10);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto* hotKey = Add<THotKey>("", 40);
    int clicks = 0;
    cancel->OnClick = [&](TObject*) { ++clicks; };
    Show();
    form->SetFocusedControl(hotKey);
    Key(hotKey, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(clicks, 0);
    form->SetFocusedControl(cancel);
    Key(cancel, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, EnterClicksTheDefaultButtonUnlessAButtonHasTheFocus) {
    auto* ok = Add<TButton>("OK", 10);
    ok->SetDefault(true);
    ok->SetModalResult(mrOK);
    auto* other = Add<TButton>("Other", 40);
    other->SetModalResult(mrRetry);
    auto* cancel = Add<TButton>("Cancel", 70);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto* check = Add<TCheckBox>("Check", 100);
    int okClicks = 0, otherClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    other->OnClick = [&](TObject*) { ++otherClicks; };
    Show();
    EXPECT_TRUE(ok->Active());
    EXPECT_TRUE(ok->Perform(WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);

    form->SetFocusedControl(check);
    Key(check, WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(form->ModalResult(), mrOK);
    EXPECT_EQ(check->State(), cbUnchecked);  // Enter does not toggle the box

    form->SetFocusedControl(other);
    EXPECT_TRUE(other->Active());
    EXPECT_FALSE(ok->Active());
    EXPECT_FALSE(ok->Perform(WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    Key(other, WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(form->ModalResult(), mrRetry);

    Key(other, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_EQ(otherClicks, 1);

    // Back on the check box, the default button is the active one again.
    form->SetFocusedControl(check);
    EXPECT_TRUE(ok->Active());
    EXPECT_FALSE(other->Active());
}

TEST_F(ButtonsTest, AnAcceleratorClicksItsButtonAndTogglesItsCheckBox) {
    auto* yes = Add<TButton>("&Yes", 10);
    auto* check = Add<TCheckBox>("Do not a&sk again", 40);
    auto* edit = Add<TButton>("Plain", 70);
    int yesClicks = 0;
    yes->OnClick = [&](TObject*) { ++yesClicks; };
    Show();
    form->SetFocusedControl(edit);
    Key(edit, WM_CHAR, 'y');
    EXPECT_EQ(yesClicks, 1);
    Key(edit, WM_CHAR, 's');
    EXPECT_TRUE(check->Focused());
    EXPECT_EQ(check->State(), cbChecked);
    Key(edit, WM_CHAR, 'q');
    EXPECT_EQ(yesClicks, 1);
}

// A doubled ampersand is a literal one: the mnemonic is the single "&" after it.
TEST_F(ButtonsTest, ADoubledAmpersandIsNoAccelerator) {
    auto* all = Add<TButton>("Find && &Select All", 10);
    auto* amp = Add<TButton>("&&Other", 40);
    auto* plain = Add<TButton>("Plain", 70);
    int allClicks = 0, ampClicks = 0;
    all->OnClick = [&](TObject*) { ++allClicks; };
    amp->OnClick = [&](TObject*) { ++ampClicks; };
    Show();
    form->SetFocusedControl(plain);
    Key(plain, WM_CHAR, '&');
    EXPECT_EQ(allClicks, 0);
    EXPECT_EQ(ampClicks, 0);
    Key(plain, WM_CHAR, 's');
    EXPECT_EQ(allClicks, 1);
    Key(plain, WM_CHAR, 'o');
    EXPECT_EQ(ampClicks, 0);
}

TEST_F(ButtonsTest, CheckStatesFollowTheirPositions) {
    auto* check = Add<TCheckBox>("Box", 10);
    Show();
    int clicks = 0;
    check->OnClick = [&](TObject*) { ++clicks; };
    struct TCase {
        TCheckBoxState from;
        bool allowGrayed;
        TCheckBoxState to;
    };
    const TCase cases[] = {{cbUnchecked, false, cbChecked}, {cbUnchecked, true, cbGrayed}, {cbChecked, true, cbUnchecked},
                           {cbGrayed, true, cbChecked},     {cbChecked, false, cbUnchecked}};
    for (const TCase& c : cases) {
        check->SetState(c.from);
        check->AllowGrayed = c.allowGrayed;
        check->Toggle();
        EXPECT_EQ(check->State(), c.to) << int(c.from) << " " << c.allowGrayed;
        // The window shows the state by the same position: unchecked 0, checked 1, grayed 2.
        EXPECT_EQ(SendMessageA(check->Handle(), BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.to));
    }
    const TPropInfo* state = FindPublishedProperty(TCheckBox::StaticClass(), "State");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(EnumValueOf(*state->type, "cbGrayed"), 2);
    SetOrdinalProperty(check, *state, 2);
    EXPECT_EQ(check->State(), cbGrayed);
    // Setting the state it has raises no click.
    clicks = 0;
    check->SetState(cbGrayed);
    EXPECT_EQ(clicks, 0);
    check->SetState(cbUnchecked);
    EXPECT_EQ(clicks, 1);
    // The system's click notification toggles it.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(check->Handle()));
    EXPECT_EQ(check->State(), cbChecked);
}

TEST_F(ButtonsTest, CheckingARadioButtonUnchecksOnlyItsSiblings) {
    auto* a = Add<TRadioButton>("A", 10);
    auto* b = Add<TRadioButton>("B", 30);
    auto* group = Add<TGroupBox>("Group", 60);
    auto* c = Add<TRadioButton>("C", 20, group);
    Show();
    a->SetChecked(true);
    c->SetChecked(true);
    EXPECT_TRUE(a->Checked());
    EXPECT_TRUE(a->TabStop());
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_FALSE(a->TabStop());
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(SendMessageA(a->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The system's click checks it.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(a->Handle()));
    EXPECT_TRUE(a->Checked());
    EXPECT_FALSE(b->Checked());
}

TEST_F(ButtonsTest, AGroupBoxPlacesItsChildrenBelowTheCaption) {
    auto* group = Add<TGroupBox>("Group", 10);
    group->SetBounds(10, 10, 200, 100);
    auto* inner = Add<TCheckBox>("Inner", 0, group);
    inner->SetAlign(alClient);
    Show();
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, group->Font().RequireHandle());
    SIZE size{};
    GetTextExtentPoint32A(dc, "0", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(inner->GetBoundsRect(), (TRect{2, size.cy + 2, 198, 98}));
}

TEST_F(ButtonsTest, ALabelSizesItselfToItsCaptionWithoutTheAmpersand) {
    auto* label = Add<TLabel>("&Name", 10);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, label->Font().RequireHandle());
    SIZE size{};
    GetTextExtentPoint32A(dc, "Name", 4, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(label->Width(), size.cx + 4 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(label->Height(), size.cy + 4 * GetSystemMetrics(SM_CYBORDER));
    label->SetAutoSize(false);
    label->SetCaption("A much longer caption");
    EXPECT_EQ(label->Width(), size.cx + 4 * GetSystemMetrics(SM_CXBORDER));
    struct TCase {
        const char* caption;
        const char* shown;
    };
    const TCase cases[] = {{"&Name", "Name"}, {"a&&b", "a&b"}, {"end&", "end"}, {"", ""}, {"&&&x", "&x"}};
    for (const TCase& c : cases) EXPECT_EQ(StripAccelerators(c.caption), c.shown) << c.caption;
}

TEST_F(ButtonsTest, ALabelHandsItsAcceleratorToItsControlUntilThatIsFreed) {
    auto* label = Add<TLabel>("&Name", 10);
    auto* target = Add<TCheckBox>("Target", 40);
    auto* other = Add<TButton>("Other", 70);
    label->SetFocusControl(target);
    Show();
    form->SetFocusedControl(other);
    Key(other, WM_CHAR, 'n');
    EXPECT_EQ(form->ActiveControl(), target);
    EXPECT_EQ(target->State(), cbUnchecked);  // focused, not toggled
    form->SetFocusedControl(other);
    delete target;
    EXPECT_EQ(label->FocusControl(), nullptr);
    form->SetFocusedControl(other);
    Key(other, WM_CHAR, 'n');
    EXPECT_EQ(form->ActiveControl(), other);
}

// The labels are drawn by their form, which makes no window for them: the plain label's "&" marks its accelerator,
// the other's shows as text; a disabled label is grey.
TEST_F(ButtonsTest, ALabelIsDrawnByItsFormWithItsAcceleratorOrAmpersandAndGreyWhenDisabled) {
    auto* label = Add<TLabel>("W&W", 10);
    auto* plain = Add<TNonDlgLabel>("W&W", 40);
    auto* off = Add<TLabel>("WWW", 70);
    off->SetEnabled(false);
    Show();
    EXPECT_EQ(GetWindow(form->Handle(), GW_CHILD), nullptr) << "a label made a window";
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(form->Handle());
    // The rightmost pixel of the colour in the label's rectangle, and how many there are.
    auto ink = [dc](TLabel* l, auto isInk, int& count) {
        int right = -1;
        count = 0;
        for (int y = l->Top(); y < l->Top() + l->Height(); ++y)
            for (int x = l->Left(); x < l->Left() + l->Width() + 20; ++x)
                if (isInk(GetPixel(dc, x, y))) {
                    right = std::max(right, x);
                    ++count;
                }
        return right;
    };
    auto black = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 60; };
    const COLORREF greyText = GetSysColor(COLOR_GRAYTEXT);
    int count = 0;
    const int accelerated = ink(label, black, count);
    const int literal = ink(plain, black, count);
    int offBlack = 0, offGrey = 0;
    ink(off, black, offBlack);
    ink(off, [greyText](COLORREF c) { return c == greyText; }, offGrey);
    HGDIOBJ old = SelectObject(dc, label->Font().RequireHandle());
    SIZE shown{}, ampersand{};
    GetTextExtentPoint32A(dc, "WW", 2, &shown);
    GetTextExtentPoint32A(dc, "&", 1, &ampersand);
    SelectObject(dc, old);
    ReleaseDC(form->Handle(), dc);
    ASSERT_GT(accelerated, label->Left());
    EXPECT_NEAR(accelerated - label->Left(), shown.cx, 2);
    EXPECT_NEAR(literal - accelerated, ampersand.cx, 2);
    EXPECT_NEAR(label->Width(), plain->Width() - ampersand.cx, 1) << "each sized to what it shows";
    EXPECT_EQ(offBlack, 0);
    EXPECT_GT(offGrey, 0);
}

// Checking a box from the program repaints its caption too: under a theme the parent's background is drawn
// under the whole control before the system redraws only the box.
TEST_F(ButtonsTest, ACheckedBoxKeepsItsCaptionOnScreen) {
    auto* check = Add<TCheckBox>("Do not ask again", 10);
    check->SetBounds(10, 10, 150, 17);
    Show();
    auto captionInk = [&] {
        app->ProcessMessages();
        HDC dc = GetDC(check->Handle());
        int ink = 0;
        for (int y = 0; y < check->Height(); ++y) {
            for (int x = 20; x < check->Width(); ++x) ink += GetPixel(dc, x, y) == 0;
        }
        ReleaseDC(check->Handle(), dc);
        return ink;
    };
    const int before = captionInk();
    EXPECT_GT(before, 0);
    check->SetChecked(true);
    EXPECT_EQ(captionInk(), before);
    check->SetChecked(false);
    EXPECT_EQ(captionInk(), before);
}

// A press first focuses the box; a click notice that the focus change brings along is dropped, so the
// press toggles the box once.
TEST_F(ButtonsTest, APressThatFocusesABoxTogglesItOnce) {
    auto* other = Add<TButton>("Other", 10);
    auto* check = Add<TCheckBox>("Box", 40);
    Show();
    ::SetFocus(other->Handle());
    app->ProcessMessages();
    int clicks = 0;
    int entered = 0;
    check->OnClick = [&](TObject*) { ++clicks; };
    check->OnEnter = [&](TObject*) {
        ++entered;
        SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(check->Handle()), BN_CLICKED),
                     reinterpret_cast<LPARAM>(check->Handle()));
    };
    PostMessageA(check->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageA(check->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    app->ProcessMessages();
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(check->Focused());
    EXPECT_EQ(check->State(), cbChecked);
    EXPECT_EQ(clicks, 1);
}
