// Backups: names and stamps, the order within a document's group, the interval test, pruning, the size limit
// and the deletions, on real files in a scratch folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "FormatsTestSupport.h"
#include "formats/save/Backups.h"
#include "formats/save/SaveFolders.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

using namespace formatstest;

namespace {

// A scratch folder (trailing backslash) removed with everything in it at the end.
class TScratchFolder {
public:
    TScratchFolder() : path_(GetUniqueTempFileName("") + "\\") { ForceFolder(path_); }
    ~TScratchFolder() { RemoveTree(path_); }
    const std::string& Path() const { return path_; }

private:
    // Works depth first, because RemoveDirectoryW takes only an empty folder. The wide calls also
    // reach names outside the code page, which some tests create.
    static void RemoveTree(const std::string& folder) {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(WideFileName(folder + "*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = NarrowFileName(data.cFileName);
                // Following these two entries would recurse without end or climb out of the
                // scratch folder. In a do loop, continue goes to the condition, so FindNextFileW
                // still moves on.
                if (name == "." || name == "..") continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(folder + name + "\\");
                else
                    DeleteFileW(WideFileName(folder + name).c_str());
            } while (FindNextFileW(find, &data));
            // The search has to be closed before the folder is removed, as an open search handle
            // keeps the folder in use.
            FindClose(find);
        }
        RemoveDirectoryW(WideFileName(folder).c_str());
    }
    std::string path_;
};

// Writes a file and sets its last-write time to the local time given.
void WriteFileAt(const std::string& path, const std::string& bytes, int year, int month, int day, int hour,
                 int minute) {
    // Written before the time is set, since writing would replace the last-write time with the
    // present.
    SaveStringToFile(path, bytes);
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(year);
    local.wMonth = static_cast<WORD>(month);
    local.wDay = static_cast<WORD>(day);
    local.wHour = static_cast<WORD>(hour);
    local.wMinute = static_cast<WORD>(minute);
    FILETIME lt, ut;
    SystemTimeToFileTime(&local, &lt);
    // File times are stored in UTC. This call applies the zone offset in force now, not the one of
    // the date given, so its inverse gives back the same clock time.
    LocalFileTimeToFileTime(&lt, &ut);
    // Changing the times needs only the right to write attributes, and OPEN_EXISTING makes sure no
    // new file is created here.
    HANDLE h = CreateFileW(WideFileName(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    // The null pointers leave the creation and access times as they are.
    SetFileTime(h, nullptr, nullptr, &ut);
    CloseHandle(h);
}

// Keeps the order of ListBackupFiles, which the tests compare, but drops the folder, so a backup
// in a sub-folder looks the same as one beside it.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const TBackupFile& f : ListBackupFiles(folder)) names.push_back(ExtractFileName(f.Path));
    return names;
}

// maxIndex is a position in the count list: 2 allows three backups and 0 one. The 100 MB are far
// above what these tests write, so the size limit plays no part unless a test lowers it.
TBackupSettings Settings(const std::string& folder, int maxIndex) {
    TBackupSettings s;
    s.Enabled = true;
    s.MaxFilesIndex = maxIndex;
    s.MinDiffIndex = 2;  // 5 minutes
    s.MaxAmountMB = 100;
    s.Folder = folder;
    return s;
}

}  // namespace

TEST(BackupNames, StampIsFourteenCharactersOfTheLastWriteTime) {
    // The leading space belongs to the stamp: 1 + 8 for the date + 1 + 4 for the time = 14. The
    // year has two digits, so 2000 becomes 00.
    EXPECT_EQ(FormatBackupStamp(2013, 3, 5, 9, 7), " 13-03-05 0907");
    EXPECT_EQ(FormatBackupStamp(2000, 12, 31, 23, 59), " 00-12-31 2359");
    TScratchFolder dir;
    WriteFileAt(dir.Path() + "Report.rtf", "x", 2013, 3, 5, 9, 7);
    EXPECT_EQ(FormatBackupStamp(dir.Path() + "Report.rtf"), " 13-03-05 0907");
    // The name and folder come from the first path and the time from the second file, so the first
    // need not exist.
    EXPECT_EQ(MakeBackupFileName("C:\\docs\\Report.rtf", dir.Path() + "Report.rtf"),
              "C:\\docs\\Report 13-03-05 0907.rtf");
    // A missing file still gives a stamp of full length, so names built from it keep their form;
    // which time it shows is left open.
    EXPECT_EQ(FormatBackupStamp(dir.Path() + "missing.rtf").size(), 14u);
}

TEST(BackupNames, OriginalNameNeedsAWholeStamp) {
    // An empty original means the name is not a backup's. The stamp must stand directly before the
    // last extension, or at the end without one, and fit in every position: 097 is a digit short,
    // and an x in place of the space spoils it. A stamp with nothing before it still counts and
    // leaves just the extension.
    struct Case {
        const char* path;
        const char* original;
    } cases[] = {
        {"C:\\b\\Report 13-03-05 0907.rtf", "Report.rtf"},
        {"C:\\b\\a.b 13-03-05 0907.txt", "a.b.txt"},
        {"C:\\b\\Notes 13-03-05 0907", "Notes"},
        {"C:\\b\\Report 13-03-05 097.rtf", ""},
        {"C:\\b\\Report.rtf", ""},
        {"C:\\b\\Report 13-03-05x0907.rtf", ""},
        {" 13-03-05 0907.rtf", ".rtf"},
    };
    for (const Case& c : cases) EXPECT_EQ(OriginalNameOfBackup(c.path), c.original) << c.path;
}

TEST(Backups, GroupsRunFromOldestStampToNewestWhateverTheNames) {
    TScratchFolder dir;
    // Written in an order and with case that a sort by name alone would scramble.
    WriteFileAt(dir.Path() + "b 13-03-05 0907.rtf", "1", 2020, 1, 1, 0, 0);
    // All the files get the same last-write time, so the order expected below can come only from
    // the stamps in the names.
    WriteFileAt(dir.Path() + "A 12-11-01 1000.rtf", "1", 2020, 1, 1, 0, 0);
    WriteFileAt(dir.Path() + "a 13-01-01 0000.rtf", "1", 2020, 1, 1, 0, 0);
    WriteFileAt(dir.Path() + "B 11-01-01 0000.rtf", "1", 2020, 1, 1, 0, 0);
    WriteFileAt(dir.Path() + "unrelated.txt", "1", 2020, 1, 1, 0, 0);
    // Names are grouped without regard to case, then run by stamp within the group: A of 2012
    // comes before a of 2013. The file without a stamp is not listed.
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{"A 12-11-01 1000.rtf", "a 13-01-01 0000.rtf",
                                                             "B 11-01-01 0000.rtf", "b 13-03-05 0907.rtf"}));
    // One name per group, here spelled as in the group's oldest backup.
    EXPECT_EQ(BackupDocumentNames(dir.Path()), (std::vector<std::string>{"A.rtf", "B.rtf"}));
}

