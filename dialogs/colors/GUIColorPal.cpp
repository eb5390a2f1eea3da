// The interface colour picker's windows. What a choice does to the colour (and when it is applied) is
// TGUIColorChoice's; these controls show it, feed it the user's clicks and slider moves, and run its timer.
#include "dialogs/colors/GUIColorPal.h"

#include <windows.h>

#include <algorithm>

#include "dialogs/bars/BarColors.h"
#include "dialogs/colors/ColorPal.h"
#include "foundation/numbers/Units.h"
#include "framework/DesktopUtils.h"
#include "framework/controls/Label.h"
#include "framework/own/Bevel.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"

namespace {

// Shows the bars' colour in a combo box and lets the user change it in a pop-up. A click or slider
// move reaches ControlChange, which passes it to choice_; that writes straight into the layout's
// colour, and Refresh then sets the controls from it. Rebuilding the toolbars comes later, when
// the palette's timer or a closing step lets choice_ call Apply, whose OnChange repaints the combo
// box. The pop-up hides when Esc is pressed or the focus goes to a window outside it.
constexpr UINT_PTR kApplyTimer = 1;
constexpr UINT kApplyPeriod = 10;
// Sizes are for the unscaled layout and go through S() where they are used.
constexpr int32_t kSide = 232;
constexpr int32_t kMargin = 12;
constexpr int32_t kBox = 24;
constexpr int32_t kBevelLeft = 80;
constexpr int32_t kBevelWidth = 140;
constexpr int32_t kSliderWidth = 35;
// A COLORREF holds red in its low byte, so this is pure red.
constexpr COLORREF kSelectedFrame = 0x0000FF;

// Fallback storage for the whole process: palettes without a service colour share it. It has to
// outlive them, because TGUIColorChoice keeps references to the colour and the flag.
uint32_t gOwnColor = 0xFFFFFF;
bool gOwnCustomized = false;

uint32_t& ColorRef() {
    // The service is asked on each call, so the reference can move to another layout's colour
    // between calls. A missing function and a null result both lead to the fallback.
    const auto color = Answers<TGUIColorServices>().color;
    uint32_t* c = color ? color() : nullptr;
    return c ? *c : gOwnColor;
}

bool& CustomizedRef() {
    const auto customized = Answers<TGUIColorServices>().customized;
    bool* c = customized ? customized() : nullptr;
    return c ? *c : gOwnCustomized;
}

int32_t S(int32_t n) {
    return ScaleForLargeFont(n);
}

// Esc and a lost focus close the pop-up the control sits on.
TGUIColorPalForm* PopupOf(TControl* control) {
    // The search starts at the control and climbs its parents. It gives null while the control is
    // not yet on a pop-up, and the key handling is then skipped.
    for (TControl* c = control; c; c = c->Parent())
        if (auto* form = dynamic_cast<TGUIColorPalForm*>(c)) return form;
    return nullptr;
}

bool HandlePopupKeys(TControl* control, TMessage& m) {
    TGUIColorPalForm* form = PopupOf(control);
    if (!form) return false;
    if ((m.msg == WM_KEYDOWN || m.msg == RM_KEYDOWN) && m.wParam == VK_ESCAPE) {
        // True tells the caller that the key is used up, so the control's own handling does not
        // see Esc.
        form->ClosePopup();
        return true;
    }
    // wParam names the window that gets the focus, or is null. The message still goes on to the
    // control, which has its own work to do on losing the focus.
    if (m.msg == WM_KILLFOCUS) form->FocusLeft(reinterpret_cast<HWND>(m.wParam));
    return false;
}

}  // namespace

uint32_t CurrentGUIColor() {
    return ColorRef();
}

// ---------------------------------------------------------------- small controls

const TClassInfo& TColPaintBox::StaticClass() {
    static const TClassInfo info("TColPaintBox", &TPaintBox::StaticClass(), ClassCreator<TColPaintBox>());
    return info;
}

void TColPaintBox::Dispatch(TMessage& m) {
    if (m.msg == FM_MOUSEENTER || m.msg == FM_MOUSELEAVE) {
        // The flag is set before the repaint is requested, since PaintBox chooses the frame colour
        // from it.
        Hot = m.msg == FM_MOUSEENTER;
        Invalidate();
    }
    TPaintBox::Dispatch(m);
}

const TClassInfo& TGUIRadioButton::StaticClass() {
    static const TClassInfo info("TGUIRadioButton", &TRadioButton::StaticClass(), ClassCreator<TGUIRadioButton>());
    return info;
}

void TGUIRadioButton::Dispatch(TMessage& m) {
    if (HandlePopupKeys(this, m)) return;
    TRadioButton::Dispatch(m);
}

