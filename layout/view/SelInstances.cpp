// Selected-text instances: arming the search, the idle search in slices, and the exchange with the selection.
//
// The instances text is the selection in find-pattern form. The installed matching finds the whole-word instances
// itself; without it a paragraph is searched in the same form, case folded, and a match counts when its
// characters form a whole-word range, as the selection had to. Text units map
// to characters one to one in a paragraph without special characters or carets; elsewhere a match's ends are
// mapped back by the lengths of the paragraph's prefixes.
#include "layout/view/SelInstances.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "layout/view/CollapsedOutline.h"
#include "layout/view/DocView.h"
#include "layout/view/FindHighlight.h"
#include "layout/view/HighlightMode.h"
#include "layout/view/ViewFeatures.h"
#include "layout/view/ViewFeaturesInternal.h"

using namespace features_internal;

namespace {

const TDocView* gPreviewedView = nullptr;  // the view whose instances look as the selection

constexpr uint32_t kPatternFlags = tfPlain | tfFindPattern;

int InstanceCount(const TDocView& view) {
    return IsFragmentEmpty(view.SelInstances) ? 0 : view.SelInstances->GetCount();
}

bool InstancesHeld(const TDocView& view) {
    return view.InstancesHeld || view.InstancesSwapped;
}

// Find-pattern pairs ("^t", "^^") are not letters of the text.
bool HasLetterOrDigit(const std::wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'^') {
            ++i;
            continue;
        }
        if (IsCharAlphaNumericW(text[i])) return true;
    }
    return false;
}

void FoldCase(std::wstring& text) {
    if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
}

size_t PrefixLength(TDoc& doc, int32_t par, int32_t chars) {
    TDocRangeRec prefix{};
    SetDocRange(par, 0, par, chars, prefix);
    std::wstring text;
    doc.GetRangeTextInParW(prefix, kPatternFlags, text);
    return text.size();
}

// The character at which the text's unit begins; -1 when the unit lies inside one character's pattern.
int32_t CharOfUnit(TDoc& doc, int32_t par, size_t unit, int32_t chars) {
    int32_t low = 0, high = chars;
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (PrefixLength(doc, par, mid) < unit)
            low = mid + 1;
        else
            high = mid;
    }
    return PrefixLength(doc, par, low) == unit ? low : -1;
}

void DropShownInstances(TDocView& view) {
    if (view.InstancesSwapped) return;  // it stands in for the selection until swapped back
    ReleaseFragment(view.ShownInstances);
    view.ShownInstances = nullptr;
}

void AddInstance(TDocView& view, const TDocRangeRec& range) {
    DropShownInstances(view);
    if (!view.SelInstances) view.SelInstances = AcquireFragment();
    if (IsFragmentEmpty(view.SelInstances))
        *view.SelInstances->GetRange(0) = range;
    else
        view.SelInstances->Add(range);
}

void AddWholeWordInstance(TDoc& doc, int32_t p, int32_t first, int32_t end) {
    TDocRangeRec range{};
    SetDocRange(p, first, p, end, range);
    if (doc.IsWholeWordRange(range)) AddInstance(doc.View(), range);
}

void SearchPar(TDoc& doc, int32_t p, const std::wstring& pattern) {
    if (const auto matchPar = Answers<TSelInstancesServices>().matchPar) {
        std::vector<std::pair<int32_t, int32_t>> found;
        matchPar(doc, p, doc.View().InstancesText, found);
        // The matching keeps to word bounds by its own rule (every apostrophe-like character separates).
        for (const auto& [first, end] : found) {
            TDocRangeRec range{};
            SetDocRange(p, first, p, end, range);
            AddInstance(doc.View(), range);
        }
        return;
    }
    const TPar& par = *doc.GetPar(p);
    const int32_t chars = std::max(par.GetCharCount() - 1, 0);  // the mark is not searched
    if (chars < 1) return;
    TDocRangeRec whole{};
    SetDocRange(p, 0, p, chars, whole);
    std::wstring text;
    doc.GetRangeTextInParW(whole, kPatternFlags, text);
    FoldCase(text);
    const bool direct = !ParRunHasSpecialChars(par, 0, chars) && text.find(L'^') == std::wstring::npos &&
                        text.size() == static_cast<size_t>(chars);
    for (size_t at = text.find(pattern); at != std::wstring::npos; at = text.find(pattern, at + 1)) {
        const int32_t first = direct ? static_cast<int32_t>(at) : CharOfUnit(doc, p, at, chars);
        const int32_t end =
            direct ? static_cast<int32_t>(at + pattern.size()) : CharOfUnit(doc, p, at + pattern.size(), chars);
        if (first < 0 || end <= first) continue;
        AddWholeWordInstance(doc, p, first, end);
    }
}

}  // namespace

// Apostrophes separate words here, so that "don" in "don't" is a word of its own, here and in the search.
void FindSelInstances(TDoc& doc) {
    TApostrophesSeparateScope apostrophes;
    TDocView& view = doc.View();
    const bool wasShown = view.InstancesState == kInstancesShown && InstanceCount(view) > 1;
    ResetSelInstances(doc);
    if (wasShown) ScheduleRepaint(doc, 100);
    if (!Options().hideSelInstances && !doc.IsSpotlightActive() && doc.Selection->GetCount() == 1 &&
        doc.HasSelection()) {
        TDocRangeRec range = *doc.Selection->GetRange(0);
        const int32_t p = range.StartPos.ParIndex;
        if (p == range.EndPos.ParIndex && p >= 0 && p < doc.GetParCount() &&
            range.EndPos.CharIndex - range.StartPos.CharIndex <= kMaxInstanceTextLength &&
            doc.IsWholeWordRange(range)) {
            const TPar* par = doc.GetPar(p);
            const int32_t last = range.EndPos.CharIndex - 1;
            if (last >= range.StartPos.CharIndex && last < par->GetCharCount()) {
                const uint8_t cls = par->GetCharClass(last);
                if (cls == kClassCellEnd || cls == kClassRowEnd) --range.EndPos.CharIndex;
            }
            std::wstring text;
            doc.GetRangeTextInParW(range, kPatternFlags, text);
            if (HasLetterOrDigit(text)) {
                view.InstancesText = std::move(text);
                TDocRangeRec editable{};
                doc.GetEditableTextRange(editable);
                view.InstancesState = std::max(editable.StartPos.ParIndex, 0);
            }
        }
    }
    RequestUIUpdate();
}

