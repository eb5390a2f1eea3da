// The box tree's invariants, checked in one walk over the tree; each box is looked at once, each entry once.
#include "layout/boxes/BoxInvariants.h"

#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "layout/boxes/Box.h"

namespace {

// Returns the text of the first rule found broken, or nil when the subtree is sound. The box's own
// lists are checked before they are indexed, then each child is checked before the walk goes into
// it; page goes down unchanged as the Page expected of each descendant.
const char* BrokenBelow(const TBox& box, const TPage* page) {
    if (box.BrokenInvariant()) return "TBox: the child list keeps the list's invariants";
    if (box.Lines.BrokenInvariant()) return "TBox: Lines keeps the list's invariants";
    if (box.ClassIndex >= kBoxClassCount) return "TBox: ClassIndex names a box class";
    if ((box.Flags & bfCell) && !(box.Flags & bfStory)) return "TBox: bfCell always with bfStory";
    for (int i = 0; i < box.LineCount(); ++i) {
        const TLine* line = box.GetLine(i);
        // A nil entry is legal: a line that left clears its slot, and the slot stays so that later
        // indexes keep their meaning.
        if (!line) continue;
        if (line->Box != &box || line->BoxIndex != i)
            return "TBox: a Lines entry is nil, or its line's Box == this and BoxIndex == its index";
        const TPar* par = line->Par;
        // The Index range is tested before GetLine, so a stale Index is reported rather than used
        // for the lookup.
        if (!par || line->Index < 0 || line->Index >= par->GetLineCount() || par->GetLine(line->Index) != line)
            return "TBox: a listed line is its paragraph's line at its Index";
    }
    for (int i = 0; i < box.ChildCount(); ++i) {
        const TBox* child = box.Child(i);
        if (!child) return "TBox: every child is a box";
        if (child->IsPage()) return "TBox: a page is never a child";
        if (child->Parent != &box || child->Page != page || child->Doc != box.Doc)
            return "TBox: a child's Parent is its box, its Page the root page, its Doc the page's document";
        if (const char* broken = BrokenBelow(*child, page)) return broken;
    }
    return nullptr;
}

}  // namespace

// A page's own Page is nil while its descendants name it, so the page passes its own address down;
// another box passes the Page it holds.
const char* BrokenBoxInvariant(const TBox& box) {
    if (!box.IsPage()) return BrokenBelow(box, box.Page);
    const auto& page = static_cast<const TPage&>(box);
    if (page.Parent || page.Page) return "TPage: Parent and Page nil for a page";
    if (page.Checkpoints && page.Checkpoints->Count() > 0) return "TPage: Checkpoints empty between flow operations";
    return BrokenBelow(page, &page);
}

// Checks the way from paragraph to box, where BrokenBelow goes from box to line. Unplaced lines
// pass.
const char* BrokenLinePlacementInvariant(const TPar& par) {
    for (int i = 0; i < par.GetLineCount(); ++i) {
        const TLine* line = par.GetLine(i);
        if (line && line->Box &&
            (line->BoxIndex >= line->Box->LineCount() || line->Box->GetLine(line->BoxIndex) != line))
            return "TLine: a placed line is its Box's entry at its BoxIndex";
    }
    return nullptr;
}
