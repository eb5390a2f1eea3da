// A laid-out line of a paragraph and the line pool; what a paragraph's layout asks of the line-breaking engine.
//
// The record carries what the document model and the flow read and write. Measuring and breaking
// (TLine.Build and TLine.CalcHeight) belong to the line-breaking engine, which plugs in through
// SetLineBuilder (at the layout engine's start-up); without it, a paragraph is laid out as one line
// holding its whole stream.
//
// Units: x positions inside a line are document units (1/16 screen pixel at 100 %; screen pixels at the zoom
// while display widths are measured); Width, Height and Top are twips; Ascent, PlainAscent and Descent are
// document units.
#pragma once
#include <cstdint>

#include "foundation/Object.h"
#include "foundation/Seam.h"

class TBox;
struct HDC__;
class TCompoundFragment;
class TField;
class TPar;
struct TBandContext;
struct TStreamCursor;

// TLine.Flags bits that the document model sets or reads.
enum : uint32_t {
    lfFresh = 0x00010,         // the only bit of a freshly acquired line
    lfInBand = 0x00080,        // in a band shared with floating shapes
    lfFirstSegment = 0x00100,  // first segment of its visual line
    lfFirstVisual = 0x00200,   // part of the paragraph's first visual line
    lfLastVisual = 0x00400,    // part of the paragraph's last visual line
    lfSegment = 0x00800,       // a segment of a line split around floating shapes
    lfDropCap = 0x10000,       // a drop-cap line
    lfPlacementFlags = 0x00F80,  // kept across a relayout (TPaginatedLineInfo)
    lfHyphenated = 0x00001,      // ends at an automatic hyphenation point (a hyphen is shown)
    lfPainting = 0x00002,        // being painted (a list-label line then receives space above)
    lfFittedPicture = 0x00004,   // holds a picture scaled to fit the page
    lfHorizontalLine = 0x00008,  // holds a horizontal line, which alone sets the height
    lfSectionBreak = 0x00020,    // contains a section break
    lfHighlight = 0x00040,       // contains text with a highlight colour
    lfSectionMarkAttached = 0x01000,  // the lone section mark of the next line is attached here (flow)
    lfSpaceAboveAlways = 0x02000,     // the space above applies whatever the line starts with (flow)
    lfBreakBeforeMark = 0x04000,  // page layout: a page break directly before a mark that is not the story's last
    lfDisplayWidthsValid = 0x08000,  // the paragraph's display widths are valid for this line at this zoom
    lfForcedBreak = 0x20000,  // ends where the range a flow laid out ended (a page that ends inside the paragraph)
};

class TLine : public TObject {
public:
    ~TLine() override;

    // ---- line breaking (LineBuild.cpp)
    // Lays out one line from the cursor, which advances by StreamLength; band: the free segments beside floating
    // shapes (ShapeBands.h), or nil. Sets CharCount, StreamLength, Positions, the metrics, flags and note refs.
    void Build(TStreamCursor& cursor, TBandContext* band);
    // Room for at least bytes of positions (above 512 bytes in 32-byte steps); raises std::bad_alloc.
    void SetCapacity(int32_t bytes);
    // Entry k of the positions: the x after k characters (entry 0: where the first character starts).
    int32_t X(int32_t k) const {
        return Positions[0] >= 0 ? Positions[k + 1]
                                 : Positions[1] + reinterpret_cast<const uint16_t*>(Positions + 2)[k];
    }
    // The positions to write, as 32-bit values (a packed line is unpacked first); raises std::bad_alloc.
    int32_t* Xs() {
        if (Positions[0] < 0) Unpack();
        return Positions + 1;
    }
    bool IsPacked() const { return Positions && Positions[0] < 0; }
    // A finished line keeps its positions in a block of their exact size: 16-bit offsets from the smallest when
    // they span less than 64K units and the line is no wider than the widest page, else 32-bit values.
    void Pack();
    void Unpack();
    // The size of the positions block in bytes (0 without one).
    int32_t PositionBytes() const;
    // The number of lines directly above in the paragraph that end at a hyphenation point (LineHyphenation.cpp).
    int CountHyphenatedAbove() const;

    // ---- metrics (LineMetrics.cpp, LineJustify.cpp)
    // Aligns the line and sets Height (twips): line spacing, space above, space after and lower border.
    void CalcHeight();
    // Horizontal alignment of the positions by the paragraph's alignment (or a horizontal line's own).
    void Align();
    int32_t GetSpaceAbove() const;  // twips
    int32_t GetPixelHeight() const;  // device pixels of the document, at least 1

    // ---- display widths (DisplayWidths.cpp); pixels at 100 %
    // Makes the paragraph's display widths valid for the line at the document's zoom; sets Left.
    void CalcDisplayWidths();
    // The x of the boundary after n characters of the line.
    int32_t GetCharX(int32_t n);
    // The character count of the boundary nearest to x (never past the paragraph mark).
    int32_t CharIndexAtX(int32_t x);

