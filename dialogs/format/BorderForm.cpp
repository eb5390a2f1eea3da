// The borders and shading dialog over TBorderState. The preview (TBorderPreview) is two bordered cells laid out
// and painted off-screen; each side has a band around the cells' edges that takes clicks, tinted while the mouse
// is over it. The presets are picture buttons.
#include "dialogs/format/BorderForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "dialogs/bars/ToolbarImages.h"
#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/BorderPreview.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/FormatOps.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/numbers/Units.h"
#include "framework/FrameworkMessages.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/GlyphButton.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "framework/menus/Menu.h"
#include "framework/own/PaintBox.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"

namespace {

// The preset buttons: square, a row of seven button widths with a button at every other place, centred under the
// preview and 10 pixels below it.
constexpr int32_t kPresetButtonSize = 25;
constexpr int32_t kPresetGlyphSize = 15;
constexpr int32_t kPresetRowWidths = 7;
constexpr int32_t kPresetGap = 10;

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Draws the width's text right-aligned in a column as wide as the widest item plus 5 pixels, so
// the bars of all items start at the same x. The bar is as thick as the border itself and takes
// the text colour set in the device context.
void DrawWidthItem(TComboBox& combo, int32_t index, const TRect& rect) {
    TControlCanvas& canvas = combo.Canvas();
    canvas.FillRect(rect);
    // The background is already filled here, so an item drawn without a valid index, such as -1
    // for no selection, comes out blank instead of unpainted.
    if (index < 0 || index >= kBorderWidthCount) return;
    int column = 0;
    for (int i = 0; i < kBorderWidthCount; ++i) column = std::max(column, canvas.TextWidth(BorderWidthItemText(i)));
    column += 5;
    const std::string text = BorderWidthItemText(index);
    const int textHeight = canvas.TextHeight(text);
    const int height = rect.bottom - rect.top;
    canvas.TextOut(rect.left + column - canvas.TextWidth(text), rect.top + (height - textHeight) / 2, text);
    // At least one pixel, or a width thinner than a pixel would show no bar.
    const int bar = std::max(1, static_cast<int>(TwipsToPixels(kBorderWidths[index])));
    const int top = rect.top + (height - bar) / 2;
    RECT r{rect.left + column + 15, top, rect.right - 10, top + bar};
    FillSolid(canvas.Handle(), r, GetTextColor(canvas.Handle()));
}

}  // namespace

const TClassInfo& TBorderForm::StaticClass() {
    using F = TBorderForm;
    static const TClassInfo info("TBorderForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::BorderWidthLbl>("BorderWidthLbl"),
                                  PublishField<&F::BorderWidthCmbBx>("BorderWidthCmbBx"),
                                  PublishField<&F::BorderColorLbl>("BorderColorLbl"),
                                  PublishField<&F::BorderColorCmbBx>("BorderColorCmbBx"),
                                  PublishField<&F::SpaceBtn>("SpaceBtn"),
                                  PublishField<&F::ShadingLbl>("ShadingLbl"),
                                  PublishField<&F::ShadingCmbBox>("ShadingCmbBox"),
                                  PublishField<&F::PaintLbl>("PaintLbl"),
                                  PublishField<&F::PaintBox>("PaintBox"),
                                  PublishField<&F::RemoveBtn>("RemoveBtn"),
                                  PublishField<&F::InsideBtn>("InsideBtn"),
                                  PublishField<&F::OutsideBtn>("OutsideBtn"),
                                  PublishField<&F::AllBtn>("AllBtn")});
    return info;
}

TBorderForm::TBorderForm(TComponent* owner) : TFormatDlgForm(owner), preview_(std::make_unique<TBorderPreview>()) {}

TBorderForm::~TBorderForm() = default;

