// The document window's paint end to end: laid-out documents painted through PaintDoc (the window, page and line
// painters together, real GDI) and read back against the layout's geometry: page rectangles, line boxes (the
// box's columns, the line's top and pixel height) and character boundaries (GetCharX). No glyph is compared
// with a picture of itself; where text matters, pixels are compared with the same document painted otherwise.
//
// The document area of the window starts at (gOriginX, gOriginY) of the service bitmap. A test that needs what
// reached the window paints into a DIB of its own as the target.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PaintTestSupport.h"
#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "foundation/settings/Options.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/ServiceBitmap.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/DocPaintInternal.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/paint/LinePaint.h"
#include "layout/paint/PagePaint.h"
#include "layout/paint/Painting.h"
#include "layout/view/SplitView.h"
#include "layout/view/ViewFeatures.h"
#include "tests/document/ActiveDocScope.h"

namespace paintwindowtest {

namespace {

using pagetest::Words;
using painttest::gClientHeight;
using painttest::gClientWidth;
using painttest::gOriginX;
using painttest::gOriginY;
using painttest::gWindow;
using painttest::kWhite;
using painttest::TBitmapShot;

constexpr COLORREF kSelection = RGB(153, 201, 239);
constexpr COLORREF kDarkSelection = RGB(0, 0, 128);
constexpr COLORREF kDesk = RGB(120, 130, 140);
constexpr COLORREF kFrame = RGB(30, 40, 50);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The grey a spotlight of dim level v makes of a pixel without blur.
constexpr uint32_t Dimmed(uint32_t color, int level) {
    const uint32_t sum = (color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF);
    return (sum * static_cast<uint32_t>(6 - level) / 18) * 0x010101u;
}

// A light tint over a pixel: each channel t - (255 - p) x 2 / 3, at least 0.
uint32_t LightTint(uint32_t tint, uint32_t pixel) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int t = static_cast<int>((tint >> shift) & 0xFF), p = static_cast<int>((pixel >> shift) & 0xFF);
        out |= static_cast<uint32_t>(std::max(0, t - (255 - p) * 2 / 3)) << shift;
    }
    return out;
}

int MinChannel(uint32_t color) {
    return static_cast<int>(std::min({color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF}));
}

bool Inside(const TRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TRect Intersection(const TRect& a, const TRect& b) {
    TRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) r = TRect{};
    return r;
}

// The rectangles of a region.
std::vector<TRect> RegionRects(HRGN region) {
    std::vector<TRect> rects;
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return rects;
    std::vector<uint8_t> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region, size, data) == 0) return rects;
    const auto* r = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) rects.push_back(TRect{r[i].left, r[i].top, r[i].right, r[i].bottom});
    return rects;
}

void ThrowingPicture(TShape&, HDC__*, const TRect&, uint32_t, uint8_t) {
    throw std::runtime_error("picture failed");
}

// ---- what the paint asks of the window beyond its size: a hook that sees the end of every paint

TDoc* gDoc = nullptr;
HRGN gPartialSeen = nullptr;  // a copy of the partial-repaint region at the end of the last paint (empty: full)
int gPartialPaints = 0;
TDibSurface* gTarget = nullptr;              // where the document's own repaints go
std::vector<TDocRangeRec> gRepaintedRanges;  // the ranges of the last partial repaint the document asked for

// Called once the bitmap has reached the window and before the paint's regions go.
TDoc* SeeEndOfPaint() {
    if (gDoc && gPartialSeen) {
        if (HRGN partial = reinterpret_cast<HRGN>(gDoc->View().Regions.Partial))
            CombineRgn(gPartialSeen, partial, nullptr, RGN_COPY);
        else
            SetRectRgn(gPartialSeen, 0, 0, 0, 0);
    }
    return nullptr;
}

// The document's repaints (a selection change) into the test's target.
void PaintIntoTarget(TDoc& doc, const TCompoundFragment* ranges) {
    if (ranges) {
        ++gPartialPaints;
        gRepaintedRanges.clear();
        for (int i = 0; i < ranges->GetCount(); ++i) gRepaintedRanges.push_back(*ranges->GetRange(i));
    }
    PaintDoc(doc, gTarget ? gTarget->dc() : nullptr, ranges);
}

