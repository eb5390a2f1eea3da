// Recent-file and folder lists in the settings, and the abbreviated paths they store.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/TestFolder.h"
#include "foundation/files/FileList.h"
#include "foundation/files/Files.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"

namespace {

// The ini line of entry i of a stored list.
std::string ValueLine(int i, const std::string& path) {
    // Entry names run through the character codes from "A" (65): entry 0 is "A", 25 is "Z", 26 is
    // "[" and 30 is "_".
    return std::string(1, static_cast<char>(65 + i)) + "=" + path + "\r\n";
}

// Options and the program's location are process-wide: every test leaves them as it found them.
class FileListTest : public testing::Test {
protected:
    // Runs after a failed test too, so a portable mode or switched-off abbreviation set in one
    // test does not reach the next.
    void TearDown() override {
        ClearProgramLocationOverride();
        SetDriveAbbreviationOff(false);
    }
    // A read store over the text of an ini file with one section, "Recent".
    std::unique_ptr<TIniFile> StoreWith(const std::string& lines) {
        // Each call writes the same list.ini in the test's folder. The section is already open on
        // return, so the store can go straight to LoadFromStorage.
        std::string name = dir_.Path("list.ini");
        SaveStringToFile(name, "[Recent]\r\n" + lines);
        auto ini = std::make_unique<TIniFile>(name, false);
        ini->OpenKey("Recent");
        return ini;
    }
    // Joins the entries with "|", a character Windows does not allow in file names, so one string
    // comparison checks number, order and spelling together.
    static std::string Items(const TFileList& list) {
        std::string s;
        for (int i = 0; i < list.Count(); ++i) s += (i ? "|" : "") + list[i];
        return s;
    }

    TestFolder dir_;
    TOptionsScope options_;
};

}  // namespace

TEST_F(FileListTest, ThirtyEntriesAreSavedUnderAToCaret) {
    TFileList list;
    for (int i = 0; i < 30; ++i) list.Add("C:\\f" + std::to_string(i) + ".rtf");
    TIniFile ini(dir_.Path("w.ini"), true);
    ini.OpenKey("Recent");
    list.SaveToStorage(ini);
    const TStringList& lines = ini.Lines();
    ASSERT_EQ(lines.Count(), 32);
    EXPECT_EQ(lines[1], "Count=30");
    EXPECT_EQ(lines[2], "A=C:\\f0.rtf");
    EXPECT_EQ(lines[27], "Z=C:\\f25.rtf");
    EXPECT_EQ(lines[28], "[=C:\\f26.rtf");
    EXPECT_EQ(lines[29], "\\=C:\\f27.rtf");
    EXPECT_EQ(lines[30], "]=C:\\f28.rtf");
    EXPECT_EQ(lines[31], "^=C:\\f29.rtf");
}

TEST_F(FileListTest, FolderListsAlsoSaveAndLoadTheirLock) {
    TFileList folders(TFileList::kFolders);
    folders.Add("C:\\Docs\\");
    folders.locked = true;
    {
        // This store goes out of scope before the file is opened again, so the second store reads
        // what was written to disk.
        TIniFile ini(dir_.Path("f.ini"), true);
        ini.OpenKey("Folders");
        folders.SaveToStorage(ini);
        EXPECT_EQ(ini.Lines()[ini.Lines().Count() - 1], "Locked=1");
    }
    TIniFile ini(dir_.Path("f.ini"), false);
    ini.OpenKey("Folders");
    TFileList loaded(TFileList::kFolders);
    loaded.LoadFromStorage(ini);
    EXPECT_TRUE(loaded.locked);
    EXPECT_EQ(Items(loaded), "C:\\Docs\\");
}

TEST_F(FileListTest, AStoredCountAbove30ReadsAs30) {
    // The text really holds 31 entries, the last one under "_", so the check shows that entry 30
    // is left out although its value is there.
    std::string lines = "Count=31\r\n";
    for (int i = 0; i < 31; ++i) lines += ValueLine(i, "C:\\f" + std::to_string(i));
    auto ini = StoreWith(lines);
    TFileList list;
    list.LoadFromStorage(*ini);
    ASSERT_EQ(list.Count(), 30);
    EXPECT_EQ(list[0], "C:\\f0");
    EXPECT_EQ(list[29], "C:\\f29");
}

TEST_F(FileListTest, LoadingKeepsTheStoredOrderSkipsEmptyValuesAndGoesInFront) {
    // D stands before C in the text but comes after it in the list, because entries are looked up
    // by letter and not by line. B has no value and leaves no gap, and the entry already held ends
    // up behind the loaded ones.
    auto ini = StoreWith("Count=4\r\nA=C:\\a\r\nB=\r\nD=C:\\d\r\nC=C:\\c\r\n");
    TFileList list;
    list.Add("C:\\held");
    list.LoadFromStorage(*ini);
    EXPECT_EQ(Items(list), "C:\\a|C:\\c|C:\\d|C:\\held");
}