// Fills the boxes and connects the handlers. Width and colour are only stored in State, while
// shading, the presets and pasting also call Changed(), because they alter what the preview draws.
void TBorderForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpBorders);
    BorderWidthCmbBx->Items().Clear();
    for (int i = 0; i < kBorderWidthCount; ++i) BorderWidthCmbBx->Items().Add(BorderWidthItemText(i));
    BorderWidthCmbBx->SetDropDownCount(kBorderWidthCount);
    BorderWidthCmbBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        DrawWidthItem(*BorderWidthCmbBx, index, rect);
    };
    const TColorScheme& scheme = CurrentInterfaceScheme();
    // Both boxes offer the same special value, kPalAutoColor, under a different caption and
    // swatch: the automatic text colour for borders, the page background for shading.
    BorderColorCmbBx->ShowSpecial(0, kPalAutoColor, scheme.GetColor(seAutoText), "Auto");
    ShadingCmbBox->ShowSpecial(0, kPalAutoColor, scheme.GetColor(sePageBackground), "(None)");
    BorderWidthCmbBx->OnChange = [this](TObject*) {
        // Open sets ready_ once the controls are filled, so a change event before that can't write
        // into State. An index of -1 leaves the stored width alone.
        if (!ready_ || BorderWidthCmbBx->GetItemIndex() < 0) return;
        State.width = kBorderWidths[BorderWidthCmbBx->GetItemIndex()];
    };
    BorderColorCmbBx->OnChange = [this](TObject*) {
        // The undefined colour stands for no single choice and is not copied into State.
        if (ready_ && BorderColorCmbBx->Color() != kPalUndefinedColor)
            State.color = static_cast<int32_t>(BorderColorCmbBx->Color());
    };
    ShadingCmbBox->OnChange = [this](TObject*) {
        if (!ready_ || ShadingCmbBox->Color() == kPalUndefinedColor) return;
        State.shading = static_cast<int32_t>(ShadingCmbBox->Color());
        Changed();
    };
    // The pictures show the preset's effect on the preview's two rows.
    const struct {
        TGlyphButton* button;
        TBorderPreset preset;
        int32_t picture;
    } presets[] = {{RemoveBtn, bpRemoveAll, kPictureTwoRowsNoBorders},
                   {InsideBtn, bpInside, kPictureTwoRowsInsideBorder},
                   {OutsideBtn, bpOutside, kPictureTwoRowsOutsideBorders},
                   {AllBtn, bpAll, kPictureTwoRowsAllBorders}};
    for (const auto& p : presets) {
        // Copied into locals so that the handlers capture plain values; the presets array is gone
        // when a button is later drawn or clicked.
        const TBorderPreset preset = p.preset;
        const int32_t picture = p.picture;
        p.button->SetCaption("");
        p.button->GlyphWidth = ScaleToScreenDpi(kPresetGlyphSize);
        p.button->OnDrawGlyph = [picture](HDC dc, const TRect& rect, uint32_t) {
            const int32_t size = rect.right - rect.left;
            // The picture is a square as wide as the rectangle and centred in its height: 15 wide
            // and 25 high puts it 5 pixels below the top.
            DrawToolbarImageTileSized(dc, ImageIndexOfCommand(picture), rect.left, rect.top + (rect.Height() - size) / 2,
                                      size);
        };
        p.button->OnClick = [this, preset](TObject*) {
            State.ApplyPreset(preset);
            Changed();
        };
    }
    PlacePresetButtons();
    SpaceBtn->OnClick = [this](TObject*) { SpaceBtnClick(); };
    PaintBox->OnPaint = [this](TObject*) { PaintPreview(); };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        // Kept because Changed() looks for the side under the pointer again when the layout moves
        // and the mouse does not.
        mouse_ = TPoint32{x, y};
        SetHover(SideAt(x, y));
        // Leaving for another program's window sends this program nothing: the system is asked to tell.
        if (hover_ != kNoBorderSide && HandleAllocated()) {
            // The request names the form's window, so Dispatch gets the WM_MOUSELEAVE. Windows
            // drops the request once it has sent that message, so each move over a side asks
            // again.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, Handle(), 0};
            TrackMouseEvent(&track);
        }
    };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        PreviewMouseDown(button, x, y);
    };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        PreviewMouseUp(button, x, y);
    };

    BorderMenu = new TPopupMenu(this);
    BorderMenu->SetName("BorderMenu");
    // Each caption is paired with the form field that receives its item; the separator has no
    // field, as nothing refers to it later.
    const std::pair<const char*, TMenuItem* TBorderForm::*> items[] = {{"Copy Border", &TBorderForm::CopyBorderItem},
                                                                       {"Copy All Borders", &TBorderForm::CopyAllItem},
                                                                       {"-", nullptr},
                                                                       {"Paste Border", &TBorderForm::PasteBorderItem},
                                                                       {"Paste All Borders", &TBorderForm::PasteAllItem}};
    for (const auto& [caption, field] : items) {
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(caption);
        BorderMenu->Items()->Add(item);
        if (field) this->*field = item;
    }
    // The border items act on menuSide_, the side noted when the menu was opened, since hover_ may
    // be cleared by the time an item is chosen.
    CopyBorderItem->OnClick = [this](TObject*) { State.CopyBorder(menuSide_); };
    CopyAllItem->OnClick = [this](TObject*) { State.CopyAllBorders(); };
    PasteBorderItem->OnClick = [this](TObject*) {
        State.PasteBorder(menuSide_);
        Changed();
    };
    PasteAllItem->OnClick = [this](TObject*) {
        State.PasteAllBorders();
        Changed();
    };
    // Set at each popup, because what can be copied or pasted depends on the side clicked and on
    // State at that moment.
    BorderMenu->OnPopup = [this](TObject*) { EnableMenuItems(); };
}