const TClassInfo& TGUITrackBar::StaticClass() {
    static const TClassInfo info("TGUITrackBar", &TTrackBar::StaticClass(), ClassCreator<TGUITrackBar>());
    return info;
}

void TGUITrackBar::Dispatch(TMessage& m) {
    if (HandlePopupKeys(this, m)) return;
    TTrackBar::Dispatch(m);
}

// ---------------------------------------------------------------- TGUIColorPal

const TClassInfo& TGUIColorPal::StaticClass() {
    static const TClassInfo info("TGUIColorPal", &TCustomControl::StaticClass(), ClassCreator<TGUIColorPal>());
    return info;
}

TGUIColorPal::TGUIColorPal(TComponent* owner) : TCustomControl(owner) {
    // The worked numbers below take S() as leaving sizes unchanged: side 232, m 12, s 24.
    const int32_t side = S(kSide), m = S(kMargin), s = S(kBox);
    SetBounds(0, 0, side, side);
    bevel_ = new TBevel(this);
    bevel_->SetShape(bsFrame);
    bevel_->SetBounds(0, 0, side, side);
    bevel_->SetParent(this);

    auto change = [this](TObject* sender) { ControlChange(sender); };
    Light = new TGUIRadioButton(this);
    Light->SetCaption("Light");
    Dark = new TGUIRadioButton(this);
    Dark->SetCaption("Dark");
    for (TGUIRadioButton* radio : {Light, Dark}) {
        radio->Font().SetStyle(fsBold);
        radio->SetParent(this);
        radio->OnClick = change;
    }
    Light->SetBounds(m, 3 * m + s, S(60), S(17));
    // Light starts at 60 and Dark at 232 - 60 = 172, next to their rows of presets.
    Dark->SetBounds(m, side - (3 * m + s), S(60), S(17));

    // A margin, a row of boxes and another margin are kept free above and below: 232 - 96 = 136
    // high, starting at 48.
    const int32_t bevelHeight = side - (4 * m + 2 * s);
    const int32_t bevelTop = (side - bevelHeight) / 2;
    auto* frame = new TBevel(this);
    frame->SetShape(bsBox);
    frame->SetBounds(S(kBevelLeft), bevelTop, S(kBevelWidth), bevelHeight);
    frame->SetParent(this);
    // The space left by three sliders is split into four gaps: (140 - 105) / 4 gives 8, so the
    // sliders start at 88, 131 and 174.
    const int32_t gap = (S(kBevelWidth) - 3 * S(kSliderWidth)) / 4;
    static const char* const kNames[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        const int32_t left = S(kBevelLeft) + gap + i * (S(kSliderWidth) + gap);
        labels_[i] = new TLabel(this);
        labels_[i]->SetCaption(kNames[i]);
        labels_[i]->Font().SetSize(10);
        labels_[i]->Font().SetStyle(fsBold);
        labels_[i]->SetAlignment(taCenter);
        labels_[i]->SetAutoSize(false);
        labels_[i]->SetBounds(left, bevelTop + 5, S(kSliderWidth), S(16));
        labels_[i]->SetParent(this);
        Sliders[i] = new TGUITrackBar(this);
        // The tag is the component number that ControlChange gives to MoveSlider, so it must
        // follow the order red, green, blue.
        Sliders[i]->SetTag(i);
        Sliders[i]->SetOrientation(trVertical);
        const int32_t top = bevelTop + 5 + S(16);
        Sliders[i]->SetBounds(left, top, S(kSliderWidth), bevelTop + bevelHeight - 2 - top);
        Sliders[i]->SetParent(this);
        Sliders[i]->OnChange = change;
    }

    // Seven boxes run from the margin towards the bevel's right edge: (220 - 12 - 168) / 6 gives a
    // gap of 6, and the last box ends at 216.
    const int32_t boxGap = (S(kBevelLeft) + S(kBevelWidth) - m - 7 * s) / 6;
    auto paint = [this](TObject* sender) { PaintBox(sender); };
    for (int i = 0; i < kGUIPresetCount; ++i) {
        for (bool dark : {false, true}) {
            auto* box = new TColPaintBox(this);
            // The tag carries the preset's colour. Painting, choosing and the centre query all
            // read it from there.
            box->SetTag(static_cast<int32_t>(dark ? kDarkGUIPresets[i] : kLightGUIPresets[i]));
            box->SetBounds(m + i * (s + boxGap), dark ? side - m - s : m, s, s);
            box->OnPaint = paint;
            box->OnClick = change;
            box->SetParent(this);
            (dark ? DarkBoxes : LightBoxes)[i] = box;
        }
    }
    // The square is 56 wide and ends at 68, which leaves one margin before the slider frame.
    const int32_t current = S(kBevelLeft) - 2 * m;
    CurrentBox = new TPaintBox(this);
    CurrentBox->SetBounds(m, (side - current) / 2, current, current);
    CurrentBox->OnPaint = paint;
    CurrentBox->SetParent(this);
    // Refresh touches all the controls, so it comes last. Until it has run, ready_ is false and
    // ControlChange ignores events from the setup.
    Refresh();
}

