// Picture shapes from files: the kind from the content before the name, every loader tried in turn, failures
// reported and nothing added, a linked PNG whose header lies, fitting into the space, and reducing colours.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "document/Doc.h"
#include "document/PictureTestSupport.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/EditingEngine.h"
#include "editing/OperationArgs.h"
#include "editing/UndoTestSupport.h"
#include "editing/commands/CommandsTestSupport.h"
#include "editing/commands/PictureShapes.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/Seam.h"
#include "graphics/Canvas.h"
#include "graphics/Gif.h"

namespace {

using picturetest::TBytes;

TBytes BmpBytes(TBitmap& bitmap) {
    TMemoryStream stream;
    bitmap.SaveToStream(stream);
    const auto* p = static_cast<const uint8_t*>(stream.Memory());
    return TBytes(p, p + stream.Size());
}

TBytes GifBytes(TBitmap& bitmap) {
    TGIFImage gif;
    gif.Assign(&bitmap);
    TMemoryStream stream;
    gif.SaveToStream(stream);
    const auto* p = static_cast<const uint8_t*>(stream.Memory());
    return TBytes(p, p + stream.Size());
}

class PictureShapesTest : public testing::Test {
protected:
    void SetUp() override {
        InitEditingEngine();
        doc = std::make_unique<TDoc>(true);
    }
    std::unique_ptr<TDoc> doc;
    cmdtest::TScratchFiles files;
};

TEST_F(PictureShapesTest, TheContentDecidesTheKindAndEveryLoaderIsTried) {
    auto bitmap = picturetest::MakeBitmap(20, 10, 0xFFFFFF, {TRect{2, 2, 8, 6}});
    struct Case {
        const char* name;
        TBytes bytes;
        uint8_t kind;
        TPictureKind form;
    };
    const Case cases[] = {
        {"png.jpg", picturetest::PngBytesOf(*bitmap), pfkDetect, pkPng},      // signature over the extension
        {"jpeg.png", picturetest::JpegBytesOf(*bitmap), pfkDetect, pkJpeg},
        {"gif.bin", GifBytes(*bitmap), pfkDetectAny, pkPng},                   // GIF pictures are kept as PNG
        {"bitmap.xyz", BmpBytes(*bitmap), pfkDetect, pkPng},                   // no signature, no known name
        {"bitmap.gif", BmpBytes(*bitmap), pfkGif, pkPng},                      // the named kind fails, BMP loads
        {"frame.emf", picturetest::EmfBytes(), pfkDetect, pkMetafile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmdtest::TMessageLog messages;
        const std::string path = files.Write(c.name, c.bytes);
        const int before = doc->Shapes.Count();
        TShape* shape = CreatePictureShape(*doc, path, c.kind, 0);
        ASSERT_NE(nullptr, shape);
        EXPECT_EQ(c.form, shape->Picture->GetKind());
        EXPECT_EQ(before + 1, doc->Shapes.Count());
        EXPECT_EQ(1, shape->Props->GetProp(120));
        if (c.form != pkMetafile) {
            EXPECT_EQ(300, shape->Props->NaturalWidth);
            EXPECT_EQ(150, shape->Props->NaturalHeight);
        } else {
            EXPECT_GT(shape->Props->NaturalWidth, 0);
        }
        EXPECT_TRUE(messages.Texts().empty());
    }
}

TEST_F(PictureShapesTest, FailuresAreReportedUnlessSilentAndAddNothing) {
    const std::string garbage = files.Write("noise.png", TBytes(300, 0x5A));
    const std::string missing = garbage + ".gone";
    struct Case {
        std::string path;
        uint8_t flags;
        std::string message;
    };
    const Case cases[] = {
        {missing, 0, "Cannot open file \"" + missing + "\"."},
        {garbage, 0, "Error opening picture \"" + garbage + "\"."},
        {garbage, psfSilent, ""},
        {missing, psfSilent | psfLinked, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        cmdtest::TMessageLog messages;
        EXPECT_EQ(nullptr, CreatePictureShape(*doc, c.path, pfkDetect, c.flags));
        EXPECT_EQ(0, doc->Shapes.Count());
        if (c.message.empty()) EXPECT_TRUE(messages.Texts().empty());
        else EXPECT_EQ(std::vector<std::string>{c.message}, messages.Texts());
    }
}

// A linked PNG is read from its header only; a header whose size would overflow in twips is no picture.
TEST_F(PictureShapesTest, ALinkedPngTakesItsSizeFromASaneHeaderOnly) {
    auto bitmap = picturetest::MakeBitmap(40, 30);
    TBytes png = picturetest::PngBytesOf(*bitmap);
    TShape* linked = CreatePictureShape(*doc, files.Write("linked.png", png), pfkPng, psfLinked | psfSilent);
    ASSERT_NE(nullptr, linked);
    EXPECT_TRUE(linked->Picture->IsUnloaded());
    EXPECT_EQ(600, linked->Props->NaturalWidth);
    EXPECT_EQ(450, linked->Props->NaturalHeight);

    TBytes lying = png;
    for (int i = 16; i < 20; ++i) lying[i] = 0xFF;  // width 0xFFFFFFFF
    cmdtest::TMessageLog messages;
    EXPECT_EQ(nullptr, CreatePictureShape(*doc, files.Write("lying.png", lying), pfkPng, psfLinked));
    EXPECT_EQ(1, messages.Texts().size());
    EXPECT_EQ(1, doc->Shapes.Count());

    // A file cut short of its header's sizes is no picture either.
    for (size_t n : {0, 7, 8, 16, 23}) {
        const TBytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(n));
        const std::string name = "cut" + std::to_string(n) + ".png";
        EXPECT_EQ(nullptr, CreatePictureShape(*doc, files.Write(name, cut), pfkPng, psfLinked | psfSilent)) << n;
    }
    EXPECT_EQ(1, doc->Shapes.Count());
}

TEST_F(PictureShapesTest, FittingNeverEnlarges) {
    struct Case {
        int32_t pixelsW, pixelsH, width, height, scale;
    };
    const Case cases[] = {
        {2000, 1000, 9360, 12960, 31},   // the width allows 31 %, the height alone 86 %
        {100, 50, 9360, 12960, 100},     // a small picture stays at its size
        {600, 2000, 9360, 12960, 43},    // the height decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        TShape shape(doc.get());
        shape.Props->NaturalWidth = c.pixelsW * 15;
        shape.Props->NaturalHeight = c.pixelsH * 15;
        ScaleShapeToFit(*doc, shape, c.width, c.height);
        EXPECT_EQ(c.scale, shape.Props->ScaleX);
        EXPECT_EQ(c.scale, shape.Props->ScaleY);
    }
}

TEST_F(PictureShapesTest, ThePageLessItsMarginsIsAvailableOutsideBoxes) {
    int32_t w = 0, h = 0;
    GetAvailableSize(*doc, w, h);
    EXPECT_EQ(12240 - 2 * 1440, w);
    EXPECT_EQ(15840 - 2 * 1440, h);
}

// A picture of many colours becomes a palette PNG of as many as asked for; one of few colours stays; undo gives
// the old picture back.
class PictureColorsTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        InitEditingEngine();
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);
    }
    TShape* Picture(const TBytes& png) {
        auto* shape = new TShape(doc.get());
        shape->Picture->SetKind(pkPng);
        shape->Picture->AttachFile(std::string(), png.data(), static_cast<int32_t>(png.size()));
        shape->Props->NaturalWidth = 32 * 15;
        shape->Props->NaturalHeight = 32 * 15;
        doc->AddShape(shape);
        return shape;
    }
};

