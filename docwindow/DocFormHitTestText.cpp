// The text under the point: the line of the line box, the character boundary nearest the point (a tie goes to
// the later one), the character cell, the zone left of the text with its list label and collapse marker, and
// an inline object with its sizing handles.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormHitTestSteps.h"
#include "docwindow/DocHitTest.h"
#include "foundation/Constants.h"
#include "foundation/FormatRec.h"
#include "foundation/numbers/Units.h"
#include "layout/boxes/Box.h"
#include "layout/view/CollapsedOutline.h"

namespace doc_hit {

namespace {

// Two steps: the unit conversion ignores zoom, so the vertical zoom is applied to its result.
int32_t Zoomed(const TDoc& doc, int32_t docUnits) {
    return doc.ScaleByZoomY(DocUnitsToPixelsUnzoomed(docUnits));
}

// The line's content origin in view pixels: its box's origin inside the box's insets.
TPoint32 LineOrigin(const TLine& line) {
    const TBox* box = line.Box;
    return box->PointToView(TPoint32{box->ViewInsets.left, box->ViewInsets.top});
}

// The last boundary a point on the line may land on: before the paragraph mark or a closing break.
int32_t LastBoundary(const TLine& line) {
    // An empty line has no character to step back over; without this test the subtraction below
    // could give -1.
    if (line.CharCount == 0 || !line.Par) return line.CharCount;
    const int32_t end = line.FirstChar + line.CharCount;
    // A line that reaches the paragraph's end holds the mark as its last character. With FirstChar
    // 10, CharCount 5 and 15 characters in the paragraph, the last boundary is 4, not 5.
    if (end >= line.Par->GetCharCount()) return line.CharCount - 1;
    return line.EndsWithBreak() ? line.CharCount - 1 : line.CharCount;
}

// From the last line up, the first whose top is at or above y (the box's first line otherwise); then, of a
// visual line split around floating shapes, the segment under x.
TLine* ChooseLine(TDoc& doc, TBox& box, int32_t x, int32_t y) {
    // x and y are pixels from the box's content origin. With line tops at 0, 20 and 40 and y = 25,
    // the walk passes the third line and stops at the second; a y below the last line gives the
    // last line.
    TLine* chosen = nullptr;
    for (int i = box.LineCount() - 1; i >= 0; --i) {
        TLine* line = box.GetLine(i);
        if (!line || !line->Par) continue;
        chosen = line;
        if (doc.TwipsToPixelsY(line->Top) <= y) break;
    }
    if (!chosen || !(chosen->Flags & lfSegment)) return chosen;
    const TLine* firstSeg = chosen->FirstSegment();
    const TLine* lastSeg = chosen->LastSegment();
    // The loop below indexes this box's lines from the first segment's BoxIndex to the last one's,
    // so both ends must lie in this box.
    if (!firstSeg || !lastSeg || firstSeg->Box != &box || lastSeg->Box != &box) return chosen;
    TLine* best = nullptr;
    for (int i = firstSeg->BoxIndex; i <= lastSeg->BoxIndex; ++i) {
        TLine* seg = box.GetLine(i);
        if (!seg || !seg->Par) continue;
        // Segments go left to right and the last one starting at or before x wins. The first
        // usable one is taken without the test, so a point left of them still gets a segment.
        if (!best || doc.ScaleByZoomY(seg->GetCharX(0)) <= x) best = seg;
    }
    return best ? best : chosen;
}

TLine* CaretLineOf(TDoc& doc, TDocPosRec& pos) {
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return nullptr;
    TPar* par = doc.GetPar(pos.ParIndex);
    const int n = par->GetLineCount();
    if (n == 0) return nullptr;
    int i = pos.LineIndex;
    // A LineIndex outside the paragraph's lines means it is not known, so the line is looked up
    // from the character. The caller's pos is left as it was.
    if (i < 0 || i >= n) i = par->GetLineOfChar(pos.CharIndex, kLineToLookUp, false);
    if (i < 0 || i >= n) return nullptr;
    TLine* line = par->GetLine(i);
    // HitText and LineOrigin go through the line's box, so a line without one is refused here.
    return line && line->Box ? line : nullptr;
}

// Handles of a selected inline picture: of the squares holding the point, the one whose centre is nearest; a
// tie goes to the higher number.
uint8_t InlineHandleAt(const TRect& r, int32_t x, int32_t y) {
    // xs and ys are the left and top edges of p-pixel squares lying inside the picture's corners
    // and edges.
    const int32_t p = DocHitMetrics().InlineHandle, h = p / 2;
    const int32_t xs[3] = {r.left, (r.left + r.right) / 2 - h, r.right - p};
    const int32_t ys[3] = {r.top, (r.top + r.bottom) / 2 - h, r.bottom - p};
    // Column and row (0 left/top, 1 middle, 2 right/bottom) of handles 1 to 8.
    static const int kColumn[8] = {0, 1, 2, 0, 2, 0, 1, 2};
    static const int kRow[8] = {0, 0, 0, 1, 1, 2, 2, 2};
    uint8_t best = 0;
    int32_t bestDistance = INT_MAX;
    for (int j = 1; j <= 8; ++j) {
        // The hit square is twice the handle's size and reaches h further out. With p = 8 and
        // r.left = 100, handle 1 answers from x = 96 to 111, centred on 104. On a small picture
        // these squares overlap, hence the distance test.
        const int32_t ax = xs[kColumn[j - 1]] - h, ay = ys[kRow[j - 1]] - h;
        if (!InRect(x, y, ax, ay, ax + 2 * p, ay + 2 * p)) continue;
        const int32_t d = std::abs(x - (ax + p)) + std::abs(y - (ay + p));
        if (d <= bestDistance) {
            bestDistance = d;
            best = static_cast<uint8_t>(j);
        }
    }
    // 0 means that no handle holds the point.
    return best;
}

// charX is the left edge of the object's character, in pixels from the line's origin. The caller
// must have set CharPos and OnSelection already, as both are read here.
void HitInlineObject(THitState& s, TLine& line, const TPoint32& origin, int32_t charX) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    auto* shape = dynamic_cast<TShape*>(doc.GetShapeAt(rec.CharPos));
    rec.InlineShape = shape;
    if (!shape) return;
    int32_t hs = 100, vs = 100;
    shape->GetScale(hs, vs);
    // The scale is in percent: a natural width of 1440 twips at 50 gives 720 twips before the
    // conversion to pixels.
    const int32_t width = doc.TwipsToPixelsX(MulDiv(shape->Props->NaturalWidth, hs, 100));
    const int32_t height = doc.TwipsToPixelsY(MulDiv(shape->Props->NaturalHeight, vs, 100));
    int32_t offset = 0;
    {
        // The flag is needed just for this format look-up, so the block ends its scope before the
        // geometry is worked out.
        TStateFlagScope fieldBounds(doc, sfIgnoreFieldBounds, true);
        TCharFormatRec format{};
        TDocPosRec after = rec.CharPos;
        ++after.CharIndex;
        doc.GetCharFormatAtPos(after, format);
        // The offset is in points, 20 twips each: 3 becomes 60 twips. An undefined offset counts
        // as 0.
        if (format[cpOffset] != kUndefined) offset = doc.TwipsToPixelsY(format[cpOffset] * 20);
    }
    // Top and space above are twips but the ascent is in document units, so each part is converted
    // by its own route before adding.
    const int32_t baseline = doc.TwipsToPixelsY(line.Top + line.GetSpaceAbove()) + Zoomed(doc, line.Ascent);
    // View y grows downwards, so a positive offset raises the object above the baseline.
    const int32_t bottom = baseline - offset;
    rec.InlineRect = TRect{origin.x + charX, origin.y + bottom - height, origin.x + charX + width, origin.y + bottom};
    if (!s.atCaret && rec.OnSelection && doc.IsSingleShapeSelected() && !shape->Props->FitToPage &&
        !shape->IsHorizontalLine())
        rec.InlineHandle = InlineHandleAt(rec.InlineRect, s.vx, s.vy);
}

}  // namespace

