// User dictionaries as files: adding, creating, removing and editing one round-trips through the description
// and the dictionary file; uninstalling keeps what another spellchecker lists; the backup puts every file back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "tests/tools/spelling/SpellingTestSupport.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckerBackup.h"
#include "tools/spelling/UserDictionaries.h"

namespace userdictionariestest {

namespace {

std::vector<std::string> gBoxes;
std::vector<std::string> gEditorCaptions;
std::vector<std::string> gEditorAdds;  // words the stand-in editor adds
bool gEditorOk = true;

// Stands in for the word editor's dialog: it works on the caller's list in place, and its result
// says whether the user pressed OK. Caption and label are kept joined by "|", so one comparison
// checks both.
bool StandInEditor(std::vector<std::string>& words, const std::string& caption, const std::string& label, int32_t) {
    gEditorCaptions.push_back(caption + "|" + label);
    if (!gEditorOk) {
        // The list is changed even on Cancel, so a caller that ignores the result and keeps the
        // list is caught by a check of "discarded".
        words.push_back("discarded");
        return false;
    }
    words.insert(words.end(), gEditorAdds.begin(), gEditorAdds.end());
    return true;
}

// Each test describes its own files in folder_, while the message box and the word editor are
// replaced for its whole length, so no dialog waits for a user.
class UserDictionariesTest : public ::testing::Test {
protected:
    void SetUp() override {
        gBoxes.clear();
        gEditorCaptions.clear();
        gEditorAdds.clear();
        gEditorOk = true;
        TAskUserServices ask;
        // Every question is answered No and its text kept.
        ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
            gBoxes.push_back(text);
            return static_cast<int>(mrNo);
        };
        // Install hands back the services that were in place, which TearDown needs to put them
        // back for the tests that follow.
        oldAsk_ = Install<TAskUserServices>(ask);
        oldEditor_ = Install<TUserDictionaryEditorServices>({StandInEditor});
    }
    void TearDown() override {
        Install<TUserDictionaryEditorServices>(oldEditor_);
        Install<TAskUserServices>(oldAsk_);
    }
    // The lexicon entries of a description file, as a fresh read of it lists them.
    std::vector<std::string> Listed(const std::string& description, bool editable) {
        // A manager of its own reads the folder again, so the names are those saved to disk, not
        // what a test's manager still holds in memory.
        TSpellcheckManager manager(folder_.Path());
        manager.ScanSpellcheckers();
        std::vector<std::string> names;
        for (int i = 0; i < manager.Count(); ++i) {
            TSpellchecker& s = manager.At(i);
            // The lexicon lists are looked at only once the description has been read; a
            // description of another name is passed over before that read.
            if (ExtractFileName(s.DescriptionPath()) != description || !s.ReadSpellcheckerInfo()) continue;
            const TStringList& list = editable ? s.EditableLexicons() : s.FixedLexicons();
            for (int k = 0; k < list.Count(); ++k) names.push_back(ExtractFileName(list[k]));
        }
        return names;
    }
    TSpellFolder folder_;
    TAskUserServices oldAsk_;
    TUserDictionaryEditorServices oldEditor_;
};

using Names = std::vector<std::string>;

}  // namespace

// Gaps are filled before the end is extended: with 1 and 3 present the answer is 2, with 1, 2 and
// 3 it is 4.
TEST_F(UserDictionariesTest, NewDictionaryNameIsTheFirstFreeNumber) {
    const struct {
        std::vector<int> existing;
        const char* expected;
    } cases[] = {
        {{}, "My Dictionary 1.tlx"},
        {{1}, "My Dictionary 2.tlx"},
        {{1, 3}, "My Dictionary 2.tlx"},
        {{1, 2, 3}, "My Dictionary 4.tlx"},
    };
    for (const auto& c : cases) {
        // A folder for each row, since the files of an earlier row would otherwise take numbers:
        // row three's 3 would still be there in row four.
        TSpellFolder folder;
        for (int n : c.existing) folder.Write("My Dictionary " + std::to_string(n) + ".tlx", "");
        EXPECT_EQ(folder / c.expected, GetNewUserDictionaryName(folder.Path())) << c.expected;
    }
}

