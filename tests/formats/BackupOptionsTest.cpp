// The backup dialogs' logic over a real backup folder: lowering the count, the sub-folder toggle, choosing a
// folder, the delete dialog, and the controls each state shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatsTestSupport.h"
#include "formats/DocDialogs.h"
#include "formats/save/BackupOptions.h"
#include "formats/save/Backups.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

using namespace formatstest;

namespace {

// Scratch backup folder that exists as long as the object. The path ends in a backslash so that
// names can be appended directly, and the destructor deletes the whole tree, so each case of a
// looping test starts with no backups.
class TBackupFolder {
public:
    TBackupFolder() : path_(GetUniqueTempFileName("") + "\\") { ForceFolder(path_); }
    ~TBackupFolder() { DeleteFolderTree(path_); }
    const std::string& Path() const { return path_; }
    // Five backups of each document, days 1 to 5.
    void Fill(const std::vector<std::string>& documents, const std::string& sub = "") const {
        for (const std::string& doc : documents)
            for (int day = 1; day <= 5; ++day) {
                // With sub "A.rtf" the files go one level down. Day 1 of document A is named "A
                // 13-03-01 0907.rtf"; its date is in the name only, since the file itself is
                // written now.
                const std::string folder = path_ + (sub.empty() ? "" : sub + "\\");
                ForceFolder(folder);
                SaveStringToFile(folder + doc + FormatBackupStamp(2013, 3, day, 9, 7) + ".rtf", "b");
            }
    }

private:
    std::string path_;
};

// The index is a position in the count list, not a number of backups: 5 stands for 10 and 0 for 1.
// Backups are always switched on here; a test that needs them off clears the flag afterwards.
TBackupOptionsState StateIn(const std::string& folder, int32_t index, bool separate) {
    TBackupOptionsState s;
    s.Flags = kBackupEnabledFlag | (separate ? kBackupSubfoldersFlag : 0);
    s.MaxFilesIndex = index;
    s.Folder = folder;
    return s;
}

}  // namespace

TEST(BackupOptions, LoweringTheCountPrunesEachDocumentAfterAsking) {
    // from and to are list indexes, so 2 keeps 3 of each document and 3 x 3 = 9 stay. stored is
    // the index expected in the state afterwards; after Cancel it must still be the old one.
    struct Case {
        int32_t from, to;
        bool separate;
        int answer;
        size_t questions;
        int32_t stored;
        size_t left;  // of 15
    } cases[] = {
        {5, 2, false, mrYes, 1, 2, 9},     // 10 to 3: the two oldest of each go
        {5, 2, false, mrCancel, 1, 5, 15},  // refused: nothing changes
        {5, 9, false, mrYes, 0, 9, 15},     // raising asks nothing
        {5, 0, false, mrYes, 1, 0, 3},      // 1 without sub-folders: pruned to one each
        {5, 0, true, mrYes, 1, 0, 0},       // 1 with sub-folders: all go
    };
    for (const Case& c : cases) {
        TBackupFolder folder;
        folder.Fill({"A", "B", "C"});
        // This name carries no stamp, so it must survive each case, even the one that deletes all
        // 15 backups.
        SaveStringToFile(folder.Path() + "keep.txt", "not a backup");
        TBackupOptionsState state = StateIn(folder.Path(), c.from, c.separate);
        // Gives the case's answer to the question and records its text; it has to exist before the
        // call that may ask.
        TMessageCapture answers(c.answer);
        // The result tells whether the change went through: it is false only where a question was
        // asked and not answered with Yes.
        EXPECT_EQ(ChangeBackupCount(state, c.to), c.answer == mrYes || c.questions == 0) << c.from << c.to;
        EXPECT_EQ(answers.Texts().size(), c.questions) << c.from << c.to;
        EXPECT_EQ(state.MaxFilesIndex, c.stored);
        EXPECT_EQ(ListBackupFiles(folder.Path()).size(), c.left) << c.from << c.to;
        EXPECT_TRUE(FileExists(folder.Path() + "keep.txt"));
        // A stamp is compared as ten digits, year to minute. Their fixed width makes text order
        // the same as date order, so days 1 and 2 are shown to be the ones deleted.
        if (c.left == 9)
            for (const TBackupFile& f : ListBackupFiles(folder.Path())) EXPECT_GE(f.Stamp, "1303030907");
    }
}