bool SearchSelInstancesSlice(TDoc& doc, uint32_t budgetMs) {
    TDocView& view = doc.View();
    if (view.InstancesState < 0) return false;
    TApostrophesSeparateScope apostrophes;
    TDocRangeRec editable{};
    doc.GetEditableTextRange(editable);
    const int32_t last = std::min(editable.EndPos.ParIndex, doc.GetParCount() - 1);
    std::wstring pattern = view.InstancesText;
    FoldCase(pattern);
    const uint32_t start = ViewFeatureTick();
    while (view.InstancesState >= 0 && view.InstancesState <= last) {
        const int32_t p = view.InstancesState++;
        if (!pattern.empty() && !IsParHidden(doc, p)) SearchPar(doc, p, pattern);
        if (ViewFeatureTick() - start >= budgetMs) break;
    }
    view.InstancesSliceTick = ViewFeatureTick();
    if (view.InstancesState >= 0 && view.InstancesState <= last) return true;
    if (view.InstancesState < 0) return false;  // reset while searching
    view.InstancesState = kInstancesShown;
    if (InstanceCount(view) > 1) Repaint(doc);
    RequestUIUpdate();
    return false;
}

int32_t SelInstanceCount(TDoc& doc) {
    return InstanceCount(doc.View());
}

bool InstancesSearchDue(TDoc& doc, uint32_t now) {
    const TDocView& view = doc.View();
    return view.InstancesState >= 0 && now - view.InstancesSliceTick >= kInstancesSliceMs;
}

void ResetSelInstances(TDoc& doc) {
    TDocView& view = doc.View();
    view.InstancesState = kInstancesNone;
    view.InstancesSpinStep = 0;
    view.InstancesText.clear();
    ReleaseFragment(view.SelInstances);
    view.SelInstances = nullptr;
    ForgetSelInstancesPreview(view);
    DropShownInstances(view);
}

// Only the active document's report has a link under the pointer, so one view at most previews.
void PreviewSelInstances(TDoc& doc, bool on) {
    const TDocView& view = doc.View();
    if (SelInstancesPreviewed(view) == on) return;
    gPreviewedView = on ? &view : nullptr;
    if (ShowsSelInstances(doc)) Repaint(doc);
}

bool SelInstancesPreviewed(const TDocView& view) {
    return gPreviewedView == &view;
}

void ForgetSelInstancesPreview(const TDocView& view) {
    if (gPreviewedView == &view) gPreviewedView = nullptr;
}

void ClearSelInstances(TDoc& doc) {
    TDocView& view = doc.View();
    if (InstancesHeld(view)) return;
    const bool wasShown = view.InstancesState == kInstancesShown && InstanceCount(view) > 1;
    ResetSelInstances(doc);
    if (wasShown) ScheduleRepaint(doc, 100);
}

void SelectSelInstances(TDoc& doc) {
    EndHighlightMode(doc, false);
    TDocView& view = doc.View();
    if (InstanceCount(view) > 0) {
        view.InstancesHeld = 1;
        TakeSelection(doc, *view.SelInstances);
        view.InstancesHeld = 0;
    }
    ResetSelInstances(doc);
    Repaint(doc);
    RequestUIUpdate();
}

bool ShowsSelInstances(TDoc& doc) {
    const TDocView& view = doc.View();
    return view.InstancesState == kInstancesShown && !doc.PrintPreview && !Options().hideSelInstances &&
           InstanceCount(view) >= 2 && (view.InstancesSwapped || doc.Selection->GetCount() == 1) &&
           !ShowsFindHighlight(doc);
}

// The direction is kept in a flag rather than read from the emptiness of the remembered range, so that an empty
// active range can never make the second call go the wrong way.
// Painting swaps the instances in and out once per line, so the list shown is made once (for the selection's
// active range) and exchanged by pointer: the selection itself is never rewritten.
void SwapSelInstances(TDoc& doc) {
    TDocView& view = doc.View();
    if (!view.InstancesSwapped) {
        const TDocRangeRec active = *doc.Selection->ActiveRange();
        if (!view.ShownInstances || std::memcmp(&active, &view.InstancesSwapRange, sizeof active) != 0) {
            DropShownInstances(view);
            view.ShownInstances = AcquireFragment();
            if (view.SelInstances) view.ShownInstances->Assign(*view.SelInstances);
            view.ShownInstances->IsColumnBlock = 0;
            const int own = view.ShownInstances->IndexOfContaining(active);
            if (own >= 0 && view.ShownInstances->GetCount() > 1)
                view.ShownInstances->Delete(own);
            else if (own >= 0)
                view.ShownInstances->Clear();
            view.InstancesSwapRange = active;
        }
        view.InstancesSwapped = 1;
    } else {
        view.InstancesSwapped = 0;
    }
    std::swap(doc.Selection, view.ShownInstances);
    std::swap(view.Regions.Selection, view.Regions.Alternate[1]);
    doc.SetStateFlag(sfAltSelection, !doc.GetStateFlag(sfAltSelection));
}