TEST_F(UserDictionariesTest, AddedCreatedAndRemovedDictionariesRoundTripThroughTheDescription) {
    folder_.Describe("En.vqc", 1033, {}, {"Own.tlx"});
    folder_.Write("Own.tlx", "alpha\r\n");
    folder_.Write("Shared.tlx", "beta\r\n");
    {
        TSpellcheckManager manager(folder_.Path());
        manager.ScanSpellcheckers();
        TSpellchecker* s = manager.GetSpellchecker(1033, true);
        ASSERT_NE(nullptr, s);
        // The word is unknown first, so that its acceptance below can only come from the added
        // dictionary.
        EXPECT_EQ(srMisspelt, s->CheckWord("beta", false, nullptr));
        // An existing file (mode 1), then a new one (mode 2) made empty on disk; a second add changes nothing.
        EXPECT_TRUE(s->AddLexicon(folder_ / "Shared.tlx", 1));
        EXPECT_EQ(srCorrect, s->CheckWord("beta", false, nullptr));
        EXPECT_FALSE(FileExists(folder_ / "Fresh.tlx"));
        EXPECT_TRUE(s->AddLexicon(folder_ / "Fresh.tlx", 2));
        EXPECT_TRUE(FileExists(folder_ / "Fresh.tlx"));
        // The same file in other capitals counts as already listed, so the add is refused and the
        // count below stays at Own, Shared and Fresh.
        EXPECT_FALSE(s->AddLexicon(folder_ / "shared.TLX", 1));
        EXPECT_EQ(3, s->EditableLexicons().Count());
        // Adding changes the description in memory only; SaveDescription writes it, and the fresh
        // read below depends on that.
        EXPECT_TRUE(s->DescriptionModified());
        s->SaveDescription();
    }
    EXPECT_EQ((Names{"Own.tlx", "Shared.tlx", "Fresh.tlx"}), Listed("En.vqc", true));
    {
        TSpellcheckManager manager(folder_.Path());
        manager.ScanSpellcheckers();
        TSpellchecker* s = manager.GetSpellchecker(1033, true);
        ASSERT_NE(nullptr, s);
        // Three dictionaries have the indexes 0 to 2, so 3 is just past the end and is refused.
        EXPECT_FALSE(s->RemoveUserDictionary(3, true));
        // Index 1 is Shared.tlx, because the description keeps the order in which dictionaries
        // were added.
        EXPECT_TRUE(s->RemoveUserDictionary(1, true));
        // Its words go with it, its file stays.
        EXPECT_EQ(srMisspelt, s->CheckWord("beta", false, nullptr));
        EXPECT_EQ("beta\r\n", folder_.Read("Shared.tlx"));
        s->SaveDescription();
    }
    EXPECT_EQ((Names{"Own.tlx", "Fresh.tlx"}), Listed("En.vqc", true));
}

TEST_F(UserDictionariesTest, EditedWordsAreCheckedAtOnceAndWrittenToTheFile) {
    folder_.Describe("En.vqc", 1033, {}, {"Own.tlx"});
    folder_.Write("Own.tlx", "alpha\r\n");
    TSpellcheckManager manager(folder_.Path());
    manager.ScanSpellcheckers();
    TSpellchecker* s = manager.GetSpellchecker(1033, true);
    ASSERT_NE(nullptr, s);
    // The counter tells whether the words changed: it must stay the same after a Cancel and grow
    // after an accepted edit.
    const int32_t stamp = manager.ChangeCounter();

    // Cancel in the editor changes nothing.
    gEditorOk = false;
    EXPECT_FALSE(s->EditUserDictionary(0));
    EXPECT_EQ(srMisspelt, s->CheckWord("discarded", false, nullptr));
    EXPECT_EQ(stamp, manager.ChangeCounter());

    gEditorOk = true;
    // Out of order, with a space inside one entry and an empty one last: the file read back below
    // is sorted, keeps "ad hoc" whole and has no blank line.
    gEditorAdds = {"zebra", "ad hoc", ""};
    EXPECT_TRUE(s->EditUserDictionary(0));
    EXPECT_EQ("Dictionary \"Own.tlx\"|&Words:", gEditorCaptions.back());
    EXPECT_EQ(srCorrect, s->CheckWord("zebra", true, nullptr));
    EXPECT_EQ(srCorrect, s->CheckWord("alpha", true, nullptr));
    EXPECT_GT(manager.ChangeCounter(), stamp);
    s->SaveUserDictionaries();
    EXPECT_EQ("ad hoc\r\nalpha\r\nzebra\r\n", folder_.Read("Own.tlx"));

    // Without a user dictionary the editor first makes one.
    TSpellFolder bare;
    bare.Describe("De.vqc", 1031);
    TSpellcheckManager other(bare.Path());
    other.ScanSpellcheckers();
    TSpellchecker* d = other.GetSpellchecker(1031, true);
    ASSERT_NE(nullptr, d);
    gEditorAdds = {"Haus"};
    // There is no dictionary to point at, so the index is -1. The new file takes the first free
    // name, number 1 in this folder.
    EXPECT_TRUE(d->EditUserDictionary(-1));
    ASSERT_EQ(1, d->EditableLexicons().Count());
    EXPECT_EQ(bare / "My Dictionary 1.tlx", d->EditableLexicons()[0]);
    d->SaveUserDictionaries();
    EXPECT_EQ("Haus\r\n", bare.Read("My Dictionary 1.tlx"));
}

