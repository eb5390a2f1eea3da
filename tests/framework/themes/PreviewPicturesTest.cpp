// The wrapping and position previews with their caches.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/runtime/Errors.h"
#include "foundation/program/Resources.h"
#include "framework/themes/PreviewPictures.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/Png.h"

namespace {

// Distinct colours for the four roles, so each pixel tells what painted it.
TPreviewColors TestColors() {
    TPreviewColors colors;
    colors.silhouette = 0x0000FF;
    colors.background = 0xFFFFFF;
    colors.frame = 0x00FF00;
    colors.lines = 0xFF0000;
    return colors;
}

// Restores the process-wide preview settings a test changes.
class TPreviewState {
public:
    TPreviewState() : wrap_(WrapPictureSize()), position_(PositionPictureSize()) { FreePreviewPictures(); }
    ~TPreviewState() {
        FreePreviewPictures();
        Install<TPreviewPictureServices>({});
        SetWrapPictureSize(wrap_);
        SetPositionPictureSize(position_.cx, position_.cy);
    }

private:
    int wrap_;
    TSize32 position_;
};

}  // namespace

TEST(PreviewPictures, WrapPicturesPlaceTheSilhouetteAndTheText) {
    const TPreviewColors colors = TestColors();
    const uint32_t ink = static_cast<uint32_t>(colors.silhouette);
    const uint32_t lines = static_cast<uint32_t>(colors.lines);
    const uint32_t paper = static_cast<uint32_t>(colors.background);
    // (196, 215) lies in the silhouette's body when it is centred and on text line 5; (30, 141) is
    // at the start of line 3; (90, 141) is between line 3's left part and the centred silhouette
    // (in the head of picture 0's silhouette, which stands further left).
    const struct {
        int index;
        uint32_t body, lineStart, besideLeft, line0, line7End;
    } cases[] = {
        {0, paper, paper, ink, lines, lines},    // text on the right only; the silhouette at x 25
        {1, ink, lines, paper, lines, lines},    // square
        {2, ink, lines, paper, lines, lines},    // tight
        {3, ink, lines, paper, lines, lines},    // through
        {4, ink, paper, paper, lines, paper},    // top and bottom
        {5, lines, lines, lines, lines, lines},  // behind the text
        {6, ink, lines, lines, lines, lines},    // in front of the text
    };
    for (const auto& c : cases) {
        TBitmap picture;
        DrawWrapPicture(c.index, picture, colors);
        ASSERT_EQ(picture.GetWidth(), 400);
        ASSERT_EQ(picture.GetHeight(), 400);
        EXPECT_EQ(PixelOf(picture, 196, 215), c.body) << c.index;
        EXPECT_EQ(PixelOf(picture, 30, 141), c.lineStart) << c.index;
        EXPECT_EQ(PixelOf(picture, 90, 141), c.besideLeft) << c.index;
        EXPECT_EQ(PixelOf(picture, 200, 30), c.line0) << c.index;
        EXPECT_EQ(PixelOf(picture, 370, 285), c.line7End) << c.index;
        EXPECT_EQ(PixelOf(picture, 10, 10), paper) << c.index;
    }
    // Picture 0's silhouette sits at x 25: its body around (120, 237).
    TBitmap first;
    DrawWrapPicture(0, first, colors);
    EXPECT_EQ(PixelOf(first, 120, 237), ink);
    // Picture 3 runs text between the ears: line 2's middle piece.
    TBitmap through;
    DrawWrapPicture(3, through, colors);
    EXPECT_EQ(PixelOf(through, 250, 100), lines);
    TBitmap tight;
    DrawWrapPicture(2, tight, colors);
    EXPECT_EQ(PixelOf(tight, 250, 100), paper);
    EXPECT_THROW(DrawWrapPicture(7, tight, colors), std::out_of_range);
}

