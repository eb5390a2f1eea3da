// File and path helpers: sizes above 2 GB, safe comparison, times, the removable-drive test and
// the texts shown to the user.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>

#include "foundation/TestFolder.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"

namespace {

// Makes a file of the given size without writing data: the pointer is moved to size and the end of
// the file set there. It returns void because the ASSERT macros need that, and a failed ASSERT
// leaves this helper but not the test that called it.
void MakeSparseFile(const std::string& name, int64_t size) {
    HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER pos;
    pos.QuadPart = size;
    ASSERT_TRUE(SetFilePointerEx(h, pos, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(h));
    CloseHandle(h);
}

}  // namespace

TEST(Files, FormatFileSize) {
    // The decimal separator is taken from the settings, while the expected texts use a space
    // between thousands whatever the settings say. The old thousand separator is kept to check at
    // the end that formatting did not change it.
    const char dec = FormatSettings().decimalSeparator;
    const char thousands = FormatSettings().thousandSeparator;
    // The cases sit on the limits. 65534 is still shown in bytes, and 65535 becomes 64 KB. 1048576
    // is a whole megabyte, but one byte more is shown as 1 024 KB. 16777215 is one byte short of
    // 16 MB and gets two decimals, which round it up to 16.00.
    struct Case {
        int64_t n;
        std::string expected;
    } cases[] = {
        {0, "0 bytes"},
        {1000, "1 000 bytes"},
        {65534, "65 534 bytes"},
        {65535, "64 KB"},
        {1048576, "1 MB"},
        {1048577, "1 024 KB"},
        {5 * 1048576, "5 MB"},
        {16777215, std::string("16") + dec + "00 MB"},
        {3LL << 30, std::string("3 072") + dec + "00 MB"},  // above 32 bits
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFileSize(c.n), c.expected) << c.n;
    EXPECT_EQ(FormatSettings().thousandSeparator, thousands);  // restored
}

TEST(Files, SizesAbove2GBAreNotTruncated) {
    TestFolder dir;
    const std::string name = dir.Path("big.bin");
    // The size is 5368709127 bytes. Cut to 32 bits it would read as 1073741831, so a lost high
    // half shows up in the checks below.
    MakeSparseFile(name, (5LL << 30) + 7);
    EXPECT_EQ(GetFileSizeByName(name), (5LL << 30) + 7);
    EXPECT_GE(GetFileSizeOnDisk(name), (5LL << 30) + 7);
    // 5 GB is 5 120 MB, and the 7 extra bytes vanish in the two decimals.
    EXPECT_EQ(GetFileSizeText(name), std::string("5 120") + FormatSettings().decimalSeparator + "00 MB");
    // -1 marks a missing file, so it cannot be confused with 0 for an empty one.
    EXPECT_EQ(GetFileSizeByName(dir.Path("missing")), -1);
}

TEST(Files, SizeOnDiskIsWholeClusters) {
    TestFolder dir;
    SaveStringToFile(dir.Path("one.txt"), "x");
    SaveStringToFile(dir.Path("empty.txt"), "");
    EXPECT_EQ(GetFileSizeByName(dir.Path("one.txt")), 1);
    int64_t onDisk = GetFileSizeOnDisk(dir.Path("one.txt"));
    EXPECT_GE(onDisk, 1);
    // Cluster sizes are multiples of 512 bytes, so the test holds without knowing the cluster size
    // of the temporary drive.
    EXPECT_EQ(onDisk % 512, 0);
    EXPECT_EQ(GetFileSizeOnDisk(dir.Path("empty.txt")), 0);
    EXPECT_EQ(GetFileSizeOnDisk(dir.Path("missing")), -1);
}

TEST(Files, FileBytesEqualComparesOverTheFirstFilesLength) {
    TestFolder dir;
    // The files are large and "changed" differs just in its last byte, 199999, so a comparison
    // that stops after a first block would wrongly find them equal.
    std::string big(200000, 'a');
    big[150000] = 'b';
    SaveStringToFile(dir.Path("a"), big);
    SaveStringToFile(dir.Path("same"), big);
    std::string changed = big;
    changed[199999] = 'c';
    SaveStringToFile(dir.Path("changed"), changed);
    SaveStringToFile(dir.Path("shorter"), big.substr(0, 100000));
    SaveStringToFile(dir.Path("longer"), big + "tail");
    SaveStringToFile(dir.Path("empty"), "");
    // FileBytesEqual depends on the order of its arguments: "a" against "longer" is true because
    // the extra tail is not looked at, and "empty" matches "a" but not the other way round.
    // SameFileContent also needs equal lengths.
    struct Case {
        const char* a;
        const char* b;
        bool bytesEqual, sameContent;
    } cases[] = {
        {"a", "same", true, true},     {"a", "changed", false, false}, {"a", "shorter", false, false},
        {"a", "longer", true, false},  {"a", "empty", false, false},   {"empty", "a", true, false},
        {"empty", "empty", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileBytesEqual(dir.Path(c.a), dir.Path(c.b)), c.bytesEqual) << c.a << " " << c.b;
        EXPECT_EQ(SameFileContent(dir.Path(c.a), dir.Path(c.b)), c.sameContent) << c.a << " " << c.b;
    }
    // The two differ on missing files: FileBytesEqual raises, while SameFileContent answers false,
    // even when neither file exists.
    EXPECT_THROW(FileBytesEqual(dir.Path("a"), dir.Path("missing")), EAbort);
    EXPECT_FALSE(SameFileContent(dir.Path("missing"), dir.Path("missing too")));
}

TEST(Files, OpeningCreatingAndRewinding) {
    TestFolder dir;
    const std::string name = dir.Path("f.txt");
    // Nothing has created the file yet, so this shows that opening does not create it.
    EXPECT_EQ(OpenFileSequential(name, GENERIC_READ, FILE_SHARE_READ), InvalidFileHandle());
    void* h = CreateFileAlways(name);
    ASSERT_NE(h, InvalidFileHandle());
    DWORD done = 0;
    WriteFile(h, "hello", 5, &done, nullptr);
    // After the write the position is 5, at the end of the file. Without the rewind the read would
    // return no bytes and buf would stay empty.
    ASSERT_TRUE(RewindFileHandle(h));
    // Eight zeroed bytes take the five read and still end in a zero, which EXPECT_STREQ needs.
    char buf[8] = {};
    ReadFile(h, buf, 5, &done, nullptr);
    EXPECT_STREQ(buf, "hello");
    CloseHandle(h);
    h = CreateFileAlways(name);  // truncates
    CloseHandle(h);
    EXPECT_EQ(GetFileSizeByName(name), 0);
    h = OpenFileSequential(name, GENERIC_READ, FILE_SHARE_READ);
    EXPECT_NE(h, InvalidFileHandle());
    CloseHandle(h);
    EXPECT_FALSE(RewindFileHandle(InvalidFileHandle()));
}

TEST(Files, FileTimesHaveTwoSecondSteps) {
    TestFolder dir;
    const std::string name = dir.Path("t.txt");
    SaveStringToFile(name, "x");
    SYSTEMTIME st = {};
    st.wYear = 2021;
    st.wMonth = 5;
    st.wDay = 6;
    st.wHour = 7;
    st.wMinute = 8;
    st.wSecond = 9;
    FILETIME local, utc;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &local));
    // The time in st is meant as local time, but SetFileTime takes UTC.
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    HANDLE h = CreateFileA(name.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(h, &utc, nullptr, &utc));
    CloseHandle(h);
    // The 9 seconds set above are expected as 8, since the time is cut down to an even second.
    const TDateTime expected = EncodeDate(2021, 5, 6) + EncodeTime(7, 8, 8, 0);
    // The unit is a day, so 1e-9 is less than a tenth of a millisecond: room for floating-point
    // error but not for a wrong second.
    EXPECT_NEAR(GetFileModifiedTime(name), expected, 1e-9);
    EXPECT_NEAR(GetFileCreationTime(name), expected, 1e-9);
    // A missing file gives the current time.
    EXPECT_NEAR(GetFileModifiedTime(dir.Path("missing")), Now(), 5.0 / 86400);
}

