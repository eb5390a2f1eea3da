// The sections pane's window: the list of sections, the report box below it, and the links the pane
// answers itself (categories, highlighting a section).
#include "dialogs/panes/SectionsPane.h"

#include <windows.h>

#include <algorithm>

#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/format/ColumnEditForm.h"
#include "dialogs/format/LineNumForm.h"
#include "dialogs/format/PageFormatForm.h"
#include "dialogs/insert/FootnoteFrm.h"
#include "dialogs/panes/HyperBoxMenuTarget.h"
#include "dialogs/panes/PaneMemory.h"
#include "dialogs/panes/SectionListBox.h"
#include "dialogs/panes/SectionHeaderLinks.h"
#include "dialogs/panes/SectionsReport.h"
#include "document/Doc.h"
#include "document/sections/PageParams.h"
#include "document/sections/SectionApply.h"
#include "document/sections/Section.h"
#include "editing/EditOperationArgs.h"
#include "editing/notes/NoteCommands.h"
#include "editing/sections/SectionFormatOperation.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"
#include "layout/view/HighlightMode.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Font.h"
#include "framework/application/Hints.h"
#include "framework/panels/HyperBox.h"
#include "foundation/strings/CodePages.h"

namespace sectionspane {

// One of the section's four page flags inverted in a copy of its page parameters, the copy applied over the
// section's paragraphs: one undoable step.
const TSection* SectionAt(TDoc& doc, int32_t index) {
    // An index out of range, such as the -1 that stands for no highlighted section, gives null, so
    // callers test the pointer and not the index.
    return index >= 0 && index < doc.Sections.Count() ? static_cast<const TSection*>(doc.Sections[index]) : nullptr;
}

// Edited page parameters applied over the section's paragraphs: one undoable step.
void ApplySectionPageParams(TDoc& doc, const TSection& section, const TPageParamsRec& edited) {
    TPageParamsRec params = edited;
    // LastPar is held to the paragraphs there are: in a document of 10 paragraphs a LastPar of 12
    // becomes 9. The range then covers the last paragraph to its full length, unlike the hover
    // range, which stops one short of it.
    const int32_t last = std::clamp(section.LastPar, 0, doc.GetParCount() - 1);
    TDocRangeRec range;
    SetDocRange(std::max(section.FirstPar, 0), 0, last, doc.GetParLength(last), range);
    RunOperation(doc, TPageParamsArgs{.params = &params, .range = &range});
}

// Works on a copy of the section's parameters and hands it to ApplySectionPageParams, so the
// document changes only through the operation.
void ToggleSectionFlag(TDoc& doc, int32_t index, int32_t link) {
    const TSection* section = SectionAt(doc, index);
    if (!section) return;
    TPageParamsRec params = section->PageParams;
    // The reference points into the copy, so flipping it leaves the section itself alone. Any link
    // other than the three named here falls to the odd/even flag; LinkClicked therefore lets just
    // the four flag links through.
    uint8_t& flag = link == slMirrorMargins      ? params.MirrorMargins
                    : link == slSuppressEndnotes ? params.NoEndnotesHere
                    : link == slFirstPage        ? params.DifferentFirstPage
                                                 : params.DifferentOddEven;
    // A flag that is set, whatever its nonzero value, becomes 0, and a clear one becomes 1.
    flag = flag ? 0 : 1;
    ApplySectionPageParams(doc, *section, params);
}

// The note options of one section, from the footnote dialog in its section mode.
void EditSectionNotes(TDoc& doc, const TSection& section, int32_t link) {
    // Copies for the dialog to edit: entry 0 holds the footnote options and entry 1 the endnote
    // options, the order in which the operation gets them back.
    TNoteOptionsRec blocks[2] = {section.FootnoteOptions, section.EndnoteOptions};
    TInsertNote_Options options;
    options.FootnoteMarkFormat = doc.FootnoteRefFormat;
    options.EndnoteMarkFormat = doc.EndnoteRefFormat;
    options.NoteKind = link == slFootnoteOptions ? 1 : 2;
    uint8_t applyTo = atThisSection;
    // Any answer but ndrApply leaves here, before the caret or the document has been touched.
    if (ShowFootnotesDialog(&doc, blocks[0], blocks[1], true, true, options, applyTo) != ndrApply) return;
    // "This section" is the caret's: it is put into the section first.
    const int32_t par = doc.CaretPos.ParIndex;
    // For a section of paragraphs 5 to 9, a caret at 12 moves to the start of 5, while a caret at
    // 7 with no selection stays. A selection is cleared in either case, as it could reach into
    // another section.
    if (doc.HasSelection() || par < section.FirstPar || par > section.LastPar)
        doc.MoveCaretTo(std::max(section.FirstPar, 0), 0, 0, cpfClearSelection);
    // The reference mark formats, read from the document and not from the section, go into the
    // same operation as the two option blocks.
    const TCharFormatRec formats[2] = {options.FootnoteMarkFormat, options.EndnoteMarkFormat};
    ApplySectionFormatOperation(doc, atThisSection, nullptr, sfkNoteOptions, blocks, 0, formats);
}

}  // namespace sectionspane

