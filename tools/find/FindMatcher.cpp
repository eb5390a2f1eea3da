// The matcher and the walk. Matching is backtracking in continuation style: each element hands the position
// after it to the rest of the pattern and tries its other extents when the rest fails (a greedy element from
// the most repetitions down, a lazy one from the fewest up). A single-character element repeats in a loop, so
// recursion grows with the number of elements and group repetitions, not with the text.
//
// Speed without changing a result: a character element's answer for a code unit is computed once per search
// and kept (the comparison ignoring case and accents is a system call), and positions whose character cannot
// begin the pattern are skipped before any backtracking.
#include "tools/find/FindMatcher.h"

#include <windows.h>

#include <algorithm>

#include "document/words/FindSymbols.h"
#include "foundation/Constants.h"
#include "foundation/strings/CompareLocale.h"

namespace {

// Searches a subject's text for a compiled pattern. Search moves a scan position forward or
// backward, lets CanBegin reject hopeless positions and calls MatchAt on the others; MatchSeq then
// passes each token to the code for anchors, back-references, groups or repeats. A TMatcher holds
// the state of the attempts, while group extents and the memo live in the engine, so
// back-references read the extents during a match and callers read them through GroupExtent after
// it. A deadline or cancellation makes the calls in progress return false, which Search tells
// apart from a plain mismatch through Aborted.
constexpr wchar_t kSpaceGroup[] = {32, 160, scNoBreakSpace, scEnSpace, scEmSpace, scFourPerEmSpace, 8194, 8195, 8197};
constexpr wchar_t kDashGroup[] = {45, scNoBreakHyphen, scEmDash, scEnDash, 8208, 8209, 8211, 8212, 8213};
constexpr wchar_t kDoubleQuoteGroup[] = {34, 171, 187, 8220, 8221, 8222};
constexpr wchar_t kSingleQuoteGroup[] = {39, 96, 8216, 8217};

template <size_t N>
bool InGroup(const wchar_t (&group)[N], wchar_t c) {
    return std::find(std::begin(group), std::end(group), c) != std::end(group);
}

bool SameCharIgnoringCaseAndAccents(wchar_t a, wchar_t b) {
    if (a == b) return true;
    if (a < 32 || b < 32) return false;  // special characters match by code only
    // CompareStringW returns 0 when it fails, which counts here as two different characters.
    return CompareStringW(CompareLocale(), NORM_IGNORECASE | NORM_IGNORENONSPACE, &a, 1, &b, 1) == CSTR_EQUAL;
}

bool IsNoteClass(uint16_t code) {
    // What a note class matches depends on the place in the document and not on the code unit
    // alone, so these codes are kept out of the memo.
    return code == pcFootnoteMark || code == pcEndnoteMark;
}

bool IsAnyCharToken(const TToken& t) {
    return t.kind == ptChar && t.code == pcAnyChar;
}

// A light reference to a callable, for the continuations.
struct TCont {
    // The context is the callable itself, not a copy, so a TCont is valid only while that callable
    // lives. Here they are locals of calls still on the stack.
    bool (*fn)(void*, TFindPos);
    void* context;
    bool operator()(TFindPos p) const { return fn(context, p); }
};
template <class F>
TCont ContOf(F& f) {
    return {[](void* c, TFindPos p) { return (*static_cast<F*>(c))(p); }, &f};
}

constexpr int kStepsBetweenClockReads = 1024;
// Each element and each group repetition of an attempt nests one call: past this depth the attempt fails
// rather than overflow the stack (a group repeated over thousands of characters).
constexpr int32_t kMaxNesting = 1500;

}  // namespace