class PaintWindow : public painttest::PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        savedView_ = Answers<TDocViewServices>();
        savedPaint_ = Answers<TDocPaintServices>();
        savedQueries_ = Answers<TViewServices>();
        gClientWidth = 1000;
        gClientHeight = 700;
        gOriginX = 16;
        gOriginY = 24;
        gWindow = nullptr;
        gDoc = doc.get();
        gTarget = nullptr;
        gPartialPaints = 0;
        gPartialSeen = CreateRectRgn(0, 0, 0, 0);

        TLayoutWindowServices view = Answers<TLayoutWindowServices>();
        view.clientSize = painttest::FakeClient;
        view.clientArea = painttest::FakeArea;
        view.beginPaint = painttest::FakeBeginPaint;
        view.rebuildCaret = nullptr;
        Install<TLayoutWindowServices>(view);
        TDocPaintServices paint;
        paint.applyColorMode = [](TDoc&) {};
        Install<TDocPaintServices>(paint);
        endOfPaint_.emplace(SeeEndOfPaint);  // the paint asks for the active document to put its colours back

        TColorScheme& scheme = CurrentInterfaceScheme();
        scheme.SetRaw(seSelection, static_cast<int32_t>(kSelection));
        scheme.SetRaw(sePageBackground, static_cast<int32_t>(kWhite));
        scheme.SetRaw(seInterpageSpace, static_cast<int32_t>(kDesk));
        scheme.SetRaw(sePageBorder, static_cast<int32_t>(kFrame));
        ColorManager().UseDefaultPalette();
        ColorManager().ApplyCurrentScheme();
    }
    void TearDown() override {
        if (gWindow) DestroyWindow(gWindow);
        gWindow = nullptr;
        gTarget = nullptr;
        gDoc = nullptr;
        DeleteObject(gPartialSeen);
        gPartialSeen = nullptr;
        Install<TDocViewServices>(savedView_);
        Install<TDocPaintServices>(savedPaint_);
        endOfPaint_.reset();
        Install<TViewServices>(savedQueries_);
        PaintFixture::TearDown();
    }

    static uint32_t Palette(int entry) { return ColorManager().CurrentPalette().Color(entry) & 0xFFFFFF; }

    // A full paint of the window into the service bitmap, read back.
    TBitmapShot Paint() {
        PaintDoc(*doc, nullptr, nullptr);
        return TBitmapShot();
    }

    static TRect Client() { return TRect{gOriginX, gOriginY, gOriginX + gClientWidth, gOriginY + gClientHeight}; }

    TRect PageInWindow(int i) const {
        RECT r;
        doc->GetPageRect(i, r);
        const TDocView& view = doc->View();
        const int32_t dx = gOriginX - view.ScrollX, dy = gOriginY - view.ScrollY;
        return TRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }

    // The line's box in the window: the columns of its box, the line's top and pixel height.
    TRect LineInWindow(const TLine& line) const {
        const TBox& box = *line.Box;
        const TPoint32 at = box.PointToView(TPoint32{0, 0});
        const TDocView& view = doc->View();
        const int32_t left = at.x - view.ScrollX + gOriginX;
        const int32_t top = at.y + box.ViewInsets.top + doc->TwipsToPixelsY(line.Top) - view.ScrollY + gOriginY;
        return TRect{left, top, left + box.ViewBounds.Width(), top + line.GetPixelHeight()};
    }

    // Window x of boundary n of the line (before character n).
    int32_t BoundaryX(TLine& line, int32_t n) const {
        return LineInWindow(line).left + line.Box->ViewInsets.left + doc->ScaleByZoomY(line.GetCharX(n));
    }

    // The columns characters [from, to) of the line take: as wide as their boundaries, at least 2 pixels.
    TRect CharsInWindow(TLine& line, int32_t from, int32_t to) const {
        const TRect box = LineInWindow(line);
        const int32_t left = BoundaryX(line, from);
        return TRect{left, box.top, std::max(BoundaryX(line, to), left + 2), box.bottom};
    }

    // The lines painted on a page and their boxes in the window. The page painter lays the header and footer out
    // for each page as it paints it, so their lines stand in the boxes of the page painted last; the same lines
    // are painted in every page's header and footer box.
    struct TPageLine {
        const TLine* line;
        TRect box;
    };
    std::vector<TPageLine> PageLines(int index) const {
        std::vector<TPageLine> lines;
        TPage& page = *doc->GetPage(index);
        CollectBodyLines(page, page, lines);
        for (int32_t p = 0; p < doc->GetParCount(); ++p) {
            const TPar& par = *doc->GetPar(p);
            for (int i = 0; i < par.GetLineCount(); ++i) {
                const TLine* line = par.GetLine(i);
                const TPage* owner = line && line->Box ? line->Box->Page : nullptr;
                if (!owner) continue;
                for (const auto [from, to] :
                     {std::pair{owner->HeaderBox, page.HeaderBox}, std::pair{owner->FooterBox, page.FooterBox}}) {
                    if (!from || !to || !line->Box->IsDescendantOf(from)) continue;
                    const TPoint32 a = from->PointToView(TPoint32{0, 0}), b = to->PointToView(TPoint32{0, 0});
                    const TRect r = LineInWindow(*line);
                    const int32_t dx = b.x - a.x, dy = b.y - a.y;
                    lines.push_back(TPageLine{line, TRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}});
                }
            }
        }
        return lines;
    }
    std::vector<TRect> PageLineBoxes(int index) const {
        std::vector<TRect> boxes;
        for (const TPageLine& l : PageLines(index)) boxes.push_back(l.box);
        return boxes;
    }
    void CollectBodyLines(const TPage& page, TBox& box, std::vector<TPageLine>& lines) const {
        if (&box == page.HeaderBox || &box == page.FooterBox) return;
        for (int i = 0; i < box.LineCount(); ++i)
            if (const TLine* line = box.GetLine(i); line && line->Box == &box)
                lines.push_back(TPageLine{line, LineInWindow(*line)});
        for (int i = 0; i < box.ChildCount(); ++i) CollectBodyLines(page, *box.Child(i), lines);
    }

    // The selected part of each line of a range list: the line and its characters [from, to).
    struct TLineRun {
        TLine* line;
        int32_t from, to;
    };
    std::vector<TLineRun> RunsOf(const std::vector<std::pair<TDocPosRec, TDocPosRec>>& ranges) const {
        std::vector<TLineRun> runs;
        for (const auto& [start, end] : ranges)
            for (int32_t p = start.ParIndex; p <= end.ParIndex; ++p) {
                const TPar* par = doc->GetPar(p);
                for (int i = 0; i < par->GetLineCount(); ++i) {
                    TLine* line = par->GetLine(i);
                    const int32_t first = line->FirstChar, last = line->FirstChar + line->CharCount;
                    const int32_t from = std::max(first, p == start.ParIndex ? start.CharIndex : 0);
                    const int32_t to = std::min(last, p == end.ParIndex ? end.CharIndex : last);
                    if (from < to && line->Box) runs.push_back(TLineRun{line, from - first, to - first});
                }
            }
        return runs;
    }
    static std::pair<TDocPosRec, TDocPosRec> Span(int32_t p0, int32_t c0, int32_t p1, int32_t c1) {
        TDocPosRec a{}, b{};
        SetDocPos(p0, c0, a);
        SetDocPos(p1, c1, b);
        return {a, b};
    }

    // An inline picture of one colour, as the character notation of its object.
    std::string InlinePicture(int32_t width, int32_t height, COLORREF color) {
        auto* shape = new TShape(doc.get());
        doc->AddShape(shape);
        shape->Props->NaturalWidth = width;
        shape->Props->NaturalHeight = height;
        shape->Props->SetProp(spFillColor, static_cast<int32_t>(color));
        EXPECT_TRUE(shape->SetColorPicture());
        return "{obj:" + std::to_string(shape->Handle()) + "}";
    }
    TShape* FloatingPicture(const TRect& rect, COLORREF color) {
        TPar* par = nullptr;
        TShape* shape = AddFloatingShape("float ", " anchored{2}", rect, lkSquare, par);
        shape->Props->NaturalWidth = rect.right - rect.left;
        shape->Props->NaturalHeight = rect.bottom - rect.top;
        shape->Props->SetProp(spFillColor, static_cast<int32_t>(color));
        EXPECT_TRUE(shape->SetColorPicture());
        return shape;
    }

    // A header (the inactive layer while the body is edited), one-line paragraphs, a wrapped one, a line with an
    // inline red picture, a borderless table of three cells with text and more lines: four pages or so.
    TPar* BuildTextDocument() {
        AddHeaderFooter(Section(0), hfOddHeader, "head text");
        AddLines(3);
        Add(Words(40));
        TPar* picture = Add("pic " + InlinePicture(450, 300, kRed) + " after{2}");
        AddRow({900, 1800, 2700}, painttest::Border(0, kNoBorderLine), {"a1", "b2 b3", "c4"});
        AddLines(20);
        return picture;
    }

    // The paragraphs' content streams, to compare byte for byte.
    std::vector<std::string> Contents() const {
        std::vector<std::string> all;
        for (int32_t p = 0; p < doc->GetParCount(); ++p) {
            const TPar* par = doc->GetPar(p);
            all.emplace_back(reinterpret_cast<const char*>(par->Content.Data()),
                             static_cast<size_t>(par->Content.Length()));
        }
        return all;
    }

    void ExpectNoPaintState() const {
        EXPECT_FALSE(DocPaintInProgress());
        const TDocView& view = doc->View();
        EXPECT_EQ(view.Regions.Invalid, nullptr);
        EXPECT_EQ(view.Regions.Selection, nullptr);
        for (HRGN__* alternate : view.Regions.Alternate) EXPECT_EQ(alternate, nullptr);
        EXPECT_EQ(view.Regions.ShapeFrame, nullptr);
        EXPECT_EQ(view.Regions.Partial, nullptr);
        EXPECT_EQ(view.DeferredInvalid, nullptr);
    }

    void MakeWindow() {
        gWindow = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, gOriginX + gClientWidth, gOriginY + gClientHeight,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(gWindow, nullptr);
    }

