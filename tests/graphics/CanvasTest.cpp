// TCanvas over a plain memory context: lazy selection, drawing operations, notifications and the
// transparent copy.
#include <windows.h>
#undef TextOut

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/GraphicsUnit.h"

namespace {

// A surface with a canvas attached to its context.
class TSurface : public TDibSurface {
public:
    // The canvas is a member of the derived class, so it is destroyed before the TDibSurface part
    // whose context it is attached to.
    TSurface(int width, int height, uint32_t fill = 0xFFFFFF) : TDibSurface(width, height, fill) {
        canvas = std::make_unique<TCanvas>();
        canvas->AttachContext(dc());
    }
    std::unique_ptr<TCanvas> canvas;
};

// Values are in COLORREF order, with red in the low byte, so 0x00FFFF is red plus green, that is
// yellow.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0x00FFFF;

}  // namespace

TEST(Canvas, TheFontIsSelectedOnceAndAgainOnlyAfterAChange) {
    TSurface s(60, 30);
    TCanvas& c = *s.canvas;
    c.Font().SetName("Arial");
    c.TextOut(0, 0, "A");
    // RequireHandle gives the font's own handle, so equality shows that TextOut put this very font
    // into the context.
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_FONT), c.Font().RequireHandle());
    // Behind the canvas's back: a second drawing does not select the font again.
    HGDIOBJ stock = GetStockObject(ANSI_FIXED_FONT);
    // Selecting straight into the context leaves the canvas's state flags untouched. The canvas
    // still takes its font as valid, so the stock font survives the next TextOut.
    SelectObject(s.dc(), stock);
    c.TextOut(0, 0, "A");
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_FONT), stock);
    // A new colour makes the next drawing select the font and set the text colour.
    c.Font().SetColor(static_cast<TColorValue>(kRed));
    // The colour change by itself clears csFontValid. The context is not touched until the next
    // drawing, which sees the missing flag.
    EXPECT_EQ(c.State() & csFontValid, 0);
    c.TextOut(0, 0, "A");
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_FONT), c.Font().RequireHandle());
    EXPECT_EQ(GetTextColor(s.dc()), kRed);
}

TEST(Canvas, TextRectFillsTheRectangleOnlyWithASolidBrush) {
    struct {
        TBrushStyle style;
        uint32_t corner;
    } cases[] = {{bsSolid, kYellow}, {bsClear, kBlue}};
    for (const auto& k : cases) {
        TSurface s(60, 30, kBlue);
        TCanvas& c = *s.canvas;
        c.Brush().SetColor(static_cast<TColorValue>(kYellow));
        c.Brush().SetStyle(k.style);
        c.Font().SetColor(static_cast<TColorValue>(kRed));
        // The text starts at x 8 and is narrow, so the pixels tested at (5,5) and (48,23) show the
        // background and no glyph. Right and bottom edges are exclusive: (50,25) must keep the
        // surface's blue.
        c.TextRect(TRect{5, 5, 50, 25}, 8, 6, "iii");
        EXPECT_EQ(s.At(48, 23), k.corner);
        EXPECT_EQ(s.At(5, 5), k.corner);
        EXPECT_EQ(s.At(4, 4), kBlue);
        EXPECT_EQ(s.At(50, 25), kBlue);
    }
}

TEST(Canvas, DrawingOperationsPaintWhereExpected) {
    TSurface s(20, 20);
    TCanvas& c = *s.canvas;
    c.Brush().SetColor(static_cast<TColorValue>(kRed));
    c.FillRect(TRect{0, 0, 4, 4});
    c.Brush().SetColor(static_cast<TColorValue>(kGreen));
    // The frame is one pixel wide and lies inside the rectangle: (6,0) and (11,5) turn green while
    // (8,3) stays white.
    c.FrameRect(TRect{6, 0, 12, 6});
    c.Pen().SetColor(static_cast<TColorValue>(kBlue));
    c.MoveTo(0, 10);
    // The end point is not drawn, as usual for GDI lines: (9,10) is blue, (10,10) stays white.
    c.LineTo(10, 10);
    c.PutPixel(15, 15, static_cast<TColorValue>(kYellow));
    const TPoint32 points[] = {{0, 18}, {5, 18}, {5, 13}};
    // The last argument is 2 for three points, because it is the index of the last point. Blue at
    // (5,15) proves that the second segment, from (5,18) up to (5,13), is drawn too.
    c.Polyline(points, 2);

    struct {
        int x, y;
        uint32_t color;
    } expected[] = {{0, 0, kRed}, {3, 3, kRed}, {4, 4, kWhite}, {6, 0, kGreen}, {11, 5, kGreen}, {8, 3, kWhite},
                    {0, 10, kBlue}, {9, 10, kBlue}, {10, 10, kWhite}, {15, 15, kYellow}, {2, 18, kBlue},
                    {5, 15, kBlue}, {5, 12, kWhite}};
    for (const auto& e : expected) EXPECT_EQ(s.At(e.x, e.y), e.color) << e.x << "," << e.y;
    EXPECT_EQ(c.PickPixel(15, 15), kYellow);
    EXPECT_EQ(c.GetClipBounds(), (TRect{0, 0, 20, 20}));
}

