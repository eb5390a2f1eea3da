// A paragraph's lines: laying out (driving the line-breaking engine), finding the line of a character, the
// indent of a line, and moving the content aside while it is changed tentatively.
//
// The line-breaking engine plugs in through SetLineBuilder (Line.h). Until it does, each call lays the rest of
// the stream out as one line, so the line bookkeeping (offsets, character counts, the pool) works end to end.
// Bands beside floating shapes are the engine's too: it receives the band and fits each line into it.
#include <algorithm>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParInternal.h"
#include "foundation/Constants.h"
#include "foundation/Heap.h"
#include "foundation/List.h"
#include "foundation/Units.h"

using namespace par_internal;

namespace {

// The fallback builder: the rest of the stream in one line.
void BuildWholeRest(TLine& line, TStreamCursor& cursor) {
    line.CharCount = CountStreamChars(cursor.p, cursor.remaining);
    line.StreamLength = cursor.remaining;
    cursor.p += cursor.remaining;
    cursor.remaining = 0;
}

void BuildOne(TLine& line, TStreamCursor& cursor, TBandContext* band) {
    if (LineBuilder().build) {
        const int32_t before = cursor.remaining;
        LineBuilder().build(line, cursor, band);
        if (cursor.remaining < before) return;
    }
    BuildWholeRest(line, cursor);  // no engine, or it took nothing: never loop on the same bytes
}

bool LineEndsWithBreak(const TPar& par, const TLine& line) {
    if (line.CharCount <= 0) return false;
    const int32_t last = line.FirstChar + line.CharCount - 1;
    if (last >= par.GetCharCount()) return false;
    const uint8_t c = par.GetCharClass(last);
    return c == scColumnBreak || c == scLineBreak || c == scPageBreak;
}

// The end of the drop-cap field's range: the offset of the item of the first character after its end mark.
int32_t DropCapStreamEnd(const TPar& par) {
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    THandle dropCap = kNoHandle;
    int32_t chars = 0;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            chars += run;
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        const THandle value = static_cast<THandle>(RecordValue(p + off));
        if (kind == ckFieldStart && dropCap == kNoHandle && chars == 0) {
            const TFieldInfo info = FieldInfoOf(static_cast<int32_t>(value));
            if (info.field && info.kind == kKindDropCap) dropCap = value;
        } else if (kind == ckFieldEnd && value == dropCap) {
            return par.CharToStreamOffset(chars);
        } else if (IsCharacterKind(kind)) {
            ++chars;
        }
        off += kRecordSize;
    }
    return n;
}

}  // namespace

int TPar::GetLineCount() const {
    return Lines ? Lines->Count() : 0;
}

TLine* TPar::GetLine(int i) const {
    return static_cast<TLine*>((*Lines)[i]);
}

void TPar::ResetLayout(bool layOut, int32_t width) {
    if (Lines) {
        for (int i = 0; i < Lines->Count(); ++i) ReleaseLine(GetLine(i));
        Lines->SetCount(0);
    }
    if (!layOut) {
        ContentChanged();
        return;
    }
    NormalizeContent();
    int32_t right = Format.RightIndent;
    if (right < 0 && Doc && (Doc->ViewMode == vmNormal || Doc->ViewMode == vmWeb)) right = 0;
    BuildLines(0, width - right, nullptr);
    Flags |= pfLaidOut;
}