    // ---- painting (LinePaint*.cpp): the line into a device context; x the left edge of its box in the view,
    // y the device y of the line's top.
    void Paint(HDC__* dc, int32_t x, int32_t y);

    // ---- queries (LineQueries.cpp)
    // The column-block selection's span over the line: the first and last boundary; (0, 0) without one.
    void GetColumnSelection(int32_t& first, int32_t& last);
    // The ranges of the document's selection that meet the line: false when none.
    bool GetSelectionRanges(int& firstRange, int& lastRange) const;
    // Adds the ranges of the notes whose references end in the line (endnotes or footnotes); list made from the
    // pool when nil.
    void CollectNoteRanges(bool endnotes, TCompoundFragment*& list) const;
    bool EndsWithBreak() const;    // a column, line or page break ends it
    bool EndsBox() const;          // a column or page break, or a section break that starts a page
    bool IsBoxBreakOnly() const;   // one character, which ends the box
    bool IsLabelLine() const;      // the line that carries a list label
    bool HasListLabel() const;
    bool HoldsSelectedShape() const;
    bool HasPageFittedShape() const;
    TLine* FirstSegment() const;   // of the line's visual line
    TLine* LastSegment() const;

    int32_t Left = 0;  // pixels, from the display widths
    TPar* Par = nullptr;
    int32_t Width = 0;  // available width in twips, set before building
    uint32_t FormatIndex = 0;  // interned character format in effect at the line start (TDoc::InternCharFormat)
    uint16_t Ascent = 0;
    uint16_t PlainAscent = 0;
    uint16_t Descent = 0;
    int32_t StreamOffset = 0;  // invariant: the previous line's StreamOffset + StreamLength
    int32_t StreamLength = 0;
    int32_t Height = 0;  // twips
    int32_t Top = 0;     // twips within its box
    int32_t FirstChar = 0;  // invariant: the previous line's FirstChar + CharCount
    int32_t CharCount = 0;
    TBox* Box = nullptr;  // nil while unplaced; invariant: else that box lists this line at BoxIndex
    int32_t Index = 0;    // in the paragraph's line list
    uint16_t BoxIndex = 0;
    uint32_t Flags = 0;
    int32_t VisualLine = 0;
    int32_t LineNumber = 0;  // 0 = not numbered
    TField* FootnoteRef = nullptr;
    TField* EndnoteRef = nullptr;
    // Owned heap block, read through X. Built: Positions[0] the room in bytes, then CharCount + 1 x positions as
    // 32-bit values. Packed: -Positions[0] the room in bytes, Positions[1] the smallest x, then CharCount + 1
    // 16-bit offsets from it.
    // invariant: Positions[0] >= 4 * (CharCount + 1), or -Positions[0] >= 2 * (CharCount + 1) when packed
    int32_t* Positions = nullptr;
};

void InitLinePool();
// A line from the pool continuing the paragraph's last line (or starting its stream), flags lfFresh.
TLine* AcquireLine(TPar& par);
// Back to the pool (destroyed while the heap is above its ceiling).
void ReleaseLine(TLine* line);
void TrimLinePool();
int PooledLineCount();
// Lines acquired since the start: the line-building work, which the layout tests count.
int64_t AcquiredLineCount();

// The bytes of a paragraph's content stream still to be laid out.
struct TStreamCursor {
    const uint8_t* p;
    int32_t remaining;
};

// The line-breaking engine's entries. build lays out one line from the cursor and advances it by the line's
// StreamLength; calcHeight sets Height. A null entry keeps the fallback (the rest of the stream as one line, no
// height).
struct TLineBuilderServices {
    void (*build)(TLine& line, TStreamCursor& cursor, TBandContext* band) = nullptr;
    void (*calcHeight)(TLine& line) = nullptr;
};

// widths[i] = positions[i + 1] - positions[i] for i < n.
void PositionsToWidths(const int32_t* positions, int32_t* widths, int32_t n);
// The paragraph's display widths (pixels at the zoom, one per character; valid on lines with
// lfDisplayWidthsValid); nil before the first display measuring.
const uint16_t* CachedDisplayWidths(const TPar& par);

// A line's placement, kept while its paragraph is laid out again so unchanged lines keep their place.
class TPaginatedLineInfo : public TObject {
public:
    explicit TPaginatedLineInfo(const TLine& line);
    // Box, index in the box, top and line number back; the saved placement flags ORed in; not the height.
    void RestoreLine(TLine& line) const;

    TBox* Box;
    int32_t Top;
    uint16_t BoxIndex;
    uint32_t Flags;
    int32_t Height;
    int32_t LineNumber;
};
