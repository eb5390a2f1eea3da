// The boxes under the point on the hit page: the deepest box of any kind, and the box whose lines the text
// search reads. While a header or footer is edited in place only its own box gives text.
#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormHitTestSteps.h"
#include "docwindow/DocHitTest.h"
#include "layout/boxes/Box.h"

namespace doc_hit {

namespace {

// The story of the box's content: its own kind, else the nearest ancestor's.
uint8_t StoryOfBox(const TBox* box) {
    for (; box; box = box->Parent)
        if (box->Kind != kNoStoryKind) return box->Kind;
    return kNoStoryKind;
}

// The outermost box at or above that still belongs to the headers and footers.
const TBox* OutermostHeaderFooterBox(const TBox* box) {
    const TBox* outer = box;
    for (const TBox* b = box; b; b = b->Parent)
        if (b->Kind == stHeadersFooters) outer = b;
    return outer;
}

}  // namespace

void FindBoxes(THitState& s, uint8_t stories) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    TPage& page = *s.page;
    // A multiple-click selection keeps to the story it started in.
    if (s.form.Flags & dffUnitSelecting) stories = StorySetOf(doc.GetStoryOfPar(doc.SelAnchor.ParIndex));
    const int32_t px = s.vx - page.ViewBounds.left, py = s.vy - page.ViewBounds.top;
    const bool editingHeaderFooter = doc.EditedHeaderFooter != nullptr;
    if (stories != 0) {
        rec.Box = page.FindLineAtPoint(px, py, true, stories);
        rec.LineBox = page.FindLineAtPoint(px, py, false, stories);
    } else if (editingHeaderFooter) {
        rec.Box = page.FindLineAtPoint(px, py, true, kAnyStory);
        if (rec.Box && StoryOfBox(rec.Box) == stHeadersFooters) {
            const TBox* outer = OutermostHeaderFooterBox(rec.Box);
            const bool edited = (outer == page.HeaderBox && page.HeaderField == doc.EditedHeaderFooter) ||
                                (outer == page.FooterBox && page.FooterField == doc.EditedHeaderFooter);
            if (edited) rec.LineBox = page.FindLineAtPoint(px, py, false, StorySetOf(stHeadersFooters));
        }
        return;
    } else {
        rec.Box = page.FindLineAtPoint(px, py, true, kAnyStory);
        if (!rec.Box || StoryOfBox(rec.Box) != stHeadersFooters)
            rec.LineBox = page.FindLineAtPoint(px, py, false, kAnyStory);
    }
    // The nearest line box may lie outside the box under the point (a cell's neighbour, say): the point's own
    // box wins when it holds lines.
    if (rec.LineBox && rec.Box && rec.LineBox != rec.Box && !rec.LineBox->IsDescendantOf(rec.Box)) {
        const TRect r = ViewRectOf(*rec.Box);
        if (TBox* inner = rec.Box->FindLineAtPoint(s.vx - r.left, s.vy - r.top, false, stories))
            rec.LineBox = inner;
        else if (rec.Box->HoldsLines())
            rec.LineBox = rec.Box;
    }
}

}  // namespace doc_hit