TEST(BackupOptions, SingleBackupWithSubfoldersAsksOnlyWhenThereAreBackups) {
    TBackupFolder folder;
    TBackupOptionsState state = StateIn(folder.Path(), 5, true);
    TMessageCapture answers(mrYes);
    // The same step from 10 to 1 as in the test above, but the folder is empty: nothing would be
    // lost, so no question comes.
    EXPECT_TRUE(ChangeBackupCount(state, 0));
    EXPECT_TRUE(answers.Texts().empty());
    // The state was built with the sub-folder flag set, yet at index 0 the box is both disabled
    // and shown unchecked.
    EXPECT_FALSE(BackupControlsFor(state).SeparateEnabled);
    EXPECT_FALSE(BackupControlsFor(state).SeparateChecked);
}

TEST(BackupOptions, SubfolderToggleDeletesBackupsAfterAsking) {
    for (int answer : {mrYes, mrCancel}) {
        TBackupFolder folder;
        // The sub-folder has the document's full name, as CreateBackup makes it. The flag is still
        // off at this point, so the deletion has to reach sub-folders whatever the current setting
        // is.
        folder.Fill({"A"}, "A.rtf");
        TBackupOptionsState state = StateIn(folder.Path(), 5, false);
        TMessageCapture answers(answer);
        EXPECT_EQ(ChangeSeparateFolders(state, true), answer == mrYes);
        ASSERT_EQ(answers.Texts().size(), 1u);
        EXPECT_EQ(answers.Texts()[0],
                  "Toggling this option will remove all current backup files.\rWould you like to proceed?");
        EXPECT_EQ((state.Flags & kBackupSubfoldersFlag) != 0, answer == mrYes);
        EXPECT_EQ(ListBackupFiles(folder.Path()).empty(), answer == mrYes);
        // After Yes the emptied sub-folder goes too, not just the files in it.
        EXPECT_EQ(PathExists(folder.Path() + "A.rtf"), answer != mrYes);
    }
}

TEST(BackupOptions, ChoosingAFolder) {
    TBackupFolder folder, other;
    folder.Fill({"A"});
    struct Answer {
        int32_t action;
        bool ok;
    };
    // Static, so that the lambda can read it without a capture. Each step sets it before the call
    // that asks.
    static Answer gAnswer;
    TDocDialogServices s = Answers<TDocDialogServices>();
    s.askSystemFolderChange = [](int32_t& action, bool& overwrite) {
        action = gAnswer.action;
        overwrite = false;
        return gAnswer.ok;
    };
    TSeamScope<TDocDialogServices> scope(s);
    TOptionsScope options;
    {
        TBackupOptionsState state = StateIn(folder.Path(), 5, false);
        TMessageCapture answers(mrOK);
        // A drive root is refused with a message before the question about the old backups; had
        // that been asked, the zeroed gAnswer would have given bfcCancelled.
        EXPECT_EQ(ChangeBackupFolder(state, "D:\\"), bfcDriveRoot);
        ASSERT_EQ(answers.Texts().size(), 1u);
        EXPECT_EQ(answers.Texts()[0], "Backups cannot be saved to a drive root. Please select another folder.");
        // The current folder without its trailing backslash still counts as the same folder.
        EXPECT_EQ(ChangeBackupFolder(state, folder.Path().substr(0, folder.Path().size() - 1)), bfcUnchanged);
        // The action says move, but ok is false, so the action must be ignored and the state keep
        // its folder.
        gAnswer = {2, false};
        EXPECT_EQ(ChangeBackupFolder(state, other.Path()), bfcCancelled);
        EXPECT_EQ(state.Folder, folder.Path());
    }
    // By the counts, 0 leaves the five backups where they are, 1 copies them and 2 moves them.
    struct Case {
        int32_t action;
        size_t inOld, inNew;
    } cases[] = {{0, 5, 0}, {1, 5, 5}, {2, 0, 5}};
    for (const Case& c : cases) {
        TBackupFolder from, to;
        from.Fill({"A"});
        TBackupOptionsState state = StateIn(from.Path(), 5, false);
        gAnswer = {c.action, true};
        EXPECT_EQ(ChangeBackupFolder(state, to.Path()), bfcChanged);
        EXPECT_EQ(state.Folder, to.Path());
        EXPECT_EQ(ListBackupFiles(from.Path()).size(), c.inOld) << c.action;
        EXPECT_EQ(ListBackupFiles(to.Path()).size(), c.inNew) << c.action;
        // Even after a move the old folder itself stays.
        EXPECT_TRUE(FolderExists(from.Path()));
    }
}

