// A paragraph's lines: laying out (driving the line-breaking engine), finding the line of a character, the
// indent of a line, and moving the content aside while it is changed tentatively.
//
// The line-breaking engine plugs in through SetLineBuilder (Line.h). Until it does, each call lays the rest of
// the stream out as one line, so the line bookkeeping (offsets, character counts, the pool) works end to end.
//
// Beside floating shapes the lines are laid out band by band (BuildInBands): a band is a horizontal strip at
// the next line's top; its free segments are filled left to right, each segment one line that the engine fits
// into the band (ShapeBands.h), until the band's right limit. A band that receives no line moves down to the
// first place where the text fits between the obstacles; once every obstacle lies above the band, the rest of
// the paragraph is laid out as usual.
#include <algorithm>
#include <climits>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Heap.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"
#include "layout/flow/ShapeBands.h"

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
    if (Answers<TLineBuilderServices>().build) {
        const int32_t before = cursor.remaining;
        Answers<TLineBuilderServices>().build(line, cursor, band);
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
    THandle dropCap = kNoHandle;
    int32_t end = par.Content.Length();
    ForEachFieldMark(par.Content.Data(), par.Content.Length(), [&](const TFieldMark& mark) {
        const auto handle = static_cast<THandle>(mark.handle);
        if (mark.start) {
            if (dropCap == kNoHandle && mark.charPos == 0) {
                const TFieldInfo info = FieldInfoOf(mark.handle);
                if (info.field && info.kind == kKindDropCap) dropCap = handle;
            }
            return true;
        }
        if (handle != dropCap) return true;
        end = par.CharToStreamOffset(mark.charPos);
        return false;
    });
    return end;
}

constexpr int kMaxBandSteps = 100000;  // bands and probes of one paragraph; a bound, never reached in practice

// The indent of the line starting at the character, in twips (GetLineIndentPixels without the zoom).
int32_t LineIndentTwips(const TPar& par, int32_t lineStart) {
    const int32_t left = par.Format.LeftIndent, firstLine = par.Format.FirstIndent;
    const bool firstLineIndent = lineStart == 0 || par.OnlyBreaksBefore(lineStart);
    int32_t twips = left + (firstLineIndent ? firstLine : 0);
    if (par.Doc && (par.Doc->ViewMode == vmNormal || par.Doc->ViewMode == vmWeb) && !(par.Flags & pfAuxiliary)) {
        const int32_t m = std::min(left, left + firstLine);
        if (m < 0) twips -= m;
    }
    return twips;
}

int32_t NextCharIndex(const TPar& par) {
    const int n = par.GetLineCount();
    if (n == 0) return 0;
    const TLine* last = par.GetLine(n - 1);
    return last->FirstChar + last->CharCount;
}

TLine* AppendLine(TPar& par, int32_t width) {
    TLine* line = AcquireLine(par);
    line->Width = width;
    line->Index = line->VisualLine = par.Lines->Count();
    par.Lines->Add(line);
    return line;
}

bool AllObstaclesAbove(const TBandContext& band) {
    for (int i = 0; i < band.ObstacleCount(); ++i)
        if (band.Obstacle(i).bottom > band.bandTop) return false;
    return true;
}

