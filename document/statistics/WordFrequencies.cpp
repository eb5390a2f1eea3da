// The collection of a document's words and repeated phrases for the overused-words tool, and the document's
// main language.
//
// Every occurrence from the paragraphs' word lists joins the group of its text; texts that differ only in case
// (in the comparison locale) are one text. Then the phrases that say nothing are dropped: those met once,
// English ones that begin or end with a filler word, and those that only occur as the start of a longer phrase
// met as often (only the longest is worth showing). The groups that stay are sorted by their texts, and each
// group's occurrences lie together in Positions, in document order. Most candidate phrases occur once, so
// gathering by hash before sorting keeps the locale's comparisons to the groups that stay.
//
// A long document gives millions of candidate phrases (every run of up to 33 words of a sentence), nearly all met
// once. A phrase can only repeat where the phrase of its first words repeats, so the candidates are weighed by
// their number of words, the shortest first, and only a phrase met again (TRepeatFilter; for the words, their
// exact counts) joins its group there and is extended by its next word: the phrases met once are never hashed into
// the groups, the paragraphs are walked once, and nothing is allocated per item. A group names its text in one
// buffer of the paragraphs' texts; equal hashes are confirmed by comparing the folded texts.
// The collection is kept until the document changes.
#include "document/statistics/WordFrequencies.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/ParWordList.h"
#include "document/statistics/StatisticsInternal.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/interaction/Progress.h"

using namespace stats_internal;

namespace {

constexpr int32_t kLangEnglish = 9;
constexpr int kMessageInterval = 50;  // paragraphs or groups between two looks at the message queue
constexpr int64_t kProgressMaximum = 410;
constexpr int64_t kProgressSorted = 300;

}  // namespace

namespace frequency_internal {

// The occurrences of one text: its spelling is the one met first in the document; its places lie at
// first..first + count of the gathered places. Whether it is a phrase is said by the item read first (the
// paragraphs are read from the end), whichever pass reads it.
struct TGroup {
    uint64_t hash;     // of the folded text
    uint32_t key;      // where the folded text is found (TGroupIndex)
    uint32_t text;     // the spelling's offset in the texts read
    uint32_t length;   // of both
    int32_t textPar;   // the paragraph and list item the spelling was taken from: the first in the document
    int32_t textItem;
    int32_t readPar;   // the paragraph and list item read first
    int32_t readItem;
    int32_t first;
    int32_t count;
    bool phrase;
    bool removed;
};

// A word or phrase of a paragraph's word list that may be met again: its item, the ordinals (in WordItems) of its
// first and last words, and the hash of its folded text.
struct TCandidate {
    int32_t par;
    int32_t item;
    int32_t firstWord;
    int32_t lastWord;
    uint64_t hash;
};

// A slot of the groups' hash index; the hash's low half spares a look at the group for most slots passed over.
struct TGroupSlot {
    uint32_t group;  // index + 1; 0 = empty
    uint32_t check;  // the low half of the group's hash
};

// A place where a repeated phrase starts, for finding the longer phrases that start there.
struct TPhraseStart {
    uint64_t place;
    int32_t end;
    int32_t group;
};

}  // namespace frequency_internal

using namespace frequency_internal;

// The working memory of a collection, kept with its result: collecting again after an edit fills the same buffers
// instead of growing new ones, whose pages each cost a fault when first touched.
struct TWordFrequencyScratch {
    std::vector<TGroup> groups;
    std::vector<TGroupSlot> slots;
    std::string folded;
    std::vector<std::pair<int32_t, TWordPosRec>> read;  // group, place
    std::string texts;
    std::vector<const TParWordList*> lists;
    std::vector<uint32_t> bases;
    std::vector<std::pair<int32_t, TCandidate>> words;  // group, word
    std::vector<std::vector<TCandidate>> byWords;
    std::vector<uint64_t> filter;
    std::vector<TWordPosRec> places;
    std::vector<TPhraseStart> starts;
    std::vector<uint32_t> parStarts;
    std::vector<int32_t> outside;
    std::vector<int32_t> lastKeys;
};

