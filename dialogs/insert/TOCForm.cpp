// The Table Of Contents dialog. The preview is a real table of contents: a scratch document of nine sample
// headings, each on a page of its own, gets the table built with the dialog's options at its start, and its first
// page (the table alone) is painted into the preview image.
#include "dialogs/insert/TOCForm.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/format/FormatFormClasses.h"
#include "dialogs/format/UndefinedValues.h"
#include "document/Doc.h"
#include "formats/DocOpen.h"
#include "layout/pagination/Pagination.h"
#include "document/formatting/TabTable.h"
#include "document/paragraphs/Par.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/OptionGroups.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/base/ScrollingWinControl.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/Image.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "print/DocPreviewer.h"

namespace {

constexpr int32_t kHelpTableOfContents = 8200;
constexpr int32_t kTocLevels = 9;
// Taken off both sides of the bitmap's width, so a bitmap 214 pixels wide leaves 200 for the page.
constexpr int32_t kTocPreviewEdge = 7;  // pixels around the painted page

// Gives only the text shown in the format list. The name with its folder stays in usable_, and
// that one is used to fetch the document.
std::string TemplateFileName(const std::string& name) {
    const size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Nine headings, each naming its style and starting a page, in a page as wide as the preview with no margins.
std::string SampleHeadingsRtf(int32_t pageWidthTwips, int32_t pageHeightTwips) {
    // The style names "heading 1" to "heading 9" make these paragraphs headings of their level.
    // The group opened here is closed by the brace added at the return.
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}{\\stylesheet{\\s0 Normal;}";
    for (int level = 1; level <= kTocLevels; ++level)
        rtf += "{\\s" + std::to_string(level) + "\\sbasedon0\\snext0\\f1\\b heading " + std::to_string(level) + ";}";
    // The first brace ends the style sheet. The margins are zero because the white edge around the
    // page comes from the bitmap.
    rtf += "}\\paperw" + std::to_string(pageWidthTwips) + "\\paperh" + std::to_string(pageHeightTwips) +
           "\\margl0\\margr0\\margt0\\margb0 ";
    // \pagebb breaks before every heading, the first one included, so a table put in front of them
    // keeps its page to itself and the entries get different page numbers.
    for (int level = 1; level <= kTocLevels; ++level)
        rtf += "\\pard\\s" + std::to_string(level) + "\\pagebb\\f1\\b Heading " + std::to_string(level) + "\\par ";
    return rtf + "}";
}

}  // namespace

// rightAlign is written in every case, to 0 when no style has stops, while leader changes only
// when a stop was found. A caller passing its current options thus keeps its old leader but not
// its old alignment.
bool TocLookOfStyles(TDoc& doc, uint8_t& rightAlign, uint8_t& leader) {
    TStyleList& styles = doc.GetStyles();
    bool every = true, any = false, mixed = false;
    int lastLeader = -1;
    for (int32_t id = bsToc1; id < bsToc1 + kTocLevels; ++id) {
        const TStyle* style = styles.StyleAt(styles.IndexOfId(id));
        // A missing style is passed over before "every" is touched, so a document without some of
        // the levels can still count as right-aligned.
        if (!style) continue;
        TParFormatRec format{};
        style->GetEffectiveFormats(nullptr, &format, 0);
        const TTabTable* tabs = TabManager().GetTable(format.TabTable);
        if (!tabs || tabs->Count() == 0) {
            every = false;
            continue;
        }
        any = true;
        // Once two leaders differ the leader is settled, but the loop goes on: a later style
        // without stops must still clear "every".
        if (mixed) continue;
        // Only the last stop of a style counts. Last stops with leaders 1, 1 and 2 set mixed at
        // the third style, and the result is kTocLeaderMixed.
        const int stopLeader = UnpackTabStop(tabs->IntAt(tabs->Count() - 1)).leader;
        if (lastLeader >= 0 && stopLeader != lastLeader) mixed = true;
        lastLeader = stopLeader;
    }
    rightAlign = every && any ? 1 : 0;
    if (any) leader = mixed ? kTocLeaderMixed : static_cast<uint8_t>(lastLeader);
    return any;
}

std::vector<std::string> UsableTocTemplates(const TTocTemplates& templates) {
    std::vector<std::string> usable;
    // list and document are both required, and without either the dialog offers only "This
    // document". release is optional.
    if (!templates.list || !templates.document) return usable;
    for (const std::string& name : templates.list()) {
        TDoc* doc = templates.document(name);
        if (doc && doc->GetStyles().IndexOfId(bsToc1) >= 0) usable.push_back(name);
        // Every document obtained is given back, usable or not, so only names leave this loop and
        // no document pointer is kept.
        if (doc && templates.release) templates.release(doc);
    }
    // This order becomes the order of the rows in the format list.
    std::sort(usable.begin(), usable.end(),
              [](const std::string& a, const std::string& b) { return CompareStrLoc(a, b) < 0; });
    return usable;
}

TGenerateTOC_Options TocOptionsFromSettings(const TTocDialogOptions& settings) {
    TGenerateTOC_Options options;
    options.PageNum = settings.pageNum ? 1 : 0;
    options.RightAlign = settings.rightAlign ? 1 : 0;
    // A negative setting means mixed and becomes 255; values above 3 are held at 3. So -1 gives
    // 255, 2 stays 2 and 7 gives 3.
    options.TabLeader = settings.tabLeader < 0 ? kTocLeaderMixed : static_cast<uint8_t>(std::min<int>(settings.tabLeader, 3));
    options.ShowTitle = settings.showTitle ? 1 : 0;
    options.Levels = std::clamp(settings.levels, 1, kTocLevels);
    options.TitleW = settings.titleW;
    options.Template = settings.templateName;
    return options;
}

void TocOptionsToSettings(const TGenerateTOC_Options& options, TTocDialogOptions& settings) {
    settings.pageNum = options.PageNum != 0;
    settings.rightAlign = options.RightAlign != 0;
    // The reverse step: anything above 3, 255 included, is stored as -1, so a mixed leader
    // survives saving and loading.
    settings.tabLeader = options.TabLeader > 3 ? -1 : static_cast<int8_t>(options.TabLeader);
    settings.showTitle = options.ShowTitle != 0;
    settings.levels = std::clamp(options.Levels, 1, kTocLevels);
    settings.titleW = options.TitleW;
    settings.templateName = options.Template;
}

// ---------------------------------------------------------------- TTOCForm

const TClassInfo& TTOCForm::StaticClass() {
    using F = TTOCForm;
    // Each name ties a control in the form's resource to its field. AfterFormLoad and LoadControls
    // use most of these pointers unchecked, so a control renamed here or in the resource alone
    // would leave a null pointer behind.
    static const TClassInfo info(
        "TTOCForm", &TFormatDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::ShowTitleChkBx>("ShowTitleChkBx"), PublishField<&F::TitleEdt>("TitleEdt"),
         PublishField<&F::PageNumChkBx>("PageNumChkBx"), PublishField<&F::RightAlignChkBx>("RightAlignChkBx"),
         PublishField<&F::LeaderLbl>("LeaderLbl"), PublishField<&F::LeaderCmbBx>("LeaderCmbBx"),
         PublishField<&F::LevelLbl>("LevelLbl"), PublishField<&F::LevelUpDnEdt>("LevelUpDnEdt"),
         PublishField<&F::FormatLbl>("FormatLbl"), PublishField<&F::FormatCmbBx>("FormatCmbBx"),
         PublishField<&F::PreviewLbl>("PreviewLbl"), PublishField<&F::ScrlBx>("ScrlBx"),
         PublishField<&F::PreviewImg>("PreviewImg")});
    return info;
}