// Builds the controls, then wires their events, then colours, sizes and shows them. No document is
// set yet, so the handlers that need one test doc_ first.
TSectionsPane::TSectionsPane(HWND parent) {
    // Made without an owner, so the destructor deletes it; the labels, the list and the report are
    // made with this window as theirs.
    window_ = new TCustomControl(nullptr);
    window_->SetParentWindow(parent);
    const auto label = [this](const char* caption) {
        auto* made = new TNonDlgLabel(window_);
        made->SetCaption(caption);
        made->Font().SetStyle(fsBold);
        made->SetParent(window_);
        return made;
    };
    sectionsLabel_ = label("Sections:");
    list_ = new TSectionListBox(window_);
    list_->SetParent(window_);
    list_->OnHoverRow = [this](int32_t row) { HoverRow(row); };
    list_->OnRowPainted = [this](int32_t row, bool selected) { RowPainted(row, selected); };
    propertiesLabel_ = label("Section properties:");
    report_ = new THyperBox(window_);
    report_->SetParent(window_);
    list_->OnDblClick = [this](TObject*) {
        if (!doc_ || list_->GetItemIndex() < 0) return;
        // The caret goes to the section for good: no highlight may start again over this row and, when it
        // ends, put the caret back where it found it.
        EndHover();
        // Set after the hover has ended. HoverRow then ignores this row until it is told of
        // another row or of -1.
        hoverSuspendedRow_ = list_->GetItemIndex();
        Run(kCmdGoToStartOfHighlightedSection);
    };
    list_->OnClick = [this](TObject*) {
        if (!doc_) return;
        const int32_t index = list_->GetItemIndex();
        if (index < 0) return;
        // The choice goes into the pane memory and not straight into highlighted_, because Refresh
        // reads it back from there through HighlightedSectionOf.
        PaneMemoryOf(*doc_).highlightedSection = index;
        Refresh();
    };
    // The report box's menu acts on the pane last made or pressed.
    auto target = [this] { SetHyperBoxMenuTarget(this, [this](bool expand) { expand ? ExpandAll() : CollapseAll(); }); };
    target();
    report_->OnMouseDown = [target](TObject*, TMouseButton, TShiftState, int, int) { target(); };
    report_->OnGetCursor = SectionsLinkCursor;
    report_->OnGetLinkHint = [](THintInfo& hint, int32_t id, int32_t) {
        hint.HintStr = Utf8ToWide(SectionsLinkHint(id));
    };
    report_->OnLinkClick = [this](THyperBoxHLink* link, TPoint32 point, bool) {
        if (!link) return;
        // Kept in screen coordinates before the link runs, since ShowBreakMenu passes them on as
        // the place for its menu.
        const TPoint32 screen = report_->ClientToScreen(point);
        clickX_ = screen.x;
        clickY_ = screen.y;
        LinkClicked(link->LinkId, link->LinkId2);
    };
    // With doc_ still null, the Refresh inside this call just empties the list and the report;
    // SetDoc fills them later.
    ApplyColorScheme();
    RECT r{};
    GetClientRect(parent, &r);
    window_->SetBounds(0, 0, r.right, r.bottom);
    Relayout(r.right, r.bottom);
    window_->Show();
}