namespace {

bool Cancelled() {
    if (Answers<TWordFrequencyServices>().processMessages) Answers<TWordFrequencyServices>().processMessages();
    return Answers<TWordFrequencyServices>().cancelRequested && Answers<TWordFrequencyServices>().cancelRequested();
}

// Texts that differ only in case are one text; ASCII text is folded without asking the locale.
std::string FoldCase(std::string_view text) {
    for (char c : text)
        if (static_cast<uint8_t>(c) >= 128) return LocaleLowerCase(text);
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return folded;
}

// FoldCase byte by byte, where the locale folds a text one byte at a time and folds ASCII letters as FoldCase
// does; there ByBytes is set and one table serves every text.
struct TCaseTable {
    TCaseTable() {
        for (int b = 0; b < 256; ++b) Fold[b] = static_cast<uint8_t>(b >= 'A' && b <= 'Z' ? b + 32 : b);
        uint8_t locale[256];
        if (!LocaleLowerCaseByteTable(locale)) return;
        for (int b = 0; b < 128; ++b)
            if (locale[b] != Fold[b]) return;
        std::copy(locale + 128, locale + 256, Fold + 128);
        ByBytes = true;
    }
    uint8_t Fold[256];
    bool ByBytes = false;
};

constexpr uint64_t kHashBase = 0x100000001B3ull;

// The groups by the hash of their folded texts, open addressing. With the case table's byte folding a group's
// key is its first text, folded while compared, and the caller gives the hash; otherwise each text is folded by
// the locale as a whole and the folded texts of the groups are kept here.
class TGroupIndex {
public:
    TGroupIndex(const TCaseTable& table, std::vector<TGroupSlot>& slots, std::string& folded)
        : table_(table), slots_(slots), folded_(folded) {
        // The slots of the last collection serve again, emptied: their count is about what this one needs.
        std::fill(slots_.begin(), slots_.end(), TGroupSlot{0, 0});
        if (!slots_.empty()) shift_ = 64 - std::countr_zero(slots_.size());
        folded_.clear();
    }

    // The group of the item's text (at offset in texts, hash of its folded form), made when new.
    int32_t GroupOf(std::vector<TGroup>& groups, const std::string& texts, uint32_t offset, uint32_t length,
                    uint64_t hash, bool& added) {
        uint32_t key = offset;
        const char* folded = texts.data() + offset;
        if (!table_.ByBytes) {
            key = static_cast<uint32_t>(folded_.size());
            folded_ += FoldCase(std::string_view(folded, length));
            folded = folded_.data() + key;
            hash = Hash(folded, length);
        }
        if ((groups.size() + 1) * 2 > slots_.size()) Grow(groups);
        const size_t mask = slots_.size() - 1;
        const uint32_t check = static_cast<uint32_t>(hash);
        for (size_t at = Slot(hash);; at = (at + 1) & mask) {
            const TGroupSlot slot = slots_[at];
            if (slot.group == 0) {
                slots_[at] = {static_cast<uint32_t>(groups.size() + 1), check};
                groups.push_back({hash, key, offset, length, 0, 0, 0, 0, 0, 0, false, false});
                added = true;
                return static_cast<int32_t>(groups.size() - 1);
            }
            if (slot.check != check) continue;
            const TGroup& group = groups[slot.group - 1];
            if (group.hash == hash && group.length == length && SameKey(texts, group.key, folded, length)) {
                if (!table_.ByBytes) folded_.resize(key);
                added = false;
                return static_cast<int32_t>(slot.group - 1);
            }
        }
    }

    // The hash GroupOf gives the text's group.
    uint64_t HashOf(std::string_view text) const {
        if (!table_.ByBytes) {
            const std::string folded = FoldCase(text);
            return Hash(folded.data(), static_cast<uint32_t>(folded.size()));
        }
        return HashOn(0, text);
    }

