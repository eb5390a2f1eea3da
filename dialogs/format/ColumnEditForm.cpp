// The Columns dialog over TColumnsState, which holds the layout rules; the form shows three rows of the
// columns at a time and turns what the user changes into the state's calls.
#include "dialogs/format/ColumnEditForm.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/SectionApplyTo.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/Doc.h"
#include "document/sections/PageParams.h"
#include "document/sections/SectionApply.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "framework/FrameworkMessages.h"
#include "framework/base/ControlCanvas.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ScrollBar.h"
#include "framework/controls/ValEdit.h"
#include "framework/interaction/ShiftState.h"
#include "framework/own/PaintBox.h"
#include "layout/pagination/PageLayoutPreview.h"

namespace {

// Runs the Columns dialog: the commands at the end read the document's common column block, show
// the form modally and apply the result on OK. While it is open, State holds the layout and the
// controls only mirror it. A control's event goes to ControlChange, which passes the new value to
// State and calls Fill to show the outcome in the controls. The flag ready_ stops events raised by
// loading the controls from being taken for user input, and offset_ maps the three visible rows to
// columns. Open has to run before the form is shown, since it supplies the block and turns the
// events on.
constexpr int kRows = 3;
constexpr int32_t kPresetPictureGap = 240;  // extra spacing that keeps the columns of a small picture apart
constexpr TColorValue kColorHighlight = SystemColor(13);

// The apply-to choice proposed the next time; it is updated only after OK, so cancelling leaves it
// alone.
uint8_t gLastColumnsApplyTo = atFirstOffered;

// False for a count the touched sections do not share, and for zero or less; the dialog then shows
// an empty count and no rows.
bool CountDefined(int32_t v) {
    return v != kUndefined && v > 0;
}

// An undefined flag counts as not equal, so mixed sections get individually editable rows.
bool EqualColumns(const TSectionFormatRec& block) {
    return block.EqualWidths != 0 && block.EqualWidths != kUndefined;
}

// Builds a default page around a given text width, deriving the page width from the margins so
// that the three stay consistent. With 9360 of text and margins of 1440 on both sides the page
// would be 12240 wide.
TPageParamsRec PageOfWidth(int32_t textWidth) {
    TPageParamsRec page{};
    InitPageParams(page);
    page.TextWidth = textWidth;
    page.PageWidth = textWidth + page.LeftMargin + page.RightMargin;
    return page;
}

}  // namespace

// The class info is built once, on the first call. It lists each control pointer of the class
// under the field's own name, so a renamed field has to be changed in both places of its entry.
const TClassInfo& TColumnEditForm::StaticClass() {
    using F = TColumnEditForm;
    static const TClassInfo info("TColumnEditForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::PatternGrp>("PatternGrp"),
                                  PublishField<&F::Preset1Bx>("Preset1Bx"),
                                  PublishField<&F::Preset2Bx>("Preset2Bx"),
                                  PublishField<&F::Preset3Bx>("Preset3Bx"),
                                  PublishField<&F::PresetLBx>("PresetLBx"),
                                  PublishField<&F::PresetRBx>("PresetRBx"),
                                  PublishField<&F::Preset1Lbl>("Preset1Lbl"),
                                  PublishField<&F::Preset2Lbl>("Preset2Lbl"),
                                  PublishField<&F::Preset3Lbl>("Preset3Lbl"),
                                  PublishField<&F::PresetLLbl>("PresetLLbl"),
                                  PublishField<&F::PresetRLbl>("PresetRLbl"),
                                  PublishField<&F::ColCountLbl>("ColCountLbl"),
                                  PublishField<&F::ColCountEdt>("ColCountEdt"),
                                  PublishField<&F::LineBetweenChkBx>("LineBetweenChkBx"),
                                  PublishField<&F::WidthGrp>("WidthGrp"),
                                  PublishField<&F::ScrlBar>("ScrlBar"),
                                  PublishField<&F::ColNoLbl>("ColNoLbl"),
                                  PublishField<&F::ColWidthLbl>("ColWidthLbl"),
                                  PublishField<&F::ColSpacingLbl>("ColSpacingLbl"),
                                  PublishField<&F::Col1Lbl>("Col1Lbl"),
                                  PublishField<&F::Col2Lbl>("Col2Lbl"),
                                  PublishField<&F::Col3Lbl>("Col3Lbl"),
                                  PublishField<&F::Col1WidthEdt>("Col1WidthEdt"),
                                  PublishField<&F::Col2WidthEdt>("Col2WidthEdt"),
                                  PublishField<&F::Col3WidthEdt>("Col3WidthEdt"),
                                  PublishField<&F::Col1SpacingEdt>("Col1SpacingEdt"),
                                  PublishField<&F::Col2SpacingEdt>("Col2SpacingEdt"),
                                  PublishField<&F::Col3SpacingEdt>("Col3SpacingEdt"),
                                  PublishField<&F::EqualWidthChkBx>("EqualWidthChkBx"),
                                  PublishField<&F::ApplyLbl>("ApplyLbl"),
                                  PublishField<&F::ApplyToCmbBx>("ApplyToCmbBx"),
                                  PublishField<&F::PreviewGrp>("PreviewGrp"),
                                  PublishField<&F::PreviewImg>("PreviewImg")});
    return info;
}

