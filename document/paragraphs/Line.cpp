// The line record's pool and the fallback layout used until the line-breaking engine is installed.
#include "document/paragraphs/Line.h"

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

}  // namespace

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