bool MatchPatternChar(uint16_t code, wchar_t ch, bool exact) {
    // The classes are tested first and answer the same whether exact is set or not; exact changes
    // only how literal characters compare. Codes below 32 never count as letters.
    switch (code) {
        case pcAnyChar: return true;
        case pcAnyDigit: return ch >= L'0' && ch <= L'9';
        case pcAnyLetter: return ch >= 32 && IsCharAlphaW(ch);
        case pcAnyUpper: return ch >= 32 && IsUpperCaseCharW(ch);
        case pcAnyLower: return ch >= 32 && IsLowerCaseCharW(ch);
        default: break;
    }
    const wchar_t c = static_cast<wchar_t>(code);
    if (exact) return c == ch;
    // The first group holding the pattern character decides alone. An inexact 45 finds 8212
    // because both are in the dash group, but it does not go on to the locale comparison for
    // anything else.
    if (InGroup(kSpaceGroup, c)) return InGroup(kSpaceGroup, ch);
    if (InGroup(kDashGroup, c)) return InGroup(kDashGroup, ch);
    if (InGroup(kDoubleQuoteGroup, c)) return InGroup(kDoubleQuoteGroup, ch);
    if (InGroup(kSingleQuoteGroup, c)) return InGroup(kSingleQuoteGroup, ch);
    return SameCharIgnoringCaseAndAccents(c, ch);
}

TFindOptions FindOptionsOfFlags(uint32_t flags) {
    return {(flags & ffExactMatch) != 0, (flags & ffWholeWords) != 0, (flags & ffBackward) != 0,
            (flags & ffWildcards) != 0};
}

uint8_t FlagsOfFindOptions(const TFindOptions& o) {
    // The cast keeps the low eight bits, so each of the four flags has to lie below 0x100 to
    // survive the round trip through FindOptionsOfFlags.
    return static_cast<uint8_t>((o.exactMatch ? ffExactMatch : 0) | (o.wholeWords ? ffWholeWords : 0) |
                                (o.backward ? ffBackward : 0) | (o.wildcards ? ffWildcards : 0));
}

// One answer per code unit and character element: 0 not known yet, 1 no, 2 yes.
struct TFindEngine::TMemo {
    // The outer index is a token's memoSlot, the inner one the code unit. An inner table stays
    // empty until its element is first tested.
    std::vector<std::vector<uint8_t>> slots;
};

namespace {

void AssignMemoSlots(TToken& t, int32_t& next) {
    if (t.kind == ptChar && !IsNoteClass(t.code)) t.memoSlot = next++;
    if (t.kind == ptSet || t.kind == ptNegatedSet) {
        const bool contextual = std::any_of(t.entries.begin(), t.entries.end(), [](const TSetEntry& e) {
            // An overlap test between the entry's range and the codes from pcFootnoteMark to
            // pcEndnoteMark. A set that reaches them can answer differently for the same character
            // at two places, so it gets -1 and is evaluated afresh each time.
            return e.low <= pcEndnoteMark && e.high >= pcFootnoteMark;
        });
        t.memoSlot = contextual ? -1 : next++;
    }
    for (TToken& c : t.children) AssignMemoSlots(c, next);
}

}  // namespace

TFindEngine::TFindEngine(TPattern& pattern, const TFindOptions& options)
    : pattern_(pattern), options_(options), memo_(std::make_unique<TMemo>()) {
    // Numbering comes first because the number of slots sizes the memo. The numbers are written
    // into the tokens, where ElementMatches reads them.
    int32_t slots = 0;
    AssignMemoSlots(pattern_.root, slots);
    memo_->slots.resize(static_cast<size_t>(slots));
    groups_.resize(pattern_.groups.size());
}

// Defined here, where TMemo is a complete type, as the unique_ptr needs it to delete the memo.
TFindEngine::~TFindEngine() = default;

bool TFindEngine::GroupExtent(int32_t group, TFindPos& start, TFindPos& end) const {
    // A negative index stands for the whole match and is handled by the callers before they ask.
    // On false, start and end are left untouched.
    if (group < 0 || group >= static_cast<int32_t>(groups_.size())) return false;
    start = groups_[static_cast<size_t>(group)].first;
    end = groups_[static_cast<size_t>(group)].second;
    return true;
}

class TFindEngine::TMatcher {
public:
    // One matcher serves all positions of a Search call. MatchAt sets the start, story and target
    // start anew for each attempt, while the step count and the two abort flags carry over.
    TMatcher(TFindEngine& engine, TFindSubject& subject, const TFindWalk& walk)
        : e_(engine), s_(subject), walk_(walk), criteria_(subject.HasCriteria()) {
        const auto& items = e_.pattern_.root.children;
        // The inverse of the pattern's group list, with -1 for children that are not groups:
        // groups {1, 3} among four children give {-1, 0, -1, 1}.
        childGroup_.assign(items.size(), -1);
        for (size_t g = 0; g < e_.pattern_.groups.size(); ++g)
            childGroup_[static_cast<size_t>(e_.pattern_.groups[g])] = static_cast<int32_t>(g);
    }

