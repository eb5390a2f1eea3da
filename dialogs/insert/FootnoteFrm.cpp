// The Footnote & Endnote and Convert Notes dialogs. The form keeps its own copies of the two note-settings
// blocks and writes them back only on Insert or Apply; the controls are always refilled from those copies, so a
// switch of kind shows exactly what that kind holds.
#include "dialogs/insert/FootnoteFrm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/FontPreview.h"
#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/SectionApplyTo.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/fields/NumberFormats.h"
#include "document/sections/SectionApply.h"
#include "editing/EditOperationArgs.h"
#include "foundation/strings/CodePages.h"
#include "foundation/HelpTopics.h"
#include "foundation/List.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"
#include "graphics/Font.h"

namespace {

constexpr int32_t kHelpFootnotes = 37600;
constexpr char kDialogFont[] = "MS Shell Dlg 2";
// These codes are kept as the item objects of the numbering list and go unchanged into a block's
// Restart, so changing a value here changes what the settings mean, while reordering the rows does
// not.
constexpr int32_t kNumberingContinuous = 0, kNumberingEachSection = 1, kNumberingEachPage = 2;

// What the dialog remembers for the process: the last apply-to choice (none at start) and the last symbol.
uint8_t gRememberedApplyTo = atFirstOffered;
// Replaced only after the chooser returns true, so a cancelled pick keeps the earlier symbol.
// Until the first pick the font is empty and the character 0.
TNoteSymbolChoice gLastSymbol;
// 0 means not asked yet. The first click on the symbol button fills it with the user's default
// language, and later clicks reuse it.
int32_t gSymbolLanguage = 0;

// The mark edit shows a symbol in its font. The edit's font is described by an 8-bit name, so a face whose name the
// ANSI code page cannot hold is made by its exact name and handed over made.
void SetMarkEditFont(TEditW& edit, const std::wstring& face) {
    std::string narrow;
    if (WideToCodePageExact(face, kNoCodePage, narrow)) {
        edit.Font().SetName(narrow);
        return;
    }
    // The zeroed structure supplies the defaults and the closing null of the face name. Height and
    // character set come from the edit's present font, so only the face and the weight are set
    // anew.
    LOGFONTW logFont = {};
    logFont.lfHeight = edit.Font().GetHeight();
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = edit.Font().GetCharset();
    // Copies at most 31 characters, since LF_FACESIZE is 32 and the last place must stay null. A
    // longer name is cut.
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    // If the font cannot be made, the edit keeps the font it had and the mark's text is still
    // shown.
    if (HFONT font = CreateFontIndirectW(&logFont)) edit.Font().AdoptHandle(font);
}

// Packs a code into the pointer-sized object slot of a list item. Rows are then found by code, so
// a list may leave out or reorder rows without touching the stored settings.
void* NoteCodeObject(int32_t code) {
    return TList::FromInt(code);
}

// The reverse of NoteCodeObject. The cast goes through intptr_t because a pointer may be wider
// than the 32-bit code.
int32_t NoteObjectCode(void* object) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(object));
}

// A code that the list does not offer gives a negative index, which selects no row. ControlChange
// ignores a negative index, so the stored code is not overwritten by such a state.
void SelectNoteCode(TComboBox& list, int32_t code) {
    list.SetItemIndex(list.Items().IndexOfObject(NoteCodeObject(code)));
}

// The remembered choice as this document can take it: the parts of sections are not offered by the list, so
// "this point forward" and "selected text" become the selected sections, or the whole document.
uint8_t ProposedApplyTo(TComboBox& list) {
    if (gRememberedApplyTo != atThisPointForward && gRememberedApplyTo != atSelectedText) return gRememberedApplyTo;
    return list.Items().IndexOfObject(NoteCodeObject(atSelectedSections)) >= 0 ? atSelectedSections : atWholeDocument;
}

}  // namespace

std::string NoteNumberFormatRow(int32_t format) {
    std::string row;
    for (int32_t n = 1; n <= 7; ++n) row += FormatListNumberText(n, format) + ", ";
    return row + "...";
}

