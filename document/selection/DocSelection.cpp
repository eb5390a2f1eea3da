// Setting the selection: TDoc::Select and its companions, the refresh after every change (current formats,
// selected shapes, the previous selection) and the repaint of what changed.
#include <algorithm>

#include "document/services/DocServices.h"
#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/services/ModelLayoutServices.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/shapes/Shape.h"

using namespace view_internal;

namespace {

// Keeps the document's selection and the state derived from it in step. Select clamps and orders
// the requested ends, stores the range alone or on top of SelectionBase, normalises it, runs
// SelectionChanged for the formats and shapes, and then repaints only what differs from the old
// ranges before telling the watchers. SelectionChanged may still cut collapsed text out of the
// selection, so it has to run before the repaint. InvertSelection changes the list directly and
// does its own refresh. Layout and painting are reached through optional services, so the model
// also works with none attached.
void RequestUIUpdate() {
    Tell(&TDocWatcher::InterfaceStale, false);
}

// Does nothing when no layout service is attached; the other service calls here are guarded in the
// same way.
void ClearSelInstances(TDoc& doc) {
    if (Answers<TModelLayoutServices>().clearSelInstances) Answers<TModelLayoutServices>().clearSelInstances(doc);
}

// The old range was one object character (a shape) that the new one still contains.
bool WasSingleShapeInside(const TDoc& doc, const TDocRangeRec& old, const TDocRangeRec& now) {
    // Empty ranges are refused first, so a bare caret is not taken for a selected shape. The two
    // comparisons also accept an unchanged range as still containing the shape.
    if (IsDocRangeEmpty(old) || IsDocRangeEmpty(now) || !doc.IsSingleShapeRange(old)) return false;
    return CompareDocPos(now.StartPos, old.StartPos) <= 0 && CompareDocPos(old.EndPos, now.EndPos) <= 0;
}

}  // namespace

