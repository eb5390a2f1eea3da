// Notes on pages: the pending footnotes and endnotes a page carries, placed into a column's note areas, and the
// endnotes collected at a section's end or the document's end.
#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"
#include "layout/pagination/PaginationInternal.h"

namespace pagination_internal {

namespace {

TCompoundFragment*& PendingOf(TPage& page, uint8_t story) {
    return story == stFootnotes ? page.PendingFootnotes : page.PendingEndnotes;
}

bool IsNoteShown(TDoc& doc, int32_t par) {
    const auto collapsed = Answers<TModelLayoutServices>().isNoteAnchorCollapsed;
    return !collapsed || !collapsed(doc, par);
}

void AppendRange(TCompoundFragment& list, bool& first, const TDocRangeRec& range) {
    if (first) {
        *list.GetRange(0) = range;
        first = false;
    } else {
        list.Add(range);
    }
}

}  // namespace

// An emptied range is dropped while others remain; nothing placed after a placed range means the box is full,
// not that the notes failed, so what was placed stays.
uint8_t LayOutPendingNotes(TPageJob& job, TBox& column, uint8_t story) {
    TPage& page = job.page;
    TCompoundFragment*& pending = PendingOf(page, story);
    if (IsFragmentEmpty(pending)) return frAll;
    page.PushCheckpoint();
    TBox* box = column.GetStoryBox(story);
    uint8_t result = 0;
    if (box->IsEmpty() && box->Insets.top < kNoteSeparatorHeight) {
        TDoc& doc = job.doc;
        const bool separator =
            IsPageLayout(doc) || pending->GetRange(0)->StartPos.ParIndex <= doc.GetStoryFirstPar(static_cast<TStory>(story));
        if (separator) {
            int32_t granted = 0;
            if (column.GrowChild(box, kNoteSeparatorHeight, granted, false)) {
                box->Insets.top = kNoteSeparatorHeight;
            } else {
                result = frNothing;
            }
        }
    }
    bool placed = false;
    // Every round empties a range or ends; the bound guards against a flow that never advances.
    for (int guard = 0; result == 0 && guard < 100000; ++guard) {
        TDocRangeRec range = *pending->GetRange(0);
        const uint8_t r = box->LayoutRange(range);
        if (r & frNothing) {
            result = placed || (r & frPart) ? frPart : frNothing;
            break;
        }
        placed = true;
        pending = PendingOf(page, story);  // the flow may have replaced the list
        pending->GetRange(0)->StartPos = range.StartPos;
        if (IsDocRangeEmpty(range) || CompareDocPos(range.StartPos, range.EndPos) >= 0) {
            if (pending->GetCount() > 1) {
                pending->Delete(0);
                continue;
            }
            pending->Clear();
            result = frAll;
        } else if (r & frPart) {
            result = frPart;
        } else if (r & frAll) {
            result = frAll;  // placed to the end the flow was given
        }
    }
    if (result == frNothing) page.RestoreCheckpoint();
    page.DropCheckpoint();
    return result;
}

void CollectVisibleNotes(TDoc& doc, uint8_t story, TCompoundFragment*& list) {
    if (!list) list = AcquireFragment();
    list->Clear();
    const int32_t first = doc.GetStoryFirstPar(static_cast<TStory>(story));
    const int32_t last = doc.GetStoryLastPar(static_cast<TStory>(story));
    // The one empty paragraph a story keeps when its last note went belongs to no note: it is shown nowhere.
    if (first == last && first >= 0 && doc.GetParLength(first) == 1) {
        TDocPosRec start{};
        SetDocPos(first, 0, start);
        if (!doc.GetFieldAt(start, nullptr, nullptr, 255, fkNoteBody)) return;
    }
    bool empty = true;
    TDocRangeRec run{};
    bool open = false;
    for (int32_t p = first; p >= 0 && p <= last; ++p) {
        if (!IsNoteShown(doc, p)) {
            if (open) AppendRange(*list, empty, run);
            open = false;
            continue;
        }
        if (!open) {
            SetDocPos(p, 0, run.StartPos);
            open = true;
        }
        SetDocPos(p, doc.GetParLength(p), run.EndPos);
    }
    if (open) AppendRange(*list, empty, run);
}

// A section that keeps no endnotes of its own passes them on to the next section that does, so its endnotes are
// collected together with those of the sections before it that do the same.
void CollectSectionEndnotes(TDoc& doc, TPage& page, const TSection& section) {
    const int32_t lastMain = doc.GetStoryLastPar(stMain);
    if (section.PageParams.NoEndnotesHere && section.LastPar < lastMain) return;
    int32_t from = section.FirstPar;
    for (int guard = 0; from > 0 && guard < doc.Sections.Count(); ++guard) {
        const TSection* before = doc.GetSectionOfPar(from - 1);
        if (!before || before == &section || !before->PageParams.NoEndnotesHere) break;
        from = before->FirstPar;
    }
    const int32_t to = std::min(section.LastPar, lastMain);
    for (int32_t p = std::max(from, 0); p <= to; ++p) {
        const TPar* par = doc.GetPar(p);
        if (IsParHiddenForFlow(doc, p)) continue;
        for (int i = 0; i < par->GetLineCount(); ++i) {
            const TLine* line = par->GetLine(i);
            if (line->EndnoteRef) line->CollectNoteRanges(true, page.PendingEndnotes);
        }
    }
}

}  // namespace pagination_internal
