// The borders and shading dialog over TBorderState. The preview is two bordered paragraphs drawn with the
// set's lines; each side has a band that takes clicks, tinted while the mouse is over it.
#include "dialogs/format/BorderForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/FormatOps.h"
#include "foundation/FormatRec.h"
#include "foundation/HelpTopics.h"
#include "foundation/numbers/Units.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "framework/menus/Menu.h"
#include "framework/own/PaintBox.h"

namespace {

// The preview's paragraphs stand this far inside the paint box.
constexpr int kBorderPreviewInset = 25;
// The light highlight a side under the mouse is tinted with.
constexpr COLORREF kHoverTint = RGB(153, 204, 255);
// Where a side has no line, a faint guide shows where a click would put one.
constexpr COLORREF kGuideColor = RGB(210, 210, 210);

COLORREF LineColor(int32_t color) {
    return (static_cast<uint32_t>(color) & 0xFF000000u) ? RGB(0, 0, 0) : static_cast<COLORREF>(color);
}

void FillSolid(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Each pixel darkened towards the tint by two thirds of its distance from white.
void Tint(HDC dc, const TRect& r) {
    const int R = GetRValue(kHoverTint), G = GetGValue(kHoverTint), B = GetBValue(kHoverTint);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF p = GetPixel(dc, x, y);
            if (p == CLR_INVALID) continue;
            SetPixel(dc, x, y,
                     RGB(std::max(0, R - (255 - GetRValue(p)) * 2 / 3), std::max(0, G - (255 - GetGValue(p)) * 2 / 3),
                         std::max(0, B - (255 - GetBValue(p)) * 2 / 3)));
        }
}

void DrawWidthItem(TComboBox& combo, int32_t index, const TRect& rect) {
    TControlCanvas& canvas = combo.Canvas();
    canvas.FillRect(rect);
    if (index < 0 || index >= kBorderWidthCount) return;
    int column = 0;
    for (int i = 0; i < kBorderWidthCount; ++i) column = std::max(column, canvas.TextWidth(BorderWidthItemText(i)));
    column += 5;
    const std::string text = BorderWidthItemText(index);
    const int textHeight = canvas.TextHeight(text);
    const int height = rect.bottom - rect.top;
    canvas.TextOut(rect.left + column - canvas.TextWidth(text), rect.top + (height - textHeight) / 2, text);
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

TBorderForm::TBorderForm(TComponent* owner) : TFormatDlgForm(owner) {}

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
    BorderColorCmbBx->ShowSpecial(0, kPalAutoColor, scheme.GetColor(seAutoText), "Auto");
    ShadingCmbBox->ShowSpecial(0, kPalAutoColor, scheme.GetColor(sePageBackground), "(None)");
    BorderWidthCmbBx->OnChange = [this](TObject*) {
        if (!ready_ || BorderWidthCmbBx->GetItemIndex() < 0) return;
        State.width = kBorderWidths[BorderWidthCmbBx->GetItemIndex()];
    };
    BorderColorCmbBx->OnChange = [this](TObject*) {
        if (ready_ && BorderColorCmbBx->Color() != kPalUndefinedColor)
            State.color = static_cast<int32_t>(BorderColorCmbBx->Color());
    };
    ShadingCmbBox->OnChange = [this](TObject*) {
        if (!ready_ || ShadingCmbBox->Color() == kPalUndefinedColor) return;
        State.shading = static_cast<int32_t>(ShadingCmbBox->Color());
        Changed();
    };
    const struct {
        TButton* button;
        TBorderPreset preset;
    } presets[] = {{RemoveBtn, bpRemoveAll}, {InsideBtn, bpInside}, {OutsideBtn, bpOutside}, {AllBtn, bpAll}};
    for (const auto& p : presets) {
        const TBorderPreset preset = p.preset;
        p.button->OnClick = [this, preset](TObject*) {
            State.ApplyPreset(preset);
            Changed();
        };
    }
    SpaceBtn->OnClick = [this](TObject*) { SpaceBtnClick(); };
    PaintBox->OnPaint = [this](TObject*) { PaintPreview(); };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { SetHover(SideAt(x, y)); };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        PreviewMouseDown(button, x, y);
    };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        PreviewMouseUp(button, x, y);
    };

    BorderMenu = new TPopupMenu(this);
    BorderMenu->SetName("BorderMenu");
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
    CopyBorderItem->OnClick = [this](TObject*) { State.CopyBorder(hover_); };
    CopyAllItem->OnClick = [this](TObject*) { State.CopyAllBorders(); };
    PasteBorderItem->OnClick = [this](TObject*) {
        State.PasteBorder(hover_);
        Changed();
    };
    PasteAllItem->OnClick = [this](TObject*) {
        State.PasteAllBorders();
        Changed();
    };
    BorderMenu->OnPopup = [this](TObject*) { EnableMenuItems(); };
}

void TBorderForm::Open(int32_t setIndex, int32_t shading, bool threeState) {
    State.Open(setIndex, shading, threeState);
    Fill();
    ready_ = true;
}

void TBorderForm::Fill() {
    TReadyGuard guard(ready_);
    BorderWidthCmbBx->SetItemIndex(BorderWidthIndex(State.width));
    BorderColorCmbBx->SetColor(static_cast<uint32_t>(State.color));
    ShadingCmbBox->SetColor(static_cast<uint32_t>(State.shading));
    Changed();
}

void TBorderForm::Changed() {
    SpaceBtn->SetEnabled(State.SpacingEnabled());
    PaintBox->SetHint(State.Hint(hover_));
    PaintBox->Invalidate();
}