// Takes the ends in either order and brings stale indexes into the document. CaretPos is not
// touched here. With slAddRange the new range joins the ranges saved in SelectionBase; without it,
// or with slReplace, it replaces the whole list.
void TDoc::Select(int32_t anchorPar, int32_t anchorChar, int32_t caretPar, int32_t caretChar, uint8_t flags) {
    ClearSelInstances(*this);
    if (!GetStateFlag(sfKeepMarginSelection)) SetStateFlag(sfMarginParSelection, false);
    // The old ranges must be copied before Selection is overwritten below, since the repaint
    // compares against them. With slReplace or slKeepFormats the copy stays empty, so the old
    // ranges play no part in the repaint.
    TPooledFragment old;  // one empty range: nothing was selected
    if (!(flags & (slReplace | slKeepFormats))) old->Assign(*Selection);

    // Paragraphs are clamped before characters, because the character limit is the length of the
    // paragraph finally chosen.
    const int32_t lastPar = GetParCount() - 1;
    anchorPar = std::clamp(anchorPar, 0, lastPar);
    caretPar = std::clamp(caretPar, 0, lastPar);
    anchorChar = std::clamp(anchorChar, 0, GetParLength(anchorPar));
    caretChar = std::clamp(caretChar, 0, GetParLength(caretPar));
    TDocPosRec anchor{}, caret{};
    SetDocPos(anchorPar, anchorChar, anchor);
    SetDocPos(caretPar, caretChar, caret);
    // An anchor that still lies between the two ends survives, so a growing selection keeps its
    // fixed point. Otherwise it moves to the requested anchor. This must precede OrderRangeEnds,
    // which may swap the locals and lose which end was the anchor.
    if (!HasSelection() || CompareDocPos(SelAnchor, anchor) < 0 || CompareDocPos(SelAnchor, caret) > 0)
        SetDocPos(anchorPar, anchorChar, SelAnchor);

    OrderRangeEnds(anchorPar, anchorChar, caretPar, caretChar, true);
    TDocRangeRec range{};
    SetDocRange(anchorPar, anchorChar, caretPar, caretChar, range);
    // The ends may have moved during ordering, so the line index is marked as one still to be
    // looked up.
    range.StartPos.LineIndex = kLineToLookUp;
    if ((flags & slReplace) || !(flags & slAddRange)) {
        Selection->Clear();
        *Selection->GetRange(0) = range;
        SelectionBase->Clear();
    } else {
        // Starting again from SelectionBase lets repeated calls during one drag replace the range
        // being added instead of piling up one range per call.
        Selection->Assign(*SelectionBase);
        Selection->Insert(0, range);
    }
    Selection->IsColumnBlock = 0;
    // Normalising can change the number of ranges, for example when a drag across cells becomes a
    // cell block, so the code below reads the list afresh rather than using the local range.
    NormalizeSelection();
    if (!HasSelection()) Selection->Clear();

    if (!(flags & slKeepFormats)) SelectionChanged();

    if (!GetStateFlag(sfNoSelectionRepaint)) {
        // With one range before and one after, only the difference is painted. A list with nothing
        // selected also holds one range, so making and dropping a simple selection come this way
        // too.
        if (old->GetCount() == 1 && Selection->GetCount() == 1) {
            TDocRangeRec compare = *old->GetRange(0);
            // A shape that was selected alone and now sits inside a larger range would count as
            // unchanged and be left out of the difference. Comparing with an empty range keeps it
            // in the painted area.
            if (WasSingleShapeInside(*this, compare, *Selection->GetRange(0))) compare = TDocRangeRec{};
            RepaintSelectionChange(compare);
        } else if (!HasSelection()) {
            RepaintRanges(nullptr, old.get());
        } else {
            // With several ranges on either side, one span from the earliest start to the latest
            // end of old and new is painted, including unselected text between them.
            TDocRangeRec span;
            Selection->GetSpan(span);
            if (!IsFragmentEmpty(old.get())) {
                TDocRangeRec oldSpan;
                old->GetSpan(oldSpan);
                if (CompareDocPos(oldSpan.StartPos, span.StartPos) < 0) span.StartPos = oldSpan.StartPos;
                if (CompareDocPos(oldSpan.EndPos, span.EndPos) > 0) span.EndPos = oldSpan.EndPos;
            }
            RepaintRanges(&span, nullptr);
        }
    }

    if (!GetStateFlag(sfKeepFindInSelection)) FindInSelection[0] = FindInSelection[1] = 0;
    SpellIgnoreEnabled = 0;
    StatisticsMarker = 0x7FFFFFFF;
    if (!(flags & slNoUIRefresh)) RequestUIUpdate();
    // Watchers are told after the ranges, formats and repaint are settled, so they can read the
    // new state.
    Tell(&TDocWatcher::SelectionChanged, *this);
    if (!GetStateFlag(sfKeepNavigationItems)) {
        for (TObject*& item : NavigationItems) item = nullptr;
        NavigationText.clear();
        NavigationRef = nullptr;
    }
}

void TDoc::ClearSelection(uint8_t flags) {
    // Without slAddRange this leaves an empty selection at the document start; the caret stays
    // where it is.
    if (HasSelection()) Select(0, 0, 0, 0, flags);
}

void TDoc::SelectStory() {
    TDocRangeRec story;
    GetCurrentStoryRange(story);
    Select(story.StartPos.ParIndex, 0, story.EndPos.ParIndex, GetParLength(story.EndPos.ParIndex), 0);
}

void TDoc::InvertSelection() {
    TDocRangeRec story;
    GetCurrentStoryRange(story);
    // The complement is taken within the current story only, so other stories are never selected
    // by it.
    ComplementRanges(*Selection, story);
    if (!HasSelection()) Selection->Clear();
    SelectionChanged();
    RequestUIUpdate();
    if (Answers<TModelLayoutServices>().repaint) Answers<TModelLayoutServices>().repaint(*this);
}

// Without the caret code the caret is simply put there.
void TDoc::MoveCaretToSelectionStart() {
    // Range 0 exists even when nothing is selected, and in a normalised list it is the earliest
    // one.
    const TDocPosRec start = Selection->GetRange(0)->StartPos;
    SelAnchor = start;
    if (Answers<TModelLayoutServices>().moveCaretTo) {
        Answers<TModelLayoutServices>().moveCaretTo(*this, start, 0, kLineToLookUp);
    } else {
        SetDocPos(start.ParIndex, start.CharIndex, CaretPos);
    }
}