    // The hash of text folded by the case table, continued over more text: a phrase's from its shorter phrase's.
    uint64_t HashOn(uint64_t h, std::string_view more) const {
        for (char c : more) h = h * kHashBase + table_.Fold[static_cast<uint8_t>(c)];
        return h;
    }

private:
    static uint64_t Hash(const char* folded, uint32_t length) {
        uint64_t h = 0;
        for (uint32_t i = 0; i < length; ++i) h = h * kHashBase + static_cast<uint8_t>(folded[i]);
        return h;
    }
    size_t Slot(uint64_t hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> shift_); }
    bool SameKey(const std::string& texts, uint32_t key, const char* folded, uint32_t length) const {
        if (!table_.ByBytes) return std::memcmp(folded_.data() + key, folded, length) == 0;
        const char* a = texts.data() + key;
        for (uint32_t i = 0; i < length; ++i)
            if (table_.Fold[static_cast<uint8_t>(a[i])] != table_.Fold[static_cast<uint8_t>(folded[i])]) return false;
        return true;
    }
    void Grow(const std::vector<TGroup>& groups) {
        const size_t size = std::max<size_t>(slots_.size() * 2, 1024);
        slots_.assign(size, TGroupSlot{0, 0});
        shift_ = 64 - std::countr_zero(size);
        for (size_t g = 0; g < groups.size(); ++g) {
            size_t at = Slot(groups[g].hash);
            while (slots_[at].group != 0) at = (at + 1) & (size - 1);
            slots_[at] = {static_cast<uint32_t>(g + 1), static_cast<uint32_t>(groups[g].hash)};
        }
    }

    const TCaseTable& table_;
    std::vector<TGroupSlot>& slots_;
    int shift_ = 64;
    std::string& folded_;  // the groups' folded texts, when the table does not fold byte by byte
};

// Which phrase hashes were met at least twice: two bits per slot of a bitmap indexed by the hash, "met" and "met
// again", side by side so a mark touches one word. A phrase whose slot says "once" occurs once for sure and would
// be dropped; a shared slot only lets a phrase through that the exact count then drops, so the bitmap needs no keys.
class TRepeatFilter {
public:
    TRepeatFilter(size_t phrases, std::vector<uint64_t>& slots) : slots_(slots) {
        int bits = 16;
        while (bits < 34 && (size_t{1} << bits) < phrases * 8) ++bits;
        shift_ = 64 - bits;
        slots_.assign((size_t{1} << bits) / 32, 0);
    }
    void Mark(uint64_t hash) {
        const size_t slot = Slot(hash);
        uint64_t& word = slots_[slot / 32];
        const int at = static_cast<int>(slot % 32) * 2;
        word |= ((word >> at) & 1) << (at + 1) | uint64_t{1} << at;
    }
    bool MetAgain(uint64_t hash) const {
        const size_t slot = Slot(hash);
        return (slots_[slot / 32] >> ((slot % 32) * 2 + 1)) & 1;
    }

private:
    size_t Slot(uint64_t hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> shift_); }
    int shift_;
    std::vector<uint64_t>& slots_;
};

// The ignore list sorted once, so a group is looked up by bisection, with the hashes of its folded texts, so that
// most groups need no lookup: texts the list takes for equal fold to one text.
class TIgnoreLookup {
public:
    TIgnoreLookup(const TStringList* ignore, const TGroupIndex& index) {
        if (!ignore || ignore->Count() == 0) return;
        sorted_.SetCaseSensitive(ignore->CaseSensitive());
        sorted_.SetLocale(ignore->Locale());
        sorted_.SetSorted(true);
        for (int i = 0; i < ignore->Count(); ++i) {
            sorted_.Add(ignore->Get(i));
            hashes_.push_back(index.HashOf(ignore->Get(i)));
        }
        std::sort(hashes_.begin(), hashes_.end());
    }
    const std::vector<uint64_t>& Hashes() const { return hashes_; }
    // With the case table's byte folding: the hashes of the listed texts and of every shorter text one begins
    // with that ends a word, so that the phrases leading to a listed phrase are weighed too.
    std::vector<uint64_t> WordPrefixHashes(const TGroupIndex& index) const {
        std::vector<uint64_t> out;
        for (int i = 0; i < sorted_.Count(); ++i) {
            const std::string& text = sorted_.Get(i);
            uint64_t h = 0;
            for (size_t k = 0; k < text.size(); ++k) {
                h = index.HashOn(h, std::string_view(text).substr(k, 1));
                const bool wordEnds = !WordSeparators[static_cast<uint8_t>(text[k])] &&
                                      (k + 1 == text.size() || WordSeparators[static_cast<uint8_t>(text[k + 1])]);
                if (wordEnds) out.push_back(h);
            }
        }
        return out;
    }
    bool Holds(std::string_view text, uint64_t hash) const {
        if (!std::binary_search(hashes_.begin(), hashes_.end(), hash)) return false;
        int index;
        return sorted_.Find(std::string(text), index);
    }

private:
    TStringList sorted_;
    std::vector<uint64_t> hashes_;
};

