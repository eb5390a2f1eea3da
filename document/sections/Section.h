// A section of a document: the run of paragraphs that shares page geometry, text columns, headers and
// footers, page numbering and note options. Section breaks in content streams refer to it by handle.
#pragma once
#include <cstdint>

#include "document/HandleTable.h"
#include "document/sections/PageParams.h"
#include "foundation/Object.h"

class TDoc;
class TField;
struct TDocRangeRec;

// Footnote or endnote options of a section.
struct TNoteOptionsRec {
    int32_t Position;      // 0 end of section, 1 bottom of page, 2 beneath the text, 3 end of document
    int32_t NumberFormat;  // a TListNumberFormat: 0 decimal .. 4 lower letter, 9 symbols
    int32_t StartNumber;
    uint8_t Restart;       // 0 continuous, 1 at every section, 2 on every page
};
static_assert(sizeof(TNoteOptionsRec) == 16);

// The page-numbering block, two 32-bit values as the page-number format dialog and undo records copy it.
struct TPageNumberingRec {
    uint8_t Format;    // TPageNumberStyle; the other three bytes of the first value are carried through
    uint8_t Spare[3];
    int32_t Start;     // the section's first page number; -1 = continue from the previous section
};
static_assert(sizeof(TPageNumberingRec) == 8);

// Slots of TSection::HeadersFooters.
enum THeaderFooterSlot {
    hfEvenHeader = 0,
    hfOddHeader = 1,  // also the header of every page when odd and even pages are not different
    hfEvenFooter = 2,
    hfOddFooter = 3,
    hfFirstHeader = 4,
    hfFirstFooter = 5,
    kHeaderFooterSlots = 6,
};
inline bool IsFooterSlot(int32_t slot) {
    return slot == hfEvenFooter || slot == hfOddFooter || slot == hfFirstFooter;
}

class TSection : public TObject {
public:
    // An empty section (all zero but Spare); the caller fills it, usually with SetDefaults or Assign.
    explicit TSection(TDoc* doc);
    ~TSection() override;
    THandle Handle() const { return slot_.Get(); }

    // Copies section format, page parameters, page numbering and both note options; ordinal, paragraph
    // range and header/footer anchors stay.
    void Assign(const TSection& other);
    // The default section format, InitPageParams, decimal page numbers continuing from the previous
    // section, footnotes at the bottom of the page, endnotes in lower-case Roman at the end of the document.
    void SetDefaults();

    // The section whose page settings govern this one's pages: itself, or, after a continuous break, the
    // nearest earlier section that begins a page. Itself when it has no document or is not in its list.
    const TSection* GetPageSection() const;
    // Column `column` of this section's columns in the text area of its page section.
    TColumnRec GetColumnBounds(int column) const;
    // True when the range ends after the section's last paragraph or exactly at its end.
    bool EndsBeforePos(const TDocRangeRec& range) const;

    TDoc* Doc;                // owner
    int32_t Ordinal = 0;      // index in the document's section list, set when the document re-indexes
    int32_t FirstPar = 0;     // the section's first paragraph
    int32_t LastPar = 0;      // the paragraph holding its break, or the last paragraph of the main text
    TSectionFormatRec Format{};
    TPageParamsRec PageParams{};
    TField* HeadersFooters[kHeaderFooterSlots] = {};  // kind-5 anchors of the header/footer stories, or nil
    TPageNumberingRec PageNumbering{};
    TNoteOptionsRec FootnoteOptions{};
    TNoteOptionsRec EndnoteOptions{};
    int32_t Spare = 1;
    // The section ended inside written RTF, so its settings, headers and footers came complete (insertion
    // into another document consults it).
    uint8_t CompleteSection = 0;

private:
    THandleSlot slot_;
};