TTOCForm::TTOCForm(TComponent* owner) : TFormatDlgForm(owner) {}

void TTOCForm::AfterFormLoad() {
    TFormatDlgForm::AfterFormLoad();
    SetHelpContext(kHelpTableOfContents);
    LevelUpDnEdt->SetMin(1);
    LevelUpDnEdt->SetMax(kTocLevels);
    LevelUpDnEdt->SetRangeCheck(true);
    // One handler serves all the controls and tells them apart by sender. ready_ is still false
    // here, so events do nothing until the first LoadControls has finished.
    const auto change = [this](TObject* sender) { ControlChange(sender); };
    for (TCheckBox* box : {ShowTitleChkBx, PageNumChkBx, RightAlignChkBx}) box->OnClick = change;
    TitleEdt->OnChange = change;
    LeaderCmbBx->OnChange = change;
    FormatCmbBx->OnChange = change;
    LevelUpDnEdt->OnValChange = change;
}

void TTOCForm::Open(const TGenerateTOC_Options& options, TDoc* source, const TTocTemplates& templates) {
    Rec = options;
    // The record carries no document while the dialog runs. The source is kept in source_ and
    // handed to the preview separately.
    Rec.StyleSource = nullptr;
    Rec.Update = 0;
    source_ = source;
    templates_ = templates;
    usable_ = UsableTocTemplates(templates_);
    // A remembered template that is gone, or has no "TOC 1" style, falls back to the empty name,
    // which means "This document". usable_ must be filled before this test.
    if (!Rec.Template.empty() &&
        std::none_of(usable_.begin(), usable_.end(), [&](const std::string& n) { return SameTextLoc(n, Rec.Template); }))
        Rec.Template.clear();
    {
        TReadyGuard guard(ready_);
        FormatCmbBx->Items().Clear();
        FormatCmbBx->Items().Add("This document");
        // "This document" holds row 0, so usable_[i] stands at row i + 1. LoadControls and
        // ControlChange both count on that shift.
        for (const std::string& name : usable_) FormatCmbBx->Items().Add(TemplateFileName(name));
    }
    LoadControls();
}