// Any kind other than 2 is taken as footnotes. The scan covers the document's fields until the
// first match: a note body counts for the story in which its range starts, and a field without a
// range is passed over.
bool DocHasNotes(TDoc& doc, uint8_t kind) {
    const TStory story = kind == 2 ? stEndnotes : stFootnotes;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc.Fields[i]);
        TDocRangeRec range{};
        if (field->Kind == fkNoteBody && doc.GetFieldRange(field, range) &&
            doc.GetStoryOfPar(range.StartPos.ParIndex) == story)
            return true;
    }
    return false;
}

void CollectNotesToConvert(TDoc& doc, uint8_t conversion, TList& notes) {
    // Each flag is cleared only by the one-way conversion of the other kind, so ncSwap leaves both
    // true. With ncFootnotesToEndnotes, footnotes is true and endnotes false.
    const bool footnotes = conversion != ncEndnotesToFootnotes;
    const bool endnotes = conversion != ncFootnotesToEndnotes;
    // The start position is kept with each field, because the order of doc.Fields is not relied on
    // to be document order.
    std::vector<std::pair<TDocPosRec, TField*>> found;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.Fields[i]);
        TDocRangeRec range{};
        if (field->Kind != fkNoteBody || !doc.GetFieldRange(field, range)) continue;
        const TStory story = doc.GetStoryOfPar(range.StartPos.ParIndex);
        if ((story == stFootnotes && footnotes) || (story == stEndnotes && endnotes))
            found.emplace_back(range.StartPos, field);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return CompareDocPos(a.first, b.first) < 0; });
    // Appends pointers to the document's own fields and does not clear the list first, so the
    // caller should pass an empty one.
    for (const auto& [pos, field] : found) notes.Add(field);
}

// ---------------------------------------------------------------- TFootnoteFrm

const TClassInfo& TFootnoteFrm::StaticClass() {
    using F = TFootnoteFrm;
    // Built once, on the first call, and shared afterwards. Each entry ties a control's name to
    // the member that points to it. AfterFormLoad uses these members without a null check, so they
    // must be filled before it runs.
    static const TClassInfo info(
        "TFootnoteFrm", &TFormEx::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::LocationGrpBx>("LocationGrpBx"), PublishField<&F::FootRadBtn>("FootRadBtn"),
         PublishField<&F::FootLocatCmbBx>("FootLocatCmbBx"), PublishField<&F::EndRadBtn>("EndRadBtn"),
         PublishField<&F::EndLocatCmbBx>("EndLocatCmbBx"), PublishField<&F::FormatGrpBx>("FormatGrpBx"),
         PublishField<&F::NumFmtLbl>("NumFmtLbl"), PublishField<&F::NumFmtCmbBx>("NumFmtCmbBx"),
         PublishField<&F::CustomMarkLbl>("CustomMarkLbl"), PublishField<&F::CustomMarkEdtW>("CustomMarkEdtW"),
         PublishField<&F::SymbBtn>("SymbBtn"), PublishField<&F::StartAtLbl>("StartAtLbl"),
         PublishField<&F::StartAtUpDnEdt>("StartAtUpDnEdt"), PublishField<&F::FntBtn>("FntBtn"),
         PublishField<&F::NumberingLbl>("NumberingLbl"), PublishField<&F::NumberingCmbBx>("NumberingCmbBx"),
         PublishField<&F::ApplyLbl>("ApplyLbl"), PublishField<&F::ApplyCmbBx>("ApplyCmbBx"),
         PublishField<&F::InsBtn>("InsBtn"), PublishField<&F::CancelBtn>("CancelBtn"),
         PublishField<&F::ApplyBtn>("ApplyBtn"), PublishField<&F::ConvertBtn>("ConvertBtn")});
    return info;
}

TFootnoteFrm::TFootnoteFrm(TComponent* owner) : TFormEx(owner) {}