void TPar::BuildLines(int first, int32_t width, TBandContext* band) {
    if (!Lines) Lines = new TList;
    first = std::clamp(first, 0, Lines->Count());
    if (first == 0) Flags &= static_cast<uint16_t>(~pfBesideShape);
    int32_t start = 0;
    if (first < Lines->Count()) {
        start = GetLine(first)->StreamOffset;
    } else if (first > 0) {
        const TLine* last = GetLine(first - 1);
        start = last->StreamOffset + last->StreamLength;
    }
    start = std::clamp(start, 0, Content.Length());
    for (int i = Lines->Count() - 1; i >= first; --i) ReleaseLine(GetLine(i));
    Lines->SetCount(first);

    TStreamCursor cursor{Content.Data() + start, Content.Length() - start};
    if (first == 0 && (Flags & pfStartsWithDropCap)) {
        // One line over the drop cap alone, unwrapped; the rest of the paragraph comes with a later call from 1.
        TLine* line = AcquireLine(*this);
        line->Width = width;
        line->Index = line->VisualLine = 0;
        line->Flags |= lfDropCap;
        Lines->Add(line);
        TStreamCursor dropCap{cursor.p, std::min(DropCapStreamEnd(*this), cursor.remaining)};
        if (Doc) {
            TStateFlagScope noWrap(*Doc, sfNoWrap, true);
            BuildOne(*line, dropCap, nullptr);
        } else {
            BuildOne(*line, dropCap, nullptr);
        }
        if (LineBuilder().calcHeight) LineBuilder().calcHeight(*line);
        return;
    }
    while (cursor.remaining > 0) {
        TLine* line = AcquireLine(*this);
        line->Width = width;
        line->Index = line->VisualLine = Lines->Count();
        Lines->Add(line);
        BuildOne(*line, cursor, band);
    }
    if (LineBuilder().calcHeight)
        for (int i = first; i < Lines->Count(); ++i) LineBuilder().calcHeight(*GetLine(i));
}

// At a line start the previous line may be meant (the caret at the end of a wrapped line): when the hint
// points before this line and the previous line did not end with a break, or the caller prefers it.
int TPar::GetLineOfChar(int32_t c, int32_t hint, bool preferPrevious) const {
    const int n = GetLineCount();
    if (n == 0) return -1;
    int low = 0, high = n - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (GetLine(mid)->FirstChar <= c)
            low = mid;
        else
            high = mid - 1;
    }
    const int m = low;
    if (m > 0 && c == GetLine(m)->FirstChar && hint < m &&
        (preferPrevious || !LineEndsWithBreak(*this, *GetLine(m - 1))))
        return m - 1;
    return m;
}

bool TPar::IsPlaced() const {
    return (Flags & pfLaidOut) && GetLineCount() > 0 && GetLine(0)->Box != nullptr;
}

// In normal and web view no text starts left of the margin, so a negative indent shifts the whole paragraph.
int32_t TPar::GetLineIndentPixels(int32_t lineStart) const {
    const int32_t zoom = Doc ? Doc->zoom : 100;
    const int32_t left = Format.LeftIndent, firstLine = Format.FirstIndent;
    const bool firstLineIndent = lineStart == 0 || OnlyBreaksBefore(lineStart);
    int32_t pixels = TwipsToPixelsZoomed(left + (firstLineIndent ? firstLine : 0), zoom);
    if (Doc && (Doc->ViewMode == vmNormal || Doc->ViewMode == vmWeb) && !(Flags & pfAuxiliary)) {
        const int32_t m = std::min(left, left + firstLine);
        if (m < 0) pixels += TwipsToPixelsZoomed(-m, zoom);
    }
    return pixels;
}

void TPar::SaveContent(TParSavedContent& saved) {
    saved.lines = Lines;
    Lines = nullptr;
    saved.content.Assign(Content);
    saved.classes.Assign(Classes);
    saved.flags = Flags;
    Flags &= static_cast<uint16_t>(~pfLaidOut);
}

void TPar::RestoreContent(TParSavedContent& saved) {
    if (Lines) {
        for (int i = 0; i < Lines->Count(); ++i) ReleaseLine(GetLine(i));
        delete Lines;
    }
    Lines = saved.lines;
    saved.lines = nullptr;
    Content.Assign(saved.content);
    Classes.Assign(saved.classes);
    saved.content.Clear();
    saved.classes.Clear();
    // The caches may have been rebuilt for the tentative content meanwhile.
    Flags = saved.flags & static_cast<uint16_t>(~(pfWideTextValid | pfWordListValid));
    MemFree(WidthCache);
    WidthCache = nullptr;
}

TParSavedContent::~TParSavedContent() {
    if (!lines) return;
    for (int i = 0; i < lines->Count(); ++i) ReleaseLine(static_cast<TLine*>((*lines)[i]));
    delete lines;
}
