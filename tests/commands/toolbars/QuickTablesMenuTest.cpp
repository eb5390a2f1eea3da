// The quick tables drop-down without the program: which files of the folder it lists, the fading foot of a
// preview, the columns and the "More..." of a long list, and previews made again only when the files change.
#include "commands/toolbars/QuickTablesMenu.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "graphics/Bitmap.h"

namespace quicktablesmenutest {

std::vector<std::string> Names(const std::vector<TQuickTableFile>& files) {
    std::vector<std::string> names;
    for (const TQuickTableFile& file : files) names.push_back(file.name);
    return names;
}

TEST(QuickTablesMenuTest, ListsTheDocumentFilesOfTheFolderByNameOnce) {
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    for (const char* name : {"beta.docx", "Alpha.rtf", "gamma.DOC", "notes.txt", "delta.rtf.bak", "Zeta.Rtf"})
        SaveStringToFile(folder + name, "{\\rtf1 x}");
    ForceFolder(folder + "sub.rtf");  // a folder, whatever its name
    const std::vector<TQuickTableFile> files = ListQuickTableFiles(folder);
    // "*.doc" alone would have found beta.docx as well: it is there once.
    EXPECT_EQ(Names(files), (std::vector<std::string>{"Alpha.rtf", "beta.docx", "gamma.DOC", "Zeta.Rtf"}));
    EXPECT_TRUE(ListQuickTableFiles(folder + "missing\\").empty());
    EXPECT_TRUE(ListQuickTableFiles("").empty());
    DeleteFolderTree(folder);
}

TEST(QuickTablesMenuTest, AFileWrittenAgainHasAnotherTime) {
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    SaveStringToFile(folder + "t.rtf", "{\\rtf1 x}");
    const std::vector<TQuickTableFile> before = ListQuickTableFiles(folder);
    ASSERT_EQ(before.size(), 1u);
    HANDLE file = CreateFileA((folder + "t.rtf").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written{};
    GetFileTime(file, nullptr, nullptr, &written);
    ULARGE_INTEGER t{{written.dwLowDateTime, written.dwHighDateTime}};
    t.QuadPart += 10'000 * 1234;  // 1.234 s later
    written = FILETIME{t.LowPart, t.HighPart};
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    const std::vector<TQuickTableFile> after = ListQuickTableFiles(folder);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ((after[0].time - before[0].time + 86'400'000u) % 86'400'000u, 1234u);
    DeleteFolderTree(folder);
}

// One pixel column of 100 rows, black on a page colour whose bytes differ.
TEST(QuickTablesMenuTest, TheLastFortyRowsFadeTowardsThePageColour) {
    constexpr uint32_t kPage = 0x336699;  // blue 0x33, green 0x66, red 0x99
    std::vector<uint8_t> pixels(3 * 100, 0);
    std::vector<uint8_t*> rows;
    for (int y = 0; y < 100; ++y) rows.push_back(pixels.data() + 3 * y);
    FadePreviewBottom(rows.data(), 1, 100, kPage);
    struct Case {
        int row;
        int keep;  // fortieths of the difference kept
    };
    for (const Case c : {Case{0, 40}, Case{59, 40}, Case{60, 39}, Case{79, 20}, Case{98, 1}, Case{99, 0}}) {
        const uint8_t* p = rows[c.row];
        EXPECT_EQ(p[0], 0x33 - 0x33 * c.keep / 40) << "blue of row " << c.row;
        EXPECT_EQ(p[1], 0x66 - 0x66 * c.keep / 40) << "green of row " << c.row;
        EXPECT_EQ(p[2], 0x99 - 0x99 * c.keep / 40) << "red of row " << c.row;
    }
    // A pixel brighter than the page comes down to it as well.
    std::vector<uint8_t> white(3, 0xFF);
    uint8_t* whiteRow[] = {white.data()};
    FadePreviewBottom(whiteRow, 1, 1, kPage);
    EXPECT_EQ(white, (std::vector<uint8_t>{0x33, 0x66, 0x99}));
}

TEST(QuickTablesMenuTest, LongListsTakeColumnsAndMoreWhenTheScreenIsTooNarrow) {
    struct Case {
        int32_t files, usable, screenWidth;
        int32_t shown;
        bool edit, more;
        std::vector<int32_t> starts;
    };
    // An item is 134 pixels high: 900 pixels hold 6 rows; 1280 pixels hold 5 columns.
    const Case cases[] = {
        {0, 900, 1280, 0, false, false, {}},             // nothing: the drop-down says "(Empty)"
        {2, 900, 1280, 2, true, false, {}},              // one column with the edit item
        {12, 900, 1280, 12, true, false, {5, 10}},       // 13 items in 3 even columns
        {29, 900, 1280, 29, true, false, {6, 12, 18, 24}},  // 5 full columns: still all of them
        {30, 900, 1280, 29, false, true, {6, 12, 18, 24}},  // a sixth column: the edit item goes, "More..." ends
        {40, 900, 1280, 29, false, true, {6, 12, 18, 24}},
        {7, 900, 300, 5, false, true, {}},               // room for one column only
        {3, 100, 1280, 3, true, false, {1, 2, 3}},       // not one row fits: one item a column
    };
    for (const Case& c : cases) {
        const TQuickTableLayout layout = QuickTableMenuLayout(c.files, c.usable, c.screenWidth);
        EXPECT_EQ(layout.files, c.shown) << c.files << " files";
        EXPECT_EQ(layout.editItem, c.edit) << c.files << " files";
        EXPECT_EQ(layout.moreItem, c.more) << c.files << " files";
        EXPECT_EQ(layout.columnStarts, c.starts) << c.files << " files";
    }
}

TEST(QuickTablesMenuTest, PreviewsAreMadeAgainOnlyWhenNamesOrTimesChange) {
    int rendered = 0;
    std::vector<std::string> paths;
    const TQuickTablePreviews::TRenderer render = [&](const std::string& path) -> std::unique_ptr<TBitmap> {
        ++rendered;
        paths.push_back(path);
        if (path.find("broken") != std::string::npos) return nullptr;
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(2, 2);
        return bitmap;
    };
    TQuickTablePreviews previews;
    const std::vector<TQuickTableFile> two{{"a.rtf", 100}, {"broken.rtf", 200}};
    EXPECT_TRUE(previews.Refresh("C:\\T\\", two, render));
    EXPECT_EQ(rendered, 2);
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\T\\a.rtf", "C:\\T\\broken.rtf"}));
    EXPECT_NE(previews.Preview(0), nullptr);
    EXPECT_EQ(previews.Preview(1), nullptr) << "a file that cannot be read has no preview";
    EXPECT_EQ(previews.Preview(2), nullptr);

    EXPECT_FALSE(previews.Refresh("C:\\T\\", two, render));
    EXPECT_EQ(rendered, 2) << "the same files: the previews are kept";

    struct Change {
        const char* what;
        std::string folder;
        std::vector<TQuickTableFile> files;
    };
    const Change changes[] = {
        {"a time", "C:\\T\\", {{"a.rtf", 101}, {"broken.rtf", 200}}},
        {"a name", "C:\\T\\", {{"b.rtf", 101}, {"broken.rtf", 200}}},
        {"a file more", "C:\\T\\", {{"b.rtf", 101}, {"broken.rtf", 200}, {"c.rtf", 5}}},
        {"another folder", "C:\\U\\", {{"b.rtf", 101}, {"broken.rtf", 200}, {"c.rtf", 5}}},
        {"no file", "C:\\U\\", {}},
    };
    for (const Change& change : changes) {
        rendered = 0;
        EXPECT_TRUE(previews.Refresh(change.folder, change.files, render)) << change.what;
        EXPECT_EQ(rendered, static_cast<int>(change.files.size())) << change.what;
        EXPECT_EQ(previews.Files(), change.files) << change.what;
    }
    // An empty folder listed once is not listed as new again.
    EXPECT_FALSE(previews.Refresh("C:\\U\\", {}, render));
}

}  // namespace quicktablesmenutest