TEST(Canvas, NotificationsSurroundChangesOnly) {
    TSurface s(20, 20);
    TCanvas& c = *s.canvas;
    std::string log;
    // Both handlers write to one string, so the log shows the order of the events as well as their
    // number.
    c.OnChanging = [&](TObject*) { log += "<"; };
    c.OnChange = [&](TObject*) { log += ">"; };
    // Moving the pen position, measuring with MeasureText and reading pixels or clip bounds must
    // raise neither event.
    c.MoveTo(1, 1);
    c.MeasureText("abc");
    c.PickPixel(0, 0);
    c.GetClipBounds();
    EXPECT_EQ(log, "");
    c.LineTo(5, 5);
    EXPECT_EQ(log, "<>");
    log.clear();
    // Unlike MeasureText, TextWidthW raises OnChanging, but no OnChange follows. RequireHandle
    // below behaves the same way, so a handler can't rely on the two events coming in pairs.
    c.TextWidthW(L"abc");
    EXPECT_EQ(log, "<");
    log.clear();
    c.RequireHandle();
    EXPECT_EQ(log, "<");
}

TEST(Canvas, MeasuresText) {
    TSurface s(20, 20);
    TCanvas& c = *s.canvas;
    c.Font().SetName("Arial");
    c.Font().SetSize(12);
    EXPECT_EQ(c.TextWidth(""), 0);
    EXPECT_GT(c.TextWidth("WWW"), c.TextWidth("iii"));
    // The narrow and the wide call must agree on plain ASCII text.
    EXPECT_EQ(c.TextWidth("abc"), c.TextWidthW(L"abc"));
    EXPECT_EQ(c.GetCharHeight(), c.TextHeight("A"));
    EXPECT_GT(c.GetCharHeight(), 10);
}

TEST(Canvas, DrawingAnEmptyGraphicDoesNothing) {
    TSurface s(20, 20);
    TCanvas& c = *s.canvas;
    int events = 0;
    c.OnChange = [&](TObject*) { ++events; };
    c.OnChanging = [&](TObject*) { ++events; };
    TBitmap empty;
    // An empty bitmap and a null pointer must both return before OnChanging is raised, hence the
    // count of 0 after all three calls.
    c.Draw(0, 0, &empty);
    c.Draw(0, 0, nullptr);
    c.DrawStretched(TRect{0, 0, 5, 5}, nullptr);
    EXPECT_EQ(events, 0);
    TBitmap red;
    MakeFilled(red, 3, 3, kRed);
    c.Draw(2, 2, &red);
    // One OnChanging and one OnChange for the whole picture.
    EXPECT_EQ(events, 2);
    EXPECT_EQ(s.At(2, 2), kRed);
    EXPECT_EQ(s.At(4, 4), kRed);
    // Three pixels from 2 on cover 2 to 4, so 5 is the first one outside.
    EXPECT_EQ(s.At(5, 5), kWhite);
    c.DrawStretched(TRect{10, 10, 20, 20}, &red);
    EXPECT_EQ(s.At(19, 19), kRed);
}

TEST(Canvas, CopyRectStretchesFromAnotherCanvas) {
    TSurface from(4, 4, kGreen);
    TSurface to(8, 8);
    // Scaled by two, target pixel (7,7) comes from source pixel (3,3), the far corner.
    to.canvas->CopyRect(TRect{0, 0, 8, 8}, *from.canvas, TRect{0, 0, 4, 4});
    EXPECT_EQ(to.At(7, 7), kGreen);
}

TEST(Canvas, DestroyedCanvasLeavesStockObjectsSelected) {
    TSurface s(20, 20);
    s.canvas->Font().SetName("Arial");
    // Text, line and fill together make the canvas select a font, a pen and a brush, so all three
    // have to be replaced on destruction.
    s.canvas->TextOut(0, 0, "x");
    s.canvas->LineTo(3, 3);
    s.canvas->FillRect(TRect{0, 0, 2, 2});
    // Only the canvas goes away here. The surface keeps its context, which can therefore still be
    // queried.
    s.canvas.reset();
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
    // The brush left behind is NULL_BRUSH, not the white brush a new context starts with.
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_BRUSH), GetStockObject(NULL_BRUSH));
}

TEST(Canvas, WithoutAContextDrawingIsRefused) {
    TCanvas c;
    EXPECT_THROW(c.FillRect(TRect{0, 0, 1, 1}), EInvalidGraphicOperation);
    // Handle just reports the missing context as null, whereas drawing throws.
    EXPECT_EQ(c.Handle(), nullptr);
}

TEST(Canvas, AttachingNilDeselectsAndClearsTheState) {
    TSurface s(4, 4);
    s.canvas->FillRect(TRect{0, 0, 1, 1});
    // A fill needs no font or pen, so their flags stay clear; just the brush is selected.
    EXPECT_EQ(s.canvas->State(), csHandleValid | csBrushValid);
    // Detaching has to put the stock objects back while the canvas still knows the old context,
    // and then drop all flags.
    s.canvas->AttachContext(nullptr);
    EXPECT_EQ(s.canvas->State(), 0);
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_BRUSH), GetStockObject(NULL_BRUSH));
}

