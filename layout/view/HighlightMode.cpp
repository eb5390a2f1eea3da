// The highlight mode: beginning, the timed steps, and ending with or without the view saved at the start.
#include "layout/view/HighlightMode.h"

#include <algorithm>

#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "document/Doc.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/CollapsedOutline.h"
#include "layout/view/ViewFeatures.h"
#include "layout/view/ViewFeaturesInternal.h"

using namespace features_internal;

namespace {

// Step 0 means the mode is off and step 1 that ranges are stored but not yet selected. Steps 2 to
// 6 are the showing cycle. From 6 the next step goes back to 2, so the next selected item is asked
// for on every fifth step, at 500 ms a step no sooner than 2.5 seconds.
constexpr int32_t kFirstShowingStep = 2;
constexpr int32_t kLastStep = 6;

// The pointer is taken by reference so that the view's field is null afterwards;
// BeginHighlightMode and StepHighlightMode test HighlightRanges for null.
void ReleaseList(TCompoundFragment*& list) {
    ReleaseFragment(list);
    list = nullptr;
}

// The option the special-symbols command switches and the painters read.
bool SymbolsShown() {
    return (Options().viewFlags & vfFormattingMarks) != 0;
}

void ToggleSymbols(TDoc& doc) {
    // The command flips the option instead of setting it, so callers compare SymbolsShown with the
    // wanted state first. Without an installed executeCommand the symbols stay as they are.
    TStateFlagScope toggling(doc, kFlagSymbolsToggle, true);
    if (Answers<TViewFeatureServices>().executeCommand)
        Answers<TViewFeatureServices>().executeCommand(doc, kCmdSpecialSymbols);
}

// A position inside collapsed text moves to its heading's last character, which shows.
void ClipToHeading(TDoc& doc, TDocPosRec& pos) {
    int32_t first = -1, last = -1;
    GetCollapsedRange(doc, pos.ParIndex, first, last);
    // Position unchanged: either first is still -1, or the range begins at paragraph 0 and has no
    // paragraph before it to move to.
    if (first <= 0) return;
    // With paragraphs 5 to 9 collapsed and a heading of length 12 in paragraph 4, a position in
    // paragraph 7 becomes paragraph 4, character 11. A length of 0 gives character 0.
    SetDocPos(first - 1, std::max(doc.GetParLength(first - 1) - 1, 0), pos);
}

void MoveCaret(TDoc& doc, const TDocPosRec& pos) {
    // The line is looked up anew, so a LineIndex recorded under an earlier layout is not relied
    // on.
    doc.MoveCaretTo(pos.ParIndex, pos.CharIndex, kLineToLookUp, cpfNoRefresh);
}

// Spotlight viewing would hold the scroll position still for its centring; it is off for the moment.
class TSpotlightOffScope {
public:
    explicit TSpotlightOffScope(TDoc& doc) : doc_(doc), old_(doc.Spotlight) { doc.Spotlight = 0; }
    ~TSpotlightOffScope() { doc_.Spotlight = old_; }
    TSpotlightOffScope(const TSpotlightOffScope&) = delete;
    TSpotlightOffScope& operator=(const TSpotlightOffScope&) = delete;

private:
    TDoc& doc_;
    uint8_t old_;
};

// One range is framed: its end with a window of context above, its start near the top, and the view halfway
// between the two; several ranges bring the caret to mid-window.
void BringIntoView(TDoc& doc, const TCompoundFragment& ranges) {
    // Copied, because PlaceSelection passes the document's own selection and the caret moves below
    // act on that same document.
    const TDocRangeRec active = *ranges.ActiveRange();
    TDocPosRec lastChar = active.EndPos;
    // A range's end lies after its last character, so visibility is tested on the character before
    // it. An empty range keeps its position.
    if (CompareDocPos(active.EndPos, active.StartPos) > 0) doc.StepPosBack(lastChar);
    TDocRangeRec lastRange{};
    SetCharDocRange(lastChar.ParIndex, lastChar.CharIndex, lastRange);
    if (!doc.IsRangeVisible(lastRange)) {
        TSpotlightOffScope spotlightOff(doc);
        TStateFlagScope holdScrolling(doc, sfScrollStoreOnly, true);
        if (ranges.GetCount() == 1) {
            // PlaceSelection left the caret at the active range's end, so this first scroll
            // measures the end; the caret must move to the start before the second one.
            doc.ScrollCaretIntoView(smWindowAbove);
            const int32_t endY = doc.View().ScrollY;
            MoveCaret(doc, active.StartPos);
            doc.ScrollCaretIntoView(smNearTop);
            const int32_t startY = doc.View().ScrollY;
            // Halfway between the two trial positions: an endY of 1000 and a startY of 1400 give
            // 1200.
            doc.ScrollTo(doc.View().ScrollX, endY + (startY - endY) / 2);
            // The caret returns to the end without scrolling, or the midpoint just set would be
            // lost.
            TStateFlagScope noCaretScroll(doc, sfNoCaretScroll, true);
            MoveCaret(doc, active.EndPos);
        } else {
            doc.ScrollCaretIntoView(smMidWindow);
        }
    }
    TDocRangeRec span{};
    ranges.GetSpan(span);
    if (doc.IsRangeVisible(span)) doc.RequestSpotlightCentering();
}

void PlaceSelection(TDoc& doc) {
    TDocView& view = doc.View();
    // While this flag is set, CancelHighlightMode and EndHighlightMode return at once, so the
    // selection change made here cannot end the mode that makes it.
    TStateFlagScope placing(doc, kFlagHighlightPlacing, true);
    view.HighlightStep = kFirstShowingStep;
    doc.Selection->Assign(*view.HighlightRanges);
    doc.SelectionChanged();
    {
        TFlagsScope quiet(doc, {sfNoCaretScroll, sfKeepNavigationItems}, true);
        doc.SelAnchor = doc.Selection->ActiveRange()->StartPos;
        MoveCaret(doc, doc.Selection->ActiveRange()->EndPos);
    }
    if (!IsFragmentEmpty(doc.Selection)) BringIntoView(doc, *doc.Selection);
    Repaint(doc);
    RequestUIUpdate();
    const bool shown = SymbolsShown();
    // Symbols are switched off only when they were off at the start, that is, when an earlier
    // request in the same mode switched them on. Symbols that already showed at the start are left
    // on even if this request does not ask for them.
    if ((view.HighlightShowSymbols && !shown) || (!view.HighlightShowSymbols && shown && !view.HighlightSymbolsAtStart))
        ToggleSymbols(doc);
    view.HighlightShownSomething = 1;
}

// The step is 0 before anything is put back, so that a selection change on the way cannot end the mode twice.
void EndMode(TDoc& doc, bool restoreView) {
    TDocView& view = doc.View();
    view.HighlightStep = 0;
    // The flag decides here, not the step: a mode begun again while showing is back at step 1 but
    // still has a changed view to undo. A mode ended before its first step only drops its lists.
    if (view.HighlightShownSomething) {
        if (SymbolsShown() != (view.HighlightSymbolsAtStart != 0)) ToggleSymbols(doc);
        if (restoreView) {
            doc.ScrollTo(view.HighlightSavedScrollX, view.HighlightSavedScrollY);
            {
                TStateFlagScope keepScroll(doc, sfNoCaretScroll, true);
                MoveCaret(doc, view.HighlightSavedCaret);
            }
            // Selection and anchor come after the caret move, so the saved values have the last
            // word over anything the move does to them.
            if (view.HighlightSavedSelection) doc.Selection->Assign(*view.HighlightSavedSelection);
            doc.SelAnchor = view.HighlightSavedAnchor;
            doc.SelectionChanged();
        }
        UpdateUI();
        Repaint(doc);
    }
    view.HighlightShownSomething = 0;
    ReleaseList(view.HighlightRanges);
    ReleaseList(view.HighlightSavedSelection);
}

}  // namespace