TEST(Files, DateTimeToSecondsCountsFromTheTimeStampOrigin) {
    // Day 0 of TDateTime, 1899-12-30, is day 693594 of this count, and 0001-01-01 is day 1, hence
    // 86400. Milliseconds are cut off, so 1.999 s counts as 1. In a negative value the fraction
    // still runs forward from midnight: -1.25 is day -1 plus 0.25, which gives 693593 days and
    // 21600 seconds.
    struct Case {
        TDateTime t;
        int64_t expected;
    } cases[] = {
        {0, 693594LL * 86400},
        {EncodeDate(1, 1, 1), 86400},
        {EncodeDate(1899, 12, 30) + EncodeTime(0, 0, 1, 999), 693594LL * 86400 + 1},
        {EncodeDate(2000, 1, 1) + EncodeTime(12, 0, 0, 0), (693594LL + 36526) * 86400 + 43200},
        {-1.25, 693593LL * 86400 + 21600},  // 1899-12-29 06:00
    };
    for (const Case& c : cases) EXPECT_EQ(DateTimeToSeconds(c.t), c.expected) << c.t;
}

TEST(Files, PathParts) {
    // The drive of a network path is server and share together, yet its folder and name are split
    // at the last backslash, so "\\srv\share" has the name "share". A folder keeps its ending
    // backslash or colon. RemoveFileExt cuts at the last dot of the name: "x.tar.gz" gives
    // "x.tar", and the dot in "C:\a.b\c" is left alone.
    struct Case {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
        const char* noExt;
    } cases[] = {
        {"C:\\a\\b.txt", "C:", "C:\\a\\", "b.txt", "C:\\a\\b"},
        {"C:b.txt", "C:", "C:", "b.txt", "C:b"},
        {"\\\\srv\\share\\x\\y.rtf", "\\\\srv\\share", "\\\\srv\\share\\x\\", "y.rtf", "\\\\srv\\share\\x\\y"},
        {"\\\\srv\\share", "\\\\srv\\share", "\\\\srv\\", "share", "\\\\srv\\share"},
        {"name", "", "", "name", "name"},
        {"C:\\a.b\\c", "C:", "C:\\a.b\\", "c", "C:\\a.b\\c"},
        {"x.tar.gz", "", "", "x.tar.gz", "x.tar"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFileDrive(c.path), c.drive) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
        EXPECT_EQ(RemoveFileExt(c.path), c.noExt) << c.path;
    }
}