TEST(Canvas, TransparentStretchCopyKeepsTheDestinationColours) {
    // Source: red with a white 2x2 square; mask: 1 (transparent) on that square.
    for (int scale : {1, 2}) {
        TSurface source(4, 4, kRed);
        source.canvas->Brush().SetColor(static_cast<TColorValue>(kWhite));
        source.canvas->FillRect(TRect{1, 1, 3, 3});
        TBitmap mask;
        mask.SetMonochromeFormat(true);
        mask.SetSize(4, 4);
        // Colour 0 gives mask bits of 0, which mark the opaque part; white sets the bits of the
        // square to 1.
        mask.GetCanvas()->Brush().SetColor(0);
        mask.GetCanvas()->FillRect(TRect{0, 0, 4, 4});
        mask.GetCanvas()->Brush().SetColor(static_cast<TColorValue>(kWhite));
        mask.GetCanvas()->FillRect(TRect{1, 1, 3, 3});
        // Makes sure the mask canvas has a context before Handle is read below.
        mask.GetCanvas()->MakeValid(csHandleValid);

        TSurface dest(8, 8, kBlue);
        // Text and background colour steer GDI's conversion between monochrome and colour bitmaps.
        // Values other than the defaults reveal whether the copy puts back what it found.
        SetTextColor(dest.dc(), kGreen);
        SetBkColor(dest.dc(), kYellow);
        TransparentStretchCopy(dest.dc(), 0, 0, 4 * scale, 4 * scale, source.dc(), 0, 0, 4, 4,
                               mask.GetCanvas()->Handle(), 0, 0);
        EXPECT_EQ(GetTextColor(dest.dc()), kGreen);
        EXPECT_EQ(GetBkColor(dest.dc()), kYellow);
        EXPECT_EQ(dest.At(0, 0), kRed) << scale;
        EXPECT_EQ(dest.At(4 * scale - 1, 4 * scale - 1), kRed) << scale;
        // The point maps to source pixel (2,2) at both scales, for example (4,4) at scale 2. It
        // lies in the square, so the blue underneath must show.
        EXPECT_EQ(dest.At(2 * scale, 2 * scale), kBlue) << scale;
    }
}

TEST(Canvas, CopyWithTransparentColorShowsTheDestinationOrTheBrush) {
    struct {
        bool clearBrush;
        uint32_t inside;
    } cases[] = {{true, kBlue}, {false, kGreen}};
    for (const auto& k : cases) {
        TBitmap bitmap;
        MakeFilled(bitmap, 4, 4, kRed);
        bitmap.GetCanvas()->Brush().SetColor(static_cast<TColorValue>(kWhite));
        bitmap.GetCanvas()->FillRect(TRect{1, 1, 3, 3});
        // The colour passed to the copy is white in both rounds, so the bitmap's own setting must
        // not alter the result.
        for (TColorValue transparentSetting : {kTransparentAuto, static_cast<TColorValue>(kRed)}) {
            // The bitmap's own mask serves when the colour is its transparent colour; a temporary one otherwise.
            bitmap.SetTransparentColorSetting(transparentSetting);
            TSurface dest(4, 4, kBlue);
            // With a clear brush the transparent square shows the destination's blue. With a solid
            // one it is filled with the brush colour, green.
            if (k.clearBrush)
                dest.canvas->Brush().SetStyle(bsClear);
            else
                dest.canvas->Brush().SetColor(static_cast<TColorValue>(kGreen));
            dest.canvas->CopyWithTransparentColor(TRect{0, 0, 4, 4}, &bitmap, TRect{0, 0, 4, 4},
                                                  static_cast<TColorValue>(kWhite));
            EXPECT_EQ(dest.At(0, 0), kRed);
            EXPECT_EQ(dest.At(1, 1), k.inside);
            EXPECT_EQ(dest.At(2, 2), k.inside);
        }
    }
}

TEST(Canvas, AssignFontAndBrushShareEntries) {
    TSurface s(4, 4);
    TFont f;
    f.SetName("Courier New");
    TBrush b;
    b.SetColor(0x123456);
    s.canvas->AssignFont(&f);
    s.canvas->AssignBrush(&b);
    // Equal entries mean that the canvas's font uses the entry of f instead of one of its own; the
    // same goes for the brush.
    EXPECT_EQ(s.canvas->Font().Entry(), f.Entry());
    EXPECT_EQ(s.canvas->Brush().Entry(), b.Entry());
}

TEST(Canvas, LiveCanvasesAreRegistered) {
    // Other canvases may be alive already, so the test compares with the count at the start and
    // not with zero.
    const int before = LiveCanvases().Count();
    {
        // Construction alone registers a canvas, even without a context, and its destructor takes
        // it off the list.
        TCanvas c;
        EXPECT_EQ(LiveCanvases().Count(), before + 1);
    }
    EXPECT_EQ(LiveCanvases().Count(), before);
}