void TBorderForm::EnableMenuItems() {
    CopyBorderItem->SetEnabled(State.CanCopyBorder(hover_));
    PasteBorderItem->SetEnabled(State.CanPasteBorder(hover_) && hover_ != kNoBorderSide);
    PasteAllItem->SetEnabled(State.CanPasteAllBorders());
}

TRect TBorderForm::SideRect(int side) const {
    const int x0 = kBorderPreviewInset, y0 = kBorderPreviewInset;
    const int row = (PaintBox->Height() - 2 * kBorderPreviewInset) / 2;
    const int x1 = PaintBox->Width() - kBorderPreviewInset, y1 = y0 + 2 * row;
    switch (side) {
        case bdLeft: return TRect{x0 - 5, y0, x0 + 5, y1 + 1};
        case bdTop: return TRect{x0, y0 - 5, x1 + 1, y0 + 5};
        case bdRight: return TRect{x1 - 5, y0, x1 + 5, y1 + 1};
        case bdBottom: return TRect{x0, y1 - 5, x1 + 1, y1 + 5};
        case bdInside: {
            const int top = (y0 + y1 - 9) / 2;
            return TRect{x0 - 1, top, x1 + 1, top + 9};
        }
        default: return TRect{0, 0, 0, 0};
    }
}

int TBorderForm::SideAt(int x, int y) const {
    const auto inside = [x, y](const TRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    if (hover_ != kNoBorderSide) {
        const TRect r = SideRect(hover_);
        if (inside(TRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1})) return hover_;
    }
    for (int side = 0; side < kBorderSideCount; ++side)
        if (inside(SideRect(side))) return side;
    return kNoBorderSide;
}

void TBorderForm::SetHover(int side) {
    if (side == hover_) return;
    hover_ = side;
    PaintBox->SetHint(State.Hint(hover_));
    PaintBox->Invalidate();
}

void TBorderForm::PreviewMouseDown(int button, int x, int y) {
    SetHover(SideAt(x, y));
    if (button == mbLeft) pressTick_ = GetTickCount();
}

void TBorderForm::PreviewMouseUp(int button, int x, int y) {
    SetHover(SideAt(x, y));
    if (button == mbRight) {
        POINT p{PaintBox->Left() + x, PaintBox->Top() + y};
        ::ClientToScreen(Handle(), &p);
        BorderMenu->Popup(p.x, p.y);
        return;
    }
    if (button != mbLeft || hover_ == kNoBorderSide) return;
    if (State.Click(hover_, GetTickCount() - pressTick_))
        Fill();
    else
        Changed();
}

void TBorderForm::PaintPreview() {
    TControlCanvas& canvas = PaintBox->Canvas();
    const TRect area{0, 0, PaintBox->Width(), PaintBox->Height()};
    canvas.Brush().SetColor(kColorWindow);
    canvas.FillRect(area);
    HDC dc = canvas.Handle();
    const int x0 = kBorderPreviewInset, y0 = kBorderPreviewInset;
    const int row = (area.bottom - 2 * kBorderPreviewInset) / 2;
    const int x1 = area.right - kBorderPreviewInset, y1 = y0 + 2 * row, yMid = y0 + row;
    const int32_t shading = State.shading;
    if (shading != kUndefined && (static_cast<uint32_t>(shading) & 0xFF000000u) == 0)
        FillSolid(dc, RECT{x0, y0, x1, y1}, static_cast<COLORREF>(shading));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    for (int top : {y0, yMid}) canvas.TextOut(x0 + 4, top + 4, "    \xB6");
    // Each side: its line (or the guide), centred on the edge it borders.
    const struct {
        int side;
        bool vertical;
        int at, from, to;
    } sides[] = {{bdLeft, true, x0, y0, y1},
                 {bdTop, false, y0, x0, x1},
                 {bdRight, true, x1, y0, y1},
                 {bdBottom, false, y1, x0, x1},
                 {bdInside, false, yMid, x0, x1}};
    for (const auto& s : sides) {
        const TBorderRec& b = State.set.Borders[s.side];
        const bool line = TBorderState::HasLine(b);
        const int thick = line ? std::max(1, static_cast<int>(TwipsToPixels(b.Width))) : 1;
        const int start = s.at - thick / 2;
        const RECT r = s.vertical ? RECT{start, s.from, start + thick, s.to} : RECT{s.from, start, s.to, start + thick};
        FillSolid(dc, r, line ? LineColor(b.Color) : kGuideColor);
    }
    if (hover_ != kNoBorderSide) Tint(dc, SideRect(hover_));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
    const RECT whole{area.left, area.top, area.right, area.bottom};
    FrameRect(dc, &whole, frame);
    DeleteObject(frame);
}

void TBorderForm::SpaceBtnClick() {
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
    for (TUpDownEdit* edit : {LEdt, TEdt, REdt, BEdt})
        if (edit->Empty() || !edit->IsValid()) return edit->CheckValue();
    return TFormatDlgForm::ValidateInputs();
}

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
    TUpDownEdit* const edits[4] = {form->LEdt, form->TEdt, form->REdt, form->BEdt};
    for (int i = 0; i < 4; ++i) edits[i]->SetValue(TwipsToHundredthsPt(std::clamp(distances[i], 0, kMaxBorderDistance)));
    if (form->ShowModal() != mrOK) return false;
    for (int i = 0; i < 4; ++i) distances[i] = HundredthsPtToTwips(edits[i]->Value());
    return true;
}