TEST(Backups, MaximumThreeKeepsTheTwoNewestBesideTheNewOne) {
    TScratchFolder dir, docs;
    const std::string doc = docs.Path() + "Report.rtf";
    WriteFileAt(doc, "current", 2013, 3, 5, 9, 7);
    // Written in the order newest, oldest, middle, so that neither the order of creation nor of
    // writing matches the age.
    WriteFileAt(dir.Path() + "Report 13-03-01 0800.rtf", "newer", 2013, 3, 1, 8, 0);
    WriteFileAt(dir.Path() + "Report 12-03-01 0800.rtf", "oldest", 2012, 3, 1, 8, 0);
    WriteFileAt(dir.Path() + "Report 13-02-01 0800.rtf", "middle", 2013, 2, 1, 8, 0);
    WriteFileAt(dir.Path() + "Other 10-01-01 0000.rtf", "o1", 2010, 1, 1, 0, 0);
    TBackupSettings s = Settings(dir.Path(), 2);  // 3
    // The document is passed both as the name to back up under and as the file to copy. It is not
    // forced, but the newest backup is four days older, well beyond the five minutes.
    ASSERT_TRUE(CreateBackup(s, doc, doc, false));
    // The limit of three includes the new backup, so only the one of 2012 goes. The count is kept
    // per document: Other is older still and stays.
    EXPECT_EQ(NamesIn(dir.Path()),
              (std::vector<std::string>{"Other 10-01-01 0000.rtf", "Report 13-02-01 0800.rtf",
                                        "Report 13-03-01 0800.rtf", "Report 13-03-05 0907.rtf"}));
    TMessageCapture none;
    EXPECT_TRUE(FileBytesEqual(doc, dir.Path() + "Report 13-03-05 0907.rtf"));
}

