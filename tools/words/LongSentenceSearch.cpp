// The overlong-sentence search walks the main text sentence by sentence and counts each sentence's words as the
// statistics count them.
#include "tools/words/LongSentenceSearch.h"

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/statistics/DocStatistics.h"

// Finds the next or previous sentence with at least a given number of words and selects it.
// FindLongSentence picks a starting position, then moves from sentence to sentence through the
// editable text, asking CountSentenceWords about each one. It stops at the end of that text
// without wrapping round.
const char* const kNoLongSentencesMessage = "No overlong sentences.";

namespace {

constexpr int kMaxSteps = 10'000'000;  // a walk that stops moving ends

// The end is outside the range, so a position at one sentence's end already counts as belonging to
// the next.
bool Holds(const TDocRangeRec& range, const TDocPosRec& pos) {
    return CompareDocPos(range.StartPos, pos) <= 0 && CompareDocPos(pos, range.EndPos) < 0;
}

// The statistics count the selection, so the sentence is selected for the count and the selection restored.
int32_t CountSentenceWords(TDoc& doc, const TDocRangeRec& sentence) {
    TPooledFragment saved;
    // The caret and anchor are saved apart from the selection's ranges, because all three are put
    // back separately after the count.
    saved->Assign(*doc.Selection);
    const TDocPosRec caret = doc.CaretPos, anchor = doc.SelAnchor;
    doc.Selection->SetSingleRange(sentence.StartPos.ParIndex, sentence.StartPos.CharIndex, sentence.EndPos.ParIndex,
                                  sentence.EndPos.CharIndex);
    TStatisticsRec stats{};
    {
        TStateFlagScope wordsOnly(doc, kFlagWordCountOnly, true);
        doc.CollectStatistics(false, stats);
    }
    doc.Selection->Assign(*saved);
    doc.CaretPos = caret;
    doc.SelAnchor = anchor;
    return stats.Words;
}

}  // namespace

std::string SentenceWordsText(int32_t words) {
    return "Words in sentence: " + std::to_string(words);
}

int32_t FindLongSentence(TDoc& doc, bool next, int32_t sentSize) {
    TDocRangeRec range{};
    doc.GetEditableTextRange(range);
    const bool selected = doc.HasSelection();
    // A sentence found before is still selected, so starting from the selection lets a repeated
    // search go on from it.
    const TDocPosRec from = selected ? doc.Selection->GetRange(0)->StartPos : doc.CaretPos;
    TDocRangeRec s{};
    doc.GetSentenceRange(from, s);
    TDocPosRec pos = doc.CaretPos;
    // Next without a selection, from a caret at the sentence's start, examines that sentence too.
    // Otherwise the current one is skipped: Next begins at its end, Previous one character before
    // its start, where -1 leads into the paragraph before.
    if (!IsDocRangeEmpty(s) && !(next && !selected && CompareDocPos(s.StartPos, doc.CaretPos) >= 0)) {
        pos = next ? s.EndPos : s.StartPos;
        if (!next) --pos.CharIndex;
    }
    const int32_t firstPar = range.StartPos.ParIndex, lastPar = range.EndPos.ParIndex;
    for (int step = 0; step < kMaxSteps; ++step) {
        // Onto the neighbouring paragraph across a paragraph's edge.
        if (pos.CharIndex < 0) {
            if (pos.ParIndex <= firstPar) break;
            --pos.ParIndex;
            pos.CharIndex = doc.GetPar(pos.ParIndex)->GetCharCount() - 1;
        } else if (pos.CharIndex >= doc.GetPar(pos.ParIndex)->GetCharCount()) {
            if (pos.ParIndex >= lastPar) break;
            ++pos.ParIndex;
            pos.CharIndex = 0;
        }
        if (pos.ParIndex < firstPar || pos.ParIndex > lastPar) break;
        TDocRangeRec sentence{};
        doc.GetSentenceRange(pos, sentence);
        // Where no sentence holds the position, the walk creeps on by one character instead of
        // stopping.
        if (IsDocRangeEmpty(sentence) || !Holds(sentence, pos)) {
            pos.CharIndex += next ? 1 : -1;
            continue;
        }
        const int32_t words = CountSentenceWords(doc, sentence);
        // The limit itself counts as overlong: with sentSize 30 a sentence of 30 words is a hit,
        // one of 29 is not.
        if (words >= sentSize) {
            doc.Select(sentence.EndPos.ParIndex, sentence.EndPos.CharIndex, sentence.StartPos.ParIndex,
                       sentence.StartPos.CharIndex);
            doc.CaretPos = sentence.StartPos;
            doc.SelectionChanged();
            return words;
        }
        pos = next ? sentence.EndPos : sentence.StartPos;
        if (!next) --pos.CharIndex;
    }
    return 0;
}