// Picks the line, finds boundary j at or right of the point, then derives from it the character
// cell, caret position, web address and inline object. In caret mode rec.Pos is the input;
// otherwise rec.LineBox must be set. An early return leaves the remaining fields of rec as they
// were.
void HitText(THitState& s) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    TLine* line = nullptr;
    if (s.atCaret) {
        line = CaretLineOf(doc, rec.Pos);
    } else {
        const TPoint32 o =
            rec.LineBox->PointToView(TPoint32{rec.LineBox->ViewInsets.left, rec.LineBox->ViewInsets.top});
        line = ChooseLine(doc, *rec.LineBox, s.vx - o.x, s.vy - o.y);
        if (line) {
            rec.Pos.ParIndex = line->Par->Index;
            rec.Pos.LineIndex = line->Index;
        }
    }
    if (!line || !line->Box) return;
    TPar& par = *line->Par;
    const TPoint32 origin = LineOrigin(*line);
    const int32_t first = line->FirstChar;
    // A line of n characters has n + 1 boundaries; the last is the right edge of its last
    // character.
    std::vector<int32_t> xs(static_cast<size_t>(line->CharCount) + 1);
    for (int32_t k = 0; k <= line->CharCount; ++k) xs[static_cast<size_t>(k)] = doc.ScaleByZoomY(line->GetCharX(k));
    auto X = [&xs](int32_t k) { return xs[static_cast<size_t>(k)]; };

    rec.InLineWidth = 1;
    int32_t x = 0;
    if (!s.atCaret) {
        // XInLine keeps the true distance, while x is clamped below to the text so that the
        // boundary search works for points outside it.
        x = rec.XInLine = s.vx - origin.x;
        const int32_t firstX = X(0), endX = X(LastBoundary(*line));
        if (x > endX) {
            x = endX;
            rec.InLineWidth = 0;
        } else if (x < firstX) {
            // The label and marker tests need the distance from before the clamp.
            const int32_t pointX = x;
            x = firstX;
            rec.InLineWidth = 0;
            const bool labelled = line->HasListLabel();
            const int32_t tolerance = DocHitMetrics().TextLeftTolerance / (labelled ? 2 : 1);
            if (pointX < firstX - tolerance) {
                rec.LeftOfText = 1;
                int32_t labelWidth = 0;
                if (labelled && par.ListLabel->GetLineCount() > 0) {
                    TLine* label = par.ListLabel->GetLine(0);
                    labelWidth = doc.ScaleByZoomY(label->GetCharX(label->CharCount) - label->GetCharX(0));
                    // With text starting at 40 and a label 15 wide, points right of 25 are in the
                    // label, provided they are also beyond the tolerance.
                    rec.InListLabel = firstX - labelWidth < pointX ? 1 : 0;
                }
                // The marker's zone is two marker widths left of the label, or of the text when
                // there is no label. With the same numbers and a marker of 10, it holds points
                // from 6 to 25.
                if (!rec.InListLabel && line->IsLabelLine() && IsCollapsibleHeading(doc, par.Index) &&
                    pointX > firstX - labelWidth - 2 * DocHitMetrics().CollapseMarker)
                    rec.OnCollapseMarker = 1;
            }
        }
        const int32_t y = s.vy - origin.y - doc.TwipsToPixelsY(line->Top);
        // Both ends count, unlike in InRect.
        rec.InLineHeight = y >= 0 && y <= line->GetPixelHeight() ? 1 : 0;
    } else {
        rec.InLineHeight = 1;
    }

    int32_t j = -1;
    if (s.atCaret) {
        // A caret outside this line leaves j at -1, and the step ends below.
        const int32_t at = rec.Pos.CharIndex - first;
        if (at >= 0 && at <= line->CharCount) j = at;
    } else {
        for (int32_t k = 0; k <= line->CharCount; ++k)
            if (X(k) >= x) {
                j = k;
                break;
            }
    }
    if (j < 0) return;

    if (s.atCaret) {
        rec.CharPos = rec.Pos;
        rec.OnSelection = doc.HasSelection() ? 1 : 0;
    } else {
        // With boundaries at 0, 10 and 20 and x = 13, j is 2: the point is in character 1, and
        // boundary 1 is nearer (3 against 7). At x = 10 exactly, j is 1 and the cell is character
        // 1, with no step back.
        rec.CharPos = TDocPosRec{par.Index, first + j - (j > 0 && x < X(j) ? 1 : 0), 0, line->Index};
        if (rec.InLineHeight && rec.InLineWidth && doc.IsPosSelected(rec.CharPos)) {
            const int32_t lineEnd = first + line->CharCount;
            // A selected position is not enough: some range must also start in another paragraph
            // or before this line's end.
            for (int i = 0; i < doc.Selection->GetCount(); ++i) {
                const TDocPosRec& start = doc.Selection->GetRange(i)->StartPos;
                if (start.ParIndex != par.Index || start.CharIndex < lineEnd) {
                    rec.OnSelection = 1;
                    break;
                }
            }
        }
        const bool nearerBefore = j > 0 && x - X(j - 1) < X(j) - x;
        rec.Pos.CharIndex = first + j - (nearerBefore ? 1 : 0);
    }

    rec.PrevCharPos = rec.Pos;
    // This is the character ending at boundary j, not at the nearest boundary, so it can differ
    // from the one before rec.Pos. A space is reported as kSpaceBeforeHit instead of its index.
    const int32_t prev = j > 0 ? first + j - 1 : first;
    rec.PrevCharPos.CharIndex = prev < par.GetCharCount() && par.GetCharClass(prev) == ' ' ? kSpaceBeforeHit : prev;

    doc.GetUrlAt(rec.Pos, rec.WebAddress);
    const TWordRec& url = rec.WebAddress;
    // The boundary after the address's last character is outside it: an address at 5 of length 10
    // counts up to 14.
    rec.OnWebAddress =
        rec.InLineHeight && rec.InLineWidth && url.Length >= 1 && rec.Pos.CharIndex < url.Pos.CharIndex + url.Length;

    const int32_t cell = rec.CharPos.CharIndex - first;
    // This must be tested before X(cell), which indexes xs without a check.
    const bool cellOnLine = cell >= 0 && cell <= line->CharCount;
    if (rec.InLineHeight && rec.InLineWidth && cellOnLine && (s.atCaret || x > X(cell)) &&
        rec.CharPos.CharIndex < par.GetCharCount() && par.GetCharClass(rec.CharPos.CharIndex) == scAnchoredObject) {
        // Set even when HitInlineObject finds no TShape there; InlineShape is null then.
        rec.OnInlineShape = 1;
        HitInlineObject(s, *line, origin, X(cell));
    }
}

}  // namespace doc_hit