private:
    TDocViewServices savedView_;
    TDocPaintServices savedPaint_;
    std::optional<TActiveDocScope> endOfPaint_;
    TViewServices savedQueries_;
};

// ---------------------------------------------------------------- ink, desk and frames

// At 100 % in page-layout view every ink pixel of a page lies in a line box of that page, and outside the pages
// there is only the desk and the one-pixel frame one pixel outside each page. Body text reaches black; the header
// (the inactive layer) and, with spotlight, the lines outside its range are no darker than the adjusted grey.
TEST_F(PaintWindow, InkStaysInLineBoxesAndOnlyTheDeskAndFramesSurroundThePages) {
    TPar* picture = BuildTextDocument();
    Paginate();
    ASSERT_GE(doc->GetPageCount(), 3);
    const int greyLeast = MinChannel(ColorManager().AdjustToBackground(0xC0C0C0));
    const TDocPosRec caret = Span(picture->Index, 1, 0, 0).first;
    struct Case {
        const char* name;
        int32_t scrollY;
        bool spotlight;  // on the picture's paragraph, without a dim level: the window only turns grey
    } cases[] = {{"top", 0, false}, {"scrolled", 131, false}, {"spotlight", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->View().ScrollY = c.scrollY;
        doc->Spotlight = c.spotlight ? 1 : 0;
        Options().spotlightFlags = 0;
        doc->CaretPos = caret;
        const TBitmapShot shot = Paint();
        const TRect client = Client();
        const uint32_t desk = c.spotlight ? Dimmed(Palette(seInterpageSpace), 0) : Palette(seInterpageSpace);
        const uint32_t frame = c.spotlight ? Dimmed(Palette(sePageBorder), 0) : Palette(sePageBorder);

        std::vector<TRect> pages;
        for (int i = 0; i < doc->GetPageCount(); ++i) pages.push_back(PageInWindow(i));
        int visible = 0, strayInk = 0, darkDimmed = 0, bodyLinesAtBlack = 0, bodyLinesWithInk = 0;
        for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
            const TRect page = Intersection(pages[i], client);
            if (page.right <= page.left) continue;
            ++visible;
            const std::vector<TPageLine> lines = PageLines(i);
            std::vector<TRect> boxes;
            for (const TPageLine& l : lines) boxes.push_back(l.box);
            for (int32_t y = page.top; y < page.bottom; ++y)
                for (int32_t x = page.left; x < page.right; ++x) {
                    if (shot.At(x, y) == kWhite) continue;
                    const bool inLine =
                        std::any_of(boxes.begin(), boxes.end(), [&](const TRect& r) { return Inside(r, x, y); });
                    if (!inLine && strayInk++ < 5) ADD_FAILURE() << "ink outside the lines at " << x << "," << y;
                }
            for (const TPageLine& l : lines) {
                const TLine& line = *l.line;
                const painttest::TInk ink = painttest::ScanInk(shot, Intersection(l.box, client));
                if (ink.count == 0) continue;
                const int32_t index = line.Par->Index;
                const bool dimmed = doc->IsParInInactiveLayer(index) || (c.spotlight && index != picture->Index);
                if (dimmed) {
                    darkDimmed += ink.darkest < greyLeast;
                } else {
                    ++bodyLinesWithInk;
                    bodyLinesAtBlack += ink.darkest == 0;
                }
            }
        }
        EXPECT_GE(visible, 3);
        EXPECT_EQ(strayInk, 0);
        EXPECT_EQ(darkDimmed, 0);
        EXPECT_GT(bodyLinesWithInk, 0);
        EXPECT_EQ(bodyLinesAtBlack, bodyLinesWithInk);

        // Outside the pages: the frame on the ring one pixel outside each page, the desk everywhere else.
        int wrong = 0, framePixels = 0;
        for (int32_t y = client.top; y < client.bottom; ++y)
            for (int32_t x = client.left; x < client.right; ++x) {
                if (std::any_of(pages.begin(), pages.end(), [&](const TRect& r) { return Inside(r, x, y); })) continue;
                const bool ring = std::any_of(pages.begin(), pages.end(), [&](const TRect& r) {
                    return Inside(TRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, x, y);
                });
                framePixels += ring;
                const uint32_t expected = ring ? frame : desk;
                if (shot.At(x, y) != expected && wrong++ < 5)
                    ADD_FAILURE() << std::hex << shot.At(x, y) << " at " << std::dec << x << "," << y
                                  << (ring ? " (frame)" : "");
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(framePixels, 3 * 4 * 200);
    }
    doc->Spotlight = 0;
}

// ---------------------------------------------------------------- highlight sets

// The selection through the document and PaintDoc: inside the character boundaries of each selected character
// what was white becomes exactly the selection colour (with a dark selection colour black text becomes white);
// every pixel outside the selected characters stays as painted without a selection.
TEST_F(PaintWindow, SelectedCharactersTakeTheSelectionColourAndNothingElseChanges) {
    AddLines(2);
    Add(Words(40));
    AddLines(2);
    Paginate();
    struct Case {
        COLORREF color;
        int32_t p0, c0, p1, c1;
    } cases[] = {
        {kSelection, 0, 3, 0, 7},      // within one line
        {kSelection, 1, 2, 2, 150},    // over a paragraph mark and every line of a wrapped paragraph
        {kDarkSelection, 2, 5, 3, 4},  // from the first line of the wrapped paragraph to the next paragraph
        {kDarkSelection, 0, 0, 4, 3},  // everything but the end
    };
    const TRect client = Client();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p0 << ":" << c.c0 << "-" << c.p1 << ":" << c.c1);
        CurrentInterfaceScheme().SetRaw(seSelection, static_cast<int32_t>(c.color));
        ColorManager().ApplyCurrentScheme();
        const uint32_t selection = Palette(seSelection);
        const bool dark = (selection & 0xFF) + ((selection >> 8) & 0xFF) + (selection >> 16) < 3 * 128;
        doc->ClearSelection();
        const TBitmapShot before = Paint();
        doc->Select(c.p0, c.c0, c.p1, c.c1);
        const TBitmapShot after = Paint();

        std::vector<TRect> selected;
        int cells = 0, whiteTinted = 0, blackLit = 0;
        for (const TLineRun& run : RunsOf({Span(c.p0, c.c0, c.p1, c.c1)})) {
            selected.push_back(CharsInWindow(*run.line, run.from, run.to));
            for (int32_t k = run.from; k < run.to; ++k) {
                const TRect cell = CharsInWindow(*run.line, k, k + 1);
                if (BoundaryX(*run.line, k + 1) - BoundaryX(*run.line, k) < 2) continue;
                ++cells;
                for (int32_t y = cell.top; y < cell.bottom; ++y)
                    for (int32_t x = cell.left; x < cell.right; ++x) {
                        const uint32_t was = before.At(x, y), is = after.At(x, y);
                        if (was == kWhite) {
                            ASSERT_EQ(is, selection) << x << "," << y;
                            ++whiteTinted;
                        } else if (dark && was == 0) {
                            ASSERT_EQ(is, kWhite) << x << "," << y;
                            ++blackLit;
                        }
                    }
            }
        }
        EXPECT_GT(cells, 3);
        EXPECT_GT(whiteTinted, 0);
        if (dark) {
            EXPECT_GT(blackLit, 0);
        }
        int changedOutside = 0;
        for (int32_t y = client.top; y < client.bottom; ++y)
            for (int32_t x = client.left; x < client.right; ++x)
                if (before.At(x, y) != after.At(x, y) &&
                    std::none_of(selected.begin(), selected.end(), [&](const TRect& r) { return Inside(r, x, y); }) &&
                    changedOutside++ < 5)
                    ADD_FAILURE() << "changed outside the selection at " << x << "," << y;
        EXPECT_EQ(changedOutside, 0);
    }
}

