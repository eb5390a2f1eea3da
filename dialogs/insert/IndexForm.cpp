// The Index dialog. Its values and instruction are those of IndexChoices; the preview builds a real index in a
// scratch copy of the sample document, deletes the sample text before it and paints what is left.
#include "dialogs/insert/IndexForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/FieldInstr.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "formats/DocOpen.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"
#include "foundation/program/Resources.h"
#include "foundation/strings/CodePages.h"
#include "framework/base/ScrollingWinControl.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/Image.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "layout/pagination/Pagination.h"
#include "print/DocPreviewer.h"
#include "tools/LanguageManager.h"

namespace {

// Runs the Index dialog from an instruction to an edited one, with a live preview. ShowIndexDialog
// opens the form, Open fills the controls from the instruction, and each later change goes through
// ControlChange, which reads Values, sets the enabled states and repaints. The preview and the
// final result both come from BuildInstr, differing only in how "Auto" columns are written. ready_
// holds change events back while the controls are being filled, and the caller's instruction is
// replaced only after OK.
constexpr int32_t kHelpIndex = 37655;
// Twips, like the page width below: 31680 is 22 inches and the margin of 144 a tenth of an inch.
// Only the first page is painted, so its height limits how much of the index shows.
constexpr int32_t kIndexPreviewPageHeight = 31680;
constexpr int32_t kIndexPreviewMargin = 144;

// The leader rows in their order, each with its leader.
const struct {
    const char* text;
    TIndexLeader leader;
} kIndexLeaderRows[] = {{"(none)", ilNone}, {"_____", ilUnderline}, {"..........", ilDots}, {"----------", ilHyphens}};

// The pointer slot of a list item carries a plain number, not an object: it must never be
// dereferenced or freed, only compared or cast back as Values does.
void* LanguageObject(int32_t id) {
    return TList::FromInt(id);
}

}  // namespace

// Returns the number of main-text paragraphs left after the sample text is deleted, or -1 when
// nothing was painted. The early returns leave the bitmap untouched.
int32_t PaintIndexPreview(const std::wstring& instruction, TDoc* source, TBitmap& bitmap) {
    const int32_t width = bitmap.GetWidth();
    // The page is 20 pixels narrower than the bitmap, so this test also keeps its width positive.
    if (width <= 40 || bitmap.GetHeight() <= 0) return -1;
    const TResourceBlock sample = LoadRawResource("INDEXPREVIEW", "DOCTEMPLATE");
    if (!sample.Found()) return -1;
    TDocPreviewer previewer;
    previewer.Doc = std::make_unique<TDoc>(true);
    TDoc& scratch = *previewer.Doc;
    TDocOpeningOptions open = RtfInMemory(sample.data, sample.size);
    if (!scratch.Open(open)) return -1;
    (void)source;
    // Edits of a shown document, so that the end-of-command work lays the pages out again.
    scratch.SetStateFlag(sfHeadless, false);
    const TSection* section = scratch.GetSectionOfPar(0);
    TPageParamsRec params = section ? section->PageParams : TPageParamsRec{};
    params.PageWidth = PixelsToTwips(width - 20);
    params.PageHeight = kIndexPreviewPageHeight;
    params.LeftMargin = params.RightMargin = params.BottomMargin = kIndexPreviewMargin;
    params.TopMargin = 0;
    TDocRangeRec main{};
    scratch.GetMainTextRange(main);
    RunOperation(scratch, TPageParamsArgs{.params = &params, .range = &main});
    // Read before the index goes in, and used again for the deletion: it counts the sample's own
    // paragraphs, not those the index adds.
    const int32_t last = scratch.GetStoryLastPar(stMain);
    scratch.MoveCaretTo(last, 0, 0, cpfClearSelection);
    RunOperation(scratch, TBuildIndexArgs{.instruction = &instruction});
    // The sample text goes: everything up to the end of the paragraph two before the index's last.
    const int32_t end = std::max(0, last - 2);
    // With last at 9, the text of paragraphs 0 to 7 goes. The max above keeps the end at paragraph
    // 0 for a sample of one or two paragraphs.
    scratch.Selection->SetSingleRange(0, 0, end, scratch.GetParLength(end));
    // Copies, because the operation gets the selection as well as pointers to its ends; they stay
    // put even if deleting moves the selection.
    const TDocPosRec startPos = scratch.Selection->GetRange(0)->StartPos;
    const TDocPosRec endPos = scratch.Selection->GetRange(0)->EndPos;
    RunOperation(scratch, TDeleteTextArgs{.ranges = scratch.Selection, .start = &startPos, .end = &endPos,
                                          .flags = dfFinalParRules});
    scratch.SetStateFlag(sfHeadless, true);
    previewer.RenderFirstPage(bitmap, true);
    return scratch.GetStoryLastPar(stMain) + 1;
}

