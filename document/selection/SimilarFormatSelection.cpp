// Selecting every fragment formatted like the current selection: the formatting of the whole document is
// collected as it is, and the ranges of the current format's values are intersected.
#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/services/ModelLayoutServices.h"
#include "document/formatting/RevealedFormatting.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"

namespace {

// Extends the selection to all text that shares its formatting. The formatting of every story is
// first collected into entries, one per property value, each with its ranges. Starting from the
// ranges of one current value, SelectSimilarlyFormatted intersects them with those of the next,
// and stops as soon as nothing is left. What survives is trimmed to text ends and compared with
// the present selection, which is replaced only if the two differ. A flag tells other code that
// this is under way.
bool gRunning = false;

class TRunningScope {
public:
    // The old value is put back rather than false, so a nested scope does not end the outer one.
    TRunningScope() : old_(gRunning) { gRunning = true; }
    ~TRunningScope() { gRunning = old_; }
    TRunningScope(const TRunningScope&) = delete;
    TRunningScope& operator=(const TRunningScope&) = delete;

private:
    bool old_;
};

// The reveal options for a scope.
class TRevealOptionsScope {
public:
    explicit TRevealOptionsScope(uint32_t options) : old_(RevealOptions()) { RevealOptions() = options; }
    ~TRevealOptionsScope() { RevealOptions() = old_; }
    TRevealOptionsScope(const TRevealOptionsScope&) = delete;
    TRevealOptionsScope& operator=(const TRevealOptionsScope&) = delete;

private:
    uint32_t old_;
};

// a becomes the parts common to a and b; both hold ranges in document order that do not overlap.
void IntersectInto(TCompoundFragment& a, const TCompoundFragment& b) {
    TPooledFragment result;
    bool any = false;
    int j = 0;
    for (int i = 0; i < a.GetCount(); ++i) {
        const TDocRangeRec ra = *a.GetRange(i);
        while (j < b.GetCount() && CompareDocPos(b.GetRange(j)->EndPos, ra.StartPos) <= 0) ++j;
        // The walk starts at j without moving it, because one range of b can meet several of a:
        // with a = 0-10, 20-30 and b = 5-25 the result is 5-10, 20-25.
        for (int k = j; k < b.GetCount() && CompareDocPos(b.GetRange(k)->StartPos, ra.EndPos) < 0; ++k) {
            TDocRangeRec common;
            if (!IntersectDocRanges(&common, ra, *b.GetRange(k))) continue;
            // A new fragment already has a range 0, so the first common part overwrites it and
            // later ones are added.
            if (any)
                result->Add(common);
            else
                *result->GetRange(0) = common;
            any = true;
        }
    }
    a.Assign(*result);
}

}  // namespace

bool SimilarFormatSelectionRunning() {
    return gRunning;
}

void TDoc::SelectSimilarlyFormatted(bool byChar, bool byPar) {
    TRunningScope running;
    TRevealedState& state = Revealed();
    {
        // The changed options hold only for this block; the previous ones are back before the
        // narrowing starts.
        TRevealOptionsScope options((RevealOptions() | roAsIs) & ~static_cast<uint32_t>(roStyleDifferences));
        state.ForgetRanges();
        TPooledFragment all;
        GetAllStoryRanges(*all);
        RevealFormatting(*all);
        state.ForgetRanges();  // the panel's next collection starts afresh
    }

    TPooledFragment result;
    bool started = false, failed = false;
    // A value with no entry, or an intersection that comes out empty, sets failed, which ends both
    // property loops.
    auto narrow = [&](const TRevealedFormatting& collection, int entry) {
        if (entry < 0) {
            failed = true;
            return;
        }
        if (started)
            IntersectInto(*result, collection.Ranges(entry));
        else
            result->Assign(collection.Ranges(entry));
        started = true;
        failed = IsFragmentEmpty(result.get());
    };
    // The character style is no revealed property: asking for it would find nothing.
    if (byChar) {
        const TRevealedFormatting& chars = state.Collections[rcCharacter];
        for (int q = cpKerning; q >= 0 && !failed; --q) {
            int32_t value = CurCharFormat[q];
            // An undefined value sets no condition, so that property may vary among the matches.
            if (q == cpCharStyle || value == kUndefined) continue;
            if (q == cpFont) value = FaceGroupFont(value);
            narrow(chars, chars.Find(q, value));
        }
    }
    if (byPar && !failed) {
        const TRevealedFormatting& pars = state.Collections[rcParagraph];
        for (int q = kParPropCount - 1; q >= 0 && !failed; --q) {
            // Properties 0 and 3 are not looked up alone: 0 goes with 1, and 3 with 2, as a second
            // value in the same search.
            if (q == 0 || q == 3 || q == 15 || (q >= 18 && q <= 21) || IsParPropUndefined(CurParFormat, q)) continue;
            const int32_t value = GetParProp(CurParFormat, q);
            if (q == 1 || q == 2)
                narrow(pars, pars.Find(q, value, GetParProp(CurParFormat, q == 1 ? 0 : 3)));
            else
                narrow(pars, pars.Find(q, value));
        }
    }

    // Ranges end where the text ends: not at the start of the next paragraph, nor start at a paragraph's end.
    int found = 0;
    if (started && !failed) {
        TPooledFragment moved;
        for (int k = 0; k < result->GetCount(); ++k) {
            TDocRangeRec r = *result->GetRange(k);
            // An end at paragraph 4, character 0 moves back to the end of paragraph 3, and a start
            // at the end of 3 moves on to 4, character 0. A range that held just that step is now
            // inverted and is dropped below.
            if (r.EndPos.CharIndex == 0 && r.EndPos.ParIndex > 0)
                SetDocPos(r.EndPos.ParIndex - 1, GetParLength(r.EndPos.ParIndex - 1), r.EndPos);
            if (r.StartPos.CharIndex >= GetParLength(r.StartPos.ParIndex) && r.StartPos.ParIndex + 1 < GetParCount())
                SetDocPos(r.StartPos.ParIndex + 1, 0, r.StartPos);
            if (CompareDocPos(r.StartPos, r.EndPos) >= 0) continue;
            if (found++ == 0)
                *moved->GetRange(0) = r;
            else
                moved->Add(r);
        }
        result->Assign(*moved);
        if (found > 0) NormalizeRanges(*result);
        // Counted again, since normalizing may change the number of ranges.
        found = found > 0 ? result->GetCount() : 0;
    }

    TPooledFragment current;
    if (HasSelection()) {
        current->Assign(*Selection);
    } else {
        // Without a selection, a paragraph-only search compares with the caret's whole paragraph,
        // so finding just that one counts as nothing found. The clamp needs at least one
        // paragraph.
        const int32_t par = std::clamp(CaretPos.ParIndex, 0, GetParCount() - 1);
        if (byPar && !byChar)
            current->SetSingleRange(par, 0, par, GetParLength(par));
        else
            current->SetSingleRange(par, CaretPos.CharIndex, par, CaretPos.CharIndex);
    }
    if (found == 0 || SameNormalizedRanges(*result, *current)) {
        MsgBox("The document contains no fragments formatted similarly to the current selection.", mkInformation, mbOK);
    } else {
        Selection->Assign(*result);
        SelectionChanged();
        MoveCaretToSelectionStart();
        // Repainted before the message box, so the new selection can be seen behind it.
        if (Answers<TModelLayoutServices>().repaint) Answers<TModelLayoutServices>().repaint(*this);
        MsgBox(Format("%d similarly formatted fragment(s) found.", {found}), mkInformation, mbOK);
    }
    Tell(&TDocWatcher::InterfaceStale, false);
}
