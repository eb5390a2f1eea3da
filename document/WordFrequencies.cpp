// The collection of a document's words and repeated phrases for the overused-words tool, and the document's
// main language.
//
// Every occurrence from the paragraphs' word lists is sorted by its text; equal texts (without regard to case,
// in the comparison locale) form a group whose occurrences lie together in Positions, in document order. Then
// the phrases that say nothing are dropped: those met once, English ones that begin or end with a filler word,
// and those that only occur as the start of a longer phrase met as often (only the longest is worth showing).
// The collection is kept until the document changes.
#include "document/WordFrequencies.h"

#include <algorithm>
#include <unordered_map>

#include "document/Doc.h"
#include "document/Par.h"
#include "document/ParWordList.h"
#include "document/StatisticsInternal.h"
#include "foundation/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/Progress.h"

using namespace stats_internal;

namespace {

TWordFrequencyServices gServices;

constexpr int32_t kLangEnglish = 9;
constexpr int kMessageInterval = 50;  // paragraphs or groups between two looks at the message queue
constexpr int64_t kProgressMaximum = 410;
constexpr int64_t kProgressSorted = 300;

struct TOccurrence {
    std::string text;
    TWordListEntry entry;
};

bool Cancelled() {
    if (gServices.processMessages) gServices.processMessages();
    return gServices.cancelRequested && gServices.cancelRequested();
}

// Equal texts must end up next to each other even where the locale takes texts of different lengths for
// equal, so length breaks the tie.
bool TextLess(const std::string& a, const std::string& b) {
    const int c = CompareTextLoc(a, b);
    return c != 0 ? c < 0 : a.size() < b.size();
}

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareTextLoc(a, b) == 0;
}

// An English phrase that begins or ends with one of these says nothing by itself ("the house", "house and"),
// but "to" before two more words may start a phrase worth keeping ("to make sure").
bool IsEnglishFillerPhrase(const std::string& text) {
    std::vector<std::string> words(1);
    for (char ch : text) {
        if (WordSeparators[static_cast<uint8_t>(ch)]) {
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back() += ch;
        }
    }
    if (words.back().empty()) words.pop_back();
    if (words.empty()) return false;
    auto filler = [](const std::string& w) {
        for (const char* f : {"a", "and", "or", "that", "the", "to"})
            if (SameTextLoc(w, f)) return true;
        return false;
    };
    if (filler(words.front()) && !(SameTextLoc(words.front(), "to") && words.size() >= 3)) return true;
    return filler(words.back());
}

uint64_t PlaceKey(int32_t par, int32_t first) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(par)) << 32) | static_cast<uint32_t>(first);
}

}  // namespace

TWordFrequencyServices SetWordFrequencyServices(const TWordFrequencyServices& services) {
    const TWordFrequencyServices old = gServices;
    gServices = services;
    return old;
}

const TWordFrequencyServices& WordFrequencyServices() {
    return gServices;
}

int32_t TWordFrequencies::FirstRecord(int i) const {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(Words.GetObject(i)));
}

void TWordFrequenciesDeleter::operator()(TWordFrequencies* frequencies) const {
    delete frequencies;
}

void TDoc::GetChangeStamps(int32_t& newest, int32_t& next) {
    if (gServices.undoStamps) {
        gServices.undoStamps(*this, newest, next);
        return;
    }
    newest = next = ChangeCounter;
}

// Counted from the end of the notes backwards; among equal counts the language met latest in that scan (the one
// nearer the document's start) wins.
int32_t TDoc::GetMainLanguage() {
    TStateFlagScope ignoreFields(*this, sfIgnoreFieldBounds, true);
    std::vector<std::pair<int32_t, int32_t>> counts;  // language, paragraphs; in the order first met
    for (int32_t i = std::max(LastNotesPar(*this), 0); i >= 0; --i) {
        const int32_t language = GetLanguageAt(i, 0);
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == language; });
        if (it == counts.end())
            counts.emplace_back(language, 1);
        else
            ++it->second;
    }
    int32_t best = counts.back().first, bestCount = counts.back().second;
    for (size_t k = counts.size(); k-- > 0;)
        if (counts[k].second > bestCount) {
            best = counts[k].first;
            bestCount = counts[k].second;
        }
    return best;
}