TEST(PreviewPictures, PositionPicturesPlaceTheSilhouetteInACleanMargin) {
    const TPreviewColors colors = TestColors();
    const uint32_t ink = static_cast<uint32_t>(colors.silhouette);
    const uint32_t lines = static_cast<uint32_t>(colors.lines);
    const uint32_t paper = static_cast<uint32_t>(colors.background);
    for (int index = 0; index < kPositionPictureCount; ++index) {
        TBitmap picture;
        DrawPositionPicture(index, picture, colors);
        ASSERT_EQ(picture.GetWidth(), 600);
        ASSERT_EQ(picture.GetHeight(), 800);
        const int x = index / 3 == 0 ? 80 : index / 3 == 1 ? 201 : 322;
        const int y = index % 3 == 0 ? 75 : index % 3 == 1 ? 287 : 500;
        EXPECT_EQ(PixelOf(picture, x + 95, y + 150), ink) << index;      // the body
        EXPECT_EQ(PixelOf(picture, x + 5, y + 5), paper) << index;       // its corner, outside the shape
        EXPECT_EQ(PixelOf(picture, x - 20, y + 90), paper) << index;     // in the cleared margin
        EXPECT_EQ(PixelOf(picture, x + 198 + 40, y + 90), paper) << index;
        const int farBar = index % 3 == 2 ? 80 : 720;                    // a bar far from the silhouette
        EXPECT_EQ(PixelOf(picture, 300, farBar), lines) << index;
        EXPECT_EQ(PixelOf(picture, 40, farBar), paper) << index;          // left of the text column
    }
}

TEST(PreviewPictures, CachesAreBuiltOnceFreedAndSized) {
    TPreviewState state;
    static int asked;
    asked = 0;
    Install<TPreviewPictureServices>({[] {
        ++asked;
        return TestColors();
    }});
    EXPECT_EQ(WrapPicture(0), nullptr);
    EXPECT_EQ(WrapPictureSize(), 36);
    EXPECT_EQ(PositionPictureSize(), (TSize32{40, 56}));
    BuildPreviewPictures();
    EXPECT_EQ(asked, 1);
    for (int i = 0; i < kWrapPictureCount; ++i) {
        ASSERT_NE(WrapPicture(i), nullptr) << i;
        EXPECT_EQ(WrapPicture(i)->GetWidth(), 36);
        EXPECT_EQ(WrapPicture(i)->GetHeight(), 36);
        EXPECT_EQ(WrapPicture(i)->GetPixelFormat(), pf24bit);
    }
    for (int i = 0; i < kPositionPictureCount; ++i) {
        ASSERT_NE(PositionPicture(i), nullptr) << i;
        EXPECT_EQ(PositionPicture(i)->GetWidth(), 40);
        EXPECT_EQ(PositionPicture(i)->GetHeight(), 56);
        EXPECT_EQ(PixelOf(*PositionPicture(i), 0, 0), 0x00FF00u) << i;  // the frame
        EXPECT_EQ(PixelOf(*PositionPicture(i), 39, 55), 0x00FF00u) << i;
    }
    TBitmap* kept = WrapPicture(3);
    BuildPreviewPictures();
    EXPECT_EQ(WrapPicture(3), kept);  // nothing missing: nothing drawn
    EXPECT_EQ(asked, 1);

    SetWrapPictureSize(48);
    EXPECT_EQ(WrapPicture(3), nullptr);
    EXPECT_NE(PositionPicture(3), nullptr);
    BuildPreviewPictures();
    EXPECT_EQ(WrapPicture(3)->GetWidth(), 48);

    FreePreviewPictures();
    for (int i = 0; i < kWrapPictureCount; ++i) EXPECT_EQ(WrapPicture(i), nullptr);
    for (int i = 0; i < kPositionPictureCount; ++i) EXPECT_EQ(PositionPicture(i), nullptr);
    EXPECT_THROW(PositionPicture(9), std::out_of_range);
}
