// The colour palette's windows. The geometry comes from ComputeColorPalLayout; this file makes the buttons at
// those places, paints them and runs what they do. The palette list itself belongs to the options.
#include "dialogs/colors/ColorPal.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "dialogs/colors/EditColPalForm.h"
#include "document/colors/ColorManager.h"
#include "foundation/CommandIds.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/forms/Form.h"
#include "framework/own/Bevel.h"
#include "framework/themes/Themes.h"
#include "graphics/DrawUtils.h"

namespace {

// Draws and runs a pop-up colour picker. TColorPalComboBox owns a TColorPalForm, which holds a
// TColorPal; DropDown has the palette rebuild its buttons from the stored list and then shows the
// form at the resulting size. A click on a colour sets CurrentColor and goes back through
// OnSelect, while OnClose gives the focus back. The stored list is one vector in the options that
// every palette shares, so a change to it shows only after the next BuildLayout, which must also
// run before ShowAt.
constexpr const char* kCustomLabel = "Custom color:";
constexpr const char* kAddHint = "Permanently add the custom color to the color palette for later use";

// Drops the high byte, where the reserved values differ from plain colours: kPalAutoColor,
// 0xFF000000, comes out as 0x000000 and paints black.
COLORREF Solid(uint32_t color) {
    return static_cast<COLORREF>(color & 0xFFFFFF);
}

// A swatch: framed in the button-shadow colour, filled inset by one.
void DrawSwatch(HDC dc, const RECT& r, uint32_t color) {
    FrameRectColor(dc, r, GetSysColor(COLOR_BTNSHADOW));
    FillRectColor(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, Solid(color));
}

// Created at first use and shared by every later call, so callers select it and must not delete
// it. The negative height asks for a character height instead of a cell height.
HFONT ArialFont() {
    static HFONT font = CreateFontA(-ScaleToScreenDpi(12), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
    return font;
}

// Measures on a screen DC, so it works before the palette has a window.
int32_t TextWidthOf(HFONT font, const char* text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

}  // namespace

// Repairs the list in place and returns a reference into the options, so a push_back by the caller
// changes the stored palette. The result is never empty and starts with kPalAutoColor, which
// BuildLayout relies on when it skips entry 0. A stored {0x0000FF} becomes {0xFF000000, 0x0000FF}.
std::vector<uint32_t>& ColorPaletteList() {
    std::vector<uint32_t>& palette = Options().colors.palette;
    // An options record that was never loaded holds no palette at all: the defaults.
    if (palette.empty()) palette = DefaultColorPalette();
    // Must follow the empty check, since palette[0] needs an entry to read.
    if (palette[0] != kPalAutoColor) palette.insert(palette.begin(), kPalAutoColor);
    return palette;
}

// With the dialog, color changes only on OK; a cancel returns false and leaves it alone. The masks
// strip the reserved high byte, so kPalAutoColor opens the dialog on black. A test hook replaces
// all of this, masks included.
bool ChooseSystemColor(uint32_t& color) {
    if (const auto hook = Answers<TColorPalTestHooks>().chooseColor) return hook(color);
    TColorDialog dialog(nullptr);
    dialog.Color = color & 0xFFFFFF;
    if (!dialog.Execute()) return false;
    color = dialog.Color & 0xFFFFFF;
    return true;
}

// ---------------------------------------------------------------- TColorPalButton

const TClassInfo& TColorPalButton::StaticClass() {
    static const TClassInfo info("TColorPalButton", &TSpeedButton::StaticClass(), ClassCreator<TColorPalButton>());
    return info;
}

TColorPalButton::TColorPalButton(TComponent* owner) : TSpeedButton(owner) {
    SetFlat(true);
    NoPressOffset = true;
}

// The speed button draws itself first and the mark for Kind goes on top, so the base call has to
// stay ahead of the rest.
void TColorPalButton::Paint() {
    TSpeedButton::Paint();
    HDC dc = Canvas().RequireHandle();
    const int w = Width(), h = Height();
    // Leaves at least a pixel at each edge of a small button. Unscaled, a cell of 21 gives min(15,
    // 19) = 15, starting at (21 - 15) / 2 = 3.
    const int side = std::min(ScaleForLargeFont(15), std::min(w, h) - 2);
    switch (Kind) {
        case pbkCell: {
            const int left = (w - side) / 2, top = (h - side) / 2;
            DrawSwatch(dc, RECT{left, top, left + side, top + side}, Value);
            break;
        }
        case pbkSpecial: {
            const int inset = ScaleForLargeFont(2);
            const RECT frame{inset, inset, w - inset, h - inset};
            FrameRectColor(dc, frame, GetSysColor(COLOR_BTNSHADOW));
            int textLeft = frame.left;
            // kPalAnyColor means no swatch, and the caption is centred in the whole frame;
            // otherwise it is centred in the space right of the swatch.
            if (Swatch != kPalAnyColor) {
                const int top = (h - side) / 2;
                DrawSwatch(dc, RECT{frame.left + 2, top, frame.left + 2 + side, top + side}, Swatch);
                textLeft = frame.left + 2 + side;
            }
            HGDIOBJ old = SelectObject(dc, ArialFont());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            RECT text{textLeft, frame.top, frame.right, frame.bottom};
            DrawTextA(dc, Text.c_str(), static_cast<int>(Text.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SelectObject(dc, old);
            break;
        }
        case pbkAdd: {
            // An upward triangle, odd in width so that it has a tip.
            int a = ScaleToScreenDpi(7);
            if (a % 2 == 0) ++a;
            const int x0 = (w - a) / 2, y0 = (h - (a / 2 + 1)) / 2;
            const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
            // Row n is 2n + 1 pixels wide around the middle column. For a = 7 the rows run from
            // one pixel at x0 + 3 to all seven at x0, four rows in height.
            for (int row = 0; row <= a / 2; ++row)
                FillRectColor(dc, RECT{x0 + a / 2 - row, y0 + row, x0 + a / 2 + row + 1, y0 + row + 1}, ink);
            break;
        }
        case pbkText: break;
    }
}

// ---------------------------------------------------------------- TColorPal

const TClassInfo& TColorPal::StaticClass() {
    static const TClassInfo info("TColorPal", &TCustomControl::StaticClass(), ClassCreator<TColorPal>());
    return info;
}

// The bevel, label and add button are made once here and later only placed, shown or hidden. The
// colour buttons and the two at the foot do not exist until the first BuildLayout.
TColorPal::TColorPal(TComponent* owner) : TCustomControl(owner) {
    // csOpaque promises that the control covers its whole area, which is why Paint fills the full
    // rectangle.
    SetControlStyle(ControlStyle() | csOpaque);
    SetColor(kColorBtnFace);
    bevel_ = new TBevel(this);
    bevel_->SetParent(this);
    bevel_->SetShape(bsTopLine);
    bevel_->SetVisible(false);
    label_ = new TLabel(this);
    label_->SetParent(this);
    label_->SetCaption(kCustomLabel);
    label_->SetVisible(false);
    add_ = new TColorPalButton(this);
    add_->Kind = pbkAdd;
    add_->SetParent(this);
    add_->SetHint(kAddHint);
    add_->SetVisible(false);
    add_->OnClick = [this](TObject*) { AddCustomColor(); };
    SpecialCaption[0] = "Auto";
}

void TColorPal::Dispatch(TMessage& m) {
    if (m.msg == WM_GETDLGCODE) {
        // Asks a dialog's keyboard handling to leave the keys to the palette, so that Escape
        // arrives below as WM_KEYDOWN.
        m.result = DLGC_WANTALLKEYS;
        return;
    }
    static const UINT centreMessage = RegisterWindowMessageA(kPalItemCentreMessage);
    // RegisterWindowMessageA returns 0 on failure, and 0 is WM_NULL; without the second test each
    // WM_NULL would be answered as a query.
    if (m.msg == centreMessage && centreMessage != 0) {
        m.result = -1;
        TControl* found = m.lParam == 1 ? static_cast<TControl*>(more_) : m.lParam == 2 ? customize_ : nullptr;
        if (m.lParam == 0) {
            // The first match wins, specials before cells. Cutting wParam to 32 bits lets a
            // sign-extended 0xFF000000 still match in a 64-bit build.
            for (TColorPalButton* button : specials_)
                if (!found && button->Value == static_cast<uint32_t>(m.wParam)) found = button;
            for (TColorPalButton* button : cells_)
                if (!found && button->Value == static_cast<uint32_t>(m.wParam)) found = button;
        }
        // A cell at left 7 and 21 wide answers x = 7 + 10 = 17. Before the first BuildLayout
        // nothing is found and the answer stays -1.
        if (found) m.result = MAKELONG(found->Left() + found->Width() / 2, found->Top() + found->Height() / 2);
        return;
    }
    if (m.msg == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
        // ShowAt can put the focus on the palette itself, so Escape lands here and not in the
        // form's handler. With another kind of owner the key is swallowed.
        if (auto* form = dynamic_cast<TColorPalForm*>(Owner())) form->ClosePalette();
        return;
    }
    TCustomControl::Dispatch(m);
}

// Pointers taken earlier from SpecialButtons, CellButtons, MoreColorsButton or CustomizeButton are
// dead after this. The bevel, label and add button stay.
void TColorPal::ClearButtons() {
    for (TColorPalButton* button : specials_) delete button;
    for (TColorPalButton* button : cells_) delete button;
    specials_.clear();
    cells_.clear();
    delete more_;
    delete customize_;
    more_ = customize_ = nullptr;
}

// Gives "name (key)" only for the two colour commands, and only when the service is set and
// returns a text; otherwise the plain name.
std::string TColorPal::CellHint(uint32_t color) const {
    std::string name = TColorManager::GetColorName(color);
    if ((Command == kCmdHighlight || Command == kCmdFontColor) && Answers<TColorPalServices>().colorKeyText) {
        const std::string key = Answers<TColorPalServices>().colorKeyText(Command, color);
        if (!key.empty()) name += " (" + key + ")";
    }
    return name;
}

// The order matters: the old buttons go first, the layout fixes the palette's size, and the
// buttons are made from it. OnResize comes last so that the form reads the final width and height.
void TColorPal::BuildLayout() {
    ClearButtons();
    const std::vector<uint32_t>& stored = ColorPaletteList();
    TColorPalLayoutRequest request;
    // Entry 0, the automatic colour, gets no cell; it is offered through a special button instead.
    request.palette.assign(stored.begin() + 1, stored.end());
    request.current = CurrentColor;
    request.showSpecial[0] = ShowSpecial1;
    request.showSpecial[1] = ShowSpecial2;
    request.specialValue[0] = SpecialValue[0];
    request.specialValue[1] = SpecialValue[1];
    request.cell = ScaleForLargeFont(21);
    request.customLabelWidth = TextWidthOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), kCustomLabel);
    layout_ = ComputeColorPalLayout(request);
    SetBounds(Left(), Top(), layout_.width, layout_.height);

    for (int i = 0; i < layout_.specials; ++i) {
        // i counts the buttons shown, while which is the special's own slot. With only the second
        // special shown, specialIndex[0] is 1 and the button takes SpecialValue[1].
        const int which = layout_.specialIndex[i];
        auto* button = new TColorPalButton(this);
        button->Kind = pbkSpecial;
        button->Value = SpecialValue[which];
        button->Swatch = SpecialSwatch[which];
        button->Text = SpecialCaption[which];
        const TPalRect& r = layout_.special[i];
        button->SetBounds(r.left, r.top, r.width, r.height);
        // Only the topmost special button gets the key text as its hint, whichever slot it comes
        // from.
        if (i == 0 && (Command == kCmdHighlight || Command == kCmdFontColor) &&
            Answers<TColorPalServices>().colorKeyText)
            button->SetHint(Answers<TColorPalServices>().colorKeyText(Command, button->Value));
        button->OnClick = [this, button](TObject*) { ChooseValue(button->Value); };
        button->SetParent(this);
        specials_.push_back(button);
    }
    for (size_t i = 0; i < layout_.cells.size(); ++i) {
        auto* button = new TColorPalButton(this);
        button->Kind = pbkCell;
        button->Value = layout_.cellColors[i];
        const TPalRect& r = layout_.cells[i];
        button->SetBounds(r.left, r.top, r.width, r.height);
        button->SetHint(CellHint(button->Value));
        button->OnClick = [this, button](TObject*) { ChooseValue(button->Value); };
        button->SetParent(this);
        cells_.push_back(button);
    }
    auto makeBottom = [this](const TPalRect& r, const char* caption, std::function<void()> action) {
        auto* button = new TSpeedButton(this);
        button->Font().SetName("Arial");
        button->SetCaption(caption);
        button->SetBounds(r.left, r.top, r.width, r.height);
        button->OnClick = [action](TObject*) { action(); };
        button->SetParent(this);
        return button;
    };
    more_ = makeBottom(layout_.more, "More Colors...", [this] { MoreColors(); });
    customize_ = makeBottom(layout_.customize, "Customize...", [this] { Customize(); });

    bevel_->SetVisible(layout_.custom);
    label_->SetVisible(layout_.custom);
    add_->SetVisible(layout_.custom);
    if (layout_.custom) {
        bevel_->SetBounds(layout_.bevel.left, layout_.bevel.top, layout_.bevel.width, layout_.bevel.height);
        const int32_t labelHeight = ScaleForLargeFont(13);
        // The layout gives the label a full cell's height and the control is centred in it:
        // unscaled, (21 - 13) / 2 = 4 pixels down.
        label_->SetBounds(layout_.label.left, layout_.label.top + (layout_.label.height - labelHeight) / 2,
                          std::max<int32_t>(layout_.label.width + 2, 1), labelHeight);
        add_->SetBounds(layout_.add.left, layout_.add.top, layout_.add.width, layout_.add.height);
    }
    UpdateButtons();
    Invalidate();
    if (OnResize) OnResize();
}

// Each button is compared on its own, so a colour that is both a special value and a cell leaves
// two buttons down, and one without a button leaves none.
void TColorPal::UpdateButtons() {
    for (TColorPalButton* button : specials_) button->SetDown(button->Value == CurrentColor);
    for (TColorPalButton* button : cells_) button->SetDown(button->Value == CurrentColor);
}

// Does not rebuild: a custom cell and its add button stay until the next BuildLayout, even when
// another colour is chosen. CurrentColor is set before OnSelect so that its handler already sees
// the new colour.
void TColorPal::ChooseValue(uint32_t value) {
    CurrentColor = value;
    UpdateButtons();
    if (OnSelect) OnSelect();
}

// Takes the last entry of cellColors, the custom cell, and not CurrentColor, because another cell
// may have been clicked since the layout was built.
void TColorPal::AddCustomColor() {
    if (!layout_.custom || layout_.cellColors.empty()) return;
    std::vector<uint32_t>& palette = ColorPaletteList();
    // The size counts the automatic entry too. At 256 there are 255 colours and one more fits; at
    // 257 the palette holds kMaxPaletteColors and the click does nothing.
    if (palette.size() > kMaxPaletteColors) return;
    palette.push_back(layout_.cellColors.back());
    BuildLayout();
    if (OnPaletteChange) OnPaletteChange();
}

// Starts from the colour last picked here, which moreCols keeps. OnClose runs after a cancel too,
// so the focus goes back either way; only a chosen colour is stored, made current and reported
// through OnSelect.
void TColorPal::MoreColors() {
    uint32_t color = static_cast<uint32_t>(Options().colors.moreCols) & 0xFFFFFF;
    const bool chosen = ChooseSystemColor(color);
    if (OnClose) OnClose();
    if (!chosen) return;
    Options().colors.moreCols = static_cast<int32_t>(color);
    CurrentColor = color;
    BuildLayout();
    if (OnSelect) OnSelect();
    if (ComboBox) ComboBox->Invalidate();
}

// Does not ask whether the list changed, so an OnPaletteChange handler cannot take the call as
// proof of a change.
void TColorPal::Customize() {
    EditColorPalette();
    BuildLayout();
    if (OnClose) OnClose();
    if (OnPaletteChange) OnPaletteChange();
}

void TColorPal::Paint() {
    HDC dc = Canvas().RequireHandle();
    FillRectColor(dc, RECT{0, 0, Width(), Height()}, GetSysColor(COLOR_BTNFACE));
}

// ---------------------------------------------------------------- TColorPalForm

const TClassInfo& TColorPalForm::StaticClass() {
    static const TClassInfo info("TColorPalForm", &TShadowedForm::StaticClass(), FormCreator<TColorPalForm>());
    return info;
}

TColorPalForm::TColorPalForm(TComponent* owner) : TShadowedForm(owner) {
    SetBorderStyle(bsNone);
    SetBorderIcons(0);
    SetStayTopmost(true);
    SetColor(kColorBtnFace);
    Palette = new TColorPal(this);
    Palette->SetParent(this);
    Palette->MoveTo(0, 0);
    // Keeps the client area at the palette's size after each BuildLayout.
    Palette->OnResize = [this] { SetClientSize(Palette->Width(), Palette->Height()); };
}

void TColorPalForm::FillWindowParams(TWindowParams& params) {
    TShadowedForm::FillWindowParams(params);
    // Replaces the style from the base class, so it has to follow the base call. WS_CLIPCHILDREN
    // keeps the form from painting over the palette.
    params.style = WS_POPUP | WS_CLIPCHILDREN;
}

void TColorPalForm::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_MOUSEACTIVATE: m.result = MA_NOACTIVATE; return;
        case WM_NCACTIVATE:
            // Always drawn as active.
            m.result = DefWindowProcA(static_cast<HWND>(Handle()), WM_NCACTIVATE, 1, m.lParam);
            return;
        case WM_ACTIVATE:
            // Hides directly and not through ClosePalette, which would pull the focus back from
            // the window that has just become active.
            if (LOWORD(m.wParam) == WA_INACTIVE && Visible()) SetVisible(false);
            break;
        case WM_KEYDOWN:
            if (m.wParam == VK_ESCAPE) {
                ClosePalette();
                return;
            }
            break;
        default: break;
    }
    TShadowedForm::Dispatch(m);
}

