// Raded Ezav's word list as the start-up wires its commands, on a Dutch spellchecker of the program's own engine
// that knows "kat": the list editor with the feature's options (its switch greys the others, OK keeps the list,
// Cancel puts the options back) and the selection added to the list.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/RadedEzav.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

constexpr int kDutch = 1043;

class RadedEzavCommandsWiringTest : public apptest::TStartedProgram {
protected:
    RadedEzavCommandsWiringTest() : TStartedProgram(RecordBox) {}

    void SetUp() override {
        gBoxes.clear();
        SaveStringToFile(folder() + name_ + ".vqc", "[General]\r\nLanguage=" + std::to_string(kDutch) +
                                                        "\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" + name_ +
                                                        ".tlx\r\n");
        SaveStringToFile(folder() + name_ + ".tlx", "kat\r\nmuis\r\n");
        TStartedProgram::SetUp();
        Options().spellViewFlags |= svCheckWhileTyping;
        Options().optionFlags = (Options().optionFlags | kRadedEzavEnabled) & ~kRadedEzavSkipEncrypted;
        Options().edit.suggAddedLength = 2;
    }
    void TearDown() override {
        TStartedProgram::TearDown();
        for (const char* ext : {".vqc", ".tlx", "._qc", ".cache"}) DeleteFileA((folder() + name_ + ext).c_str());
    }
    static std::string folder() { return GetAppFolder(kAppFolderSpellcheck); }

    TDoc& Open(const std::string& text) {
        TDoc* doc = OpenRtf("dutch.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\lang1043 " + text + "\\par}");
        EXPECT_NE(doc, nullptr);
        return *doc;
    }
    TSpellchecker& Dutch() { return *SpellcheckManager().GetSpellchecker(kDutch, true); }
    std::vector<std::string> Vocabulary() {
        const TStringList& list = Dutch().RadedEzavDictionaryWords();
        std::vector<std::string> words;
        for (int i = 0; i < list.Count(); ++i) words.push_back(list[i]);
        return words;
    }
    static bool Enabled(HWND dialog, const char* caption) { return IsWindowEnabled(D::ChildWithText(dialog, caption)); }
    bool Run(int32_t id) {
        InvalidateCommandContext();
        if (!CommandManager().IsCommandEnabled(id)) return false;
        CommandManager().ExecuteCommand(id);
        InvalidateCommandContext();
        return true;
    }

    const std::string name_ = "RadedEzavCommands" + std::to_string(GetCurrentProcessId());
};

}  // namespace

// The switch greys the other options while it is off; the words added stay with OK, and Cancel gives the options
// back as they were while the list keeps its old words.
TEST_F(RadedEzavCommandsWiringTest, TheWordListEditorKeepsItsWordsWithOkAndItsOptionsGoBackWithCancel) {
    Open("kat muis");
    const std::string caption = "Raded Ezav - " + LangManager().GetLanguageName(kDutch);
    struct TSeen {
        bool collect = false, exclude = false, length = false;
    } whileOn, whileOff;
    const auto look = [](TSeen& seen) {
        return [&seen](HWND d) {
            seen.collect = Enabled(d, "&Collect words for Raded Ezav");
            seen.exclude = Enabled(d, "Exclude &password-protected documents");
            seen.length = IsWindowEnabled(D::ChildOfClass(d, "TUpDownEdit"));
        };
    };
    {
        D driver(caption, {look(whileOn), D::ClickOn("E&nable Raded Ezav"), look(whileOff),
                           D::ClickOn("E&nable Raded Ezav"), D::TypeInto("StrEdt", "zeebrug"), D::ClickOn("&Add"),
                           D::ClickOn("OK")});
        ASSERT_TRUE(Run(kCmdRadedEzav));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(whileOn.collect && whileOn.exclude && whileOn.length);
    EXPECT_FALSE(whileOff.collect || whileOff.exclude || whileOff.length);
    EXPECT_EQ(Vocabulary(), std::vector<std::string>{"zeebrug"});
    EXPECT_NE(Options().optionFlags & kRadedEzavEnabled, 0u);

    {
        D driver(caption, {D::ClickOn("E&nable Raded Ezav"), D::ClickOn("Exclude &password-protected documents"),
                           D::TypeInto("StrEdt", "zwaan"), D::ClickOn("&Add"), D::ClickOn("Cancel")});
        ASSERT_TRUE(Run(kCmdRadedEzav));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(Vocabulary(), std::vector<std::string>{"zeebrug"});
    EXPECT_NE(Options().optionFlags & kRadedEzavEnabled, 0u) << "Cancel switches completion on again";
    EXPECT_EQ(Options().optionFlags & kRadedEzavSkipEncrypted, 0u);
    EXPECT_TRUE(gBoxes.empty()) << (gBoxes.empty() ? "" : gBoxes[0]);
}

// Each selected text joins the list once, in lower case when that is a word; a text met again counts once more;
// an overlong one is refused with the limit named.
TEST_F(RadedEzavCommandsWiringTest, TheSelectionJoinsTheListInTheFormItTakes) {
    struct TCase {
        const char* what;
        int32_t from, to;
        std::vector<std::string> words;
        intptr_t firstCount;
        size_t boxes;
    } cases[] = {
        {"a word with a capital the spellchecker knows", 0, 3, {"kat"}, 0, 0},
        {"the same word again", 4, 7, {"kat"}, 1, 0},
        {"a name it does not know, leading spaces off", 7, 18, {"kat", "Zeebrugge"}, 1, 0},
    };
    TDoc& doc = Open("Kat kat  Zeebrugge " + std::string(64, 'x'));
    ASSERT_FALSE(Run(kCmdAddToRadedEzav)) << "nothing selected";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        doc.Select(0, c.from, 0, c.to);
        ASSERT_TRUE(Run(kCmdAddToRadedEzav));
        ASSERT_EQ(Vocabulary(), c.words);
        EXPECT_EQ(reinterpret_cast<intptr_t>(Dutch().RadedEzavDictionaryWords().GetObject(0)), c.firstCount);
        EXPECT_EQ(gBoxes.size(), c.boxes);
    }
    doc.Select(0, 19, 0, 19 + 64);
    ASSERT_TRUE(Run(kCmdAddToRadedEzav));
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "The string that you want to add to Raded Ezav is overlong. The maximum allowed is 63 characters.");
    EXPECT_EQ(Vocabulary(), (std::vector<std::string>{"kat", "Zeebrugge"}));
}

// A selection in two languages has no one list to join: the command waits for a selection in one.
TEST_F(RadedEzavCommandsWiringTest, ASelectionInTwoLanguagesIsRefused) {
    TDoc* doc = OpenRtf("mixed.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\lang1043 kat {\\lang1033 cat}\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Select(0, 0, 0, 7);
    EXPECT_FALSE(Run(kCmdAddToRadedEzav));
    doc->Select(0, 0, 0, 3);
    EXPECT_TRUE(Run(kCmdAddToRadedEzav));
    EXPECT_EQ(Vocabulary(), std::vector<std::string>{"kat"});
}
