// Finding the line and page of a document position, paginating as far as it takes.
//
// The look-ahead doubles (2, 4, 8, ... pages) so that a position far away costs a logarithmic number of
// paginations. The loop also ends when pagination can add nothing more: a paragraph that no page shows (a
// hidden one, or a header's, whose boxes are laid out only when painted) must not keep it going.
#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/pagination/PaginationInternal.h"

using namespace pagination_internal;

namespace {

bool IsParPlacedToEnd(const TPar& par) {
    const int n = par.GetLineCount();
    return (par.Flags & pfLaidOut) && n > 0 && par.GetLine(n - 1)->Box != nullptr;
}

}  // namespace

void TDoc::LocatePosition(TDocPosRec& pos, int32_t lineHint) {
    const TDocView& view = View();
    TStateFlagScope caretFollows(*this, sfCaretFollowsView, false);
    pos.ParIndex = std::clamp(pos.ParIndex, 0, GetParCount() - 1);
    TPar* par = GetPar(pos.ParIndex);
    pos.CharIndex = std::clamp(pos.CharIndex, 0, par->GetCharCount());
    int32_t step = 1;
    while (!IsParPlacedToEnd(*par) && !view.FullyPaginated) {
        const int32_t from = view.Pages.Count();
        Paginate(from, from + 2 * step);
        step = std::min(step * 2, 0x10000000);
        // Nothing could be added, or pagination found text it cannot place.
        if ((view.Pages.Count() <= from && !view.FullyPaginated) || view.BackgroundStop || view.PaginationStalled)
            break;
    }
    const bool preferPrevious = lineHint != 0 && lineHint != kLineToLookUp;
    const int line = par->GetLineOfChar(pos.CharIndex, pos.LineIndex, preferPrevious);
    pos.LineIndex = std::max(line, 0);
    const TLine* l = line >= 0 ? par->GetLine(line) : nullptr;
    pos.PageIndex = l && l->Box && l->Box->Page ? l->Box->Page->PageIndex : 0;
}

void TDoc::PaginateThroughPar(int32_t parIndex) {
    TDocPosRec pos{};
    const int32_t p = std::clamp(parIndex, 0, GetParCount() - 1);
    SetDocPos(p, std::max(GetParLength(p) - 1, 0), pos);
    pos.LineIndex = kLineToLookUp;
    LocatePosition(pos, 0);
}
