// AutoCorrect over text that was inserted rather than typed: the positions typing would have reached, each
// with the rules a typed separator there would run, one linked step of code 26 per rule that changes something.
#include <algorithm>
#include <optional>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/autocorrect/AutoCorrectRules.h"
#include "editing/autocorrect/AutoCorrectWalk.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/Constants.h"

namespace {

// Corrects a stretch of one paragraph without asking, and supplies the walk that the document-wide
// run uses as well. LinkOrWordEnd and NextWalkPosition choose the stops, WalkWordRules the rules
// for a stop, and RunAutoCorrectStep runs one rule and learns from the undo history whether it did
// anything. Offsets go stale with each change, so positions and ends are worked out again after
// every step.
constexpr uint32_t kRangeSpacingRules = 0xF0;  // 4 to 7, once the words are done
constexpr int kUrlRule = 10;

TDocPosRec ParPos(int32_t par, int32_t ch) {
    TDocPosRec p{};
    SetDocPos(par, ch, p);
    return p;
}

}  // namespace

int32_t LastParOffset(TDoc& doc, int32_t parIndex) {
    const TPar* par = doc.GetPar(parIndex);
    return par ? par->GetCharCount() - 1 : 0;
}

int32_t LinkOrWordEnd(TDoc& doc, int32_t parIndex, int32_t at) {
    TApostrophesSeparateScope apostrophes;
    TWordRec word{};
    doc.GetLinkOrWordAt(ParPos(parIndex, at), word);
    if (word.Length <= 0 || word.Pos.ParIndex != parIndex) return at;
    return std::max(at, word.Pos.CharIndex + word.Length);
}

uint32_t WalkWordRules(TDoc& doc, int32_t parIndex, int32_t p) {
    // The test below reads the character at p - 2, which does not exist yet here, so only rule 0
    // is tried.
    if (p < 2) return 1u;
    // With "teh " and p = 4 this looks at the h, the last character of the word before the
    // separator.
    if (!WordSeparators[doc.GetPar(parIndex)->GetCharClass(p - 2)]) return kWalkWordRules;
    TWordRec url{};
    doc.GetUrlAt(ParPos(parIndex, p - 2), url);
    return url.Length > 0 ? 1u | (1u << kUrlRule) : 1u;
}

int32_t NextWalkPosition(TDoc& doc, int32_t parIndex, int32_t p) {
    const int32_t last = LastParOffset(doc, parIndex);
    TWordRec path{};
    doc.GetFilePathAt(ParPos(parIndex, p), path);
    // Separators inside a file path are no stops; the walk jumps to the path's end.
    if (WordSeparators[doc.GetPar(parIndex)->GetCharClass(p)] && path.Length <= 0) return p + 1;
    const int32_t end = std::max(LinkOrWordEnd(doc, parIndex, p), p + 1);
    // A word ending at 7 gives 8, just after its separator; near the paragraph's end the last
    // offset is returned.
    return end < last ? end + 1 : last;
}

TOperation* RunAutoCorrectStep(TDoc& doc, TDocPosRec& pos, int rule, bool quiet) {
    TUndoHistory& history = doc.UndoHistory();
    TOperation* const before = history.Newest();
    const int32_t index = history.Index();
    {
        std::optional<TStateFlagScope> noScroll;
        if (quiet) noScroll.emplace(doc, sfNoCaretScroll, true);
        TAutoCorrectRulesArgs args{.pos = &pos, .rule = static_cast<uint8_t>(rule)};
        RunOperation(doc, args);
    }
    TOperation* const made = history.Newest();
    // The index is compared as well, so an equal pointer alone does not pass for "nothing
    // happened".
    return !made || (made == before && history.Index() == index) ? nullptr : made;
}

bool AutoCorrectRange(TDoc& doc, int32_t parIndex, int32_t start, int32_t length, uint32_t ruleMask) {
    if (!doc.GetPar(parIndex)) return false;
    bool changed = false;
    for (int pass = 0; pass < 2; ++pass) {
        const int32_t lastBefore = LastParOffset(doc, parIndex);
        int32_t end = start + length;
        int32_t p = std::min(LinkOrWordEnd(doc, parIndex, start) + 1, lastBefore);
        while (true) {
            const uint32_t rules = (pass == 0 ? WalkWordRules(doc, parIndex, p) : kRangeSpacingRules) & ruleMask;
            for (int rule = 0; rule <= 16; ++rule) {
                if (!(rules >> rule & 1)) continue;
                TDocPosRec pos = ParPos(parIndex, p);
                if (TOperation* made = RunAutoCorrectStep(doc, pos, rule, true)) {
                    made->Flags |= ofLinked;  // taken back with the text it corrects
                    changed = true;
                }
                p = pos.CharIndex;
            }
            const int32_t last = LastParOffset(doc, parIndex);
            // Start 10 and length 5 end at 15; if corrections have added two characters, the end
            // is 17.
            end = start + length + (last - lastBefore);
            if (p >= end || p >= last) break;
            p = NextWalkPosition(doc, parIndex, p);
        }
        // The second pass measures growth from a new lastBefore, so the growth so far must move
        // into length.
        length = end - start;
    }
    return changed;
}
