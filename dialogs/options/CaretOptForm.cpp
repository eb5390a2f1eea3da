/*
 * Edits the text cursor settings through a set of controls and previews them as they change. Open
 * puts the settings into the controls, and Result reads them back. Each change goes to Changed,
 * which only marks the preview for repainting; PaintPreview then calls Result itself, so it draws
 * from the same values that OK returns. A timer flips CaretShown and repaints, which makes both
 * preview cursors blink together. The caller's settings are written only on OK.
 */
#include "dialogs/options/CaretOptForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/format/ColorCombo.h"
#include "dialogs/format/FormatFormClasses.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/RangeControls.h"
#include "framework/own/PaintBox.h"

namespace {

constexpr uintptr_t kBlinkTimer = 1;
constexpr int32_t kMaxThickness = 20;
constexpr int32_t kMinIndicator = 1;
constexpr int32_t kMaxIndicator = 9;
constexpr int32_t kAutoThickness = 2;  // what "Auto" draws
constexpr int32_t kWhite = 0xFFFFFF;
constexpr COLORREF kPreviewBack = RGB(128, 128, 128);
constexpr int kPreviewPoints = 14;

// "Auto" takes index 0, so each item's index equals its thickness, 1 to 20. Open and Result depend
// on this and use the index directly as the width.
void FillThickness(TComboBox& combo) {
    combo.Items().Add("Auto");
    for (int i = 1; i <= kMaxThickness; ++i) combo.Items().Add(std::to_string(i));
}

// White and negative results both become 0, so a cursor chosen as white appears black in the
// preview too.
int32_t StoredColor(TComboBox& combo) {
    const int32_t color = SelectedColor(combo);
    return color == kWhite || color < 0 ? 0 : color;
}

}  // namespace

const TClassInfo& TCaretOptForm::StaticClass() {
    using F = TCaretOptForm;
    // AfterFormLoad and Open use all eight controls without a check, so each must be bound here by
    // its name.
    static const TClassInfo info(
        "TCaretOptForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::ThickCmbBx>("ThickCmbBx"), PublishField<&F::ColCmbBx>("ColCmbBx"),
         PublishField<&F::OvrThickCmbBx>("OvrThickCmbBx"), PublishField<&F::OvrColCmbBx>("OvrColCmbBx"),
         PublishField<&F::IndChkBx>("IndChkBx"), PublishField<&F::IndSizeTrkBr>("IndSizeTrkBr"),
         PublishField<&F::IndColCmbBx>("IndColCmbBx"), PublishField<&F::PreviewPntBx>("PreviewPntBx")});
    return info;
}

TCaretOptForm::TCaretOptForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TCaretOptForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    // The combo boxes are filled here, before Open selects items in them by index.
    FillThickness(*ThickCmbBx);
    FillThickness(*OvrThickCmbBx);
    for (TComboBox* combo : {ColCmbBx, OvrColCmbBx, IndColCmbBx}) {
        FillColorCombo(*combo, {});
        combo->OnChange = [this](TObject*) { Changed(); };
    }
    ThickCmbBx->OnChange = [this](TObject*) { Changed(); };
    OvrThickCmbBx->OnChange = [this](TObject*) { Changed(); };
    IndChkBx->OnClick = [this](TObject*) { Changed(); };
    IndSizeTrkBr->SetParams(kMinIndicator, kMinIndicator, kMaxIndicator);
    IndSizeTrkBr->OnChange = [this](TObject*) { Changed(); };
    PreviewPntBx->OnPaint = [this](TObject*) { PaintPreview(); };
    // The system reports INFINITE when its cursor doesn't blink and 0 on failure. Neither serves
    // as an interval, so the preview then blinks every 500 ms.
    const UINT blink = GetCaretBlinkTime();
    SetTimer(kBlinkTimer, blink == 0 || blink == INFINITE ? 500 : blink);
}

// Handles only its own timer and ends there; other messages, including other timers, go on to the
// base class.
void TCaretOptForm::Dispatch(TMessage& message) {
    if (message.msg == WM_TIMER && message.wParam == kBlinkTimer) {
        CaretShown = !CaretShown;
        PreviewPntBx->Invalidate();
        return;
    }
    // The timer is stopped while the window still exists, then the message takes its normal way.
    if (message.msg == WM_DESTROY) KillTimer(kBlinkTimer);
    TFormatDlgForm::Dispatch(message);
}

void TCaretOptForm::Open(const TCaretSettings& s) {
    // Limits a stored width to an existing item: 25 selects 20, and -3 selects "Auto". OK then
    // returns the limited value.
    ThickCmbBx->SetItemIndex(std::clamp(s.width, 0, kMaxThickness));
    OvrThickCmbBx->SetItemIndex(std::clamp(s.ovrWidth, 0, kMaxThickness));
    SelectColor(*ColCmbBx, s.color);
    SelectColor(*OvrColCmbBx, s.ovrColor);
    SelectColor(*IndColCmbBx, s.indColor);
    IndChkBx->SetChecked((static_cast<uint32_t>(s.flags) & kCaretMarkersFlag) != 0);
    IndSizeTrkBr->SetPosition(std::clamp(s.indSize, kMinIndicator, kMaxIndicator));
    // Result starts from these flags and changes only the indicator bit, for which the check box
    // decides.
    Flags = s.flags;
    Changed();
}

