// What the table dialogs propose: the separator found in the selected text, the columns and rows of a
// conversion, the "Other:" character, and cell splits refused past 63 cells in a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/insert/TableShapes.h"

namespace {

// Checks the pure functions behind the table dialogs, which work on paragraph texts and cell
// counts without a document or a window. DetectTableSeparator picks a separator from the
// paragraphs, and ProposeTableShape turns the same paragraphs and that separator into columns and
// rows. OtherTableSeparator and SplitPassesRowLimit cover the typed separator and the split limit.
TEST(TableShapes, TheSeparatorIsTheOneEveryParagraphHoldsAlike) {
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        uint8_t separator;
    };
    // A separator qualifies when its count is the same in each paragraph: two tabs against one
    // rule tabs out, and the single commas win. The characters 0x0D, 0x0E and 0x0C count as
    // hyphens here. Their literals are split because a following letter such as "d" would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"two commas each", {"a,b,c", "d,e,f", "g,h,i"}, kSeparateCommas},
        {"tabs win over commas", {"a\tb,c", "d\te,f"}, kSeparateTabs},
        {"uneven tabs, even commas", {"a\tb\tc,d", "e\tf,g"}, kSeparateCommas},
        {"hyphen with its dashes", {"a-b", "c\x0D" "d", "e\x0E" "f", "g\x0C" "h"}, '-'},
        {"uneven everything", {"a,b", "c", "d-e"}, kSeparatePars},
        {"none at all", {"abc", "def"}, kSeparatePars},
        {"nothing selected", {}, kSeparatePars},
    };
    for (const Case& c : cases) EXPECT_EQ(c.separator, DetectTableSeparator(c.parts)) << c.name;
}

TEST(TableShapes, AConversionProposesColumnsAndRows) {
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        uint8_t separator;
        int32_t typedColumns;
        int32_t columns, rows;
    };
    const std::vector<std::string> ten(10, "x");
    // Columns are the fewest separators plus one: three commas and one comma give 2. With
    // paragraph marks the rows round up, so ten paragraphs in four columns need 3. A hundred
    // commas would make 101 columns and are cut to 63.
    const Case cases[] = {
        {"three paragraphs, two commas", {"a,b,c", "d,e,f", "g,h,i"}, kSeparateCommas, 0, 3, 3},
        {"the fewest separators", {"a,b,c,d", "e,f"}, kSeparateCommas, 0, 2, 2},
        {"paragraph marks: one column", ten, kSeparatePars, 0, 1, 10},
        {"ten paragraphs in four columns", ten, kSeparatePars, 4, 4, 3},
        {"typed columns keep the rows of other separators", {"a,b", "c,d"}, kSeparateCommas, 5, 5, 2},
        {"at most 63 columns", {std::string(100, ',')}, kSeparateCommas, 0, 63, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TTableShape shape = ProposeTableShape(c.parts, c.separator, c.typedColumns);
        EXPECT_EQ(c.columns, shape.Columns);
        EXPECT_EQ(c.rows, shape.Rows);
    }
    // The limit of 63 applies to columns only; the row count must come through whole, even beyond
    // 16 bits.
    const std::vector<std::string> many(100000, "a\tb");
    const TTableShape big = ProposeTableShape(many, DetectTableSeparator(many), 0);
    EXPECT_EQ(2, big.Columns);
    EXPECT_EQ(100000, big.Rows);
}

TEST(TableShapes, OtherSeparatorsAndSplitLimits) {
    EXPECT_EQ('-', OtherTableSeparator(L'-'));
    EXPECT_EQ(';', OtherTableSeparator(L';'));
    // A tab or another control character is not accepted as a typed separator and falls back to
    // paragraph marks.
    EXPECT_EQ(kSeparatePars, OtherTableSeparator(L'\t'));
    EXPECT_EQ(kSeparatePars, OtherTableSeparator(L'\x01'));
    // Each split cell adds the new columns less one: 62 + 1 * 2 = 64 passes 63, while 61 + 2 = 63
    // still fits. In the two-row case the first row ends at 10 + 2 * 3 = 16 and the second at 40 +
    // 8 * 3 = 64, so one row over the limit is enough.
    EXPECT_TRUE(SplitPassesRowLimit({62}, {1}, 3)) << "62 cells, one split in three";
    EXPECT_FALSE(SplitPassesRowLimit({61}, {1}, 3));
    EXPECT_TRUE(SplitPassesRowLimit({10, 40}, {2, 8}, 4));
    EXPECT_FALSE(SplitPassesRowLimit({63}, {63}, 1)) << "one column splits nothing";
}

}  // namespace
