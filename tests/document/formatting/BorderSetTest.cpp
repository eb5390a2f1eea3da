// Border sets: defaults, interning and the precedence of conflicting borders.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "document/tables/TableRow.h"

namespace {

// Negative as a signed number, -16777216, which is why automatic ranks below black (0) when
// colours are compared by value.
constexpr int32_t kAuto = static_cast<int32_t>(0xFF000000u);

TBorderSetRec NoLines() {
    TBorderSetRec set;
    InitBorderSet(set);
    return set;
}

// Changes the left side only. The parameters start with the style, but TBorderRec starts with the
// width, so the two are swapped here.
TBorderSetRec WithLeft(int32_t style, int32_t width, int32_t color, int32_t distance) {
    TBorderSetRec set = NoLines();
    set.Borders[bdLeft] = TBorderRec{width, style, color, distance};
    return set;
}

// Swaps style and width in the same way. The distance is 0 because these borders are compared for
// precedence only.
TBorderRec Line(int32_t style, int32_t width, int32_t color = kAuto) {
    return TBorderRec{width, style, color, 0};
}

}  // namespace

TEST(BorderSet, DefaultsHaveNoLines) {
    const TBorderSetRec set = NoLines();
    const int32_t distances[] = {80, 20, 80, 20, 20};
    for (int s = 0; s < kBorderSideCount; ++s) {
        EXPECT_EQ(set.Borders[s].Width, 0);
        EXPECT_EQ(set.Borders[s].Style, kNoBorderLine);
        EXPECT_EQ(set.Borders[s].Color, kAuto);
        EXPECT_EQ(set.Borders[s].Distance, distances[s]);
    }
    // Whether a set has lines depends on the style: the second set counts although its colour is
    // 0.
    EXPECT_FALSE(HasBorderLines(set));
    EXPECT_TRUE(HasBorderLines(WithLeft(1, 15, 0, 80)));
    // Record 0 of every table is this set.
    TBorderSetTable table;
    // A new table already holds the set without lines, so index 0 can always stand for "no
    // borders".
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Intern(set), 0);
    EXPECT_EQ(InternBorderSet(set), 0);
}

TEST(BorderSet, InterningComparesWhatIsDrawn) {
    TBorderSetTable table;
    // The first set that differs from record 0 gets index 1. Each of the three variants further
    // down changes just one word, width, style or colour, and so must get a record of its own.
    const int32_t a = table.Intern(WithLeft(1, 15, 0x0000FF, 80));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(table.Intern(WithLeft(1, 15, 0x0000FF, 80)), a);
    EXPECT_NE(table.Intern(WithLeft(1, 30, 0x0000FF, 80)), a);
    EXPECT_NE(table.Intern(WithLeft(3, 15, 0x0000FF, 80)), a);
    EXPECT_NE(table.Intern(WithLeft(1, 15, 0x00FF00, 80)), a);

    // Only the inside border's distance differs: the stored one is the top's.
    TBorderSetRec inside = WithLeft(1, 15, 0x0000FF, 80);
    // Interning replaces the inside distance with the top's before it compares, so 300 is never
    // looked at and no second record appears.
    inside.Borders[bdInside].Distance = 300;
    EXPECT_EQ(table.Intern(inside), a);

    // Sides without a line are equal whatever their other words hold.
    TBorderSetRec noLine = NoLines();
    // A side without a line is brought to its default form before the lookup. Otherwise leftover
    // words would create further sets that draw nothing. 600 is within the distance limit, so it
    // is not the limit that makes the sets equal.
    noLine.Borders[bdTop].Width = 99;
    noLine.Borders[bdTop].Color = 0x123456;
    noLine.Borders[bdTop].Distance = 600;
    noLine.Borders[bdInside].Distance = 600;
    EXPECT_EQ(table.Intern(noLine), 0);
    EXPECT_STREQ(table.BrokenInvariant(), nullptr);
}

TEST(BorderSet, DistancesAreStoredWithinLimits) {
    TBorderSetTable table;
    // Distances are held between 0 and 620: 700 is cut to 620 and -40 raised to 0. The inside
    // border's 500 gives way to the top's stored distance, so it becomes 0 as well.
    TBorderSetRec set = WithLeft(1, 15, 0, 700);
    set.Borders[bdTop] = TBorderRec{10, 1, 0, -40};
    set.Borders[bdInside] = TBorderRec{10, 1, 0, 500};
    const int32_t index = table.Intern(set);
    const TBorderSetRec& stored = *table.Get(index);
    EXPECT_EQ(stored.Borders[bdLeft].Distance, 620);
    EXPECT_EQ(stored.Borders[bdTop].Distance, 0);
    EXPECT_EQ(stored.Borders[bdInside].Distance, 0);  // the top's
    // A set given with the stored distances is the same set.
    EXPECT_EQ(table.Intern(stored), index);
    // Only the left distance is replaced. The top still holds -40 and the inside 500, and both are
    // adjusted again on the way to the same record.
    set.Borders[bdLeft].Distance = 620;
    EXPECT_EQ(table.Intern(set), index);
    EXPECT_STREQ(table.BrokenInvariant(), nullptr);
}