TEST_F(UserDictionariesTest, NoEditorNoEdit) {
    TSeamScope<TUserDictionaryEditorServices> none({});
    folder_.Describe("En.vqc", 1033, {}, {"Own.tlx"});
    folder_.Write("Own.tlx", "alpha\r\n");
    TSpellcheckManager manager(folder_.Path());
    manager.ScanSpellcheckers();
    TSpellchecker* s = manager.GetSpellchecker(1033, true);
    ASSERT_NE(nullptr, s);
    // Index 0 is a listed dictionary, so the refusal comes from the missing editor and not from
    // the index.
    EXPECT_FALSE(s->EditUserDictionary(0));
}

TEST_F(UserDictionariesTest, UninstallKeepsTheFilesAnotherSpellcheckerLists) {
    // Two Hunspell descriptions over one dictionary, each with a user dictionary of its own and one shared.
    folder_.Describe("A.vqc", 1033, {"en.dic"}, {"A own.tlx", "Common.tlx"}, "hunspell");
    folder_.Describe("B.vqc", 2057, {"en.dic"}, {"Common.tlx"}, "hunspell");
    folder_.Describe("C.vqc", 1031, {"de.dic"}, {}, "hunspell");
    for (const char* f : {"en.dic", "en.aff", "de.dic", "de.aff", "A own.tlx", "Common.tlx", "A.cache", "C.cache"})
        folder_.Write(f, "x\r\n");
    TSpellcheckManager manager(folder_.Path());
    manager.ScanSpellcheckers();
    ASSERT_EQ(3, manager.Count());
    // Looked up by file name before each use, since removing a spellchecker can shift the indexes
    // of the others; -1 means it is gone.
    auto indexOf = [&](const char* description) {
        for (int i = 0; i < manager.Count(); ++i)
            if (ExtractFileName(manager.At(i).DescriptionPath()) == description) return i;
        return -1;
    };
    // B still lists en.dic and Common.tlx, so both stay, and en.aff stays with its ".dic" although
    // no description names it. Only A's description, own dictionary and cache go.
    UninstallSpellchecker(manager, indexOf("A.vqc"));
    EXPECT_EQ(2, manager.Count());
    EXPECT_EQ(-1, indexOf("A.vqc"));
    const struct {
        const char* file;
        bool kept;
    } afterA[] = {{"A.vqc", false}, {"A own.tlx", false}, {"A.cache", false}, {"en.dic", true}, {"en.aff", true},
                  {"Common.tlx", true}, {"B.vqc", true}, {"C.cache", true}};
    for (const auto& c : afterA) EXPECT_EQ(c.kept, FileExists(folder_ / c.file)) << c.file;

    // Alone with its dictionary, the ".aff" beside the ".dic" goes too.
    UninstallSpellchecker(manager, indexOf("C.vqc"));
    for (const char* f : {"C.vqc", "de.dic", "de.aff", "C.cache"}) EXPECT_FALSE(FileExists(folder_ / f)) << f;
    EXPECT_TRUE(FileExists(folder_ / "en.dic"));
}

