// File names at the file system's edge: every name round-trips between the wide API and the program's 8-bit form,
// code-page names stay code-page text, and files made and found by such names are the same files.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

namespace {

const std::wstring kReport = L"\u041E\u0442\u0447\u0451\u0442 \U0001F4C4.rtf";            // a report, a page
const std::string kReportUtf8 = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 \xF0\x9F\x93\x84.rtf";

}  // namespace

TEST(FileNames, EveryNameRoundTripsAndCodePageNamesStayCodePageText) {
    struct TCase {
        const char* what;
        std::wstring wide;
        std::string narrow;
        bool utf8;
    } cases[] = {
        {"ASCII", L"C:\\Docs\\plain.rtf", "C:\\Docs\\plain.rtf", false},
        {"code page", L"C:\\Docs\\caf\u00E9.rtf", "C:\\Docs\\caf\xE9.rtf", false},
        {"Cyrillic and emoji", L"C:\\Docs\\" + kReport, "C:\\Docs\\" + kReportUtf8, true},
        {"CJK", L"\u6587\u66F8.txt", "\xE6\x96\x87\xE6\x9B\xB8.txt", true},
        {"empty", L"", "", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.narrow, NarrowFileName(c.wide)) << c.what;
        EXPECT_EQ(c.wide, WideFileName(c.narrow)) << c.what;
        EXPECT_EQ(c.utf8, IsUtf8FileName(c.narrow)) << c.what;
    }
    // Code-page text that happens to read as UTF-8 is kept as the name it stands for.
    const std::wstring lookalike = L"\u00C3\u00A9.txt";
    EXPECT_EQ(lookalike, WideFileName(NarrowFileName(lookalike)));
}

TEST(FileNames, AFileMadeByItsUtf8NameIsFoundByItsWideNameAndMadeAbsolute) {
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + kReportUtf8;
    SaveStringToFile(path, "text");
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(4, GetFileSizeByName(path));
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((WideFileName(folder) + L"*.rtf").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(kReport, std::wstring(found.cFileName));
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    SetCurrentDirectoryW(WideFileName(folder).c_str());
    EXPECT_EQ(path, FullFileName(kReportUtf8));
    SetCurrentDirectoryW(current);
    EXPECT_EQ("", FullFileName(""));
    DeleteFolderTree(folder);
}
