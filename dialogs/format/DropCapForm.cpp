// The drop cap dialog. Each kind is a small picture of a paragraph with its capital "A", framed in blue when
// chosen; a click on the picture or its radio button chooses it, a double click closes with OK.
#include "dialogs/format/DropCapForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/DropCapRecord.h"
#include "foundation/HelpTopics.h"
#include "foundation/numbers/Units.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/PaintBox.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"

namespace {

// Edits a drop cap record and a font choice in a modal dialog. Open copies the caller's record
// into Rec, and the edits and kind buttons then change that copy. Fill shows Rec in the controls
// with ready_ lowered, so that its own writes are not read back. The font is not part of Rec:
// ChosenFont reads it from the list after the dialog ends with mrOK. AfterFormLoad has to build
// fontNames_ before Open searches it.
const wchar_t* const kCurrentFont = L"(current font)";
// In Rec.Lines this value means undefined: Fill shows it as an empty edit, and ValidateInputs lets
// that edit stay empty.
constexpr uint8_t kUndefinedByte = 0x80;
// The same mark for Rec.Distance. The cast gives -32768, which lies below the minimum of 0 set for
// the edit.
constexpr int16_t kUndefinedDistance = static_cast<int16_t>(0x8000);

void FillBar(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

}  // namespace

const TClassInfo& TDropCapForm::StaticClass() {
    using F = TDropCapForm;
    static const TClassInfo info(
        "TDropCapForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::NoneBx>("NoneBx"), PublishField<&F::DroppedBx>("DroppedBx"),
         PublishField<&F::MarginBx>("MarginBx"), PublishField<&F::NoneRadBtn>("NoneRadBtn"),
         PublishField<&F::DroppedRadBtn>("DroppedRadBtn"), PublishField<&F::MarginRadBtn>("MarginRadBtn"),
         PublishField<&F::LineLbl>("LineLbl"), PublishField<&F::LineEdt>("LineEdt"),
         PublishField<&F::DistLbl>("DistLbl"), PublishField<&F::DistEdt>("DistEdt"), PublishField<&F::FntLbl>("FntLbl"),
         PublishField<&F::FntBx>("FntBx")});
    return info;
}

TDropCapForm::TDropCapForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TDropCapForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpDropCap);
    DistEdt->SetTailString(GetUnitSuffix());
    DistEdt->SetMin(0);
    // The edit's limits are in the unit it shows, so the twips limit is converted first.
    DistEdt->SetMax(TwipsToCurrentUnit(kMaxDropCapDistance));
    TWideStringList names;
    FontManager().FillFontNamesW(names);
    // Row 0 stands for no particular font; ChosenFont turns it into an empty name.
    names.Insert(0, kCurrentFont);
    names.PutObject(0, reinterpret_cast<void*>(static_cast<intptr_t>(-1)));
    FntBx->SetItemsW(names);
    fontNames_.clear();
    // Copied after the insertion, so that an index into fontNames_ is also a row of FntBx. Open
    // and ChosenFont both rely on this.
    for (int i = 0; i < names.Count(); ++i) fontNames_.push_back(names[i]);
    // A third of the screen height at 16 pixels a row, but at least 8 rows. A screen 1080 pixels
    // high gives 1080 / 3 / 16 = 22.
    FntBx->SetDropDownCount(std::max(8, GetSystemMetrics(SM_CYSCREEN) / 3 / 16));
    const struct {
        TPaintBox* box;
        TRadioButton* button;
        uint8_t kind;
    } kinds[] = {{NoneBx, NoneRadBtn, dpNone}, {DroppedBx, DroppedRadBtn, dpDropped}, {MarginBx, MarginRadBtn, dpInMargin}};
    for (const auto& k : kinds) {
        // The handlers outlive this loop and its local array, so they capture copies of the
        // pointers and the kind, not the reference k.
        TPaintBox* box = k.box;
        TRadioButton* button = k.button;
        const uint8_t kind = k.kind;
        box->OnPaint = [this, box, kind](TObject*) { PaintKind(*box, kind); };
        box->OnClick = [this, kind](TObject*) { SetKind(kind); };
        box->OnDblClick = [this, kind](TObject*) {
            SetKind(kind);
            if (ValidateInputs()) SetModalResult(mrOK);
        };
        button->OnClick = [this, button, kind](TObject*) {
            // Fill sets these buttons too, with ready_ down. The test for Checked drops the click
            // of a button that is losing its mark.
            if (ready_ && button->Checked()) SetKind(kind);
        };
    }
    LineEdt->OnValChange = [this](TObject*) {
        // Empty or invalid text leaves Rec.Lines alone, so an undefined count stays undefined
        // until a valid number is entered.
        if (ready_ && LineEdt->IsValid() && !LineEdt->Empty()) Rec.Lines = static_cast<uint8_t>(LineEdt->Value());
    };
    DistEdt->OnValChange = [this](TObject*) {
        if (ready_ && DistEdt->IsValid() && !DistEdt->Empty())
            Rec.Distance = static_cast<int16_t>(DistEdt->GetUnitValue());
    };
}