TEST_F(PictureColorsTest, OnlyPicturesOfMoreColoursAreReduced) {
    auto gradient = picturetest::MakeBitmap(32, 32);
    TCanvas* canvas = gradient->GetCanvas();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            canvas->Brush().SetColor(static_cast<TColorValue>(RGB(x * 8, y * 8, (x + y) * 4)));
            canvas->FillRect(TRect{x, y, x + 1, y + 1});
        }
    auto twoColours = picturetest::MakeBitmap(32, 32, 0xFFFFFF, {TRect{4, 4, 20, 20}});
    TShape* many = Picture(picturetest::PngBytesOf(*gradient));
    TShape* few = Picture(picturetest::PngBytesOf(*twoColours));
    ASSERT_GT(many->Picture->GetColorCount(), 16);
    Add("{obj:" + std::to_string(many->Handle()) + "}{obj:" + std::to_string(few->Handle()) + "}{2}");
    doc->SelectedShapes.Add(many);
    doc->SelectedShapes.Add(few);
    const TDocGraphic* oldMany = many->Picture.get();
    const TDocGraphic* oldFew = few->Picture.get();
    uint8_t n = 3;
    void* const items[] = {&n};
    doc->ExecuteOperation(eoFormatPicture, MakeOperationArgs(items));
    EXPECT_NE(oldMany, many->Picture.get());
    EXPECT_EQ(pkPng, many->Picture->GetKind());
    EXPECT_LE(many->Picture->GetColorCount(), 16);
    EXPECT_EQ(oldFew, few->Picture.get()) << "16 colours or fewer: untouched";
    doc->Undo(true);
    EXPECT_EQ(oldMany, many->Picture.get());
    doc->Redo();
    EXPECT_NE(oldMany, many->Picture.get());
}