void TFootnoteFrm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    SetHelpContext(kHelpFootnotes);
    // The item objects of the two location lists are the Position codes: 1 and 2 for footnotes, 0
    // and 3 for endnotes. UpdateControls selects rows by them and ControlChange stores them back.
    FootLocatCmbBx->Items().AddObject("Bottom of page", NoteCodeObject(1));
    FootLocatCmbBx->Items().AddObject("Below text", NoteCodeObject(2));
    EndLocatCmbBx->Items().AddObject("End of section", NoteCodeObject(0));
    EndLocatCmbBx->Items().AddObject("End of document", NoteCodeObject(3));
    // The format code travels with its row, because row and code part ways at the end: the sixth
    // row has index 5 but code 9.
    for (int32_t format : kNoteNumberFormats)
        NumFmtCmbBx->Items().AddObject(NoteNumberFormatRow(format), NoteCodeObject(format));
    StartAtUpDnEdt->SetMin(kNoteStartMin);
    StartAtUpDnEdt->SetMax(kNoteStartMax);
    StartAtUpDnEdt->SetRangeCheck(true);
    // One handler serves all inputs and tells them apart by sender. It does nothing while ready_
    // is false, which holds until Open has filled the controls.
    const auto change = [this](TObject* sender) { ControlChange(sender); };
    for (TComboBox* list : {FootLocatCmbBx, EndLocatCmbBx, NumFmtCmbBx, NumberingCmbBx}) list->OnChange = change;
    StartAtUpDnEdt->OnValChange = change;
    CustomMarkEdtW->OnChange = change;
    FootRadBtn->OnClick = change;
    EndRadBtn->OnClick = change;
    const auto click = [this](TObject* sender) { BtnClick(sender); };
    for (TButton* button : {SymbBtn, FntBtn, InsBtn, CancelBtn, ApplyBtn, ConvertBtn}) button->OnClick = click;
    // A double click on a kind inserts a note of that kind.
    for (TRadioButton* kind : {FootRadBtn, EndRadBtn})
        kind->OnDblClick = [this](TObject*) {
            // Both tests are needed: the options and section modes hide Insert, while in insert
            // mode it is disabled when the caret is outside the main text.
            if (InsBtn->Visible() && InsBtn->Enabled()) BtnClick(InsBtn);
        };
}

void TFootnoteFrm::Open(TDoc* doc, uint8_t mode, const TNoteOptionsRec& footnotes, const TNoteOptionsRec& endnotes,
                        const TInsertNote_Options& options, uint8_t applyTo) {
    // Section mode drops the document here, and the later code tests doc_ rather than the mode.
    // The apply-to list, the story check and the conversion are skipped whenever doc_ is null.
    doc_ = mode == ndmSection ? nullptr : doc;
    mode_ = mode;
    Footnotes = footnotes;
    Endnotes = endnotes;
    Options = options;
    // Any kind but 2 becomes 1, so that the tests for 1 and for 2 below cannot both fail and leave
    // no radio button checked.
    if (Options.NoteKind != 2) Options.NoteKind = 1;
    {
        // ready_ is the flag that ControlChange tests first. Filling the controls under this guard
        // keeps their change events from being taken for user input.
        TReadyGuard guard(ready_);
        FootRadBtn->SetChecked(Options.NoteKind == 1);
        EndRadBtn->SetChecked(Options.NoteKind == 2);
        // A mark that comes with a font is a symbol, one without is typed text. symbol_ stays
        // empty for a symbol passed in, which is why MarkText and MarkFont have a second source to
        // fall back on.
        SymbolMark = !Options.CustomMark.empty() && !Options.SymbolFont.empty();
        CustomMarkEdtW->SetTextW(Options.CustomMark);
        if (SymbolMark) SetMarkEditFont(*CustomMarkEdtW, Options.SymbolFont);
        if (doc_) {
            // atFirstOffered stands for no wish of the caller and leaves the remembered choice
            // alone. Any other value replaces it for the process, even if the dialog is then
            // cancelled.
            gRememberedApplyTo = applyTo == atFirstOffered ? gRememberedApplyTo : applyTo;
            FillApplyToList(*doc_, sfkNoteOptions, *ApplyCmbBx, atFirstOffered);
            const uint8_t proposed = ProposedApplyTo(*ApplyCmbBx);
            const int at = ApplyCmbBx->Items().IndexOfObject(NoteCodeObject(proposed));
            // The proposed choice may be missing from this document's list, as atFirstOffered
            // itself can be. The first row is taken then.
            ApplyCmbBx->SetItemIndex(at >= 0 ? at : 0);
            // With a selection, the start of its first range decides the story; otherwise the
            // caret does.
            const TStory story = doc_->GetStoryOfPar(doc_->HasSelection()
                                                         ? doc_->Selection->GetRange(0)->StartPos.ParIndex
                                                         : doc_->CaretPos.ParIndex);
            // Outside the main text, or while a header or footer is edited, no note can be
            // inserted from here. Apply is not in the list below and stays usable for the
            // settings.
            const bool inMainText = story == stMain && !doc_->EditedHeaderFooter;
            for (TControl* control : {static_cast<TControl*>(CustomMarkLbl), static_cast<TControl*>(CustomMarkEdtW),
                                      static_cast<TControl*>(SymbBtn), static_cast<TControl*>(InsBtn)})
                control->SetEnabled(inMainText);
            ConvertBtn->SetEnabled(DocHasNotes(*doc_, 1) || DocHasNotes(*doc_, 2));
        } else {
            ConvertBtn->SetEnabled(false);
        }
        // Must come after the loop above, which would enable the button again. ChooseSymbol
        // therefore has to be set before Open is called.
        if (!ChooseSymbol) SymbBtn->SetEnabled(false);
        Layout();
    }
    UpdateControls();
    // Closing the dialog by any way other than Insert or Apply leaves this value, so the caller
    // then takes nothing over.
    Result = ndrCancel;
    // Set last: from here on, changes in the controls are written to the copies.
    ready_ = true;
}

