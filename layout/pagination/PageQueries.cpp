// Questions about one laid-out page: its section, where a paragraph's lines start on it, line counts, the body's
// top and bottom reserve, and its shapes' rectangles in page coordinates.
#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

bool IsHeaderFooterBox(const TBox& box) {
    return box.Kind == stHeadersFooters;
}

// Counts the lines before `target` in boxes of the same class, depth first; true once it is found. Nil entries
// (lines gone since the page was laid out) are not lines.
bool CountLinesBefore(const TBox& box, const TLine* target, bool headerFooter, int32_t& count) {
    const bool sameClass = IsHeaderFooterBox(box) == headerFooter;
    for (int i = 0; i < box.LineCount(); ++i) {
        const TLine* line = box.GetLine(i);
        if (!line) continue;
        if (line == target) return true;
        if (sameClass) ++count;
    }
    for (int i = 0; i < box.ChildCount(); ++i)
        if (CountLinesBefore(*box.Child(i), target, headerFooter, count)) return true;
    return false;
}

bool IsInTree(const TBox* box, const TPage* page) {
    for (const TBox* b = box; b; b = b->Parent)
        if (b == page) return true;
    return false;
}

}  // namespace

TSection* TPage::GetSection() const {
    const TLine* line = GetFirstLine(kTextStories);
    if (line && line->Par && Doc && line->Par->Index >= 0 && line->Par->Index < Doc->GetParCount())
        return Doc->GetSectionOfPar(line->Par->Index);
    return Section;
}

int32_t TPage::GetFirstLineOfPar(int32_t parIndex) const {
    if (!Doc || parIndex < 0 || parIndex >= Doc->GetParCount()) return kNoLineOfPar;
    const TPar* par = Doc->GetPar(parIndex);
    for (int i = 0; i < par->GetLineCount(); ++i) {
        const TLine* line = par->GetLine(i);
        if (line->Box && (line->Box->Page == this || line->Box == this)) return i;
    }
    return kNoLineOfPar;
}

int32_t TPage::GetLineNumber(const TLine* line) const {
    if (!line || !line->Box) return 0;
    int32_t count = 0;
    CountLinesBefore(*this, line, IsHeaderFooterBox(*line->Box), count);
    return count;
}

int32_t TPage::GetBodyTop() const {
    const TSection* section = Section;
    const int32_t margin = section ? section->PageParams.TopMargin : Insets.top;
    return std::max(margin, HeaderBox ? HeaderBox->Bounds.bottom : 0);
}

int32_t TPage::GetBottomReserve() const {
    const TSection* section = Section;
    const int32_t margin = section ? section->PageParams.BottomMargin : Insets.bottom;
    return std::max(margin, FooterBox ? Height() - FooterBox->Bounds.top : 0);
}

// A shape whose box has left the page (released by a restore) only forgets it.
void TPage::ShapesToPageCoords() {
    for (int i = 0; i < Shapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(Shapes[i]);
        if (!shape->Box) continue;
        if (IsInTree(shape->Box, this)) {
            const TPoint32 offset = shape->Box->TwipsPointToAncestor(TPoint32{0, 0}, this);
            shape->Rect = TRect{shape->Rect.left + offset.x, shape->Rect.top + offset.y,
                                shape->Rect.right + offset.x, shape->Rect.bottom + offset.y};
            shape->InvalidateWrapOutline();
        }
        shape->Box = nullptr;
    }
}

TPage* PageOfShape(const TDoc& doc, const TShape& shape) {
    if (const TBox* box = shape.Box) return box->IsPage() ? static_cast<TPage*>(const_cast<TBox*>(box)) : box->Page;
    const TList& pages = doc.View().Pages;
    for (int i = 0; i < pages.Count(); ++i) {
        auto* page = static_cast<TPage*>(pages[i]);
        if (page->Shapes.Contains(const_cast<TShape*>(&shape))) return page;
    }
    return nullptr;
}
