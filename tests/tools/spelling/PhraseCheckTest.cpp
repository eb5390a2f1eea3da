// The phrase check on a spellchecker of the program's own engine whose dictionary holds phrases: a word that is
// no entry alone is correct inside a phrase of its neighbours, and only there.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

constexpr int kFinnish = 1035;

class PhraseCheckTest : public testing::Test {
protected:
    void SetUp() override {
        CreateDirectoryA(folder_.c_str(), nullptr);
        SaveStringToFile(folder_ + name_ + ".vqc", "[General]\r\nLanguage=" + std::to_string(kFinnish) +
                                                       "\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" + name_ +
                                                       ".tlx\r\n");
        SaveStringToFile(folder_ + name_ + ".tlx", "ad hoc\r\nrock 'n' roll\r\nword\r\n");
        FreeSpellcheckManager();
    }
    void TearDown() override {
        FreeSpellcheckManager();
        for (const char* ext : {".vqc", ".tlx", ".cache"}) DeleteFileA((folder_ + name_ + ext).c_str());
    }
    // The misspelt words of the paragraph, as the background check marks them.
    std::vector<std::string> Marked(const std::string& text) {
        TDoc doc(true);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "<22=1035>" + text + "{2}", stMain, DefaultParFormat);
        CheckParagraphSpan(doc, 0, 0, doc.GetParLength(0));
        std::vector<std::string> words;
        for (const TSpellMark& m : doc.GetPar(0)->SpellMarks) {
            std::string w;
            for (int32_t c = m.start; c < m.end; ++c) w += static_cast<char>(doc.GetWideCharAt(0, c));
            words.push_back(w);
        }
        return words;
    }

    const std::string folder_ = GetAppFolder(kAppFolderSpellcheck);
    const std::string name_ = "PhraseTest" + std::to_string(GetCurrentProcessId());
};

}  // namespace

TEST_F(PhraseCheckTest, AWordIsCorrectOnlyInsideAPhraseTheDictionaryHolds) {
    const struct {
        const char* text;
        std::vector<std::string> marked;
    } cases[] = {
        {"ad hoc", {}},
        {"hoc ad", {"hoc", "ad"}},
        {"word hoc word", {"hoc"}},
        {"rock 'n' roll", {}},
        {"rock n roll", {"rock", "n", "roll"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Marked(c.text), c.marked);
    }
}

namespace {

// Australian English: the program's own spellcheckers of US and UK English do not stand in for this one.
constexpr int kEnglishAustralia = 3081;

// English phrases: a final clitic is left off a phrase that is no entry with it, and "s" or "es" in parentheses is
// checked as the ending of the word before it.
class EnglishPhraseCheckTest : public testing::Test {
protected:
    void SetUp() override {
        CreateDirectoryA(folder_.c_str(), nullptr);
        SaveStringToFile(folder_ + name_ + ".vqc", "[General]\r\nLanguage=" + std::to_string(kEnglishAustralia) +
                                                       "\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" + name_ +
                                                       ".tlx\r\n");
        SaveStringToFile(folder_ + name_ + ".tlx", "ad hoc\r\nbook\r\nbooks\r\nbox\r\nboxes\r\nhad had\r\nhad\r\nit\r\nword\r\n");
        FreeSpellcheckManager();
    }
    void TearDown() override {
        FreeSpellcheckManager();
        for (const char* ext : {".vqc", ".tlx", ".cache"}) DeleteFileA((folder_ + name_ + ext).c_str());
    }
    // The misspelt words of the paragraph as the background check marks them, each with the suggestions the
    // check gives it.
    std::vector<std::pair<std::string, std::vector<std::string>>> Marked(const std::string& text) {
        TDoc doc(true);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, "<22=3081>" + text + "{2}", stMain, DefaultParFormat);
        CheckParagraphSpan(doc, 0, 0, doc.GetParLength(0));
        std::vector<std::pair<std::string, std::vector<std::string>>> words;
        for (const TSpellMark& m : doc.GetPar(0)->SpellMarks) {
            std::string w;
            for (int32_t c = m.start; c < m.end; ++c) w += static_cast<char>(doc.GetWideCharAt(0, c));
            TSpellWord word;
            std::vector<std::string> suggestions;
            if (FindWordAt(doc, TDocPosRec{0, m.start, -1, kLineToLookUp}, word))
                CheckSpellWord(doc, word, nullptr, &suggestions);
            words.emplace_back(w, suggestions);
        }
        return words;
    }

    const std::string folder_ = GetAppFolder(kAppFolderSpellcheck);
    const std::string name_ = "EnglishPhraseTest" + std::to_string(GetCurrentProcessId());
};

}  // namespace

TEST_F(EnglishPhraseCheckTest, CliticsAndEndingsInParentheses) {
    using TMarks = std::vector<std::pair<std::string, std::vector<std::string>>>;
    const struct {
        const char* text;
        TMarks marked;
    } cases[] = {
        {"ad hoc's", {}},
        {"hoc's ad", {{"hoc's", {}}, {"ad", {}}}},
        {"book(s)", {}},
        {"box(es)", {}},
        {"BOX(ES)", {}},
        {"box(s)", {{"s", {"es"}}}},
        {"book(es)", {{"es", {"s"}}}},
        {"BOX(S)", {{"S", {"ES"}}}},
        {"(s) word", {{"s", {}}}},      // no word before the parentheses
        {"word (s)", {{"s", {}}}},      // nor right before them
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TMarks marked = Marked(c.text);
        ASSERT_EQ(marked.size(), c.marked.size());
        for (size_t i = 0; i < marked.size(); ++i) {
            EXPECT_EQ(marked[i].first, c.marked[i].first);
            // Only the suffix rule's own answer is fixed; the other words keep whatever the edits found.
            if (!c.marked[i].second.empty()) {
                EXPECT_EQ(marked[i].second, c.marked[i].second);
            }
        }
    }
}

// With doubled words reported, a word repeated at the caret is offered as the pair, unless the dictionary holds
// the pair as a phrase.
TEST_F(EnglishPhraseCheckTest, ARepeatedWordIsDoubledUnlessThePairIsAnEntry) {
    const TOptionsScope options;
    Options().misc.spellFlags |= 0x40;
    const struct {
        const char* text;
        int32_t caret;
        bool doubled;
    } cases[] = {
        {"word had had", 10, false},
        {"word it it", 9, true},
        {"word It it", 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDoc doc(true);
        bool firstUsed = false;
        doctest::AddParagraph(doc, firstUsed, std::string("<22=3081>") + c.text + "{2}", stMain, DefaultParFormat);
        doc.ClearSelection();
        SetDocPos(0, c.caret, doc.CaretPos);
        const TCaretWord& w = CheckWordAtCaret(doc);
        EXPECT_EQ(w.doubled, c.doubled);
        EXPECT_EQ(w.misspelt, c.doubled);
        ForgetCaretWord();
    }
}
