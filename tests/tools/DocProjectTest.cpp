// Project files: which texts are projects, the documents a text lists (the first 100 lines, bare names in the
// project's folder, the move to the project's drive), the text written for open documents, a write that leaves
// an unchanged file alone, and the reported failures.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "tools/DocProject.h"

namespace {

std::set<std::string> gFiles;
// The comparison is exact and case-sensitive, so each case must spell its paths just as
// ProjectEntries builds them.
bool Listed(const std::string& path) {
    return gFiles.count(path) != 0;
}

std::vector<std::string> gBoxes;
std::vector<int> gAnswers;
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    // With no answers left the box is cancelled, so an unexpected extra box ends a retry loop
    // instead of repeating it forever.
    if (gAnswers.empty()) return mrCancel;
    const int answer = gAnswers.front();
    gAnswers.erase(gAnswers.begin());
    return answer;
}

std::vector<std::string> Paths(const std::vector<TProjectEntry>& entries) {
    std::vector<std::string> paths;
    // The active document gets the same leading star that marks it in a project's text, so one
    // string checks both the path and the mark.
    for (const TProjectEntry& e : entries) paths.push_back((e.active ? "*" : "") + e.path);
    return paths;
}

}  // namespace

TEST(DocProject, OnlyTextWithoutControlCharactersButLineBreaksIsAProject) {
    const struct {
        // A std::string with an explicit length keeps the zero byte in the fifth case; a plain C
        // string would end after "a" and pass as a project.
        std::string text;
        bool project;
    } cases[] = {{"", true}, {"C:\\a.rtf\r\n*C:\\b.rtf", true}, {"a.rtf\nb.rtf\rc.rtf", true},
                 {"a.rtf\tb.rtf", false}, {std::string("a\0b", 3), false}, {"\x1A", false}};
    for (const auto& c : cases) EXPECT_EQ(c.project, IsProjectText(c.text)) << c.text;
}

TEST(DocProject, TheListedDocuments) {
    // In the second case neither file is on D: but both are on E:, so both paths change drive. In
    // the last case only a.rtf is on E:, so neither path moves, and both are kept although the
    // files are missing.
    const struct {
        const char* what;
        std::string text;
        std::set<std::string> files;
        std::vector<std::string> expected;
    } cases[] = {
        {"marked, bare and empty lines", "D:\\docs\\a.rtf\r\n\r\n*b.rtf\n", {"D:\\docs\\a.rtf", "E:\\p\\b.rtf"},
         {"D:\\docs\\a.rtf", "*E:\\p\\b.rtf"}},
        {"copied with its documents to the project's drive", "D:\\docs\\a.rtf\r\n*D:\\docs\\b.rtf",
         {"E:\\docs\\a.rtf", "E:\\docs\\b.rtf"}, {"E:\\docs\\a.rtf", "*E:\\docs\\b.rtf"}},
        {"nothing missing: no move", "D:\\docs\\a.rtf", {"D:\\docs\\a.rtf", "E:\\docs\\a.rtf"}, {"D:\\docs\\a.rtf"}},
        {"not all on the project's drive: no move", "D:\\docs\\a.rtf\r\nD:\\docs\\b.rtf", {"E:\\docs\\a.rtf"},
         {"D:\\docs\\a.rtf", "D:\\docs\\b.rtf"}},
    };
    for (const auto& c : cases) {
        // Listed answers from this set, so it has to be filled before ProjectEntries runs.
        gFiles = c.files;
        // The project's path supplies both the folder for bare names, E:\p\, and the drive for a
        // move, E:.
        EXPECT_EQ(c.expected, Paths(ProjectEntries(c.text, "E:\\p\\set.vdpr", Listed))) << c.what;
    }
}