// The size and colour of the indicator are disabled without it but keep their values, and Result
// still returns them.
void TCaretOptForm::Changed() {
    const bool indicator = IndChkBx->Checked();
    IndSizeTrkBr->SetEnabled(indicator);
    IndColCmbBx->SetEnabled(indicator);
    PreviewPntBx->Invalidate();
}

TCaretSettings TCaretOptForm::Result() {
    TCaretSettings s;
    const auto flags = static_cast<uint32_t>(Flags);
    s.flags = static_cast<int32_t>(IndChkBx->Checked() ? flags | kCaretMarkersFlag : flags & ~kCaretMarkersFlag);
    // A combo box without a selection gives -1, which becomes 0, "Auto".
    s.width = std::max(ThickCmbBx->GetItemIndex(), 0);
    s.color = StoredColor(*ColCmbBx);
    s.ovrWidth = std::max(OvrThickCmbBx->GetItemIndex(), 0);
    s.ovrColor = StoredColor(*OvrColCmbBx);
    s.indSize = IndSizeTrkBr->Position();
    // Unlike the two cursor colours, a white indicator stays white; only a negative result becomes
    // 0.
    s.indColor = std::max(SelectedColor(*IndColCmbBx), 0);
    return s;
}

// Both captions on grey, each followed by its cursor as the document window draws it, blinking.
void TCaretOptForm::PaintPreview() {
    TControlCanvas& canvas = PreviewPntBx->Canvas();
    const TRect all{0, 0, PreviewPntBx->Width(), PreviewPntBx->Height()};
    canvas.Brush().SetColor(kPreviewBack);
    canvas.FillRect(all);
    canvas.Font().SetName(kDefaultInterfaceFont);
    canvas.Font().SetSize(kPreviewPoints);
    canvas.Font().SetColor(RGB(255, 255, 255));
    // A clear brush lets the caption be drawn without a filled box behind it.
    canvas.Brush().SetStyle(bsClear);
    const TCaretSettings s = Result();
    const char* captions[] = {"Standard text cursor", "'Overwrite' text cursor"};
    // Width 0 is stored as "Auto" but must be drawn with a real width, here 2.
    const int32_t widths[] = {s.width > 0 ? s.width : kAutoThickness, s.ovrWidth > 0 ? s.ovrWidth : kAutoThickness};
    const int32_t colors[] = {s.color, s.ovrColor};
    const int lineHeight = all.bottom / 2;
    for (int i = 0; i < 2; ++i) {
        const int textHeight = canvas.TextHeight(captions[i]);
        // Centres each caption in its half: with a height of 60 and text 22 high, the tops are 4
        // and 34.
        const int top = i * lineHeight + (lineHeight - textHeight) / 2;
        canvas.TextOut(10, top, captions[i]);
        // In the dark phase of the blink only the caption is drawn.
        if (!CaretShown) continue;
        const int x = 10 + canvas.TextWidth(captions[i]) + 2;
        canvas.Brush().SetStyle(bsSolid);
        canvas.Brush().SetColor(static_cast<COLORREF>(colors[i]));
        canvas.FillRect({x, top, x + widths[i], top + textHeight});
        if (s.flags & kCaretMarkersFlag) {
            // Size 1 gives a diameter of 7 and size 9 one of 23.
            const int d = s.indSize * 2 + 5;
            const int cx = x + widths[i] / 2;
            canvas.Brush().SetColor(static_cast<COLORREF>(s.indColor));
            canvas.Pen().SetColor(static_cast<COLORREF>(s.indColor));
            // Ellipse draws with the pen and brush of the device context, so both colours are set
            // before the handle is taken.
            const HDC dc = canvas.RequireHandle();
            // One circle is centred on each end of the cursor. Adding d to the left edge, not d /
            // 2 to the centre, keeps the full odd diameter: 7 runs from cx - 3 to cx + 4.
            for (const int y : {top, top + textHeight}) Ellipse(dc, cx - d / 2, y - d / 2, cx - d / 2 + d, y - d / 2 + d);
        }
        // The cursor needed a solid brush; this restores the clear one for the next caption.
        canvas.Brush().SetStyle(bsClear);
    }
}

bool ShowCaretOptionsDialog(TCaretSettings& settings) {
    RegisterFormatFormClasses();
    // The form's class and the track bar's are registered before NewForm builds the form.
    RegisterClassList({&TCaretOptForm::StaticClass(), &TTrackBar::StaticClass()});
    std::unique_ptr<TCaretOptForm> form(NewForm<TCaretOptForm>(nullptr));
    form->Open(settings);
    // Any other way of closing leaves the caller's settings as they were.
    if (form->ShowModal() != mrOK) return false;
    settings = form->Result();
    return true;
}