    // The root matched at the position: whole and target extents filled.
    bool MatchAt(TFindPos pos) {
        scanStart_ = pos;
        story_ = s_.StoryOf(pos.par);
        rootStart_ = pos;
        const auto& items = e_.pattern_.root.children;
        const int32_t count = static_cast<int32_t>(items.size());
        auto done = [&](TFindPos end) {
            if (Normalized(end) == Normalized(rootStart_)) return false;  // an empty match is never accepted
            wholeEnd_ = end;
            // MatchSeq returns at the end of the items before it looks at the first mark, so a
            // mark standing after the last element is recorded here. Without a second mark the
            // target runs to the end of the match.
            if (e_.pattern_.firstMark == count) targetStart_ = end;
            if (e_.pattern_.secondMark == kNoContextMark || e_.pattern_.secondMark == count) targetEnd_ = end;
            return true;
        };
        targetStart_ = pos;
        return MatchSeq(items, 0, pos, true, false, ContOf(done));
    }

    // Once this holds, false from the matching methods means "not finished" rather than "no
    // match"; Search must check it before moving on.
    bool Aborted() const { return timedOut_ || cancelled_; }
    bool timedOut_ = false;
    bool cancelled_ = false;
    // These describe a match only after MatchAt has returned true; failed attempts leave partial
    // values behind.
    TFindPos rootStart_, wholeEnd_, targetStart_, targetEnd_;

    // The first element must take the character at pos: false when it cannot (the walk's filter).
    bool CanBegin(TFindPos pos) {
        // Only a required character or set element can rule a position out. Anchors, groups,
        // back-references and optional elements may match without taking this character, so they
        // go on to MatchAt. The position must lie inside its paragraph's text, which Search
        // ensures.
        const auto& items = e_.pattern_.root.children;
        if (items.empty()) return true;
        const TToken& t = items.front();
        if ((t.kind != ptChar && t.kind != ptSet && t.kind != ptNegatedSet) || t.minimum == 0) return true;
        const wchar_t ch = s_.ParText(pos.par)[static_cast<size_t>(pos.chr)];
        // StepOne skips this hyphen, so the character that decides comes later.
        if (ch == scOptionalHyphen && e_.pattern_.skipOptionalHyphens) return true;
        return ElementMatches(t, pos, ch);
    }

    TFindPos Normalized(TFindPos p) {
        while (p.par < s_.ParCount() && p.chr >= static_cast<int32_t>(s_.ParText(p.par).size())) p = {p.par + 1, 0};
        return p;
    }

private:
    // Moves a position at its paragraph's end to the next paragraph; false where no element may start.
    bool Enter(TFindPos& p) {
        for (;;) {
            if (p.par >= s_.ParCount()) return false;
            if (p.chr < static_cast<int32_t>(s_.ParText(p.par).size())) break;
            p = {p.par + 1, 0};
            // A match stays within the story it began in.
            if (p.par >= s_.ParCount() || s_.StoryOf(p.par) != story_) return false;
        }
        // In a backward search no element may start at or after the reference. ReplaceAll lowers
        // the reference to the last target's start, which keeps the elements of the next match
        // from starting in replaced text.
        return !(e_.options_.backward && p >= walk_.reference);
    }

    bool Tick() {
        // Steps are counted across attempts, so many short ones reach the clock as surely as one
        // long one. Between readings the flags are still tested, which lets an abort unwind at
        // once.
        if (++steps_ % kStepsBetweenClockReads != 0) return !Aborted();
        if (walk_.deadline && GetTickCount64() >= walk_.deadline) timedOut_ = true;
        if (walk_.cancelled && walk_.cancelled(walk_.cancelContext)) cancelled_ = true;
        return !Aborted();
    }

    bool NoteMark(uint16_t code, TFindPos p, wchar_t ch) {
        if (ch != scNoteReference) return false;
        const int kind = code == pcFootnoteMark ? 1 : 2;
        // The mark counts when its paragraph belongs to a note story of the wanted kind or when
        // the character itself refers to such a note.
        return s_.NoteStoryKind(p.par) == kind || s_.NoteKindAt(p.par, p.chr) == kind;
    }