TEST(DocProject, OnlyTheFirstHundredLinesAreTaken) {
    std::string text;
    // The names run from 0 to 149, so the hundredth line taken is 99.rtf.
    for (int i = 0; i < 150; ++i) text += "C:\\d\\" + std::to_string(i) + ".rtf\r\n";
    // No file exists here, which shows that missing documents still count as entries.
    gFiles.clear();
    const std::vector<TProjectEntry> entries = ProjectEntries(text, "C:\\d\\p.vdpr", Listed);
    ASSERT_EQ(100u, entries.size());
    EXPECT_EQ("C:\\d\\99.rtf", entries.back().path);
}

TEST(DocProject, TheTextOfOpenDocuments) {
    // Line breaks stand only between entries, with none after the last.
    EXPECT_EQ("C:\\a.rtf\r\n*C:\\b.doc\r\nC:\\c.docx",
              ProjectText({{"C:\\a.rtf", false}, {"C:\\b.doc", true}, {"C:\\c.docx", false}}));
    EXPECT_EQ("", ProjectText({}));
    // What is written reads back as the same list.
    gFiles.clear();
    const std::vector<TProjectEntry> back = ProjectEntries(ProjectText({{"C:\\a.rtf", false}, {"C:\\b.doc", true}}),
                                                           "C:\\p.vdpr", Listed);
    EXPECT_EQ((std::vector<std::string>{"C:\\a.rtf", "*C:\\b.doc"}), Paths(back));
}

TEST(DocProject, AnUnchangedProjectIsNotWrittenAgain) {
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "p.vdpr";
    ASSERT_TRUE(TDocProject::WriteText(path, "C:\\a.rtf"));
    FILETIME before{}, after{};
    // ASSERT macros need a function returning void, so the time is handed back through the
    // reference.
    auto writeTime = [&](FILETIME& t) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
        t = data.ftLastWriteTime;
    };
    // An old time on the file: a write would make it new.
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME old{0x10000000, 0x01D00000};
    SetFileTime(h, nullptr, nullptr, &old);
    CloseHandle(h);
    // The time is read back from the file and not taken from old, so any rounding by the file
    // system affects both sides of the comparison alike.
    writeTime(before);
    ASSERT_TRUE(TDocProject::WriteText(path, "C:\\a.rtf"));
    writeTime(after);
    EXPECT_EQ(0, CompareFileTime(&before, &after));
    // A different text must change the time; this proves that the equal times above really mean no
    // write took place.
    ASSERT_TRUE(TDocProject::WriteText(path, "C:\\b.rtf"));
    writeTime(after);
    EXPECT_NE(0, CompareFileTime(&before, &after));

    TDocProject project;
    std::string text;
    EXPECT_TRUE(project.LoadFromFile(path, text));
    EXPECT_EQ("C:\\b.rtf", text);
    // Path is set by a successful load; the failing load in the next test leaves it empty.
    EXPECT_EQ(path, project.Path);
    DeleteFolderTree(folder);
}

TEST(DocProject, FailuresAreReported) {
    TSeamScope<TAskUserServices> boxes({Answer});
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    // The folder "gone" is never made, so opening and writing both fail at this path.
    const std::string missing = folder + "gone\\p.vdpr";

    gBoxes.clear();
    TDocProject project;
    std::string text;
    EXPECT_FALSE(project.LoadFromFile(missing, text));
    EXPECT_EQ(std::vector<std::string>{"Cannot open file \"" + missing + "\"."}, gBoxes);
    EXPECT_TRUE(project.Path.empty());

    // A file that cannot be made: Retry asks again, Cancel fails, Ignore goes on as if written.
    const struct {
        // In the second case the first box is answered with Retry, the new attempt fails too, and
        // Ignore in the second box makes the result true although nothing was written.
        std::vector<int> answers;
        bool result;
        size_t boxes;
    } cases[] = {{{mrCancel}, false, 1}, {{mrRetry, mrIgnore}, true, 2}};
    for (const auto& c : cases) {
        gBoxes.clear();
        gAnswers = c.answers;
        EXPECT_EQ(c.result, TDocProject::WriteText(missing, "x"));
        ASSERT_EQ(c.boxes, gBoxes.size());
        EXPECT_EQ("Error writing file \"" + missing + "\".", gBoxes.front());
    }
    DeleteFolderTree(folder);
}