void TColorPalForm::ShowAt(int32_t x, int32_t y, bool takeFocus) {
    SetBounds(x, y, Palette->Width(), Palette->Height());
    SetVisible(true);
    HWND window = static_cast<HWND>(Handle());
    SetWindowPos(window, HWND_TOPMOST, x, y, Palette->Width(), Palette->Height(), SWP_SHOWWINDOW);
    // The palette gets the keyboard, or the form's own window while the palette has no handle;
    // both close on Escape.
    if (takeFocus) {
        SetForegroundWindow(window);
        ::SetFocus(Palette->HandleAllocated() ? static_cast<HWND>(Palette->Handle()) : window);
    }
}

// Tries FocusControlOnClose first, then the focusDocument service, and leaves the focus alone when
// neither can be used. The form may already be hidden, since losing the activation hides it
// through WM_ACTIVATE.
void TColorPalForm::ClosePalette() {
    if (Visible()) SetVisible(false);
    if (FocusControlOnClose && FocusControlOnClose->CanFocus()) {
        FocusControlOnClose->SetFocus();
        return;
    }
    if (const auto focus = Answers<TColorPalServices>().focusDocument) focus();
}

// ---------------------------------------------------------------- TColorPalComboBox

const TClassInfo& TColorPalComboBox::StaticClass() {
    static const TClassInfo info("TColorPalComboBox", &TComboBox::StaticClass(), ClassCreator<TColorPalComboBox>());
    return info;
}

