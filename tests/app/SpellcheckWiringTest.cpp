// The spellcheck service reached through the program's own start-up wiring: the spellcheckers of the program's
// spellcheck folder answer the document model's and the language manager's questions.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/Seams.h"
#include "document/paragraphs/ParServices.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "tools/LanguageManager.h"

namespace {

// A Russian spellchecker of the program's own engine in the real spellcheck folder, gone after the test.
class TRussianSpellchecker {
public:
    TRussianSpellchecker()
        : folder_(GetAppFolder(kAppFolderSpellcheck)), name_("WiringTest" + std::to_string(GetCurrentProcessId())) {
        SaveStringToFile(folder_ + name_ + ".vqc", "[General]\r\nLanguage=1049\r\n[Editable Lexicons]\r\nCount=1\r\nLexicon1=" +
                                                       name_ + ".tlx\r\n");
        SaveStringToFile(folder_ + name_ + ".tlx", "\xEC\xEE\xEB\xEE\xEA\xEE\r\n");  // cp1251
    }
    ~TRussianSpellchecker() {
        DeleteFileA((folder_ + name_ + ".vqc").c_str());
        DeleteFileA((folder_ + name_ + ".tlx").c_str());
    }

private:
    std::string folder_, name_;
};

}  // namespace

TEST(SpellcheckWiring, StartUpWiringAnswersFromTheSpellcheckFolder) {
    EXPECT_EQ(Answers<TLangManagerServices>().hasSpellchecker, nullptr);
    TRussianSpellchecker russian;
    InstallSeams();
    const TSpellcheckServices& spelling = Answers<TSpellcheckServices>();
    const TLangManagerServices& languages = Answers<TLangManagerServices>();
    ASSERT_NE(spelling.acceptsWord, nullptr);
    ASSERT_NE(languages.hasSpellchecker, nullptr);
    EXPECT_TRUE(languages.hasSpellchecker(1049));
    EXPECT_FALSE(languages.hasSpellchecker(1040));
    EXPECT_GE(InstalledSpellcheckerCount(), 1);
    bool listed = false;
    for (int i = 0; i < InstalledSpellcheckerCount(); ++i) listed |= languages.spellcheckerLanguage(i) == 1049;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(spelling.acceptsWord(1049, "\xEC\xEE\xEB\xEE\xEA\xEE"));
    EXPECT_FALSE(spelling.acceptsWord(1049, "\xEC\xE0\xEB\xEE\xEA\xEE"));
    ASSERT_NE(spelling.dictionaryForm, nullptr);
    EXPECT_EQ(spelling.dictionaryForm("\xCC\xCE\xCB\xCE\xCA\xCE", 1049), "\xEC\xEE\xEB\xEE\xEA\xEE");
    EXPECT_GE(SpellcheckChangeCount(), 1);
    RemoveSeams();
    EXPECT_EQ(Answers<TLangManagerServices>().hasSpellchecker, nullptr);
    EXPECT_EQ(InstalledSpellcheckerCount(), 0);
}
