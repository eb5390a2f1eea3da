// Suggestions of the program's own engine over a small word list: edit candidates, the English rules, splits into
// two words, the capitalisation of what comes back, and the limits of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foundation/settings/Options.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

const char kWords[] =
    "able\r\nbasically\r\nboat\r\nship\r\ncities\r\ncity\r\ncountries\r\ncountry\r\ndisable\r\nend\r\nhello\r\n"
    "phone\r\nsome\r\nstart\r\ntext\r\nunable\r\nworld\r\nwrong\r\ncat\r\nact\r\nat\r\nbat\r\ncut\r\ncot\r\n"
    "cart\r\ncast\r\ncoat\r\ncab\r\ncan\r\ncap\r\ncar\r\ncam\r\ncaw\r\ncolour\r\ncolor\r\n";

class SuggestionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldFlags_ = Options().misc.spellFlags;
        Options().misc.spellFlags = 0x1F0;
        folder_.Write("words.tlx", kWords);
        folder_.Write("user.tlx", "-colour\r\n");
        folder_.Describe("en.vqc", 1033, {"words.tlx"}, {"user.tlx"});
        manager_ = std::make_unique<TSpellcheckManager>(folder_.Path());
        manager_->ScanSpellcheckers();
        s_ = manager_->GetSpellchecker(1033, true);
        ASSERT_NE(s_, nullptr);
    }
    void TearDown() override { Options().misc.spellFlags = oldFlags_; }

    std::vector<std::string> Suggest(const std::string& word) {
        std::vector<std::string> list;
        EXPECT_EQ(s_->CheckWord(word, false, &list), srMisspelt) << word;
        return list;
    }

    uint16_t oldFlags_ = 0;
    TSpellFolder folder_;
    std::unique_ptr<TSpellcheckManager> manager_;
    TSpellchecker* s_ = nullptr;
};

bool Holds(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

TEST_F(SuggestionsTest, CandidatesByWord) {
    struct TCase {
        const char* word;
        const char* offered;  // nil: only the absence below is checked
        const char* notOffered;
    } cases[] = {
        {"WROGN", "WRONG", "wrong"},       // capitals come back in capitals
        {"Wrogn", "Wrong", "wrong"},
        {"basicly", "basically", nullptr},
        {"countrys", "countries", nullptr},
        {"citys", "city", "cities"},       // too short for the ending rule
        {"inable", "disable", nullptr},
        {"inable", "unable", nullptr},
        {"sometext", "some text", nullptr},
        {"boatship", nullptr, "boat ship"},  // "ship" is never split off
        {"end.Start", "end. Start", nullptr},
        {"end.start", "end. Start", nullptr},
        {"hello,world", "hello, world", nullptr},
        {"hello!world", "hello! World", nullptr},
        {"fone", "phone", nullptr},
        {"mcmxc", "MCMXC", nullptr},
        {"colour", nullptr, "colour"},     // rejected by the user dictionary, never offered back
    };
    for (const TCase& c : cases) {
        const std::vector<std::string> list = Suggest(c.word);
        std::string shown;
        for (const std::string& e : list) shown += e + "|";
        if (c.offered) EXPECT_TRUE(Holds(list, c.offered)) << c.word << ": " << shown;
        if (c.notOffered) EXPECT_FALSE(Holds(list, c.notOffered)) << c.word << ": " << shown;
    }
}

TEST_F(SuggestionsTest, AtMostSixAndNoDuplicates) {
    const std::string longWord = std::string(70, 'c') + "at";  // edits stop after 63 characters
    for (const std::string& word : {std::string("cta"), std::string("caa"), std::string("ct"), std::string("WROGN"),
                                    std::string("hello,world"), longWord}) {
        const std::vector<std::string> list = Suggest(word);
        EXPECT_LE(list.size(), 6u) << word;
        EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << word;
    }
    EXPECT_EQ(Suggest("caa").size(), 6u);  // seven one-letter edits are words
}

}  // namespace