    bool CodeMatches(uint16_t code, bool exact, TFindPos p, wchar_t ch) {
        if (IsNoteClass(code)) return NoteMark(code, p, ch);
        return MatchPatternChar(code, ch, exact || e_.options_.exactMatch);
    }

    bool Uncached(const TToken& t, TFindPos p, wchar_t ch) {
        if (t.kind == ptChar) return CodeMatches(t.code, t.exact, p, ch);
        bool any = false;
        for (auto it = t.entries.rbegin(); it != t.entries.rend() && !any; ++it) {
            // A quick numeric test before the slower one below, which adds what inexact comparison
            // allows: for a-c and the text B, 66 is outside 97 to 99, but the loop then compares b
            // with B.
            if (it->low >= 32 && ch >= it->low && ch <= it->high) {
                any = true;
                break;
            }
            // The counter is wider than the codes, so a range ending at 65535 still ends the loop
            // instead of wrapping to 0.
            for (uint32_t c = it->low; c <= it->high && !any; ++c)
                any = CodeMatches(static_cast<uint16_t>(c), it->exact, p, ch);
        }
        return t.kind == ptSet ? any : !any;
    }

    bool ElementMatches(const TToken& t, TFindPos p, wchar_t ch) {
        if (t.memoSlot < 0 || e_.plainWalk_) return Uncached(t, p, ch);
        auto& slot = e_.memo_->slots[static_cast<size_t>(t.memoSlot)];
        // One byte for every UTF-16 code unit. The tables belong to the engine, so repeated Search
        // calls, as in ReplaceAll, reuse the answers. A plain walk bypasses them.
        if (slot.empty()) slot.assign(65536, 0);
        uint8_t& known = slot[ch];
        if (known == 0) known = Uncached(t, p, ch) ? 2 : 1;
        return known == 2;
    }

    // One character taken by a character or set element at p; next is the position after it.
    bool StepOne(const TToken& t, TFindPos p, bool inContext, TFindPos& next) {
        if (!Tick() || !Enter(p)) return false;
        std::wstring_view text = s_.ParText(p.par);
        if (e_.pattern_.skipOptionalHyphens) {
            // With skipping on, "ab" also matches a, optional hyphen, b. Enter runs again after
            // each hyphen because it may have been the paragraph's last character or the last one
            // before the reference, and the text is fetched again as the paragraph may have
            // changed.
            while (text[static_cast<size_t>(p.chr)] == scOptionalHyphen) {
                ++p.chr;
                if (!Enter(p)) return false;
                text = s_.ParText(p.par);
            }
        }
        const wchar_t ch = text[static_cast<size_t>(p.chr)];
        // Cell and row ends are refused before the element is asked, so neither "any character"
        // nor a negated set can carry a match across cells.
        if (ch == scCellEnd || ch == scRowEnd) return false;
        // A match begun in an earlier paragraph may not continue from one table paragraph into the
        // next.
        if (p.chr == 0 && matchStartPar_ < p.par && s_.IsTablePar(p.par) && s_.IsTablePar(p.par - 1)) return false;
        // Context elements only have to be present around the target; the format criteria apply to
        // the target's characters.
        if (criteria_ && !inContext && (!s_.ParMeetsCriteria(p.par) || !s_.CharMeetsCriteria(p.par, p.chr)))
            return false;
        if (!ElementMatches(t, p, ch)) return false;
        next = {p.par, p.chr + 1};
        return s_.InScope(next);
    }

    bool IsContextChild(size_t i) const {
        // With marks 2 and 4 in a pattern of five children, children 0, 1 and 4 are context, and 2
        // and 3 form the target.
        const TPattern& pat = e_.pattern_;
        const auto n = static_cast<int32_t>(i);
        return (pat.firstMark != kNoContextMark && n < pat.firstMark) ||
               (pat.secondMark != kNoContextMark && n >= pat.secondMark);
    }

    bool AnchorHolds(const TToken& t, TFindPos p) {
        if (t.kind == ptParStart) return p.chr == 0;
        // A paragraph's start counts as a break, so a word can start there but not end there. The
        // position must have a character, since IsWordBreak is asked about it.
        const bool breakBefore = p.chr == 0 || s_.IsWordBreak(p.par, p.chr - 1);
        const bool breakAt = s_.IsWordBreak(p.par, p.chr);
        if (t.kind == ptWordStart) return breakBefore && !breakAt;
        return p.chr > 0 && !breakBefore && breakAt;
    }

