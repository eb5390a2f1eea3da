// The rich viewer on a real form: line breaks by code, the last code ending a line without an empty one,
// bold around one word, codes that show nothing, the format carried across a line break, words that do
// not fit, delimiters that hang over the edge, re-wrapping on resize, and an escape as the last byte.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <memory>
#include <string>

#include "FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/own/RichViewer.h"
#include "graphics/GraphicsUnit.h"

namespace {

class RichViewerTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 400, 300);
        viewer = new TRichViewer(form.get());
        viewer->SetParent(form.get());
        viewer->SetBounds(0, 0, 380, 200);
        viewer->BackColor = kColorWhite;
        viewer->TextColor = kColorBlack;
        viewer->Margin = 4;
        form->Show();
        app->ProcessMessages();
    }
    void TearDown() override {
        form.reset();
        app->ProcessMessages();
    }
    // Pixels of the viewer that are not its background, after the text is set and painted.
    int Ink(const std::string& text) {
        viewer->SetText(text);
        app->ProcessMessages();
        HDC dc = GetDC(viewer->Handle());
        int ink = 0;
        for (int y = 0; y < viewer->Height(); ++y) {
            for (int x = 0; x < viewer->Width(); ++x) {
                if (GetPixel(dc, x, y) != 0x00FFFFFF) ++ink;
            }
        }
        ReleaseDC(viewer->Handle(), dc);
        return ink;
    }
    // The width of plain text in the viewer's font (8-point Arial).
    static int TextWidth(const char* text) {
        HDC dc = GetDC(nullptr);
        const int height = -static_cast<int>(std::nearbyint(8 * ScreenPixelsPerInchY() / 72.0));
        HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }
    std::string LineText(int i) {
        const TMessageLine& line = viewer->Line(i);
        return viewer->Text().substr(line.start, line.length);
    }
    std::unique_ptr<TForm> form;
    TRichViewer* viewer = nullptr;
};

}  // namespace

TEST_F(RichViewerTest, TheLineCodeBreaksLinesAndEndsTheLastOneWithoutAnEmptyLine) {
    struct TCase {
        const char* text;
        int lines;
    };
    const TCase cases[] = {{"a^pb", 2}, {"ab^p", 1}, {"a^p^pb", 3}, {"^p", 1}, {"", 0}, {"a b c", 1}};
    for (const TCase& c : cases) {
        viewer->SetText(c.text);
        EXPECT_EQ(viewer->LineCount(), c.lines) << c.text;
    }
    viewer->SetText("a^pb");
    EXPECT_EQ(LineText(0), "a^p");
    EXPECT_EQ(LineText(1), "b");
    EXPECT_GT(viewer->LineHeight(), 0);
}

TEST_F(RichViewerTest, BoldAroundOneWordBoldsOnlyThatWord) {
    const int plain = Ink("mmm mmm");
    const int oneBold = Ink("^bmmm^b mmm");
    const int allBold = Ink("^bmmm mmm^b");
    EXPECT_GT(plain, 0);
    EXPECT_GT(oneBold, plain);
    EXPECT_LT(oneBold, allBold);
    EXPECT_EQ(Ink("^bmmm^d mmm"), oneBold);  // "^d" ends the bold as well
}

TEST_F(RichViewerTest, UnknownCodesAndDoubleEscapesShowNothing) {
    const int ab = Ink("ab");
    EXPECT_EQ(Ink("a^xb"), ab);
    EXPECT_EQ(Ink("a^^b"), ab);
    EXPECT_EQ(Ink("^^"), 0);
    EXPECT_EQ(Ink("^x"), 0);
    viewer->SetText("^x");
    EXPECT_EQ(viewer->Line(0).startFormat, viewer->DefaultFormat);
}

TEST_F(RichViewerTest, TheFormatCarriesAcrossALineBreak) {
    viewer->SetText("^bab^pcd^p^Red^p^dx");
    ASSERT_EQ(viewer->LineCount(), 4);
    EXPECT_EQ(viewer->Line(0).startFormat.bold, 0);
    EXPECT_EQ(viewer->Line(1).startFormat.bold, 1);
    EXPECT_EQ(viewer->Line(2).startFormat.bold, 1);
    EXPECT_EQ(viewer->Line(3).startFormat.colorCode, 6);
    EXPECT_EQ(viewer->Line(3).startFormat.bold, 1);
    // Painted, the second line is bold too: it has more ink than the same letters plain.
    EXPECT_GT(Ink("^bab^pmm"), Ink("^bab^b^pmm"));
}

TEST_F(RichViewerTest, WordsThatDoNotFitGoToTheNextLineAndDelimitersHang) {
    const int fits = TextWidth("aaaa ") + 1;
    viewer->SetWidth(fits + 2 * viewer->Margin);
    viewer->SetText("aaaa bbbb");
    ASSERT_EQ(viewer->LineCount(), 2);
    EXPECT_EQ(LineText(0), "aaaa ");
    EXPECT_EQ(LineText(1), "bbbb");
    viewer->SetText("aaaa :");
    EXPECT_EQ(viewer->LineCount(), 1);  // a lone colon stays at the end of the line it follows
    // A word wider than the viewer stands alone on its line.
    viewer->SetText("x wwwwwwwwwwwwwwwwwwww y");
    ASSERT_EQ(viewer->LineCount(), 3);
    EXPECT_EQ(LineText(1), "wwwwwwwwwwwwwwwwwwww ");
}

TEST_F(RichViewerTest, AResizedViewerWrapsAgain) {
    viewer->SetText("one two three four five six seven");
    EXPECT_EQ(viewer->LineCount(), 1);
    viewer->SetWidth(TextWidth("three ") + 2 * viewer->Margin + 1);
    app->ProcessMessages();
    EXPECT_GE(viewer->LineCount(), 4);
}

TEST_F(RichViewerTest, AnEscapeAsTheLastByteIsDroppedAndEveryLineAdvances) {
    const char* const texts[] = {"ab^", "^", "a^p^", "^b^"};
    for (const char* text : texts) {
        viewer->SetText(text);
        int total = 0;
        for (int i = 0; i < viewer->LineCount(); ++i) {
            EXPECT_GE(viewer->Line(i).length, 1) << text;
            total += viewer->Line(i).length;
        }
        EXPECT_EQ(total, static_cast<int>(strlen(text))) << text;
    }
    EXPECT_EQ(Ink("ab^"), Ink("ab"));
}