// The anchor moves to the nearer end of the range that holds it: by characters within a paragraph, else by
// paragraphs; a tie goes to the start.
void TDoc::SnapAnchorToSelection() {
    if (!HasSelection()) return;
    for (int k = Selection->GetCount() - 1; k >= 0; --k) {
        const TDocRangeRec r = *Selection->GetRange(k);
        // Both ends count as inside, so an anchor already sitting on an end is found here and left
        // alone by the next test.
        if (!DocPosInRangeInclusive(SelAnchor, r)) continue;
        if (CompareDocPos(SelAnchor, r.StartPos) == 0 || CompareDocPos(SelAnchor, r.EndPos) == 0) return;
        int64_t toStart, toEnd;
        if (r.StartPos.ParIndex == r.EndPos.ParIndex) {
            toStart = static_cast<int64_t>(SelAnchor.CharIndex) - r.StartPos.CharIndex;
            toEnd = static_cast<int64_t>(r.EndPos.CharIndex) - SelAnchor.CharIndex;
        } else {
            toStart = static_cast<int64_t>(SelAnchor.ParIndex) - r.StartPos.ParIndex;
            toEnd = static_cast<int64_t>(r.EndPos.ParIndex) - SelAnchor.ParIndex;
        }
        // With a range from character 10 to 20 of one paragraph and the anchor at 13, the
        // distances are 3 and 7, so the anchor goes to 10.
        const TDocPosRec& to = toStart <= toEnd ? r.StartPos : r.EndPos;
        SetDocPos(to.ParIndex, to.CharIndex, SelAnchor);
        return;
    }
    // Reached when no range holds the anchor.
    const TDocPosRec& first = Selection->GetRange(0)->StartPos;
    SetDocPos(first.ParIndex, first.CharIndex, SelAnchor);
}

// Saves the ranges that Select builds on under slAddRange. They are cut into single cells first,
// so a later normalisation can join them afresh with the added range.
void TDoc::RememberSelectionBase() {
    SelectionBase->Assign(*Selection);
    SplitRangesAtCells(*SelectionBase);
}

// Exchanges the two sets whole and flips the flag that tells which is active; a second call
// restores the first state.
void TDoc::SwapSelectionSets() {
    std::swap(Selection, AltSelection);
    std::swap(SelRegion, AltSelRegion);
    SetStateFlag(sfAltSelection, !GetStateFlag(sfAltSelection));
}

// When cutting out collapsed text leaves nothing selected, the caret's formats are taken as for no selection.
void TDoc::SelectionChanged() {
    const TModelLayoutServices& layout = Answers<TModelLayoutServices>();
    if (!GetStateFlag(sfKeepSelectedShapes) && SelectedShapes.Count() > 0) {
        SelectedShapes.Clear();
        if (layout.scheduleRepaint) layout.scheduleRepaint(*this, 0);
    }
    SelectedAnchoredShapes.Clear();
    // Shapes are left here only under sfKeepSelectedShapes. Those whose anchor paragraph is wholly
    // selected are dropped, and walking backwards keeps the remaining indexes valid during
    // deletion.
    for (int i = SelectedShapes.Count() - 1; i >= 0; --i) {
        auto* shape = static_cast<TObject*>(SelectedShapes[i]);
        const int32_t par = ShapeAnchorParIndex(shape);
        if (par >= 0 && par < GetParCount() && IsParInSelection(par)) SelectedShapes.Delete(i);
    }
    CheckActiveShape();
    ClearSelInstances(*this);
    // Copied before hidden text is removed: PrevSelection grows over the collapsed paragraphs
    // while Selection loses them.
    PrevSelection->Assign(*Selection);
    if (HasSelection() && layout.collapsedSpanCount && layout.collapsedSpanCount(*this) > 0) {
        ExtendOverCollapsed(*PrevSelection);
        RemoveHiddenRanges(*Selection);
        if (!HasSelection()) {
            Selection->Clear();
            PrevSelection->Clear();
        }
    }
    if (HasSelection()) {
        const TDocRangeRec first = *Selection->GetRange(0);
        GetCommonParFormat(Selection, first, CurParFormat);
        GetCommonCharFormat(Selection, first, CurCharFormat);
    } else {
        const int32_t par = std::clamp(CaretPos.ParIndex, 0, GetParCount() - 1);
        CurParFormat = GetPar(par)->Format;
        // A pinned character format survives a caret refresh; the paragraph format is still taken
        // from the caret's paragraph.
        if (!GetStateFlag(sfCharFormatPinned)) {
            TDocPosRec caret = CaretPos;
            caret.ParIndex = par;
            caret.CharIndex = std::clamp(caret.CharIndex, 0, GetParLength(par));
            GetCharFormatAtPos(caret, CurCharFormat);
        }
    }
    if (!GetStateFlag(sfKeepFindInSelection)) FindInSelection[0] = FindInSelection[1] = 0;
    if (HasSelection() && HasFloatingShapes()) CollectAnchoredShapes(*Selection, SelectedAnchoredShapes);
    if (!SimilarFormatSelectionRunning()) RevealedFormattingStale(*this);
    SpellIgnoreEnabled = 0;
    StatisticsMarker = 0x7FFFFFFF;
}