TEST_F(FileListTest, LoadingNeverGrowsAListBeyond30) {
    std::string lines = "Count=30\r\n";
    for (int i = 0; i < 30; ++i) lines += ValueLine(i, "C:\\s" + std::to_string(i));
    auto ini = StoreWith(lines);
    TFileList list;
    // Five held and thirty loaded entries would make 35. The loaded ones go in front, so the held
    // ones are pushed out and "C:\s29" is last.
    for (int i = 0; i < 5; ++i) list.Add("C:\\held" + std::to_string(i));
    list.LoadFromStorage(*ini);
    EXPECT_EQ(list.Count(), 30);
    EXPECT_EQ(list[29], "C:\\s29");
}

TEST_F(FileListTest, AddRecentMovesOrInsertsAtTheTopWithinTheLimit) {
    Options().recentFilesCount = 3;
    TFileList list;
    struct Step {
        const char* add;
        const char* expected;
    } steps[] = {
        {"C:\\a", "C:\\a"},
        {"C:\\b", "C:\\b|C:\\a"},
        {"C:\\c", "C:\\c|C:\\b|C:\\a"},
        {"C:\\d", "C:\\d|C:\\c|C:\\b"},  // the oldest goes
        {"c:\\B", "c:\\B|C:\\d|C:\\c"},  // an existing entry (case ignored) moves up
    };
    // The steps share one list, so each expected text builds on the step before. In the last step
    // the moved entry also takes the new spelling, "c:\B".
    for (const Step& s : steps) {
        list.AddRecent(s.add);
        EXPECT_EQ(Items(list), s.expected) << "after " << s.add;
    }
    list.locked = true;
    list.AddRecent("C:\\e");
    list.Truncate(1);
    EXPECT_EQ(Items(list), "c:\\B|C:\\d|C:\\c");  // a locked list stays as it is
    // The same Truncate call that the lock held back now cuts the list to its top entry.
    list.locked = false;
    list.Truncate(1);
    EXPECT_EQ(Items(list), "c:\\B");
    // With a limit of 0, AddRecent keeps nothing: the new path is not held and the entry already
    // there goes too.
    Options().recentFilesCount = 0;
    list.AddRecent("C:\\f");
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(FileListTest, ALimitAbove30StillHolds30) {
    Options().recentFilesCount = 100;
    TFileList list;
    // Of the 40 paths the newest 30 remain, from f39 at the top down to f10.
    for (int i = 0; i < 40; ++i) list.AddRecent("C:\\f" + std::to_string(i));
    EXPECT_EQ(list.Count(), 30);
    EXPECT_EQ(list[0], "C:\\f39");
    TIniFile ini(dir_.Path("w.ini"), true);
    list.Add("C:\\extra");  // even one added behind the list's back is not saved under a 31st name
    list.SaveToStorage(ini);
    EXPECT_EQ(ini.Lines()[0], "Count=30");
    EXPECT_EQ(ini.Lines().Count(), 31);
}

TEST_F(FileListTest, RemoveMissingDropsWhatIsGoneAndKeepsTheCurrentDirectory) {
    SaveStringToFile(dir_.Path("kept.rtf"), "x");
    CreateDirectoryA(dir_.Path("sub").c_str(), nullptr);
    TFileList files;
    files.Add(dir_.Path("gone.rtf"));
    files.Add(dir_.Path("kept.rtf"));
    files.Add(dir_.Path("sub"));  // a folder is not a file
    files.RemoveMissing();
    EXPECT_EQ(Items(files), dir_.Path("kept.rtf"));

    // Taken before the folder list is checked, so the last line can show that testing folders did
    // not leave the program in another directory.
    std::string before = GetCurrentFolder();
    TFileList folders(TFileList::kFolders);
    folders.Add(dir_.Path("sub\\"));
    folders.Add(dir_.Path("gone\\"));
    folders.Add(dir_.Dir());
    folders.RemoveMissing();
    EXPECT_EQ(Items(folders), dir_.Path("sub\\") + "|" + dir_.Dir());
    EXPECT_EQ(GetCurrentFolder(), before);
}

TEST_F(FileListTest, PathsInTheDocumentsFolderAreAbbreviatedWithPercent) {
    // The folder ends in a backslash, which is why a file in it is stored as "%a.rtf" with no
    // separator after the percent sign.
    const std::string docs = GetAppFolder(kAppFolderDocuments);
    ASSERT_FALSE(docs.empty());
    std::string upper = docs;
    // toupper is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the cast through unsigned char.
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string path, stored;
    } cases[] = {
        {docs + "Templates\\Letter.rtf", "%Templates\\Letter.rtf"},
        {upper + "a.rtf", "%a.rtf"},  // compared ignoring case
        {docs, "%"},
        {"D:\\Elsewhere\\b.rtf", "D:\\Elsewhere\\b.rtf"},
        {"C:\\x.rtf", "C:\\x.rtf"},  // not portable: no "%%"
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbbreviatePath(c.path), c.stored) << c.path;
        if (c.stored.starts_with("%")) {
            // The expected path is built from docs and not from c.path: the upper-case case comes
            // back in the folder's own spelling.
            EXPECT_EQ(ExpandAbbreviatedPath(c.stored), docs + c.stored.substr(1));
        }
    }
    EXPECT_EQ(ExpandAbbreviatedPath("C:\\plain"), "C:\\plain");
}