void BeginHighlightMode(TDoc& doc, const TCompoundFragment* ranges, const TDocRangeRec* single, bool showSymbols) {
    if (!ranges && !single) return;
    TDocView& view = doc.View();
    // This function owns the list until it is either stored in the view or released as a
    // duplicate; each path past this point must do one of the two.
    TCompoundFragment* list = AcquireFragment();
    if (ranges) {
        list->Assign(*ranges);
    } else {
        *list->GetRange(0) = *single;
    }
    if (GetCollapsedRangeCount(doc) > 0) {
        for (int k = 0; k < list->GetCount(); ++k) {
            TDocRangeRec& r = *list->GetRange(k);
            // When both ends lie in the same collapsed text they meet at the heading's last
            // character, and the range becomes empty.
            ClipToHeading(doc, r.StartPos);
            ClipToHeading(doc, r.EndPos);
        }
    }
    doc.NormalizeRanges(*list);
    // The comparison comes after clipping and normalizing, the form in which the stored list was
    // kept. Equal ranges only restart the mode at step 1.
    if (view.HighlightStep == 0 || !view.HighlightRanges || !list->Equals(*view.HighlightRanges)) {
        // Saved only when the mode was off. In a running mode the selection and scroll position
        // may be the mode's own, and saving them would lose the view to return to.
        if (view.HighlightStep == 0) {
            view.HighlightSavedCaret = doc.CaretPos;
            view.HighlightSavedAnchor = doc.SelAnchor;
            ReleaseList(view.HighlightSavedSelection);
            view.HighlightSavedSelection = CloneFragment(*doc.Selection);
            view.HighlightSavedScrollX = view.ScrollX;
            view.HighlightSavedScrollY = view.ScrollY;
            view.HighlightSymbolsAtStart = SymbolsShown() ? 1 : 0;
            view.HighlightShownSomething = 0;
        }
        ReleaseList(view.HighlightRanges);
        view.HighlightRanges = list;
    } else {
        ReleaseFragment(list);
    }
    view.HighlightShowSymbols = showSymbols ? 1 : 0;
    view.HighlightStep = 1;
    view.HighlightTick = ViewFeatureTick();
}