    bool MatchSeq(const std::vector<TToken>& items, size_t i, TFindPos pos, bool root, bool inContext, TCont cont) {
        if (Aborted() || nesting_ >= kMaxNesting) return false;
        // The continuation runs inside this call, so the depth covers the rest of the pattern too.
        // It is lowered on every return, which leaves it at zero for the next attempt.
        ++nesting_;
        const bool matched = MatchSeqNested(items, i, pos, root, inContext, cont);
        --nesting_;
        return matched;
    }

    bool MatchSeqNested(const std::vector<TToken>& items, size_t i, TFindPos pos, bool root, bool inContext,
                        TCont cont) {
        const TPattern& pat = e_.pattern_;
        // The second mark takes the position before Enter, so the target ends right after its last
        // character; the first mark below takes the position after Enter, where its first
        // character really is. Backtracking passes the marks again and overwrites them, so the
        // successful path writes last.
        if (root && pat.secondMark == static_cast<int32_t>(i)) targetEnd_ = pos;
        if (i == items.size()) return cont(pos);
        const TToken& t = items[i];
        const bool context = inContext || (root && IsContextChild(i));
        TFindPos p = pos;
        // No text is left to start on: the match can still succeed if the remaining elements are
        // all optional, and it then goes on from the unmoved position.
        if (!Enter(p)) return t.minimum == 0 && MatchSeq(items, i + 1, pos, root, inContext, cont);
        if (root && pat.firstMark == static_cast<int32_t>(i)) targetStart_ = p;
        if (root && i == 0) matchStartPar_ = p.par;
        switch (t.kind) {
            case ptWordStart:
            case ptWordEnd:
            case ptParStart:
                return AnchorHolds(t, p) && MatchSeq(items, i + 1, p, root, inContext, cont);
            case ptBackReference: {
                TFindPos end;
                return CopyMatches(t, p, context, end) && MatchSeq(items, i + 1, end, root, inContext, cont);
            }
            case ptSequence:
                return MatchGroup(items, i, p, 0, root, inContext, context, cont);
            default:
                return MatchRepeat(items, i, p, root, inContext, context, cont);
        }
    }

    bool MatchRepeat(const std::vector<TToken>& items, size_t i, TFindPos p, bool root, bool inContext, bool context,
                     TCont cont) {
        const TToken& t = items[i];
        int32_t most = t.maximum;
        // A leading "*" takes one character at most at the scan position: a longer match begins further on.
        if (root && i == 0 && IsAnyCharToken(t) && t.maximum == kUnboundedRepeat && !e_.pattern_.formatOnly &&
            p == scanStart_)
            most = 1;
        if (t.minimum == 1 && most == 1) {
            TFindPos next;
            return StepOne(t, p, context, next) && MatchSeq(items, i + 1, next, root, inContext, cont);
        }
        if (t.greedy) {
            // ends[k] is the position after k repetitions, with ends[0] the start. For one to
            // three a's on "aab" it holds three positions, and the rest is tried after two a's,
            // then after one. With fewer repetitions than the minimum the second loop does not
            // run.
            std::vector<TFindPos> ends{p};
            TFindPos cur = p, next;
            while (static_cast<int32_t>(ends.size()) - 1 < most && StepOne(t, cur, context, next)) {
                ends.push_back(next);
                cur = next;
            }
            for (auto k = static_cast<int32_t>(ends.size()) - 1; k >= t.minimum; --k)
                if (MatchSeq(items, i + 1, ends[static_cast<size_t>(k)], root, inContext, cont)) return true;
            return false;
        }
        TFindPos cur = p, next;
        for (int32_t count = 0;; ++count) {
            // The rest is tried before another character is taken, so the shortest sufficient
            // extent wins.
            if (count >= t.minimum && MatchSeq(items, i + 1, cur, root, inContext, cont)) return true;
            if (count >= most || !StepOne(t, cur, context, next)) return false;
            cur = next;
        }
    }