// Shows Rec in the controls, then rebuilds the preview. Control events raised by the writing must
// not reach ControlChange, which would call this method again; ready_ is what holds them off.
void TTOCForm::LoadControls() {
    {
        TReadyGuard guard(ready_);
        ShowTitleChkBx->SetChecked(Rec.ShowTitle != 0);
        TitleEdt->SetTextW(Rec.TitleW);
        PageNumChkBx->SetChecked(Rec.PageNum != 0);
        RightAlignChkBx->SetChecked(Rec.RightAlign != 0);
        // A mixed leader (255) has no row, so the list shows no choice.
        LeaderCmbBx->SetItemIndex(Rec.TabLeader <= 3 ? Rec.TabLeader : -1);
        // The number is written only when the box is empty, invalid or shows another value, so a
        // valid number being typed is not replaced under the user's hands.
        if (LevelUpDnEdt->Empty() || !LevelUpDnEdt->IsValid() || LevelUpDnEdt->Value() != Rec.Levels)
            LevelUpDnEdt->SetValue(std::clamp(Rec.Levels, 1, kTocLevels));
        // Stays 0, the row of "This document", when the template name is empty.
        int row = 0;
        for (size_t i = 0; i < usable_.size() && !Rec.Template.empty(); ++i)
            if (SameTextLoc(usable_[i], Rec.Template)) row = static_cast<int>(i) + 1;
        FormatCmbBx->SetItemIndex(row);
        TitleEdt->SetEnabled(Rec.ShowTitle != 0);
        RightAlignChkBx->SetEnabled(Rec.PageNum != 0);
        // A leader fills the gap before a right-aligned page number, so it needs both options on.
        const bool leader = Rec.PageNum != 0 && Rec.RightAlign != 0;
        LeaderCmbBx->SetEnabled(leader);
        LeaderLbl->SetEnabled(leader);
    }
    BuildPreview();
    ready_ = true;
}

// Copies the sender's value into Rec, then reloads every control, because one choice can enable,
// disable or change others.
void TTOCForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    if (sender == ShowTitleChkBx) {
        Rec.ShowTitle = ShowTitleChkBx->Checked() ? 1 : 0;
    } else if (sender == TitleEdt) {
        Rec.TitleW = TitleEdt->GetTextW();
    } else if (sender == PageNumChkBx) {
        Rec.PageNum = PageNumChkBx->Checked() ? 1 : 0;
    } else if (sender == RightAlignChkBx) {
        Rec.RightAlign = RightAlignChkBx->Checked() ? 1 : 0;
    } else if (sender == LeaderCmbBx) {
        // With no row chosen the record keeps its leader, so a mixed one is not lost.
        if (LeaderCmbBx->GetItemIndex() >= 0) Rec.TabLeader = static_cast<uint8_t>(LeaderCmbBx->GetItemIndex());
    } else if (sender == FormatCmbBx) {
        const int row = FormatCmbBx->GetItemIndex();
        if (row <= 0 || row > static_cast<int>(usable_.size())) {
            Rec.Template.clear();
        } else {
            Rec.Template = usable_[static_cast<size_t>(row - 1)];
            if (TDoc* format = templates_.document ? templates_.document(Rec.Template) : nullptr) {
                // Choosing a template also takes over the look of its TOC styles, replacing the
                // alignment and perhaps the leader set before. Only these two bytes are kept, so
                // the document can be released at once.
                TocLookOfStyles(*format, Rec.RightAlign, Rec.TabLeader);
                if (templates_.release) templates_.release(format);
            }
        }
    }
    // While the level box is empty or invalid, as in the middle of typing, the controls and the
    // preview stay as they are. Changes made to other controls are already in Rec and show at the
    // next reload.
    if (LevelUpDnEdt->Empty() || !LevelUpDnEdt->IsValid()) return;
    if (sender == LevelUpDnEdt) Rec.Levels = LevelUpDnEdt->Value();
    LoadControls();
}

