// The document map's headings without windows: one document's list with its current, collapsed and marked
// headings, the rows it shows, the outline it copies, the level shift of a drag and the moves of a move drag.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;
class TPar;

// What a heading's shown text was made from, known without reading the text: the content serials of the
// paragraph and of its list label, which normalising renews after every change, and the list it is numbered in.
struct TMapHeadingStamp {
    uint64_t serial = 0, labelSerial = 0;
    int32_t autoList = 0;
    int32_t listLevel = 0;
    bool operator==(const TMapHeadingStamp&) const = default;
};
// The stamp of a paragraph normalised first (with its label), so that an equal stamp later means equal text.
TMapHeadingStamp TakeMapHeadingStamp(TPar& par);
// Whether the paragraph still stands where the stamp was taken: false as soon as it or its label changed since.
bool MapHeadingStampHolds(const TPar& par, const TMapHeadingStamp& stamp);

struct TDocMapItem {
    std::wstring Text;     // with its list label, at most 128 characters; "_textless heading_" when empty
    int32_t ParIndex = 0;
    const TPar* Par = nullptr;
    std::string RawText;   // the paragraph's own text, which recognises the heading after a rebuild
    std::wstring Label;    // the list label Text was made with
    TMapHeadingStamp Stamp;  // taken once Text was read
    int32_t Level = 0;     // 0..8, 0 being level 1
    bool Collapsed = false;
    bool Marked = false;
    int32_t NewLevel = 0;  // during a level drag and after CanShiftLevels
    int32_t Width = -1;    // the text's width in the map's font, -1 not measured yet
};

// One document's headings in paragraph order. invariant: -1 <= Current < size.
struct TDocMapItems {
    std::vector<TDocMapItem> items;
    int32_t Current = -1;
    int32_t HorzPos = 0;
    int32_t TopIndex = 0;
    int WidthFontSize = -1;  // the map font size the items' widths were measured in

    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    // The last heading within the shown levels at or before the paragraph; 0 when the paragraph lies before
    // them all and the first heading is shown; -1 when none qualifies.
    int32_t FindHeadingOfPar(int32_t parIndex, int32_t maxLevel) const;
    int32_t IndexOfPar(const TPar* par) const;
    int32_t CountMarked() const;
    void ClearMarks();
};

constexpr int32_t kDocMapTextLimit = 128;
constexpr int32_t kDocMapIndent = 22;  // at 96 dpi, as the metrics below
// The map's pixel metrics scaled to the screen's dots per inch; the expand box stays odd, so that its sign has a
// middle row and column.
int32_t DocMapIndent();
int32_t DocMapTextMargin();  // 7 at 96 dpi
int32_t DocMapTopMargin();   // 5
int32_t DocMapBoxSize();     // 9
extern const wchar_t* const kDocMapNoHeadings;
extern const wchar_t* const kDocMapTextless;

// A heading's shown text: the label and the text, cut at the limit, or the textless sign.
std::wstring DocMapItemText(const std::wstring& label, const std::wstring& text);
// The main text's headings of a document (outline level 0..8). An item of `previous` for the same paragraph with
// the same own text and label lends its text and measured width, so a change to one heading reads one heading.
TDocMapItems CollectHeadings(TDoc& doc, const TDocMapItems* previous = nullptr);
// Brings a document's list up to date and tells whether it changed. A list whose headings kept their paragraphs,
// levels and stamps stays as it is, without a new list being made or a text read, so a keystroke in body text
// costs one walk over the paragraphs' outline levels.
bool RefreshMapHeadings(TDoc& doc, TDocMapItems& list);
// Whether two lists show the same headings (count, paragraph, level and text of each).
bool SameHeadings(const TDocMapItems& a, const TDocMapItems& b);
// A new list takes the collapsed and marked states of the old item of the same paragraph whose own text did not
// change, and the old scroll positions.
void TakeOverMapState(TDocMapItems& fresh, const TDocMapItems& old);

// Makes item k current, or the outermost collapsed ancestor that hides it; fills the shown rows (item indexes):
// headings deeper than maxLevel are left out and a collapsed heading hides the deeper ones after it.
void RebuildMapRows(TDocMapItems& list, int32_t k, int32_t maxLevel, std::vector<int32_t>& rows);
// After a rebuild: the marked headings stay when some are and the caret did not move the map (or several are);
// otherwise the current heading alone is marked.
void MarkCurrentHeading(TDocMapItems& list, bool followCaret);
// The first visible row that keeps the current heading on a page of pageRows rows.
int32_t KeepCurrentVisible(const TDocMapItems& list, const std::vector<int32_t>& rows, int32_t pageRows);

// The selected headings: every marked one and, after a collapsed one, the deeper headings it hides.
std::vector<int32_t> SelectedHeadings(const TDocMapItems& list);
// Each selected heading's NewLevel := Level + delta; false when one would leave 0..maxLevel.
bool CanShiftLevels(TDocMapItems& list, int32_t delta, int32_t maxLevel);
// The shown rows as text: a tab per level, lines joined by CR LF without one at the end.
std::wstring MapOutlineText(const TDocMapItems& list, const std::vector<int32_t>& rows);

// A level drag's horizontal shift: the distance rounded to whole indents, halves away from the start.
int32_t LevelShiftOf(int32_t dx);

// One paragraph move of a move drag: count paragraphs from start go before target.
struct TParMove {
    int32_t start, count, target;
};
struct TMoveBlock {
    int32_t start, count;
};
// The moves that bring the blocks, in order, before the target paragraph; a block that holds the target stays
// and the next block lands after it.
std::vector<TParMove> PlanBlockMoves(std::vector<TMoveBlock> blocks, int32_t target);
