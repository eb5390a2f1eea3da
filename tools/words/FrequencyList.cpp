// Grouping runs over the entries from the last to the first: each word gathers the entries that share one of its
// forms (user groups first, then the built-in groups, else the rule-based forms), and a member reached through a
// user group gathers its own forms too, so chains of user groups join. Rule-based forms join only words of the
// same case class, so "Bill" and "bills" stay apart.
#include "tools/words/FrequencyList.h"

#include <algorithm>
#include <set>

#include "foundation/numbers/NumberFormat.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/OverusedWordsData.h"
#include "foundation/strings/TxtResources.h"
#include "tools/words/RepetitionSearch.h"
#include "tools/words/WordForms.h"

namespace {

// Turns a collection's words and phrases into entries, each a text with its places, then orders,
// searches and prints them. BuildFrequencyList filters and copies the source, lets TFormGrouper
// join entries that share forms, and last ranks the entries by their sort keys. The ranks must
// follow the grouping, since a joined text needs a new key. OrderFrequencyList then works from
// ranks and counts, so a re-sort compares no texts. The functions at the end tidy and check
// comma-separated word lists through one shared splitter.
constexpr size_t kMaxShownForms = 256;  // the first form and at most 255 more

// The forms of a word: user-group forms [0, userEnd), built-in [userEnd, builtInEnd), rule-based after.
struct TEntryForms {
    TTaggedWords list;
    size_t userEnd = 0;
    size_t builtInEnd = 0;
};

// The two ends are read off the list's size after each step, so a form's position alone later
// tells its source. Rule-based forms are made whenever the built-in groups add nothing, even if a
// user group did.
TEntryForms EntryFormsOf(const std::string& word, int32_t tag, int32_t language, const TOverusedWords_LangData& data) {
    TEntryForms forms;
    data.AddWordGroup(word, tag, forms.list, data.userGroupIndex, data.userGroups);
    forms.userEnd = forms.list.size();
    data.AddWordGroup(word, tag, forms.list, data.inflectedIndex, data.inflectedGroups);
    forms.builtInEnd = forms.list.size();
    if (forms.builtInEnd == forms.userEnd) GenerateWordForms(word, language, tag, forms.list, &data);
    return forms;
}

// Gives the whole line of the first group the word belongs to, empty when it has none; index
// entries that point outside lines are passed over.
std::string EntryGroupLine(const std::string& word, const TOverusedWords_LangData& data, const TWordIndex& index,
                           const std::vector<std::string>& lines) {
    for (const auto& e : index)
        if (data.WordsEqual(e.first, word) && e.second >= 0 && e.second < static_cast<int32_t>(lines.size()))
            return lines[static_cast<size_t>(e.second)];
    return {};
}

// The tags in all_, the flags in merged_ and the numbers in members_ are positions in entries_, so
// no entry may move until all groups are joined. Run closes the gaps only at its end.
class TFormGrouper {
public:
    TFormGrouper(TFrequencyEntries& entries, int32_t language, const TOverusedWords_LangData& data)
        : entries_(entries), language_(language), data_(data), merged_(entries.size(), false) {}

    void Run() {
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].phrase) continue;
            TEntryForms forms = EntryFormsOf(entries_[i].text, static_cast<int32_t>(i), language_, data_);
            for (const auto& [form, tag] : forms.list) all_.emplace_back(TextSortKeyLoc(form), tag);
        }
        std::sort(all_.begin(), all_.end());
        // Say "run" is entry 0 and "runs" entry 1, and they share a form: i = 1 gathers 0, so the
        // joined entry stands at place 1, and i = 0 is then skipped as merged.
        for (size_t i = entries_.size(); i-- > 0;) {
            if (merged_[i] || entries_[i].phrase) continue;
            // The entry itself leads members_, because Merge starts at the second member and takes
            // the first as its target.
            members_ = {i};
            visited_.clear();
            CollectGroup(i);
            if (members_.size() > 1) Merge(i);
        }
        size_t w = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (merged_[i]) continue;
            if (w != i) entries_[w] = std::move(entries_[i]);  // never onto itself: that would empty it
            ++w;
        }
        entries_.resize(w);
    }