// Locked ranges: within the characters' rectangles exactly the pixels with (x + y + scrollX + scrollY) mod 6 in
// {0, 1} are tinted; scrolled by 7 pixels, the same pixels of the document are.
TEST_F(PaintWindow, LockedRangesAreStripedAndTheStripesStayOnTheDocumentWhileItScrolls) {
    AddLines(3);
    Add(Words(40));
    AddLines(40);
    gClientHeight = 300;
    Paginate();
    const auto locked = Span(1, 3, 3, 60);
    const uint32_t tint = docpaint::HighlightTint(Palette(seSelection), hpLocked);
    const TRect client = Client();
    std::set<std::pair<int32_t, int32_t>> tintedAt[2];  // document pixels: window x, window y + scroll
    for (int round = 0; round < 2; ++round) {
        const int32_t scroll = round == 0 ? 0 : 7;
        SCOPED_TRACE(testing::Message() << "scrolled " << scroll);
        doc->ScrollTo(0, scroll);
        ASSERT_EQ(doc->View().ScrollY, scroll);
        const int32_t phase = doc->View().ScrollX + doc->View().ScrollY;
        if (doc->LockedRanges) doc->LockedRanges->Clear();
        const TBitmapShot plain = Paint();
        if (!doc->LockedRanges) doc->LockedRanges = AcquireFragment();
        doc->LockedRanges->SetSingleRange(locked.first.ParIndex, locked.first.CharIndex, locked.second.ParIndex,
                                          locked.second.CharIndex);
        const TBitmapShot striped = Paint();

        std::vector<TRect> rects;
        for (const TLineRun& run : RunsOf({locked})) rects.push_back(CharsInWindow(*run.line, run.from, run.to));
        ASSERT_GE(rects.size(), 3u);
        int wrong = 0;
        for (int32_t y = client.top; y < client.bottom; ++y)
            for (int32_t x = client.left; x < client.right; ++x) {
                const bool in =
                    std::any_of(rects.begin(), rects.end(), [&](const TRect& r) { return Inside(r, x, y); });
                const uint32_t was = plain.At(x, y), is = striped.At(x, y);
                const uint32_t expected = in && (x + y + phase) % 6 < 2 ? LightTint(tint, was) : was;
                if (is != expected && wrong++ < 5)
                    ADD_FAILURE() << std::hex << is << " at " << std::dec << x << "," << y;
                if (in && was == kWhite && is != kWhite) tintedAt[round].emplace(x, y + scroll);
            }
        EXPECT_EQ(wrong, 0);
    }
    // Compared over the document rows both paints show.
    const int32_t top = client.top + 7, bottom = client.bottom;
    auto rows = [&](const std::set<std::pair<int32_t, int32_t>>& s) {
        std::set<std::pair<int32_t, int32_t>> kept;
        for (const auto& p : s)
            if (p.second >= top && p.second < bottom) kept.insert(p);
        return kept;
    };
    EXPECT_GT(rows(tintedAt[0]).size(), 100u);
    EXPECT_EQ(rows(tintedAt[0]), rows(tintedAt[1]));
}