TColumnEditForm::TColumnEditForm(TComponent* owner) : TFormatDlgForm(owner) {}

// Connects the controls to their handlers. ready_ is still false here, so events raised by these
// settings end at the top of ControlChange.
void TColumnEditForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpColumns);
    const TNotifyEvent change = [this](TObject* sender) { ControlChange(sender); };
    ColCountEdt->SetMin(1);
    ColCountEdt->SetMax(kMaxColumns);
    ColCountEdt->OnValChange = change;
    for (TUpDownEdit* edit :
         {Col1WidthEdt, Col2WidthEdt, Col3WidthEdt, Col1SpacingEdt, Col2SpacingEdt, Col3SpacingEdt}) {
        edit->SetTailString(GetUnitSuffix());
        edit->OnValChange = change;
    }
    LineBetweenChkBx->OnClick = change;
    EqualWidthChkBx->OnClick = change;
    ScrlBar->OnChange = change;
    // The apply-to choice is not part of the column block, so it bypasses ControlChange and only
    // has the preview redrawn.
    ApplyToCmbBx->OnChange = [this](TObject*) { PreviewImg->Invalidate(); };
    const struct {
        TPaintBox* box;
        TColumnPreset preset;
    } presets[] = {{Preset1Bx, cpOne},
                   {Preset2Bx, cpTwo},
                   {Preset3Bx, cpThree},
                   {PresetLBx, cpLeftNarrow},
                   {PresetRBx, cpRightNarrow}};
    for (const auto& p : presets) {
        // Box and preset are copied into locals because the handlers capture them by value and
        // outlive both the loop and the presets array.
        TPaintBox* box = p.box;
        const TColumnPreset preset = p.preset;
        box->OnPaint = [this, box, preset](TObject*) { PaintPreset(*box, preset); };
        box->OnClick = change;
        // A double click chooses the pattern and then acts as OK, but the dialog stays open when
        // an input fails validation.
        box->OnDblClick = [this, box](TObject*) {
            ControlChange(box);
            if (ValidateInputs()) SetModalResult(mrOK);
        };
    }
    PreviewImg->OnPaint = [this](TObject*) { PaintPreview(); };
}

// Loads the block into State, sets the limits and choices that depend on it, and fills the
// controls. ready_ becomes true only at the end; set earlier, the first Fill could feed
// half-loaded control values back into State.
void TColumnEditForm::Open(TDoc* doc, const TSectionFormatRec& block, int32_t textWidth, uint8_t applyTo) {
    State.block = block;
    State.textWidth = textWidth;
    {
        TReadyGuard guard(ready_);
        // The grayed state is offered only when the sections disagree on the property; with a
        // common value the user can choose just on or off.
        LineBetweenChkBx->AllowGrayed = block.LineBetween == kUndefined;
        EqualWidthChkBx->AllowGrayed = block.EqualWidths == kUndefined;
        for (TUpDownEdit* edit :
             {Col1WidthEdt, Col2WidthEdt, Col3WidthEdt, Col1SpacingEdt, Col2SpacingEdt, Col3SpacingEdt})
            edit->SetMax(TwipsToCurrentUnit(textWidth));
        // Without a document there is nothing to derive choices from, so "This section" is the
        // single, fixed entry.
        if (doc) {
            FillApplyToList(*doc, sfkSectionFormat, *ApplyToCmbBx, applyTo);
        } else {
            ApplyToCmbBx->Items().Clear();
            ApplyToCmbBx->Items().AddObject(ApplyToChoiceName(atThisSection), reinterpret_cast<void*>(atThisSection));
            ApplyToCmbBx->SetItemIndex(0);
            ApplyToCmbBx->SetEnabled(false);
        }
    }
    Fill(nullptr);
    ready_ = true;
}