    bool MatchGroup(const std::vector<TToken>& items, size_t i, TFindPos p, int32_t count, bool root,
                    bool inContext, bool context, TCont cont) {
        const TToken& g = items[i];
        // Only groups at the root have an index; nested ones match without recording an extent.
        const int32_t index = root ? childGroup_[i] : -1;
        if (count > 0 && !Enter(p)) return count >= g.minimum && MatchSeq(items, i + 1, p, root, inContext, cont);
        auto rest = [&]() { return count >= g.minimum && MatchSeq(items, i + 1, p, root, inContext, cont); };
        auto more = [&]() {
            if (count >= g.maximum) return false;
            auto after = [&](TFindPos end) {
                // The first repetition may be empty, so a group able to match nothing is passed
                // once and not repeated without end.
                if (count > 0 && Normalized(end) == Normalized(p)) return false;  // no progress: no repetition
                std::pair<TFindPos, TFindPos> saved;
                if (index >= 0) {
                    // The extent must be stored before going on, because later back-references
                    // read it, and is put back if the rest fails. A greedy (ab) repeated over
                    // "abab" thus ends with the extent 2 to 4, its last repetition.
                    saved = e_.groups_[static_cast<size_t>(index)];
                    e_.groups_[static_cast<size_t>(index)] = {p, end};
                }
                const bool ok = MatchGroup(items, i, end, count + 1, root, inContext, context, cont);
                if (!ok && index >= 0) e_.groups_[static_cast<size_t>(index)] = saved;
                return ok;
            };
            return MatchSeq(g.children, 0, p, false, context, ContOf(after));
        };
        if (g.greedy) return more() || rest();
        return rest() || more();
    }

    // A back-reference: the same extent as its group's last match, compared as text.
    bool CopyMatches(const TToken& t, TFindPos p, bool context, TFindPos& end) {
        TFindPos gs, ge;
        if (t.groupIndex < 0) {
            gs = rootStart_;
            ge = wholeEnd_;
        } else if (!e_.GroupExtent(t.groupIndex, gs, ge)) {
            return false;
        }
        const TToken* group = t.groupIndex >= 0
                                  ? &e_.pattern_.root.children[static_cast<size_t>(e_.pattern_.groups[static_cast<size_t>(t.groupIndex)])]
                                  : nullptr;
        if (group)
            for (const TToken& c : group->children) {
                if (!c.IsAnchor()) break;
                // Comparing text alone would lose the group's leading anchors: a group that begins
                // at a word start must be repeated at a word start.
                if (!AnchorHolds(c, p)) return false;
            }
        const bool exact = e_.options_.exactMatch;
        TFindPos from = gs, to = p;
        while (from < ge) {
            // Source and copy advance in step, and both must reach their paragraph ends together.
            if (from.chr >= static_cast<int32_t>(s_.ParText(from.par).size())) {
                from = {from.par + 1, 0};
                if (to.chr != static_cast<int32_t>(s_.ParText(to.par).size())) return false;  // the same tail length
                to = {to.par + 1, 0};
                if (to.par >= s_.ParCount() || s_.StoryOf(to.par) != story_) return false;
                continue;
            }
            const std::wstring_view dst = s_.ParText(to.par);
            if (to.chr >= static_cast<int32_t>(dst.size())) return false;
            const wchar_t a = s_.ParText(from.par)[static_cast<size_t>(from.chr)];
            const wchar_t b = dst[static_cast<size_t>(to.chr)];
            if (exact ? a != b : !SameCharIgnoringCaseAndAccents(a, b)) return false;
            if (criteria_ && !context && (!s_.ParMeetsCriteria(to.par) || !s_.CharMeetsCriteria(to.par, to.chr)))
                return false;
            ++from.chr;
            ++to.chr;
            // A long copy counts towards the clock readings too.
            if (!Tick()) return false;
        }
        if (group && !group->children.empty() && group->children.back().kind == ptWordEnd) {
            // AnchorHolds needs a character at its position, so an end position is first moved to
            // the next text.
            const TFindPos at = Normalized(to);
            if (at.par >= s_.ParCount() || !AnchorHolds(group->children.back(), at)) return false;
        }
        end = to;
        return s_.InScope(end);
    }