// ---------------------------------------------------------------- spotlight and split view

// Spotlight dim level 4: the band of the caret's paragraph is exactly as painted without spotlight; outside it
// white becomes 85, 85, 85 and nothing is brighter than that.
TEST_F(PaintWindow, SpotlightLevelFourLeavesTheBandAndDarkensEverythingElse) {
    AddLines(4);
    Add(Words(16));
    AddLines(12);
    Paginate();
    for (uint8_t mode : {vmPageLayout, vmNormal}) {
        SCOPED_TRACE(testing::Message() << "view " << int(mode));
        doc->ViewMode = mode;
        doc->ClearPages();
        Paginate();
        SetDocPos(4, 3, doc->CaretPos);
        doc->Spotlight = 0;
        const TBitmapShot plain = Paint();
        doc->Spotlight = 1;
        Options().spotlightFlags = 0x10;
        const TBitmapShot dimmed = Paint();
        Options().spotlightFlags = 0;
        doc->Spotlight = 0;

        // The band: the paragraph's lines, one pixel more above and below; across the body box in page layout,
        // across the window in normal view.
        const TPar& par = *doc->GetPar(4);
        ASSERT_GE(par.GetLineCount(), 2);
        ASSERT_EQ(par.GetLine(0)->Box, par.GetLine(par.GetLineCount() - 1)->Box);  // one band
        const TRect first = LineInWindow(*par.GetLine(0)), last = LineInWindow(*par.GetLine(par.GetLineCount() - 1));
        TRect band{first.left, first.top - 1, first.right, last.bottom + 1};
        if (mode == vmPageLayout) {
            const TBox& body = *par.GetLine(0)->Box->GetBodyBox();
            band.left = body.PointToView(TPoint32{0, 0}).x - doc->View().ScrollX + gOriginX;
            band.right = band.left + body.ViewBounds.Width();
        } else {
            band.left = Client().left;
            band.right = Client().right;
        }
        std::vector<TRect> lines;
        for (int i = 0; i < doc->GetPageCount(); ++i)
            for (const TRect& r : PageLineBoxes(i)) lines.push_back(r);
        const TRect client = Client();
        int wrong = 0, whiteDimmed = 0;
        for (int32_t y = client.top; y < client.bottom; ++y)
            for (int32_t x = client.left; x < client.right; ++x) {
                const uint32_t was = plain.At(x, y), is = dimmed.At(x, y);
                bool ok;
                if (Inside(band, x, y)) {
                    ok = is == was;
                } else if (was == kWhite &&
                           std::none_of(lines.begin(), lines.end(), [&](const TRect& r) { return Inside(r, x, y); })) {
                    ok = is == Dimmed(kWhite, 4);
                    whiteDimmed += ok;
                } else {
                    ok = is == (is & 0xFF) * 0x010101u && (is & 0xFF) <= 85;
                }
                if (!ok && wrong++ < 5)
                    ADD_FAILURE() << std::hex << was << " -> " << is << " at " << std::dec << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(whiteDimmed, 1000);
        EXPECT_EQ(Dimmed(kWhite, 4), 0x555555u);
    }
}

uint32_t gDisplayFlags = 0;

// Split view with "Dim Inactive Pane": the inactive pane's picture is the window's paint at 10/12 of its
// brightness; white becomes 212.
TEST_F(PaintWindow, TheDimmedInactivePaneTurnsWhiteTo212) {
    AddLines(30);
    Paginate();
    TViewServices queries = Answers<TViewServices>();
    queries.displayFlags = [] { return gDisplayFlags; };
    Install<TViewServices>(queries);
    ToggleSplitView(*doc);
    ASSERT_TRUE(doc->View().SplitOn);
    const TRect client = Client();
    std::vector<uint32_t> pane[2];
    for (int dim = 0; dim < 2; ++dim) {
        gDisplayFlags = dim ? uint32_t{dfDimInactivePane} : 0u;
        RenderInactivePane(*doc);
        const TServiceBitmap* bitmap = doc->View().PaneBitmap;
        ASSERT_NE(bitmap, nullptr);
        GdiFlush();
        for (int32_t y = client.top; y < client.bottom; ++y)
            for (int32_t x = client.left; x < client.right; ++x) pane[dim].push_back(bitmap->PixelAt(x, y) & 0xFFFFFF);
    }
    // The pane shows the live pane's pages (it started as its copy): their white, outside every line, is 212.
    std::vector<TRect> lines;
    for (int i = 0; i < doc->GetPageCount(); ++i)
        for (const TRect& r : PageLineBoxes(i)) lines.push_back(r);
    const TRect page = Intersection(PageInWindow(0), client);
    ASSERT_GT(page.right, page.left);
    int wrong = 0, pageWhite = 0, inked = 0;
    size_t i = 0;
    for (int32_t y = client.top; y < client.bottom; ++y)
        for (int32_t x = client.left; x < client.right; ++x, ++i) {
            const uint32_t p = pane[0][i], d = pane[1][i];
            const uint32_t expected =
                (((p >> 16) & 0xFF) * 10 / 12) << 16 | (((p >> 8) & 0xFF) * 10 / 12) << 8 | ((p & 0xFF) * 10 / 12);
            if (d != expected && wrong++ < 5) ADD_FAILURE() << std::hex << p << " -> " << d;
            if (Inside(page, x, y) &&
                std::none_of(lines.begin(), lines.end(), [&](const TRect& r) { return Inside(r, x, y); })) {
                EXPECT_EQ(p, 0xFFFFFFu) << x << "," << y;
                pageWhite += d == 0xD4D4D4u;
            }
            inked += p != 0xFFFFFFu && Inside(page, x, y);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(pageWhite, 10000);
    EXPECT_GT(inked, 100);  // the pane holds the text
    ToggleSplitView(*doc);
    gDisplayFlags = 0;
}

// ---------------------------------------------------------------- partial repaint

// A selection change repaints through the document (RepaintSelectionChange, a paint with ranges): the strips it
// copies to the window lie within four visual lines of the ranges it repaints, the rest of the window keeps its
// pixels, and the window then shows exactly what a full paint shows.
TEST_F(PaintWindow, APartialRepaintStaysNearTheChangeAndLeavesTheWindowAsAFullPaint) {
    SetPage(Section(0), 4320, 14400);
    // Accents reach the top of a line and descenders its bottom: a strip that overlaps a line it does not
    // repaint shows.
    for (int i = 0; i < 40; ++i) Add("\xC9gal \xC5jpqy " + std::to_string(i) + "{2}");
    TDibSurface target(gOriginX + gClientWidth + 8, gOriginY + gClientHeight + 8, kMagenta);
    TDibSurface reference(gOriginX + gClientWidth + 8, gOriginY + gClientHeight + 8, kMagenta);
    TModelLayoutServices layout = Answers<TModelLayoutServices>();
    layout.paint = PaintIntoTarget;
    Install<TModelLayoutServices>(layout);
    struct TSel {
        bool any;
        int32_t p0, c0, p1, c1;
    };
    const TSel none{false, 0, 0, 0, 0};
    struct Case {
        TSel from, to;
    } cases[] = {
        {none, {true, 10, 0, 10, 4}},                  // a new selection in one line
        {{true, 10, 0, 10, 4}, {true, 10, 0, 12, 3}},  // extended over two paragraph marks
        {{true, 10, 0, 12, 3}, {true, 10, 2, 12, 3}},  // shrunk at its start
        {{true, 10, 2, 12, 3}, {true, 25, 1, 25, 5}},  // moved elsewhere: two changes far apart
        {{true, 25, 1, 25, 5}, none},                  // cleared
    };
    auto select = [&](const TSel& s) {
        if (s.any)
            doc->Select(s.p0, s.c0, s.p1, s.c1);
        else
            doc->ClearSelection();
    };
    // The lines a repainted range meets: its characters, or for an empty range (the caret) the line it stands in.
    auto meets = [](const TDocRangeRec& r, const TLine& line) {
        TDocPosRec start{}, end{};
        SetDocPos(line.Par->Index, line.FirstChar, start);
        SetDocPos(line.Par->Index, line.FirstChar + line.CharCount, end);
        if (CompareDocPos(r.StartPos, r.EndPos) == 0)
            return CompareDocPos(r.StartPos, start) >= 0 && CompareDocPos(r.StartPos, end) <= 0;
        return CompareDocPos(r.StartPos, end) < 0 && CompareDocPos(r.EndPos, start) > 0;
    };
    for (uint8_t mode : {vmPageLayout, vmNormal}) {
        doc->ViewMode = mode;
        doc->ClearPages();
        Paginate();
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "view " << int(mode) << " to " << c.to.any << " " << c.to.p0 << ":"
                                            << c.to.c0 << "-" << c.to.p1 << ":" << c.to.c1);
            gTarget = nullptr;
            select(c.from);
            target.Fill(kMagenta);
            PaintDoc(*doc, target.dc(), nullptr);
            reference.Fill(kMagenta);
            PaintDoc(*doc, reference.dc(), nullptr);
            ASSERT_TRUE(target.SameAs(reference));

            gTarget = &target;
            gPartialPaints = 0;
            select(c.to);
            gTarget = nullptr;
            ASSERT_EQ(gPartialPaints, 1);
            const std::vector<TRect> strips = RegionRects(gPartialSeen);
            ASSERT_FALSE(strips.empty());

            // The lines of the repainted ranges, and four lines before and after each in its box.
            std::vector<TRect> allowed;
            for (int32_t p = 0; p < doc->GetParCount(); ++p) {
                const TLine& line = *doc->GetPar(p)->GetLine(0);
                if (std::none_of(gRepaintedRanges.begin(), gRepaintedRanges.end(),
                                 [&](const TDocRangeRec& r) { return meets(r, line); }))
                    continue;
                for (int32_t q = std::max(0, p - 4); q <= std::min(doc->GetParCount() - 1, p + 4); ++q)
                    if (const TLine* other = doc->GetPar(q)->GetLine(0); other->Box == line.Box)
                        allowed.push_back(LineInWindow(*other));
            }
            ASSERT_FALSE(allowed.empty());
            int farRows = 0;
            for (const TRect& s : strips)
                for (int32_t y = s.top; y < s.bottom; ++y) {
                    const bool nearby = std::any_of(allowed.begin(), allowed.end(), [&](const TRect& r) {
                        return y >= r.top && y < r.bottom && s.left >= r.left && s.right <= r.right;
                    });
                    if (!nearby && farRows++ < 3)
                        ADD_FAILURE() << "strip " << s.left << "," << s.top << "-" << s.right << "," << s.bottom
                                      << " at row " << y;
                }
            EXPECT_EQ(farRows, 0);

            // Outside the strips the window kept the old picture; everything matches a full paint of the new state.
            int changedOutside = 0;
            for (int32_t y = 0; y < gOriginY + gClientHeight + 8; ++y)
                for (int32_t x = 0; x < gOriginX + gClientWidth + 8; ++x)
                    if (std::none_of(strips.begin(), strips.end(), [&](const TRect& r) { return Inside(r, x, y); }))
                        changedOutside += target.At(x, y) != reference.At(x, y);
            EXPECT_EQ(changedOutside, 0);
            reference.Fill(kMagenta);
            PaintDoc(*doc, reference.dc(), nullptr);
            int differ = 0;
            for (int32_t y = 0; y < gOriginY + gClientHeight + 8; ++y)
                for (int32_t x = 0; x < gOriginX + gClientWidth + 8; ++x)
                    if (target.At(x, y) != reference.At(x, y) && differ++ < 5)
                        ADD_FAILURE() << "differs from a full paint at " << x << "," << y;
            EXPECT_EQ(differ, 0);
        }
    }
}

