// The file preview's page view and its viewers: the first page of a long document painted by the page painter
// with only the pages it shows laid out; the picture viewer sized for the screen with its zoom in the caption; the
// document viewer paging with the keys; Esc closes both.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "app/DocPreviewForm.h"
#include "app/FilePreviewPanel.h"
#include "app/ImagePreviewForm.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "formats/FormatsEngine.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/controls/ScrollBar.h"
#include "framework/own/Panel.h"
#include "framework/application/StartupClasses.h"
#include "framework/base/WndProcObject.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/themes/Themes.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/Picture.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"
#include "layout/view/DocView.h"
#include "print/DocPreviewer.h"

namespace {

using D = TModalDriver;

std::string PagesRtf(int pages) {
    std::string body = "First page of the plan.";
    for (int i = 1; i < pages; ++i) body += "\\par\\page More text.";
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440"
           "\\margb1440\\fs48 " +
           body + "\\par}";
}

class FilePreviewTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        InitGraphics();
        InitThemes();
        RegisterStartupClasses();
        InitFormatsEngine();
    }
    void SetUp() override {
        InitApplication();
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        std::ofstream(folder_ + "long.rtf", std::ios::binary) << PagesRtf(80);
    }
    void TearDown() override { DeleteFolderTree(folder_); }

    TOptionsScope options_;
    std::string folder_;
};

bool HasDarkPixel(HDC dc, const RECT& r) {
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2) {
            const COLORREF c = GetPixel(dc, x, y);
            if (GetRValue(c) < 90 && GetGValue(c) < 90 && GetBValue(c) < 90) return true;
        }
    return false;
}

