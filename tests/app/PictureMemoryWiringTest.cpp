// The picture-memory budget through the program's own wiring: once the decoded pictures of all documents exceed
// it, a painted picture makes the dispatcher drop the least painted other picture of the open documents, and the
// painted one keeps its own only when it is the last painted or was painted more than what went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartedProgram.h"
#include "document/Doc.h"
#include "document/PictureTestSupport.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "foundation/settings/Options.h"

namespace picturememorywiringtest {

namespace {

using namespace picturetest;

std::string PictureRtf(int pictures) {
    const std::string png = Hex(PngBytesOf(*MakeBitmap(16, 16, 0x0000FF)));
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (int i = 0; i < pictures; ++i) rtf += "Picture {\\pict\\pngblip\\picw16\\pich16 " + png + "}\\par ";
    return rtf + "}";
}

TShape* ShapeOf(TDoc& doc, int i) {
    return static_cast<TShape*>(doc.Shapes[i]);
}

class PictureMemoryWiring : public apptest::TStartedProgram {};

TEST_F(PictureMemoryWiring, OverTheBudgetThePaintedPictureDropsTheLeastPaintedOneOfTheOpenDocuments) {
    ASSERT_NE(Answers<TPictureDispatcherServices>().unloadTwinPicture, nullptr) << "the start-up installs it";
    TDoc* first = OpenRtf("first.rtf", PictureRtf(2));
    TDoc* second = OpenRtf("second.rtf", PictureRtf(1));
    ASSERT_TRUE(first && second && first != second);
    ASSERT_EQ(first->Shapes.Count(), 2);
    ASSERT_EQ(second->Shapes.Count(), 1);
    TShape* a0 = ShapeOf(*first, 0);
    TShape* a1 = ShapeOf(*first, 1);
    TShape* b0 = ShapeOf(*second, 0);
    const std::vector<TShape*> all{a0, a1, b0};
    struct TCase {
        const char* name;
        bool over;                      // the budget is exceeded
        std::vector<int32_t> paints;    // a0, a1, b0
        std::vector<bool> loaded;       // before the call
        TShape* painted;
        TShape* lastPainted;
        bool answer;
        std::vector<bool> loadedAfter;
    };
    const TCase cases[] = {
        {"within the budget nothing goes", false, {5, 3, 1}, {true, true, true}, a1, nullptr, true,
         {true, true, true}},
        {"a picture not loaded has nothing to give", true, {5, 3, 1}, {true, false, true}, a1, nullptr, true,
         {true, false, true}},
        {"the least painted of another document goes; painted more, the picture stays", true, {5, 3, 1},
         {true, true, true}, a1, nullptr, true, {true, true, false}},
        {"the last painted keeps its picture even when what went was painted more", true, {5, 3, 2},
         {true, true, true}, b0, b0, true, {true, false, true}},
        // The painted picture's holder drops its own on a false answer.
        {"painted less than what went and not the last painted: its own must go too", true, {5, 3, 1},
         {true, true, true}, b0, a0, false, {true, false, true}},
        {"on a tie the earlier document's picture goes", true, {5, 2, 2}, {true, true, true}, a0, nullptr, true,
         {true, false, true}},
        {"the only loaded picture: no other can go", true, {5, 3, 1}, {true, false, false}, a0, nullptr, false,
         {true, false, false}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < all.size(); ++i) {
            all[i]->Picture->SetUnloaded(!c.loaded[i]);
            ASSERT_EQ(all[i]->Picture->IsUnloaded(), !c.loaded[i]) << "the picture decodes";
            all[i]->Picture->PaintCount = c.paints[i];
        }
        SetLastPaintedShape(c.lastPainted);
        TPictureMemoryScope fill(c.over ? OverBudget() : 0);
        EXPECT_EQ(UnloadTwinPicture(*c.painted), c.answer);
        for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(!all[i]->Picture->IsUnloaded(), c.loadedAfter[i]) << i;
    }
    SetLastPaintedShape(nullptr);
}

// The real paint asks the same question: over the budget, painting a picture drops the least painted one of
// another document and leaves the painted one the last painted.
TEST_F(PictureMemoryWiring, APaintOverTheBudgetDropsAnotherDocumentsPicture) {
    const bool hidden = Options().hidePictures;
    Options().hidePictures = false;
    TDoc* first = OpenRtf("painted.rtf", PictureRtf(1));
    TDoc* second = OpenRtf("other.rtf", PictureRtf(1));
    ASSERT_TRUE(first && second && first != second);
    TShape* painted = ShapeOf(*first, 0);
    TShape* other = ShapeOf(*second, 0);
    other->Picture->SetUnloaded(false);
    other->Picture->PaintCount = 0;
    painted->Picture->PaintCount = 10;
    SetLastPaintedShape(painted);
    {
        TPictureMemoryScope fill(OverBudget());
        TDib dib(32, 32);
        painted->PaintPicture(dib.Dc(), TRect{0, 0, 16, 16}, 0xFF000000, 0);
        EXPECT_EQ(dib.Pixel(8, 8), 0x0000FFu);
    }
    EXPECT_TRUE(other->Picture->IsUnloaded()) << "the other document's picture, painted less, went";
    EXPECT_FALSE(painted->Picture->IsUnloaded());
    EXPECT_EQ(LastPaintedShape(), painted);
    SetLastPaintedShape(nullptr);
    Options().hidePictures = hidden;
}

}  // namespace

}  // namespace picturememorywiringtest