// A document named outside the code page: its backups are made, listed under its name and pruned like any other.
TEST(Backups, ANameOutsideTheCodePageIsBackedUpListedAndPruned) {
    TScratchFolder dir, docs;
    // Cyrillic letters and a character beyond 16 bits, which takes a surrogate pair in UTF-16 and
    // four bytes in UTF-8, so a conversion that handles single units only would break the name.
    const std::string name = WideToUtf8(L"\u041E\u0442\u0447\u0451\u0442 \U0001F4C4");
    const std::string doc = docs.Path() + name + ".rtf";
    WriteFileAt(doc, "current", 2013, 3, 5, 9, 7);
    WriteFileAt(dir.Path() + name + " 12-03-01 0800.rtf", "oldest", 2012, 3, 1, 8, 0);
    WriteFileAt(dir.Path() + name + " 13-02-01 0800.rtf", "middle", 2013, 2, 1, 8, 0);
    WriteFileAt(dir.Path() + name + " 13-03-01 0800.rtf", "newer", 2013, 3, 1, 8, 0);
    TBackupSettings s = Settings(dir.Path(), 2);  // 3
    ASSERT_TRUE(CreateBackup(s, doc, doc, false));
    // The same outcome as with a plain name: the oldest is pruned and the new backup is listed
    // last.
    EXPECT_EQ(NamesIn(dir.Path()), (std::vector<std::string>{name + " 13-02-01 0800.rtf", name + " 13-03-01 0800.rtf",
                                                             name + " 13-03-05 0907.rtf"}));
    EXPECT_EQ(BackupDocumentNames(dir.Path()), (std::vector<std::string>{name + ".rtf"}));
    EXPECT_TRUE(FileBytesEqual(doc, dir.Path() + name + " 13-03-05 0907.rtf"));
}

TEST(Backups, TwoSavesWithinTheIntervalMakeOne) {
    TScratchFolder dir, docs;
    const std::string doc = docs.Path() + "Report.rtf";
    // The highest count index, so that pruning cannot be the reason for a missing backup.
    TBackupSettings s = Settings(dir.Path(), 9);
    // The interval is five minutes and its end counts as passed: 09:11 is four minutes after the
    // first save and makes no second backup, 09:12 is exactly five and does.
    struct Case {
        int minute;  // the document file's time at the second save; the first is 09:07
        size_t backups;
    } cases[] = {{9, 1}, {11, 1}, {12, 2}, {30, 2}};
    for (const Case& c : cases) {
        // The backup of the previous case would otherwise count in the interval test and in the
        // total.
        DeleteAllBackups(dir.Path());
        WriteFileAt(doc, "first", 2013, 3, 5, 9, 7);
        ASSERT_TRUE(CreateBackup(s, doc, doc, false));
        WriteFileAt(doc, "second", 2013, 3, 5, 9, c.minute);
        // A save held back by the interval still returns true: skipping a backup is not a failure,
        // and the caller may go on.
        ASSERT_TRUE(CreateBackup(s, doc, doc, false));
        EXPECT_EQ(ListBackupFiles(dir.Path()).size(), c.backups) << c.minute;
    }
    // Forced, the interval does not hold it back.
    DeleteAllBackups(dir.Path());
    WriteFileAt(doc, "first", 2013, 3, 5, 9, 7);
    ASSERT_TRUE(CreateBackup(s, doc, doc, false));
    WriteFileAt(doc, "second", 2013, 3, 5, 9, 8);
    // Only one minute apart, but the last argument forces the backup.
    ASSERT_TRUE(CreateBackup(s, doc, doc, true));
    EXPECT_EQ(ListBackupFiles(dir.Path()).size(), 2u);
}

TEST(Backups, SeparateSubfolderPerDocumentOnlyAboveOneBackup) {
    TScratchFolder dir, docs;
    const std::string doc = docs.Path() + "Report.rtf";
    WriteFileAt(doc, "x", 2013, 3, 5, 9, 7);
    // Index 0 allows a single backup, which goes straight into the folder although SeparateFolders
    // is set. From index 1, two backups, it goes into a sub-folder named after the document with
    // its extension.
    for (int index : {0, 1}) {
        DeleteAllBackups(dir.Path());
        TBackupSettings s = Settings(dir.Path(), index);
        s.SeparateFolders = true;
        ASSERT_TRUE(CreateBackup(s, doc, doc, true));
        const std::string expected = index > 0 ? dir.Path() + "Report.rtf\\Report 13-03-05 0907.rtf"
                                               : dir.Path() + "Report 13-03-05 0907.rtf";
        EXPECT_TRUE(FileExists(expected)) << index;
    }
}