// The rows and buttons close up over what a mode hides.
void TFootnoteFrm::Layout() {
    // Insert mode uses the positions as loaded. The other modes shift controls from where they
    // currently stand, so a second run on the same form would shift them again.
    if (mode_ == ndmInsert) return;
    InsBtn->SetVisible(false);
    // The height of the custom mark row, measured as the distance to the row below. With the mark
    // at 60 and the start-at edit at 88, everything below moves up by 28.
    const int32_t markRow = StartAtUpDnEdt->Top() - CustomMarkEdtW->Top();
    for (TControl* control : {static_cast<TControl*>(CustomMarkLbl), static_cast<TControl*>(CustomMarkEdtW),
                              static_cast<TControl*>(SymbBtn)})
        control->SetVisible(false);
    for (TControl* control : {static_cast<TControl*>(StartAtLbl), static_cast<TControl*>(StartAtUpDnEdt),
                              static_cast<TControl*>(FntBtn), static_cast<TControl*>(NumberingLbl),
                              static_cast<TControl*>(NumberingCmbBx)})
        control->SetTop(control->Top() - markRow);
    FormatGrpBx->SetHeight(FormatGrpBx->Height() - markRow);
    int32_t removed = markRow;
    if (mode_ == ndmSection) {
        ApplyLbl->SetVisible(false);
        ApplyCmbBx->SetVisible(false);
        ConvertBtn->SetVisible(false);
        // Section mode also loses the apply-to row. If that row is at 200 and the buttons at 230,
        // the buttons rise by 30 more: 58 in all with a mark row of 28, against 28 in options
        // mode.
        removed += InsBtn->Top() - ApplyCmbBx->Top();
        ApplyBtn->SetCaption("OK");
    }
    // The apply-to row lies above the buttons and closes up only over the mark row; the buttons
    // close up over everything removed.
    for (TControl* control :
         {static_cast<TControl*>(ApplyLbl), static_cast<TControl*>(ApplyCmbBx), static_cast<TControl*>(InsBtn),
          static_cast<TControl*>(CancelBtn), static_cast<TControl*>(ApplyBtn), static_cast<TControl*>(ConvertBtn)})
        control->SetTop(control->Top() - (control == ApplyLbl || control == ApplyCmbBx ? markRow : removed));
    // Apply takes Cancel's place (and the default) and Cancel moves one place on.
    const int32_t first = InsBtn->Left(), second = CancelBtn->Left();
    // Both left edges were read before this first move, so the hidden Insert button serves as the
    // measure for the place that Apply takes.
    ApplyBtn->SetLeft(first);
    CancelBtn->SetLeft(second);
    ApplyBtn->SetTabOrder(CancelBtn->GetTabOrder());
    InsBtn->SetDefault(false);
    ApplyBtn->SetDefault(true);
    // The form shrinks by the same distance the buttons moved up, which keeps the margin below
    // them.
    SetClientHeight(GetClientHeight() - removed);
}