// The menu target goes first because its function holds this pointer. A hover still showing is
// then cancelled in doc_, so the document must outlive the pane or be taken away with SetDoc
// before it goes.
TSectionsPane::~TSectionsPane() {
    ClearHyperBoxMenuTarget(this);
    EndHover();
    delete window_;
}

void TSectionsPane::SetDoc(TDoc* doc) {
    // Must come before doc_ changes: EndHover cancels the highlight in the document doc_ points
    // to, which is still the old one here.
    if (doc != doc_) EndHover();
    doc_ = doc;
    Refresh();
}

// The list takes whole rows of at most 100 pixels or 40 % of the pane; the report below its caption whole lines
// of what is left.
void TSectionsPane::Relayout(int32_t width, int32_t height) {
    if (width <= 0) return;
    const int32_t m = ScaleForLargeFont(2);
    const int32_t captionHeight = StdControlHeight();
    window_->SetBounds(0, 0, width, height);
    sectionsLabel_->SetBounds(m, 0, width - 2 * m, captionHeight);
    // A pane 200 high gives the list min(100, 80) = 80 pixels, one 400 high min(100, 160) = 100.
    list_->SetBounds(m, captionHeight, width - 2 * m, std::min<int32_t>(100, height * 40 / 100));
    // The list box keeps whole rows and so may end above the height it was given; it does so once it has its
    // window, which a pane just moved to another parent has yet to make again.
    RECT listRect{};
    GetWindowRect(list_->GetHandle(), &listRect);
    // GetWindowRect answers in screen coordinates; the rectangle is mapped as two points into the
    // pane's window, where the label and the report are placed.
    MapWindowPoints(nullptr, window_->GetHandle(), reinterpret_cast<POINT*>(&listRect), 2);
    const int32_t propertiesTop = listRect.bottom + 2 * m;
    propertiesLabel_->SetBounds(m, propertiesTop, width - 2 * m, captionHeight);
    // At least 1, because the next line divides by it.
    const int32_t lineHeight = std::max<int32_t>(report_->GetLineHeight(), 1);
    // Example: height 500, caption 20, propertiesTop 130, m 2 and lines of 16 leave 340 pixels, so
    // 21 lines and a box of 21 * 16 + 8 = 344. The 8 pixels taken off here are added back to the
    // box's height. A pane too low for the report still gets one line.
    const int32_t lines = std::max<int32_t>((height - captionHeight - propertiesTop - m - 8) / lineHeight, 1);
    report_->SetBounds(m, propertiesTop + captionHeight, width - 2 * m, lines * lineHeight + 8);
    report_->VisibleLines = lines;
    report_->Layout(0, doc_ ? &PaneMemoryOf(*doc_).sectionsReportTop : nullptr);
}

// The report's text is built again: it carries colours of the look.
void TSectionsPane::ApplyColorScheme() {
    const TToolbarLook look = CurrentToolbarLook();
    window_->SetColor(look.barColor);
    for (TNonDlgLabel* label : {sectionsLabel_, propertiesLabel_}) {
        label->SetColor(look.barColor);
        label->Font().SetColor(look.text);
    }
    list_->SetColor(look.barColor);
    report_->ApplyColorScheme();
    // Refresh hands over a text only when it differs from the one in the box. Emptying the box
    // makes the comparison fail even where the wording has stayed the same.
    report_->Text.clear();
    Refresh();
    window_->Invalidate();
    list_->Invalidate();
}