// ---------------------------------------------------------------- TIndexForm

const TClassInfo& TIndexForm::StaticClass() {
    using F = TIndexForm;
    static const TClassInfo info(
        "TIndexForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::IndentedBtn>("IndentedBtn"), PublishField<&F::RunInBtn>("RunInBtn"),
         PublishField<&F::AlignNumChkBx>("AlignNumChkBx"), PublishField<&F::TabLeaderLbl>("TabLeaderLbl"),
         PublishField<&F::TabLeaderCmbBx>("TabLeaderCmbBx"), PublishField<&F::ColLbl>("ColLbl"),
         PublishField<&F::ColUpDnEdt>("ColUpDnEdt"), PublishField<&F::LangCmbBx>("LangCmbBx"),
         PublishField<&F::HChkBx>("HChkBx"), PublishField<&F::PreviewBox>("PreviewBox"),
         PublishField<&F::PreviewImg>("PreviewImg")});
    return info;
}

TIndexForm::TIndexForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TIndexForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpIndex);
    // Items are added in table order, so a row of the box is also an index into kIndexLeaderRows;
    // Open and Values rely on that. The enum's own order differs, so a row must not be cast to a
    // leader.
    for (const auto& row : kIndexLeaderRows) TabLeaderCmbBx->Items().AddObject(row.text, LanguageObject(row.leader));
    ColUpDnEdt->SetMin(0);
    ColUpDnEdt->SetMax(4);
    ColUpDnEdt->SetRangeCheck(true);
    // Lets the numeric box accept "Auto" as 0 by the same parser that Values and ValidateInputs
    // use; value is written only when the text parses.
    ColUpDnEdt->OnParse = [](TObject*, const std::string& text, int32_t& value) {
        int32_t columns = 0;
        if (!ParseIndexColumns(CodePageToWide(text, DefaultCodePage()), columns)) return false;
        value = columns;
        return true;
    };
    const auto change = [this](TObject* sender) { ControlChange(sender); };
    for (TRadioButton* button : {IndentedBtn, RunInBtn}) button->OnClick = change;
    for (TCheckBox* box : {AlignNumChkBx, HChkBx}) box->OnClick = change;
    TabLeaderCmbBx->OnChange = change;
    LangCmbBx->OnChange = change;
    ColUpDnEdt->OnValChange = change;
}

void TIndexForm::Open(const std::wstring& instruction, bool columnsAllowed, TDoc* source) {
    columnsAllowed_ = columnsAllowed;
    source_ = source;
    const TIndexDialogValues values = ReadIndexDialogValues(instruction, columnsAllowed);
    {
        // Setting a control can fire its change handler. Without the guard ControlChange would
        // read a half-filled form and build an index for every control set.
        TReadyGuard guard(ready_);
        TLangManager& languages = LangManager();
        // Recent languages come first and the full list follows, so a language can stand in the
        // box twice, with the same id on both rows.
        const TList& recent = languages.RecentLanguages();
        for (int i = 0; i < recent.Count(); ++i) {
            const int32_t id = recent.IntAt(i);
            LangCmbBx->Items().AddObject(languages.GetLanguageName(id), LanguageObject(id));
        }
        const TStringList& names = languages.Languages();
        for (int i = 0; i < names.GetCount(); ++i)
            LangCmbBx->Items().AddObject(names[i], names.GetObject(i));
        // A language in neither list gets a row of its own; otherwise nothing would be selected,
        // and Values would turn the instruction's language into 0.
        if (LangCmbBx->Items().IndexOfObject(LanguageObject(values.Language)) < 0)
            LangCmbBx->Items().AddObject(languages.GetLanguageName(values.Language), LanguageObject(values.Language));
        LangCmbBx->SetItemIndex(LangCmbBx->Items().IndexOfObject(LanguageObject(values.Language)));
        RunInBtn->SetChecked(values.RunIn);
        IndentedBtn->SetChecked(!values.RunIn);
        AlignNumChkBx->SetChecked(values.RightAlign);
        for (int row = 0; row < static_cast<int>(std::size(kIndexLeaderRows)); ++row)
            if (kIndexLeaderRows[row].leader == values.Leader) TabLeaderCmbBx->SetItemIndex(row);
        ColUpDnEdt->SetValue(values.Columns);
        // The text is set after the value so that 0 reads "Auto" and not a digit.
        ColUpDnEdt->SetText(WideToCodePage(IndexColumnsText(values.Columns), DefaultCodePage()));
        ColUpDnEdt->SetEnabled(columnsAllowed);
        ColLbl->SetEnabled(columnsAllowed);
        HChkBx->SetChecked(values.Headings);
    }
    // From here on changes count; one direct call sets the enabled states and paints the first
    // preview from the complete form.
    ready_ = true;
    ControlChange(nullptr);
}

