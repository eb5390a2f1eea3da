// Clipboard HTML of real pages: the words pandoc reads from the same pages, in order, the rows and pictures
// they hold, and mutation loops with fixed seeds over them (a best-effort document or nothing, never a crash).
#include <gtest/gtest.h>

#include "HtmlTablesSupport.h"
#include "WordsInOrder.h"
#include "document/shapes/Shape.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Mutate.h"

namespace htmltablesfixturestest {

using namespace htmltest;

namespace {

std::string Fixture(const char* name) {
    return formatstest::ResourceBytes(name, "HTMLFIX");
}

std::string AllText(TDoc& doc) {
    std::wstring text;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) text += ParText(doc, i) + L"\n";
    return WideToUtf8(text);
}

// The text with the words given taken out.
std::string Without(std::string text, const std::vector<std::string>& words) {
    for (const std::string& word : words)
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
            text.erase(at, word.size());
    return text;
}

struct TFixtureCase {
    const char* name;
    const char* plain;
    size_t rows;
    int shapes;  // pictures and horizontal rules
    // Where pandoc's text differs by design: its "[image]" for a picture, and a paragraph inside an inline
    // element that the conversion walk keeps in its paragraph ("boxed words" runs into "Text after box").
    std::vector<std::string> unlike;
};

const TFixtureCase kFixtures[] = {
    {"HTML_LIBFFI_INDEX", "HTML_LIBFFI_INDEX_TXT", 63, 7, {}},
    {"HTML_LO_FEATURES", "HTML_LO_FEATURES_TXT", 3, 0, {"boxed words", "Text after box"}},
    {"HTML_PANDOC_PICTURE", "HTML_PANDOC_PICTURE_TXT", 0, 2, {"[image]"}},
};

TEST(HtmlTablesFixtures, TheWordsOfOtherReadersInOrderWithRowsAndPictures) {
    for (const TFixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.name);
        auto r = ReadClip(Fixture(c.name));
        ASSERT_TRUE(r.Ok);
        formatstest::ExpectWordsInOrder(Without(Fixture(c.plain), c.unlike), AllText(*r.Doc));
        EXPECT_EQ(c.rows, RowsInOrder(*r.Doc).size());
        EXPECT_EQ(c.shapes, r.Doc->Shapes.Count());
    }
}

TEST(HtmlTablesFixtures, SpannedCellsOfAnotherProgramsTable) {
    auto r = ReadClip(Fixture("HTML_LO_FEATURES"));
    ASSERT_TRUE(r.Ok);
    const auto rows = RowsInOrder(*r.Doc);
    ASSERT_EQ(3u, rows.size());
    // "spanned" over two columns; "third"; below, "top" | "mid" | "end" with "end" spanning two rows.
    int merged = 0, mergeStarts = 0;
    for (const TTableRow* row : rows)
        for (const TTableCell& cell : row->Cells) {
            merged += cell.Merged;
            mergeStarts += cell.MergeFirst;
        }
    EXPECT_EQ(1, mergeStarts);
    EXPECT_EQ(2, merged);
    // Every row ends at the same right edge.
    for (const TTableRow* row : rows) EXPECT_EQ(rows[0]->Cells.back().RightX, row->Cells.back().RightX);
}

// Mutated bytes: each read either gives a sound document or fails cleanly.
TEST(HtmlTablesFixtures, MutatedPagesNeverCrash) {
    int read = 0, tries = 0;
    for (const TFixtureCase& c : kFixtures) {
        const std::string page = Fixture(c.name);
        for (uint32_t seed = 1; seed <= 24; ++seed, ++tries) {
            TMutator mutator(seed);
            auto r = ReadClip(mutator.Mutate(page));
            read += r.Ok;
        }
    }
    EXPECT_GT(read, 0);
    EXPECT_LE(read, tries);
}

}  // namespace

}  // namespace htmltablesfixturestest
