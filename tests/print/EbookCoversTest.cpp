// The cover list of the eBook dialog: which pictures it offers and which one it marks, and the choice written
// into the document as one undo step that the export then follows.
#include <gtest/gtest.h>

#include <string>

#include "document/Doc.h"
#include "document/PictureTestSupport.h"
#include "editing/DispatchFlags.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "formats/RtfReaderSupport.h"
#include "formats/ebook/EbookCover.h"
#include "graphics/Bitmap.h"
#include "print/EbookCovers.h"

namespace {

// A PNG of w x h pixels shown at its own size (15 twips a pixel).
std::string Pict(int w, int h) {
    auto bitmap = picturetest::MakeBitmap(w, h, 0xFFFFFF, {TRect{1, 1, w / 2, h / 2}}, 0x3060A0);
    return "{\\pict\\pngblip\\picw" + std::to_string(w) + "\\pich" + std::to_string(h) + "\\picwgoal" +
           std::to_string(w * 15) + "\\pichgoal" + std::to_string(h * 15) + " " +
           picturetest::Hex(picturetest::PngBytesOf(*bitmap)) + "}";
}

// The picture in a paragraph of its own, or after some text.
std::string PicturePar(int w, int h, const char* before = "") {
    return std::string("\\pard\\plain ") + before + Pict(w, h) + "\\par";
}

const char kMarkStart[] = "{\\*\\bkmkstart _ebook_cover}";
const char kMarkEnd[] = "{\\*\\bkmkend _ebook_cover}";

std::unique_ptr<TDoc> Read(const std::string& body) {
    rtftest::TReadResult r = rtftest::ReadRtfText("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + body + "}");
    EXPECT_TRUE(r.Ok);
    return std::move(r.Doc);
}

int ChosenIndex(const TAvailableCovers& covers) {
    for (size_t i = 0; i < covers.size(); ++i)
        if (covers[i]->Chosen) return static_cast<int>(i);
    return -1;
}

TEST(EbookCovers, TheListOffersLoneLargePicturesAndMarksTheCover) {
    struct TCase {
        const char* name;
        std::string body;
        size_t offered;
        int chosen;  // index in the list, -1 none
    } cases[] = {
        {"large first", PicturePar(300, 240) + "\\pard Text.\\par" + PicturePar(250, 250), 2, 0},
        // Too small one way, or inside a line of text: never a cover, so not offered.
        {"small and in text", PicturePar(300, 150) + PicturePar(260, 260, "See ") + PicturePar(220, 210), 1, -1},
        {"later only", "\\pard Title\\par" + PicturePar(300, 300), 1, -1},
        {"none chosen", std::string("\\pard ") + kMarkStart + kMarkEnd + "\\par" + PicturePar(300, 300), 1, -1},
        {"bookmarked", PicturePar(300, 300) + "\\pard " + kMarkStart + Pict(400, 300) + kMarkEnd + "\\par", 2, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Read(c.body);
        ASSERT_TRUE(doc);
        const TAvailableCovers covers = GetAvailableCovers(*doc);
        EXPECT_EQ(covers.size(), c.offered);
        EXPECT_EQ(ChosenIndex(covers), c.chosen);
    }
}

TEST(EbookCovers, OnlyTenPicturesAreOfferedPlusTheBookmarkedCoverFurtherOn) {
    std::string body;
    for (int i = 0; i < 12; ++i) body += PicturePar(210 + i, 210);
    body += std::string("\\pard ") + kMarkStart + Pict(205, 300) + kMarkEnd + "\\par";
    auto doc = Read(body);
    ASSERT_TRUE(doc);
    TAvailableCovers covers = GetAvailableCovers(*doc);
    ASSERT_EQ(covers.size(), kMaxOfferedCovers + 1);
    for (size_t i = 0; i < kMaxOfferedCovers; ++i) EXPECT_EQ(covers[i]->Par, static_cast<int32_t>(i));
    EXPECT_EQ(covers.back()->Par, 12);
    EXPECT_TRUE(covers.back()->Chosen);
    EXPECT_EQ(ChosenIndex(covers), static_cast<int>(kMaxOfferedCovers));
    // Each entry gets a square thumbnail of the item size.
    covers[0]->MakeThumbnail(62);
    ASSERT_TRUE(covers[0]->Thumbnail);
    EXPECT_EQ(covers[0]->Thumbnail->GetWidth(), 62);
    EXPECT_EQ(covers[0]->Thumbnail->GetHeight(), 62);
}

TEST(EbookCovers, TheChoiceIsOneUndoStepThatTheExportFollows) {
    auto doc = Read(PicturePar(300, 300) + "\\pard Text.\\par" + PicturePar(320, 280));
    ASSERT_TRUE(doc);
    doc->SetStateFlag(dsfKeepsNoUndo, false);  // an open document keeps its history
    TUndoHistory& history = doc->UndoHistory();
    TAvailableCovers covers = GetAvailableCovers(*doc);
    ASSERT_EQ(covers.size(), 2u);
    ASSERT_EQ(ChosenIndex(covers), 0);
    const int32_t steps = history.Index();

    // The current cover again: nothing to do.
    EXPECT_FALSE(ApplyEbookCoverChoice(*doc, covers, 0));
    EXPECT_EQ(history.Index(), steps);

    // "(None)": an empty bookmark at the start, and the picture at the start is no cover any more.
    EXPECT_TRUE(ApplyEbookCoverChoice(*doc, covers, -1));
    EXPECT_EQ(history.Index(), steps + 1);
    ASSERT_NE(history.Newest(), nullptr);
    EXPECT_STREQ(OperationName(history.Newest()->NameIndex), "format picture");
    EXPECT_EQ(FindEbookCover(*doc), nullptr);
    const TField* mark = FindEbookCoverBookmark(*doc);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Range.StartPos.ParIndex, 0);
    EXPECT_EQ(mark->Range.EndPos.CharIndex, mark->Range.StartPos.CharIndex);
    EXPECT_EQ(doc->CaretPos.ParIndex, 0);
    EXPECT_EQ(doc->CaretPos.CharIndex, 0);

    // The later picture: the old bookmark goes and a new one covers it, one undo step for both.
    covers = GetAvailableCovers(*doc);
    ASSERT_EQ(ChosenIndex(covers), -1);
    const int32_t before = history.Index();
    EXPECT_TRUE(ApplyEbookCoverChoice(*doc, covers, 1));
    int32_t coverPar = -1;
    EXPECT_EQ(FindEbookCover(*doc, &coverPar), covers[1]->Shape);
    EXPECT_EQ(coverPar, 2);
    history.Undo(true);
    EXPECT_EQ(history.Index(), before);
    EXPECT_EQ(FindEbookCover(*doc), nullptr) << "Undo brings back the choice of none";
    EXPECT_NE(FindEbookCoverBookmark(*doc), nullptr);
}

}  // namespace
