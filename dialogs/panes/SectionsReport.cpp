// The sections report. Every body line starts with a line break; "Section %d" texts are links that
// highlight that section. Texts are the program's own and are written exactly.
#include "dialogs/panes/SectionsReport.h"

#include <array>
#include <cwctype>

#include "dialogs/panes/PaneMarkup.h"
#include "dialogs/panes/PaneMemory.h"
#include "document/Doc.h"
#include "document/fields/NumberFormats.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "foundation/List.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/PaperSizes.h"
#include "foundation/numbers/Units.h"
#include "framework/panels/HyperBox.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

// A named namespace: the library is compiled in batches of files, where two files' local helpers would meet.
namespace sectionsreport {

using namespace panemarkup;

constexpr wchar_t kBr = HyperCode::kLineBreak;
// Stands between two categories; the first heading gets a single line break instead.
const std::wstring kCategoryLead = std::wstring(L"\r\r") + HyperCode::kSeparator + L"\r";

// Indexed by the category number, which is also the category's bit in the set of open ones, so the
// order must stay that of the sc constants.
constexpr std::array<const wchar_t*, kSectionsCategoryCount> kCategoryNames = {
    L"Breaks", L"Page Settings", L"Column Settings", L"Page Numbering",
    L"Line Numbers", L"Headers/Footers", L"Footnotes/Endnotes"};
constexpr std::array<const wchar_t*, 4> kBreakNames = {L"continuous section break", L"next page section break",
                                                       L"even page section break", L"odd page section break"};
// Header and footer kinds in the order the report lists them.
constexpr std::array<int, kHeaderFooterSlots> kKindOrder = {hfOddHeader, hfOddFooter, hfEvenHeader,
                                                             hfEvenFooter, hfFirstHeader, hfFirstFooter};
// Indexed by the kind itself and not by its place in kKindOrder: entry 0 is the even page header
// although the report lists the odd page header first.
constexpr std::array<const wchar_t*, kHeaderFooterSlots> kKindNames = {
    L"Even Page header", L"Odd Page header", L"Even Page footer",
    L"Odd Page footer", L"First Page header", L"First Page footer"};

// Does not check the index: callers pass one already known to lie within Sections.
TSection* SectionAt(TDoc& doc, int i) {
    return static_cast<TSection*>(doc.Sections[i]);
}

std::wstring SectionLink(int index) {
    // Index 4 shows as "Section 5"; the pane takes slFirstSectionLink off the id again to get back
    // to 4.
    return Link(slFirstSectionLink + index, Fill(L"Section %d", {Num(index + 1)}));
}

std::wstring Capitalized(std::wstring text) {
    if (!text.empty()) text[0] = static_cast<wchar_t>(towupper(text[0]));
    return text;
}

std::wstring BreakName(uint8_t kind) {
    // A kind past the table, such as 7, is named as sbNewPage is, so no value reads beyond the
    // four names.
    return kBreakNames[kind < kBreakNames.size() ? kind : static_cast<uint8_t>(sbNewPage)];
}

// Hundredths of the current unit, times 0.01, with five significant digits.
std::wstring UnitValue(int32_t twips) {
    return Widen(FloatToStrGeneral(TwipsToCurrentUnit(twips) * 0.01, 5));
}

// The paper table's names mark their two dimensions with "^" for the page settings' own drawing.
std::wstring PaperName(const char* name) {
    std::wstring text;
    for (const char* p = name; *p; ++p)
        if (*p != '^') text += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return text;
}

bool PreviousIsContinuous(TDoc& doc, int k) {
    // A section's BreakKind describes the break at its end, so the break in front of section k is
    // stored in section k - 1. The first section has none.
    return k > 0 && SectionAt(doc, k - 1)->Format.BreakKind == sbContinuous;
}

// A header or footer story made of one empty paragraph.
bool IsBlankStory(TDoc& doc, TField* anchor) {
    TDocRangeRec range;
    // A missing story, or one whose range cannot be found, counts as blank, so callers may pass a
    // null anchor.
    if (!anchor || !doc.GetFieldRange(anchor, range)) return true;
    if (range.StartPos.ParIndex != range.EndPos.ParIndex) return false;
    const int32_t par = range.StartPos.ParIndex;
    // A paragraph's length counts its end mark, so a length of 1 is a paragraph without text. Two
    // paragraphs are not blank even if both are empty, as the test above has already returned.
    return par < 0 || par >= doc.GetParCount() || doc.GetParLength(par) <= 1;
}

// Whether any page of the paginated document shows the story as its header or footer.
bool AnyPageUses(TDoc& doc, const TField* anchor) {
    // Pages are compared one by one, so the whole document has to be paginated first; on a long
    // document that is costly, and KindLine asks for it last among its conditions.
    doc.PaginateToEnd();
    for (int32_t i = 0; i < doc.GetPageCount(); ++i) {
        const TPage* page = doc.GetPage(i);
        if (page && (page->HeaderField == anchor || page->FooterField == anchor)) return true;
    }
    return false;
}

// In a document of three sections the middle one gets both lines, the first only "after" and the
// last only "before".
void AppendBreaks(std::wstring& text, TDoc& doc, int k) {
    const int n = doc.Sections.Count();
    if (k > 0)
        text += kBr + Link(slBreakBefore, Capitalized(BreakName(SectionAt(doc, k - 1)->Format.BreakKind))) +
                L" before.";
    if (k < n - 1)
        text += kBr + Link(slBreakAfter, Capitalized(BreakName(SectionAt(doc, k)->Format.BreakKind))) + L" after.";
}

void AppendPageSettings(std::wstring& text, TDoc& doc, int k) {
    const TSection& section = *SectionAt(doc, k);
    const TPageParamsRec& p = section.PageParams;
    const std::wstring suffix = Widen(GetUnitSuffix());
    const int paper = FindPaperSize(p.PageWidth, p.PageHeight);
    const std::wstring paperText =
        paper == kCustomPaperSize
            ? Fill(L"custom, %s x %s%s", {UnitValue(p.PageWidth), UnitValue(p.PageHeight), suffix})
            : PaperName(kPaperSizes[paper].name);
    text += kBr + Fill(L"Paper format: %s, %s. %s",
                       {paperText, p.Orientation == 1 ? L"landscape orientation" : L"portrait orientation",
                        Link(slPaper, L"Change...")});
    text += L"\r\r" + Fill(L"Margins: left %s%s, top %s%s, right %s%s, bottom %s%s, header %s%s, footer %s%s. %s",
                           {UnitValue(p.LeftMargin), suffix, UnitValue(p.TopMargin), suffix,
                            UnitValue(p.RightMargin), suffix, UnitValue(p.BottomMargin), suffix,
                            UnitValue(p.HeaderDistance), suffix, UnitValue(p.FooterDistance), suffix,
                            Link(slMargins, L"Change...")});
    if (PreviousIsContinuous(doc, k)) {
        // After a continuous break the pages follow the section that started them, which may lie
        // several sections back. If it cannot be found, the previous section is named.
        const TSection* pageSection = doc.GetPageSectionOfPar(section.FirstPar);
        const int w = pageSection ? doc.Sections.IndexOf(const_cast<TSection*>(pageSection)) : k - 1;
        const std::wstring owner = SectionLink(w < 0 ? k - 1 : w);
        const std::wstring me = Num(k + 1);
        // With k = 4 and w = 3 one continuous break lies between the two; with w = 1 there are
        // three, and the text speaks of a series.
        const bool single = k - w == 1;
        const wchar_t* format =
            single ? L"\fNote:\f The above settings are those of Section %d. Even so, the pages of Section %d "
                     L"currently display with the margins and page format of %s. This is because Section %d is "
                     L"separated from %s by a \fContinuous\f Section Break. If you want the Section %d pages to "
                     L"display with their own individual settings, you need to change the \ftype\f of section "
                     L"break separating Section %d from %s.\r%s"
                   : L"\fNote:\f The above settings are those of Section %d. Even so, the pages of Section %d "
                     L"currently display with the margins and page format of %s. This is because Section %d is "
                     L"separated from %s by a series of \fContinuous\f Section Breaks. If you want the Section %d "
                     L"pages to display with their own individual settings, you need to change the \ftype\f of "
                     L"section break separating Section %d from %s.\r%s";
        // Both wordings take the same nine values in the same order, so a change to one must keep
        // the placeholders of the other in step. The eighth names the section next to the break to
        // be changed: with a series that is section k - 1 and not the owner of the page settings.
        text += L"\r\r" + Fill(format, {me, me, owner, me, owner, me, me, single ? owner : SectionLink(k - 1),
                                        Link(slBreakBefore, L"Click here to change break type.")});
    }
    text += L"\r\r" + Link(slMirrorMargins, CheckBox(p.MirrorMargins != 0)) +
            L"Mirror margins in all the document sections";
}

void AppendColumns(std::wstring& text, const TSection& section) {
    // One column or fewer leaves out the widths and the line between columns, which mean nothing
    // there.
    const int count = EffectiveColumnCount(section.Format);
    if (count <= 1) {
        text += kBr + Fill(L"1 column. %s", {Link(slColumns, L"Change...")});
        return;
    }
    text += kBr + Fill(L"%d columns; %s%s. %s",
                       {Num(count), section.Format.EqualWidths ? L"equal column width" : L"columns can have different widths",
                        section.Format.LineBetween ? L"; line between columns" : L"", Link(slColumns, L"Change...")});
}

void AppendPageNumbering(std::wstring& text, const TSection& section) {
    const int32_t style = section.PageNumbering.Format;
    std::wstring sample;
    // Five numbers in the section's own style, so the style shows by example: plain figures give
    // "1, 2, 3, 4, 5, ...".
    for (int i = 1; i <= 5; ++i) sample += Widen(FormatPageNumber(i, style)) + L", ";
    sample += L"...";
    const int32_t start = section.PageNumbering.Start;
    // Only -1 means that the numbering goes on from the previous section; any other start, 0
    // included, is shown as a number.
    const std::wstring startText = start == -1 ? std::wstring(L"numbering continues from previous section")
                                               : Fill(L"numbering starts at %s", {Widen(FormatPageNumber(start, style))});
    text += kBr + Fill(L"Default number format: %s; %s. %s", {sample, startText, Link(slPageNumbering, L"Change...")});
}

void AppendLineNumbers(std::wstring& text, const TSection& section) {
    const TLineNumberingRec& l = section.PageParams.LineNumbering;
    static constexpr const wchar_t* kRestart[] = {L"restart numbering each page", L"restart numbering each section",
                                                  L"continuous numbering"};
    // A step of 0 means that line numbering is off, so its other settings are not shown.
    if (l.Step == 0) {
        text += L"\rNo line numbers. ";
    } else {
        // A distance of 0 reads as "Auto", and a restart value of 3 or more as continuous
        // numbering.
        text += Fill(L"\rStart at: %d; distance from text: %s; count by: %d; %s. ",
                     {Num(l.Start), l.Distance == 0 ? std::wstring(L"Auto") : Widen(FormatLengthInUnit(l.Distance)),
                      Num(l.Step), kRestart[l.Restart < 3 ? l.Restart : 2]});
    }
    text += Link(slLineNumbering, L"Change...");
}

// First of two fillings: it puts in the kind's name and turns each "%%s" into "%s" for the second.
// "%s. %%s or %%s" with kind 1 becomes "Odd Page header. %s or %s".
std::wstring KindText(const wchar_t* format, int kind) {
    return Fill(format, {kKindNames[kind]});
}

std::wstring ViewOrDelete(const wchar_t* format, int kind, const wchar_t* view) {
    // Each kind has four link ids, one for each action, so kind 3 lies 12 above kind 0.
    // DecodeHeaderFooterLink takes the id apart again.
    return Fill(KindText(format, kind), {Link(slViewHeaderFooter + 4 * kind, view),
                                         Link(slDeleteHeaderFooter + 4 * kind, L"Delete")});
}

std::wstring NoOwn(int kind) {
    return Fill(KindText(L"No own %s. %%s", kind), {Link(slCreateHeaderFooter + 4 * kind, L"Create")});
}

std::wstring OddEvenLine(const TSection& section) {
    return L"\r\r" + Link(slOddEven, CheckBox(section.PageParams.DifferentOddEven != 0)) +
           L"Different headers/footers on odd and even pages in all the document sections";
}

// Chooses among three states: the section has its own story, it uses that of an earlier section,
// or there is none to use and one can be created.
std::wstring KindLine(TDoc& doc, int k, int kind) {
    TSection& section = *SectionAt(doc, k);
    TField* own = section.HeadersFooters[kind];
    if (own) {
        if (IsBlankStory(doc, own))
            return k > 0 ? ViewOrDelete(L"Blank %s. %%s or %%s", kind, L"View\xA0/\xA0" L"Edit") : NoOwn(kind);
        // The literal is split before "Edit" because E and d are hexadecimal digits and would
        // otherwise be read as part of the \xA0 escape.
        std::wstring line = ViewOrDelete(L"%s. %%s or %%s", kind, L"View\xA0/\xA0" L"Edit");
        // The view mode is tested first so that the full pagination in AnyPageUses runs only in
        // page layout.
        if (doc.ViewMode == vmPageLayout && !AnyPageUses(doc, own))
            line += Fill(L"\x0F\fNote:\f currently, none of the document pages use this %s.\x0F",
                         {IsFooterSlot(kind) ? L"footer" : L"header"});
        return line;
    }
    // Walks back to the nearest section with its own story of this kind: from section index 4,
    // with stories in 0 and 1, it stops at 1. It ends at -1 when no earlier section has one.
    int owner = k - 1;
    while (owner >= 0 && !SectionAt(doc, owner)->HeadersFooters[kind]) --owner;
    // A blank story in the first section again counts as none. One in a section between is still
    // named as the one in use, since it does cover what lies before it.
    if (owner < 0 || (owner == 0 && IsBlankStory(doc, SectionAt(doc, 0)->HeadersFooters[kind]))) return NoOwn(kind);
    const std::wstring me = Num(k + 1);
    const std::wstring create = Link(slCreateOwnHeaderFooter + 4 * kind,
                                     Fill(KindText(L"Create own %s for Section %%d", kind), {me}));
    const bool first = kind == hfFirstHeader || kind == hfFirstFooter;
    const bool even = kind == hfEvenHeader || kind == hfEvenFooter;
    // The first filling names the kind; what remains in either wording is two section numbers, the
    // owner's link and the create link, so one last Fill serves both.
    const std::wstring format =
        first ? Fill(L"Section %%d has no defined individual %s. The First page of Section %%d is currently using "
                     L"the %s of %%s. %%s.",
                     {kKindNames[kind], kKindNames[kind]})
              : Fill(L"Section %%d has no defined individual %s. The %s pages of Section %%d are currently using the "
                     L"%s of %%s. %%s.",
                     {kKindNames[kind], even ? L"Even" : L"Odd", kKindNames[kind]});
    return Fill(format, {me, me, SectionLink(owner), create});
}

void AppendHeadersFooters(std::wstring& text, TDoc& doc, int k) {
    TSection& section = *SectionAt(doc, k);
    const std::wstring me = Num(k + 1);
    // After a continuous break the section's own stories are not shown on pages, so the list holds
    // just those that exist, with View and Delete but no Create and no check box for the first
    // page.
    if (PreviousIsContinuous(doc, k)) {
        text += Fill(L"\rThe document pages of Section %d use headers and footers of previous section because Section "
                     L"%d is separated from previous section by a \fContinuous\f Section Break.",
                     {me, me});
        // The introduction is written only if there is a story to list. It ends with a line break
        // itself, so the first item needs none and the later ones add theirs.
        bool first = true;
        for (int kind : kKindOrder) {
            if (!section.HeadersFooters[kind]) continue;
            if (first)
                text += Fill(L" But Section %d still has its own headers/footers that aren't used by any of the "
                             L"document pages:\r",
                             {me});
            else
                text += kBr;
            first = false;
            text += ViewOrDelete(L"%s. %%s or %%s", kind, L"View");
        }
        text += OddEvenLine(section);
        return;
    }
    for (int kind : kKindOrder) text += kBr + KindLine(doc, k, kind);
    text += L"\r\r" + Link(slFirstPage, CheckBox(section.PageParams.DifferentFirstPage != 0)) +
            Fill(L"Different header and footer on the first page of Section %d", {me});
    text += OddEvenLine(section);
}

// Shows the first four numbers in the notes' own format, as the page numbering line does with
// five.
std::wstring NoteSample(const TNoteOptionsRec& options) {
    std::wstring sample;
    for (int i = 1; i <= 4; ++i) sample += Widen(FormatListNumberText(i, options.NumberFormat)) + L", ";
    return sample + L"...";
}

void AppendNotes(std::wstring& text, TDoc& doc, const TSection& section) {
    const TNoteOptionsRec& f = section.FootnoteOptions;
    static constexpr const wchar_t* kFootRestart[] = {L"numbering continues from previous section",
                                                      L"numbering restarts with each new section",
                                                      L"numbering restarts on each new page"};
    // Footnotes have three restart modes, and a value of 3 or more is worded as mode 0, numbering
    // that continues.
    text += kBr + Fill(L"Footnote location: %s; number format: %s; footnote numbering starts at: %s; %s. %s",
                       {f.Position == 1 ? L"bottom of page" : L"below text", NoteSample(f),
                        Widen(FormatListNumberText(f.StartNumber, f.NumberFormat)),
                        kFootRestart[f.Restart < 3 ? f.Restart : 0], Link(slFootnoteOptions, L"Change...")});
    // For endnotes, position 3 is the end of the document and any other value reads as the end of
    // the section; restart knows just two wordings.
    const TNoteOptionsRec& e = section.EndnoteOptions;
    text += L"\r\r" + Fill(L"Endnote location: %s; number format: %s; endnote numbering starts at: %s; %s. %s",
                           {e.Position == 3 ? L"end of document" : L"end of section", NoteSample(e),
                            Widen(FormatListNumberText(e.StartNumber, e.NumberFormat)),
                            e.Restart == 1 ? L"numbering restarts with each new section"
                                           : L"numbering continues from previous section",
                            Link(slEndnoteOptions, L"Change...")});
    text += L"\r\r" + Link(slSuppressEndnotes, CheckBox(section.PageParams.NoEndnotesHere != 0)) + L"Suppress endnotes";
    // The separators belong to the document and not to the section. Bits 1 and 2 are the ones
    // LinkClicked flips.
    text += L"\r\r" + Link(slFootnoteSeparators, CheckBox((doc.NoteSeparators & 1) != 0)) +
            L"Footnote separators in all the document sections";
    text += L"\r\r" + Link(slEndnoteSeparators, CheckBox((doc.NoteSeparators & 2) != 0)) +
            L"Endnote separators in all the document sections";
}

// Writes one heading for each category and the body of those that are open. The section index is
// rebuilt before k is checked against it, and a k out of range gives an empty text.
std::wstring Report(TDoc& doc, int k, uint8_t expanded) {
    doc.RebuildSectionIndex();
    std::wstring text;
    const int n = doc.Sections.Count();
    if (k < 0 || k >= n) return text;
    // A document of one section has no breaks to show, so its report starts with the page
    // settings.
    for (int category = n > 1 ? scBreaks : scPageSettings; category < kSectionsCategoryCount; ++category) {
        // With expanded = 5, bits 0 and 2 are set, so Breaks and Column Settings are open.
        const bool open = (expanded >> category) & 1;
        // An empty text marks the first heading, whichever category that is, so this must be
        // decided before the heading is appended.
        text += text.empty() ? std::wstring(1, kBr) : kCategoryLead;
        AppendCategoryHeader(text, category, kCategoryNames[category], open);
        if (!open) continue;
        text += kBr;
        const TSection& section = *SectionAt(doc, k);
        switch (category) {
        case scBreaks: AppendBreaks(text, doc, k); break;
        case scPageSettings: AppendPageSettings(text, doc, k); break;
        case scColumnSettings: AppendColumns(text, section); break;
        case scPageNumbering: AppendPageNumbering(text, section); break;
        case scLineNumbers: AppendLineNumbers(text, section); break;
        case scHeadersFooters: AppendHeadersFooters(text, doc, k); break;
        case scFootnotesEndnotes: AppendNotes(text, doc, section); break;
        }
    }
    return text + L"\r\r";
}

}  // namespace sectionsreport