// Every occurrence with the group of its text, and the texts of the paragraphs read.
class TGatherer {
public:
    TGatherer(TDoc& doc, int32_t last, const TCaseTable& table, TProgressScope& bar, TWordFrequencyScratch& scratch)
        : groups(scratch.groups), read(scratch.read), texts(scratch.texts), doc_(doc), last_(last), bar_(bar),
          scratch_(scratch), index_(table, scratch.slots, scratch.folded), lists_(scratch.lists),
          bases_(scratch.bases) {
        groups.clear();
        read.clear();
        texts.clear();
        lists_.assign(static_cast<size_t>(last + 1), nullptr);
        bases_.assign(static_cast<size_t>(last + 1), 0);
    }

    std::vector<TGroup>& groups;
    std::vector<std::pair<int32_t, TWordPosRec>>& read;  // group, place
    std::string& texts;                                  // the paragraphs' texts, one after another

    const TGroupIndex& Index() const { return index_; }

    // Without the case table's byte folding every item of every paragraph joins its group: each text is folded by
    // the locale as a whole, so a phrase's hash cannot be continued from its shorter phrase's. False when Esc was
    // pressed.
    bool ReadAll() {
        return ReadParagraphs([&](int32_t i, const TParWordList& list) {
            for (int k = 0; k < list.Items.Count(); ++k) Add(i, list, k, 0);
        });
    }

    // The words join their groups; then the phrases of two words, of three and so on are weighed in turn, and only
    // a text met again joins its group and has its next longer phrase weighed. ignored: the hashes of the texts
    // that count as met before (a listed phrase is kept even when met once), and of the shorter phrases they begin
    // with. False when Esc was pressed.
    bool ReadRepeated(const std::vector<uint64_t>& ignored) {
        std::vector<std::vector<TCandidate>>& byWords = scratch_.byWords;  // by number of words less one
        byWords.resize(kMaxPhraseWords + 1);
        for (std::vector<TCandidate>& candidates : byWords) candidates.clear();
        std::vector<std::pair<int32_t, TCandidate>>& words = scratch_.words;
        words.clear();
        if (!ReadParagraphs([&](int32_t i, const TParWordList& list) {
                for (size_t w = 0; w < list.WordItems.size(); ++w) {
                    const int32_t item = list.WordItems[w];
                    const auto ordinal = static_cast<int32_t>(w);
                    const uint64_t hash = index_.HashOf(list.Items.View(item));
                    words.push_back({Add(i, list, item, hash), {i, item, ordinal, ordinal, hash}});
                }
            }))
            return false;
        // A word's count is exact once every word is read.
        for (const auto& [g, c] : words)
            if (groups[static_cast<size_t>(g)].count > 1 ||
                (!ignored.empty() && std::binary_search(ignored.begin(), ignored.end(), c.hash)))
                Extend(c, 0, byWords);
        if (Cancelled()) return false;
        for (size_t n = 1; n < byWords.size(); ++n) {
            // Extend adds to the longer phrases' lists only, so this one stays put; it keeps its memory for the
            // next collection.
            std::vector<TCandidate>& candidates = byWords[n];
            if (candidates.empty()) continue;
            // Four times the slots of a first pass over every phrase: few texts met once pass for met twice.
            TRepeatFilter filter((candidates.size() + ignored.size()) * 4, scratch_.filter);
            for (uint64_t hash : ignored) {
                filter.Mark(hash);
                filter.Mark(hash);
            }
            for (const TCandidate& c : candidates) filter.Mark(c.hash);
            for (const TCandidate& c : candidates) {
                if (!filter.MetAgain(c.hash)) continue;
                Add(c.par, *lists_[static_cast<size_t>(c.par)], c.item, c.hash);
                Extend(c, n, byWords);
            }
            candidates.clear();
            if (Cancelled()) return false;
        }
        return true;
    }

private:
    // The paragraphs from the last up, hidden ones left out, each with its word list; their texts join texts.
    template <typename Read>
    bool ReadParagraphs(Read readList) {
        for (int32_t i = last_, done = 1; i >= 0; --i, ++done) {
            if (!IsParHidden(doc_, i)) {
                TPar* par = doc_.GetPar(i);
                par->BuildWordList(i);
                const TParWordList& list = *par->WordList;
                lists_[static_cast<size_t>(i)] = &list;
                bases_[static_cast<size_t>(i)] = static_cast<uint32_t>(texts.size());
                texts += list.Items.Text();
                readList(i, list);
            }
            if (done % kMessageInterval == 0 && Cancelled()) return false;
            bar_.Position(100 * done / (last_ + 1));
        }
        return true;
    }