void StepHighlightMode(TDoc& doc) {
    TDocView& view = doc.View();
    if (view.HighlightStep <= 0 || !view.HighlightRanges) return;
    TStateFlagScope keepShapes(doc, sfKeepSelectedShapes, true);
    if (view.HighlightStep == 1) {
        PlaceSelection(doc);
    } else if (view.HighlightStep < kLastStep) {
        ++view.HighlightStep;
        Repaint(doc);
    } else {
        view.HighlightStep = kFirstShowingStep;
        if (Answers<TViewFeatureServices>().showNextSelectedItem)
            Answers<TViewFeatureServices>().showNextSelectedItem(doc);
        Repaint(doc);
    }
    // Taken after the work, so a slow placement does not make the next step due at once.
    view.HighlightTick = ViewFeatureTick();
}

bool HighlightStepDue(TDoc& doc, uint32_t now) {
    const TDocView& view = doc.View();
    // The unsigned difference survives the tick counter's wrap: from 4294967196 to 100 is 200 ms,
    // not yet due.
    return view.HighlightStep > 0 && now - view.HighlightTick >= kHighlightStepMs;
}

void CancelHighlightMode(TDoc& doc) {
    if (doc.View().HighlightStep == 0 || doc.GetStateFlag(kFlagHighlightPlacing)) return;
    EndMode(doc, true);
}

void EndHighlightMode(TDoc& doc, bool collapse) {
    if (doc.View().HighlightStep == 0 || doc.GetStateFlag(kFlagHighlightPlacing)) return;
    EndMode(doc, false);
    if (collapse && doc.HasSelection()) {
        // Copied before ClearSelection changes the selection the pointer leads into.
        const TDocPosRec start = doc.Selection->GetRange(0)->StartPos;
        doc.ClearSelection();
        doc.SelAnchor = start;
        MoveCaret(doc, start);
    }
}
