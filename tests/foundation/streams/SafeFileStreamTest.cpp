// Files written so that an existing file of the name is never lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/FileBytes.h"
#include "foundation/TestFolder.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/streams/SafeFileStream.h"
#include "foundation/files/TempFiles.h"

namespace {

int FilesIn(const TestFolder& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(dir.Path("*").c_str(), &fd);
    int n = 0;
    if (h == INVALID_HANDLE_VALUE) return 0;
    do n += !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return n;
}

}  // namespace

TEST(SafeFileStream, ANewFileIsWrittenBesideItsNameAndAppearsOnlyWhenCommitted) {
    TestFolder dir;
    {
        TSafeFileStream f(dir.Path("new.bin"));
        EXPECT_NE(f.WorkingName(), dir.Path("new.bin"));
        EXPECT_EQ(ExtractFilePath(f.WorkingName()), dir.Dir());
        f.WriteBuffer("abc", 3);
        EXPECT_FALSE(PathExists(dir.Path("new.bin")));  // a kill now leaves no part of it under its name
    }
    EXPECT_FALSE(PathExists(dir.Path("new.bin")));
    EXPECT_EQ(FilesIn(dir), 0);
    TSafeFileStream f(dir.Path("new.bin"));
    f.WriteBuffer("abc", 3);
    f.MoveTo(1);
    f.WriteBuffer("X", 1);
    f.Commit();
    EXPECT_EQ(ReadBytes(dir.Path("new.bin")), "aXc");
    EXPECT_EQ(f.Write("z", 1), 0);  // done
}

TEST(SafeFileStream, AnExistingFileSurvivesUntilTheCommit) {
    TestFolder dir;
    SaveStringToFile(dir.Path("doc.txt"), "old");
    {
        TSafeFileStream f(dir.Path("doc.txt"));
        EXPECT_NE(f.WorkingName(), dir.Path("doc.txt"));
        EXPECT_EQ(ExtractFilePath(f.WorkingName()), dir.Dir());  // beside the target
        f.WriteBuffer("new content", 11);
        EXPECT_EQ(ReadBytes(dir.Path("doc.txt")), "old");
    }
    EXPECT_EQ(ReadBytes(dir.Path("doc.txt")), "old");
    EXPECT_EQ(FilesIn(dir), 1);
    TSafeFileStream f(dir.Path("doc.txt"));
    f.WriteBuffer("new content", 11);
    f.Commit();
    EXPECT_EQ(ReadBytes(dir.Path("doc.txt")), "new content");
    EXPECT_EQ(FilesIn(dir), 1);
}

TEST(SafeFileStream, FailuresRaiseAndLeaveNothingBehind) {
    TestFolder dir;
    EXPECT_THROW(TSafeFileStream(dir.Path("no folder\\x.txt")), EAbort);
    SaveStringToFile(dir.Path("locked.txt"), "kept");
    HANDLE lock = CreateFileA(dir.Path("locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    {
        TSafeFileStream f(dir.Path("locked.txt"));
        f.WriteBuffer("replacement", 11);
        EXPECT_THROW(f.Commit(), EAbort);
    }
    CloseHandle(lock);
    EXPECT_EQ(ReadBytes(dir.Path("locked.txt")), "kept");
    EXPECT_EQ(FilesIn(dir), 1);
}

// The records of working files: a dead process's working file goes at the next start, a running one's stays, and
// a record never makes anything but a working file go.
TEST(SafeFileStream, AbandonedWorkingFilesAreRemovedAtTheNextStart) {
    TestFolder dir;
    SaveStringToFile(dir.Path("~Vr1A2B.tmp"), "half a document");
    SaveStringToFile(dir.Path("~Vr3C4D.tmp"), "being written now");
    SaveStringToFile(dir.Path("report.doc"), "somebody's document");
    const std::string temp = GetTempFolder();
    // Process ids are multiples of 4: 4094 * 4 + 2 is nobody's.
    const std::string dead = temp + "VrSaving-16378-1.lst", alive = temp + "VrSaving-" +
                                                                       std::to_string(GetCurrentProcessId()) + "-900.lst";
    const std::string wrong = temp + "VrSaving-16378-2.lst";
    SaveStringToFile(dead, dir.Path("~Vr1A2B.tmp"));
    SaveStringToFile(alive, dir.Path("~Vr3C4D.tmp"));
    SaveStringToFile(wrong, dir.Path("report.doc"));
    EXPECT_EQ(RemoveAbandonedWorkingFiles(), 1);
    EXPECT_FALSE(PathExists(dir.Path("~Vr1A2B.tmp")));
    EXPECT_FALSE(PathExists(dead));
    EXPECT_TRUE(PathExists(dir.Path("~Vr3C4D.tmp")));
    EXPECT_TRUE(PathExists(alive));
    EXPECT_TRUE(PathExists(dir.Path("report.doc")));
    EXPECT_FALSE(PathExists(wrong));
    DeleteFileA(alive.c_str());
    // A write in progress is recorded, and its record goes with it.
    {
        TSafeFileStream f(dir.Path("new.bin"));
        f.WriteBuffer("abc", 3);
        EXPECT_EQ(RemoveAbandonedWorkingFiles(), 0);
        EXPECT_TRUE(PathExists(f.WorkingName()));
        f.Commit();
    }
    WIN32_FIND_DATAA fd;
    const std::string mine = temp + "VrSaving-" + std::to_string(GetCurrentProcessId()) + "-*";
    HANDLE h = FindFirstFileA(mine.c_str(), &fd);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "a record outlived its write";
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
}

// Working files always have the one form the start-up clean-up looks for, whatever number they start from (the
// system's temporary names drop leading zeros: "~Vr3a.tmp" was left for ever), and a dead process's working file
// of a shorter form goes too; names of other forms stay whatever a record says.
TEST(SafeFileStream, WorkingFilesHaveOneFormAndLeftOnesOfAnyWorkingFormGo) {
    TestFolder dir;
    {
        std::vector<std::unique_ptr<TSafeFileStream>> writes;
        for (int i = 0; i < 40; ++i) writes.push_back(std::make_unique<TSafeFileStream>(dir.Path("w.bin")));
        for (const auto& w : writes) {
            const std::string name = ExtractFileName(w->WorkingName());
            EXPECT_EQ(name.size(), 11u) << name;
            EXPECT_TRUE(IsWorkingFileName(name)) << name;
        }
    }
    EXPECT_EQ(FilesIn(dir), 0);
    struct TCase {
        const char* name;
        bool removed;
    };
    const TCase cases[] = {{"~Vr3a.tmp", true},  {"~Vr1.tmp", true},      {"~VrBEEF.tmp", true},
                           {"~Vr0f0F.TMP", true}, {"~VrXYZW.tmp", false},  {"~Vr12345.tmp", false},
                           {"~Vr.tmp", false},    {"~Vr3a.tmp.doc", false}, {"Vr3a.tmp", false}};
    const std::string temp = GetTempFolder();
    int record = 100;
    int expected = 0;
    for (const TCase& c : cases) {
        SaveStringToFile(dir.Path(c.name), "half a document");
        // Process ids are multiples of 4: 4094 * 4 + 2 is nobody's.
        SaveStringToFile(temp + "VrSaving-16378-" + std::to_string(++record) + ".lst", dir.Path(c.name));
        expected += c.removed;
    }
    EXPECT_EQ(RemoveAbandonedWorkingFiles(), expected);
    for (const TCase& c : cases) EXPECT_EQ(PathExists(dir.Path(c.name)), !c.removed) << c.name;
}