void TBorderForm::Open(int32_t setIndex, int32_t shading, bool threeState) {
    State.Open(setIndex, shading, threeState);
    Fill();
    ready_ = true;
}

// Runs on opening and after a click for which State.Click returns true, to bring the boxes in line
// with State. The guard works on ready_, the flag the change handlers test before they write to
// State.
void TBorderForm::Fill() {
    TReadyGuard guard(ready_);
    BorderWidthCmbBx->SetItemIndex(BorderWidthIndex(State.width));
    BorderColorCmbBx->SetColor(static_cast<uint32_t>(State.color));
    ShadingCmbBox->SetColor(static_cast<uint32_t>(State.shading));
    Changed();
}

// The bands move with the layout, so the side under the mouse is found again once the cells are laid out.
void TBorderForm::Changed() {
    SpaceBtn->SetEnabled(State.SpacingEnabled());
    RedrawPreview(true);
}

// The order matters: Draw lays out the cells, SideAt then reads the new side rectangles, and
// Finish needs the side found. SetHover passes false because it has already chosen the side, and
// searching again could only repeat its work.
void TBorderForm::RedrawPreview(bool findHover) {
    preview_->Draw(State.set, State.shading, PaintBox->Width(), PaintBox->Height());
    if (findHover) hover_ = SideAt(mouse_.x, mouse_.y);
    preview_->Finish(hover_);
    PaintBox->SetHint(State.Hint(hover_));
    PaintBox->Invalidate();
}

// Square buttons as high as 25 pixels at 96 dots per inch; a glyph of the other parity would stand half a pixel
// off centre, so the button grows by one.
void TBorderForm::PlacePresetButtons() {
    int32_t side = ScaleToScreenDpi(kPresetButtonSize);
    // A button of 38 with a glyph of 23 becomes 39, which leaves 8 whole pixels on both sides of
    // the glyph.
    if ((side & 1) != (ScaleToScreenDpi(kPresetGlyphSize) & 1)) ++side;
    // With side 25 the row is 7 * 25 = 175 wide. Under a paint box at left 10 and 215 wide it
    // starts at 10 + 20 = 30, the buttons stand at 30, 80, 130 and 180, and the last one ends at
    // 205, again 20 short of the box's edge.
    const int32_t left = PaintBox->Left() + (PaintBox->Width() - kPresetRowWidths * side) / 2;
    const int32_t top = PaintBox->Top() + PaintBox->Height() + ScaleForLargeFont(kPresetGap);
    TGlyphButton* const buttons[] = {RemoveBtn, InsideBtn, OutsideBtn, AllBtn};
    for (int i = 0; i < 4; ++i) buttons[i]->SetBounds(left + 2 * i * side, top, side, side);
}