TGUIColorPal::~TGUIColorPal() {
    // A change still waiting is applied rather than lost.
    if (choice_) choice_->Close();
}

uint32_t TGUIColorPal::Color() const {
    return ColorRef();
}

void TGUIColorPal::Refresh() {
    // Setting the radio buttons and sliders can fire their change events; with ready_ false these
    // are not taken for the user's choices.
    ready_ = false;
    uint32_t& color = ColorRef();
    // Another toolbar style shown since: the choice works on that style's colour.
    if (!choice_ || choiceColor_ != &color) {
        // Destroying the old choice applies its pending change before the new one is made. The
        // test compares addresses, not values, since two layouts may hold equal colours.
        choice_.reset();
        choice_ = std::make_unique<TGUIColorChoice>(color, CustomizedRef(), [this] { Apply(); });
        choiceColor_ = &color;
    }
    const bool dark = choice_->Dark();
    Light->SetChecked(!dark);
    Dark->SetChecked(dark);
    // The range depends on whether the colour is dark, so it is read again each time. In the light
    // range a component of 208 puts its slider at -208.
    const TGUISliderRange range = choice_->SliderRange();
    for (int i = 0; i < 3; ++i) {
        Sliders[i]->SetParams(choice_->SliderPosition(i), range.min, range.max);
        Sliders[i]->SetFrequency(range.tickFrequency);
    }
    for (TColPaintBox* box : LightBoxes) box->Invalidate();
    for (TColPaintBox* box : DarkBoxes) box->Invalidate();
    CurrentBox->Invalidate();
    ready_ = true;
}

void TGUIColorPal::ControlChange(TObject* control) {
    if (!ready_ || !choice_) return;
    // The choice writes the colour at once, even when applying it waits, so comparing before and
    // after shows whether the controls need a refresh.
    const uint32_t before = ColorRef();
    if (control == Light) {
        choice_->ChooseLight();
    } else if (control == Dark) {
        choice_->ChooseDark();
    } else if (auto* slider = dynamic_cast<TGUITrackBar*>(control)) {
        // The time comes from the same clock that Dispatch passes to Tick. A move at tick 1000 is
        // applied at the first timer step after 1200, unless another move follows.
        choice_->MoveSlider(slider->Tag(), slider->Position(), GetTickCount());
    } else if (auto* box = dynamic_cast<TColPaintBox*>(control)) {
        choice_->ChoosePreset(static_cast<uint32_t>(box->Tag()));
    }
    if (ColorRef() != before) Refresh();
}

void TGUIColorPal::Tick(uint32_t now) {
    if (choice_) choice_->Tick(now);
}

void TGUIColorPal::Apply() {
    // The bars are rebuilt first, so OnChange listeners run when the new colour is already in use.
    if (const auto rebuild = Answers<TGUIColorServices>().rebuildToolbars) rebuild();
    if (OnChange) OnChange(this);
}

void TGUIColorPal::Dispatch(TMessage& m) {
    if (m.msg == WM_TIMER && m.wParam == kApplyTimer) {
        Tick(GetTickCount());
        return;
    }
    // The palettes' shared query for where a colour's box stands (the scenario harness clicks there).
    static const UINT centreMessage = RegisterWindowMessageA(kPalItemCentreMessage);
    // Registration gives 0 on failure, which is also the number of WM_NULL; the second test keeps
    // that message out.
    if (m.msg == centreMessage && centreMessage != 0) {
        // The answer stays -1 when no box has the colour or lParam is not 0. Otherwise it packs x
        // and y within the palette: the first light box gives 24, 24.
        m.result = -1;
        for (TColPaintBox* box : LightBoxes)
            if (m.lParam == 0 && static_cast<uint32_t>(box->Tag()) == static_cast<uint32_t>(m.wParam))
                m.result = MAKELONG(box->Left() + box->Width() / 2, box->Top() + box->Height() / 2);
        for (TColPaintBox* box : DarkBoxes)
            if (m.lParam == 0 && static_cast<uint32_t>(box->Tag()) == static_cast<uint32_t>(m.wParam))
                m.result = MAKELONG(box->Left() + box->Width() / 2, box->Top() + box->Height() / 2);
        return;
    }
    TCustomControl::Dispatch(m);
}

