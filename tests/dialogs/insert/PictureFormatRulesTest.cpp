// The Picture dialog's rules without its window: the information text of the pictures' files, the size edits
// with and without the aspect lock, and which values several pictures do not share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/insert/PictureFormatRules.h"

namespace {

// Gives p a size that comes from its natural size and two percentages, so a natural 1440 at 50
// stands 720 wide. FloatRect stays as it was, since a size edit on an inline picture is checked
// through the scales.
void Inline(TShapeProps& p, int32_t naturalWidth, int32_t naturalHeight, int32_t scaleX, int32_t scaleY, bool lock) {
    p.LayoutKind = lkInline;
    p.NaturalWidth = naturalWidth;
    p.NaturalHeight = naturalHeight;
    p.ScaleX = scaleX;
    p.ScaleY = scaleY;
    p.SetProp(spLockAspectRatio, lock ? 1 : 0);
}

// Here the rectangle carries the size and the scales are left alone. The natural size is fixed at
// 1440 x 720, which gives the 2:1 proportion and the base for percentages that the floating cases
// count on.
void Floating(TShapeProps& p, const TRect& rect, bool lock) {
    p.LayoutKind = lkSquare;
    p.NaturalWidth = 1440;
    p.NaturalHeight = 720;
    p.FloatRect = rect;
    p.SetProp(spLockAspectRatio, lock ? 1 : 0);
}

}  // namespace