void TBorderForm::EnableMenuItems() {
    CopyBorderItem->SetEnabled(State.CanCopyBorder(menuSide_));
    // Pasting one border needs a side under the pointer as well as State's consent; pasting all
    // applies to the whole set and ignores menuSide_.
    PasteBorderItem->SetEnabled(State.CanPasteBorder(menuSide_) && menuSide_ != kNoBorderSide);
    PasteAllItem->SetEnabled(State.CanPasteAllBorders());
}

TRect TBorderForm::SideRect(int side) const {
    return preview_->SideRect(side);
}

// The side already hovered is tried first, with its band widened by one pixel, so a pointer
// resting on the border of two bands doesn't flip between them. If that band ends at x = 40, 41
// still keeps the side and 42 goes on to the search. There the edges count as inside, and where
// bands overlap the lowest side number wins.
int TBorderForm::SideAt(int x, int y) const {
    const auto inside = [x, y](const TRect& r) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; };
    if (hover_ != kNoBorderSide) {
        const TRect r = SideRect(hover_);
        if (inside(TRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1})) return hover_;
    }
    for (int side = 0; side < kBorderSideCount; ++side)
        if (inside(SideRect(side))) return side;
    return kNoBorderSide;
}

void TBorderForm::SetHover(int side) {
    // Moves within one band stop here, so the preview is redrawn only when the side changes.
    if (side == hover_) return;
    hover_ = side;
    RedrawPreview(false);
}

void TBorderForm::EndHover() {
    // A position outside every band, so that a later Changed() doesn't bring back the hover at the
    // place the pointer left.
    mouse_ = TPoint32{-1000, -1000};
    // The messages that lead here can also come while the preview or the paint box does not exist.
    if (preview_ && PaintBox) SetHover(kNoBorderSide);
}

// The pointer can leave the preview without a mouse message over it: for another control (the framework's leave
// notice, passed on by the paint box) or for another program's window (the system's, asked for over a side).
void TBorderForm::Dispatch(TMessage& m) {
    // For FM_MOUSELEAVE the parameter is the control being left. It is only compared with the
    // paint box, never followed, so leaving some other control doesn't end the hover. The message
    // goes on to the base class in either case.
    const auto* sender = reinterpret_cast<const TControl*>(m.lParam);
    if (m.msg == WM_MOUSELEAVE || (m.msg == FM_MOUSELEAVE && sender && sender == PaintBox)) EndHover();
    TFormatDlgForm::Dispatch(m);
}

void TBorderForm::PreviewMouseDown(int button, int x, int y) {
    mouse_ = TPoint32{x, y};
    // The side is found again at the press itself, so it is right even if no mouse move came
    // first.
    SetHover(SideAt(x, y));
    // The start of the press, from which PreviewMouseUp works out how long the left button was
    // held.
    if (button == mbLeft) pressTick_ = GetTickCount();
}

// The action happens on release and for the side under the pointer then, not the one where the
// button went down. The right button opens the menu even when no side is hit; the left one needs a
// side.
void TBorderForm::PreviewMouseUp(int button, int x, int y) {
    mouse_ = TPoint32{x, y};
    SetHover(SideAt(x, y));
    if (button == mbRight) {
        // The menu covers the pointer, which ends the hover before an item is chosen.
        menuSide_ = hover_;
        // x and y count from the paint box's corner; adding its Left and Top gives client
        // coordinates of the form, which ClientToScreen expects with the form's handle.
        POINT p{PaintBox->Left() + x, PaintBox->Top() + y};
        ::ClientToScreen(Handle(), &p);
        BorderMenu->Popup(p.x, p.y);
        return;
    }
    if (button != mbLeft || hover_ == kNoBorderSide) return;
    // State.Click gets the time held in milliseconds. If it returns true, the width, colour and
    // shading boxes are refilled too; otherwise the preview and the spacing button are enough.
    if (State.Click(hover_, GetTickCount() - pressTick_))
        Fill();
    else
        Changed();
}

