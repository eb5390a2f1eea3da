// A laid-out line of a paragraph and the line pool; what a paragraph's layout asks of the line-breaking engine.
//
// The record carries what the document model and the flow read and write. Measuring and breaking
// (TLine.Build and TLine.CalcHeight) belong to the line-breaking engine, which plugs in through
// SetLineBuilder; until it does, a paragraph is laid out as one line holding its whole stream.
#pragma once
#include <cstdint>

#include "foundation/Object.h"

class TBox;
class TField;
class TPar;
struct TBandContext;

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
};

class TLine : public TObject {
public:
    ~TLine() override;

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
    TBox* Box = nullptr;  // nil while unplaced
    int32_t Index = 0;    // in the paragraph's line list
    uint16_t BoxIndex = 0;
    uint32_t Flags = 0;
    int32_t VisualLine = 0;
    int32_t LineNumber = 0;  // 0 = not numbered
    TField* FootnoteRef = nullptr;
    TField* EndnoteRef = nullptr;
    int32_t* Positions = nullptr;  // owned heap block: capacity in bytes, then CharCount + 1 x positions
};

void InitLinePool();
// A line from the pool continuing the paragraph's last line (or starting its stream), flags lfFresh.
TLine* AcquireLine(TPar& par);
// Back to the pool (destroyed while the heap is above its ceiling).
void ReleaseLine(TLine* line);
void TrimLinePool();
int PooledLineCount();

// The bytes of a paragraph's content stream still to be laid out.
struct TStreamCursor {
    const uint8_t* p;
    int32_t remaining;
};

// The line-breaking engine's entries. build lays out one line from the cursor and advances it by the line's
// StreamLength; calcHeight sets Height. A null entry keeps the fallback (the rest of the stream as one line, no
// height).
struct TLineBuilder {
    void (*build)(TLine& line, TStreamCursor& cursor, TBandContext* band) = nullptr;
    void (*calcHeight)(TLine& line) = nullptr;
};
// Returns the previous builder.
TLineBuilder SetLineBuilder(const TLineBuilder& builder);
const TLineBuilder& LineBuilder();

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