TEST(Files, RemoveInvalidFileNameChars) {
    // Forbidden characters are dropped with nothing put in their place, so the space after the
    // colon is the one that remains in "1 Why".
    EXPECT_EQ(RemoveInvalidFileNameChars("Chapter 1: Why? <Draft>"), "Chapter 1 Why Draft");
    EXPECT_EQ(RemoveInvalidFileNameChars("a\"b*c/d:e<f>g?h\\i|j"), "abcdefghij");
    // Control characters and bytes above 127 stay.
    EXPECT_EQ(RemoveInvalidFileNameChars("tab\there \xE9t\xE9"), "tab\there \xE9t\xE9");
}

TEST(Files, EscapeMenuCaption) {
    // Menus read a single "&" as the mark of an access key, so each is doubled. A caption of just
    // "-" would become a separator line and gets a space after it; "--" is not a separator and
    // stays.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"A&B", "A&&B"}, {"-", "- "}, {"--", "--"}, {"&&", "&&&&"}, {"", ""}, {"- &", "- &&"}};
    for (const Case& c : cases) EXPECT_EQ(EscapeMenuCaption(c.in), c.out) << c.in;
}

TEST(Files, ShortenPathToWidth) {
    TOptionsScope options;
    // Counts every character as one unit wide, so the widths in the cases are plain character
    // counts: the first path is 23 characters long and just fits.
    auto oneEach = [](const std::string& s) { return static_cast<int>(s.size()); };
    // Folders give way before the name does. At width 20 the result is 19 characters long, and at
    // 15 the first folder goes too and the text fits exactly. A name still too long is cut in the
    // middle: 8 characters, three dots and 9 more fill a width of 20.
    struct Case {
        bool fullPaths;
        const char* path;
        int width;
        const char* expected;
    } cases[] = {
        {true, "C:\\aaa\\bbb\\ccc\\name.rtf", 23, "C:\\aaa\\bbb\\ccc\\name.rtf"},
        {false, "C:\\aaa\\bbb\\ccc\\name.rtf", 23, "name.rtf"},
        {false, "C:\\aaa\\bbb\\", 11, "C:\\aaa\\bbb\\"},  // a folder path is shown whole
        {true, "C:\\aaa\\bbb\\ccc\\name.rtf", 20, "C:\\aaa\\...\\name.rtf"},  // middle folders go first
        {true, "C:\\aaa\\bbb\\ccc\\name.rtf", 15, "C:\\...\\name.rtf"},       // then the first folder
        {true, "\\\\server\\share\\folder\\file.rtf", 22, "\\\\server\\...\\file.rtf"},
        {false, "C:\\x\\averyveryverylongfilename.rtf", 20, "averyver...ename.rtf"},
        {true, "C:\\aaa\\bbb\\ccc\\averyveryverylongfilename.rtf", 25, "C:\\...\\averyve...name.rtf"},
        {true, "C:\\short.rtf", 3, "C:\\short.rtf"},  // names under 11 characters are never cut
    };
    for (const Case& c : cases) {
        Options().showFullPaths = c.fullPaths;
        EXPECT_EQ(ShortenPathToWidth(c.path, oneEach, c.width), c.expected) << c.path << " in " << c.width;
    }
}