TEST(BorderSet, AFullTableInternsNothingNew) {
    // The argument is the highest index, not the number of records, so with record 0 there is room
    // for three.
    TBorderSetTable table(2);  // records 0, 1 and 2
    EXPECT_EQ(table.Intern(WithLeft(1, 10, 0, 80)), 1);
    EXPECT_EQ(table.Intern(WithLeft(1, 20, 0, 80)), 2);
    EXPECT_TRUE(table.IsFull());
    // A new set gets no borders rather than an index that wraps onto another set.
    EXPECT_EQ(table.Intern(WithLeft(1, 30, 0, 80)), 0);
    EXPECT_EQ(table.RefusedCount(), 1);
    // A full table still finds the sets it holds; only a set that would need a new record is
    // refused and counted.
    EXPECT_EQ(table.Intern(WithLeft(1, 20, 0, 80)), 2);
    EXPECT_EQ(table.Count(), 3);
    EXPECT_STREQ(table.BrokenInvariant(), nullptr);
    // The largest value of a signed 16-bit number; one more would turn negative in such an index.
    EXPECT_EQ(TBorderSetTable::kMaxIndex, 0x7FFF);
}

TEST(BorderSet, RecordsStayWhereTheyAre) {
    TBorderSetTable table;
    const int32_t index = table.Intern(WithLeft(1, 15, 0, 80));
    const TBorderSetRec* record = table.Get(index);
    // Adds 2000 records, widths 100 to 2099, so the storage has to grow. The pointer taken before
    // must still be valid, since callers may hold on to what Get returns.
    for (int w = 100; w < 2100; ++w) table.Intern(WithLeft(1, w, 0, 80));
    EXPECT_STREQ(table.BrokenInvariant(), nullptr);
    EXPECT_EQ(table.Get(index), record);
    EXPECT_EQ(record->Borders[bdLeft].Width, 15);
    // Indexes from unchecked data read as the set without lines.
    for (int32_t bad : {-1, -32768, table.Count(), 0x7FFFFFFF}) {
        // Negative indexes and the one just past the last record give record 0, not null, so the
        // result can be used without a check.
        EXPECT_EQ(table.Get(bad), table.Get(0)) << bad;
        EXPECT_FALSE(HasBorderLines(*GetBorderSet(bad))) << bad;
    }
}

// Reaches the table's own members to break rules that Intern would keep. A specialization has to
// stand in a namespace that encloses its template, so it cannot move into the unnamed one above.
template <>
struct TInvariantProbe<TBorderSetTable> {
    // The reference can be written to, so a change goes past the canonical form and leaves index_
    // as it was.
    static TBorderSetRec& Record(TBorderSetTable& t, int i) { return t.records_[static_cast<size_t>(i)]; }
    // It does not matter which entry goes first: either way the index has one entry fewer than
    // there are records.
    static void DropIndexEntry(TBorderSetTable& t) { t.index_.erase(t.index_.begin()); }
    static void SetMaxIndex(TBorderSetTable& t, int maxIndex) { t.maxIndex_ = maxIndex; }
};

// Each invariant broken by hand is reported.
TEST(BorderSet, TheTableCheckReportsWhatIsBroken) {
    using Probe = TInvariantProbe<TBorderSetTable>;
    {
        TBorderSetTable table;
        // 40 is neither of the default distances, 80 and 20, so record 0 is no longer the set that
        // index 0 promises.
        Probe::Record(table, 0).Borders[bdTop].Distance = 40;
        EXPECT_STREQ(table.BrokenInvariant(), "TBorderSetTable: record 0 is InitBorderSet's");
    }
    {
        TBorderSetTable table;
        table.Intern(WithLeft(1, 10, 0, 80));
        Probe::Record(table, 1).Borders[bdLeft].Width = 20;  // no longer what its index entry says
        EXPECT_STREQ(table.BrokenInvariant(), "TBorderSetTable: index_ maps each record's canonical form to its index");
    }
    {
        TBorderSetTable table;
        table.Intern(WithLeft(1, 10, 0, 80));
        Probe::DropIndexEntry(table);
        EXPECT_STREQ(table.BrokenInvariant(), "TBorderSetTable: index_ holds one entry per record");
    }
    {
        TBorderSetTable table(2);
        table.Intern(WithLeft(1, 10, 0, 80));
        table.Intern(WithLeft(1, 20, 0, 80));
        // Three records are in place when the limit falls to 1, which allows only two.
        Probe::SetMaxIndex(table, 1);
        EXPECT_STREQ(table.BrokenInvariant(), "TBorderSetTable: at most maxIndex_ + 1 records");
    }
}

