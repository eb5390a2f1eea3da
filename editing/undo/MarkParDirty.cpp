// Dirty-paragraph marking: where pagination must restart after a change, written into the post actions.
#include <algorithm>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoHistory.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/view/CollapsedOutline.h"

namespace {

// The header or footer anchor that holds the paragraph.
TField* HeaderFooterOfPar(TDoc& doc, int32_t parIndex) {
    TDocPosRec pos{};
    SetDocPos(parIndex, 0, pos);
    return doc.GetFieldAt(pos, nullptr, nullptr, kAnyFieldType, fkHeaderFooter);
}

// An edit takes the paragraph's laid-out mark before it asks for pagination, but until pagination replaces them
// its old lines still stand in their boxes and tell the page it was on: the laid-out mark is not asked.
const TPage* PageOfFirstLine(const TPar& par) {
    if (par.GetLineCount() == 0) return nullptr;
    const TLine* line = par.GetLine(0);
    return line->Box ? line->Box->Page : nullptr;
}

// The paragraph keeps with the next by its own property or, in a table, by its row's (the flow's rule). Stepping
// back too far only paginates a page more.
bool KeepsWithNextForDirty(TDoc& doc, int32_t p) {
    return doc.GetPar(p)->Format.KeepWithNext > 0 || KeepsWithNext(doc, p, false);
}

// The page of the paragraph's first line, after stepping back over keep-with-next paragraphs and to the end of
// a table row that has been placed. A table paragraph's chain is the one its row closes, so the step back starts
// before its row: a change of a later cell moves the row, and with it the paragraphs that keep with the row, which
// may stand a page before it.
const TPage* PageOfBodyPar(TDoc& doc, int32_t parIndex) {
    int32_t p = GetVisiblePar(doc, parIndex);
    const TStory story = doc.GetStoryOfPar(p);
    for (;;) {
        int32_t first = p;
        if (doc.GetPar(p)->Format.InTable > 0) {
            TDocRangeRec row{};
            doc.GetRowRange(p, row);
            first = std::min(row.StartPos.ParIndex, p);
        }
        if (first <= 0 || doc.GetStoryOfPar(first - 1) != story || !KeepsWithNextForDirty(doc, first - 1)) break;
        p = first - 1;
    }
    if (doc.GetPar(p)->Format.InTable > 0) {
        TDocRangeRec row{};
        doc.GetRowRange(p, row);
        int32_t last = row.EndPos.ParIndex;
        const int32_t before = row.StartPos.ParIndex - 1;
        if (before >= 0 && doc.GetPar(before)->Format.InTable > 0) {
            last = before;
        } else if (!PageOfFirstLine(*doc.GetPar(last))) {
            last = row.StartPos.ParIndex;
        }
        p = last;
    }
    return PageOfFirstLine(*doc.GetPar(p));
}

}  // namespace

void TDoc::MarkParDirty(int32_t parIndex) {
    if (GetStateFlag(ufDirtyMarkingOff) || parIndex < 0 || parIndex >= GetParCount()) return;
    const TStory story = GetStoryOfPar(parIndex);
    const TPage* page = nullptr;
    if (story == stHeadersFooters) {
        if (TField* field = HeaderFooterOfPar(*this, parIndex)) {
            for (int i = 0; i < View().Pages.Count() && !page; ++i) {
                const auto* candidate = static_cast<const TPage*>(View().Pages[i]);
                if (candidate->HeaderField == field || candidate->FooterField == field) page = candidate;
            }
        }
    } else {
        page = PageOfBodyPar(*this, parIndex);
    }
    // A paragraph not laid out yet is left to the pagination still to come; after a stall none comes, and the
    // paragraph, which may now fit, stands on the page after the last.
    const int32_t pageCount = View().Pages.Count();
    const bool stalled = View().PaginationStalled != 0 && story != stHeadersFooters && pageCount > 0;
    if (!page && !stalled) return;
    TPostActions& post = GetPostActions();
    {
        int32_t index = page ? std::max(page->PageIndex - 1, 0) : pageCount - 1;
        if (post.FirstDirtyPage == kNoDirtyPage || post.FirstDirtyPage > index) {
            while (index > 0) {
                const TPage* before = GetPage(index - 1);
                if (!before || (IsFragmentEmpty(before->PendingFootnotes) && IsFragmentEmpty(before->PendingEndnotes)))
                    break;
                --index;
            }
            post.FirstDirtyPage = index;
        }
    }
    post.RepaintRange = TDocRangeRec{};
    if (UndoHistory().OpenCount() > 0) {
        SetStateFlag(ufChangedInOperation, true);
        if (story == stHeadersFooters) SetStateFlag(ufHeaderFooterChanged, true);
    }
}
