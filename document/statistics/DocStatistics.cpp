// The statistics of a document or of its selection, and the busy tests of its window.
//
// A paragraph is counted by the characters of its part: words by their starts (the word scanner's words, so a
// web address is one word), sentences by their starts, characters by their class bytes. Table row ends and the
// paragraphs of cells covered by a vertical merge hold no text of their own and are left out.
#include "document/statistics/DocStatistics.h"

#include <algorithm>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/services/ModelWindowServices.h"
#include "document/paragraphs/Par.h"
#include "document/statistics/StatisticsInternal.h"
#include "document/tables/TableRow.h"
#include "document/words/Words.h"
#include "document/words/WordsInternal.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/Progress.h"

using namespace stats_internal;

namespace {

// Printable characters: text, Unicode characters, and the special characters that show as a character
// (no-break space and hyphen, the dashes, the special spaces). Tabs, breaks, marks and objects are not.
bool IsPrintableClass(uint8_t c) {
    return c >= 32 || c == kClassUnicode || (c >= 11 && c <= 14) || (c >= 18 && c <= 20);
}

bool IsSpaceClass(uint8_t c) {
    return c == 32 || c == 11 || (c >= 18 && c <= 20);
}

// Each word start in from..to: a word that begins before from belongs to the part before. One walk over the
// paragraph: each run of word characters is scanned once.
int32_t CountWordStarts(TDoc& doc, int32_t par, int32_t from, int32_t to) {
    int32_t count = 0;
    words_internal::TParWords words(doc, par, WordSeparators, TreatUrlsAsWords());
    for (int32_t i = from; i < to;) {
        TWordRec word;
        words.WordAt(PosIn(par, i), word);
        const int32_t end = word.Pos.CharIndex + word.Length;
        if (word.Length > 0 && end > i) {  // the word at i (not the one that ends there)
            if (word.Pos.CharIndex >= from && word.Pos.CharIndex < to) ++count;
            i = std::max(i + 1, end);
        } else {
            ++i;
        }
    }
    return count;
}

int32_t CountWordsSimply(TDoc& doc, int32_t par, int32_t from, int32_t to) {
    const words_internal::TParScan scan(doc, par);
    const int32_t last = std::min(to, scan.Count() - 1);  // the mark never starts a word
    int32_t count = 0;
    for (int32_t i = from; i < last; ++i)
        if (!scan.IsSeparator(i) && (i == 0 || scan.IsSeparator(i - 1))) ++count;
    return count;
}

// Sentence starts in from..to whose sentence holds more than white space.
int32_t CountSentenceStarts(TDoc& doc, int32_t par, int32_t from, int32_t to) {
    const TPar* p = doc.GetPar(par);
    int32_t count = 0;
    for (int32_t i = from; i < to;) {
        TDocRangeRec sentence;
        doc.GetSentenceRange(PosIn(par, i), sentence);
        const int32_t start = sentence.StartPos.CharIndex;
        const int32_t end = std::min(sentence.EndPos.CharIndex, p->GetCharCount());
        // At the white space after a sentence the scanner answers that sentence again: only new starts count.
        if (start >= i && start >= from && start < to) {
            bool text = false;
            for (int32_t c = start; c < end && !text; ++c) text = !WhiteChars[p->GetCharClass(c)];
            if (text) ++count;
        }
        i = std::max(i + 1, end);
    }
    return count;
}

int32_t CountLines(const TPar& par, int32_t from, int32_t to) {
    if (!(par.Flags & pfLaidOut)) return 0;
    int32_t count = 0;
    for (int i = 0; i < par.GetLineCount(); ++i) {
        const TLine* line = par.GetLine(i);
        if (line->FirstChar < to && line->FirstChar + line->CharCount > from) ++count;
    }
    return count;
}

// The page of the range's last character (the page of its end would be the next one after a page break).
void CollectPages(TDoc& doc, const TDocRangeRec& range, std::vector<bool>& pages) {
    if (!Answers<TModelLayoutServices>().pageOfPos) return;
    TDocPosRec last = range.EndPos;
    if (last.CharIndex > 0 && CompareDocPos(range.StartPos, range.EndPos) < 0) --last.CharIndex;
    const int32_t first = Answers<TModelLayoutServices>().pageOfPos(doc, range.StartPos);
    const int32_t end = Answers<TModelLayoutServices>().pageOfPos(doc, last);
    if (first < 0 || end < first) return;
    if (pages.size() <= static_cast<size_t>(end)) pages.resize(static_cast<size_t>(end) + 1, false);
    for (int32_t p = first; p <= end; ++p) pages[static_cast<size_t>(p)] = true;
}

}  // namespace