void TFootnoteFrm::UpdateControls() {
    // Refilling raises change events, and ControlChange ends by calling this method. Without the
    // guard the two would call each other and write half-filled controls back to the copies.
    TReadyGuard guard(ready_);
    const bool footnote = Options.NoteKind != 2;
    // Both location lists show their own block whatever the kind is; only the list of the current
    // kind is enabled.
    SelectNoteCode(*FootLocatCmbBx, Footnotes.Position);
    SelectNoteCode(*EndLocatCmbBx, Endnotes.Position);
    FootLocatCmbBx->SetEnabled(footnote);
    EndLocatCmbBx->SetEnabled(!footnote);
    const TNoteOptionsRec& block = Current();
    SelectNoteCode(*NumFmtCmbBx, block.NumberFormat);
    // The edit is given style 9 or one from 0 to 4. Another format is clamped for display only: 7
    // is shown in style 4, while the block keeps 7.
    const uint8_t style = block.NumberFormat == 9 ? 9 : static_cast<uint8_t>(std::clamp(block.NumberFormat, 0, 4));
    if (StartAtUpDnEdt->NumberStyle() != style) {
        // Emptied before the style changes, so the old text is not read in the new style. The
        // empty state also makes the next step write the number again.
        StartAtUpDnEdt->SetEmpty(true);
        StartAtUpDnEdt->SetNumberStyle(style);
    }
    // The edit is written only if it does not already show the block's number. After a valid
    // keystroke the two are equal, so the user's typing is left alone. A stored 0 is shown as 1,
    // the lowest start.
    if (StartAtUpDnEdt->Empty() || !StartAtUpDnEdt->IsValid() || StartAtUpDnEdt->Value() != block.StartNumber) {
        StartAtUpDnEdt->SetEmpty(false);
        StartAtUpDnEdt->SetValue(std::clamp(block.StartNumber, kNoteStartMin, kNoteStartMax));
    }
    TStrings& rules = NumberingCmbBx->Items();
    // Rebuilt on each refresh, because the rows depend on the kind: endnotes have no restart on
    // each page. A block whose rule is not offered shows no selected row and keeps its value.
    rules.Clear();
    rules.AddObject("Continuous", NoteCodeObject(kNumberingContinuous));
    rules.AddObject("Restart each section", NoteCodeObject(kNumberingEachSection));
    if (footnote) rules.AddObject("Restart each page", NoteCodeObject(kNumberingEachPage));
    SelectNoteCode(*NumberingCmbBx, block.Restart);
}

void TFootnoteFrm::ControlChange(TObject* sender) {
    if (!ready_) return;
    if (sender == FootLocatCmbBx && FootLocatCmbBx->GetItemIndex() >= 0) {
        Footnotes.Position = NoteObjectCode(FootLocatCmbBx->GetSelectedObject());
    } else if (sender == EndLocatCmbBx && EndLocatCmbBx->GetItemIndex() >= 0) {
        Endnotes.Position = NoteObjectCode(EndLocatCmbBx->GetSelectedObject());
    } else if (sender == NumFmtCmbBx && NumFmtCmbBx->GetItemIndex() >= 0) {
        Current().NumberFormat = NoteObjectCode(NumFmtCmbBx->GetSelectedObject());
    } else if (sender == StartAtUpDnEdt) {
        // Returns before the refresh at the end. While the text is empty or out of range,
        // UpdateControls would put the old number back over what the user is typing; the block
        // keeps the last valid value meanwhile.
        if (StartAtUpDnEdt->Empty() || !StartAtUpDnEdt->IsValid()) return;
        Current().StartNumber = StartAtUpDnEdt->Value();
    } else if (sender == NumberingCmbBx && NumberingCmbBx->GetItemIndex() >= 0) {
        Current().Restart = static_cast<uint8_t>(NoteObjectCode(NumberingCmbBx->GetSelectedObject()));
    } else if (sender == FootRadBtn || sender == EndRadBtn) {
        // From here Current() names the other block, and the refresh below loads the shared
        // format, start and numbering controls from it.
        Options.NoteKind = EndRadBtn->Checked() ? 2 : 1;
    } else if (sender == CustomMarkEdtW) {
        // Typing over a symbol turns the mark into plain text, so the edit returns to the dialog
        // font. symbol_ keeps its old value, but MarkText and MarkFont no longer look at it once
        // SymbolMark is false.
        if (SymbolMark) {
            TReadyGuard guard(ready_);
            CustomMarkEdtW->Font().SetName(kDialogFont);
        }
        SymbolMark = false;
    }
    UpdateControls();
}