TEST_F(UserDictionariesTest, RestoredBackupBringsBackEveryFileAndDeletesTheNewOnes) {
    folder_.Describe("En.vqc", 1033, {}, {"Own.tlx"});
    folder_.Describe("De.vqc", 1031, {"Main.txt"}, {"Eigen.tlx"});
    folder_.Write("Own.tlx", "alpha\r\n");
    folder_.Write("Main.txt", "Haus\r\n");
    folder_.Write("Eigen.tlx", "Baum\r\n");
    // The description's exact text is kept, so the restore is compared with the file as it was and
    // not just with its list of names.
    const std::string enDescription = folder_.Read("En.vqc");
    TSpellcheckManager manager(folder_.Path());
    manager.ScanSpellcheckers();
    ASSERT_FALSE(SpellcheckerBackupActive());
    // The backup has to begin before the first change, as it is the state at this point that the
    // restore brings back.
    BeginSpellcheckerBackup(manager);
    ASSERT_TRUE(SpellcheckerBackupActive());

    TSpellchecker* en = manager.GetSpellchecker(1033, true);
    ASSERT_NE(nullptr, en);
    const std::string fresh = GetNewUserDictionaryName(folder_.Path());
    // The new name is noted before AddLexicon creates the file. The restore must delete this file,
    // as there is no earlier content to put back.
    NoteNewSpellcheckFile(fresh);
    ASSERT_TRUE(en->AddLexicon(fresh, 2));
    gEditorAdds = {"zebra"};
    ASSERT_TRUE(en->EditUserDictionary(0));
    // Both saves matter: with the changes on disk, the restore has to rewrite files and not merely
    // drop what is in memory.
    en->SaveUserDictionaries();
    en->SaveDescription();
    for (int i = 0; i < manager.Count(); ++i)
        if (manager.At(i).Language() == 1031) UninstallSpellchecker(manager, i);
    // These two checks make sure there is something to undo; without them the comparisons after
    // the restore could pass with nothing changed.
    ASSERT_FALSE(FileExists(folder_ / "De.vqc"));
    ASSERT_NE(enDescription, folder_.Read("En.vqc"));

    RestoreSpellcheckerBackup(manager);
    EXPECT_FALSE(FileExists(fresh));
    EXPECT_EQ(enDescription, folder_.Read("En.vqc"));
    EXPECT_EQ("alpha\r\n", folder_.Read("Own.tlx"));
    EXPECT_EQ("Haus\r\n", folder_.Read("Main.txt"));
    EXPECT_EQ("Baum\r\n", folder_.Read("Eigen.tlx"));
    EXPECT_EQ(2, manager.Count());
    // Asked for again after the restore, since its spellchecker was uninstalled meanwhile. "Baum"
    // stands only in Eigen.tlx, so accepting it shows that the user dictionary is in use again,
    // not just back on disk.
    TSpellchecker* de = manager.GetSpellchecker(1031, true);
    ASSERT_NE(nullptr, de);
    EXPECT_EQ(srCorrect, de->CheckWord("Baum", false, nullptr));
    // Restoring and ending are separate steps; the backup counts as active until this call.
    EndSpellcheckerBackup(manager);
    EXPECT_FALSE(SpellcheckerBackupActive());
}

// A second opening within one Options dialog: its Cancel undoes only itself; the outer Cancel undoes both,
// including a dictionary the inner one made and kept.
TEST_F(UserDictionariesTest, NestedBackupUndoesOnlyItsOwnChanges) {
    folder_.Describe("En.vqc", 1033, {}, {"Own.tlx"});
    folder_.Write("Own.tlx", "alpha\r\n");
    TSpellcheckManager manager(folder_.Path());
    manager.ScanSpellcheckers();
    // An ASSERT inside the lambda leaves only the lambda, not the test.
    auto editAndSave = [&](const char* word) {
        TSpellchecker* s = manager.GetSpellchecker(1033, true);
        ASSERT_NE(nullptr, s);
        gEditorAdds = {word};
        ASSERT_TRUE(s->EditUserDictionary(0));
        s->SaveUserDictionaries();
    };
    BeginSpellcheckerBackup(manager);
    editAndSave("first");
    const std::string afterFirst = folder_.Read("Own.tlx");

    // The outer backup is moved out to the caller, which makes room for an inner one to begin; it
    // must be handed back for the outer Cancel to work.
    TSpellcheckerBackup aside = SetSpellcheckerBackupAside();
    BeginSpellcheckerBackup(manager);
    editAndSave("second");
    // The inner Cancel goes back to the state at the inner beginning, so "second" disappears and
    // "first" stays.
    RestoreSpellcheckerBackup(manager);
    TakeBackSpellcheckerBackup(manager, std::move(aside));
    EXPECT_EQ(afterFirst, folder_.Read("Own.tlx"));
    EXPECT_TRUE(SpellcheckerBackupActive());

    // This time the inner round ends without a restore, as with OK, so its new dictionary and the
    // saved description remain.
    aside = SetSpellcheckerBackupAside();
    BeginSpellcheckerBackup(manager);
    const std::string fresh = GetNewUserDictionaryName(folder_.Path());
    NoteNewSpellcheckFile(fresh);
    TSpellchecker* s = manager.GetSpellchecker(1033, true);
    ASSERT_NE(nullptr, s);
    ASSERT_TRUE(s->AddLexicon(fresh, 2));
    s->SaveDescription();
    TakeBackSpellcheckerBackup(manager, std::move(aside));  // kept
    ASSERT_TRUE(FileExists(fresh));

    // The new file was noted during the inner round, yet the outer restore deletes it: taking the
    // outer backup back must carry over what the inner one recorded.
    RestoreSpellcheckerBackup(manager);
    EndSpellcheckerBackup(manager);
    EXPECT_EQ("alpha\r\n", folder_.Read("Own.tlx"));
    EXPECT_FALSE(FileExists(fresh));
    EXPECT_EQ((Names{"Own.tlx"}), Listed("En.vqc", true));
}

}  // namespace userdictionariestest
