// The sections pane's report: every property of one section in seven collapsible categories, as
// hyperlink-box markup whose link ids the pane acts on.
#pragma once
#include <cstdint>
#include <string>

class TDoc;

enum TSectionsCategory : int32_t {
    scBreaks = 0,
    scPageSettings = 1,
    scColumnSettings = 2,
    scPageNumbering = 3,
    scLineNumbers = 4,
    scHeadersFooters = 5,
    scFootnotesEndnotes = 6,
    kSectionsCategoryCount = 7,
};

// Link ids of the report (the categories are 0 .. 6).
enum TSectionsLink : int32_t {
    slBreakBefore = 7,
    slBreakAfter = 8,
    slColumns = 9,
    slPaper = 10,
    slMargins = 11,
    slMirrorMargins = 12,
    slSuppressEndnotes = 13,
    slFootnoteSeparators = 14,
    slEndnoteSeparators = 15,
    slPageNumbering = 16,
    slLineNumbering = 17,
    // Header and footer links: the base plus 4 x the THeaderFooterSlot.
    slCreateHeaderFooter = 18,
    slViewHeaderFooter = 19,
    slCreateOwnHeaderFooter = 20,
    slDeleteHeaderFooter = 21,
    slFirstPage = 42,
    slOddEven = 43,
    slFootnoteOptions = 44,
    slEndnoteOptions = 45,
    slFirstSectionLink = 46,  // + section index
};

// What a header/footer link id names; false for ids outside 18 .. 41.
struct THeaderFooterLink {
    int32_t action;  // slCreateHeaderFooter .. slDeleteHeaderFooter
    int32_t slot;    // THeaderFooterSlot
};
bool DecodeHeaderFooterLink(int32_t id, THeaderFooterLink& link);

// The report of section k (0-based) with the expanded categories (bit n: category n).
std::wstring BuildSectionsReport(TDoc& doc, int k, uint8_t expanded);
// The pane's text: the dimmed "<No section selected>" when highlighted is -1, else the report.
std::wstring SectionsPaneText(TDoc& doc, int highlighted, uint8_t expanded);
// The section the pane highlights when it remembers none: that of the header or footer being edited, else
// the one section the selection (or the caret paragraph) lies in; -1 when that is several.
int SectionOfSelection(TDoc& doc);
// The section the pane highlights and its commands act on: the one the user highlighted in this document while
// it still exists, else the selection's; -1 when there is none.
int HighlightedSectionOf(TDoc& doc);