TEST(BackupOptions, DeleteDialogDeletesTheCheckedDocumentsBackups) {
    // checked runs parallel to the list of document names. Of 3 x 5 = 15 backups, checking the
    // first and third leaves the five of B.
    struct Case {
        std::vector<bool> checked;
        bool closes;
        size_t left;
    } cases[] = {{{false, false, false}, false, 15}, {{true, false, true}, true, 5}, {{true, true, true}, true, 0}};
    for (const Case& c : cases) {
        TBackupFolder folder;
        folder.Fill({"A", "B"});
        folder.Fill({"c"}, "sub");
        SaveStringToFile(folder.Path() + "sub\\mine.txt", "not a backup");
        const std::vector<std::string> items = BackupDocumentNames(folder.Path());
        // The order matters because the checked flags are matched to the names by position. The
        // document in the sub-folder is listed along with the others.
        ASSERT_EQ(items, (std::vector<std::string>{"A.rtf", "B.rtf", "c.rtf"}));
        TMessageCapture answers(mrOK);
        // With nothing checked the dialog stays open and shows one message; otherwise it closes
        // without any.
        EXPECT_EQ(DeleteCheckedBackups(folder.Path(), items, c.checked), c.closes);
        EXPECT_EQ(answers.Texts().size(), c.closes ? 0u : 1u);
        EXPECT_EQ(ListBackupFiles(folder.Path()).size(), c.left);
        EXPECT_TRUE(FileExists(folder.Path() + "sub\\mine.txt"));
    }
}

TEST(BackupOptions, ControlsAndRanges) {
    EXPECT_EQ(BackupCountCaptions(),
              (std::vector<std::string>{"1", "2", "3", "4", "6", "10", "20", "30", "50", "Max"}));
    // The argument is in bytes and the result in megabytes: 102400 MB give a fifth, 20480. The LL
    // keeps the product from overflowing an int.
    EXPECT_EQ(BackupAmountMaximum(100LL * 1024 * 1048576), 20480);
    // A fifth of one byte would round to 0 MB; the result never falls that low, the minimum is 1.
    EXPECT_EQ(BackupAmountMaximum(1), 1);
    TBackupFolder folder;
    TBackupOptionsState state = StateIn(folder.Path(), 3, true);
    state.Flags &= ~kBackupEnabledFlag;
    TBackupControlState c = BackupControlsFor(state);
    EXPECT_FALSE(c.DoBackup);
    EXPECT_FALSE(c.TimeEnabled);
    // Switching backups off does not clear the sub-folder box, since index 3 still means more than
    // one backup.
    EXPECT_TRUE(c.SeparateChecked);
    EXPECT_FALSE(c.DeleteEnabled);
    folder.Fill({"A"});
    // Backups are still switched off here: the delete button depends on there being backups, not
    // on the flag.
    EXPECT_TRUE(BackupControlsFor(state).DeleteEnabled);
    // rfind with position 0 tests only the beginning; the size that follows is left open.
    EXPECT_EQ(BackupSizeLabel(folder.Path()).rfind("Disk space currently used by the backups: ", 0), 0u);
    EXPECT_EQ(kBackupIntervalMinutes[16], 1440);
    EXPECT_STREQ(kBackupIntervalNames[9], "2 hours");
}