TEST(BorderPrecedence, Cases) {
    struct Case {
        TBorderRec a, b;
        int expected;
    };
    const int32_t U = kUndefinedBorderStyle;
    // The result is 1 when a wins, -1 when b wins and 0 for a tie. Having a line comes first, then
    // a single line over other styles, then the greater width, then the lower style number and
    // last the higher colour value: 0x00FF00 is 65280 and beats 0x0000FF, 255. Two borders without
    // a line tie whatever their widths. Most rows appear in both directions, so that a rule
    // applied to one side only is noticed.
    const Case cases[] = {
        {Line(1, 10), Line(3, 100), 1},     // a single line beats a double line of any width
        {Line(3, 100), Line(1, 10), -1},
        {Line(3, 100), Line(255, 0), 1},    // a line beats no line
        {Line(255, 0), Line(3, 100), -1},
        {Line(255, 10), Line(255, 50), 0},  // no line against no line
        {Line(U, 10), Line(U, 50), 0},
        {Line(U, 10), Line(1, 5), -1},      // an undefined style loses
        {Line(1, 5), Line(U, 10), 1},
        {Line(1, 20), Line(1, 10), 1},      // the wider line
        {Line(1, 10), Line(1, 20), -1},
        {Line(3, 20), Line(6, 10), 1},
        {Line(3, 10), Line(6, 10), 1},      // different styles, equal widths: the lower style
        {Line(1, 10, 0x0000FF), Line(1, 10, 0x00FF00), -1},  // the higher colour value
        {Line(1, 10, 0x00FF00), Line(1, 10, 0x0000FF), 1},
        {Line(1, 10, 0), Line(1, 10, kAuto), 1},              // automatic counts below black
        {Line(1, 10, 0x123456), Line(1, 10, 0x123456), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareBorderPrecedence(c.a, c.b, nullptr, nullptr), c.expected)
            << c.a.Style << "/" << c.a.Width << " vs " << c.b.Style << "/" << c.b.Width;
    }
}

TEST(BorderPrecedence, CellFlagsDecideBetweenEqualLines) {
    // Same style and width, so without flags b wins by its colour, 65280 against 255. Each result
    // of 1 below therefore comes from the flags.
    const TBorderRec a = Line(1, 10, 0x0000FF), b = Line(1, 10, 0x00FF00);
    const uint8_t zero = 0, one = 1, two = 2;
    // The smaller flag wins, and it is asked before the colour.
    EXPECT_EQ(CompareBorderPrecedence(a, b, &zero, &one), 1);
    EXPECT_EQ(CompareBorderPrecedence(a, b, &one, &zero), -1);
    EXPECT_EQ(CompareBorderPrecedence(a, b, &one, &two), 1);
    EXPECT_EQ(CompareBorderPrecedence(a, b, &two, &one), -1);
    EXPECT_EQ(CompareBorderPrecedence(a, b, &one, &one), -1);  // equal flags: the colours
    // One missing flag switches the flag rule off. The 0 given for a would otherwise have a chance
    // to win; the colour decides for b.
    EXPECT_EQ(CompareBorderPrecedence(a, b, &zero, nullptr), -1);
    // Cell borders of table rows compare the same way.
    TCellBorder ca, cb;
    // A single line of width 5 against a double one of width 50: the style must decide before the
    // width here too.
    ca.Style = 1;
    ca.Width = 5;
    cb.Style = 3;
    cb.Width = 50;
    EXPECT_EQ(CompareBorderPrecedence(ca, cb, nullptr, nullptr), 1);
}

// Table drawing sorts borders by precedence: the order must be antisymmetric and transitive.
TEST(BorderPrecedence, IsAnOrderThatCanSort) {
    // 5 styles, 3 widths and 3 colours make 45 borders, few enough to try all 91125 triples.
    std::vector<TBorderRec> borders;
    for (int32_t style : {1, 3, 6, 255, static_cast<int32_t>(kUndefinedBorderStyle)})
        for (int32_t width : {0, 10, 30})
            for (int32_t color : {kAuto, 0, 0x0000FF}) borders.push_back(Line(style, width, color));
    auto cmp = [](const TBorderRec& a, const TBorderRec& b) { return CompareBorderPrecedence(a, b, nullptr, nullptr); };
    for (const TBorderRec& a : borders)
        for (const TBorderRec& b : borders) {
            // Comparing a border with itself is included and must give 0. ASSERT leaves the test
            // at the first failure, so std::sort, whose behaviour is undefined for an inconsistent
            // order, is not reached.
            ASSERT_EQ(cmp(a, b), -cmp(b, a));
            for (const TBorderRec& c : borders) {
                if (cmp(a, b) >= 0 && cmp(b, c) >= 0) {
                    ASSERT_GE(cmp(a, c), 0);
                }
            }
        }
    // Weaker borders come first and the winner is last, so drawing in this order puts the stronger
    // line on top.
    std::sort(borders.begin(), borders.end(), [&](const TBorderRec& a, const TBorderRec& b) { return cmp(a, b) < 0; });
    EXPECT_EQ(borders.front().Style, kUndefinedBorderStyle);
    EXPECT_EQ(borders.back().Style, kSingleBorderLine);
    EXPECT_EQ(borders.back().Width, 30);
}