    // Item k of paragraph i's list joins the group of its text; the group's index.
    int32_t Add(int32_t i, const TParWordList& list, int32_t k, uint64_t hash) {
        const uint32_t offset = bases_[static_cast<size_t>(i)] + list.Items.Offset(k);
        const auto length = static_cast<uint32_t>(list.Items.View(k).size());
        const TWordListEntry& e = list.Entries[static_cast<size_t>(k)];
        bool added = false;
        const int32_t g = index_.GroupOf(groups, texts, offset, length, hash, added);
        TGroup& group = groups[static_cast<size_t>(g)];
        if (added) {
            group.textPar = group.readPar = i;
            group.textItem = group.readItem = k;
            group.phrase = e.Phrase != 0;
        } else {
            if (i < group.textPar || (i == group.textPar && k < group.textItem)) {
                group.text = offset;
                group.textPar = i;
                group.textItem = k;
            }
            if (i > group.readPar || (i == group.readPar && k < group.readItem)) {
                group.readPar = i;
                group.readItem = k;
                group.phrase = e.Phrase != 0;
            }
        }
        ++group.count;
        read.push_back({g, {e.Par, e.First, e.End, e.Number, e.Phrase, 0, 0, 0}});
        return g;
    }

    // The candidate of n + 1 words met again: the phrase one word longer from the same first word, to be weighed
    // among those of its number of words.
    void Extend(const TCandidate& c, size_t n, std::vector<std::vector<TCandidate>>& byWords) const {
        // The next longer phrase from the same word follows in the list (longer by more than a word where a dash
        // left a phrase out).
        const TParWordList& list = *lists_[static_cast<size_t>(c.par)];
        const auto next = static_cast<size_t>(c.item) + 1;
        if (next >= list.Entries.size()) return;
        const TWordListEntry& e = list.Entries[next];
        if (!e.Phrase || e.First != list.Entries[static_cast<size_t>(c.item)].First) return;
        int32_t lastWord = c.lastWord;
        while (lastWord + 1 < static_cast<int32_t>(list.WordItems.size()) &&
               list.Entries[static_cast<size_t>(list.WordItems[static_cast<size_t>(lastWord)])].End < e.End)
            ++lastWord;
        const size_t to = std::min(std::max(static_cast<size_t>(lastWord - c.firstWord), n + 1), byWords.size() - 1);
        if (to <= n) return;
        const std::string_view shorter = list.Items.View(c.item);
        const uint64_t hash = index_.HashOn(c.hash, list.Items.View(static_cast<int>(next)).substr(shorter.size()));
        byWords[to].push_back({c.par, static_cast<int32_t>(next), c.firstWord, lastWord, hash});
    }

    TDoc& doc_;
    int32_t last_;
    TProgressScope& bar_;
    TWordFrequencyScratch& scratch_;
    TGroupIndex index_;
    std::vector<const TParWordList*>& lists_;  // by paragraph; nil for a hidden one
    std::vector<uint32_t>& bases_;             // by paragraph: where its texts begin in texts
};