bool DecodeHeaderFooterLink(int32_t id, THeaderFooterLink& link) {
    // Six kinds with four actions each make 24 ids in a row. For an id outside them link is left
    // as it was.
    if (id < slCreateHeaderFooter || id >= slCreateHeaderFooter + 4 * kHeaderFooterSlots) return false;
    // An id 13 above the first gives action slCreateHeaderFooter + 1 and slot 3. The action comes
    // back as the constant of kind 0, which callers can compare directly; this needs the four
    // action constants to follow one another.
    link.action = slCreateHeaderFooter + (id - slCreateHeaderFooter) % 4;
    link.slot = (id - slCreateHeaderFooter) / 4;
    return true;
}

std::wstring BuildSectionsReport(TDoc& doc, int k, uint8_t expanded) {
    return sectionsreport::Report(doc, k, expanded);
}

std::wstring SectionsPaneText(TDoc& doc, int highlighted, uint8_t expanded) {
    if (highlighted < 0) return std::wstring(1, HyperCode::kGrey) + L"<No section selected>";
    return BuildSectionsReport(doc, highlighted, expanded);
}

// Looks at an edited header or footer first, then at a selection, then at the caret; -1 means that
// no single section can be named.
int SectionOfSelection(TDoc& doc) {
    doc.RebuildSectionIndex();
    if (doc.Sections.Count() == 0) return -1;
    if (doc.EditedHeaderFooter) {
        // While a header or footer is edited, the page it is edited on decides the section, not
        // the caret's paragraph.
        TSection* section = doc.GetPageSection(doc.EditedHeaderFooterPage);
        return section ? doc.Sections.IndexOf(section) : -1;
    }
    if (doc.HasSelection() && doc.Selection) {
        TList* sections = doc.GetSectionsOfFragment(*doc.Selection);
        // A selection that touches two or more sections names none. The index is taken before the
        // list is released, as the section pointer is read from it.
        const int index = sections->Count() == 1 ? doc.Sections.IndexOf((*sections)[0]) : -1;
        ReleaseList(sections);
        return index;
    }
    TSection* section = doc.GetSectionOfPar(doc.CaretPos.ParIndex);
    return section ? doc.Sections.IndexOf(section) : -1;
}

int HighlightedSectionOf(TDoc& doc) {
    // A document without pane memory counts as one with nothing remembered.
    const int remembered = HasPaneMemory(doc) ? PaneMemoryOf(doc).highlightedSection : -1;
    doc.RebuildSectionIndex();
    // The user's choice wins over the caret as long as its index exists: a remembered 4 in a
    // document cut down to three sections is passed over, and the selection decides.
    if (remembered >= 0 && remembered < doc.Sections.Count()) return remembered;
    return SectionOfSelection(doc);
}