// The editing engine's paste takes inserted files; these tests reach the fallback without it.
TPasteBridgeServices WithoutFilePaste() {
    TPasteBridgeServices bridge = Answers<TPasteBridgeServices>();
    bridge.pasteFile = nullptr;
    return bridge;
}

// Without the paste, a picture file goes in as an inline picture at the caret, fitted, as one step.
TEST_F(PictureColorsTest, InsertingAPictureFileWithoutThePaste) {
    TSeamScope<TPasteBridgeServices> noPaste(WithoutFilePaste());
    cmdtest::TScratchFiles files;
    auto bitmap = picturetest::MakeBitmap(2000, 1000);
    const std::string path = files.Write("wide.png", picturetest::PngBytesOf(*bitmap));
    Add("ab{2}");
    SetDocPos(0, 1, doc->CaretPos);
    InsertFile(*doc, path, 7);
    ASSERT_EQ(1, doc->UndoHistory().Count());
    ASSERT_EQ(1, doc->Shapes.Count());
    auto* shape = static_cast<TShape*>(doc->Shapes[0]);
    ASSERT_EQ(4, doc->GetPar(0)->GetCharCount());
    EXPECT_EQ(kClassAnchoredObject, doc->GetPar(0)->GetCharClass(1));
    EXPECT_EQ(31, shape->Props->ScaleX) << "9360 twips of 30000";
    doc->Undo(true);
    EXPECT_EQ("ab{2}", doctest::Classes(*doc->GetPar(0)));
}

// A failure half-way through closes the step it opened and takes back what it did: the next command does not
// land inside it, and nothing half-inserted stays undoable.
TEST_F(PictureColorsTest, AFailedPictureFileInsertionClosesItsStep) {
    cmdtest::TScratchFiles files;
    auto bitmap = picturetest::MakeBitmap(40, 20);
    const std::string path = files.Write("small.png", picturetest::PngBytesOf(*bitmap));
    Add("ab{2}");
    SetDocPos(0, 1, doc->CaretPos);
    TSeamScope<TPasteBridgeServices> noPaste(WithoutFilePaste());
    TEditPrimitiveServices failing = Answers<TEditPrimitiveServices>();
    failing.removeInvalidDropCaps = [](TDoc&, int32_t) { throw std::runtime_error("drop caps"); };
    {
        TSeamScope<TEditPrimitiveServices> scope(failing);
        EXPECT_THROW(InsertFile(*doc, path, 7), std::runtime_error);
    }
    EXPECT_EQ(0, doc->UndoHistory().OpenCount());
    EXPECT_EQ(0, doc->UndoHistory().Count());
    EXPECT_EQ("ab{2}", doctest::Classes(*doc->GetPar(0)));
    InsertFile(*doc, path, 7);  // the next insertion is a step of its own
    EXPECT_EQ(1, doc->UndoHistory().Count());
    EXPECT_EQ(0, doc->UndoHistory().OpenCount());
}

}  // namespace