// Compared without regard to ASCII case: the filler words are ASCII.
bool IsEnglishFiller(std::string_view word) {
    if (word.size() > 4) return false;
    std::string lower(word);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return lower == "a" || lower == "and" || lower == "or" || lower == "that" || lower == "the" || lower == "to";
}

// An English phrase that begins or ends with one of these says nothing by itself ("the house", "house and"),
// but "to" before two more words may start a phrase worth keeping ("to make sure").
bool IsEnglishFillerPhrase(std::string_view text) {
    std::vector<std::string_view> words;
    size_t start = std::string::npos;
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || WordSeparators[static_cast<uint8_t>(text[i])];
        if (!separator && start == std::string::npos) start = i;
        if (separator && start != std::string::npos) {
            words.push_back(text.substr(start, i - start));
            start = std::string::npos;
        }
    }
    if (words.empty()) return false;
    const std::string_view front = words.front();
    const bool startsWithTo = front.size() == 2 && (front[0] | 0x20) == 't' && (front[1] | 0x20) == 'o';
    if (IsEnglishFiller(front) && !(startsWithTo && words.size() >= 3)) return true;
    return IsEnglishFiller(words.back());
}

// The sort keys of the last collection by their texts, open addressing over the texts' indexes.
class TLastKeys {
public:
    TLastKeys(TWordFrequencies* last, uint32_t locale, std::vector<int32_t>& slots) : last_(last), slots_(slots) {
        if (!last || last->SortKeyLocale != locale || last->SortKeys.size() != static_cast<size_t>(last->Count()))
            return;
        size_t size = 1024;
        while (size < static_cast<size_t>(last->Count()) * 2) size *= 2;
        slots_.assign(size, -1);
        for (int i = 0; i < last->Count(); ++i) {
            size_t at = Slot(last->Text(i));
            while (slots_[at] >= 0) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = i;
        }
        used_ = true;
    }
    // The key of this text, to be taken; nil when the last collection did not meet it.
    std::string* Find(std::string_view text) {
        if (!used_) return nullptr;
        for (size_t at = Slot(text); slots_[at] >= 0; at = (at + 1) & (slots_.size() - 1))
            if (last_->Text(slots_[at]) == text) return &last_->SortKeys[static_cast<size_t>(slots_[at])];
        return nullptr;
    }

private:
    size_t Slot(std::string_view text) const {
        uint64_t h = 0xCBF29CE484222325ull;
        for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * kHashBase;
        return static_cast<size_t>(h * 0x9E3779B97F4A7C15ull >> 32) & (slots_.size() - 1);
    }
    TWordFrequencies* last_;
    std::vector<int32_t>& slots_;
    bool used_ = false;
};

uint64_t PlaceKey(int32_t par, int32_t first) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(par)) << 32) | static_cast<uint32_t>(first);
}

bool PlaceLess(const TWordPosRec& a, const TWordPosRec& b) {
    return a.Par != b.Par ? a.Par < b.Par : a.First != b.First ? a.First < b.First : a.End < b.End;
}

}  // namespace

TWordFrequencies::TWordFrequencies() = default;
TWordFrequencies::~TWordFrequencies() = default;

void TWordFrequencies::ReleaseScratch() {
    Scratch.reset();
}

int32_t TWordFrequencies::FirstRecord(int i) const {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(Words.GetObject(i)));
}

void TWordFrequenciesDeleter::operator()(TWordFrequencies* frequencies) const {
    delete frequencies;
}