// Brings the list, the highlighted row and the report in line with the document and the pane
// memory, in that order, since the report depends on the row found. Without a document all of them
// are emptied.
void TSectionsPane::Refresh() {
    if (!doc_) {
        list_->Items().Clear();
        report_->Text.clear();
        report_->Layout(0, nullptr);
        report_->Invalidate();
        return;
    }
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    const int32_t top = memory.sectionListTop;  // read before new rows paint over it
    // While this is set RowPainted returns at once, so rows painted during the change neither
    // overwrite the remembered top row nor pass for a selection the user made.
    filling_ = true;
    doc_->RebuildSectionIndex();
    const int32_t count = doc_->Sections.Count();
    // The rows are replaced only if their number or one of their section pointers differs. Their
    // captions depend on position alone, so equal pointers in equal order mean equal rows.
    bool rebuild = list_->Items().Count() != count;
    for (int32_t i = 0; !rebuild && i < count; ++i) rebuild = list_->Items().GetObject(i) != doc_->Sections[i];
    if (rebuild) {
        list_->Items().Clear();
        for (int32_t i = 0; i < count; ++i)
            list_->Items().AddObject("Section " + std::to_string(i + 1), doc_->Sections[i]);
        // A remembered top of 7 in a document now of five sections becomes 4; the inner max keeps
        // the upper bound at 0 when there are no sections.
        list_->SetTopIndex(std::clamp(top, 0, std::max(count - 1, 0)));
    }
    highlighted_ = HighlightedSectionOf(*doc_);
    if (highlighted_ >= 0) {
        list_->SetItemIndex(highlighted_);
        list_->SetTopIndex(list_->TopIndexFor(highlighted_));
    } else {
        list_->SetItemIndex(-1);
    }
    // Stored again because showing the highlighted row may have scrolled the list, and RowPainted
    // records nothing while filling_ is set.
    memory.sectionListTop = list_->GetTopIndex();
    filling_ = false;
    const std::wstring text = SectionsPaneText(*doc_, highlighted_, Options().internal.sectManPropCategories);
    // A report without width yet keeps its old text, so a later Refresh still sees a difference
    // and fills it.
    if (report_->Width() > 0 && text != report_->Text) {
        report_->Text = text;
        report_->Layout(0, &memory.sectionsReportTop);
        report_->Invalidate();
    }
}

// The section's text as whole paragraphs while the pointer rests on its row, when the user wants hover
// highlighting and nothing else has the mouse or the document's attention.
void TSectionsPane::HoverRow(int32_t row) {
    if (!doc_) return;
    // After a double click on row 3, moves within row 3 do nothing; leaving it clears the
    // suspension, and coming back highlights again.
    if (row != hoverSuspendedRow_) hoverSuspendedRow_ = -1;
    if (row >= 0 && row == hoverSuspendedRow_) return;
    const bool allowed = (Options().viewFlags & vfHoverHighlight) && GetCapture() == nullptr &&
                         GetActiveWindow() != nullptr && list_->Enabled() && !doc_->EditedHeaderFooter;
    const TSection* section = allowed ? sectionspane::SectionAt(*doc_, row) : nullptr;
    // Row -1 ends up here too, as SectionAt gives null for it. The test stands before the one for
    // the same row, so that a highlight ends when a condition turns false although the pointer has
    // not left the row.
    if (!section || doc_->GetParCount() == 0) return EndHover();
    // The list reports after each mouse move; without this test the highlight would be started
    // again at every move within one row.
    if (row == hoverRow_) return;
    const int32_t first = std::clamp(section->FirstPar, 0, doc_->GetParCount() - 1);
    const int32_t last = std::clamp(section->LastPar, first, doc_->GetParCount() - 1);
    TDocRangeRec range;
    // The end lies one position before the last paragraph's length, and at 0 for a paragraph of no
    // length.
    SetDocRange(first, 0, last, std::max(doc_->GetParLength(last) - 1, 0), range);
    hoverRow_ = row;
    BeginHighlightMode(*doc_, nullptr, &range, false);
}

void TSectionsPane::EndHover() {
    // Without a hover of its own the pane cancels nothing, so a highlight started elsewhere is
    // left alone.
    if (hoverRow_ < 0) return;
    hoverRow_ = -1;
    if (doc_) CancelHighlightMode(*doc_);
}

// The keyboard moves the list's selection without a click: the row painted selected tells the pane.
void TSectionsPane::RowPainted(int32_t row, bool selected) {
    if (!doc_ || filling_) return;
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    memory.sectionListTop = list_->GetTopIndex();
    // A repaint of the row already highlighted changes nothing. Without this each paint of that
    // row would ask for another refresh.
    if (!selected || row == highlighted_) return;
    // Memory and field are set together, so that the next Refresh finds the same section.
    memory.highlightedSection = highlighted_ = row;
    hoverRow_ = -1;
    if (doc_->View().HighlightStep != 0) CancelHighlightMode(*doc_);
    // The refresh is asked for and not done here, because this runs inside the painting of a row
    // and Refresh would change the list's selection and top row.
    if (OnRequestRefresh) OnRequestRefresh();
}