TEST(Backups, PathOf256CharactersIsRefusedWithItsMessage) {
    TScratchFolder docs;
    const std::string doc = docs.Path() + "Report.rtf";
    WriteFileAt(doc, "x", 2013, 3, 5, 9, 7);
    TScratchFolder base;
    // The folder is padded so that the backup's path is exactly 255, then 256 characters long.
    const std::string name = "Report 13-03-05 0907.rtf";
    for (size_t length : {255u, 256u}) {
        std::string folder = base.Path();
        // The 1 is the backslash added below. With a base of 40 characters and the name's 24, a
        // length of 255 needs 190 letters. The base has to stay under 230 characters, or the
        // unsigned subtraction leaves no padding or wraps.
        const size_t pad = length - folder.size() - name.size() - 1;
        folder += std::string(pad, 'f') + "\\";
        TBackupSettings s = Settings(folder, 9);
        TMessageCapture answers(mrOK);
        const bool ok = CreateBackup(s, doc, doc, true);
        // 255 characters still pass without a message; 256 are refused with exactly one.
        EXPECT_EQ(ok, length < 256) << length;
        EXPECT_EQ(answers.Texts().size(), length < 256 ? 0u : 1u);
        if (!answers.Texts().empty())
            EXPECT_EQ(answers.Texts()[0].rfind("Velmoran cannot back up\r\"" + doc + "\"\rbecause", 0), 0u);
        // The backup has to go first, since RemoveDirectoryA takes only an empty folder.
        DeleteAllBackups(folder);
        RemoveDirectoryA(folder.c_str());
    }
}

TEST(Backups, SizeLimitAnswers) {
    TScratchFolder docs;
    const std::string doc = docs.Path() + "Report.rtf";
    WriteFileAt(doc, std::string(400000, 'd'), 2013, 3, 5, 9, 7);
    // The 1,300,000 bytes needed exceed 1 MB, which is 1,048,576. Yes deletes the oldest, and the
    // 1,000,000 left fit, so the limit stays 1. No keeps all the backups and raises the limit to
    // 2. Cancel changes nothing and makes no backup.
    struct Case {
        int answer;
        bool result;
        int32_t limit;         // after
        size_t olderLeft;      // of the three older backups
    } cases[] = {{mrYes, true, 1, 2}, {mrNo, true, 2, 3}, {mrCancel, false, 1, 3}};
    for (const Case& c : cases) {
        TScratchFolder dir;
        // 3 x 300 KB of older backups of another document: with the new 400 KB the folder needs 1.3 MB, and Yes
        // deletes the oldest one only.
        WriteFileAt(dir.Path() + "Old 10-01-01 0000.rtf", std::string(300000, 'a'), 2010, 1, 1, 0, 0);
        WriteFileAt(dir.Path() + "Old 11-01-01 0000.rtf", std::string(300000, 'b'), 2011, 1, 1, 0, 0);
        WriteFileAt(dir.Path() + "Old 12-01-01 0000.rtf", std::string(300000, 'c'), 2012, 1, 1, 0, 0);
        // The highest count index leaves the size limit as the only reason to delete.
        TBackupSettings s = Settings(dir.Path(), 9);
        s.MaxAmountMB = 1;
        TMessageCapture answers(c.answer);
        EXPECT_EQ(CreateBackup(s, doc, doc, true), c.result) << c.answer;
        // CreateBackup changes the settings passed to it: after No the raised limit is found here
        // in s.
        EXPECT_EQ(s.MaxAmountMB, c.limit) << c.answer;
        size_t older = 0;
        // Adds 1 for each backup of the other document, so the new one of Report is not counted.
        for (const TBackupFile& f : ListBackupFiles(dir.Path())) older += f.Document == "Old.rtf";
        EXPECT_EQ(older, c.olderLeft) << c.answer;
        if (c.answer == mrYes) EXPECT_FALSE(FileExists(dir.Path() + "Old 10-01-01 0000.rtf"));
        EXPECT_EQ(FileExists(dir.Path() + "Report 13-03-05 0907.rtf"), c.result) << c.answer;
    }
}