TColorPalComboBox::TColorPalComboBox(TComponent* owner) : TComboBox(owner) {
    SetStyle(csOwnerDrawFixed);
    // The form gets no owner, so the destructor has to delete it.
    form_ = new TColorPalForm(nullptr);
    form_->Palette->ComboBox = this;
    // Null when the owner is not a TWinControl; ClosePalette then turns to the document.
    form_->FocusControlOnClose = dynamic_cast<TWinControl*>(owner);
    form_->Palette->OnSelect = [this] {
        form_->SetVisible(false);
        Invalidate();
        if (OnChange) OnChange(this);
    };
    form_->Palette->OnClose = [this] { form_->ClosePalette(); };
}

TColorPalComboBox::~TColorPalComboBox() {
    delete form_;
}

// One blank item, so that the edit part is drawn by its owner.
void TColorPalComboBox::CreateWnd() {
    TComboBox::CreateWnd();
    // The count check keeps a window that is created again from getting a second blank item.
    if (Items().Count() == 0) Items().Add("");
    SetItemIndex(0);
}

// Does not call OnChange. The palette's buttons catch up at the next DropDown, which rebuilds
// them.
void TColorPalComboBox::SetColor(uint32_t color) {
    Palette()->CurrentColor = color;
    Invalidate();
}

