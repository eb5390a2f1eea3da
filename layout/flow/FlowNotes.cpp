// Footnotes placed on the page of their reference: the notes a placed line refers to are laid out into the
// column's footnote area at once. When they do not fit, the reference line leaves with them; a line that opened
// the page stays and its notes continue on the next page.
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "layout/boxes/Box.h"
#include "layout/flow/FlowInternal.h"

namespace {

TField* FootnoteRefOf(const TLine& line) {
    if (line.FootnoteRef) return line.FootnoteRef;
    const TPar* par = line.Par;
    if (par && line.Index == 1 && par->GetLineCount() > 0 && (par->GetLine(0)->Flags & lfDropCap))
        return par->GetLine(0)->FootnoteRef;
    return nullptr;
}

void AdvanceNumber(TPage& page, const TField* ref) {
    if (ref) page.NextFootnoteNumber = ref->NoteNumber + 1;
}

void RemoveFirstRange(TCompoundFragment& list) {
    if (list.GetCount() > 1)
        list.Delete(0);
    else
        list.Clear();
}

}  // namespace

namespace flow_internal {

bool HasPendingFootnotes(const TPage& page) {
    return !IsFragmentEmpty(page.PendingFootnotes);
}

bool PlaceLineFootnotes(TBox& b, TLine& line, bool atTop) {
    TPage* page = b.Page;
    if (!page) return true;
    const TField* ref = FootnoteRefOf(line);
    line.CollectNoteRanges(false, page->PendingFootnotes);
    TBox* notes = HasPendingFootnotes(*page) ? b.GetStoryBox(stFootnotes) : nullptr;
    if (!notes) {
        AdvanceNumber(*page, ref);
        return true;
    }
    TCheckpointRef topCheckpoint;
    if (atTop) topCheckpoint.Push(page);
    bool ok = true;
    if (notes->IsEmpty() && notes->Height() < kNoteSeparatorHeight) {
        int32_t granted = 0;
        ok = notes->Parent && notes->Parent->GrowChild(notes, kNoteSeparatorHeight - notes->Height(), granted, false);
        if (ok) notes->Insets.top = kNoteSeparatorHeight;
    }
    if (ok) {
        TDocRangeRec range = *page->PendingFootnotes->GetRange(0);
        const uint8_t result = notes->LayoutRange(range);
        if (result & (frNothing | frRestart)) {
            ok = false;
        } else if (IsDocRangeEmpty(range)) {
            RemoveFirstRange(*page->PendingFootnotes);
        } else {
            page->PendingFootnotes->GetRange(0)->StartPos = range.StartPos;
        }
    }
    if (ok) {
        AdvanceNumber(*page, ref);
        topCheckpoint.Drop();
        return true;
    }
    topCheckpoint.Restore();
    return false;
}

}  // namespace flow_internal