void TGUIColorPal::CreateWnd() {
    TCustomControl::CreateWnd();
    // The timer belongs to the window handle, so it is started again whenever the window is
    // created anew.
    SetTimer(Handle(), kApplyTimer, kApplyPeriod, nullptr);
}

void TGUIColorPal::DestroyWnd() {
    if (HandleAllocated()) KillTimer(Handle(), kApplyTimer);
    // With the timer stopped no further tick would apply a waiting change, so it is applied here,
    // before the window goes.
    if (choice_) choice_->Close();
    TCustomControl::DestroyWnd();
}

void TGUIColorPal::PaintBox(TObject* sender) {
    auto* box = static_cast<TPaintBox*>(sender);
    const bool current = box == CurrentBox;
    const uint32_t color = current ? ColorRef() : static_cast<uint32_t>(box->Tag());
    // The large box always matches the current colour, so it is left out of the selection mark.
    const bool selected = !current && color == ColorRef();
    HDC dc = box->Canvas().RequireHandle();
    const RECT all{0, 0, box->Width(), box->Height()};
    FillRectColor(dc, all, BarColorOf(color));
    if (selected) {
        // Four frames, each one pixel further in, make a thick border; on a 24-pixel box a
        // 16-pixel square of colour remains.
        for (int inset = 0; inset < 4; ++inset)
            FrameRectColor(dc, RECT{inset, inset, all.right - inset, all.bottom - inset}, kSelectedFrame);
        return;
    }
    const auto* preset = dynamic_cast<TColPaintBox*>(box);
    // Red marks the preset under the mouse; otherwise a light grey frame sets off dark colours and
    // a mid grey one light colours. The current-colour box is no TColPaintBox, so it has no hot
    // state.
    const COLORREF frame = preset && preset->Hot ? kSelectedFrame : IsDarkColor(color) ? 0xF0F0F0 : 0xA0A0A0;
    FrameRectColor(dc, all, frame);
}

// ---------------------------------------------------------------- TGUIColorPalForm

const TClassInfo& TGUIColorPalForm::StaticClass() {
    static const TClassInfo info("TGUIColorPalForm", &TForm::StaticClass(), FormCreator<TGUIColorPalForm>());
    return info;
}

TGUIColorPalForm::TGUIColorPalForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetStayTopmost(true);
    SetColor(kColorBtnFace);
    Palette = new TGUIColorPal(this);
    Palette->Form = this;
    Palette->SetParent(this);
    Palette->MoveTo(0, 0);
    // The form takes its size from the palette, so the palette must exist and be laid out first.
    SetClientSize(Palette->Width(), Palette->Height());
}

void TGUIColorPalForm::FillWindowParams(TWindowParams& params) {
    TForm::FillWindowParams(params);
    // The style is replaced, not extended: what the base class chose is dropped, leaving a plain
    // pop-up without caption or border.
    params.style = WS_POPUP | WS_CLIPCHILDREN;
    params.windowClass.style |= CS_DROPSHADOW;
}

void TGUIColorPalForm::Dispatch(TMessage& m) {
    switch (m.msg) {
        // A mouse click does not activate the form by itself; ShowBelow has already done that.
        case WM_MOUSEACTIVATE: m.result = MA_NOACTIVATE; return;
        // Passing 1 makes the default handling treat the form as active, whichever way the
        // activation changes.
        case WM_NCACTIVATE: m.result = DefWindowProcA(Handle(), WM_NCACTIVATE, 1, m.lParam); return;
        case WM_ACTIVATE:
            // On deactivation lParam is the window being activated, which FocusLeft tests. The
            // message then goes on to the base class.
            if (LOWORD(m.wParam) == WA_INACTIVE) FocusLeft(reinterpret_cast<HWND>(m.lParam));
            break;
        case WM_KEYDOWN:
        case RM_KEYDOWN:
            // This serves Esc when the form itself has the keyboard; the radio buttons and sliders
            // catch it in HandlePopupKeys.
            if (m.wParam == VK_ESCAPE) {
                ClosePopup();
                return;
            }
            break;
        default: break;
    }
    TForm::Dispatch(m);
}