TEST(PictureFormatRules, TheInformationTextCountsKindsSizesAndPixels) {
    struct Case {
        const char* name;
        std::vector<TPictureFileFacts> pictures;
        const char* text;
    };
    // The wording follows two separate counts: "formats" with numbers in brackets appears when the
    // kinds differ, "Total" when there is more than one picture, so two PNG files give "Graphic
    // format" beside "Total". Sizes are summed and grouped by thousands with a space: 2048 + 1 + 1
    // becomes "2 050". When the pixel line is left out, the \r\r before it stays at the end of the
    // text.
    const Case cases[] = {
        {"one PNG", {{pkPng, 1234, 10, 20}},
         "Graphic format: PNG\r\rGraphic file size: 1 234 bytes\r\rOriginal size in pixels: 10 x 20"},
        {"a PNG and a JPEG: JPEG listed first, sizes added",
         {{pkPng, 1000, 10, 20}, {pkJpeg, 234567, 10, 20}},
         "Graphic formats: JPEG (1), PNG (1)\r\rTotal graphic file size: 235 567 bytes\r\rOriginal size in pixels: "
         "10 x 20"},
        {"two pixel sizes leave the pixel line out", {{pkPng, 5, 10, 20}, {pkPng, 5, 11, 20}},
         "Graphic format: PNG\r\rTotal graphic file size: 10 bytes\r\r"},
        {"a metafile leaves it out", {{pkMetafile, 2048, 0, 0}, {pkJpeg, 1, 3, 3}, {pkJpeg, 1, 3, 3}},
         "Graphic formats: JPEG (2), metafile (1)\r\rTotal graphic file size: 2 050 bytes\r\r"},
        {"a million pixels wide", {{pkJpeg, 999, 1000000, 7}},
         "Graphic format: JPEG\r\rGraphic file size: 999 bytes\r\rOriginal size in pixels: 1 000 000 x 7"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, PictureInfoText(c.pictures)) << c.name;
}

TEST(PictureFormatRules, SizeEditsKeepTheRatioOnlyWhenLockedAndNeverGoBelowFivePercent) {
    enum Edit { width, height, scaleX, scaleY };
    struct Case {
        const char* name;
        bool floating, lock;
        Edit edit;
        int32_t value;
        int32_t expectX, expectY;  // inline: the scales; floating: the rectangle's width and height
    };
    // Percentages are taken from the natural size: inline, 720 of 1440 is 50 and 2880 is 200,
    // while 10 would be under 1 and is raised to 5. A floating picture turns them into lengths: 50
    // % of 1440 is 720, and the lock then halves that to a height of 360.
    const Case cases[] = {
        {"inline width, locked: both scales", false, true, width, 720, 50, 50},
        {"inline width, unlocked: one scale", false, false, width, 720, 50, 100},
        {"inline height, locked", false, true, height, 2880, 200, 200},
        {"inline width too small: 5 % each", false, true, width, 10, 5, 5},
        {"inline scale X, locked", false, true, scaleX, 300, 300, 300},
        {"inline scale Y, unlocked", false, false, scaleY, 40, 100, 40},
        {"floating width, locked: the height follows 2:1", true, true, width, 2000, 2000, 1000},
        {"floating height, unlocked", true, false, height, 300, 1440, 300},
        {"floating scale X 50 % of 1440", true, true, scaleX, 50, 720, 360},
        {"floating scale Y 200 % of 720, locked", true, true, scaleY, 200, 2880, 1440},
    };
    for (const Case& c : cases) {
        TShapeProps p;
        if (c.floating)
            Floating(p, TRect{100, 200, 1540, 920}, c.lock);
        else
            Inline(p, 1440, 1440, 100, 100, c.lock);
        // Read before the edit, while the picture still has its starting proportions, and passed
        // to the setter: 1:1 for the inline picture, 2:1 for the floating one.
        const double aspect = PictureAspectRatio(p);
        switch (c.edit) {
            case width: SetPictureWidth(p, c.value, aspect); break;
            case height: SetPictureHeight(p, c.value, aspect); break;
            case scaleX: SetPictureScaleX(p, c.value, aspect); break;
            case scaleY: SetPictureScaleY(p, c.value, aspect); break;
        }
        // A size edit on a floating picture may move only the right and bottom edges. Width 2000
        // therefore puts the right edge at 2100 while the left stays at 100.
        if (c.floating) {
            EXPECT_EQ(100, p.FloatRect.left) << c.name;
            EXPECT_EQ(200, p.FloatRect.top) << c.name;
            EXPECT_EQ(c.expectX, p.FloatRect.right - p.FloatRect.left) << c.name;
            EXPECT_EQ(c.expectY, p.FloatRect.bottom - p.FloatRect.top) << c.name;
        } else {
            EXPECT_EQ(c.expectX, p.ScaleX) << c.name;
            EXPECT_EQ(c.expectY, p.ScaleY) << c.name;
        }
    }
}

TEST(PictureFormatRules, TheMergedViewStartsFromTheFirstFloatingPictureAndMarksWhatDiffers) {
    TShapeProps inlinePicture, floating, floating2;
    Inline(inlinePicture, 1440, 1440, 100, 100, true);
    Floating(floating, TRect{0, 0, 1440, 720}, true);
    // Against the first floating picture this one differs in its top, its layout kind and its
    // behind-text flag; left edge, width, height and lock are equal. The checks below rely on
    // exactly this split.
    Floating(floating2, TRect{0, 500, 1440, 1220}, true);
    floating2.SetProp(spBehindDocument, 1);
    floating2.LayoutKind = lkNoWrap;

    TMergedPictureProps same;
    // The same picture given twice is the base case: no bit and no property id may be marked when
    // there is nothing to tell apart.
    MergePictureProps({&floating, &floating}, same);
    EXPECT_EQ(0u, same.mixed);
    EXPECT_TRUE(same.mixedIds.empty());
    EXPECT_EQ(wstSquare, WrapStyleOf(same.props));

    TMergedPictureProps m;
    // The inline picture is put first in the list on purpose, so that a base of lkSquare can only
    // come from looking for the first floating picture, not from taking the first entry.
    MergePictureProps({&inlinePicture, &floating, &floating2}, m);
    EXPECT_EQ(lkSquare, m.props.LayoutKind) << "the first floating picture is the base";
    EXPECT_EQ(1, m.inlineCount);
    EXPECT_TRUE(m.mixed & mpvKind);
    EXPECT_TRUE(m.mixed & mpvTop);
    EXPECT_FALSE(m.mixed & mpvLeft) << "an inline picture has no place to differ in";
    EXPECT_TRUE(m.IdMixed(spBehindDocument));
    EXPECT_FALSE(m.IdMixed(spLockAspectRatio));
    EXPECT_EQ(1440, m.width);
    EXPECT_FALSE(m.mixed & mpvWidth) << "1440 wide at 100 % inline and as a rectangle";
}

TEST(PictureFormatRules, WrapStylesRoundTripThroughKindAndBehindFlag) {
    for (int style = 0; style < kWrapStyleCount; ++style) {
        // A fresh property set for each style keeps the flag of one round from leaking into the
        // next, so HasProp shows what SetWrapStyle itself wrote.
        TShapeProps p;
        SetWrapStyle(p, style);
        EXPECT_EQ(style, WrapStyleOf(p)) << WrapStyleCaption(style);
        // The check is on the property's presence, not its value: these three styles must store it
        // and the others must leave it absent.
        const bool flagged = style == wstTight || style == wstThrough || style == wstBehindText;
        EXPECT_EQ(flagged, p.HasProp(spBehindDocument)) << WrapStyleCaption(style);
    }
    // ReferenceRow turns a stored reference value into its row in the list, with -1 when the list
    // does not offer that value. Value 2 has a row in the vertical list only when the argument is
    // true.
    EXPECT_EQ(-1, ReferenceRow(VerticalReferences(false), 2)) << "no Paragraph beside Alignment";
    EXPECT_EQ(2, ReferenceRow(VerticalReferences(true), 2));
    EXPECT_EQ(-1, ReferenceRow(HorizontalReferences(), 3)) << "Character is not offered";
}