bool TFootnoteFrm::CheckStartAt() {
    if (!StartAtUpDnEdt->Empty() && StartAtUpDnEdt->IsValid()) return true;
    StartAtUpDnEdt->CheckValue();
    return false;
}

void TFootnoteFrm::Finish(int result) {
    // A bad start number leaves the dialog open, with Result and the modal result untouched.
    if (!CheckStartAt()) return;
    // Takes the number as shown, which can differ from the stored one: a block that held 0 was
    // displayed as 1 and now gets 1. Only the current kind's block is touched.
    Current().StartNumber = StartAtUpDnEdt->Value();
    Result = result;
    // Insert and Apply both close with mrOK; Result is what tells them apart.
    SetModalResult(mrOK);
}

void TFootnoteFrm::BtnClick(TObject* sender) {
    if (sender == InsBtn) {
        Finish(ndrInsert);
    } else if (sender == ApplyBtn) {
        Finish(ndrApply);
    } else if (sender == CancelBtn) {
        Result = ndrCancel;
        SetModalResult(mrCancel);
    } else if (sender == SymbBtn && ChooseSymbol) {
        if (gSymbolLanguage == 0) gSymbolLanguage = GetUserDefaultLangID();
        // The chooser works on a copy, so a cancelled pick changes neither the remembered symbol
        // nor the mark in the edit.
        TNoteSymbolChoice choice = gLastSymbol;
        if (!ChooseSymbol(choice)) return;
        gLastSymbol = choice;
        symbol_ = choice;
        // Without the guard, setting the text would reach ControlChange as typing, which would
        // reset the font again.
        TReadyGuard guard(ready_);
        SetMarkEditFont(*CustomMarkEdtW, choice.Font);
        CustomMarkEdtW->SetTextW(std::wstring(1, static_cast<wchar_t>(choice.Character)));
        SymbolMark = true;
    } else if (sender == FntBtn) {
        // Refers to the form's own Options, so an edited font reaches the caller only through
        // Insert or Apply.
        TCharFormatRec& format = Options.NoteKind == 2 ? Options.EndnoteMarkFormat : Options.FootnoteMarkFormat;
        // The mark's format, three-state like a style's, previewed on the number the notes start at.
        const TFontPreviewSampleScope sample(WideToUtf8(CodePageToWide(StartAtUpDnEdt->GetCaption(), CP_ACP)));
        ShowFontFormatDialog(format, kFontDlgThreeState, kHelpStyleFont);
    } else if (sender == ConvertBtn && doc_) {
        if (!ShowConvertNotesDialog(*doc_)) return;
        // The conversion has already been carried out on the document and does not depend on how
        // this dialog ends. The button therefore reads "Close", as it cannot take the conversion
        // back.
        Converted = true;
        CancelBtn->SetCaption("Close");
        ConvertBtn->SetEnabled(DocHasNotes(*doc_, 1) || DocHasNotes(*doc_, 2));
    }
}

uint8_t TFootnoteFrm::ChosenApplyTo() const {
    // The leading :: is needed: the plain name would find this member, which takes no argument.
    return ::ChosenApplyTo(*ApplyCmbBx);
}

std::wstring TFootnoteFrm::MarkText() const {
    // A symbol picked in this dialog comes first. One passed in to Open has no character in
    // symbol_, so its text is read from the edit.
    if (SymbolMark && symbol_.Character) return std::wstring(1, static_cast<wchar_t>(symbol_.Character));
    return CustomMarkEdtW->GetTextW();
}

std::wstring TFootnoteFrm::MarkFont() const {
    if (!SymbolMark) return std::wstring();
    // The font comes from the same source as the mark's text: the new pick, or the options that
    // Open received. It is the exact name, not the one the edit's font may hold.
    return symbol_.Character ? symbol_.Font : Options.SymbolFont;
}

// ---------------------------------------------------------------- TConvertNotesForm

const TClassInfo& TConvertNotesForm::StaticClass() {
    using F = TConvertNotesForm;
    static const TClassInfo info("TConvertNotesForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::F2ERadBtn>("F2ERadBtn"), PublishField<&F::E2FRadBtn>("E2FRadBtn"),
                                  PublishField<&F::SwapRadBtn>("SwapRadBtn")});
    return info;
}