private:
    // Looks up each form of entry i in all_, which holds forms and not just texts, so two entries
    // can meet through a form that is the text of neither.
    void CollectGroup(size_t i) {
        const std::string& word = entries_[i].text;
        const TEntryForms forms = EntryFormsOf(word, static_cast<int32_t>(i), language_, data_);
        const int cls = CaseClass(word, language_);
        for (size_t f = forms.list.size(); f-- > 0;) {
            const std::string key = TextSortKeyLoc(forms.list[f].first);
            if (!visited_.insert(key).second) continue;
            // The comparison looks at the key alone, so the 0 is a filler and the range covers
            // every entry with that form.
            auto [first, last] = std::equal_range(all_.begin(), all_.end(), std::make_pair(key, 0),
                                                  [](const auto& a, const auto& b) { return a.first < b.first; });
            for (auto it = first; it != last; ++it) {
                const auto d = static_cast<size_t>(it->second);
                // An entry already joined elsewhere, or already in members_, would have its places
                // counted twice.
                if (merged_[d] || std::find(members_.begin(), members_.end(), d) != members_.end()) continue;
                if (f >= forms.builtInEnd && CaseClass(entries_[d].text, language_) != cls) continue;
                // It must stand in members_ before its own forms are followed, or one of them
                // could find it again and add it twice.
                members_.push_back(d);
                if (f < forms.userEnd) CollectGroup(d);
            }
        }
    }

    // The group's words in the group lines' order, then the other members' words; only words some member has.
    std::string DisplayText(size_t i) const {
        const std::string& word = entries_[i].text;
        // The built-in line comes first: built-in "go,goes" and the user's "go,went" make
        // "go,goes,go,went", and the second go is dropped when shown is filled.
        std::string t = EntryGroupLine(word, data_, data_.inflectedIndex, data_.inflectedGroups);
        const std::string user = EntryGroupLine(word, data_, data_.userGroupIndex, data_.userGroups);
        if (!user.empty()) t = t.empty() ? user : t + "," + user;
        const std::vector<std::string> groupWords = SplitNonEmpty(t, ",");
        auto inList = [](const std::vector<std::string>& list, const std::string& w) {
            return std::any_of(list.begin(), list.end(), [&](const std::string& x) { return SameTextLoc(x, w); });
        };
        std::vector<std::string> memberWords, extra;
        for (size_t m : members_) memberWords.push_back(entries_[m].text);
        for (const auto& w : memberWords)
            if (!inList(groupWords, w) && !inList(extra, w)) extra.push_back(w);
        if (extra.size() >= 2) {
            // Words that begin like the shortest one come first, shorter before longer: for went,
            // go and goes the shortest is go, so the order becomes go, goes, went. Among equally
            // short words the first sets the letter.
            const std::string* shortest = &extra.front();
            for (const auto& w : extra)
                if (w.size() < shortest->size()) shortest = &w;
            const char c = shortest->front();
            auto before = [c](const std::string& a, const std::string& b) {  // whether b goes before a
                const bool ac = a.front() == c, bc = b.front() == c;
                if (ac != bc) return bc;
                if (a.front() == b.front())
                    return b.size() != a.size() ? b.size() < a.size() : StrCompareTextLoc(b.c_str(), a.c_str()) < 0;
                return StrCompareTextLoc(b.c_str(), a.c_str()) < 0;
            };
            for (bool swapped = true; swapped;) {
                swapped = false;
                for (size_t k = 0; k + 1 < extra.size(); ++k)
                    if (before(extra[k], extra[k + 1])) {
                        std::swap(extra[k], extra[k + 1]);
                        swapped = true;
                    }
            }
        }
        std::vector<std::string> shown;
        for (const auto& w : groupWords)
            if (inList(memberWords, w) && !inList(shown, w)) shown.push_back(w);
        for (const auto& w : extra) shown.push_back(w);
        std::string text;
        // The limit shortens only the text; Merge still adds the places of every member.
        for (size_t k = 0; k < shown.size() && k < kMaxShownForms; ++k) text += (k ? " / " : "") + shown[k];
        return text;
    }

    // Only the target lives on: it takes the members' places and is unwanted as soon as one of
    // them is. The members are just flagged, since removing them here would shift the positions
    // that all_ holds.
    void Merge(size_t i) {
        TFrequencyEntry& target = entries_[i];
        const std::string text = DisplayText(i);
        for (size_t k = 1; k < members_.size(); ++k) {
            TFrequencyEntry& member = entries_[members_[k]];
            target.places.insert(target.places.end(), member.places.begin(), member.places.end());
            target.unwanted = target.unwanted || member.unwanted;
            merged_[members_[k]] = true;
        }
        // The places were joined member by member; StepOccurrence relies on document order, so
        // they are sorted again.
        std::sort(target.places.begin(), target.places.end(), [](const TWordPosRec& a, const TWordPosRec& b) {
            return a.Par != b.Par ? a.Par < b.Par : a.First < b.First;
        });
        if (!text.empty() && text != target.text) {
            target.text = text;
            target.sortKey.clear();  // made again for the joined text
        }
    }

    TFrequencyEntries& entries_;
    int32_t language_;
    const TOverusedWords_LangData& data_;
    std::vector<bool> merged_;
    TTaggedWords all_;  // the sort keys of every entry's forms, each with its entry
    std::vector<size_t> members_;
    std::set<std::string> visited_;  // sort keys
};

}  // namespace

