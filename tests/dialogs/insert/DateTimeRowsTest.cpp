// The Date & Time dialog's rows without its window: which formats a language lists, in which order, rendered in
// which case, and the picture editor's legend.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/insert/DateTimeRows.h"
#include "document/fields/DateTimeLocale.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/numbers/DateTimeFormatInfo.h"

namespace {

// Checks how a language's pictures become dialog rows, how a case row rewrites a rendered text,
// and what the picture legend holds. The fixture pins the user's date language to 1033 before each
// test and sets it back to 0 afterwards, so the results don't hang on the machine's own language.
// The row tests build a format info for one language, turn it into rows for the shared moment and
// compare them with the info's own counts and a fresh rendering. The other tests work on plain
// text and need no rows.
class DateTimeRowsTest : public testing::Test {
protected:
    void SetUp() override { SetUserDateLanguageForTest(1033); }
    void TearDown() override { SetUserDateLanguageForTest(0); }
    // Day 14 cannot be mistaken for a month, hour 15 differs from its 12-hour form 3, and minute 7
    // shows whether a leading zero is written.
    const TDateTime moment_ = EncodeDate(2026, 12, 14) + EncodeTime(15, 7, 0, 0);
};

}  // namespace

TEST_F(DateTimeRowsTest, TheUsersLanguageListsTheSystemFormatsAndKeepsRepeats) {
    TLangDateTimeFormatInfo own(1033, -1, -1, -1, "");
    // Gives formats 2 and 3 the same picture. A list that dropped repeats would come out one row
    // short in the count below.
    own.overrides[3] = own.Pattern(2);
    const auto rows = DateTimeRowsOf(own, moment_, dcOriginal);
    // Stops the test on a wrong size, since the lines below index rows 0 to 3.
    ASSERT_EQ(own.FormatCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(0, rows[0].Index);
    EXPECT_EQ(1, rows[1].Index);
    EXPECT_EQ(rows[2].Text, rows[3].Text) << "a repeated picture keeps its own row";
    EXPECT_EQ(own.DateFormatCount(), DateRowCount(rows, own));
    for (const TDateTimeRow& row : rows)
        EXPECT_EQ(FormatDateTimeLocale(row.Picture, 1033, moment_), row.Text) << row.Index;

    // 1031 is not the pinned user language, so formats 0 and 1 are left out. Index still counts
    // within the format info, not within the rows, which is why the first row carries 2.
    TLangDateTimeFormatInfo other(1031, -1, -1, -1, "");
    const auto otherRows = DateTimeRowsOf(other, moment_, dcOriginal);
    ASSERT_FALSE(otherRows.empty());
    EXPECT_EQ(2, otherRows.front().Index) << "another language has no system short and long date rows";
    EXPECT_EQ(other.FormatCount() - 2, static_cast<int>(otherRows.size()));
    EXPECT_EQ(other.DateFormatCount() - 2, DateRowCount(otherRows, other));
}

TEST_F(DateTimeRowsTest, TheCaseRowsRewriteTheRendering) {
    // The input has a small weekday and a capital month so that each case row gives a different
    // text: dcFirstCapital touches only the first letter and leaves DECEMBER, while dcTitle also
    // lowers the rest of each word.
    const struct {
        int row;
        const wchar_t* text;
    } cases[] = {
        {dcOriginal, L"monday, 14 DECEMBER 2026"},     {dcUpper, L"MONDAY, 14 DECEMBER 2026"},
        {dcLower, L"monday, 14 december 2026"},        {dcFirstCapital, L"Monday, 14 DECEMBER 2026"},
        {dcTitle, L"Monday, 14 December 2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.text), ApplyDateCaseRow(L"monday, 14 DECEMBER 2026", c.row)) << c.row;
    // A hyphen starts a new word, so the D after "14-" stays capital, and the accented letter
    // after it must be lowered too.
    EXPECT_EQ(L"Lundi 14-D\u00e9cembre", ApplyDateCaseRow(L"LUNDI 14-D\u00c9CEMBRE", dcTitle));
    EXPECT_EQ(L"", ApplyDateCaseRow(L"", dcFirstCapital));
}

TEST_F(DateTimeRowsTest, RestoreIsOfferedOnlyWithAUserPicture) {
    TLangDateTimeFormatInfo info(1033, -1, -1, -1, "");
    EXPECT_FALSE(HasUserPictures(info));
    info.overrides[5] = "yyyy";
    EXPECT_TRUE(HasUserPictures(info));
}

TEST_F(DateTimeRowsTest, TheLegendOfATimeFormatHoldsOnlyTheTimeElements) {
    const std::string full = DateFormatLegend(false);
    const std::string time = DateFormatLegend(true);
    // A find result of 0 means that the legend begins with this text, not merely that it contains
    // it.
    EXPECT_EQ(0u, full.find("d\tDay of month as digits with no leading zero for\r\tsingle-digit days"));
    EXPECT_EQ(0u, time.find("h\tHours with no leading zero for single-digit hours;\r\t12-hour clock"));
    EXPECT_EQ(std::string::npos, time.find("dddd\t"));
    // The first \r ends the line and the other two make the empty lines; within a group, as in the
    // next check, one empty line takes only two.
    EXPECT_NE(std::string::npos, full.find("or \"2017\").\r\r\rh\tHours")) << "two empty lines between the groups";
    EXPECT_NE(std::string::npos, full.find("such as A or P.\r\rtt\tMulticharacter"));
    const std::string tail =
        "such as AM or PM.\r\r\rNote that the elements must be in uppercase or lowercase as shown.\r\rCharacters "
        "that are enclosed in single quotation marks will appear in the same location and unchanged in the final "
        "date/time string.";
    // The last match must start exactly the tail's length before the end, so nothing may follow
    // the note. Both legends share this ending.
    EXPECT_EQ(full.size() - tail.size(), full.rfind(tail));
    EXPECT_EQ(time.size() - tail.size(), time.rfind(tail));
}