TEST_F(FileListTest, InPortableModePathsOnTheProgramDriveGetDoublePercent) {
    // Portable mode has to be on before the paths below are asked for, since it moves the
    // documents folder to the program's own folder. TearDown undoes it.
    OverrideProgramLocation(dir_.Path("Velmoran.exe"), true);
    const std::string drive = ExtractFileDrive(dir_.Dir());
    ASSERT_EQ(GetAppFolder(kAppFolderDocuments), dir_.Dir());  // the program's own folder
    // This file is also on the program's drive, but the documents folder is the closer match and
    // gives the single percent sign.
    EXPECT_EQ(AbbreviatePath(dir_.Path("doc.rtf")), "%doc.rtf");
    // The double percent sign stands for the drive alone, so the backslash after it stays:
    // "C:\Other\x.rtf" would become "%%\Other\x.rtf".
    EXPECT_EQ(AbbreviatePath(drive + "\\Other\\x.rtf"), "%%\\Other\\x.rtf");
    EXPECT_EQ(AbbreviatePath("Q:\\Other\\x.rtf"), "Q:\\Other\\x.rtf");
    EXPECT_EQ(ExpandAbbreviatedPath("%%\\Other\\x.rtf"), drive + "\\Other\\x.rtf");
    EXPECT_EQ(ExpandAbbreviatedPath("%doc.rtf"), dir_.Path("doc.rtf"));

    // The switch stops new paths from being shortened, but paths already stored with "%%" must
    // still expand.
    SetDriveAbbreviationOff(true);
    EXPECT_EQ(AbbreviatePath(drive + "\\Other\\x.rtf"), drive + "\\Other\\x.rtf");
    EXPECT_EQ(ExpandAbbreviatedPath("%%\\Other\\x.rtf"), drive + "\\Other\\x.rtf");  // whatever the mode

    // A list saved portably comes back whole.
    SetDriveAbbreviationOff(false);
    TFileList list;
    list.Add(dir_.Path("doc.rtf"));
    list.Add(drive + "\\Other\\x.rtf");
    {
        TIniFile ini(dir_.Path("p.ini"), true);
        ini.OpenKey("Recent");
        list.SaveToStorage(ini);
        EXPECT_EQ(ini.Lines()[2], "A=%doc.rtf");
        EXPECT_EQ(ini.Lines()[3], "B=%%\\Other\\x.rtf");
    }
    TIniFile ini(dir_.Path("p.ini"), false);
    ini.OpenKey("Recent");
    TFileList loaded;
    // Loading expands both forms again, so the lists compare as full paths, with the program
    // location still the one used for saving.
    loaded.LoadFromStorage(ini);
    EXPECT_EQ(Items(loaded), Items(list));
}

TEST_F(FileListTest, FixRemovableDrivePathTriesTheProgramDrive) {
    SaveStringToFile(dir_.Path("moved.rtf"), "x");
    const std::string onProgramDrive = dir_.Path("moved.rtf");
    std::string onOldLetter = onProgramDrive;
    // Just the drive letter changes, as when a removable drive comes back under another one. The
    // test relies on Q: not holding this file.
    onOldLetter[0] = 'Q';

    std::string path = onOldLetter;
    FixRemovableDrivePath(path);
    EXPECT_EQ(path, onOldLetter);  // not portable: left alone

    // From here the program counts as portable, and the same path is moved to the program's drive
    // because a file exists there.
    OverrideProgramLocation(dir_.Path("Velmoran.exe"), true);
    path = onOldLetter;
    FixRemovableDrivePath(path);
    EXPECT_EQ(path, onProgramDrive);
    // No such file is on the program's drive either, so the path must keep its old letter.
    std::string missing = "Q:\\no such file.rtf";
    path = missing;
    FixRemovableDrivePath(path);
    EXPECT_EQ(path, missing);
    path = "\\\\server\\share\\x.rtf";
    FixRemovableDrivePath(path);
    EXPECT_EQ(path, "\\\\server\\share\\x.rtf");
    // An empty path has no drive letter to look at or replace, and must come back empty.
    path.clear();
    FixRemovableDrivePath(path);
    EXPECT_EQ(path, "");
}
