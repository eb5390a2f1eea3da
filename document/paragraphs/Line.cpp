// The line record's pool and the fallback layout used until the line-breaking engine is installed.
#include "document/paragraphs/Line.h"

#include <algorithm>
#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/paragraphs/LineServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "foundation/runtime/Heap.h"
#include "foundation/List.h"

namespace {

constexpr int kLinePoolSlots = 32768;
constexpr int kTrimmedPoolSlots = 32;

TList* gLineSlots = nullptr;  // its Count is the pool's capacity
int gPooledLines = 0;         // the pooled lines occupy slots 0 .. gPooledLines - 1

int64_t gAcquiredLines = 0;  // never reset: callers compare two readings

// A line leaving its box leaves no dangling entry in the box's line list. Where the box can be asked, only an
// entry that is this very line is cleared: another line's entry stays, whatever the stale index says.
void ClearBoxSlot(TLine& line) {
    const TModelLayoutServices& queries = Answers<TModelLayoutServices>();
    if (line.Box && queries.clearBoxSlot && (!queries.boxLine || queries.boxLine(*line.Box, line.BoxIndex) == &line))
        queries.clearBoxSlot(*line.Box, line.BoxIndex);
    line.Box = nullptr;
}

constexpr int32_t kWidestPageTwips = 31680;  // 22 inches
constexpr int32_t kPositionStep = 32;         // the long form's room, as the builder grows it

uint16_t* PackedOffsets(int32_t* block) {
    return reinterpret_cast<uint16_t*>(block + 2);
}

}  // namespace

// Most lines hold tens of characters, so the builder's room (512 bytes at least, grown by half) is mostly idle
// once the line is done; 16-bit offsets halve what remains. A new block rather than a shrink in place: the
// freed building block is reused by the next line built, where the shrunk tails would be left between blocks.
void TLine::Pack() {
    if (!Positions || Positions[0] < 0 || CharCount < 0) return;
    const int32_t n = CharCount + 1;
    const int32_t* xs = Positions + 1;
    int32_t low = xs[0], high = xs[0];
    for (int32_t k = 1; k < n; ++k) {
        low = std::min(low, xs[k]);
        high = std::max(high, xs[k]);
    }
    int32_t* block;
    if (Width <= kWidestPageTwips && static_cast<int64_t>(high) - low <= 0xFFFF) {
        const int32_t room = (2 * n + 3) & ~3;
        block = static_cast<int32_t*>(MemAlloc(static_cast<size_t>(room) + 8));
        block[0] = -room;
        block[1] = low;
        uint16_t* offsets = PackedOffsets(block);
        for (int32_t k = 0; k < n; ++k) offsets[k] = static_cast<uint16_t>(xs[k] - low);
    } else {
        const int32_t room = (4 * n + kPositionStep - 1) / kPositionStep * kPositionStep;
        if (room >= Positions[0]) return;
        block = static_cast<int32_t*>(MemAlloc(static_cast<size_t>(room) + 4));
        block[0] = room;
        std::memcpy(block + 1, xs, 4 * static_cast<size_t>(n));
    }
    MemFree(Positions);
    Positions = block;
}

void TLine::Unpack() {
    if (!Positions || Positions[0] >= 0) return;
    const int32_t n = std::max(CharCount + 1, 1);
    const int32_t room = (4 * n + kPositionStep - 1) / kPositionStep * kPositionStep;
    auto* block = static_cast<int32_t*>(MemAlloc(static_cast<size_t>(room) + 4));
    block[0] = room;
    const int32_t low = Positions[1];
    const uint16_t* offsets = PackedOffsets(Positions);
    const int32_t stored = -Positions[0] / 2;
    for (int32_t k = 0; k < n; ++k) block[k + 1] = k < stored ? low + offsets[k] : low;
    MemFree(Positions);
    Positions = block;
}

int32_t TLine::PositionBytes() const {
    if (!Positions) return 0;
    return Positions[0] >= 0 ? 4 + Positions[0] : 8 - Positions[0];
}

TLine::~TLine() {
    MemFree(Positions);
    ClearBoxSlot(*this);
}

void InitLinePool() {
    if (gLineSlots) return;
    gLineSlots = new TList;
    gLineSlots->SetCount(kLinePoolSlots);
    gPooledLines = 0;
}

TLine* AcquireLine(TPar& par) {
    ++gAcquiredLines;
    TLine* line;
    if (gPooledLines > 0) {
        line = static_cast<TLine*>((*gLineSlots)[--gPooledLines]);
        line->LineNumber = 0;
        line->FootnoteRef = line->EndnoteRef = nullptr;
    } else {
        line = new TLine;
    }
    const int n = par.GetLineCount();
    if (n > 0) {
        const TLine* last = par.GetLine(n - 1);
        line->StreamOffset = last->StreamOffset + last->StreamLength;
        line->FirstChar = last->FirstChar + last->CharCount;
    } else {
        line->StreamOffset = line->FirstChar = 0;
    }
    line->StreamLength = line->CharCount = 0;
    line->FormatIndex = 0;  // TLine::Build interns the measuring format in effect at the line start
    line->Flags = lfFresh;
    line->Par = &par;
    return line;
}

void ReleaseLine(TLine* line) {
    if (!line) return;
    if (HeapAboveCeiling()) {
        delete line;
        return;
    }
    ClearBoxSlot(*line);
    MemFree(line->Positions);
    line->Positions = nullptr;
    if (!gLineSlots) InitLinePool();
    if (gLineSlots->Count() <= gPooledLines) gLineSlots->SetCount(gPooledLines * 2);
    gLineSlots->At(gPooledLines++) = line;
}

void TrimLinePool() {
    if (!gLineSlots) return;
    for (int i = 0; i < gPooledLines; ++i) delete static_cast<TLine*>((*gLineSlots)[i]);
    gPooledLines = 0;
    gLineSlots->SetCount(kTrimmedPoolSlots);
}

int PooledLineCount() {
    return gPooledLines;
}

int64_t AcquiredLineCount() {
    return gAcquiredLines;
}

TPaginatedLineInfo::TPaginatedLineInfo(const TLine& line)
    : Box(line.Box),
      Top(line.Top),
      BoxIndex(line.BoxIndex),
      Flags(line.Flags),
      Height(line.Height),
      LineNumber(line.LineNumber) {}

void TPaginatedLineInfo::RestoreLine(TLine& line) const {
    line.Box = Box;
    line.BoxIndex = BoxIndex;
    line.Top = Top;
    line.LineNumber = LineNumber;
    line.Flags |= Flags & lfPlacementFlags;
}
