// Laying a range of paragraphs out into a story, cell, header or footer box: paragraph by paragraph into line
// boxes, tables through the table branch, keep-with-next chains taken back whole when they do not fit.
//
// Every tentative step pushes a layout mark (a page checkpoint): a new line box (tag 0), the start of a
// keep-with-next chain (tag 3); the table branch adds its own (tags 1 and 2). A step that fails restores its
// mark and the range start that went with it; a step that holds drops its mark. The loop is bounded by the
// paragraphs of the document: each turn either advances the range or stops.
#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "foundation/Constants.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"

namespace {

// After a collapsed heading the hidden paragraphs are skipped; true when any were.
bool SkipCollapsedSpan(TDoc& doc, TDocRangeRec& range, uint8_t& result) {
    const TModelLayoutServices& services = Answers<TModelLayoutServices>();
    if (!services.collapsedSpanOfPar) return false;
    const int32_t next = range.StartPos.ParIndex;
    if (range.StartPos.CharIndex != 0 || next <= 0 || next >= doc.GetParCount()) return false;
    const TPar* heading = doc.GetPar(next - 1);
    if (heading->Format.InTable > 0 || heading->Format.OutlineLevel >= 9 || heading->Format.OutlineLevel < 0)
        return false;
    int32_t first = 0, last = 0;
    if (!services.collapsedSpanOfPar(doc, next, first, last) || first != next || last < first) return false;
    TDocPosRec after{};
    SetDocPos(last + 1, 0, after);
    if (last + 1 >= doc.GetParCount() || CompareDocPos(after, range.EndPos) >= 0) {
        range.StartPos = range.EndPos;
        result = static_cast<uint8_t>((result & ~frPart) | frAll);
    } else {
        range.StartPos = after;
    }
    const TPar* lastHidden = doc.GetPar(last);
    const bool endsSection = lastHidden->GetCharCount() > 0 &&
                             lastHidden->GetCharClass(lastHidden->GetCharCount() - 1) == scSectionBreak;
    if (endsSection ||
        (last + 1 < doc.GetParCount() && doc.GetSectionOfPar(last + 1) != doc.GetSectionOfPar(last)))
        result |= frSectionBreak;
    return true;
}

// The range start moves to the next paragraph when it stands at the end of its own, never past the range end.
void NormalizeStart(TDoc& doc, TDocRangeRec& range) {
    const int32_t p = range.StartPos.ParIndex;
    if (p < 0 || p >= doc.GetParCount()) return;
    if (range.StartPos.CharIndex < doc.GetPar(p)->GetCharCount()) return;
    TDocPosRec next{};
    SetDocPos(p + 1, 0, next);
    range.StartPos = CompareDocPos(next, range.EndPos) >= 0 ? range.EndPos : next;
}

bool PastChain(const TDocRangeRec& range, int32_t chainLast) {
    if (IsDocRangeEmpty(range)) return true;
    TDocPosRec after{};
    SetDocPos(chainLast + 1, 0, after);
    return CompareDocPos(range.StartPos, after) > 0;
}

// A keep chain taken back to a later row of a table leaves the table box with the rows before it only: that box
// no longer ends the table, and the next box goes on with the rows taken back. Left marked as the table's end,
// the next page went on after the table and those rows were never placed.
void ReopenTableOfChain(TBox& box, const TDocPosRec& chainStart) {
    TDoc& doc = *box.Doc;
    const int32_t p = chainStart.ParIndex;
    if (p < 0 || p >= doc.GetParCount() || doc.GetPar(p)->Format.InTable <= 0) return;
    TBox* last = box.LastChild();
    if (last && last->Is(bfTable) && static_cast<TTableBox*>(last)->FirstPar <= p)
        last->Flags &= ~static_cast<uint32_t>(bfTableEnd);
}

}  // namespace