// ---------------------------------------------------------------- faults and resources

bool gHeaderRewritten = false;

bool RewriteHeader(TDoc& doc, TField* field, int32_t, TDocRangeRec& range) {
    if (!painttest::RewriteHeaderText(doc, field, range)) return false;
    gHeaderRewritten = true;
    return true;
}

// Throws for the header's shape once the header stands laid out with another page's values.
void ThrowingRelaidHeaderPicture(TShape& shape, HDC__* dc, const TRect& target, uint32_t page, uint8_t flags) {
    if (shape.Layer == kHeaderFooterLayer && gHeaderRewritten) ThrowingPicture(shape, dc, target, page, flags);
}

// A picture painter that throws, from a floating shape (the page painter's seam), an inline picture (the line
// painter's), or a header's shape while the header edited in place on page 0 stands laid out, with page 1's field
// values, for page 1: the exception leaves PaintDoc with every content stream as it was, the painting flag
// clear, no region held and no GDI object left; the next paint shows the pictures.
TEST_F(PaintWindow, AThrowingPicturePainterLeavesTheDocumentAndThePaintStateAsTheyWere) {
    using TFlowScope = TSeamScope<TFlowServices>;
    MakeWindow();
    TField* header = nullptr;
    AddHeaderWithShape(Section(0), "Page Q ", header);
    AddLines(2);
    TPar* inlinePar = Add("inline " + InlinePicture(450, 300, kRed) + " picture{2}");
    FloatingPicture(TRect{1800, 0, 2700, 600}, kRed);
    AddLines(14);
    Paginate();
    ASSERT_GE(doc->GetPageCount(), 2);
    doc->Select(0, 1, 1, 4);
    if (!doc->LockedRanges) doc->LockedRanges = AcquireFragment();
    doc->LockedRanges->SetSingleRange(3, 0, 3, 5);
    PaintDoc(*doc, nullptr, nullptr);  // the palette's brushes and the shared fonts exist from here on
    const std::vector<std::string> contents = Contents();
    TCompoundFragment* selection = doc->Selection;
    TCompoundFragment* locked = doc->LockedRanges;
    const TRect clip = ServiceBitmap().ClipRect();
    TPooledFragment ranges;
    SetDocRange(inlinePar->Index, 0, inlinePar->Index, 3, *ranges->GetRange(0));

    enum TSeam { kFloatingShape, kInlinePicture, kRelaidHeader };
    struct Case {
        TSeam seam;
        bool partial;
    } cases[] = {{kFloatingShape, false},
                 {kFloatingShape, true},
                 {kInlinePicture, false},
                 {kInlinePicture, true},
                 {kRelaidHeader, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seam " << c.seam << (c.partial ? ", partial" : ", full"));
        const bool editing = c.seam == kRelaidHeader;
        if (editing) {
            doc->EditedHeaderFooter = header;
            doc->EditedHeaderFooterPage = 0;
            Page(0)->LayoutHeaderFooter(header);  // as the editing lays it out on its page
        }
        const size_t objects = painttest::LiveGdiObjects();
        {
            // A header laid out for a page keeps that page's values; only the one edited in place gets its own back.
            TFlowServices flow = Answers<TFlowServices>();
            if (editing) flow.updateHeaderFooterFields = RewriteHeader;
            TFlowScope fields(flow);
            gHeaderRewritten = false;
            TPagePaintServices pageServices;
            pageServices.paintShape = c.seam == kFloatingShape ? ThrowingPicture
                                      : editing                ? ThrowingRelaidHeaderPicture
                                                               : nullptr;
            painttest::TPagePaintScope pageScope(pageServices);
            TLinePaintServices lineServices;
            lineServices.paintPicture = c.seam == kInlinePicture ? ThrowingPicture : nullptr;
            const TLinePaintServices savedLine = Install<TLinePaintServices>(lineServices);
            EXPECT_THROW(PaintDoc(*doc, nullptr, c.partial ? ranges.get() : nullptr), std::runtime_error);
            Install<TLinePaintServices>(savedLine);
            if (editing) {
                EXPECT_TRUE(gHeaderRewritten);
            }
        }
        ExpectNoPaintState();
        EXPECT_EQ(painttest::LiveGdiObjects(), objects);
        EXPECT_EQ(Contents(), contents);
        EXPECT_EQ(doc->Selection, selection);
        EXPECT_EQ(doc->LockedRanges, locked);
        EXPECT_EQ(doc->EditedHeaderFooterPage, 0);
        EXPECT_EQ(ServiceBitmap().ClipRect(), clip);

        // The next paint works: both pictures show (undimmed while the body is edited), the selection is tinted.
        painttest::ClearBitmap(kMagenta);
        PaintDoc(*doc, nullptr, nullptr);
        const TBitmapShot shot;
        int red = 0, selected = 0;
        for (int32_t y = Client().top; y < Client().bottom; ++y)
            for (int32_t x = Client().left; x < Client().right; ++x) {
                red += shot.At(x, y) == kRed;
                selected += shot.At(x, y) == Palette(seSelection);
            }
        if (!editing) {
            EXPECT_EQ(red, doc->TwipsToPixelsX(450) * doc->TwipsToPixelsY(300) +
                               doc->TwipsToPixelsX(900) * doc->TwipsToPixelsY(600));
            EXPECT_GT(selected, 0);
        }
        ExpectNoPaintState();
        EXPECT_EQ(Contents(), contents);
        doc->EditedHeaderFooter = nullptr;
    }
}

// A thousand paints of pages with text, a bordered table and pictures, full and partial, with a selection,
// locked ranges and spotlight now and then, into a real window: the live GDI objects are as many as before.
TEST_F(PaintWindow, AThousandPaintsLeaveTheLiveGdiObjectsAsTheyWere) {
    MakeWindow();
    AddHeaderFooter(Section(0), hfOddHeader, "head text");
    AddLines(3);
    Add("inline " + InlinePicture(450, 300, kRed) + " <6=1>underlined<6=0> picture{2}");
    FloatingPicture(TRect{1800, 0, 2700, 600}, kRed);
    AddRow({900, 1800, 2700}, painttest::Border(15), {"a1", "b2", "c3"});
    AddRow({900, 1800, 2700}, painttest::Border(30), {"d4", "e5", "f6"});
    AddLines(15);
    Paginate();
    doc->Select(1, 1, 6, 1);  // into the table
    if (!doc->LockedRanges) doc->LockedRanges = AcquireFragment();
    doc->LockedRanges->SetSingleRange(10, 0, 11, 4);
    TPooledFragment ranges;
    SetDocRange(2, 0, 3, 4, *ranges->GetRange(0));
    auto paint = [&](int i) {
        doc->Spotlight = i % 5 == 4 ? 1 : 0;
        Options().spotlightFlags = i % 10 == 4 ? 0x11 : 0x10;
        if (i % 3 == 2) doc->View().Regions.Invalid = CreateRectRgn(0, 0, 300, 200);
        PaintDoc(*doc, nullptr, i % 2 ? ranges.get() : nullptr);
    };
    for (int i = 0; i < 10; ++i) paint(i);
    const size_t before = painttest::LiveGdiObjects();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < 1000; ++i) paint(i);
    EXPECT_EQ(painttest::LiveGdiObjects(), before);
    ExpectNoPaintState();
    doc->Spotlight = 0;
}