namespace stats_internal {

bool IsParLeftOut(const TDoc& doc, int32_t par) {
    return doc.IsRowEndPar(par) || doc.IsParInMergedCell(par);
}

int32_t LastNotesPar(const TDoc& doc) {
    return doc.StoryParCounts[stMain] + doc.StoryParCounts[stFootnotes] + doc.StoryParCounts[stEndnotes] - 1;
}

bool IsParHidden(TDoc& doc, int32_t par) {
    int32_t first = 0, last = 0;
    const TModelLayoutServices& view = Answers<TModelLayoutServices>();
    return view.collapsedSpanOfPar && view.collapsedSpanOfPar(doc, par, first, last);
}

void CountParPart(TDoc& doc, int32_t par, int32_t from, int32_t to, uint32_t flags, TParCounts& counts) {
    TPar* p = doc.GetPar(par);
    p->NormalizeContent();
    to = std::min(to, p->GetCharCount());
    if (from >= to) return;
    counts.words +=
        (flags & cfWordsSimply) ? CountWordsSimply(doc, par, from, to) : CountWordStarts(doc, par, from, to);
    if (!(flags & cfNoSentences)) {
        counts.sentences += CountSentenceStarts(doc, par, from, to);
        counts.lines += CountLines(*p, from, to);
    }
    for (int32_t c = from; c < to; ++c) {
        const uint8_t cls = p->GetCharClass(c);
        if (cls == kClassAnchoredObject) ++counts.pictures;
        if (!IsPrintableClass(cls)) continue;
        ++counts.charsWithSpaces;
        if (!IsSpaceClass(cls)) ++counts.charsWithoutSpaces;
    }
}

}  // namespace stats_internal

void TDoc::CollectStatistics(bool progress, TStatisticsRec& stats) {
    const bool wordCountOnly = GetStateFlag(kFlagWordCountOnly);
    const bool wordsAndChars = wordCountOnly || GetStateFlag(kFlagWordsAndChars);
    if (!wordCountOnly && Answers<TModelLayoutServices>().paginateToEnd) Answers<TModelLayoutServices>().paginateToEnd(*this);
    stats = TStatisticsRec{};

    TPooledFragment ranges;
    if (HasSelection()) {
        ranges->Assign(*Selection);
    } else {
        const int32_t last = std::max(LastNotesPar(*this), 0);
        ranges->SetSingleRange(0, 0, last, GetPar(last)->GetCharCount());
    }

    TProgressScope bar(GetParCount(), "Preparing statistics...", progress);
    int64_t done = 0;
    std::vector<bool> pages;
    std::vector<int32_t> tables;  // first paragraphs of the tables counted
    const uint32_t flags =
        (wordCountOnly ? uint32_t{cfWordsSimply} : 0u) | (wordsAndChars ? uint32_t{cfNoSentences} : 0u);
    TParCounts counts;
    for (int k = 0; k < ranges->GetCount(); ++k) {
        const TDocRangeRec range = *ranges->GetRange(k);
        if (!wordCountOnly) CollectPages(*this, range, pages);
        const int32_t lastPar = std::min(range.EndPos.ParIndex, GetParCount() - 1);
        for (int32_t i = std::max(range.StartPos.ParIndex, 0); i <= lastPar; ++i) {
            bar.Position(++done);
            if (stats_internal::IsParLeftOut(*this, i)) continue;
            const int32_t from = i == range.StartPos.ParIndex ? range.StartPos.CharIndex : 0;
            const int32_t to = i == range.EndPos.ParIndex ? range.EndPos.CharIndex : GetPar(i)->GetCharCount();
            if (from >= to) continue;
            if (!wordsAndChars) {
                ++stats.Paragraphs;
                if (view_internal::InTable(GetPar(i))) {
                    TDocRangeRec table;
                    GetTableRange(i, table);
                    if (std::find(tables.begin(), tables.end(), table.StartPos.ParIndex) == tables.end())
                        tables.push_back(table.StartPos.ParIndex);
                }
            }
            CountParPart(*this, i, from, to, flags, counts);
        }
    }
    stats.Words = counts.words;
    stats.Sentences = counts.sentences;
    stats.CharsWithoutSpaces = counts.charsWithoutSpaces;
    stats.CharsWithSpaces = counts.charsWithSpaces;
    stats.Pictures = counts.pictures;
    stats.Lines = counts.lines;
    stats.Tables = static_cast<int32_t>(tables.size());
    stats.Pages = static_cast<int32_t>(std::count(pages.begin(), pages.end(), true));

    std::vector<view_internal::TFieldSpan> notes;
    for (int k = 0; k < ranges->GetCount(); ++k)
        view_internal::FieldsInRange(*this, *ranges->GetRange(k), fkNoteReference, notes);
    for (const view_internal::TFieldSpan& note : notes) {
        const bool endnote = note.field->Partner ? note.field->Partner->Endnote : note.field->Endnote;
        ++(endnote ? stats.Endnotes : stats.Footnotes);
    }
    stats.FileSize = LoadedFileSize;
    stats.FormatId = FormatId;
}

bool TDoc::IsBusy() {
    if (Answers<TModelWindowServices>().windowState &&
        (Answers<TModelWindowServices>().windowState(*this) & kBusyWindowStates))
        return true;
    return Answers<TModelWindowServices>().inPlaceEditActive && Answers<TModelWindowServices>().inPlaceEditActive(*this);
}

bool TDoc::IsEditBlocked() {
    if (Answers<TModelWindowServices>().windowState &&
        (Answers<TModelWindowServices>().windowState(*this) & kEditBlockingWindowStates))
        return true;
    return Answers<TModelWindowServices>().inPlaceEditActive && Answers<TModelWindowServices>().inPlaceEditActive(*this);
}