TIndexDialogValues TIndexForm::Values() {
    TIndexDialogValues values;
    int32_t columns = 0;
    // Text that does not parse leaves Columns at 0, the same as "Auto", so callers that must tell
    // them apart parse the box themselves.
    if (columnsAllowed_ && ParseIndexColumns(CodePageToWide(ColUpDnEdt->GetCaption(), DefaultCodePage()), columns)) values.Columns = columns;
    values.RunIn = RunInBtn->Checked();
    values.RightAlign = AlignNumChkBx->Checked();
    const int row = TabLeaderCmbBx->GetItemIndex();
    values.Leader = row >= 0 ? kIndexLeaderRows[row].leader : ilDots;
    values.Headings = HChkBx->Checked();
    values.Language = LangCmbBx->GetItemIndex() >= 0
                          ? static_cast<int32_t>(reinterpret_cast<intptr_t>(LangCmbBx->GetSelectedObject()))
                          : 0;
    return values;
}

std::wstring TIndexForm::BuildInstr(bool preview) {
    int32_t autoColumns = 0;
    // The scratch document does not have the caller's columns, so the preview takes the count from
    // the section at the caret. Without a source or a section it stays 0 and no column switch is
    // written.
    if (preview && source_)
        if (const TSection* section = source_->GetSectionOfPar(source_->CaretPos.ParIndex))
            autoColumns = section->Format.ColumnCount;
    return BuildIndexInstruction(Values(), columnsAllowed_, preview ? autoColumns : 0);
}

void TIndexForm::ControlChange(TObject*) {
    if (!ready_) return;
    const TIndexDialogValues values = Values();
    AlignNumChkBx->SetEnabled(IndexAlignmentEnabled(values));
    TabLeaderCmbBx->SetEnabled(IndexLeaderEnabled(values));
    TabLeaderLbl->SetEnabled(IndexLeaderEnabled(values));
    int32_t columns = 0;
    // Half-typed or wrong column text keeps the last preview; the enabled states above are already
    // up to date by then.
    if (columnsAllowed_ && !ParseIndexColumns(CodePageToWide(ColUpDnEdt->GetCaption(), DefaultCodePage()), columns)) return;
    BuildPreview();
}

void TIndexForm::BuildPreview() {
    const int32_t width = std::max(40, PreviewBox->Width() - GetSystemMetrics(SM_CXVSCROLL) - 4);
    // Three times the height of the box, so a longer index can be scrolled into view; the width
    // leaves room for the scroll bar. A box 300 wide with a 17-pixel bar gives 279.
    const int32_t height = std::max(40, PreviewBox->Height()) * 3;
    PreviewImg->SetBounds(0, 0, width, height);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, height);
    // On failure this is -1 and the bitmap, sized but unpainted, still replaces the earlier
    // picture.
    PreviewParagraphs = PaintIndexPreview(BuildInstr(true), source_, *bitmap);
    PreviewImg->Picture().Assign(bitmap.get());
}

bool TIndexForm::ValidateInputs() {
    int32_t columns = 0;
    // When columns are not allowed the box is disabled and its text is ignored, so it cannot keep
    // the dialog from closing.
    if (!columnsAllowed_ || ParseIndexColumns(CodePageToWide(ColUpDnEdt->GetCaption(), DefaultCodePage()), columns)) return true;
    ColUpDnEdt->CheckValue();
    return false;
}

void RegisterIndexFormClasses() {
    RegisterFormatFormClasses();
    RegisterClassList({&TIndexForm::StaticClass(), &TScrollBox::StaticClass(), &TImage::StaticClass()});
}

bool ShowIndexDialog(std::wstring& instruction, bool columnsAllowed, TDoc* source) {
    // Must come before NewForm, which needs the classes registered to create the form and its
    // controls.
    RegisterIndexFormClasses();
    std::unique_ptr<TIndexForm> form(NewForm<TIndexForm>(nullptr));
    form->Open(instruction, columnsAllowed, source);
    if (form->ShowModal() != mrOK) return false;
    // Built again rather than taken from the preview, whose instruction may hold the section's
    // column count in place of "Auto".
    instruction = form->BuildInstr(false);
    return true;
}