// The window's own visible state: the test's parent window is never shown.
bool ShownItself(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

TEST_F(FilePreviewTest, ThePageLayoutModePaintsTheFirstPageAndLaysOutOnlyWhatItShows) {
    Options().internal.openDlgPreview = pmPageLayout;
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 500, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    {
        TFilePreviewPanel panel(false, false);
        panel.Build(parent, TRect{0, 0, 280, 420});
        panel.ShowFile(folder_ + "long.rtf", 8);  // "All Document Types": detected
        ASSERT_TRUE(panel.Loaded());
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 280, 420);
        HGDIOBJ old = SelectObject(dc, bitmap);
        panel.Paint(dc);
        EXPECT_EQ(0, panel.FirstPageShown());
        ASSERT_NE(nullptr, panel.Document());
        EXPECT_LT(panel.Document()->GetPageCount(), 10);  // of 80
        EXPECT_EQ(L"First page of the plan.", panel.TextLines().at(0));
        // The first page's line of text, in its upper part; the viewer is offered.
        EXPECT_TRUE(HasDarkPixel(dc, RECT{20, 40, 260, 140}));
        EXPECT_TRUE(ShownItself(panel.PreviewButton()));
        // The wheel moves down the pages.
        panel.ScrollBy(60);
        panel.Paint(dc);
        EXPECT_GT(panel.PageScroll(), 0);
        EXPECT_GE(panel.FirstPageShown(), 1);
        // The properties mode offers no viewer.
        panel.ModeChanged(pmProperties);
        EXPECT_FALSE(ShownItself(panel.PreviewButton()));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    DestroyWindow(parent);
}

TEST(PictureViewerPlacement, ThePictureFitsTheScreenOrTheWindowOpensMaximised) {
    struct TCase {
        const char* name;
        int32_t width, height;
        int32_t clientWidth, clientHeight;  // 0: only the bounds are checked
        bool maximised;
    } const cases[] = {
        {"fits", 800, 600, 812, 612, false},
        {"narrow: 120 pixels of content, the height follows", 60, 40, 132, 92, false},
        {"4000 x 3000 on a 1920 x 1080 screen", 4000, 3000, 0, 0, true},
        // Scaled down to fit, it would be 19 pixels wide: raised to 120, its height follows and outgrows the
        // screen; the window opens maximised all the same.
        {"a tall strip", 100, 5000, 132, 6012, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TViewerPlacement p = SizeableViewerPlacement(c.width, c.height, 1920, 1080, 16, 36, 6);
        EXPECT_EQ(c.maximised, p.maximised);
        if (c.clientWidth) {
            EXPECT_EQ(c.clientWidth, p.clientWidth);
            EXPECT_EQ(c.clientHeight, p.clientHeight);
        } else {
            EXPECT_LE(p.clientWidth, 1920 - 16 - 100);
            EXPECT_LE(p.clientHeight, 1080 - 36 - 100);
            EXPECT_GE(p.clientWidth, 120 + 12);
            // The proportions kept within a pixel.
            EXPECT_NEAR(static_cast<double>(p.clientWidth - 12) / (p.clientHeight - 12),
                        static_cast<double>(c.width) / c.height, 0.05 * c.width / c.height + 0.01);
        }
    }
    EXPECT_FALSE(SizeableViewerPlacement(0, 10, 1920, 1080, 16, 36, 6).maximised);
}

// A picture that fits the screen opens at its own size, "100%" in the caption; Esc, or a click on the picture, ends
// the modal viewer.
TEST_F(FilePreviewTest, ThePictureViewerShowsItsZoomAndEscOrAClickClosesIt) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(300, 200);
    TPicture picture;
    picture.Assign(&bitmap);
    const D::TStep esc = [](HWND d) { PostMessageW(d, WM_KEYDOWN, VK_ESCAPE, 0); };
    const D::TStep click = [](HWND d) {
        const TRect at = dynamic_cast<TImagePreviewForm*>(FindControl(d))->PictureRect();
        const LPARAM middle = MAKELPARAM((at.left + at.right) / 2, (at.top + at.bottom) / 2);
        PostMessageW(d, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        PostMessageW(d, WM_LBUTTONUP, 0, middle);
    };
    for (const D::TStep& close : {esc, click}) {
        int32_t zoom = 0;
        D driver("Preview (zoom: 100%)", {[&](HWND d) {
                                              zoom = dynamic_cast<TImagePreviewForm*>(FindControl(d))->ZoomPercent();
                                          },
                                          close});
        ShowPicturePreview(picture, folder_ + "long.rtf", true);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(100, zoom);
        // The press that closed the viewer took the mouse and with it Esc; Esc must come back with the viewer's
        // going, or every later Esc on the desktop would come here.
        const bool escFree = RegisterHotKey(nullptr, 0xBFFD, 0, VK_ESCAPE);
        if (escFree) UnregisterHotKey(nullptr, 0xBFFD);
        EXPECT_TRUE(escFree) << "Esc is still held after the viewer closed";
    }
}

TEST_F(FilePreviewTest, TheDocumentViewerPagesWithTheKeysAndEscClosesIt) {
    TDocPreviewer document;
    ASSERT_TRUE(document.LoadDocument(folder_ + "long.rtf"));
    int32_t firstShown = -1, scrolled = 0, home = -1;
    D driver("Preview", {[&](HWND d) {
                             auto* form = dynamic_cast<TDocPreviewForm*>(FindControl(d));
                             UpdateWindow(d);
                             firstShown = form->FirstPageShown();
                             SendMessageW(d, WM_KEYDOWN, VK_NEXT, 0);
                             SendMessageW(d, WM_KEYDOWN, VK_NEXT, 0);
                             scrolled = form->ScrollY();
                             SendMessageW(d, WM_KEYDOWN, VK_HOME, 0);
                             home = form->ScrollY();
                         },
                         [](HWND d) { PostMessageW(d, WM_KEYDOWN, VK_ESCAPE, 0); }});
    ShowDocPreviewWindow(document);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(0, firstShown);
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(0, home);
    EXPECT_EQ(100, document.Doc->zoom);
}

// The viewer's bars: the vertical one at the right, the horizontal one at the bottom, the corner panel between; the
// pages take the rest. A page down through the vertical bar, as the system reports it, scrolls the pages and the
// bar follows the keys; a page wider than the screen scrolls across with the horizontal bar and the arrows.
TEST_F(FilePreviewTest, TheDocumentViewerScrollsWithItsBars) {
    std::ofstream(folder_ + "wide.rtf", std::ios::binary)
        << "{\\rtf1\\ansi\\paperw28800\\paperh15840 Wide\\page Second\\page Third\\par}";
    TDocPreviewer document;
    ASSERT_TRUE(document.LoadDocument(folder_ + "wide.rtf"));
    struct TSeen {
        bool placed = false;
        int32_t afterBar = 0, barAfterKeys = -1, scrollAfterKeys = 0, across = 0, barAcross = -1;
    } seen;
    D driver("Preview", {[&](HWND d) {
                             auto* form = dynamic_cast<TDocPreviewForm*>(FindControl(d));
                             UpdateWindow(d);
                             RECT client{};
                             GetClientRect(d, &client);
                             const TRect area = form->ViewArea();
                             seen.placed = form->VertBar->Left() == area.right && form->VertBar->Height() == area.bottom &&
                                           form->HorzBar->Top() == area.bottom && form->HorzBar->Width() == area.right &&
                                           form->Corner->Left() == area.right && form->Corner->Top() == area.bottom &&
                                           form->VertBar->Left() + form->VertBar->Width() == client.right &&
                                           form->HorzBar->Top() + form->HorzBar->Height() == client.bottom;
                             SendMessageW(d, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(form->VertBar->Handle()));
                             seen.afterBar = form->ScrollY();
                             SendMessageW(d, WM_KEYDOWN, VK_NEXT, 0);
                             seen.scrollAfterKeys = form->ScrollY();
                             seen.barAfterKeys = form->VertBar->Position();
                             SendMessageW(d, WM_KEYDOWN, VK_RIGHT, 0);
                             SendMessageW(d, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(form->HorzBar->Handle()));
                             seen.across = form->ScrollX();
                             seen.barAcross = form->HorzBar->Position();
                         },
                         [](HWND d) { PostMessageW(d, WM_KEYDOWN, VK_ESCAPE, 0); }});
    ShowDocPreviewWindow(document);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(seen.placed);
    EXPECT_GT(seen.afterBar, 0) << "the bar's page down scrolled";
    EXPECT_GT(seen.scrollAfterKeys, seen.afterBar);
    EXPECT_EQ(seen.barAfterKeys, seen.scrollAfterKeys) << "the bar follows the keys";
    EXPECT_GT(seen.across, 40) << "an arrow and the bar's step both scrolled across";
    EXPECT_EQ(seen.barAcross, seen.across);
}

// The borderless picture viewer shows the picture at its own size: the window's scroll bars appear only where the
// picture is larger than the screen; the vertical bar's line step is twice the horizontal one, and a page goes by
// a window's height.
TEST_F(FilePreviewTest, TheBorderlessPictureViewerHasScrollBarsWhereThePictureIsLarger) {
    struct Case {
        int32_t width, height;
        bool across, down;
    } cases[] = {{200, 150, false, false}, {400, 4000, false, true}, {4000, 300, true, false}, {4000, 4000, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(c.width, c.height);
        TPicture picture;
        picture.Assign(&bitmap);
        bool across = !c.across, down = !c.down;
        int32_t lineDown = -1, lineAcross = -1, pageDown = -1, client = 0;
        D driver("Preview", {[&](HWND d) {
                                 auto* form = dynamic_cast<TImagePreviewForm*>(FindControl(d));
                                 const LONG style = GetWindowLongW(d, GWL_STYLE);
                                 across = (style & WS_HSCROLL) != 0;
                                 down = (style & WS_VSCROLL) != 0;
                                 client = form->GetClientHeight();
                                 SendMessageW(d, WM_VSCROLL, SB_LINEDOWN, 0);
                                 lineDown = form->ScrollY();
                                 SendMessageW(d, WM_HSCROLL, SB_LINEDOWN, 0);
                                 lineAcross = form->ScrollX();
                                 SendMessageW(d, WM_VSCROLL, SB_TOP, 0);
                                 SendMessageW(d, WM_VSCROLL, SB_PAGEDOWN, 0);
                                 pageDown = form->ScrollY();
                             },
                             [](HWND d) { PostMessageW(d, WM_KEYDOWN, VK_ESCAPE, 0); }});
        ShowPicturePreview(picture, folder_ + "long.rtf", false);
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(c.across, across);
        EXPECT_EQ(c.down, down);
        EXPECT_EQ(c.down ? 32 : 0, lineDown);
        EXPECT_EQ(c.across ? 16 : 0, lineAcross);
        EXPECT_EQ(c.down ? client : 0, pageDown);
    }
}