int32_t PaintTocPreview(const TGenerateTOC_Options& options, TDoc* source, TBitmap& bitmap) {
    const int32_t width = bitmap.GetWidth(), height = bitmap.GetHeight();
    // Without room between the two edges there is no page to lay out, and the bitmap is left
    // unpainted.
    if (width <= 2 * kTocPreviewEdge || height <= 0) return -1;
    TDocPreviewer previewer;
    // The previewer owns the scratch document, and both go when this function returns.
    previewer.Doc = std::make_unique<TDoc>(true);
    TDoc& scratch = *previewer.Doc;
    const int32_t pageWidth = PixelsToTwips(width - 2 * kTocPreviewEdge);
    // The height follows from the width as 297 to 210: 2100 twips wide gives 2970 high.
    // Multiplying first keeps the integer division from losing the fraction.
    const std::string rtf = SampleHeadingsRtf(pageWidth, pageWidth * 297 / 210);
    TDocOpeningOptions open = RtfInMemory(rtf.data(), rtf.size());
    if (!scratch.Open(open)) return -1;
    TGenerateTOC_Options sample = options;
    sample.StyleSource = source;
    sample.Update = 0;
    // The table goes in at the caret, so the caret must stand at the very start, before the first
    // heading.
    scratch.MoveCaretTo(0, 0, 0, cpfClearSelection);
    // Run as an edit of a shown document, so that the end-of-command work lays the pages out again.
    scratch.SetStateFlag(sfHeadless, false);
    // The arguments hold only a pointer to sample, which must therefore live until the operation
    // has run.
    RunOperation(scratch, TTableOfContentsArgs{.options = &sample});
    scratch.SetStateFlag(sfHeadless, true);
    previewer.RenderFirstPage(bitmap, true);
    // The table's paragraphs are those in the TOC styles: its title and its entries.
    int32_t paragraphs = 0;
    for (int32_t p = 0; p <= scratch.GetStoryLastPar(stMain); ++p) {
        const TStyle* style = scratch.GetPar(p)->GetStyle();
        if (style && ((style->BuiltInId >= bsToc1 && style->BuiltInId < bsToc1 + kTocLevels) ||
                      style->BuiltInId == bsTocTitle))
            ++paragraphs;
    }
    return paragraphs;
}

void TTOCForm::BuildPreview() {
    if (!PreviewImg || !ScrlBx) return;
    // As wide as the box less its vertical scroll bar and borders, so that only the height scrolls.
    const int32_t width = std::max(40, ScrlBx->Width() - GetSystemMetrics(SM_CXVSCROLL) - 4);
    // Twice the visible height, so there is something to scroll: a client height of 200 gives an
    // image of 400, and the least is 80.
    const int32_t height = std::max(40, ScrlBx->GetClientHeight()) * 2;
    PreviewImg->SetBounds(0, 0, width, height);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, height);
    // The result is -1 when no table could be built; the bitmap is then still shown and the
    // preview counted.
    PreviewParagraphs = PaintTocPreview(Rec, source_, *bitmap);
    PreviewImg->Picture().Assign(bitmap.get());
    ++PreviewCount;
}

// ControlChange never copies an invalid level into Rec, so accepting one here would return the
// last valid number instead of what the box shows.
bool TTOCForm::ValidateInputs() {
    if (!LevelUpDnEdt->Empty() && LevelUpDnEdt->IsValid()) return true;
    LevelUpDnEdt->CheckValue();  // tells the user why
    return false;
}

// Has to run before the form is created, since reading the resource looks up its control classes
// by name.
void RegisterTocFormClasses() {
    RegisterFormatFormClasses();
    RegisterClassList({&TTOCForm::StaticClass(), &TEditW::StaticClass(), &TScrollBox::StaticClass(),
                       &TImage::StaticClass()});
}

bool ShowTOCDialog(TGenerateTOC_Options& options, TDoc* source, const TTocTemplates& templates) {
    RegisterTocFormClasses();
    std::unique_ptr<TTOCForm> form(NewForm<TTOCForm>(nullptr));
    form->Open(options, source, templates);
    if (form->ShowModal() != mrOK) return false;
    // Open cleared StyleSource in the form's record, so the caller's pointer is saved before the
    // copy overwrites it and put back afterwards.
    const TDoc* styleSource = options.StyleSource;
    options = form->Rec;
    options.StyleSource = const_cast<TDoc*>(styleSource);
    options.Update = 0;
    return true;
}
