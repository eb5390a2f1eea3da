// The wildcard search over a word list and a compressed lexicon: halving the entries and the alphabet together
// finds exactly the entries that one search per alphabet character finds, case twins, hyphens, apostrophes and a
// letter that compares as two (æ as "ae") included; a known misspelling is never found.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/settings/Options.h"
#include "foundation/strings/CompareLocale.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/SpellcheckLexicon.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

namespace wildcardsearchtest {

namespace {

constexpr int kEnglish = 1033;

const char* const kListWords[] = {
    "cat", "cot", "cut", "Cat", "may", "May", "polish", "Polish", "co-op", "coop", "o'clock", "\xE6on",
    "aeon", "stra\xDF" "e", "strasse", "caf\xE9", "cafe", "zebra", "zz", "a", "I", "\xC6sop", "Aesop",
};
// Sorted as the lexicon's builder sorts them; "recieve" carries its correction.
const char* const kCompressedWords[] = {"bat", "bet", "Bit", "bot", "but", "butt", "recieve\treceive", "recipe"};

std::string CompressedStream() {
    std::vector<std::string> words(std::begin(kCompressedWords), std::end(kCompressedWords));
    TCompareLocaleScope scope(kEnglish);
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return CompareTextLoc(a.substr(0, a.find('\t')), b.substr(0, b.find('\t'))) < 0;
    });
    std::string stream;
    for (const std::string& w : words) stream += w + "\x7F";
    return stream;
}

class WildcardSearchTest : public testing::Test {
protected:
    void SetUp() override {
        oldFlags_ = Options().misc.spellFlags;
        Options().misc.spellFlags = 0x1F0;
        std::string list;
        for (const char* w : kListWords) list += std::string(w) + "\r\n";
        folder_.Write("words.tlx", list);
        const std::string stream = CompressedStream();
        uint32_t dataSize = 0;
        for (const char* w : kCompressedWords) dataSize += static_cast<uint32_t>(std::char_traits<char>::length(w)) + 1;
        folder_.Write("block.zlx", CompressedLexicon(static_cast<uint32_t>(std::size(kCompressedWords)),
                                                     static_cast<uint32_t>(stream.size()), dataSize, kEnglish, stream,
                                                     true));
        folder_.Describe("en.vqc", kEnglish, {"block.zlx", "words.tlx"});
        manager_ = std::make_unique<TSpellcheckManager>(folder_.Path());
        manager_->ScanSpellcheckers();
        s_ = manager_->GetSpellchecker(kEnglish, true);
        ASSERT_NE(s_, nullptr);
    }
    void TearDown() override { Options().misc.spellFlags = oldFlags_; }

    std::set<std::string> Halved(const std::string& pattern) {
        std::vector<std::string> found;
        s_->SearchWildcard(pattern, found);
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), found.size()) << "each entry once";
        return {found.begin(), found.end()};
    }
    // One comparison per entry and alphabet character, in each lexicon's locale.
    std::set<std::string> OneByOne(const std::string& pattern) {
        std::set<std::string> found;
        const size_t at = pattern.find(kWildcardByte);
        for (const TSpellcheckLexicon* lexicon : s_->SearchLexicons()) {
            const bool list = lexicon->Kind == lkWordList;
            const TStringList& alphabet = list ? s_->WordCharacters() : lexicon->Alphabet;
            TCompareLocaleScope scope(list ? (lexicon->Words.Locale() ? lexicon->Words.Locale() : kEnglish)
                                           : lexicon->Locale);
            const int32_t count = list ? lexicon->Words.Count() : lexicon->WordCount;
            for (int32_t i = 0; i < count; ++i) {
                const std::string entry = list ? lexicon->Words[i] : std::string(lexicon->EntryWord(i));
                if (!list && lexicon->Entry(i).size() != entry.size()) continue;
                for (int k = 0; k < alphabet.Count(); ++k) {
                    std::string candidate = pattern;
                    candidate[at] = alphabet[k][0];
                    if (CompareTextLoc(entry, candidate) == 0) found.insert(entry);
                }
            }
        }
        return found;
    }

    uint16_t oldFlags_ = 0;
    TSpellFolder folder_;
    std::unique_ptr<TSpellcheckManager> manager_;
    TSpellchecker* s_ = nullptr;
};

}  // namespace

TEST_F(WildcardSearchTest, FindsWhatOneSearchPerCharacterFinds) {
    // Every insertion and substitution of these words, as the suggestions make them.
    for (const std::string word : {"cat", "mey", "polush", "coop", "co-p", "oclock", "\xE6n", "aon", "strase",
                                   "cafr", "zebr", "z", "bt", "butt", "recive", "recieve", "Aesp"}) {
        for (size_t j = 0; j <= word.size(); ++j) {
            const std::string insert = word.substr(0, j) + kWildcardByte + word.substr(j);
            EXPECT_EQ(Halved(insert), OneByOne(insert)) << word << " insertion at " << j;
            if (j == word.size()) continue;
            const std::string replace = word.substr(0, j) + kWildcardByte + word.substr(j + 1);
            EXPECT_EQ(Halved(replace), OneByOne(replace)) << word << " substitution at " << j;
        }
    }
}

TEST_F(WildcardSearchTest, EntriesByPattern) {
    const struct {
        const char* pattern;
        std::set<std::string> found;
    } cases[] = {
        {"c\x01t", {"cat", "Cat", "cot", "cut"}},
        {"\x01" "ay", {"may", "May"}},               // both spellings of a word with a capital twin
        {"co\x01op", {"co-op"}},                      // a hyphen is a character like any other
        {"o\x01" "clock", {"o'clock"}},
        {"\x01on", {"\xE6on", "aeon"}},               // æ compares as "ae": both are found
        {"b\x01t", {"bat", "bet", "Bit", "bot", "but"}},  // the compressed lexicon's range of its first byte
        {"\x01" "utt", {"butt"}},                     // the wildcard first: the whole lexicon
        {"reci\x01ve", {}},                           // a known misspelling is no word
        {"qq\x01", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Halved(c.pattern), c.found);
    }
}

// The insertions and substitutions among the suggestions come from the search, in the entries' own spelling.
TEST_F(WildcardSearchTest, SuggestionsTakeTheEditsItFinds) {
    const struct {
        const char* word;
        const char* offered;
    } cases[] = {
        {"ct", "cat"},      // an insertion
        {"cxt", "cat"},     // a substitution
        {"Cxt", "Cat"},     // in the word's capitalisation
        {"bxt", "bat"},     // from the compressed lexicon
        {"coxop", "co-op"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list;
        EXPECT_EQ(s_->CheckWord(c.word, false, &list), srMisspelt) << c.word;
        EXPECT_NE(std::find(list.begin(), list.end(), c.offered), list.end()) << c.word;
    }
}

}  // namespace wildcardsearchtest
