// Finding boxes and lines in a box tree: the enclosing body, story, flow, cell and table boxes, the lines of a
// tree by story, and the width lines get in a box.
#include "layout/boxes/Box.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "layout/flow/Flow.h"

namespace {

// The empty set accepts every kind; a box without a story belongs to every set.
bool KindInSet(uint8_t kind, TStorySet kinds) {
    // The bound on kind comes before StorySetOf, so a kind of 8 or more, other than kNoStoryKind,
    // matches only the empty set.
    return kinds == kAnyStory || kind == kNoStoryKind || (kind < 8 && (kinds & StorySetOf(kind)));
}

// The search starts at the box itself, and one matching flag is enough. Callers that want
// ancestors only pass Parent.
const TBox* FindUp(const TBox* box, uint32_t flags) {
    for (; box; box = box->Parent)
        if (box->Flags & flags) return box;
    return nullptr;
}

// A box holding lines ends the search: its first (or last) line, or nil when its kind is outside the set. Nil
// entries (lines gone since the box was laid out) do not count.
bool FirstLineIn(const TBox& box, TStorySet kinds, TLine*& found) {
    // True means the search is over, not that a line was found: with a kind outside the set, found
    // is nil and later siblings are not tried. The kinds of boxes above the line box are not
    // tested.
    if (TLine* line = box.FirstHeldLine()) {
        found = KindInSet(box.Kind, kinds) ? line : nullptr;
        return true;
    }
    for (int i = 0; i < box.ChildCount(); ++i)
        if (FirstLineIn(*box.Child(i), kinds, found)) return true;
    return false;
}

// The mirror of FirstLineIn: children are tried from the last to the first, under the same rule
// for ending the search.
bool LastLineIn(const TBox& box, TStorySet kinds, TLine*& found) {
    if (TLine* line = box.LastHeldLine()) {
        found = KindInSet(box.Kind, kinds) ? line : nullptr;
        return true;
    }
    for (int i = box.ChildCount() - 1; i >= 0; --i)
        if (LastLineIn(*box.Child(i), kinds, found)) return true;
    return false;
}

// Visits the outermost boxes that hold lines, in child order. Unlike FirstLineIn it tests the kind
// at every level, so a container outside the set hides its whole subtree, and nothing below a
// visited box is looked at.
template <typename Visit>
void ForEachLineBox(const TBox& box, TStorySet kinds, Visit&& visit) {
    if (!KindInSet(box.Kind, kinds)) return;
    if (box.HoldsLines()) {
        visit(box);
        return;
    }
    for (int i = 0; i < box.ChildCount(); ++i) ForEachLineBox(*box.Child(i), kinds, visit);
}

}  // namespace

TBox* TBox::GetBodyBox() const {
    return const_cast<TBox*>(FindUp(this, bfColumn));
}

// Finds the body's direct child of this kind or makes one, so a call can change the tree. Nil
// comes back only when no column box encloses this one.
TBox* TBox::GetStoryBox(uint8_t kind) {
    TBox* body = GetBodyBox();
    if (!body) return nullptr;
    for (int i = 0; i < body->ChildCount(); ++i)
        if (body->Child(i)->Kind == kind) return body->Child(i);
    // NewBox sets Parent, Page and Doc but does not list the box; until Add below, the body does
    // not know its child.
    TBox* story = NewBox(bcBox, body);
    story->Flags = bfStory;
    story->Kind = kind;
    // Child bounds are in the parent's frame, so the right edge is the body's width and not its
    // Bounds.right.
    story->Bounds.right = body->Width();
    story->Insets.left = body->Insets.left;
    story->Insets.right = body->Insets.right;
    body->Add(story);
    return story;
}

// A page's own Page is nil, so the page has to answer with itself.
TPage* TBox::RootPage() {
    return IsPage() ? static_cast<TPage*>(this) : Page;
}

// Outside a column the nearest plain story box serves. Cell boxes carry bfStory too, so the mask
// must leave bfStory alone: bfStory | bfCell is passed over and the climb goes on.
TBox* TBox::GetFlowBox() const {
    if (TBox* body = GetBodyBox()) return body;
    for (const TBox* b = this; b; b = b->Parent)
        if ((b->Flags & (bfStory | bfTable | bfCell)) == bfStory) return const_cast<TBox*>(b);
    return nullptr;
}

TBox* TBox::GetCellBox() const {
    return const_cast<TBox*>(FindUp(this, bfCell));
}

TBox* TBox::GetTableBox() const {
    return const_cast<TBox*>(FindUp(this, bfTable));
}

// A box is not its own descendant; callers that want to include it compare the two as well.
bool TBox::IsDescendantOf(const TBox* other) const {
    if (!other) return false;
    for (const TBox* b = Parent; b; b = b->Parent)
        if (b == other) return true;
    return false;
}

