// The answers the top of the program plugs into the seams of lower folders.
#include <gtest/gtest.h>

#include "app/Seams.h"
#include "foundation/BoxCatcher.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/fields/NumberFormats.h"
#include "editing/fields/FieldCommandServices.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "formats/DocFileServices.h"
#include "formats/html/HtmlClip.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/themes/PreviewPictures.h"
#include "framework/controls/ValEdit.h"
#include "layout/pagination/Pagination.h"
#include "tools/clipboard/CopySelection.h"
#include "document/TextDocSupport.h"
#include "layout/view/DocView.h"
#include "layout/view/SelInstances.h"

namespace {

class TSeamsScope {
public:
    TSeamsScope() { InstallSeams(); }
    ~TSeamsScope() { RemoveSeams(); }
};

// The instances of a selected word, searched to the end.
int32_t WordInstancesOf(TDoc& doc) {
    doc.Select(0, 0, 0, 4);
    FindSelInstances(doc);
    for (int guard = 0; guard < 1000 && SearchSelInstancesSlice(doc, 100000); ++guard) {
    }
    const TCompoundFragment* list = doc.View().SelInstances;
    return IsFragmentEmpty(list) ? 0 : list->GetCount();
}

}  // namespace

TEST(Seams, PreviewPicturesTakeTheColourManagersCurrentPalette) {
    TSeamsScope seams;
    TColorManager& manager = ColorManager();
    manager.UseBuiltInPalette();
    const TPreviewColors colors = CurrentPreviewColors();
    manager.UseDefaultPalette();
    EXPECT_EQ(colors.silhouette, 0);
    EXPECT_EQ(colors.background, 0xFFFFFF);
    EXPECT_EQ(colors.frame, 0);
    EXPECT_EQ(colors.lines, static_cast<TColorValue>(manager.GetBuiltInPalette().Color(seRulerMargin)));
    EXPECT_EQ(CurrentPreviewColors().background, static_cast<TColorValue>(manager.DefaultPalette().Color(3)));
}

TEST(Seams, PreviewPicturesFollowAChangeOfScheme) {
    TSeamsScope seams;
    TColorManager& manager = ColorManager();
    manager.UseDefaultPalette();
    BuildPreviewPictures();
    ASSERT_NE(WrapPicture(0), nullptr);
    manager.ApplyCurrentScheme();
    // The caches are freed, so the next pictures are drawn in the new scheme's colours.
    EXPECT_EQ(WrapPicture(0), nullptr);
    EXPECT_EQ(PositionPicture(0), nullptr);
}

TEST(Seams, TheViewMeasuresTheScreenOfTheMainWindow) {
    EXPECT_EQ(Answers<TViewServices>().screenHeight, nullptr);  // until installed, the view assumes 768 pixels
    TSeamsScope seams;
    ASSERT_NE(Answers<TViewServices>().screenHeight, nullptr);
    EXPECT_EQ(Answers<TViewServices>().screenHeight(), ScreenHeight());
    SetCurrentScreen(TPoint32{0, 0}, 1000, 900);  // the main window moved to another monitor
    EXPECT_EQ(Answers<TViewServices>().screenHeight(), 900);
    SetCurrentScreen(TPoint32{0, 0}, 0, 0);
}

TEST(Seams, NumericEditsWriteListNumbersAsTheModelDoes) {
    EXPECT_EQ(Answers<TListNumberTextServices>().formatListNumberText,
              nullptr);  // until installed, the framework's own
    TValEdit edit(nullptr);
    edit.SetNumberStyle(3);
    EXPECT_EQ(edit.FormatValue(28), "BB");
    TSeamsScope seams;
    ASSERT_NE(Answers<TListNumberTextServices>().formatListNumberText, nullptr);
    EXPECT_EQ(edit.FormatValue(28), FormatListNumberText(28, 3));
    edit.SetNumberStyle(2);
    EXPECT_EQ(edit.FormatValue(14), FormatListNumberText(14, 2));
}

// The transfer itself is tested in DocumentDownloadsWiringTest, against a loopback server.
TEST(Seams, LinkedPicturesResolveTheirAddressesAndDownload) {
    EXPECT_EQ(Answers<TDocFileServices>().combineUrl, nullptr);
    {
        TSeamsScope seams;
        ASSERT_NE(Answers<TDocFileServices>().combineUrl, nullptr);
        EXPECT_EQ(Answers<TDocFileServices>().combineUrl("http://h/dir/page.htm", "../b.png"), "http://h/b.png");
        ASSERT_NE(Answers<TDocFileServices>().downloadFile, nullptr);
        TBoxCatcher boxes;  // the retry question, answered OK: the download fails
        EXPECT_FALSE(Answers<TDocFileServices>().downloadFile("http://127.0.0.1:1/b.png", "C:\\nowhere\\b.png"));
    }
    EXPECT_EQ(Answers<TDocFileServices>().combineUrl, nullptr);
}

// The HTML part of a copy is written by the web-page writer only while the seams are installed.
TEST(Seams, TheHtmlClipIsTheWebPageWritersSilentClip) {
    EXPECT_EQ(Answers<THtmlClipServices>().writeClipPage, nullptr);
    {
        TSeamsScope seams;
        EXPECT_EQ(Answers<THtmlClipServices>().writeClipPage, &WriteHtmlClipPage);
    }
    EXPECT_EQ(Answers<THtmlClipServices>().writeClipPage, nullptr);
}

// A field update's new pagination lays the header or footer edited in place out again, once the seams are in.
TEST(Seams, AFieldUpdateRefreshesTheHeaderEditedInPlace) {
    EXPECT_EQ(Answers<TFieldCommandServices>().refreshEditedHeaderFooter, nullptr);
    {
        TSeamsScope seams;
        EXPECT_EQ(Answers<TFieldCommandServices>().refreshEditedHeaderFooter, &RefreshEditedHeaderFooter);
    }
    EXPECT_EQ(Answers<TFieldCommandServices>().refreshEditedHeaderFooter, nullptr);
}

// The highlighted word's instances match as Find matches: accents fold, so "Café" is an instance of "cafe";
// "cafeteria" is not, being no whole word.
TEST(Seams, WordInstancesMatchAsFindDoes) {
    const std::string text = "cafe Caf{U+00E9} CAFE cafeteria{2}";
    EXPECT_EQ(WordInstancesOf(*doctest::DocOf({text})), 2);  // without the engine: case folded only
    TSeamsScope seams;
    auto doc = doctest::DocOf({text});  // goes before the seams, so the shell hears of its end
    EXPECT_EQ(WordInstancesOf(*doc), 3);
    auto other = doctest::DocOf({"sofa Sof{U+00E0} cafe sofa{2}"});
    EXPECT_EQ(WordInstancesOf(*other), 3) << "the next word is matched, not the last one";
}