// which indexes two-element arrays directly, so it must be 0 or 1. The box is repainted now, but
// the button appears only at the next BuildLayout.
void TColorPalComboBox::ShowSpecial(int which, uint32_t value, uint32_t swatch, std::string caption) {
    TColorPal& pal = *Palette();
    pal.SpecialValue[which] = value;
    pal.SpecialSwatch[which] = swatch;
    pal.SpecialCaption[which] = std::move(caption);
    (which == 0 ? pal.ShowSpecial1 : pal.ShowSpecial2) = true;
    Invalidate();
}

void TColorPalComboBox::DrawItem(int32_t, const TRect& rect, TOwnerDrawState state) {
    TControlCanvas& canvas = Canvas();
    HDC dc = canvas.RequireHandle();
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    FillRectColor(dc, r, ResolveColor(Color()));
    if (!(state & ODS_COMBOBOXEDIT)) return;
    const TColorPal& pal = *Palette();
    const uint32_t color = pal.CurrentColor;
    const int h = rect.bottom - rect.top;
    // A special counts only while it is shown, and slot 0 wins if both have the same value.
    const int special = pal.ShowSpecial1 && color == pal.SpecialValue[0]   ? 0
                        : pal.ShowSpecial2 && color == pal.SpecialValue[1] ? 1
                                                                           : -1;
    if (special >= 0) {
        const uint32_t swatch = pal.SpecialSwatch[special];
        int textLeft = rect.left + 1;
        if (swatch != kPalAnyColor) {
            // The swatch is a square of side h - 2. For h = 16 it is 14 wide and the caption
            // starts at rect.left + 1 + 14 + 7 = rect.left + 22.
            DrawSwatch(dc, RECT{rect.left + 1, rect.top + 1, rect.left + 1 + h - 2, rect.top + 1 + h - 2}, swatch);
            textLeft = rect.left + 1 + h - 2 + 7;
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const std::string& caption = pal.SpecialCaption[special];
        RECT text{textLeft, rect.top, rect.right, rect.bottom};
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    } else if (color != kPalUndefinedColor && color != kPalAnyColor) {
        DrawSwatch(dc, RECT{rect.left + 2, rect.top + 1, rect.right - 2, rect.bottom - 1}, color);
    }
    // While the form is down the focus is normally in the palette, so the box draws its own focus
    // mark here.
    if (!HasFocus() && form_->Visible()) DrawFocusRect(dc, &r);
}

// The list itself never shows: the palette form drops down in its place, just below the box.
void TColorPalComboBox::DropDown() {
    TComboBox::DropDown();
    TPoint32 origin = ClientToScreen(TPoint32{0, 0});
    if (!ThemeServices().IsEnabled()) origin.x += 2;
    // Rebuilding at each drop picks up changes to the list, the specials and the current colour,
    // and gives ShowAt the right size.
    form_->Palette->BuildLayout();
    // The flag is raised only around ShowAt. The earlier value is put back rather than false, so a
    // setting made by an outer caller survives.
    const bool keep = KeepCaptionActive();
    SetKeepCaptionActive(true);
    form_->ShowAt(origin.x, origin.y + Height(), true);
    SetKeepCaptionActive(keep);
    // Posted, not sent, so the box handles it only after this call has returned to the message
    // loop.
    if (HandleAllocated()) PostMessageA(static_cast<HWND>(Handle()), WM_CANCELMODE, 0, 0);
}