namespace {

// Each text's sort key is made once, and its rank among the keys once per list: comparing ranks orders as the
// locale's comparison would.
void RankEntries(TFrequencyEntries& entries) {
    std::vector<size_t> byKey(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].sortKey.empty()) entries[i].sortKey = TextSortKeyLoc(entries[i].text);
        byKey[i] = i;
    }
    std::sort(byKey.begin(), byKey.end(),
              [&](size_t a, size_t b) { return entries[a].sortKey < entries[b].sortKey; });
    // Ranks run from 0 without gaps: the keys a, a, b get 0, 0, 1. OrderFrequencyList uses them as
    // bucket numbers, so gaps would only lengthen its table.
    int32_t rank = 0;
    for (size_t k = 0; k < byKey.size(); ++k) {
        if (k > 0 && entries[byKey[k]].sortKey != entries[byKey[k - 1]].sortKey) ++rank;
        entries[byKey[k]].alphaRank = rank;
    }
}

}  // namespace

TFrequencyEntries BuildFrequencyList(const TWordFrequencies& source, uint8_t options, int32_t language,
                                     const TOverusedWords_LangData& data) {
    // Must come before the check below, which asks for the locale in force.
    TCompareLocaleScope locale(static_cast<LCID32>(language));
    // The collection's keys serve when it was sorted in this locale.
    const bool keysFit = source.SortKeyLocale == ResolvedCompareLocale() &&
                         source.SortKeys.size() == static_cast<size_t>(source.Count());
    TFrequencyEntries entries;
    entries.reserve(static_cast<size_t>(source.Count()));
    for (int i = 0; i < source.Count(); ++i) {
        // The first record speaks for the whole run: it holds the number of occurrences and the
        // flags that decide whether the word is left out.
        const TWordPosRec* first = source.Occurrences(i);
        if (first->Number && !(options & ooNumerals)) continue;
        if (first->Phrase && !(options & ooPhrases)) continue;
        TFrequencyEntry e;
        e.text = source.Text(i);
        e.places.assign(first, first + first->Count);
        e.unwanted = first->Ignored != 0;
        e.phrase = first->Phrase != 0;
        e.number = first->Number != 0;
        if (keysFit) e.sortKey = source.SortKeys[static_cast<size_t>(i)];
        entries.push_back(std::move(e));
    }
    if (options & ooGroupForms) TFormGrouper(entries, language, data).Run();
    RankEntries(entries);
    return entries;
}

// The entries are swapped into place along the cycles of the order found: a list of a hundred thousand entries is
// neither copied nor allocated again.
void OrderFrequencyList(TFrequencyEntries& entries, uint8_t options, int32_t language) {
    TCompareLocaleScope locale(static_cast<LCID32>(language));
    const bool alphabetical = (options & ooAlphabetical) != 0;
    // One unranked entry is enough to rank the whole list anew: ranks compare only within one
    // list, and -1 could not serve as an index below.
    if (std::any_of(entries.begin(), entries.end(), [](const TFrequencyEntry& e) { return e.alphaRank < 0; }))
        RankEntries(entries);
    // Ranks and counts are small integers: two stable counting passes (by rank, then by count) order the list in
    // linear time, where a comparison sort of a large list took longer than a re-sort may.
    const size_t n = entries.size();
    std::vector<size_t> order(n), byRank(n);
    {
        int32_t top = 0;
        for (const TFrequencyEntry& e : entries) top = std::max(top, e.alphaRank);
        // Slot r + 1 first counts rank r; after the running sums slot r holds the first place for
        // rank r. Ranks 1, 0, 1 give 0, 1, 2 and then 0, 1, 3, so byRank becomes 1, 0, 2, with
        // equal ranks in their old order.
        std::vector<size_t> start(static_cast<size_t>(top) + 2, 0);
        for (const TFrequencyEntry& e : entries) ++start[static_cast<size_t>(e.alphaRank) + 1];
        for (size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
        for (size_t i = 0; i < n; ++i) byRank[start[static_cast<size_t>(entries[i].alphaRank)]++] = i;
    }
    if (alphabetical) {
        order.swap(byRank);
    } else {
        int32_t most = 0;
        for (const TFrequencyEntry& e : entries) most = std::max(most, e.Count());
        // Larger counts first: bucket c starts after every bucket of a larger count.
        std::vector<size_t> start(static_cast<size_t>(most) + 2, 0);
        // The bucket is the distance from the largest count: counts 5, 2, 5 go to buckets 0, 3, 0.
        // Filling them in byRank's order keeps equal counts alphabetical.
        for (const TFrequencyEntry& e : entries) ++start[static_cast<size_t>(most - e.Count()) + 1];
        for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        for (const size_t i : byRank) order[start[static_cast<size_t>(most - entries[i].Count())]++] = i;
    }
    if (options & ooUnwantedFirst)
        std::stable_partition(order.begin(), order.end(), [&](size_t i) { return entries[i].unwanted; });
    // Place k takes entry order[k].
    for (size_t k = 0; k < n; ++k) {
        if (order[k] == k) continue;
        // The entry pushed out of place k travels along the cycle until its own place is reached.
        // With A, B, C and order 2, 0, 1, the first swap gives C, B, A and the second C, A, B.
        // Each finished place gets order[at] = at, so the outer loop skips it later.
        size_t at = k;
        while (order[at] != k) {
            const size_t from = order[at];
            std::swap(entries[at], entries[from]);
            order[at] = at;
            at = from;
        }
        order[at] = at;
    }
}

// "go / goes" gives go and goes. A text without the separator comes back as its only part, so the
// result is never empty.
std::vector<std::string> EntryParts(const std::string& text) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t sep = text.find(" / ", at);
        parts.push_back(text.substr(at, sep == std::string::npos ? std::string::npos : sep - at));
        if (sep == std::string::npos) break;
        at = sep + 3;
    }
    return parts;
}

