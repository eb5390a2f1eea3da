// Files written so that an existing file of the name is never lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "FileBytes.h"
#include "TestFolder.h"
#include "foundation/Errors.h"
#include "foundation/Files.h"
#include "foundation/SafeFileStream.h"

namespace {

// Counts the entries of dir that are not folders. "." and ".." carry the directory attribute, so
// they drop out without a name test. The tests compare the result with 1 to show that no working
// file is left beside the target.
int FilesIn(const TestFolder& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(dir.Path("*").c_str(), &fd);
    int n = 0;
    if (h == INVALID_HANDLE_VALUE) return 0;
    // The negated flag test adds 1 for a file and 0 for a folder. The body runs before
    // FindNextFileA because FindFirstFileA has already filled fd with the first entry.
    do n += !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return n;
}

}  // namespace

TEST(SafeFileStream, ANewFileIsWrittenInPlaceAndRemovedUnlessCommitted) {
    TestFolder dir;
    {
        // The block ends this stream without a Commit, so its destructor has to have run before
        // the file's absence is checked.
        TSafeFileStream f(dir.Path("new.bin"));
        EXPECT_EQ(f.WorkingName(), dir.Path("new.bin"));
        f.WriteBuffer("abc", 3);
    }
    EXPECT_FALSE(PathExists(dir.Path("new.bin")));
    TSafeFileStream f(dir.Path("new.bin"));
    f.WriteBuffer("abc", 3);
    // Moving to offset 1 makes the next write replace the "b" of "abc", so the result is "aXc"
    // with its length still 3.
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
    // Share mode 0 refuses other opens of the file while this handle lives, which is what makes
    // the Commit below fail.
    HANDLE lock = CreateFileA(dir.Path("locked.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    {
        TSafeFileStream f(dir.Path("locked.txt"));
        f.WriteBuffer("replacement", 11);
        EXPECT_THROW(f.Commit(), EAbort);
    }
    // The handle is released before ReadBytes has to open the file and before the TestFolder
    // destructor has to delete it.
    CloseHandle(lock);
    EXPECT_EQ(ReadBytes(dir.Path("locked.txt")), "kept");
    EXPECT_EQ(FilesIn(dir), 1);
}