// Starting at Parent leaves the box's own bfNewCell out of the answer.
bool TBox::HasNewCellAncestor() const {
    return FindUp(Parent, bfNewCell) != nullptr;
}

bool TBox::IsCellSelected() const {
    if (!Doc || !Doc->Selection || !Doc->HasSelection()) return false;
    const TBox* cell = GetCellBox();
    // The class is checked before the cast because bfCell is only a flag; CellRange exists on
    // TCellBox alone.
    if (!cell || cell->ClassIndex != bcCell) return false;
    return DocPosInFragmentInclusive(static_cast<const TCellBox*>(cell)->CellRange.EndPos, *Doc->Selection);
}

// Lines decide, not children: a box whose entries are all nil and whose child boxes are all empty
// counts as empty.
bool TBox::IsEmpty() const {
    if (HoldsLines()) return false;
    for (int i = 0; i < ChildCount(); ++i)
        if (!Child(i)->IsEmpty()) return false;
    return true;
}

// Compares paragraph indexes only, both ends included. A kind outside the set skips the box's own
// lines but still descends, and a tree without lines gives true.
bool TBox::LinesWithinRange(TStorySet kinds, const TDocRangeRec& range) const {
    if (KindInSet(Kind, kinds)) {
        for (int i = 0; i < LineCount(); ++i) {
            const TLine* line = GetLine(i);
            if (!line) continue;
            const TPar* par = line->Par;
            if (!par || par->Index < range.StartPos.ParIndex || par->Index > range.EndPos.ParIndex) return false;
        }
    }
    for (int i = 0; i < ChildCount(); ++i)
        if (!Child(i)->LinesWithinRange(kinds, range)) return false;
    return true;
}

// Nil either when the tree holds no lines or when its first line box is of a kind outside the set,
// even if a later box would match.
TLine* TBox::GetFirstLine(TStorySet kinds) const {
    TLine* found = nullptr;
    FirstLineIn(*this, kinds, found);
    return found;
}

TLine* TBox::GetLastLine(TStorySet kinds) const {
    TLine* found = nullptr;
    LastLineIn(*this, kinds, found);
    return found;
}

// Unites the direct children that are real cells. When there are none it returns false and leaves
// bounds as the caller passed it.
bool TBox::GetRealCellBounds(TRect& bounds) const {
    bool any = false;
    for (int i = 0; i < ChildCount(); ++i) {
        const TBox* c = Child(i);
        if (!c->IsRealCell()) continue;
        bounds = any ? TRect{std::min(bounds.left, c->Bounds.left), std::min(bounds.top, c->Bounds.top),
                             std::max(bounds.right, c->Bounds.right), std::max(bounds.bottom, c->Bounds.bottom)}
                     : c->Bounds;
        any = true;
    }
    return any;
}

// The list is new on each call and the caller must free it; with no matching lines it is empty,
// not nil. The lines in it still belong to their owners.
TList* TBox::CollectLines(TStorySet kinds) const {
    auto* list = new TList;
    ForEachLineBox(*this, kinds, [list](const TBox& box) {
        for (int i = 0; i < box.LineCount(); ++i)
            if (TLine* line = box.GetLine(i)) list->Add(line);
    });
    return list;
}

// Counts what CollectLines would gather, without making a list.
int TBox::GetLineCount(TStorySet kinds) const {
    int n = 0;
    ForEachLineBox(*this, kinds, [&n](const TBox& box) {
        for (int i = 0; i < box.LineCount(); ++i) n += box.GetLine(i) ? 1 : 0;
    });
    return n;
}

// Outside page layout only table cells take their own width; other text wraps to the section (normal view) or
// the window (web view).
int32_t TBox::GetTextWidth(int32_t parIndex) const {
    const int32_t own = Width() - Insets.left - Insets.right;
    if (!Doc || Doc->ViewMode == vmPageLayout || GetCellBox()) return own;
    if (Doc->ViewMode == vmWeb) return NormalViewTextWidth(*Doc);
    // An index outside the document has no section to ask, so the box's own width stands in.
    if (parIndex < 0 || parIndex >= Doc->GetParCount()) return own;
    const TSection* section = Doc->GetPageSectionOfPar(parIndex);
    return section ? section->PageParams.TextWidth : own;
}

// Edges come from the row, not from the box's Bounds. With LeftOffset -100 and RightX values 2000
// and 4500, cell 0 spans -100 to 2000 and cell 1 spans 2000 to 4500. A row-end box or an index
// outside the row leaves both at kCellXNone.
void TCellBox::GetCellXRange(int32_t& left, int32_t& right) const {
    left = right = kCellXNone;
    if ((Flags & bfRowEnd) || !Row || CellIndex < 0 || CellIndex >= Row->GetCellCount()) return;
    left = CellIndex == 0 ? Row->LeftOffset : Row->Cells[static_cast<size_t>(CellIndex - 1)].RightX;
    right = Row->Cells[static_cast<size_t>(CellIndex)].RightX;
}