void TDropCapForm::Open(const TDropCapParams& rec, const std::wstring& font) {
    Rec = rec;
    int index = 0;
    // Row 0 is left out of the search, and the loop stops at the first match because index is then
    // no longer 0. An empty or unlisted name leaves row 0 selected.
    for (size_t i = 1; i < fontNames_.size() && !font.empty() && index == 0; ++i)
        if (CompareTextLocW(fontNames_[i].c_str(), font.c_str()) == 0) index = static_cast<int>(i);
    FntBx->SetItemIndex(index);
    Fill();
    // Raised last, so that nothing the controls report while they are set up is written to Rec.
    ready_ = true;
}

void TDropCapForm::Fill() {
    TReadyGuard guard(ready_);
    NoneRadBtn->SetChecked(Rec.Position == dpNone);
    DroppedRadBtn->SetChecked(Rec.Position == dpDropped);
    MarginRadBtn->SetChecked(Rec.Position == dpInMargin);
    if (Rec.Lines == kUndefinedByte)
        LineEdt->SetEmpty(true);
    else
        LineEdt->SetValue(Rec.Lines);
    if (Rec.Distance == kUndefinedDistance)
        DistEdt->SetEmpty(true);
    else
        DistEdt->SetUnitValue(Rec.Distance);
    // The values stay in Rec while the controls are disabled, so they are still there when a kind
    // other than none is chosen again.
    const bool on = Rec.Position != dpNone;
    for (TControl* control : {static_cast<TControl*>(LineEdt), static_cast<TControl*>(DistEdt),
                              static_cast<TControl*>(FntBx), static_cast<TControl*>(LineLbl),
                              static_cast<TControl*>(DistLbl), static_cast<TControl*>(FntLbl)})
        control->SetEnabled(on);
    // PaintKind takes the blue frame from Rec.Position, so the picture that loses the frame has to
    // be repainted as well as the one that gains it.
    for (TPaintBox* box : {NoneBx, DroppedBx, MarginBx}) box->Invalidate();
}

void TDropCapForm::SetKind(uint8_t kind) {
    Rec.Position = kind;
    Fill();
}

// Five gray lines of text; the capital stands over the first three (dropped) or left of all five (in the
// margin); for "none" it is a small letter at the start of the first line.
void TDropCapForm::PaintKind(TPaintBox& box, uint8_t kind) {
    TControlCanvas& canvas = box.Canvas();
    const int a = box.Height();
    canvas.Brush().SetColor(0xFFFFFF);
    canvas.FillRect(TRect{0, 0, box.Width(), a});
    HDC dc = canvas.Handle();
    // Five bars and the four gaps between them make nine bar heights; what is left is split into
    // the margins. A box 66 high gives bar = 66 / 11 = 6 and m = (66 - 54) / 2 = 6.
    const int bar = std::max(1, a / 11);
    const int m = (a - 9 * bar) / 2;
    // In a box 66 high the capital's font is 66 * 11 / 18 = 40 high, against three bars that end
    // at 6 + 30 = 36. The small letter's font is 11 high.
    HFONT font = CreateFontA(kind == dpNone ? a / 6 : a * 11 / 18, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                             "Times New Roman");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE letter{};
    GetTextExtentPoint32A(dc, "A", 1, &letter);
    // Measured with the new font selected, plus 4 pixels so that the bars do not touch the letter.
    const int indent = letter.cx + 4;
    for (int i = 0; i < 5; ++i) {
        const bool besideCap = (kind == dpDropped && i < 3) || kind == dpInMargin;
        const int left = m + (besideCap ? indent : 0);
        const int top = m + i * 2 * bar;
        FillBar(dc, RECT{left, top, box.Width() - m, top + bar}, RGB(224, 224, 224));
    }
    // The letter is drawn over what is already painted, so its background must not cover the bars.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, m, kind == dpNone ? m / 3 : 0, "A", 1);
    // GDI does not delete a font that is still selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(font);
    if (Rec.Position == kind) {
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        // FrameRect draws a border one pixel wide; two nested ones make it two pixels.
        for (int i = 0; i < 2; ++i) {
            const RECT frame{i, i, box.Width() - i, a - i};
            FrameRect(dc, &frame, blue);
        }
        DeleteObject(blue);
    }
}

bool TDropCapForm::ValidateInputs() {
    if (Rec.Position == dpNone) return true;
    const struct {
        TUpDownEdit* edit;
        bool undefined;
    } edits[] = {{LineEdt, Rec.Lines == kUndefinedByte}, {DistEdt, Rec.Distance == kUndefinedDistance}};
    for (const auto& e : edits) {
        // The mark is still in Rec if no valid number was entered. An edit that had a value and
        // was emptied does not pass here and goes on to the check below.
        if (e.undefined && e.edit->Empty()) continue;
        if (e.edit->Empty() || !e.edit->IsValid()) return e.edit->CheckValue();
    }
    return true;
}

std::wstring TDropCapForm::ChosenFont() const {
    const int index = FntBx->GetItemIndex();
    // Row 0 and no selection (-1) both give the empty name.
    return index <= 0 || index >= static_cast<int>(fontNames_.size()) ? std::wstring() : fontNames_[index];
}

bool ShowDropCapDialog(TDropCapParams& rec, std::wstring& font) {
    RegisterFormatFormClasses();
    std::unique_ptr<TDropCapForm> form(NewForm<TDropCapForm>(nullptr));
    form->Open(rec, font);
    if (form->ShowModal() != mrOK) return false;
    // The caller's record and font change here only, after OK.
    rec = form->Rec;
    font = form->ChosenFont();
    return true;
}