void TSectionsPane::SetCategories(uint8_t categories) {
    // Kept in the program's options and not in the document's pane memory, so the open categories
    // are the same for each document.
    Options().internal.sectManPropCategories = categories;
    Refresh();
}

void TSectionsPane::ExpandAll() {
    // 127 sets bits 0 to 6, one for each of the seven categories.
    SetCategories(127);
}

void TSectionsPane::CollapseAll() {
    SetCategories(0);
}

void TSectionsPane::Run(int32_t id) {
    if (OnCommand) OnCommand(id);
}

// After a link, a category heading too, the user goes on in the document.
void TSectionsPane::FocusDocument() {
    if (const auto focus = Answers<TCommandBarServices>().focusDocument) focus();
}

void TSectionsPane::ShowBreakMenu(int32_t id) {
    const TSection* section = sectionspane::SectionAt(*doc_, highlighted_);
    if (!section) return;
    if (doc_->EditedHeaderFooter) Run(kCmdHeaderAndFooter);
    // Before: the end of the previous section's last paragraph; after: the end of this section's.
    const int32_t par = id == slBreakBefore ? section->FirstPar - 1 : section->LastPar;
    // A section of paragraphs 5 to 9 gives 4 for the break before and 9 for the break after. The
    // first section has no paragraph before it, so its -1 leaves without a menu.
    if (par < 0 || par >= doc_->GetParCount()) return;
    doc_->MoveCaretTo(par, std::max(doc_->GetParLength(par) - 1, 0), 0, cpfClearSelection);
    if (doc_->Form) doc_->ScrollCaretIntoView(smNearTop);
    // For the break before, the caret now stands in the previous section; the remembered index
    // keeps the report on the section whose link was clicked.
    PaneMemoryOf(*doc_).highlightedSection = highlighted_;
    if (OnBreakMenu) OnBreakMenu(clickX_, clickY_);
}

bool TSectionsPane::RunDialogLink(int32_t id) {
    const TSection* section = sectionspane::SectionAt(*doc_, highlighted_);
    // Without a section these links still count as answered, so LinkClicked does not try them
    // against its later tests, but no dialog opens.
    if (!section) return id == slColumns || id == slPaper || id == slMargins || id == slPageNumbering ||
                         id == slLineNumbering || id == slFootnoteOptions || id == slEndnoteOptions;
    switch (id) {
        case slColumns:
            Run(kCmdGoToHighlightedSection);
            ShowSectionColumnsDialog(*doc_);
            return true;
        case slPaper:
        case slMargins: {
            Run(kCmdGoToHighlightedSection);
            // The dialog edits this copy, and an operation runs only if it returns true; a
            // cancelled dialog leaves no undo step.
            TPageParamsRec params = section->PageParams;
            if (ShowSectionPageSettingsDialog(*doc_, params, id == slPaper ? pssPageFormat : pssMargins))
                sectionspane::ApplySectionPageParams(*doc_, *section, params);
            return true;
        }
        case slPageNumbering:
            Run(kCmdGoToHighlightedSection);
            Run(kCmdPageNumberingFormat);
            return true;
        case slLineNumbering: {
            Run(kCmdGoToHighlightedSection);
            TPageParamsRec params = section->PageParams;
            if (ShowLineNumbersDialog(params.LineNumbering))
                sectionspane::ApplySectionPageParams(*doc_, *section, params);
            return true;
        }
        case slFootnoteOptions:
        // No command to go to the section is run first: EditSectionNotes moves the caret itself,
        // and only once the dialog was accepted.
        case slEndnoteOptions: sectionspane::EditSectionNotes(*doc_, *section, id); return true;
        default: return false;
    }
}