// Extreme zooms, an empty document, a line far wider than its box (one long underlined word) and a table of 63
// cells paint through PaintDoc into a target larger than the window's document area: nothing outside that area
// changes, and all of it is painted.
TEST_F(PaintWindow, ExtremeDocumentsPaintWithinTheDocumentArea) {
    enum Content { kEmpty, kText, kLongWord, kWideTable };
    struct Case {
        const char* name;
        Content content;
        int32_t zoom;
        uint8_t viewMode;
        int32_t scrollX, scrollY;
    } cases[] = {
        {"empty", kEmpty, 100, vmPageLayout, 0, 0},
        {"empty, normal view", kEmpty, 100, vmNormal, 0, 0},
        {"text at 10 %", kText, 10, vmPageLayout, 0, 0},
        {"text at 500 %", kText, 500, vmPageLayout, 0, 0},
        {"text at 500 %, scrolled", kText, 500, vmPageLayout, 700, 900},
        {"text at 500 %, normal view", kText, 500, vmNormal, 0, 0},
        {"long word", kLongWord, 100, vmPageLayout, 0, 0},
        {"long word at 500 %", kLongWord, 500, vmPageLayout, 0, 0},
        {"long word at 500 %, normal view", kLongWord, 500, vmNormal, 2000, 0},
        {"long word at 10 %", kLongWord, 10, vmPageLayout, 0, 0},
        {"63 cells", kWideTable, 100, vmPageLayout, 0, 0},
        {"63 cells at 500 %", kWideTable, 500, vmPageLayout, 0, 0},
        {"63 cells at 10 %", kWideTable, 10, vmNormal, 0, 0},
    };
    constexpr int32_t kMargin = 24;
    gOriginX = gOriginY = kMargin;
    gClientWidth = 900;
    gClientHeight = 600;
    const TRect client = Client();
    TDibSurface target(client.right + kMargin, client.bottom + kMargin, kMagenta);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<TDoc>(true);
        gDoc = doc.get();
        doctest::Append(*doc->GetPar(0), "{2}");  // the empty document: one paragraph mark
        SetPage(Section(0));
        doc->ViewMode = c.viewMode;
        switch (c.content) {
            case kEmpty: break;
            case kText:
                for (int i = 0; i < 30; ++i) Add(Words(6));
                break;
            case kLongWord: Add("before <6=1>" + std::string(600, 'm') + "<6=0> after{2}"); break;
            case kWideTable: {
                std::vector<int32_t> rights;
                std::vector<std::string> texts;
                for (int k = 1; k <= 63; ++k) {
                    rights.push_back(45 * k);
                    texts.push_back("x" + std::to_string(k));
                }
                AddRow(rights, painttest::Border(15), texts);
                Add(Words(3));
                break;
            }
        }
        doc->SetZoom(c.zoom);
        Paginate();
        ASSERT_TRUE(doc->View().FullyPaginated);
        doc->View().ScrollX = c.scrollX;
        doc->View().ScrollY = c.scrollY;
        target.Fill(kMagenta);
        painttest::ClearBitmap(kMagenta);
        PaintDoc(*doc, target.dc(), nullptr);
        ExpectNoPaintState();
        int outside = 0, unpainted = 0;
        for (int32_t y = 0; y < client.bottom + kMargin; ++y)
            for (int32_t x = 0; x < client.right + kMargin; ++x) {
                const bool magenta = target.At(x, y) == kMagenta;
                if (Inside(client, x, y))
                    unpainted += magenta;
                else
                    outside += !magenta;
            }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(unpainted, 0);
        EXPECT_GE(doc->GetPageCount(), 1);
        // Text, borders or frames show where the view starts at the document's corner.
        if (c.content != kEmpty && c.scrollX == 0 && c.scrollY == 0) {
            const uint32_t desk = Palette(seInterpageSpace), page = Palette(sePageBackground);
            int ink = 0;
            for (int32_t y = client.top; y < client.bottom; ++y)
                for (int32_t x = client.left; x < client.right; ++x)
                    ink +=
                        target.At(x, y) != desk && target.At(x, y) != page && target.At(x, y) != Palette(sePageBorder);
            EXPECT_GT(ink, 0);
        }
    }
}

}  // namespace

}  // namespace paintwindowtest