bool TDoc::SelectionHasHeading() {
    // The list is borrowed and has to be handed back with ReleaseFragment after the test.
    TCompoundFragment* list = GetSelectionOrCaretPar();
    const bool heading = RangesHaveHeading(*list);
    ReleaseFragment(list);
    return heading;
}

// A cell or row end inside a range changes the look of the whole table's selection, so the whole view is
// painted; so it is when the spotlight band moves.
void TDoc::RepaintRanges(const TDocRangeRec* range, const TCompoundFragment* list) {
    TPooledFragment one;
    // A given range takes the place of the list, so callers pass one or the other.
    if (range) {
        *one->GetRange(0) = *range;
        list = one.get();
    }
    if (!list || IsFragmentEmpty(list)) return;
    const TModelLayoutServices& view = Answers<TModelLayoutServices>();
    bool whole = false;
    if (TableRows.Count() > 0) {
        for (int k = 0; k < list->GetCount() && !whole; ++k) {
            const TDocRangeRec& r = *list->GetRange(k);
            const int32_t last = std::min(r.EndPos.ParIndex, GetParCount() - 1);
            for (int32_t p = std::max(r.StartPos.ParIndex, 0); p <= last && !whole; ++p) {
                const TPar* par = GetPar(p);
                if (!EndsCellOrRow(par)) continue;
                // The mark is the paragraph's last character. Text selected inside a cell without
                // its mark therefore does not force a full repaint.
                TDocPosRec mark{};
                SetDocPos(p, par->GetCharCount() - 1, mark);
                whole = DocPosInRange(mark, r);
            }
        }
    }
    if (!whole && IsSpotlightActive()) {
        TDocRangeRec spot = SpotlightRange;
        if (view.getSpotlightRange) view.getSpotlightRange(*this, spot);
        whole = !DocRangesEqual(spot, SpotlightRange) || GetStateFlag(kFlagSpotlightMoved);
    }
    // A null list asks for the whole view.
    if (view.paint) view.paint(*this, whole ? nullptr : list);
}

// Paints the one or two pieces in which the selection's span differs from the given range. If
// character 5 to 10 grows to 5 to 14, only 10 to 14 needs painting; with no difference nothing is
// painted.
void TDoc::RepaintSelectionChange(const TDocRangeRec& range) {
    TDocRangeRec span, first{}, second{};
    Selection->GetSpan(span);
    const int n = DocRangeDifference(first, second, span, range);
    if (n == 1) {
        RepaintRanges(&first, nullptr);
    } else if (n == 2) {
        TPooledFragment both;
        *both->GetRange(0) = first;
        both->Add(second);
        RepaintRanges(nullptr, both.get());
    }
}