void TDoc::GetChangeStamps(int32_t& newest, int32_t& next) {
    if (Answers<TWordFrequencyServices>().undoStamps) {
        Answers<TWordFrequencyServices>().undoStamps(*this, newest, next);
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

    // Reading, from the last paragraph of the notes up: every occurrence with the group of its text.
    const TCaseTable caseTable;
    const int32_t last = LastNotesPar(*this);
    const int32_t language = GetMainLanguage();
    std::unique_ptr<TWordFrequencyScratch> scratch;
    if (WordFrequencies) scratch = std::move(WordFrequencies->Scratch);
    if (!scratch) scratch.reset(new TWordFrequencyScratch);
    auto gatherer = std::make_unique<TGatherer>(*this, last, caseTable, bar, *scratch);
    const TIgnoreLookup ignore(
        Answers<TWordFrequencyServices>().ignoreList ? Answers<TWordFrequencyServices>().ignoreList(language) : nullptr,
        gatherer->Index());
    // Only the phrases that may be met twice are read. An ignored phrase is kept even when met once, so the ignore
    // list's texts, and the shorter phrases they begin with, count as met before.
    bool read = false;
    if (caseTable.ByBytes) {
        std::vector<uint64_t> ignored = ignore.WordPrefixHashes(gatherer->Index());
        std::sort(ignored.begin(), ignored.end());
        read = gatherer->ReadRepeated(ignored);
    } else {
        read = gatherer->ReadAll();
    }
    if (!read) {
        WordFrequencies.reset();
        return false;
    }
    gatherer.reset();
    std::vector<TGroup>& groups = scratch->groups;
    std::vector<std::pair<int32_t, TWordPosRec>>& occurrences = scratch->read;
    const std::string& texts = scratch->texts;
    auto textOf = [&](const TGroup& group) { return std::string_view(texts).substr(group.text, group.length); };

    // Each group's places together, in document order.
    std::vector<TWordPosRec>& places = scratch->places;
    places.resize(occurrences.size());
    int32_t next = 0;
    for (TGroup& group : groups) {
        group.first = next;
        next += group.count;
        group.count = 0;
    }
    for (const auto& [g, place] : occurrences) {
        TGroup& group = groups[static_cast<size_t>(g)];
        places[static_cast<size_t>(group.first + group.count++)] = place;
    }
    occurrences.clear();
    for (const TGroup& group : groups)
        if (group.count > 1)
            std::sort(places.begin() + group.first, places.begin() + group.first + group.count, PlaceLess);
    bar.Position(kProgressSorted);

    // Filtering, from the last group to the first. A phrase can only lie inside a longer phrase met as often as
    // itself when both repeat, so only repeated phrases are looked up.
    MainLanguage = language;
    const bool english = (MainLanguage & 0x3FF) == kLangEnglish;
    // The places where repeated phrases start, each run of one place ordered by end: an occurrence lies inside a
    // longer phrase met as often when a later one of its run belongs to a group counted at least as often.
    // They are put in paragraph order by counting, so that only each paragraph's few are sorted.
    std::vector<TPhraseStart>& starts = scratch->starts;
    std::vector<uint32_t>& parStarts = scratch->parStarts;  // by paragraph: where its starts begin
    parStarts.assign(static_cast<size_t>(last) + 2, 0);
    auto forEachStart = [&](auto visit) {
        for (size_t g = 0; g < groups.size(); ++g)
            if (groups[g].phrase && groups[g].count > 1)
                for (int32_t k = 0; k < groups[g].count; ++k)
                    visit(places[static_cast<size_t>(groups[g].first + k)], static_cast<int32_t>(g));
    };
    forEachStart([&](const TWordPosRec& place, int32_t) { ++parStarts[static_cast<size_t>(place.Par) + 1]; });
    for (size_t i = 1; i < parStarts.size(); ++i) parStarts[i] += parStarts[i - 1];
    starts.resize(parStarts.back());
    forEachStart([&](const TWordPosRec& place, int32_t g) {
        starts[parStarts[static_cast<size_t>(place.Par)]++] = {PlaceKey(place.Par, place.First), place.End, g};
    });
    for (size_t i = 0, from = 0; i + 1 < parStarts.size(); from = parStarts[i++])
        std::sort(starts.begin() + static_cast<std::ptrdiff_t>(from),
                  starts.begin() + static_cast<std::ptrdiff_t>(parStarts[i]),
                  [](const TPhraseStart& a, const TPhraseStart& b) {
                      return a.place != b.place ? a.place < b.place : a.end < b.end;
                  });
    std::vector<int32_t>& outside = scratch->outside;  // by group: its occurrences inside no such longer phrase
    outside.assign(groups.size(), 0);
    for (size_t run = 0; run < starts.size();) {
        size_t runEnd = run;
        while (runEnd < starts.size() && starts[runEnd].place == starts[run].place) ++runEnd;
        int32_t longer = 0;  // the largest count among the phrases of the run that end later
        for (size_t k = runEnd; k > run;) {
            size_t sameEnd = k - 1;
            while (sameEnd > run && starts[sameEnd - 1].end == starts[k - 1].end) --sameEnd;
            int32_t most = longer;
            for (size_t j = sameEnd; j < k; ++j) {
                const int32_t count = groups[static_cast<size_t>(starts[j].group)].count;
                if (longer < count) ++outside[static_cast<size_t>(starts[j].group)];
                most = std::max(most, count);
            }
            longer = most;
            k = sameEnd;
        }
        run = runEnd;
    }
    starts.clear();
    const int count = static_cast<int>(groups.size());
    for (int g = count - 1, done = 1; g >= 0; --g, ++done) {
        TGroup& group = groups[static_cast<size_t>(g)];
        TWordPosRec* first = &places[static_cast<size_t>(group.first)];
        if (ignore.Holds(textOf(group), group.hash)) {
            first->Ignored = 1;
        } else if (group.phrase) {
            bool drop = group.count == 1 || (english && IsEnglishFillerPhrase(textOf(group)));
            group.removed = drop || outside[static_cast<size_t>(g)] == 0;
        }
        if (done % kMessageInterval == 0 && Cancelled()) {
            WordFrequencies.reset();
            return false;
        }
        bar.Position(kProgressSorted + 100 * done / std::max(count, 1));
    }

    // The groups kept, sorted by their texts, each with its places together in Positions.
    std::vector<const TGroup*> kept;
    for (const TGroup& group : groups)
        if (!group.removed) kept.push_back(&group);
    // One sort key per text; equal keys (texts the locale takes for equal) are ordered by length, then by where
    // their spellings stand. The keys stay with the result, so that the list built from it makes none again.
    std::vector<std::pair<std::string, const TGroup*>> keyed;
    keyed.reserve(kept.size());
    // A text the last collection met keeps its key, moved over (a spelling belongs to one group): after an edit
    // nearly every text is met again, and a key costs a locale call.
    const uint32_t keyLocale = ResolvedCompareLocale();
    TLastKeys lastKeys(WordFrequencies.get(), keyLocale, scratch->lastKeys);
    for (const TGroup* group : kept) {
        std::string* key = lastKeys.Find(textOf(*group));
        keyed.emplace_back(key ? std::move(*key) : TextSortKeyLoc(textOf(*group)), group);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (const int c = a.first.compare(b.first); c != 0) return c < 0;
        const TGroup& x = *a.second;
        const TGroup& y = *b.second;
        if (x.length != y.length) return x.length < y.length;
        return x.textPar != y.textPar ? x.textPar < y.textPar : x.textItem < y.textItem;
    });
    if (!WordFrequencies) WordFrequencies.reset(new TWordFrequencies);
    TWordFrequencies& result = *WordFrequencies;
    result.Words.Clear();
    result.Positions.clear();
    result.SortKeys.clear();
    result.SortKeyLocale = keyLocale;
    size_t needed = 0;
    for (const auto& [key, group] : keyed) needed += static_cast<size_t>(group->count);
    if (result.Positions.capacity() < needed) result.Positions.reserve(needed * 3 / 2);
    result.SortKeys.reserve(keyed.size());
    result.Words.SetCapacity(static_cast<int>(keyed.size()));
    for (auto& [key, group] : keyed) {
        const size_t at = result.Positions.size();
        result.Positions.insert(result.Positions.end(), places.begin() + group->first,
                                places.begin() + group->first + group->count);
        result.Positions[at].Count = group->count;
        result.Words.AddObject(std::string(textOf(*group)), TList::FromInt(static_cast<int32_t>(at)));
        result.SortKeys.push_back(std::move(key));
    }
    result.Scratch = std::move(scratch);
    result.Stamps[0] = stamps[0];
    result.Stamps[1] = stamps[1];
    return true;
}