uint8_t TColumnEditForm::ApplyTo() {
    return ChosenApplyTo(*ApplyToCmbBx);
}

// Writes State into the controls. The control passed as skip keeps its content, so text the user
// is still typing is not reformatted under the caret; nullptr refreshes all of them.
void TColumnEditForm::Fill(TObject* skip) {
    TReadyGuard guard(ready_);
    const TSectionFormatRec& b = State.block;
    for (TPaintBox* box : {Preset1Bx, Preset2Bx, Preset3Bx, PresetLBx, PresetRBx}) box->Invalidate();
    const bool defined = CountDefined(b.ColumnCount);
    // An undefined count becomes 0, which hides the three rows below without a separate case.
    const int count = defined ? std::min<int32_t>(b.ColumnCount, kMaxColumns) : 0;
    if (skip != ColCountEdt) {
        if (defined)
            ColCountEdt->SetValue(count);
        else
            ColCountEdt->SetEmpty(true);
    }
    // Keeps the last row on an existing column: 5 columns allow offsets 0 to 2. Equal columns
    // always start at the first, the only one whose values can be edited then.
    offset_ = EqualColumns(b) ? 0 : std::clamp(offset_, 0, std::max(0, count - kRows));
    LineBetweenChkBx->SetState(static_cast<TCheckBoxState>(CheckStateOf(b.LineBetween)));
    EqualWidthChkBx->SetState(static_cast<TCheckBoxState>(CheckStateOf(b.EqualWidths)));
    // Compared with 1 rather than tested for more, so both boxes stay visible for an undefined
    // count, shown here as 0.
    LineBetweenChkBx->SetVisible(count != 1);
    EqualWidthChkBx->SetVisible(count != 1);
    ColNoLbl->SetVisible(defined);
    ColWidthLbl->SetVisible(defined);
    ColSpacingLbl->SetVisible(count > 1);
    ScrlBar->SetVisible(count > kRows);
    if (count > kRows) {
        ScrlBar->SetEnabled(!EqualColumns(b));
        if (skip != ScrlBar) ScrlBar->SetParams(offset_, 0, count - kRows);
    }
    const TPageParamsRec page = PageOfWidth(State.textWidth);
    TLabel* const numbers[kRows] = {Col1Lbl, Col2Lbl, Col3Lbl};
    TUpDownEdit* const widths[kRows] = {Col1WidthEdt, Col2WidthEdt, Col3WidthEdt};
    TUpDownEdit* const spacings[kRows] = {Col1SpacingEdt, Col2SpacingEdt, Col3SpacingEdt};
    for (int i = 0; i < kRows; ++i) {
        const int column = offset_ + i;
        const bool shown = column < count;
        const bool last = column == count - 1;
        numbers[i]->SetVisible(shown);
        widths[i]->SetVisible(shown);
        // Spacing belongs to the gap after a column, so the last column has none to show.
        spacings[i]->SetVisible(shown && !last);
        if (!shown) continue;
        numbers[i]->SetCaption(std::to_string(column + 1) + ":");
        const TColumnRec bounds = GetColumnBounds(b, page, column);
        // A single column fills the whole text width, so that is shown directly instead of the
        // computed bounds.
        if (skip != widths[i]) widths[i]->SetUnitValue(count == 1 ? State.textWidth : bounds.Width);
        if (!last && skip != spacings[i]) spacings[i]->SetUnitValue(bounds.Spacing);
        // With equal columns only the first row accepts input, as its value stands for all of
        // them; a single column's width cannot be edited at all.
        widths[i]->SetEnabled(count > 1 && (!EqualColumns(b) || column == 0));
        spacings[i]->SetEnabled(!EqualColumns(b) || column == 0);
    }
    PreviewImg->Invalidate();
}