TConvertNotesForm::TConvertNotesForm(TComponent* owner) : TStdDlgForm(owner) {}

void TConvertNotesForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    // button is captured by value, since the handlers run long after the loop variable is gone. A
    // double click both chooses the conversion and confirms it.
    for (TRadioButton* button : {F2ERadBtn, E2FRadBtn, SwapRadBtn})
        button->OnDblClick = [this, button](TObject*) {
            if (!button->Enabled()) return;
            button->SetChecked(true);
            SetModalResult(mrOK);
        };
}

// A conversion is offered only if the document has notes for it, and swapping needs both kinds.
// With both present the footnotes' button is checked; with neither, no button is.
void TConvertNotesForm::Open(bool footnotes, bool endnotes) {
    F2ERadBtn->SetEnabled(footnotes);
    E2FRadBtn->SetEnabled(endnotes);
    SwapRadBtn->SetEnabled(footnotes && endnotes);
    if (footnotes)
        F2ERadBtn->SetChecked(true);
    else if (endnotes)
        E2FRadBtn->SetChecked(true);
}

void RegisterNoteFormClasses() {
    RegisterFormatFormClasses();
    RegisterClassList({&TFootnoteFrm::StaticClass(), &TConvertNotesForm::StaticClass(), &TEditW::StaticClass()});
}

int ShowFootnotesDialog(TDoc* doc, TNoteOptionsRec& footnotes, TNoteOptionsRec& endnotes, bool optionsMode,
                        bool sectionMode, TInsertNote_Options& options, uint8_t& applyTo,
                        const TNoteSymbolChooser& chooseSymbol) {
    // The classes must be registered before NewForm reads the form.
    RegisterNoteFormClasses();
    std::unique_ptr<TFootnoteFrm> form(NewForm<TFootnoteFrm>(nullptr));
    form->ChooseSymbol = chooseSymbol;
    // sectionMode wins if both flags are set.
    const uint8_t mode = sectionMode ? ndmSection : optionsMode ? ndmOptions : ndmInsert;
    form->Open(doc, mode, footnotes, endnotes, options, atFirstOffered);
    form->ShowModal();
    const int result = form->Result;
    // The caller's blocks and options are untouched on Cancel, but notes converted in the meantime
    // stay converted.
    if (result == ndrCancel) return result;
    footnotes = form->Footnotes;
    endnotes = form->Endnotes;
    // Fields are copied one by one, so the rest of the caller's options keep their values. The
    // mark and its font are given back only in insert mode, the one mode that shows them.
    options.FootnoteMarkFormat = form->Options.FootnoteMarkFormat;
    options.EndnoteMarkFormat = form->Options.EndnoteMarkFormat;
    options.NoteKind = form->Options.NoteKind;
    if (!sectionMode) {
        applyTo = form->ChosenApplyTo();
        gRememberedApplyTo = applyTo;
        if (mode == ndmInsert) {
            options.CustomMark = form->MarkText();
            options.SymbolFont = form->MarkFont();
            if (form->SymbolMark) options.Language = gSymbolLanguage;
        }
    }
    return result;
}

bool ShowConvertNotesDialog(TDoc& doc) {
    RegisterNoteFormClasses();
    const bool footnotes = DocHasNotes(doc, 1), endnotes = DocHasNotes(doc, 2);
    // Nothing to convert, so the dialog is not shown. This also guarantees that Open below checks
    // one of the buttons.
    if (!footnotes && !endnotes) return false;
    std::unique_ptr<TConvertNotesForm> form(NewForm<TConvertNotesForm>(nullptr));
    form->Open(footnotes, endnotes);
    if (form->ShowModal() != mrOK) return false;
    const uint8_t conversion = form->SwapRadBtn->Checked()   ? ncSwap
                               : form->E2FRadBtn->Checked() ? ncEndnotesToFootnotes
                                                            : ncFootnotesToEndnotes;
    TList notes;
    CollectNotesToConvert(doc, conversion, notes);
    if (notes.Count() == 0) return false;
    // The operation gets a pointer to the local list, which lives until the call returns.
    RunOperation(doc, TConvertNotesArgs{.notes = &notes});
    return true;
}
