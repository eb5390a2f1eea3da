// The picture-bullet size dialog: the size proposed for a variable picture keeps the picture's height, a fixed
// size comes back doubled in half-points, an empty fixed size keeps the dialog open, and Cancel leaves the level
// as it was although the preview changed it while painting.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/RecordedBoxes.h"
#include "dialogs/lists/BulPicSizeForm.h"
#include "dialogs/lists/ListPreview.h"
#include "document/Doc.h"
#include "document/lists/AutoList.h"
#include "foundation/FormatRec.h"
#include "foundation/numbers/Units.h"

namespace {

using D = TModalDriver;

}  // namespace

// The least size whose font at 85 % is as high as the picture (font heights come negative): the size before it
// falls short.
TEST(BulletPictureSize, TheProposedSizeIsTheLeastThatKeepsThePicturesHeight) {
    for (const int32_t pixels : {2, 20, 33, 150}) {
        SCOPED_TRACE(pixels);
        const int32_t twips = pixels * 15;
        const int32_t points = ProposedBulletPointSize(twips);
        ASSERT_GE(points, kMinBulletPoints);
        const int32_t target = TwipsToPixels(twips);
        EXPECT_GE(-HalfPointsToFontHeight(MulDiv(2 * points, 85, 100)), target);
        if (points > kMinBulletPoints) EXPECT_LT(-HalfPointsToFontHeight(MulDiv(2 * (points - 1), 85, 100)), target);
    }
    // Taller than any font of the range: its own height in points.
    EXPECT_EQ(5000, ProposedBulletPointSize(100000));
}

TEST(BulletPictureSize, TheDialogWritesTheChosenSizeOnlyOnOK) {
    TRecordedBoxes boxes;
    TDoc doc(true);
    struct TCase {
        const char* name;
        int32_t start;
        std::vector<D::TStep> steps;
        bool ok;
        int32_t size;
        size_t messages = 0;
    };
    const TCase cases[] = {
        {"fixed 14 pt",
         kUndefined,
         {D::ClickOn("&Fixed size:"), D::TypeInto("SizeUpDnEdt", "14"), D::ClickOn("OK")},
         true,
         28},
        {"back to variable",
         40,
         {D::ClickOn("&Variable size (relative to font size of corresponding paragraph end mark)"), D::ClickOn("OK")},
         true,
         kUndefined},
        {"an empty fixed size refused",
         kUndefined,
         {D::ClickOn("&Fixed size:"), D::TypeInto("SizeUpDnEdt", ""), D::ClickOn("OK"), D::ClickOn("Cancel")},
         false,
         kUndefined,
         1},
        {"Cancel after a change", 40, {D::TypeInto("SizeUpDnEdt", "99"), D::ClickOn("Cancel")}, false, 40},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordedBoxes::texts.clear();
        TAutoList list;
        list.Simple = 1;
        list.Levels[0].NumberFormat = 23;
        list.Levels[0].LevelText = L"o";
        list.Levels[0].CharFormat[cpSize] = c.start;
        D driver("Bullet Picture Size", c.steps);
        EXPECT_EQ(c.ok, ShowBulletPictureSizeDialog(list, 0, doc, lpfBulletOnly));
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(c.size, list.Levels[0].CharFormat[cpSize]);
        ASSERT_EQ(c.messages, TRecordedBoxes::texts.size());
        if (c.messages) EXPECT_EQ("The specified number is invalid.", TRecordedBoxes::texts[0]);
    }
}