void TBorderForm::PaintPreview() {
    if (!preview_) return;  // the form is being destroyed
    TBitmap* bitmap = preview_->Bitmap();
    // The finished bitmap is reused for repaints. It is drawn here only when there is none yet or
    // the paint box has changed size, and then with the side already hovered.
    if (!bitmap || bitmap->GetWidth() != PaintBox->Width() || bitmap->GetHeight() != PaintBox->Height()) {
        preview_->Draw(State.set, State.shading, PaintBox->Width(), PaintBox->Height());
        preview_->Finish(hover_);
        bitmap = preview_->Bitmap();
    }
    BitBlt(PaintBox->Canvas().Handle(), 0, 0, bitmap->GetWidth(), bitmap->GetHeight(),
           bitmap->GetCanvas()->RequireHandle(), 0, 0, SRCCOPY);
}

void TBorderForm::SpaceBtnClick() {
    // Filled by side number from bdLeft to bdBottom, the order in which the spacing dialog's
    // fields are read and written. A cancelled dialog leaves State untouched.
    int32_t distances[4];
    for (int side = bdLeft; side <= bdBottom; ++side) distances[side] = State.set.Borders[side].Distance;
    if (!ShowBorderSpacingDialog(distances)) return;
    State.SetDistances(distances);
    Changed();
}

const TClassInfo& TBorderSpaceForm::StaticClass() {
    using F = TBorderSpaceForm;
    static const TClassInfo info("TBorderSpaceForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::DistGrp>("DistGrp"), PublishField<&F::LLbl>("LLbl"),
                                  PublishField<&F::LEdt>("LEdt"), PublishField<&F::TLbl>("TLbl"),
                                  PublishField<&F::TEdt>("TEdt"), PublishField<&F::RLbl>("RLbl"),
                                  PublishField<&F::REdt>("REdt"), PublishField<&F::BLbl>("BLbl"),
                                  PublishField<&F::BEdt>("BEdt")});
    return info;
}

TBorderSpaceForm::TBorderSpaceForm(TComponent* owner) : TFormatDlgForm(owner) {}

bool TBorderSpaceForm::ValidateInputs() {
    // The first empty or invalid field decides: its CheckValue result is returned at once, and
    // neither the later fields nor the base class check is reached.
    for (TUpDownEdit* edit : {LEdt, TEdt, REdt, BEdt})
        if (edit->Empty() || !edit->IsValid()) return edit->CheckValue();
    return TFormatDlgForm::ValidateInputs();
}

// Cancelling returns false and leaves setIndex and shading as they were. On OK, State.Result gets
// both and supplies the return value.
bool ShowBordersDialog(int32_t& setIndex, int32_t& shading, bool threeState) {
    RegisterFormatFormClasses();
    std::unique_ptr<TBorderForm> form(NewForm<TBorderForm>(nullptr));
    form->Open(setIndex, shading, threeState);
    if (form->ShowModal() != mrOK) return false;
    return form->State.Result(setIndex, shading);
}

bool ShowBorderSpacingDialog(int32_t distances[4]) {
    RegisterFormatFormClasses();
    std::unique_ptr<TBorderSpaceForm> form(NewForm<TBorderSpaceForm>(nullptr));
    // In the side order of the caller's array; changing one without the other would swap distances
    // between sides.
    TUpDownEdit* const edits[4] = {form->LEdt, form->TEdt, form->REdt, form->BEdt};
    // A twip is a twentieth of a point, so 40 twips show as 200 hundredths, or 2 pt. Values
    // outside the range are pulled in first: a negative one opens as 0.
    for (int i = 0; i < 4; ++i) edits[i]->SetValue(TwipsToHundredthsPt(std::clamp(distances[i], 0, kMaxBorderDistance)));
    if (form->ShowModal() != mrOK) return false;
    // The way back: 150 hundredths of a point become 30 twips. The array is written only after OK.
    for (int i = 0; i < 4; ++i) distances[i] = HundredthsPtToTwips(edits[i]->Value());
    return true;
}