TEST(Backups, LimitGrowsByAFifthOrOneMegabyte) {
    // The limit grows by a fifth, rounded down but at least 1, until it covers the bytes needed:
    // 100 goes to 120, 144 and then 172 for 150 MB. A need that just fits leaves it alone, a limit
    // of 1 goes to 2, and the growth stops at INT_MAX instead of overflowing.
    struct Case {
        int32_t limit;
        int64_t needed;
        int32_t grown;
    } cases[] = {{100, 101LL * 1048576, 120},
                 {100, 100LL * 1048576, 100},
                 {1, 1048577, 2},
                 {100, 150LL * 1048576, 172},
                 {INT_MAX - 1, INT64_MAX / 2, INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(GrowBackupLimit(c.limit, c.needed), c.grown) << c.limit;
}

TEST(Backups, DeletingTouchesOnlyBackupNamedFilesAndEmptiedFolders) {
    TScratchFolder dir;
    ForceFolder(dir.Path() + "Report.rtf\\");
    ForceFolder(dir.Path() + "Mine\\");
    WriteFileAt(dir.Path() + "Report.rtf\\Report 13-03-05 0907.rtf", "b", 2013, 3, 5, 9, 7);
    WriteFileAt(dir.Path() + "Other 13-03-05 0907.rtf", "b", 2013, 3, 5, 9, 7);
    WriteFileAt(dir.Path() + "Mine\\letter.rtf", "keep", 2013, 3, 5, 9, 7);
    WriteFileAt(dir.Path() + "notes.txt", "keep", 2013, 3, 5, 9, 7);
    // The document is named in capitals: the match ignores case. Its only backup lies in the
    // sub-folder, which is left empty and so goes as well.
    DeleteBackupsOf(dir.Path(), {"REPORT.RTF"});
    EXPECT_FALSE(PathExists(dir.Path() + "Report.rtf"));
    EXPECT_TRUE(FileExists(dir.Path() + "Other 13-03-05 0907.rtf"));
    // letter.rtf and notes.txt carry no stamp and must stay, and so must the folder Mine, which
    // still holds a file.
    DeleteAllBackups(dir.Path());
    EXPECT_TRUE(ListBackupFiles(dir.Path()).empty());
    EXPECT_TRUE(FileExists(dir.Path() + "Mine\\letter.rtf"));
    EXPECT_TRUE(FileExists(dir.Path() + "notes.txt"));
    // The list above is empty, but this check also sees files that are not backups.
    EXPECT_FALSE(BackupFolderEmpty(dir.Path()));
}

TEST(Backups, PruningToACountKeepsTheNewestOfEachDocument) {
    TScratchFolder dir;
    for (const char* doc : {"A", "B", "C"})
        for (int day = 1; day <= 5; ++day)
            WriteFileAt(dir.Path() + doc + FormatBackupStamp(2013, 3, day, 9, 7) + ".rtf", "x", 2013, 3, day, 9, 7);
    // The second argument is the count itself, not an index into the count list: three of each
    // document stay, nine of 15.
    PruneBackups(dir.Path(), 3);
    const std::vector<TBackupFile> left = ListBackupFiles(dir.Path());
    ASSERT_EQ(left.size(), 9u);
    // Days 1 and 2 must be gone for each document; day 3 is the oldest that may stay.
    for (const TBackupFile& f : left) EXPECT_GE(f.Stamp, "1303030907") << f.Path;
}

TEST(SaveFolders, InFolderAndFirstFreeName) {
    // The folder may be given with or without its backslash, case is ignored and deeper levels
    // count.
    EXPECT_TRUE(PathInFolder("C:\\Clips\\a.rtf", "C:\\Clips"));
    EXPECT_TRUE(PathInFolder("c:\\clips\\Tables\\a.rtf", "C:\\Clips\\"));
    // A common beginning is not enough: the folder's name has to end where the path has a
    // backslash, so Clips2 is not in Clips. The folder itself is not inside itself either.
    EXPECT_FALSE(PathInFolder("C:\\Clips2\\a.rtf", "C:\\Clips"));
    EXPECT_FALSE(PathInFolder("C:\\Clips\\", "C:\\Clips"));
    EXPECT_TRUE(IsDriveRootPath("D:\\"));
    EXPECT_FALSE(IsDriveRootPath("D:\\Backups"));
    EXPECT_FALSE(IsDriveRootPath("D:\\Backups\\"));
    // The root of a network share counts as a drive root; a folder below it does not, even with a
    // trailing backslash.
    EXPECT_TRUE(IsDriveRootPath("\\\\server\\share\\"));
    EXPECT_FALSE(IsDriveRootPath("\\\\server\\share\\docs\\"));
    TScratchFolder dir;
    SaveStringToFile(dir.Path() + "Clip 1.rtf", "x");
    // A folder with the name does not use up the number: only the file Clip 1.rtf does, so 2 is
    // still the first free one.
    ForceFolder(dir.Path() + "Clip 2.rtf\\");
    EXPECT_EQ(FirstFreeFileName(dir.Path() + "Clip %d.rtf"), dir.Path() + "Clip 2.rtf");
    SaveStringToFile(dir.Path() + "Clip 2.rtf.x", "x");
    // Only %d is replaced by the number; the other percent sign stays in the name.
    EXPECT_EQ(FirstFreeFileName(dir.Path() + "100% %d.rtf"), dir.Path() + "100% 1.rtf");
}