bool TDoc::CollectWordFrequencies() {
    int32_t stamps[2];
    GetChangeStamps(stamps[0], stamps[1]);
    if (WordFrequencies && WordFrequencies->Stamps[0] == stamps[0] && WordFrequencies->Stamps[1] == stamps[1])
        return true;
    MainLanguage = kUndefined;
    TProgressScope bar(kProgressMaximum, "Retrieving word frequencies... Press Esc to cancel.");

    // Reading, from the last paragraph of the notes up.
    std::vector<TOccurrence> items;
    const int32_t last = LastNotesPar(*this);
    for (int32_t i = last, read = 1; i >= 0; --i, ++read) {
        if (!IsParHidden(*this, i)) {
            TPar* par = GetPar(i);
            par->BuildWordList(i);
            const TParWordList& list = *par->WordList;
            for (int k = 0; k < list.Items.Count(); ++k) items.push_back({list.Items[k], list.Entries[k]});
        }
        if (read % kMessageInterval == 0 && Cancelled()) {
            WordFrequencies.reset();
            return false;
        }
        bar.Position(100 * read / (last + 1));
    }

    // Grouping.
    std::stable_sort(items.begin(), items.end(),
                     [](const TOccurrence& a, const TOccurrence& b) { return TextLess(a.text, b.text); });
    bar.Position(kProgressSorted);
    if (!WordFrequencies) WordFrequencies.reset(new TWordFrequencies);
    TWordFrequencies& result = *WordFrequencies;
    result.Words.Clear();
    result.Positions.clear();
    if (result.Positions.capacity() < items.size()) result.Positions.reserve(items.size() * 3 / 2);
    std::vector<int32_t> groupCounts;
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && SameText(items[i].text, items[j].text)) ++j;
        const size_t first = result.Positions.size();
        for (size_t k = i; k < j; ++k) {
            const TWordListEntry& e = items[k].entry;
            result.Positions.push_back({e.Par, e.First, e.End, e.Number, e.Phrase, 0, 0, 0});
        }
        std::sort(result.Positions.begin() + static_cast<std::ptrdiff_t>(first), result.Positions.end(),
                  [](const TWordPosRec& a, const TWordPosRec& b) {
                      return a.Par != b.Par ? a.Par < b.Par : a.First != b.First ? a.First < b.First : a.End < b.End;
                  });
        result.Positions[first].Count = static_cast<int32_t>(j - i);
        result.Words.AddObject(items[i].text, TList::FromInt(static_cast<int32_t>(first)));
        groupCounts.push_back(static_cast<int32_t>(j - i));
        i = j;
    }

    // Filtering, from the last group to the first.
    MainLanguage = GetMainLanguage();
    const TStringList* ignore = gServices.ignoreList ? gServices.ignoreList(MainLanguage) : nullptr;
    const bool english = (MainLanguage & 0x3FF) == kLangEnglish;
    const int groups = result.Count();
    std::unordered_map<uint64_t, std::vector<std::pair<int32_t, int>>> phrasesAt;  // place -> (end, group)
    for (int g = 0; g < groups; ++g) {
        const TWordPosRec* occurrences = result.Occurrences(g);
        if (!occurrences->Phrase) continue;
        for (int32_t k = 0; k < groupCounts[static_cast<size_t>(g)]; ++k)
            phrasesAt[PlaceKey(occurrences[k].Par, occurrences[k].First)].emplace_back(occurrences[k].End, g);
    }
    std::vector<bool> removed(static_cast<size_t>(groups), false);
    for (int g = groups - 1, done = 1; g >= 0; --g, ++done) {
        TWordPosRec& head = result.Positions[static_cast<size_t>(result.FirstRecord(g))];
        const int32_t count = head.Count;
        if (ignore && ignore->IndexOf(result.Text(g)) >= 0) {
            head.Ignored = 1;
        } else if (head.Phrase) {
            bool drop = count == 1 || (english && IsEnglishFillerPhrase(result.Text(g)));
            if (!drop) {
                drop = true;
                const TWordPosRec* occurrences = result.Occurrences(g);
                for (int32_t k = 0; k < count && drop; ++k) {
                    const auto it = phrasesAt.find(PlaceKey(occurrences[k].Par, occurrences[k].First));
                    bool inside = false;
                    if (it != phrasesAt.end())
                        for (const auto& [end, other] : it->second)
                            inside = inside || (end > occurrences[k].End && groupCounts[static_cast<size_t>(other)] >= count);
                    drop = inside;
                }
            }
            removed[static_cast<size_t>(g)] = drop;
        }
        if (done % kMessageInterval == 0 && Cancelled()) {
            WordFrequencies.reset();
            return false;
        }
        bar.Position(kProgressSorted + 100 * done / std::max(groups, 1));
    }

    TStringList kept;
    for (int g = 0; g < groups; ++g)
        if (!removed[static_cast<size_t>(g)]) kept.AddObject(result.Text(g), result.Words.GetObject(g));
    result.Words.Clear();
    for (int g = 0; g < kept.Count(); ++g) result.Words.AddObject(kept[g], kept.GetObject(g));
    result.Stamps[0] = stamps[0];
    result.Stamps[1] = stamps[1];
    return true;
}