// Compares the typed character with the accelerators in the pattern captions. A match goes through
// ControlChange with the picture as sender, exactly like a click, and is marked as handled; other
// messages, and characters that match no caption, go on to the base class.
void TColumnEditForm::Dispatch(TMessage& message) {
    if (message.msg == FM_DIALOGCHAR) {
        const struct {
            TLabel* label;
            TPaintBox* box;
        } patterns[] = {{Preset1Lbl, Preset1Bx},
                        {Preset2Lbl, Preset2Bx},
                        {Preset3Lbl, Preset3Bx},
                        {PresetLLbl, PresetLBx},
                        {PresetRLbl, PresetRBx}};
        for (const auto& p : patterns)
            if (p.label && p.box && IsAccelerator(static_cast<uint32_t>(message.wParam), p.label->GetCaption())) {
                ControlChange(p.box);
                message.result = 1;
                return;
            }
    }
    TFormatDlgForm::Dispatch(message);
}

// The common handler of the inputs that change the layout. It compares the sender with each
// control, passes the value to the matching State call and refreshes the rest of the form.
void TColumnEditForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    const TPaintBox* const presets[kColumnPresetCount] = {Preset1Bx, Preset2Bx, Preset3Bx, PresetLBx, PresetRBx};
    for (int p = 0; p < kColumnPresetCount; ++p)
        if (sender == presets[p]) State.ApplyPreset(static_cast<TColumnPreset>(p));
    TUpDownEdit* const widths[kRows] = {Col1WidthEdt, Col2WidthEdt, Col3WidthEdt};
    TUpDownEdit* const spacings[kRows] = {Col1SpacingEdt, Col2SpacingEdt, Col3SpacingEdt};
    // Empty or invalid text is ignored here, so State keeps its last good value while the user
    // types; ValidateInputs deals with it on closing.
    if (sender == ColCountEdt && ColCountEdt->IsValid() && !ColCountEdt->Empty()) State.SetCount(ColCountEdt->Value());
    // Uses offset_ as it was when the rows were last filled, so it must run before offset_ is
    // updated below. At offset 2 the second row edits column index 3, the fourth column.
    for (int i = 0; i < kRows; ++i) {
        if (sender == widths[i] && widths[i]->IsValid() && !widths[i]->Empty())
            State.SetWidth(offset_ + i, widths[i]->GetUnitValue());
        if (sender == spacings[i] && spacings[i]->IsValid() && !spacings[i]->Empty())
            State.SetSpacing(offset_ + i, spacings[i]->GetUnitValue());
    }
    if (sender == LineBetweenChkBx) State.SetLineBetween(static_cast<TTriState>(LineBetweenChkBx->State()));
    if (sender == EqualWidthChkBx) State.SetEqual(static_cast<TTriState>(EqualWidthChkBx->State()));
    // The scroll position may be too large after the count has dropped; Fill clamps it. Position 3
    // with 4 columns left becomes 1.
    offset_ = EqualColumns(State.block) ? 0 : ScrlBar->Position();
    Fill(sender);
}

// A default page with the preset's columns, a little further apart so that they read at this size; framed
// when the dialog's layout is this preset.
void TColumnEditForm::PaintPreset(TPaintBox& box, TColumnPreset preset) {
    TControlCanvas& canvas = box.Canvas();
    const TRect area{0, 0, box.Width(), box.Height()};
    canvas.Brush().SetColor(kColorWindow);
    canvas.FillRect(area);
    TPageParamsRec page{};
    InitPageParams(page);
    TSectionFormatRec block = ColumnPreset(preset, page.TextWidth);
    // Only this local copy is widened, from 720 to 960 twips, so the comparison with State below
    // is not affected. Unequal layouts keep the gap in the first column's own record, which
    // therefore needs the same addition.
    block.Spacing += kPresetPictureGap;
    if (block.EqualWidths == 0) block.Columns[0].Spacing += kPresetPictureGap;
    // The inset of 3 pixels leaves room for the two nested selection frames, so they do not cover
    // the picture.
    const TRect inner{area.left + 3, area.top + 3, area.right - 3, area.bottom - 3};
    DrawPageLayoutPreview(canvas, inner, page, &block, nullptr, atWholeDocument, pfPageFrame);
    if (State.MatchingPreset() != preset) return;
    canvas.Brush().SetColor(kColorHighlight);
    canvas.FrameRect(area);
    canvas.FrameRect(TRect{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1});
}

