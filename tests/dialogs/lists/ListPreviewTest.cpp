// The thumbnails' geometry: lines that fit, the gaps around them, the first outline level shown around the
// highlighted one, and picture bullets kept inside their box.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "tests/formats/RtfReaderSupport.h"
#include "dialogs/lists/ListPreview.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/fields/NumberFormats.h"
#include "document/lists/AutoList.h"

namespace {

// Tests thumbnails in two ways. The sizes, line plans and label formats are checked as plain
// values returned by the planning functions, with tables of worked cases. The drawing is checked
// by painting into a bitmap in memory through TPreviewShot and then looking for colours in a
// rectangle or counting runs of a colour down one column, so no test depends on the exact shape of
// a glyph. DecimalList supplies the lists that are drawn, and the tests share no changing state.
constexpr uint32_t kWhite = 0xFFFFFF;

// A top-down 32-bit picture painted by DrawListPreview, read back pixel by pixel (0xRRGGBB).
class TPreviewShot {
public:
    TPreviewShot(int32_t width, int32_t height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height stores the top row first, which lets At use y * width + x directly.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel the rows need no padding, so the width is also the distance between
        // rows.
        info.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        // The former bitmap is kept because the destructor has to select it back: GDI does not
        // delete a bitmap that is still selected into a device context.
        old_ = SelectObject(dc_, bitmap_);
    }
    ~TPreviewShot() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    void Paint(const TAutoList* list, bool mixed, int32_t level, uint32_t flags, int32_t lines,
               TListPreviewLayout* layout = nullptr) {
        const RECT rect{0, 0, width_, height_};
        DrawListPreview(list, mixed, level, doc_, kWhite, layout, flags, lines, rect, dc_);
        // GDI may hold drawing calls back in a batch; without the flush the pixels could be read
        // before the drawing has reached them.
        GdiFlush();
    }
    // The mask drops the unused top byte. The result has red in the high byte while RGB() puts it
    // in the low one, so only colours with equal parts, such as RGB(192, 192, 192) or black, can
    // be compared with it directly.
    uint32_t At(int32_t x, int32_t y) const { return bits_[y * width_ + x] & 0xFFFFFF; }
    // Runs of the colour down column x.
    int Runs(int32_t x, uint32_t color) const {
        // A run starts where a pixel has the colour and the one above it does not: white, grey,
        // grey, white, grey makes 2. At the top row y == 0 decides first, so the pixel above the
        // picture is never read.
        int runs = 0;
        for (int32_t y = 0; y < height_; ++y)
            if (At(x, y) == color && (y == 0 || At(x, y - 1) != color)) ++runs;
        return runs;
    }
    // The right and bottom edges are excluded, so a right edge of 120 ends at column 119. The
    // bounds are not checked; callers keep the rectangle inside the picture.
    bool AnyIn(int32_t left, int32_t top, int32_t right, int32_t bottom, bool (*pick)(uint32_t)) const {
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                if (pick(At(x, y))) return true;
        return false;
    }

private:
    int32_t width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
    TDoc doc_{true};
};

bool IsInk(uint32_t c) {
    return c != kWhite;
}
// Green has to be above 60 and more than twice both red and blue. The grey of the text bars fails,
// as 192 is not below 96, and so do white and black.
bool IsGreenMark(uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return g > 60 && r < g / 2 && b < g / 2;
}

std::unique_ptr<TAutoList> DecimalList(bool simple) {
    auto list = std::make_unique<TAutoList>();
    list->Simple = simple ? 1 : 0;
    for (int l = 0; l < kListLevelCount; ++l) {
        list->Levels[l].NumberFormat = nfDecimal;
        // The character whose code is the level's index holds the place of that level's number, as
        // in RTF level text, so level 2 gets the character 2 and a dot. Building it with a count
        // keeps the zero character of level 0, which would end a literal.
        list->Levels[l].LevelText = std::wstring(1, static_cast<wchar_t>(l)) + L".";
    }
    return list;
}

TEST(ListPreview, TheLinesThatFitAndTheFirstLevelShown) {
    struct TCase {
        const char* name;
        int32_t height, lineHeight, lineCount;
        bool outline;
        int32_t current;
        int32_t lines;
        bool oneLine;
        int32_t firstLevel;
    };
    // A line takes two pitches and the margins take 14 pixels, so 170 pixels hold (170 - 14) / 32
    // = 4 lines of 16. With 4 of 9 levels shown the first can be 5 at most, which is what level 8
    // gets; level 3 starts at 1 and keeps two levels above it, and level 1 or none starts at 0.
    const TCase cases[] = {
        {"a simple list in 170 pixels", 170, 16, kAutoLineCount, false, 0, 4, false, 0},
        {"level 8 where 4 lines fit", 150, 16, kAutoLineCount, true, 8, 4, false, 5},
        {"level 3 where 4 lines fit", 150, 16, kAutoLineCount, true, 3, 4, false, 1},
        {"level 1 where 4 lines fit", 150, 16, kAutoLineCount, true, 1, 4, false, 0},
        {"no level highlighted", 150, 16, kAutoLineCount, true, -1, 4, false, 0},
        {"nine at most", 1000, 16, kAutoLineCount, true, 8, 9, false, 0},
        {"one line's room", 50, 16, kAutoLineCount, true, 6, 2, true, 6},
        {"a given count", 170, 16, 3, true, 8, 3, false, 6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPreviewLines plan = PlanPreviewLines(c.height, c.lineHeight, c.lineCount, c.outline, c.current);
        EXPECT_EQ(c.lines, plan.lines);
        EXPECT_EQ(c.oneLine, plan.oneLine);
        EXPECT_EQ(c.firstLevel, plan.firstLevel);
        EXPECT_EQ(plan.gapAbove + c.lineHeight + plan.gapBelow, plan.pitch);
        // The one-line plan is left out because it need not fit: its 2 lines of 16 would take 64
        // pixels where only 50 are given.
        if (!plan.oneLine) {
            EXPECT_LE(2 * plan.pitch * plan.lines + 2 * kPreviewMargin, c.height);
        }
    }
}

TEST(ListPreview, SpareRoomIsSplitAroundTheLineAndASmallRestGoesAbove) {
    // 120 high, lines of 16, 3 lines: (120 - 96 - 14) / 6 = 1 spare pixel, all above.
    TPreviewLines plan = PlanPreviewLines(120, 16, 3, false, 0);
    EXPECT_EQ(1, plan.gapAbove);
    EXPECT_EQ(0, plan.gapBelow);
    // 170 high, 3 lines: (170 - 96 - 14) / 6 = 10: 5 above and 5 below; 11 would give 6 above.
    plan = PlanPreviewLines(170, 16, 3, false, 0);
    EXPECT_EQ(5, plan.gapAbove);
    EXPECT_EQ(5, plan.gapBelow);
    // Here (176 - 96 - 14) / 6 = 11 spare pixels, an odd number, so the extra one goes above.
    plan = PlanPreviewLines(176, 16, 3, false, 0);
    EXPECT_EQ(6, plan.gapAbove);
    EXPECT_EQ(5, plan.gapBelow);
}

TEST(ListPreview, PictureBulletsFollowTheFontAndStayInTheirBox) {
    struct TCase {
        const char* name;
        int32_t width, height, font, box;
        int32_t cx, cy;
    };
    // Text of 20 pixels gives a height of 17, and the width keeps the picture's proportions: 64 x
    // 32 becomes 34 x 17. A side that exceeds the box is cut to it and the other follows, so 400 x
    // 100 ends as 60 x 15. The sliver's width would be 17 / 100 of a pixel, where the minimum of 2
    // takes over.
    const TCase cases[] = {
        {"a square beside 20-pixel text", 32, 32, 20, kPictureBox, 17, 17},
        {"twice as wide", 64, 32, 20, kPictureBox, 34, 17},
        {"too wide for the box", 400, 100, 40, kPictureBox, 60, 15},
        {"too high for the box", 10, 100, 100, kPictureBox, 6, 60},
        {"a sliver is still 2 wide", 1, 100, 20, kPictureBox, 2, 17},
        {"bullet-only mode's box", 64, 32, 200, 90, 90, 45},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPixelSize size = BulletPictureSize(c.width, c.height, c.font, c.box, c.box);
        EXPECT_EQ(c.cx, size.cx);
        EXPECT_EQ(c.cy, size.cy);
    }
}

TEST(ListPreview, NoListAndAMixAreNamedInTheMiddle) {
    for (const bool mixed : {false, true}) {
        TPreviewShot shot(120, 170);
        // The list is null in both passes, so only the mixed flag tells the two messages apart.
        shot.Paint(nullptr, mixed, 0, lpfDefault, kAutoLineCount);
        EXPECT_TRUE(shot.AnyIn(10, 70, 110, 100, IsInk)) << mixed;
        EXPECT_FALSE(shot.AnyIn(0, 0, 120, 50, IsInk)) << "nothing but the words";
    }
}

// A one-level decimal list in 120 x 170 shows as many numbered lines as fit, each with its two text bars, and
// the default mark of a numbered list in green.
TEST(ListPreview, ASimpleListFillsTheBoxWithNumberedLines) {
    const auto list = DecimalList(true);
    TPreviewShot shot(120, 170);
    TListPreviewLayout layout;
    // A leftover value: the check for 0 below fails if Paint does not reset the caller's layout.
    layout.ItemIndex = 5;
    shot.Paint(list.get(), false, 0, lpfDefault, kAutoLineCount, &layout);
    // Column 105 is near the right edge, past the labels, so it crosses the text bars only.
    const int bars = shot.Runs(105, RGB(192, 192, 192));
    EXPECT_GE(bars, 6) << "three lines or more";
    EXPECT_EQ(0, bars % 2) << "two bars a line";
    EXPECT_TRUE(shot.AnyIn(100, 0, 120, 14, IsGreenMark));
    EXPECT_EQ(0, layout.ItemIndex) << "cleared first";
    EXPECT_EQ(0, layout.ScrollY);
    EXPECT_EQ(0, layout.Truncated);
    EXPECT_EQ(120, layout.FullWidth);
}

// An outline list highlighted at level 8 where only some lines fit starts further down and says so; the
// highlighted level's first bar is black.
TEST(ListPreview, AnOutlineListShowsTheHighlightedLevel) {
    const auto list = DecimalList(false);
    TPreviewShot shot(120, 120);
    TListPreviewLayout layout;
    // The flags are 0 here, without lpfDefault, which is why the corner must hold no green mark.
    shot.Paint(list.get(), false, 8, 0, kAutoLineCount, &layout);
    EXPECT_EQ(1, layout.Truncated);
    EXPECT_GT(layout.ScrollY, 0);
    // The full height is that of the whole list, not of the lines shown, so it exceeds the
    // picture's 120.
    EXPECT_GT(layout.FullHeight, 120);
    EXPECT_EQ(1, shot.Runs(105, RGB(0, 0, 0))) << "the highlighted level's bar";
    EXPECT_FALSE(shot.AnyIn(100, 0, 120, 14, IsGreenMark)) << "not the default";
}

TEST(ListPreview, BulletOnlyDrawsTheLabelAloneInTheMiddle) {
    const auto list = DecimalList(true);
    TPreviewShot shot(69, 69);
    shot.Paint(list.get(), false, 0, lpfBulletOnly, 1);
    // The label must touch the middle of the square, while the top and bottom 15 rows stay white.
    EXPECT_TRUE(shot.AnyIn(20, 20, 49, 49, IsInk));
    EXPECT_FALSE(shot.AnyIn(0, 0, 69, 15, IsInk));
    EXPECT_FALSE(shot.AnyIn(0, 54, 69, 69, IsInk));
    EXPECT_EQ(0, shot.Runs(60, RGB(192, 192, 192))) << "no text bars";
}

// The label's format: a bullet keeps its own weight and the like, a number follows the text.
TEST(ListPreview, ABulletTakesNoBoldFromItsTextANumberDoes) {
    TCharFormatRec text = DefaultCharFormat;
    text[cpBold] = 1;
    text[cpItalic] = 1;
    text[cpSize] = 30;
    TAutoList list;
    // Level 0 is a bullet with no weight of its own, level 1 a number and level 2 a bullet with
    // its own bold, all measured against the same bold italic text.
    list.Levels[0].NumberFormat = nfFirstBullet;
    list.Levels[1].NumberFormat = nfDecimal;
    list.Levels[2].NumberFormat = nfFirstBullet;
    list.Levels[2].CharFormat[cpBold] = 1;
    const TCharFormatRec bullet = LevelLabelFormat(list, 0, text);
    EXPECT_EQ(0, bullet[cpBold]);
    EXPECT_EQ(0, bullet[cpItalic]);
    EXPECT_EQ(30, bullet[cpSize]) << "the size follows the text";
    const TCharFormatRec number = LevelLabelFormat(list, 1, text);
    EXPECT_EQ(1, number[cpBold]);
    EXPECT_EQ(1, number[cpItalic]);
    EXPECT_EQ(1, LevelLabelFormat(list, 2, text)[cpBold]) << "its own bold stays";
}

// The text's format is the paragraph mark's of the first paragraph of the list at that level.
TEST(ListPreview, TheTextFormatComesFromTheListsFirstParagraphOfTheLevel) {
    // Both list paragraphs are at level index 1 and only the first is bold, so taking the format
    // from the last one would show up. Level 0 has no paragraph at all.
    const std::string rtf =
        "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
        "{\\listlevel\\levelnfc0{\\leveltext\\'02\\'01.;}}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
        "\\pard plain\\par\\pard\\ls1\\ilvl1\\b bold second level\\par\\pard\\ls1\\ilvl1\\b0 plain second\\par}";
    const rtftest::TReadResult read = rtftest::ReadRtfText(rtf);
    ASSERT_TRUE(read.Ok);
    TDoc& doc = *read.Doc;
    ASSERT_EQ(1, doc.AutoLists.Count());
    const auto* list = static_cast<const TAutoList*>(doc.AutoLists[0]);
    TCharFormatRec formats[kListLevelCount];
    ListLevelDocFormats(doc, list, formats);
    EXPECT_EQ(1, formats[1][cpBold]) << "the first paragraph of level 2";
    EXPECT_EQ(DefaultCharFormat[cpBold], formats[0][cpBold]) << "no paragraph of level 1: the default";
    // The array still holds the bold of the call before, so this also shows that a null list
    // overwrites it with the defaults.
    ListLevelDocFormats(doc, nullptr, formats);
    EXPECT_EQ(DefaultCharFormat[cpBold], formats[1][cpBold]);
}

}  // namespace
