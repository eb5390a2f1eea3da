// The document side of a search.
#include "tools/find/DocFindSubject.h"

#include <algorithm>
#include <iterator>

#include "document/Doc.h"
#include "document/fonts/FontQueries.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/styles/StyleList.h"
#include "foundation/numbers/Units.h"
#include "layout/view/CollapsedOutline.h"

// Answers a search engine's questions about one document by paragraph and character index, asking
// the document anew on each call. Its own state is the optional scope, which it does not own, and
// the criteria. SetCriteria turns a format into two records and two flags, and must run before the
// paragraph and character tests can reject anything. In both records an undefined property accepts
// every value.
int32_t TDocFindSubject::ParCount() {
    return doc_.GetParCount();
}

std::wstring_view TDocFindSubject::ParText(int32_t par) {
    TPar* p = doc_.GetPar(par);
    p->UpdateWideText();
    return p->GetWideText();
}

int32_t TDocFindSubject::StoryOf(int32_t par) {
    return doc_.GetStoryOfPar(par);
}

bool TDocFindSubject::IsTablePar(int32_t par) {
    return doc_.GetPar(par)->Format.InTable > 0;
}

bool TDocFindSubject::IsWordBreak(int32_t par, int32_t chr) {
    const TPar* p = doc_.GetPar(par);
    // An index at or past the character count is a break. Testing that first keeps the class
    // lookup within the paragraph.
    return chr >= p->GetCharCount() || p->IsWordBreakChar(p->GetCharClass(chr), chr);
}

int TDocFindSubject::NoteStoryKind(int32_t par) {
    const TStory story = doc_.GetStoryOfPar(par);
    return story == stFootnotes ? 1 : story == stEndnotes ? 2 : 0;
}

bool TDocFindSubject::InScope(TFindPos after) {
    if (scope_) {
        TDocPosRec pos{};
        SetDocPos(after.par, after.chr, pos);
        if (!DocPosInFragmentInclusive(pos, *scope_)) return false;
    }
    // A position may lie just past the last paragraph; there is no paragraph to look up then, so
    // the hidden test is skipped.
    return after.par >= doc_.GetParCount() || !IsParHidden(doc_, after.par);
}

namespace {

constexpr int32_t kAnyHighlight = static_cast<int32_t>(0xFE000000u);
constexpr int32_t kNoHighlight = static_cast<int32_t>(0xFF000000u);
// The indents (first line, left, right) match when they show the same value in the current unit.
constexpr int kIndentProps[] = {0, 1, 4};

bool IsIndentProp(int i) {
    return i == kIndentProps[0] || i == kIndentProps[1] || i == kIndentProps[2];
}

}  // namespace

void TDocFindSubject::SetCriteria(const TFindFormat& format) {
    charFormat_ = format.charFormat;
    charCriteria_ = !IsCharFormatClear(charFormat_);
    parFormat_ = format.parFormat;
    if (!format.styleName.empty()) parFormat_.StyleIndex = static_cast<int16_t>(doc_.GetStyles().IndexOfDisplayName(format.styleName));
    // A named style is a criterion by itself, whatever index the lookup gave and even if the rest
    // of the paragraph format is clear.
    parCriteria_ = !format.styleName.empty() || !IsParFormatClear(parFormat_);
}

bool TDocFindSubject::ParMeetsCriteria(int32_t par) {
    if (!parCriteria_) return true;
    const TParFormatRec& own = doc_.GetPar(par)->Format;
    for (int i = 0; i < kParPropCount; ++i) {
        if (IsParPropUndefined(parFormat_, i)) continue;
        const int32_t want = GetParProp(parFormat_, i), have = GetParProp(own, i);
        if (IsIndentProp(i) ? TwipsToCurrentUnit(want) != TwipsToCurrentUnit(have) : want != have) return false;
    }
    return true;
}

bool TDocFindSubject::CharMeetsCriteria(int32_t par, int32_t chr) {
    if (!charCriteria_) return true;
    TCharFormatRec own;
    {
        TStateFlagScope ignoreFields(doc_, sfIgnoreFieldBounds, true);
        doc_.GetCharFormatInPar(par, chr + 1, own);  // the format of the character
    }
    for (int i = 0; i < kCharPropCount; ++i) {
        const int32_t want = charFormat_[i];
        if (want == kUndefined) continue;
        if (i == cpFont) {
            // A different font index still matches when both fonts belong to the same face group.
            if (want != own[i] && !FontsOfSameFaceGroup(want, own[i])) return false;
        } else if (i == cpHighlight && want == kAnyHighlight) {
            // This value stands for a highlight of whatever colour, so it has to be caught before
            // the plain comparison, which would look for a character holding 0xFE000000 itself.
            // Only a character with 0xFF000000 is turned down.
            if (own[i] == kNoHighlight) return false;
        } else if (want != own[i]) {
            return false;
        }
    }
    return true;
}

TFindPos FindPosOf(const TDocPosRec& p) {
    return {p.ParIndex, p.CharIndex};
}