TEST(Files, ShortenPathToWidthOnADeviceContext) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TOptionsScope options;
    Options().showFullPaths = true;
    const std::string path = "C:\\Users\\Somebody\\Documents\\Reports\\Quarterly\\The annual report of 2023.rtf";
    SIZE whole = {};
    GetTextExtentPoint32A(dc, path.c_str(), static_cast<int>(path.size()), &whole);
    // Half the full width forces a cut. Pixel widths depend on the font, so the checks look at the
    // fit, the dots and both ends of the text and not at an exact result.
    const int width = whole.cx / 2;
    std::string shortened = ShortenPathToWidth(path, dc, width);
    SIZE got = {};
    GetTextExtentPoint32A(dc, shortened.c_str(), static_cast<int>(shortened.size()), &got);
    EXPECT_LE(got.cx, width) << shortened;
    EXPECT_NE(shortened.find("..."), std::string::npos);
    EXPECT_TRUE(shortened.starts_with("C:\\")) << shortened;
    EXPECT_TRUE(shortened.ends_with(".rtf")) << shortened;
    EXPECT_EQ(ShortenPathToWidth(path, dc, whole.cx), path);
    // A device context should have its original font back before it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(Files, TheCurrentDirectoryStackRestoresEvenWhenAnExceptionLeaves) {
    TestFolder dir;
    const std::string before = GetCurrentFolder();
    ASSERT_EQ(before.back(), '\\');
    try {
        // The scope object has to live inside the try block, so that unwinding destroys it before
        // the check after the handler. If the program stayed in dir, Windows would also refuse to
        // remove that folder when the test ends.
        TCurrentDirScope keep;
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Dir().c_str()));
        EXPECT_EQ(GetCurrentFolder(), dir.Dir());
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GetCurrentFolder(), before);
    PopCurrentDir();  // an empty stack: nothing happens
    EXPECT_EQ(GetCurrentFolder(), before);
}

TEST(Files, FixedAndNetworkDrivesAreNotRemovable) {
    EXPECT_FALSE(IsRemovableDrive("C:\\windows\\x.txt"));
    EXPECT_FALSE(IsRemovableDrive("c:\\other"));  // the cached answer, case ignored
    EXPECT_FALSE(IsRemovableDrive("\\\\server\\share\\x.txt"));
    // A relative or empty path names no drive, and the answer for it is false.
    EXPECT_FALSE(IsRemovableDrive("relative\\x.txt"));
    EXPECT_FALSE(IsRemovableDrive(""));
}

TEST(Files, ExistenceTestsAndShellNormalisedPaths) {
    TestFolder dir;
    SaveStringToFile(dir.Path("f.txt"), "x");
    EXPECT_TRUE(FileExists(dir.Path("f.txt")));
    // Dir() exists but is a folder, so FileExists denies it while PathExists accepts it.
    EXPECT_FALSE(FileExists(dir.Dir()));
    EXPECT_TRUE(PathExists(dir.Dir()));
    EXPECT_FALSE(PathExists(dir.Path("none")));
    std::string normal = GetShellNormalizedPath(dir.Path("f.txt"));
    // The shell may return the path in another letter case, so case is ignored. The lengths of -1
    // mean zero-terminated strings, and equality is reported as CSTR_EQUAL, not as 0.
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, normal.c_str(), -1, dir.Path("f.txt").c_str(), -1),
              CSTR_EQUAL)
        << normal;
    EXPECT_EQ(GetShellNormalizedPath(""), "");
}