    TFindEngine& e_;
    TFindSubject& s_;
    const TFindWalk& walk_;
    bool criteria_;
    std::vector<int32_t> childGroup_;  // root child -> group index
    TFindPos scanStart_;
    int32_t story_ = 0;
    int32_t matchStartPar_ = 0;
    uint32_t steps_ = 0;
    int32_t nesting_ = 0;
};

TFindResult TFindEngine::Search(TFindSubject& subject, const TFindWalk& walk) {
    TFindResult result;
    TMatcher m(*this, subject, walk);
    const int32_t lastPar = std::min(walk.lastPar, subject.ParCount() - 1);
    TFindPos pos = walk.scan;
    const bool backward = options_.backward;
    uint32_t sinceClock = 0;
    // Ends the search without a match; resume tells the caller where to go on.
    auto stop = [&](TFindPos at) {
        result.resume = at;
        return result;
    };
    auto enterPar = [&]() {
        // Runs after the position has moved, so the callback can receive one paragraph past the
        // last, just before the range check ends the walk.
        if (walk.reached) walk.reached(walk.reachedContext, pos.par);
        if (walk.deadline && GetTickCount64() >= walk.deadline) result.timedOut = true;
        if (walk.cancelled && walk.cancelled(walk.cancelContext)) result.cancelled = true;
        return !result.timedOut && !result.cancelled;
    };
    for (;;) {
        if (pos.par > lastPar || pos.par < walk.firstPar || pos.par < 0) return stop(pos);
        const auto len = static_cast<int32_t>(subject.ParText(pos.par).size());
        if (!backward && pos.chr >= len) {
            pos = {pos.par + 1, 0};
            if (!enterPar()) return stop(pos);
            continue;
        }
        // An empty paragraph gives -1 here, which skips the matching below and steps to the
        // previous paragraph.
        if (backward && pos.chr >= len) pos.chr = len - 1;
        if (pos.chr >= 0 && (plainWalk_ || m.CanBegin(pos))) {
            if (m.MatchAt(pos)) {
                TFindPos ts = m.targetStart_, te = m.targetEnd_;
                // Optional hyphens that StepOne skipped at the target's edges are left out of the
                // target, so a replacement does not take them. The whole extent keeps them.
                if (pattern_.skipOptionalHyphens) {
                    while (ts < te && ts.chr < static_cast<int32_t>(subject.ParText(ts.par).size()) &&
                           subject.ParText(ts.par)[static_cast<size_t>(ts.chr)] == scOptionalHyphen)
                        ++ts.chr;
                    while (te > ts && te.chr > 0 &&
                           subject.ParText(te.par)[static_cast<size_t>(te.chr - 1)] == scOptionalHyphen)
                        --te.chr;
                }
                // The same place in its other form: {3, 0} becomes {2, 6} when paragraph 2 has 6
                // characters, so the target does not reach into a paragraph it takes nothing from.
                if (te.chr == 0 && te.par > ts.par) te = {te.par - 1, static_cast<int32_t>(subject.ParText(te.par - 1).size())};
                // StepOne checks the scope only after each character, so the start is checked
                // here. A target that is empty, with only context matched, is passed over and the
                // walk goes on.
                if (subject.InScope(m.rootStart_) && subject.InScope(m.wholeEnd_) && m.Normalized(ts) < m.Normalized(te)) {
                    result.found = true;
                    result.targetStart = ts;
                    result.targetEnd = te;
                    result.wholeStart = m.rootStart_;
                    result.wholeEnd = m.wholeEnd_;
                    // The target's end, not the whole match's: trailing context may serve again in
                    // the next match.
                    result.resume = te;
                    return result;
                }
            }
            if (m.Aborted()) {
                result.timedOut = m.timedOut_;
                result.cancelled = m.cancelled_;
                return stop(pos);  // this position was not searched to the end: resume here
            }
        }
        // Positions rejected by CanBegin never reach Tick, so a very long paragraph needs its own
        // regular look at the clock and the cancel callback.
        if (++sinceClock % 4096 == 0 && !enterPar()) return stop(pos);
        if (!backward) {
            ++pos.chr;
        } else if (--pos.chr < 0) {
            if (--pos.par < walk.firstPar || pos.par < 0) return stop({walk.firstPar, 0});
            pos.chr = static_cast<int32_t>(subject.ParText(pos.par).size()) - 1;
            if (!enterPar()) return stop(pos);
        }
    }
}