uint8_t TBox::LayoutRange(TDocRangeRec& range) {
    TPage* page = RootPage();
    if (!page || !Doc) return frNothing;
    TDoc& doc = *Doc;
    TLayoutMarks marks(page);
    TRangeLayout layout{this, &range, &marks, 0, false, -1, TDocPosRec{}};
    uint8_t& result = layout.result;

    // Each turn advances the range by at least one paragraph part or stops; the bound only guards that.
    const int64_t maxTurns = 4LL * doc.GetParCount() + 16;
    for (int64_t turn = 0; turn < maxTurns && !IsDocRangeEmpty(range); ++turn) {
        const int32_t p = range.StartPos.ParIndex;
        if (p < 0 || p >= doc.GetParCount()) break;
        const TPar* par = doc.GetPar(p);
        const bool inTable = par->Format.InTable > 0;

        if (inTable && ClassIndex != bcCell && Answers<TFlowServices>().layoutTable) {
            const TDocPosRec before = range.StartPos;
            const bool goOn = Answers<TFlowServices>().layoutTable(layout);
            if (!goOn || CompareDocPos(range.StartPos, before) <= 0) break;
            continue;
        }

        if (!inTable) StartKeepChain(layout, p, false);

        TBox* lineBox = LastChild();
        bool newLineBox = false;
        if (!lineBox || (lineBox->Flags & (bfLines | bfDropCap)) != bfLines) {
            marks.Push(mtLineBox, result);
            lineBox = AddStackedChild(bcBox, bfLines);
            newLineBox = true;
        }

        TDocRangeRec sub = range;
        if (range.EndPos.ParIndex != p) SetDocPos(p, par->GetCharCount(), sub.EndPos);
        const TDocPosRec before = range.StartPos;
        const uint8_t flow = lineBox->FlowParagraph(sub);
        result |= flow & frBreaks;

        if (flow & frNothing) {
            // Shapes placed by a flow that asks for a restart stay: the caller lays out again around them.
            const bool keepShapes = (flow & frRestart) != 0;
            if (newLineBox)
                result = static_cast<uint8_t>(marks.RestoreTo(mtLineBox, result, keepShapes) | (flow & frBreaks));
            if (marks.Has(mtKeepChain)) {
                if (layout.chainAtPageTop || (flow & frPageBreak)) {
                    marks.Drop(mtKeepChain);
                } else {
                    result = marks.RestoreTo(mtKeepChain, result, keepShapes);
                    range.StartPos = layout.chainStart;
                    ReopenTableOfChain(*this, layout.chainStart);
                }
            }
            if (flow & frRestart) result = static_cast<uint8_t>((result | frRestart) & ~frPart);
            break;
        }

        if (newLineBox) marks.Drop(mtLineBox);
        range.StartPos = sub.StartPos;
        NormalizeStart(doc, range);
        if (CompareDocPos(range.StartPos, before) <= 0) {
            // Something was placed but the start did not move: step over the paragraph rather than loop.
            SetDocPos(p + 1, 0, range.StartPos);
            if (CompareDocPos(range.StartPos, range.EndPos) > 0) range.StartPos = range.EndPos;
        }
        if (marks.Has(mtKeepChain) && PastChain(range, layout.chainLastPar)) marks.Drop(mtKeepChain);
        if (flow & frRestart) result |= frRestart;

        if (flow & frPart) {
            result |= frPart;
            if (marks.Has(mtKeepChain)) {
                if (!layout.chainAtPageTop) {
                    result = marks.RestoreTo(mtKeepChain, result);
                    range.StartPos = layout.chainStart;
                    ReopenTableOfChain(*this, layout.chainStart);
                } else {
                    marks.Drop(mtKeepChain);
                }
            }
            break;
        }

        if (IsDocRangeEmpty(range)) {
            result = static_cast<uint8_t>((result & ~frPart) | frAll);
        } else {
            result |= frPart;
            if (Kind == 0 && !inTable) SkipCollapsedSpan(doc, range, result);
        }
        if (result & frBreaks) {
            marks.Drop(mtKeepChain);
            break;
        }
    }
    if (IsDocRangeEmpty(range) && !(result & (frPart | frRestart)) && !(result & frNothing)) result |= frAll;
    if (!(result & (frAll | frPart | frRestart))) result |= frNothing;
    return result;
}