// Tests the ids group by group, categories first as they need no document. The groups that change
// something refresh the pane and then give the focus back to the document.
bool TSectionsPane::LinkClicked(int32_t id, int32_t /*object*/) {
    if (id >= scBreaks && id < kSectionsCategoryCount) {
        // Each category is one bit: with 127 open, a click on category 2 gives 127 ^ 4 = 123,
        // which closes that one alone.
        SetCategories(static_cast<uint8_t>(Options().internal.sectManPropCategories ^ (1u << id)));
        FocusDocument();
        return true;
    }
    if (!doc_) return false;
    if (id == slBreakBefore || id == slBreakAfter) {
        ShowBreakMenu(id);
        Refresh();
        FocusDocument();
        return true;
    }
    if (RunDialogLink(id)) {
        Refresh();
        FocusDocument();
        return true;
    }
    if (id == slMirrorMargins || id == slSuppressEndnotes || id == slFirstPage || id == slOddEven) {
        Run(kCmdGoToHighlightedSection);
        sectionspane::ToggleSectionFlag(*doc_, highlighted_, id);
        Refresh();
        FocusDocument();
        return true;
    }
    if (id == slFootnoteSeparators || id == slEndnoteSeparators) {
        // Bit 1 stands for the footnote separators and bit 2 for the endnote ones, as in the
        // report's check boxes: a value of 3 with the footnote link clicked becomes 2.
        const uint8_t bit = id == slFootnoteSeparators ? 1 : 2;
        RunOperation(*doc_, TNoteSeparatorArgs{.separator = static_cast<uint8_t>(doc_->NoteSeparators ^ bit)});
        Refresh();
        FocusDocument();
        return true;
    }
    if (THeaderFooterLink link{}; DecodeHeaderFooterLink(id, link)) {
        const THeaderFooterLinkResult result = RunHeaderFooterLink(*doc_, highlighted_, link.action, link.slot);
        if (result == hlNotAnswered) return false;
        if (result == hlDeclined) return true;  // nothing changed: the user stays in the pane
        Refresh();
        FocusDocument();  // typing goes on in the header or footer now edited
        return true;
    }
    // This test has no upper bound, so it comes after those for exact ids and bounded ranges. The
    // index is not checked here: HighlightedSectionOf falls back to the selection's section when
    // the remembered one is past the end.
    if (id >= slFirstSectionLink) {
        PaneMemoryOf(*doc_).highlightedSection = id - slFirstSectionLink;
        Refresh();
        return true;
    }
    return false;
}

TSectionsPane* CreateSectionsPane(HWND parent, TDoc* doc) {
    // The caller owns the pane and deletes it.
    auto* pane = new TSectionsPane(parent);
    pane->SetDoc(doc);
    return pane;
}

std::string SectionsLinkHint(int32_t id) {
    switch (id) {
        case slBreakBefore:
        case slBreakAfter: return "Click to change break type";
        case slColumns: return "Click to change column settings of highlighted section";
        case slPaper: return "Click to change paper format of highlighted section";
        case slMargins: return "Click to change page margins of highlighted section";
        case slPageNumbering: return "Click to change page numbering options of highlighted section";
        case slLineNumbering: return "Click to change line numbering options of highlighted section";
        case slFootnoteOptions:
        case slEndnoteOptions: return "Click to change the footnote/endnote options";
        default: break;
    }
    if (THeaderFooterLink link{}; DecodeHeaderFooterLink(id, link)) {
        const char* kind = IsFooterSlot(link.slot) ? "footer" : "header";
        switch (link.action) {
            case slCreateHeaderFooter: return Format("Click to create %s for highlighted section", {kind});
            case slViewHeaderFooter: return Format("Click to view %s", {kind});
            case slCreateOwnHeaderFooter: return Format("Click to create own %s for highlighted section", {kind});
            case slDeleteHeaderFooter: return Format("Click to delete %s", {kind});
            default: return {};
        }
    }
    // The id carries an index from 0, the text a number from 1. Ids that matched nothing above and
    // lie below the section links get an empty hint.
    return id >= slFirstSectionLink ? Format("Click to highlight Section %d", {id - slFirstSectionLink + 1}) : "";
}

int32_t SectionsLinkCursor(int32_t id) {
    // Ids 0 to 6 are the category headings. The second range relies on the order of the link
    // constants, so a link added between its two ends also gets the arrow; the two header and
    // footer check boxes are named one by one.
    const bool toggle = (id >= 0 && id <= 6) || (id >= slMirrorMargins && id <= slEndnoteSeparators) ||
                        id == slFirstPage || id == slOddEven;
    return toggle ? kCursorArrow : kCursorHand;
}
