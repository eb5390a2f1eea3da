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
