// End-of-command processing: what a command wrote into the post actions is carried out once, after the command:
// pagination from the first dirty page, caret and selection, scrolling and one repaint.
#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "editing/DispatchServices.h"
#include "editing/DispatchFlags.h"
#include "editing/undo/UndoServices.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/CollapsedOutline.h"
#include "layout/view/SelInstances.h"

namespace {

// Pages a selected shape's placement may ask for, eight at a time; the document's end stops it sooner.
constexpr int32_t kShapePagingStep = 8;
// Ends the search for a shape that never gets placed: 64 rounds of 8 pages ask for roughly 512
// pages beyond those already there, counted afresh for each shape.
constexpr int kShapePagingRounds = 64;

// The undo service's answer wins when that service is installed; the document's own field is the
// fallback. A null result means that nothing is edited in place.
TField* EditedInPlace(TDoc& doc) {
    if (const auto edited = Answers<TUndoServices>().editedField) return edited(doc);
    return doc.EditedHeaderFooter;
}

// The index is tested before the story is asked for, so a position outside the document counts as
// body text and ends up in ClampToPar.
bool InHeadersFooters(const TDoc& doc, const TDocPosRec& pos) {
    return pos.ParIndex >= 0 && pos.ParIndex < doc.GetParCount() &&
           doc.GetStoryOfPar(pos.ParIndex) == stHeadersFooters;
}

// A caret asked for in the headers-and-footers story while nothing is edited there goes to the first body line
// of its page.
void MoveToBodyOfPage(TDoc& doc, const TDocPosRec& wanted, TDocPosRec& caret) {
    // On the early returns the caret stays as the caller passed it, so callers hand in a position
    // they can live with. The page index is clamped: page 7 wanted in a document of 3 pages
    // becomes page 2.
    if (doc.GetPageCount() == 0) return;
    const int32_t pageIndex = std::clamp(wanted.PageIndex, 0, doc.GetPageCount() - 1);
    TPage* page = doc.GetPage(pageIndex);
    TLine* line = page ? page->GetFirstLine(kTextStories) : nullptr;
    if (!line || !line->Par) return;
    caret.ParIndex = line->Par->Index;
    caret.CharIndex = line->FirstChar;
    caret.PageIndex = pageIndex;
    caret.LineIndex = line->Index;
}

void ClampToPar(const TDoc& doc, TDocPosRec& pos) {
    pos.ParIndex = std::clamp(pos.ParIndex, 0, doc.GetParCount() - 1);
    const int32_t count = doc.GetPar(pos.ParIndex)->GetCharCount();
    // In a paragraph of 12 characters a CharIndex of 40 becomes 11. The inner max keeps the upper
    // bound at 0 for a count of 0, since std::clamp needs an upper bound not below the lower one.
    pos.CharIndex = std::clamp(pos.CharIndex, 0, std::max(0, count - 1));
}

// Clears the selection in the post actions, not the document's, because step 10 copies the former
// over the latter. Emptying RepaintRange rules out a partial repaint in step 13.
void EndInPlaceEditing(TDoc& doc, TPostActions& post) {
    post.Selection->Clear();
    doc.SelectedShapes.Clear();
    if (TPage* page = doc.GetPage(doc.EditedHeaderFooterPage)) page->ClearEditedHeaderFooterBox();
    doc.EditedHeaderFooter = nullptr;
    RestartSpellCheck(doc);
    post.RepaintRange = TDocRangeRec{};
}

// A caret already inside the edited range, its end included, is kept; otherwise it goes to the
// start of that range.
void BringIntoEditedRange(TDoc& doc, TDocPosRec& caret) {
    TDocRangeRec edited;
    doc.GetEditedHeaderFooterRange(edited);
    if (!DocPosInRangeInclusive(caret, edited)) caret = edited.StartPos;
}

// Step 10's hidden-heading rule: the caret leaves a paragraph hidden under a collapsed heading for the first
// range boundary that is not hidden.
void UncoverSelection(TDoc& doc) {
    if (GetCollapsedRangeCount(doc) <= 0) return;
    TCompoundFragment& sel = *doc.Selection;
    bool allHidden = true;
    for (int i = 0; i < sel.GetCount() && allHidden; ++i)
        allHidden = IsParHidden(doc, sel.GetRange(i)->StartPos.ParIndex) &&
                    IsParHidden(doc, sel.GetRange(i)->EndPos.ParIndex);
    // With both ends of every range hidden there is no visible boundary to move to, so the
    // positions are only located again and the caret stays.
    if (allHidden) {
        for (int i = 0; i < sel.GetCount(); ++i) {
            doc.LocatePosition(sel.GetRange(i)->StartPos, kLineToLookUp);
            doc.LocatePosition(sel.GetRange(i)->EndPos, kLineToLookUp);
        }
        return;
    }
    if (!IsParHidden(doc, doc.CaretPos.ParIndex)) return;
    // Some boundary is visible at this point, so the search finds one. Ranges are tried in order,
    // start before end.
    for (int i = 0; i < sel.GetCount(); ++i) {
        for (const TDocPosRec* end : {&sel.GetRange(i)->StartPos, &sel.GetRange(i)->EndPos}) {
            if (IsParHidden(doc, end->ParIndex)) continue;
            doc.CaretPos = *end;
            return;
        }
    }
}

// The post actions' scroll point: a 50 x 50 pixel square ending at the point, measured from the anchor's line.
bool ScrollToPoint(TDoc& doc, const TPostActions& post) {
    const TDocPosRec& anchor = post.ScrollAnchor;
    if (anchor.ParIndex < 0 || anchor.ParIndex >= doc.GetParCount()) return false;
    TPar* par = doc.GetPar(anchor.ParIndex);
    if (!par->IsPlaced()) return false;
    // False from here on means that nothing was scrolled, which leaves the caller's scroll request
    // standing.
    TLine* line = par->GetLine(par->GetLineOfChar(anchor.CharIndex, kLineToLookUp, false));
    if (!line || !line->Box) return false;
    const TPoint32 origin = static_cast<TBox*>(line->Box)->PointToView({0, doc.TwipsToPixelsY(line->Top)});
    const int32_t x = origin.x + doc.TwipsToPixelsX(post.ScrollPointX);
    const int32_t y = origin.y + doc.TwipsToPixelsY(post.ScrollPointY);
    const tagRECT square{x - 50, y - 50, x, y};
    int32_t scrollX, scrollY;
    doc.CalcScrollToShow(square, smPlain, true, scrollX, scrollY);
    doc.ScrollTo(scrollX, scrollY);
    return true;
}

// Selected shapes without a text selection: each is placed first (paginating on, to the document's end at
// most), then their union is brought into view.
void ScrollToShapes(TDoc& doc) {
    tagRECT all{0, 0, 0, 0};
    bool any = false;
    for (int i = 0; i < doc.SelectedShapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(doc.SelectedShapes[i]);
        for (int round = 0; round < kShapePagingRounds && !IsShapePlaced(doc, shape); ++round) {
            const int32_t before = doc.GetPageCount();
            doc.Paginate(before, before + kShapePagingStep);
            if (doc.GetPageCount() == before) break;  // the document's end
        }
        const TRect r = shape->GetPixelBounds();
        // The first shape seeds the union; merging it with the zero rectangle would pull the
        // view's origin into the area to show.
        if (!any) {
            all = tagRECT{r.left, r.top, r.right, r.bottom};
            any = true;
        } else {
            all.left = std::min<LONG>(all.left, r.left);
            all.top = std::min<LONG>(all.top, r.top);
            all.right = std::max<LONG>(all.right, r.right);
            all.bottom = std::max<LONG>(all.bottom, r.bottom);
        }
    }
    if (!any) return;
    int32_t scrollX, scrollY;
    doc.CalcScrollToShow(all, smPlain, false, scrollX, scrollY);
    doc.ScrollTo(scrollX, scrollY);
}

}  // namespace

