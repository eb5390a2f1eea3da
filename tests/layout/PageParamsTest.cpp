// Page parameters: defaults, clamping, column extents, rebalancing and the miniature preview.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "document/sections/PageParams.h"
#include "foundation/FormatRec.h"
#include "foundation/settings/Options.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "layout/pagination/PageLayoutPreview.h"

namespace {

// Starting point of nearly all the tests here: a record filled wholly by InitPageParams, 12240 x
// 15840 twips with 1440 margins, so the text is 9360 wide. Expected numbers below are worked out
// from these values.
TPageParamsRec Letter() {
    TPageParamsRec p;
    InitPageParams(p);
    return p;
}

// The count and spacing are stored unchecked, which lets the clamping tests pass in zero, negative
// and huge counts. EqualWidths keeps its default of 1, so widths come from the text width and not
// from the Columns entries.
TSectionFormatRec EqualColumns(int32_t count, int32_t spacing) {
    TSectionFormatRec f = kDefaultSectionFormat;
    f.ColumnCount = count;
    f.Spacing = spacing;
    return f;
}

// Each pair is a width and the spacing after it. The column count is the length of the list, which
// must not exceed the 64 entries of Columns.
TSectionFormatRec UnequalColumns(std::initializer_list<std::pair<int32_t, int32_t>> columns) {
    TSectionFormatRec f = kDefaultSectionFormat;
    f.EqualWidths = 0;
    f.ColumnCount = static_cast<int32_t>(columns.size());
    int i = 0;
    for (auto [width, spacing] : columns) {
        f.Columns[i].Width = width;
        f.Columns[i].Spacing = spacing;
        ++i;
    }
    return f;
}

// Compares the whole record, so a change to a field that no expectation names is noticed as well.
bool SameBytes(const TPageParamsRec& a, const TPageParamsRec& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TEST(PageParams, DefaultsAreLetterWithOneInchMargins) {
    TPageParamsRec p;
    // Fills the record with a nonzero pattern first, so a checked field that InitPageParams failed
    // to set would not pass by happening to be zero.
    std::memset(&p, 0x5A, sizeof p);
    InitPageParams(p);
    EXPECT_EQ(p.PageWidth, 12240);
    EXPECT_EQ(p.PageHeight, 15840);
    EXPECT_EQ(p.LeftMargin + p.RightMargin + p.TopMargin + p.BottomMargin, 4 * 1440);
    EXPECT_EQ(p.HeaderDistance, 720);
    EXPECT_EQ(p.FooterDistance, 720);
    // The text width is stored in the record, not only derived: 12240 - 2 * 1440 = 9360.
    EXPECT_EQ(p.TextWidth, 9360);
    EXPECT_EQ(p.LineNumbering.Start, 1);
    EXPECT_EQ(p.LineNumbering.Step, 0);
    EXPECT_EQ(p.Orientation, 0);
    EXPECT_EQ(p.MirrorMargins, 0);
    EXPECT_EQ(p.ScreenMetrics[pmBottom], 0);
}

TEST(PageParams, ClampingDefaultsChangesNothing) {
    const TPageParamsRec before = Letter();
    TPageParamsRec p = before;
    ClampPageParams(p);
    EXPECT_TRUE(SameBytes(p, before));
}

// Each case spoils some fields of a Letter page, clamps it and checks the result. Page sizes are
// held to 1440..31680, and margins give way so that at least 180 twips of text remain in each
// direction.
TEST(PageParams, ClampsSizesMarginsAndDistances) {
    struct Case {
        const char* What;
        std::function<void(TPageParamsRec&)> set;
        std::function<void(const TPageParamsRec&)> check;
    };
    const Case cases[] = {
        {"narrow page", [](TPageParamsRec& p) { p.PageWidth = 1000; },
         [](const TPageParamsRec& p) { EXPECT_EQ(p.PageWidth, 1440); }},
        {"wide page", [](TPageParamsRec& p) { p.PageWidth = 40000; },
         [](const TPageParamsRec& p) { EXPECT_EQ(p.PageWidth, 31680); }},
        {"short page", [](TPageParamsRec& p) { p.PageHeight = -5; },
         [](const TPageParamsRec& p) { EXPECT_EQ(p.PageHeight, 1440); }},
        {"left margin beyond the page",
         [](TPageParamsRec& p) { p.LeftMargin = 31000; },
         [](const TPageParamsRec& p) {
             // The left margin is limited first, to 12240 - 180 = 12060. That uses up all the
             // room, so the right margin drops from 1440 to 0.
             EXPECT_EQ(p.LeftMargin, 12060);
             EXPECT_EQ(p.RightMargin, 0);
         }},
        {"right margin against what the left one leaves",
         [](TPageParamsRec& p) { p.RightMargin = 12000; },
         [](const TPageParamsRec& p) { EXPECT_EQ(p.RightMargin, 12240 - 180 - 1440); }},
        {"negative margins",
         [](TPageParamsRec& p) { p.LeftMargin = p.TopMargin = -100; },
         [](const TPageParamsRec& p) {
             EXPECT_EQ(p.LeftMargin, 0);
             EXPECT_EQ(p.TopMargin, 0);
         }},
        {"bottom margin against the top one",
         [](TPageParamsRec& p) {
             p.TopMargin = 15000;
             p.BottomMargin = 2000;
         },
         [](const TPageParamsRec& p) {
             // 15000 is below the limit of 15840 - 180 = 15660 and is kept. The bottom margin gets
             // only the remaining 660 instead of 2000.
             EXPECT_EQ(p.TopMargin, 15000);
             EXPECT_EQ(p.BottomMargin, 15840 - 180 - 15000);
         }},
        {"header distance", [](TPageParamsRec& p) { p.HeaderDistance = 9000; },
         [](const TPageParamsRec& p) { EXPECT_EQ(p.HeaderDistance, 6336); }},
        {"footer distance", [](TPageParamsRec& p) { p.FooterDistance = -1; },
         [](const TPageParamsRec& p) { EXPECT_EQ(p.FooterDistance, 0); }},
        {"margins after the page shrinks",
         [](TPageParamsRec& p) {
             p.PageWidth = 500;
             p.LeftMargin = p.RightMargin = 1440;
         },
         [](const TPageParamsRec& p) {
             // The page width has to be clamped before the margins: 500 becomes 1440, and the left
             // margin is then cut to 1440 - 180 = 1260. Limiting margins against the raw width of
             // 500 would give other numbers.
             EXPECT_EQ(p.PageWidth, 1440);
             EXPECT_EQ(p.LeftMargin, 1260);
             EXPECT_EQ(p.RightMargin, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TPageParamsRec p = Letter();
        c.set(p);
        ClampPageParams(p);
        c.check(p);
        // Holds for every case, whichever field was spoiled: at least 180 twips are left between
        // opposite margins.
        EXPECT_GE(p.PageWidth - p.LeftMargin - p.RightMargin, 180);
        EXPECT_GE(p.PageHeight - p.TopMargin - p.BottomMargin, 180);
        const int32_t textWidth = p.TextWidth;
        ClampPageParams(p);  // a second clamp has nothing left to do
        EXPECT_EQ(p.TextWidth, textWidth);
    }
}

TEST(PageParams, DefaultSectionFormat) {
    const TSectionFormatRec& f = kDefaultSectionFormat;
    EXPECT_EQ(f.BreakKind, sbNewPage);
    EXPECT_EQ(f.ColumnCount, 1);
    EXPECT_EQ(f.EqualWidths, 1);
    EXPECT_EQ(f.Spacing, 720);
    EXPECT_EQ(f.LineBetween, 0);
    // The last of the 64 entries, checked because the defaults must reach the end of the array.
    EXPECT_EQ(f.Columns[63].Width, 0);
}

TEST(PageParams, EqualColumns) {
    const TPageParamsRec p = Letter();
    const TSectionFormatRec three = EqualColumns(3, 720);
    // Fields are X, width, spacing, left bound and right bound. Two gaps of 720 leave 9360 - 1440
    // = 7920, or 2640 per column. Inner bounds lie in the middle of a gap, 2640 + 360 = 3000, so
    // neighbouring columns meet without a hole; the outer bounds are the text edges 0 and 9360.
    const TColumnRec expected[3] = {
        {0, 2640, 720, 0, 3000}, {3360, 2640, 720, 3000, 6360}, {6720, 2640, 720, 6360, 9360}};
    for (int i = 0; i < 3; ++i) {
        const TColumnRec c = GetColumnBounds(three, p, i);
        EXPECT_EQ(std::memcmp(&c, &expected[i], sizeof c), 0) << "column " << i << ": x " << c.X << " width "
                                                              << c.Width << " bounds " << c.LeftBound << ".."
                                                              << c.RightBound;
    }
    // A spacing of 9000 would leave 180 twips per column. It is reduced to 6552, seven tenths of
    // the text width, and the remaining 2808 is split into two columns of 1404.
    const TColumnRec wide = GetColumnBounds(EqualColumns(2, 9000), p, 1);
    EXPECT_EQ(wide.Spacing, 6552);
    EXPECT_EQ(wide.Width, 1404);
    EXPECT_EQ(wide.X, 6552 + 1404);
}

// Counts and indexes from files and dialogs are clamped: nothing divides by zero or by n - 1 = 0,
// nothing reads past the 64 entries.
TEST(PageParams, ColumnCountsFromOutsideAreClamped) {
    const TPageParamsRec p = Letter();
    struct Case {
        int32_t Count;
        int Effective;
    };
    // Pairs of stored count and count actually used: anything below 1, kUndefined included, acts
    // as 1, and anything above 64 acts as 64.
    const Case cases[] = {{1, 1}, {0, 1}, {-7, 1}, {kUndefined, 1}, {64, 64}, {65, 64}, {1000000, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        // Both layouts must clamp, since equal columns divide by the count while unequal ones read
        // the Columns entries.
        for (int equal : {1, 0}) {
            TSectionFormatRec f = EqualColumns(c.Count, 720);
            f.EqualWidths = equal;
            for (int k = 0; k < kMaxColumns; ++k) f.Columns[k] = {0, 100, 10, 0, 0};
            EXPECT_EQ(EffectiveColumnCount(f), c.Effective);
            // An index past the end yields the last effective column, and a negative index yields
            // the first, which starts at 0.
            const TColumnRec last = GetColumnBounds(f, p, 1000);
            const TColumnRec lastInRange = GetColumnBounds(f, p, c.Effective - 1);
            EXPECT_EQ(std::memcmp(&last, &lastInRange, sizeof last), 0);
            const TColumnRec first = GetColumnBounds(f, p, -3);
            EXPECT_EQ(first.X, 0);
            EXPECT_EQ(first.LeftBound, 0);
            // The widths are not checked here; the call only has to return for every count,
            // including those beyond the array.
            BalanceColumnWidths(f, p);
        }
    }
    // With one column there is no gap, so the spacing of 720 takes nothing from the 9360.
    const TColumnRec single = GetColumnBounds(EqualColumns(1, 720), p, 0);
    EXPECT_EQ(single.Width, 9360);
    EXPECT_EQ(single.RightBound, 9360);
}

TEST(PageParams, EqualColumnsInADegenerateTextArea) {
    TPageParamsRec p = Letter();
    for (int32_t textWidth : {0, -5000, 100}) {
        // Set directly, without ClampPageParams, to reach widths a clamped page cannot have. Even
        // 100 is less than the two gaps of 720, yet neither width nor spacing may turn negative.
        p.TextWidth = textWidth;
        const TColumnRec c = GetColumnBounds(EqualColumns(3, 720), p, 2);
        EXPECT_GE(c.Width, 0) << textWidth;
        EXPECT_GE(c.Spacing, 0) << textWidth;
    }
}

TEST(PageParams, UnequalColumns) {
    const TPageParamsRec p = Letter();
    // The widths and the first two spacings add up to exactly 9360: 2000 + 360 + 3000 + 400 +
    // 3600.
    const TSectionFormatRec f = UnequalColumns({{2000, 360}, {3000, 400}, {3600, 999}});
    const TColumnRec c0 = GetColumnBounds(f, p, 0);
    EXPECT_EQ(c0.X, 0);
    EXPECT_EQ(c0.LeftBound, 0);
    // Half of the first gap belongs to this column: 2000 + 360 / 2 = 2180. The next column starts
    // after the whole gap, at 2360.
    EXPECT_EQ(c0.RightBound, 2180);
    const TColumnRec c1 = GetColumnBounds(f, p, 1);
    EXPECT_EQ(c1.X, 2360);
    EXPECT_EQ(c1.Width, 3000);
    EXPECT_EQ(c1.LeftBound, 2180);
    EXPECT_EQ(c1.RightBound, 5560);
    const TColumnRec c2 = GetColumnBounds(f, p, 2);
    EXPECT_EQ(c2.X, 5760);
    EXPECT_EQ(c2.LeftBound, 5560);
    EXPECT_EQ(c2.RightBound, 9360);  // the last column's spacing does not widen it
    EXPECT_EQ(c2.Spacing, 999);
}

// Widths are scaled in proportion to fill what the spacings leave of the text width; the spacing
// after the last column does not count.
TEST(PageParams, BalanceColumnWidths) {
    const TPageParamsRec p = Letter();
    struct Case {
        const char* What;
        TSectionFormatRec Before;
        int32_t Widths[3];
    };
    // Worked examples: 1000 and 2000 with a gap of 360 share 9000 as 3000 and 6000. All-zero
    // widths give no proportion, so three columns split 9360 - 720 evenly into 2880 each. A
    // negative width counts as 0, leaving all 9000 to its neighbour. A single column keeps its
    // width, even 5.
    const Case cases[] = {
        {"already fitting", UnequalColumns({{3000, 360}, {6000, 777}}), {3000, 6000}},
        {"scaled to the text width", UnequalColumns({{1000, 360}, {2000, 0}}), {3000, 6000}},
        {"rounded to nearest", UnequalColumns({{1, 0}, {2, 0}}), {3120, 6240}},
        {"no widths to scale", UnequalColumns({{0, 360}, {0, 360}, {0, 0}}), {2880, 2880, 2880}},
        {"negative widths", UnequalColumns({{-100, 360}, {1000, 0}}), {0, 9000}},
        {"spacings wider than the text", UnequalColumns({{100, 9000}, {100, 0}}), {180, 180}},
        {"one column", UnequalColumns({{5, 0}}), {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TSectionFormatRec f = c.Before;
        BalanceColumnWidths(f, p);
        for (int i = 0; i < f.ColumnCount; ++i) EXPECT_EQ(f.Columns[i].Width, c.Widths[i]) << i;
        // Balancing may change widths only; the spacings stay as they were given.
        for (int i = 0; i < f.ColumnCount; ++i) EXPECT_EQ(f.Columns[i].Spacing, c.Before.Columns[i].Spacing);
    }
    // With equal widths the Columns entries are not used, so balancing must leave even an odd
    // value such as 5 alone.
    TSectionFormatRec equal = EqualColumns(2, 720);
    equal.Columns[0].Width = 5;
    BalanceColumnWidths(equal, p);
    EXPECT_EQ(equal.Columns[0].Width, 5);
}

namespace {

// Grey with three equal bytes, so the order of the colour channels does not matter. It differs
// from the white, black and light grey looked for in the pages.
constexpr uint32_t kDesk = 0x808080;

// A bitmap to draw a preview into, with ways to count what was drawn. The tests compare runs and
// numbers of pixels instead of a stored picture, so small shifts in the drawing do not break most
// of them.
struct TPreview {
    TBitmap bitmap;
    TCanvas* canvas;
    int width, height;
    TPreview(int w, int h) : width(w), height(h) {
        bitmap.SetSize(w, h);
        canvas = bitmap.GetCanvas();
        // The brush is set before drawing; the tests expect this colour wherever no page is shown.
        canvas->Brush().SetColor(static_cast<TColorValue>(kDesk));
    }
    uint32_t At(int x, int y) { return canvas->PickPixel(x, y); }
    // Runs of pixels of row y for which pred holds.
    int Runs(int y, const std::function<bool(uint32_t)>& pred) {
        int runs = 0;
        bool in = false;
        for (int x = 0; x < width; ++x) {
            const bool hit = pred(At(x, y));
            // Counts only the step from a miss to a hit: hits at x 3, 4 and 9 make two runs. A run
            // touching the right edge is counted too, as it was added at its start.
            if (hit && !in) ++runs;
            in = hit;
        }
        return runs;
    }
    // Takes the busiest row, so a test need not know at which y the text rows fall.
    int MaxRuns(const std::function<bool(uint32_t)>& pred) {
        int most = 0;
        for (int y = 0; y < height; ++y) most = std::max(most, Runs(y, pred));
        return most;
    }
    int Count(uint32_t color) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += At(x, y) == color;
        return n;
    }
};

// Anything but the desk counts, so text or frame lines inside a page do not split it into several
// runs.
bool IsPage(uint32_t c) {
    return c != kDesk;
}
bool IsBlack(uint32_t c) {
    return c == 0;
}

}  // namespace

TEST(PageLayoutPreview, MirroredMarginsShowTwoPagesUnlessColumnsAreShown) {
    TPageParamsRec p = Letter();
    p.MirrorMargins = 1;
    {
        TPreview view(200, 150);
        DrawPageLayoutPreview(*view.canvas, {0, 0, 200, 150}, p, nullptr, nullptr, 0, 0);
        // Row 75 is the middle of the picture and crosses every page, so the runs in it are the
        // number of pages.
        EXPECT_EQ(view.Runs(75, IsPage), 2);
        EXPECT_EQ(view.At(0, 0), kDesk);
    }
    {
        TPreview view(200, 150);
        const TSectionFormatRec columns = EqualColumns(2, 720);
        DrawPageLayoutPreview(*view.canvas, {0, 0, 200, 150}, p, &columns, nullptr, 0, 0);
        // Mirroring is still on; passing a section format is enough to get a single page.
        EXPECT_EQ(view.Runs(75, IsPage), 1);
    }
    p.MirrorMargins = 0;
    TPreview view(200, 150);
    DrawPageLayoutPreview(*view.canvas, {0, 0, 200, 150}, p, nullptr, nullptr, 0, 0);
    EXPECT_EQ(view.Runs(75, IsPage), 1);
}

TEST(PageLayoutPreview, ColumnsAndTheLineBetween) {
    const TPageParamsRec p = Letter();
    TSectionFormatRec columns = EqualColumns(3, 720);
    TPreview plain(200, 150);
    DrawPageLayoutPreview(*plain.canvas, {0, 0, 200, 150}, p, nullptr, nullptr, 0, 0);
    // Text is drawn as black bars, so the most black runs in a row equals the number of text
    // columns.
    EXPECT_EQ(plain.MaxRuns(IsBlack), 1);
    TPreview three(200, 150);
    DrawPageLayoutPreview(*three.canvas, {0, 0, 200, 150}, p, &columns, nullptr, 0, 0);
    EXPECT_EQ(three.MaxRuns(IsBlack), 3);
    // Between two text rows only the lines between columns are black.
    columns.LineBetween = 1;
    TPreview lines(200, 150);
    DrawPageLayoutPreview(*lines.canvas, {0, 0, 200, 150}, p, &columns, nullptr, 0, 0);
    int rowsWithOnlyTheLines = 0;
    // Three columns have two lines between them. A row through the text has more than two black
    // runs, so exactly two means a row between text rows.
    for (int y = 0; y < 150; ++y) rowsWithOnlyTheLines += lines.Runs(y, IsBlack) == 2;
    EXPECT_GT(rowsWithOnlyTheLines, 20);
    // An undefined column count shows no text at all.
    columns.ColumnCount = kUndefined;
    TPreview undefinedCount(200, 150);
    DrawPageLayoutPreview(*undefinedCount.canvas, {0, 0, 200, 150}, p, &columns, nullptr, 0, 0);
    // Unlike GetColumnBounds, which treats this count as one column, the preview leaves the text
    // out. The white pixels show that the page itself is still drawn.
    EXPECT_EQ(undefinedCount.Count(0), 0);
    EXPECT_GT(undefinedCount.Count(0xFFFFFF), 1000);
}

TEST(PageLayoutPreview, ApplyToKindsShowOtherTextGrey) {
    const TPageParamsRec p = Letter();
    const TSectionFormatRec columns = EqualColumns(2, 720);
    TPreview whole(200, 150);
    DrawPageLayoutPreview(*whole.canvas, {0, 0, 200, 150}, p, &columns, nullptr, 0, 0);
    // With 0 as the sixth argument all text is black. With 2, part of it turns light grey while
    // some black remains, so both colours must be present.
    EXPECT_EQ(whole.Count(0xF0F0F0), 0);
    TPreview selected(200, 150);
    DrawPageLayoutPreview(*selected.canvas, {0, 0, 200, 150}, p, &columns, nullptr, 2, pfPageFrame);
    EXPECT_GT(selected.Count(0xF0F0F0), 0);
    EXPECT_GT(selected.Count(0), 0);
}

TEST(PageLayoutPreview, EnvelopeLeavesOutAnOmittedReturnAddress) {
    TPageParamsRec p = Letter();
    // An envelope of 9.5 x 4.125 inches, in twips: 9.5 * 1440 = 13680 and 4.125 * 1440 = 5940.
    p.PageWidth = 13680;
    p.PageHeight = 5940;
    TOptions& options = Options();
    // The options are shared by the whole program, so the value is kept and put back before the
    // expectations, leaving other tests unaffected.
    const bool saved = options.envOmitReturnAddress;
    options.envOmitReturnAddress = false;
    TPreview with(200, 120);
    DrawPageLayoutPreview(*with.canvas, {0, 0, 200, 120}, p, nullptr, nullptr, 0, pfEnvelope);
    options.envOmitReturnAddress = true;
    TPreview without(200, 120);
    DrawPageLayoutPreview(*without.canvas, {0, 0, 200, 120}, p, nullptr, nullptr, 0, pfEnvelope);
    options.envOmitReturnAddress = saved;
    EXPECT_GT(without.Count(0), 0);  // the delivery address and the stamp
    EXPECT_GT(with.Count(0), without.Count(0));
}

// Two facing pages 97 pixels wide at x 10 and 112; margins of 11 pixels; the top band is 34 rows.
TEST(PageLayoutPreview, PageNumberMarkFollowsInsideAndOutside) {
    TPageParamsRec p = Letter();
    p.MirrorMargins = 1;
    // The deep top margin keeps the body text below the 40 rows scanned later, so the black pixels
    // found there are only the page number marks.
    p.TopMargin = 4320;
    struct Case {
        uint8_t Alignment;
        int LeftPageMark, RightPageMark;  // x of each mark
    };
    // A mark at a left margin stands at 10 + 11 = 21 or 112 + 11 = 123. At a right margin its two
    // pixels end at the margin: 10 + 97 - 11 - 2 = 94, and 196 on the second page. Alignment 0 is
    // left and 2 right on both pages; 3 puts the marks at the facing sides and 4 at the outer
    // ones.
    const Case cases[] = {{0, 21, 123}, {2, 94, 196}, {3, 94, 123}, {4, 21, 196}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Alignment);
        const TPageNumberPlacement top{0, c.Alignment};
        TPreview view(220, 150);
        DrawPageLayoutPreview(*view.canvas, {0, 0, 220, 150}, p, nullptr, &top, 0, 0);
        // Both limits start outside the picture, so the first black pixel replaces them.
        int marks = 0, minX = 1000, maxX = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 220; ++x)
                if (view.At(x, y) == 0) {
                    ++marks;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        EXPECT_EQ(marks, 12);  // two marks of 2 x 3 pixels
        EXPECT_EQ(minX, c.LeftPageMark);
        // maxX is the last pixel of the right page's mark, which is two pixels wide, hence the +
        // 1.
        EXPECT_EQ(maxX, c.RightPageMark + 1);
    }
}

TEST(PageLayoutPreview, TinyAndEmptyTargetsAreSafe) {
    const TPageParamsRec p = Letter();
    const TSectionFormatRec columns = EqualColumns(64, 720);
    // Nothing is checked but that the calls return: 64 columns have to be fitted into a few pixels
    // or none.
    for (int size : {0, 1, 5, 21}) {
        TPreview view(30, 30);
        DrawPageLayoutPreview(*view.canvas, {0, 0, size, size}, p, &columns, nullptr, 1, pfPageFrame);
    }
    TPageParamsRec broken = p;
    // Set without clamping, so the preview itself has to cope with a zero width. No page is drawn,
    // and the centre keeps the desk colour.
    broken.PageWidth = 0;
    TPreview view(30, 30);
    DrawPageLayoutPreview(*view.canvas, {0, 0, 30, 30}, broken, nullptr, nullptr, 0, 0);
    EXPECT_EQ(view.At(15, 15), kDesk);
}
