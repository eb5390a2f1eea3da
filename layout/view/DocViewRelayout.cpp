// Laying one edited paragraph out again in place: when its lines keep their number and heights, the new lines
// take the old ones' places in their boxes and no page needs to be paginated again.
#include <algorithm>
#include <memory>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/Constants.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"

namespace {

bool HasBreakChars(const TPar& par) {
    for (int32_t c = 0; c < par.GetCharCount(); ++c) {
        const uint8_t k = par.GetCharClass(c);
        if (k == scSectionBreak || k == scColumnBreak || k == scLineBreak || k == scPageBreak) return true;
    }
    return false;
}

// Lines beside shapes, section marks attached to lines, lines of unequal widths and note references all
// depend on more than the paragraph's own text.
bool CanRelayoutInPlace(const TPar& par) {
    if ((par.Flags & pfBesideShape) || HasBreakChars(par) || par.HasNoteReference()) return false;
    const int n = par.GetLineCount();
    for (int i = 0; i < n; ++i) {
        const TLine* line = par.GetLine(i);
        if (line->Width != par.GetLine(0)->Width) return false;
        if (line->Flags & (lfSectionBreak | lfSectionMarkAttached | lfSpaceAboveAlways)) return false;
        if (!line->Box) return false;
    }
    return n > 0;
}

// The edit has already marked the content changed, so the laid-out flag no longer tells; the old lines still
// stand in their boxes.
bool StandsInBoxes(const TPar& par) {
    return par.GetLineCount() > 0 && par.GetLine(0)->Box != nullptr;
}

bool IsNoRange(const TDocRangeRec& r) {
    return CompareDocPos(r.StartPos, r.EndPos) == 0;
}

// The first line an edit from character c on may change: the line before the one where the word around c
// starts, since that word may now move up or hyphenate differently. The old lines still count characters as
// they stood before c.
int FirstLineToRebuild(const TPar& par, int32_t c) {
    if (c <= 0) return 0;
    int32_t wordStart = std::min(c, par.GetCharCount()) - 1;
    while (wordStart > 0 && !WordSeparators[par.GetCharClass(wordStart - 1)]) --wordStart;
    return std::max(par.GetLineOfChar(wordStart, kLineToLookUp, false) - 1, 0);
}

// Puts the new lines from first on where the old ones stood (saved holds those); false (nothing changed) when
// the line structure moved.
bool TakeOldPlaces(TDoc& doc, TPar& par, int first, const std::vector<std::unique_ptr<TPaginatedLineInfo>>& saved) {
    const int n = par.GetLineCount();
    if (n != first + static_cast<int>(saved.size())) return false;
    for (int i = first; i < n; ++i) {
        const TLine* line = par.GetLine(i);
        const TPaginatedLineInfo& old = *saved[static_cast<size_t>(i - first)];
        if (line->Height != old.Height) return false;
        if ((line->Flags | old.Flags) & lfFittedPicture) return false;
        // A line may only say it stands in a box that lists it.
        if (!old.Box || old.BoxIndex >= old.Box->LineCount()) return false;
    }
    for (int i = first; i < n; ++i) {
        const TPaginatedLineInfo& old = *saved[static_cast<size_t>(i - first)];
        TLine* line = par.GetLine(i);
        old.RestoreLine(*line);
        old.Box->Lines.At(old.BoxIndex) = line;
    }
    if (par.Format.InTable > 0 && par.GetLine(0)->Box)
        if (TBox* cell = par.GetLine(0)->Box->GetCellBox(); cell && cell->ClassIndex == bcCell)
            doc.GetCellRange(par.Index, static_cast<TCellBox*>(cell)->CellRange);
    return true;
}

}  // namespace

void MarkParDirtyForLayout(TDoc& doc, int32_t parIndex) {
    if (doc.GetStateFlag(sfDirtyMarkingOff) || parIndex < 0 || parIndex >= doc.GetParCount()) return;
    TPostActions& post = *doc.PostActions[0];
    const TPar* par = doc.GetPar(parIndex);
    const TLine* first = par->GetLineCount() > 0 ? par->GetLine(0) : nullptr;
    const bool placed = first && first->Box && first->Box->Page;
    // Unplaced after a stall: no pagination comes that would reach it, and it may fit now.
    if (placed || (doc.View().PaginationStalled && doc.GetPageCount() > 0)) {
        int32_t page = placed ? std::max(first->Box->Page->PageIndex - 1, 0) : doc.GetPageCount() - 1;
        if (post.FirstDirtyPage == kNoDirtyPage || post.FirstDirtyPage > page) {
            while (page > 0) {
                const TPage* before = doc.GetPage(page - 1);
                if (!before || (IsFragmentEmpty(before->PendingFootnotes) && IsFragmentEmpty(before->PendingEndnotes)))
                    break;
                --page;
            }
            post.FirstDirtyPage = page;
        }
    }
    post.RepaintRange = TDocRangeRec{};
}

void MarkParDirty(TDoc& doc, int32_t parIndex) {
    if (const auto mark = Answers<TViewServices>().markParDirty) {
        mark(doc, parIndex);
    } else {
        MarkParDirtyForLayout(doc, parIndex);
    }
}

// Only the lines from just before the changed character on are built again; those before keep their places.
void TDoc::RelayoutPar(int32_t parIndex, int32_t firstChangedChar) {
    if (parIndex < 0 || parIndex >= GetParCount()) return;
    TPar* par = GetPar(parIndex);
    TPostActions& post = *PostActions[0];
    if (post.FirstDirtyPage != kNoDirtyPage) {
        ::MarkParDirty(*this, parIndex);
    } else if (StandsInBoxes(*par)) {
        const TDocRangeRec repaint = post.RepaintRange;
        ::MarkParDirty(*this, parIndex);
        if (CanRelayoutInPlace(*par) && IsNoRange(repaint)) {
            const int first = FirstLineToRebuild(*par, firstChangedChar);
            std::vector<std::unique_ptr<TPaginatedLineInfo>> saved;
            saved.reserve(static_cast<size_t>(par->GetLineCount() - first));
            for (int i = first; i < par->GetLineCount(); ++i)
                saved.push_back(std::make_unique<TPaginatedLineInfo>(*par->GetLine(i)));
            const int32_t width = par->GetLine(0)->Box->GetTextWidth(parIndex);
            par->Flags &= static_cast<uint16_t>(~pfNormalized);
            par->RebuildLinesFrom(first, width);
            if (TakeOldPlaces(*this, *par, first, saved)) {
                SetDocRange(parIndex, 0, parIndex, par->GetCharCount(), post.RepaintRange);
                post.FirstDirtyPage = kNoDirtyPage;
            }
            return;
        }
    }
    // Lines in no box of the text (a header's or footer's, laid out for its pages) are left to pagination too:
    // the page that shows them must be marked, or they would never be laid out again.
    if (!StandsInBoxes(*par) && post.FirstDirtyPage == kNoDirtyPage) ::MarkParDirty(*this, parIndex);
    par->Flags &= static_cast<uint16_t>(~pfNormalized);
    par->ResetLayout(false, 0);
}