void TColumnEditForm::PaintPreview() {
    TControlCanvas& canvas = PreviewImg->Canvas();
    const TRect area{0, 0, PreviewImg->Width(), PreviewImg->Height()};
    canvas.Brush().SetColor(kColorBtnFace);
    canvas.FillRect(area);
    // Only the text width is known here, not the real page, so the preview uses default margins
    // around it.
    const TPageParamsRec page = PageOfWidth(State.textWidth);
    DrawPageLayoutPreview(canvas, area, page, &State.block, nullptr, ApplyTo(), pfPageFrame);
}

// Stops at the first bad input and returns what its CheckValue reports; the base class is asked
// only once the form's own inputs have passed.
bool TColumnEditForm::ValidateInputs() {
    // An empty count is accepted only while the block's count is undefined, which lets the user
    // confirm without forcing one number on differing sections.
    if (!ColCountEdt->Empty() || CountDefined(State.block.ColumnCount))
        if (!ColCountEdt->IsValid() || ColCountEdt->Empty()) return ColCountEdt->CheckValue();
    TUpDownEdit* const widths[kRows] = {Col1WidthEdt, Col2WidthEdt, Col3WidthEdt};
    TUpDownEdit* const spacings[kRows] = {Col1SpacingEdt, Col2SpacingEdt, Col3SpacingEdt};
    for (int i = 0; i < kRows; ++i) {
        // Hidden rows are skipped, since Fill does not update them and their old contents no
        // longer belong to a column.
        if (!widths[i]->Visible()) continue;
        if (!widths[i]->IsValid()) return widths[i]->CheckValue();
        if (spacings[i]->Visible() && !spacings[i]->IsValid()) return spacings[i]->CheckValue();
    }
    return TFormatDlgForm::ValidateInputs();
}

// The form classes are registered before the form is created. Cancelling returns before the view
// mode, the remembered choice or the document is touched.
bool ShowColumnsDialog(TDoc& doc) {
    RegisterFormatFormClasses();
    TSectionFormatRec block{};
    doc.GetCommonSectionFormat(block);
    TPageParamsRec page{};
    doc.GetCaretPageParams(page);
    // The width comes from the page at the caret even if the selection spans sections with other
    // pages, and is never negative.
    const int32_t textWidth = std::max(0, page.PageWidth - page.LeftMargin - page.RightMargin);
    std::unique_ptr<TColumnEditForm> form(NewForm<TColumnEditForm>(nullptr));
    form->Open(&doc, block, textWidth, gLastColumnsApplyTo);
    if (form->ShowModal() != mrOK) return false;
    if (doc.ViewMode != vmPageLayout) doc.SetViewMode(vmPageLayout);
    // The choice and the block are read after ShowModal returns, so the form has to stay alive
    // until then.
    gLastColumnsApplyTo = form->ApplyTo();
    const TSectionFormatRec apply = form->State.BlockToApply();
    ApplySectionRecord(doc, gLastColumnsApplyTo, sfkSectionFormat, &apply);
    return true;
}

// Swaps the remembered choice for the duration of the call. It is put back after OK as well as
// after cancelling, because ShowColumnsDialog overwrites it on OK.
bool ShowSectionColumnsDialog(TDoc& doc) {
    const uint8_t remembered = gLastColumnsApplyTo;
    gLastColumnsApplyTo = atThisSection;
    const bool done = ShowColumnsDialog(doc);
    gLastColumnsApplyTo = remembered;
    return done;
}