// Carries the command's wishes from the post actions into the document. The order matters: pages
// are laid out before positions are judged, the caret and selection are settled before scrolling,
// and scrolling is done before painting, which has to know whether the view moved. The post
// actions are reset only after their last use in step 13.
void TDoc::ProcessPostActions() {
    TPostActions& post = GetPostActions();
    const TLayoutWindowServices& window = Answers<TLayoutWindowServices>();
    // 1
    SetStateFlag(dsfProcessing, true);
    SetStateFlag(dsfFloatingShapesKnown, false);
    ClearSelInstances(*this);
    Tell(&TDocWatcher::CommandEnding, *this);
    // 2
    if (GetStateFlag(dsfRenumberLists)) RenumberLists(true);
    // 3
    SetStateFlag(dsfBoxLookupStale, true);
    SetStateFlag(dsfBoxLookupValid, false);
    // These four pushes are undone together by PopStateFlags(4) in step 14, so the two counts must
    // change together.
    PushStateFlagOff(dsfEditingOff);
    PushStateFlagOn(dsfStoreScrollOnly);
    PushStateFlagOn(dsfNoLayoutRefresh);
    PushStateFlagOn(dsfEndingCommand);
    bool inPlace = EditedInPlace(*this) != nullptr;
    // 4
    bool repaginated = false;
    if (post.FirstDirtyPage != kNoDirtyPage) {
        const TDocPosRec kept = CaretPos;
        // Covers the visible pages, the page edited in place and five more. With page 3 dirty,
        // page 6 the last visible and page 9 edited, the call is Paginate(3, 14).
        int32_t last = std::max(post.FirstDirtyPage, GetLastVisiblePage());
        if (inPlace) last = std::max(last, EditedHeaderFooterPage);
        {
            TStateFlagScope paginating(*this, dsfPaginating, true);
            Paginate(post.FirstDirtyPage, last + 5);
        }
        // Whatever paginating did to the caret is dropped, so step 5 starts from the position held
        // before it.
        CaretPos = kept;
        repaginated = true;
    }
    // 5
    const TDocPosRec wanted = post.CaretPos;
    // Three cases follow: a wanted caret inside the edited header or footer is taken as it is, one
    // outside it ends the in-place editing, and without such editing the caret goes to the body.
    if (inPlace) {
        TDocRangeRec edited;
        GetEditedHeaderFooterRange(edited);
        if (DocPosInRangeInclusive(wanted, edited)) {
            CaretPos = wanted;
        } else {
            TDocPosRec caret = wanted;
            if (InHeadersFooters(*this, wanted)) {
                // The present caret is the fallback for when MoveToBodyOfPage finds no page or
                // line and leaves its argument alone.
                caret = CaretPos;
                MoveToBodyOfPage(*this, wanted, caret);
            }
            CaretPos = caret;
            EndInPlaceEditing(*this, post);
            // Makes step 8 pass over the header and footer layout, as the editing has just ended.
            inPlace = false;
        }
    } else if (!InHeadersFooters(*this, wanted)) {
        CaretPos = wanted;
        ClampToPar(*this, CaretPos);
    } else {
        MoveToBodyOfPage(*this, wanted, CaretPos);
        // The caret was sent elsewhere, so the selection the command asked for no longer goes with
        // it.
        post.Selection->Clear();
        SelectedShapes.Clear();
    }
    // 6
    if (!Selection->Equals(*post.Selection)) post.RepaintRange = TDocRangeRec{};
    // 7
    bool scroll = true;
    // Scrolling is dropped when the flag forbids it or the wanted selection is already visible.
    // Otherwise the caret moves to the selection's start, unless dsfKeepCaretOnSelection holds it,
    // and its line has to be looked up again.
    if (GetStateFlag(dsfNoCaretScroll)) {
        scroll = false;
    } else if (!IsFragmentEmpty(post.Selection)) {
        TDocRangeRec span;
        post.Selection->GetSpan(span);
        if (IsRangeVisible(span)) {
            scroll = false;
        } else if (!GetStateFlag(dsfKeepCaretOnSelection)) {
            CaretPos = post.Selection->GetRange(0)->StartPos;
            CaretPos.LineIndex = kLineToLookUp;
        }
    }
    // 8
    if (inPlace) {
        if (repaginated && GetPageCount() > 0) {
            // Paginating may have left fewer pages: with 4 pages left, an edited page index of 6
            // becomes 3.
            EditedHeaderFooterPage = std::min(EditedHeaderFooterPage, GetPageCount() - 1);
            if (TPage* page = GetPage(EditedHeaderFooterPage)) {
                TDocRangeRec footer;
                const bool inFooter = page->FooterField && GetFieldRange(page->FooterField, footer) &&
                                      DocPosInRangeInclusive(CaretPos, footer);
                // The fields are taken from the page again, and the caret decides between them:
                // inside the footer's range it means the footer, anywhere else the header.
                EditedHeaderFooter = inFooter ? page->FooterField : page->HeaderField;
            }
        }
        BringIntoEditedRange(*this, CaretPos);
        if (TPage* page = GetPage(EditedHeaderFooterPage)) page->LayoutHeaderFooter(EditedHeaderFooter);
        // Checked a second time because the range is asked for afresh after the layout.
        BringIntoEditedRange(*this, CaretPos);
        RestartSpellCheck(*this);
    }
    // 9
    if (CaretPos.ParIndex >= 0 && CaretPos.ParIndex < GetParCount() && IsParInMergedCell(CaretPos.ParIndex)) {
        // A caret in a merged cell goes to the first character of the paragraph where the merge
        // starts.
        CaretPos.ParIndex = GetMergeStartPar(CaretPos.ParIndex);
        CaretPos.CharIndex = 0;
    }
    // 10
    Selection->Assign(*post.Selection);
    if (!IsFragmentEmpty(Selection)) {
        NormalizeSelection();
        // Taken after NormalizeSelection, so the anchor is the start of the first range as
        // normalized.
        SelAnchor = Selection->GetRange(0)->StartPos;
        UncoverSelection(*this);
    }
    // 11
    SelectionChanged();
    LocatePosition(CaretPos, CaretPos.LineIndex);
    if (window.hasFocus && window.hasFocus(*this) && window.hideCaret) window.hideCaret(*this);
    UpdateCaretBitmap();
    UpdateCaretPoint();
    // The scroll position and spotlight range are noted before step 12 so that step 13 can tell
    // whether either changed.
    const int32_t scrollXBefore = View().ScrollX, scrollYBefore = View().ScrollY;
    TDocRangeRec spotlightBefore{};
    const auto spotlightRange = Answers<TModelLayoutServices>().getSpotlightRange;
    if (IsSpotlightActive() && spotlightRange) spotlightRange(*this, spotlightBefore);
    // 12
    if (HasSelection() || SelectedShapes.Count() == 0) {
        if (GetStateFlag(dsfScrollWithContext)) {
            // The request is good for one command and is honoured even when step 7 turned
            // scrolling off.
            SetStateFlag(dsfScrollWithContext, false);
            ScrollCaretIntoView(smTwoLines);
        } else if (scroll) {
            if (post.ScrollPointX == kNoScrollPoint) {
                ScrollCaretIntoView(GetStateFlag(dsfTypingScroll) ? smMargin : smPlain);
            } else if (ScrollToPoint(*this, post)) {
                // The view now stands where the command asked, so step 15 keeps SetCaretPos from
                // scrolling it. If the point could not be placed, scroll stays true.
                scroll = false;
            }
        }
    } else {
        ScrollToShapes(*this);
        scroll = false;
    }
    // 13
    if (!GetStateFlag(dsfNoRepaint)) {
        bool moved = View().ScrollX != scrollXBefore || View().ScrollY != scrollYBefore;
        if (IsSpotlightActive() && spotlightRange) {
            TDocRangeRec spotlightAfter{};
            spotlightRange(*this, spotlightAfter);
            moved = moved || !DocRangesEqual(spotlightBefore, spotlightAfter);
        }
        // Painting only the range needs a range that is not empty and a view that did not move;
        // otherwise paint gets a null list. Steps 5 and 6 empty the range to force that.
        const bool partial = !IsDocRangeEmpty(post.RepaintRange) && !moved;
        RequestSpotlightCentering();
        TPooledFragment ranges;
        ranges->SetSingleRange(post.RepaintRange.StartPos.ParIndex, post.RepaintRange.StartPos.CharIndex,
                               post.RepaintRange.EndPos.ParIndex, post.RepaintRange.EndPos.CharIndex);
        if (const auto paint = Answers<TModelLayoutServices>().paint) paint(*this, partial ? ranges.get() : nullptr);
    }
    // 14
    post.Reset();
    PopStateFlags(4);
    // 15
    if (!scroll) PushStateFlagOn(dsfNoCaretScroll);
    RequestSpotlightCentering();
    SetCaretPos(CaretPos, 0);
    SetStateFlag(dsfCentreSpotlight, false);
    // Matches the push above under the same condition, so scroll must not change between the two.
    if (!scroll) PopStateFlag();
    // 16
    SetStateFlag(dsfCharFormatPinned, false);
    RequestUIRefresh();
    Tell(&TDocWatcher::SelectionChanged, *this);
    // 17
    StatisticsMarker = 0x7FFFFFFF;
    if (PrevSelection) PrevSelection->Clear();
    TCommandEnd end;
    end.keepsPendingWord = GetStateFlag(dsfKeepPendingWord);
    end.keepsTypingWords = GetStateFlag(dsfKeepTypingWords);
    end.keepsCompareFormatting = GetStateFlag(dsfKeepCompareFormatting);
    Tell(&TDocWatcher::CommandEnded, *this, end);
    // 18
    SetStateFlag(dsfKeepCaretOnSelection, false);
    SetStateFlag(dsfNoUIRefreshWhileEnding, false);
    SetStateFlag(dsfCommandEnded, true);
    // Cleared last, so the watchers told in step 17 still find the processing flag set.
    SetStateFlag(dsfProcessing, false);
}