void TGUIColorPalForm::ShowBelow(const TRect& combo) {
    // The earlier setting is saved and put back at the end, so a caller that had already switched
    // it on keeps it.
    const bool keep = KeepCaptionActive();
    SetKeepCaptionActive(true);
    const TRect work = GetWorkArea();
    const int32_t w = Palette->Width(), h = Palette->Height();
    int32_t y = combo.bottom;
    // With a work area ending at 1040, a combo box from 900 to 922 and a height of 232, the bottom
    // would be 1154, so the pop-up goes to 900 - 232 = 668.
    if (y + h > work.bottom) y = combo.top - h;
    SetBounds(combo.left, y, w, h);
    HWND window = GetHandle();
    SetWindowPos(window, HWND_TOPMOST, combo.left, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    // The layout or its colour may have changed since the pop-up was last open, so the controls
    // are read again on each opening.
    Palette->Refresh();
    // The focus must be inside the pop-up for Esc and a later loss of focus to reach it.
    if (Palette->Light->CanFocus()) Palette->Light->SetFocus();
    SetKeepCaptionActive(keep);
}

void TGUIColorPalForm::ClosePopup() {
    // Hiding comes before the focus moves, so the FocusLeft call this sets off finds the form
    // hidden and returns.
    if (Visible()) SetVisible(false);
    if (ComboBox && ComboBox->CanFocus()) ComboBox->SetFocus();
}

void TGUIColorPalForm::FocusLeft(HWND window) {
    if (!Visible() || !HandleAllocated()) return;
    // Moving between the pop-up's own controls keeps it open. A null window counts as outside and
    // hides it.
    if (window && (window == Handle() || IsChild(Handle(), window))) return;
    SetVisible(false);
    // The combo box draws its focus mark while the pop-up is visible, so it needs a repaint now.
    // The focus is left where the user put it, unlike in ClosePopup.
    if (ComboBox) ComboBox->Invalidate();
}

// ---------------------------------------------------------------- TGUIColorPalComboBox

const TClassInfo& TGUIColorPalComboBox::StaticClass() {
    static const TClassInfo info("TGUIColorPalComboBox", &TComboBox::StaticClass(),
                                 ClassCreator<TGUIColorPalComboBox>());
    return info;
}

TGUIColorPalComboBox::TGUIColorPalComboBox(TComponent* owner) : TComboBox(owner) {
    SetStyle(csOwnerDrawFixed);
    // The form is made without an owner, so the destructor deletes it.
    form_ = new TGUIColorPalForm(nullptr);
    form_->ComboBox = this;
    form_->Palette->OnChange = [this](TObject*) { Invalidate(); };
}

TGUIColorPalComboBox::~TGUIColorPalComboBox() {
    delete form_;
}

void TGUIColorPalComboBox::CreateWnd() {
    TComboBox::CreateWnd();
    // Index 0 can be selected only if an item exists. The count test avoids adding a second one
    // when the window is created again.
    if (Items().Count() == 0) Items().Add("");
    SetItemIndex(0);
}

// The pop-up takes the list's place: the list itself is closed again at once.
void TGUIColorPalComboBox::Dispatch(TMessage& m) {
    if (m.msg == RM_COMMAND && HIWORD(m.wParam) == CBN_DROPDOWN) {
        OpenPopup();
        return;
    }
    TComboBox::Dispatch(m);
}

void TGUIColorPalComboBox::OpenPopup() {
    RECT r{};
    GetWindowRect(GetHandle(), &r);
    form_->ShowBelow(TRect{r.left, r.top, r.right, r.bottom});
    // The message is posted, not sent, because the list is still about to open during
    // CBN_DROPDOWN; it is handled once that notification has returned.
    PostMessageA(Handle(), WM_CANCELMODE, 0, 0);
    // Not every system's combo box closes its list on WM_CANCELMODE; an open list would hold the mouse and take the
    // first click meant for the pop-up.
    PostMessageA(Handle(), CB_SHOWDROPDOWN, FALSE, 0);
}

void TGUIColorPalComboBox::DrawItem(int32_t, const TRect& rect, TOwnerDrawState state) {
    // Drawing is limited to the closed box's own field; rows of the list are left unpainted.
    if (!(state & ODS_COMBOBOXEDIT)) return;
    HDC dc = Canvas().RequireHandle();
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    // Three nested fills build the field: a one-pixel rim in the control's colour, a shadow frame,
    // then the bars' colour.
    FillRectColor(dc, r, ResolveColor(Color()));
    FrameRectColor(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, GetSysColor(COLOR_BTNSHADOW));
    FillRectColor(dc, RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, BarColorOf(CurrentGUIColor()));
    // The focus rectangle is drawn by inverting pixels, so it has to come after the fills. An open
    // pop-up counts as focus because the keyboard is then in it.
    if (Focused() || form_->Visible()) DrawFocusRect(dc, &r);
}
