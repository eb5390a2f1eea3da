// Index layouts as the Index dialog writes them: the pieces in order, run-in without tab or leader, no columns
// where none are allowed, "Auto" kept on OK but filled for the preview; and an instruction read back.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/insert/IndexChoices.h"

namespace {

TEST(IndexChoices, TheInstructionWritesTheLayoutInOrder) {
    // The column count for "Auto" comes in apart from the values: autoColumns is used when Columns
    // is 0, and if it is 0 as well, no \c is written.
    struct Case {
        const char* name;
        TIndexDialogValues values;
        bool columnsAllowed;
        int32_t autoColumns;
        std::wstring expected;
    };
    // Right alignment writes a tab as the \e separator, then the leader as a \y digit: 4 for
    // underline, 1 for none. Run-in drops both even when they are set. In the table case neither
    // the chosen 3 columns nor the automatic 2 may appear.
    const Case cases[] = {
        {"indented, aligned, underline, 2 columns, headings",
         {.Columns = 2, .RightAlign = true, .Leader = ilUnderline, .Headings = true, .Language = 1033}, true, 0,
         L"INDEX \\c \"2\" \\h \"A\" \\e \"\t\" \\y4 \\z \"1033\""},
        {"run-in ignores the alignment", {.RunIn = true, .RightAlign = true, .Leader = ilDots, .Language = 1033}, true,
         0, L"INDEX \\r \\z \"1033\""},
        {"no leader", {.RightAlign = true, .Leader = ilNone, .Language = 1036}, true, 0,
         L"INDEX \\e \"\t\" \\y1 \\z \"1036\""},
        {"columns in a table", {.Columns = 3, .Language = 1031}, false, 2, L"INDEX \\z \"1031\""},
        {"Auto on OK", {.Columns = 0, .Language = 1033}, true, 0, L"INDEX \\z \"1033\""},
        {"Auto in the preview", {.Columns = 0, .Language = 1033}, true, 3, L"INDEX \\c \"3\" \\z \"1033\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, BuildIndexInstruction(c.values, c.columnsAllowed, c.autoColumns));
    }
}

TEST(IndexChoices, AnInstructionReadsBackAndEnablesItsControls) {
    const std::wstring written = L"INDEX \\c \"2\" \\h \"A\" \\e \"\t\" \\y3 \\z \"1049\"";
    const TIndexDialogValues values = ReadIndexDialogValues(written, true);
    EXPECT_EQ(2, values.Columns);
    EXPECT_TRUE(values.Headings);
    EXPECT_TRUE(values.RightAlign);
    EXPECT_EQ(ilHyphens, values.Leader);
    EXPECT_EQ(1049, values.Language) << "a language kept by its id";
    // Building from the values just read must give the same string back, so a switch lost or
    // reordered in either direction shows here.
    EXPECT_EQ(written, BuildIndexInstruction(values, true, 0));
    EXPECT_TRUE(IndexLeaderEnabled(values));
    // The text still says \c "2", but where columns are not allowed the count reads as 0, which is
    // "Auto".
    EXPECT_EQ(0, ReadIndexDialogValues(written, false).Columns);

    const TIndexDialogValues runIn = ReadIndexDialogValues(L"INDEX \\r \\z \"1033\"", true);
    EXPECT_TRUE(runIn.RunIn);
    EXPECT_FALSE(IndexAlignmentEnabled(runIn));
    EXPECT_FALSE(IndexLeaderEnabled(runIn));
    EXPECT_EQ(ilDots, runIn.Leader) << "dots when no leader is written";
}

TEST(IndexChoices, TheColumnBoxTakesAutoOrZeroToFour) {
    struct Case {
        std::wstring text;
        bool valid;
        int32_t columns;
    };
    const Case cases[] = {{L"Auto", true, 0}, {L"aUTO", true, 0}, {L"0", true, 0}, {L"4", true, 4},
                          {L"5", false, 0},   {L"-1", false, 0},  {L"", false, 0}, {L"2x", false, 0}};
    for (const Case& c : cases) {
        // Since -7 lies outside 0 to 4, a parse that reports success without storing a count is
        // caught.
        int32_t columns = -7;
        EXPECT_EQ(c.valid, ParseIndexColumns(c.text, columns)) << std::string(c.text.begin(), c.text.end());
        // After a refused text the count is not compared, so this test sets no rule for what it
        // then holds.
        if (c.valid) EXPECT_EQ(c.columns, columns);
    }
    // Zero is shown as "Auto", so a typed "0" and a typed "Auto" end up as the same choice.
    EXPECT_EQ(L"Auto", IndexColumnsText(0));
    EXPECT_EQ(L"3", IndexColumnsText(3));
}

}  // namespace