// The whole list is searched for the exact text before any parts are, so an entry that is just the
// word wins over an earlier joined entry containing it.
int32_t FindRememberedEntry(const TFrequencyEntries& entries, const std::string& word, bool grouped) {
    if (entries.empty()) return -1;
    if (word.empty()) return 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text == word) return static_cast<int32_t>(i);
    if (grouped)
        for (size_t i = 0; i < entries.size(); ++i)
            for (const auto& part : EntryParts(entries[i].text))
                if (part == word) return static_cast<int32_t>(i);
    return 0;
}

// Both comparisons are strict, so an occurrence starting at the caret is passed over and repeated
// steps move on. With places at 5 and 9 of one paragraph, Next from 5 gives 9, and from 9 it wraps
// to 5. The pointer leads into entry.places and lasts only until that vector changes.
const TWordPosRec* StepOccurrence(const TFrequencyEntry& entry, int32_t par, int32_t charIndex, bool next) {
    if (entry.places.empty()) return nullptr;
    auto after = [&](const TWordPosRec& r) { return r.Par > par || (r.Par == par && r.First > charIndex); };
    auto before = [&](const TWordPosRec& r) { return r.Par < par || (r.Par == par && r.First < charIndex); };
    if (next) {
        for (const auto& r : entry.places)
            if (after(r)) return &r;
        return &entry.places.front();
    }
    for (auto it = entry.places.rbegin(); it != entry.places.rend(); ++it)
        if (before(*it)) return &*it;
    return &entry.places.back();
}

std::string FrequencyListText(const TFrequencyEntries& entries) {
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) text += "\r\n";
        text += entries[i].text + "\t" + FormatNumberSpaced(entries[i].Count());
    }
    return text;
}

namespace {

// Empty items are kept, so "a, ,b" gives three items and an empty text gives one empty item;
// ValidWordListEntry needs them to refuse such entries. Only spaces are trimmed, not tabs.
std::vector<std::string> SplitListItems(const std::string& text) {
    std::vector<std::string> items;
    size_t at = 0;
    for (;;) {
        const size_t comma = text.find(',', at);
        std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
        items.push_back(a == std::string::npos ? std::string() : item.substr(a, b - a + 1));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return items;
}

}  // namespace

// " a , ,b" becomes "a,b", while "a," has one item left and is dropped.
std::vector<std::string> TidyWordListEntries(const std::vector<std::string>& entries) {
    std::vector<std::string> tidy;
    for (const auto& entry : entries) {
        std::string joined;
        int count = 0;
        for (const auto& item : SplitListItems(entry)) {
            if (item.empty()) continue;
            joined += (count++ ? "," : "") + item;
        }
        if (count >= 2) tidy.push_back(joined);
    }
    return tidy;
}

// The text is judged as typed but its items trimmed, so " a , b" passes. "a,b,c" passes as a group
// but not as a pair.
bool ValidWordListEntry(const std::string& text, bool pairs) {
    if (text.empty() || text.back() == ',') return false;
    const std::vector<std::string> items = SplitListItems(text);
    if (std::any_of(items.begin(), items.end(), [](const std::string& s) { return s.empty(); })) return false;
    return pairs ? items.size() == 2 : items.size() >= 2;
}
