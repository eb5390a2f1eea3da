// The spellcheck service: which spellchecker serves a language, what is queued for download, descriptions that
// are ignored or set aside, and the checks surviving a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckManager.h"

namespace spellcheckmanagertest {

namespace {

std::vector<std::string> gBoxes;
int gAnswer = mrNo;

class SpellcheckManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gBoxes.clear();
        gAnswer = mrNo;
        TAskUserServices ask;
        ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
            gBoxes.push_back(text);
            return gAnswer;
        };
        // Install hands back the services it replaces; they are kept so that TearDown can put them
        // back for the suites that follow.
        oldAsk_ = Install<TAskUserServices>(ask);
    }
    void TearDown() override {
        Install<TAskUserServices>(oldAsk_);
        // The server address outlives a single test, so it is emptied here; otherwise a later test
        // could find downloads on offer.
        SetSpellcheckDownloadServer("");
    }
    // Removed only after the test body and TearDown, so a manager local to the body can still
    // write its files while it is being destroyed.
    TSpellFolder folder_;
    TAskUserServices oldAsk_;
};

TEST_F(SpellcheckManagerTest, ChoiceOfSpellcheckerWithFallbacksAndDownloadQueue) {
    struct TCase {
        std::vector<int> installed;
        int asked;
        bool server;
        int answered;  // 0: none
        // Holds the language whose download is offered, which can differ from the one asked for.
        // 3081 is 0xC09: the low ten bits give primary language 9, English, and the rest
        // sublanguage 3. It remaps to 2057, so with only 1033 installed 1033 answers and 2057 is
        // queued.
        std::vector<LCID32> queued;
    } cases[] = {
        {{1033, 2057}, 3081, true, 2057, {}},     // English (Australia) remaps to the UK
        {{1033}, 3081, true, 1033, {2057}},       // served by another English one, its own still offered
        {{1033}, 3081, false, 1033, {}},          // no server: nothing can be offered
        {{1033, 2057}, 13321, true, 1033, {}},    // English sublanguage 13 remaps to the US
        {{2057}, 1033, true, 2057, {1033}},
        {{1050}, 2074, true, 1050, {}},           // Serbian (Latin) is served by Croatian
        {{3098}, 1050, true, 0, {1050}},          // no same-primary fallback for Serbo-Croatian
        {{1044}, 2068, true, 0, {2068}},          // Norwegian variants are separate
        {{1044}, 3092, true, 0, {}},              // and an unknown one has no download
        {{1031}, 2055, true, 1031, {}},           // same primary, not English: nothing queued
    };
    for (const TCase& c : cases) {
        // A folder for each case, apart from the fixture's folder_, so that no description of an
        // earlier row can answer.
        TSpellFolder folder;
        for (size_t i = 0; i < c.installed.size(); ++i)
            folder.Describe("s" + std::to_string(i) + ".vqc", c.installed[i]);
        // Has to precede GetSpellchecker, which fills the queue: the same 1033 asked for 3081
        // queues 2057 with a server and nothing without one.
        SetSpellcheckDownloadServer(c.server ? "https://downloads.example/" : "");
        TSpellcheckManager manager(folder.Path());
        manager.ScanSpellcheckers();
        TSpellchecker* s = manager.GetSpellchecker(c.asked, true);
        EXPECT_EQ(s ? static_cast<int>(s->Language()) : 0, c.answered) << c.asked;
        EXPECT_EQ(manager.LanguagesToOffer, c.queued) << c.asked;
        if (s) {
            EXPECT_TRUE(s->Loaded());
        }
        // HasSpellchecker counts fallbacks as well, so it is true for 3081 when only 1033 is
        // installed.
        EXPECT_EQ(manager.HasSpellchecker(c.asked), c.answered != 0) << c.asked;
    }
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(SpellcheckManagerTest, DownloadsOnlyOverHttps) {
    SetSpellcheckDownloadServer("http://downloads.example/");
    // The scheme alone makes the difference: 1033 is found as soon as the same host is given with
    // https.
    EXPECT_EQ(FindDownloadableLanguage(1033), -1);
    SetSpellcheckDownloadServer("https://downloads.example/");
    EXPECT_EQ(FindDownloadableLanguage(1033), 4);
    EXPECT_EQ(FindDownloadableLanguage(1044), 15);
    EXPECT_EQ(FindDownloadableLanguage(2068), 16);
    EXPECT_EQ(FindDownloadableLanguage(3092), -1);
}

TEST_F(SpellcheckManagerTest, ScanSkipsLanguageZeroAndGarbage) {
    folder_.Describe("a.vqc", 0);
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // string at once.
    folder_.Write("b.vqc", std::string("\x00\xFF\x13garbage\r\n[[[", 14));
    folder_.Describe("c.vqc", 1036);
    // A valid description under another extension; only .vqc files are picked up.
    folder_.Write("d.txt", "[General]\r\nLanguage=1033\r\n");
    TSpellcheckManager manager(folder_.Path());
    manager.ScanSpellcheckers();
    ASSERT_EQ(manager.Count(), 1);
    EXPECT_EQ(manager.At(0).DescriptionPath(), folder_ / "c.vqc");
}

// A description the engine cannot load is reported once and set aside for good; the others stay.
TEST_F(SpellcheckManagerTest, BrokenHunspellDescriptionIsReportedAndSetAside) {
    struct TCase {
        const char* what;
        std::vector<std::string> fixed;
        bool withAff, withDic;
    } cases[] = {
        {"two fixed lexicons", {"a.dic", "b.dic"}, true, true},
        {"missing .dic", {"a.dic"}, true, false},
        {"missing .aff", {"a.dic"}, false, true},
    };
    for (const TCase& c : cases) {
        gBoxes.clear();
        TSpellFolder folder;
        if (c.withAff) folder.Write("a.aff", "SET UTF-8\n");
        if (c.withDic) folder.Write("a.dic", "1\nword\n");
        // The description names only .dic files, so a missing .aff has to be noticed without any
        // line that mentions it.
        folder.Describe("broken.vqc", 1033, c.fixed, {}, "hunspell");
        folder.Describe("fine.vqc", 1036);
        TSpellcheckManager manager(folder.Path());
        manager.ScanSpellcheckers();
        // The intact French description is no fallback for English, so nothing is returned.
        EXPECT_EQ(manager.GetSpellchecker(1033, true), nullptr) << c.what;
        ASSERT_EQ(gBoxes.size(), 1u) << c.what;
        EXPECT_EQ(gBoxes[0], "Error initializing the \"" + (folder / "broken.vqc") + "\" spellchecker.") << c.what;
        EXPECT_TRUE(FileExists(folder / "broken._qc")) << c.what;
        EXPECT_FALSE(FileExists(folder / "broken.vqc")) << c.what;
        EXPECT_EQ(manager.Count(), 1) << c.what;
        // The broken entry has left the manager, so asking again neither retries it nor raises a
        // second box.
        EXPECT_EQ(manager.GetSpellchecker(1033, true), nullptr) << c.what;
        EXPECT_EQ(gBoxes.size(), 1u) << c.what;
    }
}

TEST_F(SpellcheckManagerTest, BuiltInLexiconSetsReplaceOnlyOwnEngineListsAndOnlyWhenComplete) {
    const std::string zlx = CompressedLexicon(1, 6, 6, 1033, "hello\x7F");
    folder_.Write("english.zlx", zlx);
    folder_.Write("own.tlx", "own\r\n");
    folder_.Describe("own.vqc", 1033, {"own.tlx"});
    folder_.Describe("uk.vqc", 2057, {"own.tlx"});
    // Stops the test here on a host without Debian's en_US dictionary.
    ASSERT_TRUE(folder_.CopyDebianDictionary("en_US"));
    folder_.Describe("hun.vqc", 1033, {"en_US.dic"}, {}, "hunspell");
    folder_.Write("us.zlx", zlx);
    {
        TSpellcheckManager manager(folder_.Path());
        manager.ScanSpellcheckers();
        ASSERT_EQ(manager.Count(), 3);
        // Reads the lexicon lists of each description, which the comparisons below depend on.
        for (int i = 0; i < manager.Count(); ++i) ASSERT_TRUE(manager.At(i).ReadSpellcheckerInfo());
        const auto names = [](const TSpellchecker& s) {
            std::vector<std::string> out;
            for (int i = 0; i < s.FixedLexicons().Count(); ++i) out.push_back(ExtractFileName(s.FixedLexicons()[i]));
            return out;
        };
        // Looks up by file name so that the scan order does not matter. It throws because ASSERT
        // macros need a function returning void; the exception fails the test.
        const auto byName = [&](const char* name) -> TSpellchecker& {
            for (int i = 0; i < manager.Count(); ++i)
                if (ExtractFileName(manager.At(i).DescriptionPath()) == name) return manager.At(i);
            throw std::runtime_error(name);
        };
        EXPECT_EQ(names(byName("own.vqc")), (std::vector<std::string>{"english.zlx", "us.zlx"}));
        EXPECT_EQ(names(byName("uk.vqc")), (std::vector<std::string>{"own.tlx"}));  // uk.zlx is missing
        EXPECT_EQ(names(byName("hun.vqc")), (std::vector<std::string>{"en_US.dic"}));
        ASSERT_TRUE(byName("hun.vqc").Load());
        EXPECT_TRUE(gBoxes.empty());
    }
}

TEST_F(SpellcheckManagerTest, IgnoredWordsSurviveRecheckAll) {
    folder_.Write("words.tlx", "alpha\r\n");
    folder_.Describe("en.vqc", 1033, {"words.tlx"});
    TSpellcheckManager manager(folder_.Path());
    manager.ScanSpellcheckers();
    TSpellchecker* s = manager.GetSpellchecker(1033, true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CheckWord("zorp", true, nullptr), srMisspelt);
    const int32_t before = manager.ChangeCounter();
    s->AddToIgnoreList("zorp");
    // Ignoring a word changes the verdict on it, and the counter has to move with that.
    EXPECT_GT(manager.ChangeCounter(), before);
    EXPECT_EQ(s->CheckWord("zorp", true, nullptr), srCorrect);
    // The test goes on using s afterwards, so the reload must keep the same object alive along
    // with its ignore list.
    manager.RecheckAll();
    EXPECT_TRUE(s->Loaded());
    EXPECT_EQ(s->CheckWord("zorp", true, nullptr), srCorrect);
    EXPECT_EQ(s->CheckWord("alpha", true, nullptr), srCorrect);
}

// It is the damaged lexicon that leaves the description: after No its line is removed, while the
// spellchecker stays in use with the lexicons that did load.
TEST_F(SpellcheckManagerTest, DamagedLexiconAnsweredNoLeavesTheDescription) {
    std::string bad = CompressedLexicon(1, 6, 6, 1033, "hello\x7F");
    bad.resize(bad.size() - 5);
    folder_.Write("bad.zlx", bad);
    folder_.Write("good.tlx", "good\r\n");
    folder_.Describe("en.vqc", 1033, {"good.tlx", "bad.zlx"});
    {
        TSpellcheckManager manager(folder_.Path());
        manager.ScanSpellcheckers();
        TSpellchecker* s = manager.GetSpellchecker(1033, true);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(gBoxes.size(), 1u);
        EXPECT_NE(gBoxes[0].find("Error loading spellcheck dictionary \"" + (folder_ / "bad.zlx") + "\"."), std::string::npos);
        EXPECT_EQ(s->FixedLexicons().Count(), 1);
        EXPECT_TRUE(s->DescriptionModified());
        EXPECT_EQ(s->CheckWord("good", false, nullptr), srCorrect);
    }
    const std::string description = folder_.Read("en.vqc");
    EXPECT_EQ(description.find("bad.zlx"), std::string::npos) << description;
    EXPECT_NE(description.find("Lexicon1=good.tlx"), std::string::npos) << description;
}

TEST_F(SpellcheckManagerTest, UserWordsAreWrittenThroughTheNewDictionaryAndPhrasesRaiseTheSpan) {
    folder_.Write("mine.tlx", "a b c d\r\n");
    folder_.Describe("en.vqc", 1033, {}, {"mine.tlx"});
    {
        TSpellcheckManager manager(folder_.Path());
        manager.ScanSpellcheckers();
        TSpellchecker* s = manager.GetSpellchecker(1033, true);
        ASSERT_NE(s, nullptr);
        // The limit comes from the longest phrase loaded: a b c d has three spaces.
        EXPECT_EQ(s->MaxPhraseSpaces(), 3);
        EXPECT_TRUE(s->AddUserWord("Zorp's", 0));
        // The possessive ending was cut off when the word was added, so the bare Zorp is what is
        // known and later written.
        EXPECT_EQ(s->CheckWord("Zorp", true, nullptr), srCorrect);
        s->NotePhraseLength(std::string(15, ' '));
        // Fifteen spaces raise the limit only to its ceiling of 11.
        EXPECT_EQ(s->MaxPhraseSpaces(), 11);
    }
    EXPECT_EQ(folder_.Read("mine.tlx"), "a b c d\r\nZorp\r\n");
}

}  // namespace

}  // namespace spellcheckmanagertest
