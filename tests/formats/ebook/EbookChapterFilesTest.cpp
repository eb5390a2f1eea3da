// The chapter files of a pass on their way into the archive: whole under their own names, however many pieces
// a file takes and however many files deflate at once; a pass that cannot be the last keeps only the sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EbookPackageSupport.h"
#include "formats/ebook/EbookChapterFiles.h"
#include "foundation/files/TempFiles.h"
#include "foundation/zip/Crc32.h"
#include "foundation/zip/Zip.h"

using namespace ebooktest;

namespace {

std::string Archive(const std::vector<TZipReadyEntry>& entries) {
    const std::string path = GetUniqueTempFileName(".zip");
    TZipFile zip;
    EXPECT_TRUE(zip.Open(path));
    for (const TZipReadyEntry& e : entries) EXPECT_TRUE(zip.AddReady(e, e.name)) << e.name;
    EXPECT_TRUE(zip.Close());
    std::string bytes = ReadBytes(path);
    DeleteFileA(path.c_str());
    return bytes;
}

TEST(EbookChapterFiles, EveryFileComesBackWholeUnderItsName) {
    struct TCase {
        int lines;
        size_t lineBytes;
    };
    // One empty line; short files; a file of many pieces; one line longer than a piece; more files than deflate
    // at once.
    const TCase cases[] = {{1, 0}, {1, 10}, {3000, 300}, {1, 700000}, {2, 5}, {1, 1}, {40, 100}, {7, 3}};
    std::string buffer;
    TEbookChapterFiles files(buffer);
    std::vector<std::string> expected;
    for (size_t k = 0; k < std::size(cases); ++k) {
        files.Begin(std::to_string(k) + ".html", INT64_MAX);
        std::string text;
        for (int j = 0; j < cases[k].lines; ++j) {
            std::string line(cases[k].lineBytes, static_cast<char>('a' + (k + j) % 26));
            if (!line.empty()) line.replace(0, std::min(line.size(), std::to_string(j).size()), std::to_string(j));
            files.Line(line);
            text += (j ? "\r\n" : "") + line;
        }
        EXPECT_EQ(files.End(), static_cast<int64_t>(text.size())) << k;
        expected.push_back(text);
    }
    EXPECT_FALSE(files.Discarded());
    std::vector<TZipReadyEntry> entries;
    ASSERT_TRUE(files.Finish(entries));
    ASSERT_EQ(entries.size(), expected.size());
    const std::string archive = Archive(entries);
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(entries[k].name, "Ops/" + std::to_string(k) + ".html");
        EXPECT_EQ(entries[k].size, static_cast<int64_t>(expected[k].size())) << k;
        EXPECT_EQ(entries[k].crc, UpdateCrc32(0, expected[k].data(), expected[k].size())) << k;
        EXPECT_TRUE(Entry(archive, entries[k].name) == expected[k]) << k;
    }
}

// A file past its bound drops the pass at once; one exactly at it does not. Sizes are counted on either way.
TEST(EbookChapterFiles, AFilePastItsBoundDropsThePassButSizesGoOn) {
    struct TCase {
        size_t bytes;
        int64_t bound;
        bool discarded;
    };
    const TCase cases[] = {{1000, 1000, false}, {1001, 1000, true}, {600000, 250000, true}, {600000, INT64_MAX, false}};
    for (const TCase& c : cases) {
        std::string buffer;
        TEbookChapterFiles files(buffer);
        files.Begin("001.html", INT64_MAX);
        files.Line("first");
        EXPECT_EQ(files.End(), 5);
        files.Begin("002.html", c.bound);
        files.Line(std::string(c.bytes - 2, 'x'));
        files.Line("");
        EXPECT_EQ(files.End(), static_cast<int64_t>(c.bytes)) << c.bytes;
        EXPECT_EQ(files.Discarded(), c.discarded) << c.bytes;
        files.Begin("003.html", INT64_MAX);
        files.Line("a");
        files.Line("bc");
        EXPECT_EQ(files.End(), 5);
        std::vector<TZipReadyEntry> entries;
        EXPECT_EQ(files.Finish(entries), !c.discarded) << c.bytes;
        EXPECT_EQ(entries.size(), c.discarded ? 0u : 3u);
    }
}

}  // namespace