// x pushed right past every obstacle that contains the point (x, y), again while it lands in another.
int32_t PushPastObstacles(const TBandContext& band, int32_t x, int32_t y) {
    for (int guard = 0; guard <= band.ObstacleCount(); ++guard) {
        bool moved = false;
        for (int i = 0; i < band.ObstacleCount(); ++i) {
            const TRect& o = band.Obstacle(i);
            if (o.left <= x && x < o.right && o.top <= y && y < o.bottom) {
                x = o.right;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return x;
}

// A band that took no line: from the nearest obstacle bottom below the band top downwards, the first y where a
// probe as wide as the text that did not fit (and as high as the band) fits between the obstacles, moving right
// past the obstacles it meets; where nothing fits before the right limit, down by the least distance to an
// obstacle bottom met. The band top and the x found; false when no obstacle lies below the band top.
bool MoveBandDown(TBandContext& band, int32_t indent, int32_t& x) {
    int32_t y = INT_MAX;
    for (int i = 0; i < band.ObstacleCount(); ++i)
        if (band.Obstacle(i).bottom > band.bandTop) y = std::min(y, band.Obstacle(i).bottom);
    if (y == INT_MAX) return false;
    const int32_t width = std::max(band.segmentWidth, 1), height = std::max(band.bandHeight, 1);
    for (int step = 0; step < kMaxBandSteps; ++step) {
        TRect probe{indent, y, indent + width, y + height};
        int32_t down = INT_MAX;
        bool fits = false;
        for (int guard = 0; guard <= band.ObstacleCount(); ++guard) {
            int hit = -1;
            for (int i = 0; i < band.ObstacleCount() && hit < 0; ++i)
                if (RectsMeet(probe, band.Obstacle(i))) hit = i;
            if (hit < 0) {
                fits = probe.left < band.rightLimit;
                break;
            }
            const TRect& o = band.Obstacle(hit);
            down = std::min(down, o.bottom - y);
            probe.left = o.right;
            probe.right = probe.left + width;
            if (probe.right > band.rightLimit) break;
        }
        if (fits) {
            band.bandTop = y;
            x = probe.left;
            return true;
        }
        if (down == INT_MAX || down <= 0) return false;
        y += down;
    }
    return false;
}

// The lines of a paragraph beside floating shapes (the stream from the cursor on), band by band.
void BuildInBands(TPar& par, TStreamCursor& cursor, int32_t width, TBandContext& band) {
    band.rightLimit = width;
    bool lastBandEmpty = false;  // the band before took no line and moved down
    bool haveX = false;          // ... and found where the next segment starts
    int32_t x = 0;
    for (int steps = 0; cursor.remaining > 0; ++steps) {
        if (AllObstaclesAbove(band) || steps > kMaxBandSteps) {
            for (bool first = true; cursor.remaining > 0; first = false) {
                TLine* line = AppendLine(par, width);
                if (first && lastBandEmpty) {
                    line->Flags |= lfSegment;
                    line->Top = band.bandTop;
                }
                BuildOne(*line, cursor, nullptr);
            }
            return;
        }
        band.StartBand(band.bandTop);
        if (!haveX) x = PushPastObstacles(band, LineIndentTwips(par, NextCharIndex(par)), band.bandTop);
        haveX = false;
        const int firstOfBand = par.Lines->Count();
        band.nextX = x;
        while (cursor.remaining > 0 && band.nextX < band.rightLimit) {
            const int32_t segmentX = band.nextX;
            const bool firstSegment = par.Lines->Count() == firstOfBand;
            const int count = par.Lines->Count();
            const int32_t previousVisual = count > 0 ? par.GetLine(count - 1)->VisualLine : -1;
            TLine* line = AppendLine(par, width);
            line->Top = band.bandTop;
            line->Flags |= lfInBand | lfSegment | (firstSegment ? lfFirstSegment : 0u);
            line->VisualLine = firstSegment ? previousVisual + 1 : previousVisual;
            band.StartSegment(segmentX);
            band.nextX = kBandNoNextX;  // the engine tells where the next segment may start
            const int32_t before = cursor.remaining;
            Answers<TLineBuilderServices>().build(*line, cursor, &band);
            if (cursor.remaining < before) continue;
            // The segment took nothing (its word moves on whole): it goes, and so does its rectangle.
            par.Lines->DeleteLast();
            ReleaseLine(line);
            band.segments.SetSize(band.segments.Length() - static_cast<int32_t>(sizeof(TRect)));
            if (band.nextX <= segmentX) break;  // no way forward in this band
        }
        if (par.Lines->Count() == firstOfBand) {
            par.Flags |= pfBesideShape;
            haveX = MoveBandDown(band, LineIndentTwips(par, NextCharIndex(par)), x);
            if (!haveX) {  // no place found: below the lowest obstacle the rest goes on as usual
                for (int i = 0; i < band.ObstacleCount(); ++i)
                    band.bandTop = std::max(band.bandTop, band.Obstacle(i).bottom);
            }
            lastBandEmpty = true;
            continue;
        }
        lastBandEmpty = false;
        // The band is done: the next one starts below it; each segment may use the room up to the next obstacle,
        // and all take the band's tallest metrics.
        const int bandLines = par.Lines->Count() - firstOfBand;
        uint16_t ascent = 0, plainAscent = 0, descent = 0;
        for (int k = 0; k < bandLines; ++k) {
            const TLine* line = par.GetLine(firstOfBand + k);
            ascent = std::max(ascent, line->Ascent);
            plainAscent = std::max(plainAscent, line->PlainAscent);
            descent = std::max(descent, line->Descent);
        }
        for (int k = 0; k < bandLines && k < band.SegmentCount(); ++k) {
            TLine* line = par.GetLine(firstOfBand + k);
            TRect room = band.Segment(k);
            room.right = band.rightLimit;
            if (room.bottom <= room.top) room.bottom = room.top + 1;
            int32_t right = band.rightLimit;
            for (int i = 0; i < band.ObstacleCount(); ++i)
                if (band.Obstacle(i).left >= room.left && RectsMeet(room, band.Obstacle(i)))
                    right = std::min(right, band.Obstacle(i).left);
            line->Width = right;
            line->Ascent = ascent;
            line->PlainAscent = plainAscent;
            line->Descent = descent;
        }
        const TRect& first = band.Segment(0);
        band.bandTop = std::max(first.bottom, first.top + 1);
    }
}

// The first and last visual lines of a paragraph laid out in bands receive the space above and below.
void MarkFirstAndLastVisualLines(TPar& par) {
    const int n = par.GetLineCount();
    if (n == 0) return;
    const TLine* first = par.GetLine(0);
    if (first->Flags & lfInBand)
        for (int i = 0; i < n && par.GetLine(i)->VisualLine == first->VisualLine; ++i)
            par.GetLine(i)->Flags |= lfFirstVisual;
    const TLine* last = par.GetLine(n - 1);
    if (last->Flags & lfInBand)
        for (int i = n - 1; i >= 0 && par.GetLine(i)->VisualLine == last->VisualLine; --i) {
            par.GetLine(i)->Flags |= lfLastVisual;
            if (par.GetLine(i)->Flags & lfFirstSegment) break;
        }
}

// A segment line whose full-width strip meets an obstacle runs beside a shape.
bool StripMeetsObstacle(const TLine& line, const TBandContext& band) {
    const TRect strip{0, line.Top, INT_MAX, line.Top + std::max(line.Height, 1)};
    for (int i = 0; i < band.ObstacleCount(); ++i)
        if (RectsMeet(strip, band.Obstacle(i))) return true;
    return false;
}

// As the flow does: a box narrower than the indents still gives a line of some width.
int32_t LineWidthFor(const TPar& par, int32_t width) {
    int32_t right = par.Format.RightIndent;
    if (right < 0 && par.Doc && (par.Doc->ViewMode == vmNormal || par.Doc->ViewMode == vmWeb)) right = 0;
    return std::max(width - right, 1);
}

}  // namespace

void TPar::ResetLayout(bool layOut, int32_t width) {
    if (!layOut) {
        DropLayout();
        return;
    }
    ReleaseLines();
    NormalizeContent();
    const int32_t lineWidth = LineWidthFor(*this, width);
    BuildLines(0, lineWidth, nullptr);
    // From line 0 a drop-cap paragraph gets its drop-cap line alone; the flow builds the rest around the drop
    // cap's box. Laid out here, without a box, the rest follows at once: a paragraph marked laid out holds all
    // its text.
    if (GetLineCount() == 1 && (GetLine(0)->Flags & lfDropCap)) BuildLines(1, lineWidth, nullptr);
    Flags |= pfLaidOut;
}

// Normalising after an edit changes nothing before the item of the edit's first character, so the kept lines'
// stream offsets still hold; the builder takes the format at the first rebuilt line from the stream.
void TPar::RebuildLinesFrom(int first, int32_t width) {
    if (first <= 0 || first >= GetLineCount() || (Flags & pfStartsWithDropCap)) {
        ResetLayout(true, width);
        return;
    }
    NormalizeContent();
    BuildLines(first, LineWidthFor(*this, width), nullptr);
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
        if (Answers<TLineBuilderServices>().calcHeight) Answers<TLineBuilderServices>().calcHeight(*line);
        return;
    }
    if (band && band->ObstacleCount() > 0 && Answers<TLineBuilderServices>().build) {
        BuildInBands(*this, cursor, width, *band);
        MarkFirstAndLastVisualLines(*this);  // before the heights: alignment and the space after read the marks
    } else {
        while (cursor.remaining > 0) BuildOne(*AppendLine(*this, width), cursor, nullptr);
    }
    for (int i = first; i < Lines->Count(); ++i) {
        TLine* line = GetLine(i);
        if (Answers<TLineBuilderServices>().calcHeight) Answers<TLineBuilderServices>().calcHeight(*line);
        if (band && (line->Flags & lfSegment) && StripMeetsObstacle(*line, *band)) Flags |= pfBesideShape;
    }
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
    ContentSerial = NextContentSerial();
    MemFree(WidthCache);
    WidthCache = nullptr;
}

TParSavedContent::~TParSavedContent() {
    if (!lines) return;
    for (int i = 0; i < lines->Count(); ++i) ReleaseLine(static_cast<TLine*>((*lines)[i]));
    delete lines;
}
