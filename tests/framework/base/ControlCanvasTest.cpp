// Control canvases: at most four borrowed device contexts at once, all given back when the message
// ends; graphic and custom controls painting through their canvases on the paint message's context;
// the parent's background under a windowless control.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "foundation/runtime/PendingException.h"
#include "framework/base/ControlCanvas.h"
#include "framework/base/CustomControl.h"
#include "framework/base/GraphicControl.h"
#include "graphics/Brush.h"

namespace {

// A private message in the WM_USER range. The test's own window procedure catches it, which lets
// the drawing happen inside a message handler.
constexpr UINT kDrawAll = WM_USER + 101;

// Records the context its canvas draws on during Paint; can be told to raise.
class TPaintedGraphic : public TGraphicControl {
public:
    explicit TPaintedGraphic(TComponent* owner) : TGraphicControl(owner) {}
    int paints = 0;
    HDC paintedOn = nullptr;
    bool raise = false;

protected:
    void Paint() override {
        ++paints;
        Canvas().Brush().SetColor(kColorWhite);
        Canvas().FillRect({0, 0, Width(), Height()});
        // The handle has to be noted during the paint, because afterwards the canvas answers
        // nullptr again.
        paintedOn = Canvas().Handle();
        // Raised last, so the count and the handle are recorded for a failing paint too.
        if (raise) throw std::runtime_error("paint failed");
    }
};

class TPaintedCustom : public TCustomControl {
public:
    explicit TPaintedCustom(TComponent* owner) : TCustomControl(owner) {}
    int paints = 0;
    HDC paintedOn = nullptr;

protected:
    void Paint() override {
        ++paints;
        paintedOn = Canvas().Handle();
    }
};

class ControlCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        panel = new TTestPanel(nullptr);
        panel->SetBounds(0, 0, 300, 200);
        panel->SetParentWindow(host.Handle());
        // Handles what creating the window left in the queue before a test starts counting.
        PumpMessages();
    }
    void TearDown() override {
        // The panel has no owner, so it is deleted here, while the host window still exists: host
        // is a member and goes only with the fixture. Contexts still borrowed are then given back,
        // so the next test starts from a count of 0.
        delete panel;
        ReleaseCanvasContexts();
    }
    template <class T>
    T* Add(int left, int top) {
        auto* c = new T(nullptr);
        c->SetBounds(left, top, 20, 20);
        c->SetParent(panel);
        return c;
    }
    THostWindow host;
    TTestPanel* panel = nullptr;
};

// Reads a pixel in client coordinates from the window itself. A COLORREF is laid out as
// 0x00BBGGRR, so 0x0000FF is red and 0x00FF00 is green.
uint32_t PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

}  // namespace

TEST_F(ControlCanvasTest, FiveControlsDrawnInOneHandlerNeverHoldMoreThanFourContexts) {
    std::vector<TControlCanvas*> canvases;
    for (int i = 0; i < 3; ++i) canvases.push_back(&Add<TGraphicControl>(10 + 30 * i, 10)->Canvas());
    for (int i = 0; i < 2; ++i) canvases.push_back(&Add<TCustomControl>(10 + 30 * i, 60)->Canvas());
    std::vector<int> counts;
    // Both flags start at the opposite of what is expected, so the test also fails if the handler
    // never runs.
    bool firstHeldAfterFifth = true;
    bool othersHeldAfterFifth = false;
    const TWndMethod previous = panel->WindowProc();
    // Contexts are given back when the message ends, so the counts and the held flags can only be
    // taken inside a handler.
    panel->SetWindowProc([&](TMessage& m) {
        if (m.msg != kDrawAll) {
            previous(m);
            return;
        }
        for (TControlCanvas* canvas : canvases) {
            canvas->Brush().SetColor(0x0000FF);
            canvas->FillRect({0, 0, 5, 5});
            // Each first drawing borrows one context, giving 1, 2, 3, 4. The fifth has to take the
            // place of the oldest, so the count stays at 4 and canvases[0] is the one that loses
            // its context.
            counts.push_back(BorrowedCanvasContextCount());
        }
        firstHeldAfterFifth = canvases[0]->HoldsBorrowedContext();
        othersHeldAfterFifth = true;
        for (size_t i = 1; i < canvases.size(); ++i) othersHeldAfterFifth &= canvases[i]->HoldsBorrowedContext();
    });
    // SendMessageA returns only after the handler has finished, so the locals it captured by
    // reference are filled in. The old procedure is put back before those locals go out of scope.
    SendMessageA(panel->Handle(), kDrawAll, 0, 0);
    panel->SetWindowProc(previous);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_FALSE(firstHeldAfterFifth);
    EXPECT_TRUE(othersHeldAfterFifth);
    // The end of the message gave every context back.
    EXPECT_EQ(BorrowedCanvasContextCount(), 0);
    for (TControlCanvas* canvas : canvases) {
        EXPECT_FALSE(canvas->HoldsBorrowedContext());
        // Asking for the handle does not borrow a context; a canvas that holds none answers
        // nullptr.
        EXPECT_EQ(canvas->Handle(), nullptr);
    }
    // The windowless control drew in its own coordinates: its 0, 0 is the panel's 10, 10.
    EXPECT_EQ(PixelOf(panel->Handle(), 12, 12), 0x0000FFu);
    EXPECT_NE(PixelOf(panel->Handle(), 7, 7), 0x0000FFu);
}

TEST_F(ControlCanvasTest, AControlFreedWhileItsCanvasHoldsAContextGivesItBack) {
    TGraphicControl* graphic = Add<TGraphicControl>(10, 10);
    TCustomControl* custom = Add<TCustomControl>(50, 10);
    // Drawing outside a paint borrows a context for each canvas, and no message ends in between to
    // give them back. Only the deletes below can bring the count down from 2 to 1 and then 0.
    graphic->Canvas().FillRect({0, 0, 1, 1});
    custom->Canvas().FillRect({0, 0, 1, 1});
    ASSERT_EQ(BorrowedCanvasContextCount(), 2);
    delete graphic;
    EXPECT_EQ(BorrowedCanvasContextCount(), 1);
    delete custom;
    EXPECT_EQ(BorrowedCanvasContextCount(), 0);
    // A canvas moved to another control lets the old one's context go.
    TGraphicControl* other = Add<TGraphicControl>(90, 10);
    TControlCanvas canvas(other);
    canvas.FillRect({0, 0, 1, 1});
    EXPECT_TRUE(canvas.HoldsBorrowedContext());
    canvas.SetControl(panel);
    EXPECT_FALSE(canvas.HoldsBorrowedContext());
    EXPECT_EQ(BorrowedCanvasContextCount(), 0);
    // Without a control a canvas has nothing to draw on.
    TControlCanvas loose(nullptr);
    EXPECT_ANY_THROW(loose.FillRect({0, 0, 1, 1}));
}

TEST_F(ControlCanvasTest, GraphicControlsPaintOnTheContextThePaintMessageBrings) {
    auto* graphic = Add<TPaintedGraphic>(10, 10);
    panel->Repaint();
    // At least one, since a paint may already have happened before Repaint.
    ASSERT_GE(graphic->paints, 1);
    EXPECT_NE(graphic->paintedOn, nullptr);
    EXPECT_EQ(graphic->Canvas().Handle(), nullptr);
    EXPECT_EQ(BorrowedCanvasContextCount(), 0);
    // A paint message without a context paints nothing.
    const int paints = graphic->paints;
    // The zero wParam is the missing context; the count must stay as it was.
    graphic->Perform(WM_PAINT, 0, 0);
    EXPECT_EQ(graphic->paints, paints);
    // The context it held from drawing outside a paint is given back before the paint's is taken.
    graphic->Canvas().FillRect({0, 0, 1, 1});
    ASSERT_TRUE(graphic->Canvas().HoldsBorrowedContext());
    HDC borrowed = graphic->Canvas().Handle();
    // Taken while the borrowed context is still held, so the two handles can be told apart below.
    HDC paintDC = GetDC(panel->Handle());
    graphic->Perform(WM_PAINT, reinterpret_cast<uintptr_t>(paintDC), 0);
    EXPECT_EQ(graphic->paintedOn, paintDC);
    EXPECT_NE(graphic->paintedOn, borrowed);
    EXPECT_EQ(BorrowedCanvasContextCount(), 0);
    // Whoever brings the context gives it back: the control painted on it but did not release it.
    ReleaseDC(panel->Handle(), paintDC);
}

TEST_F(ControlCanvasTest, APaintThatRaisesLetsTheContextGoAndTheExceptionWaitsForTheLoop) {
    auto* graphic = Add<TPaintedGraphic>(10, 10);
    graphic->raise = true;
    // Drops anything left from before, so that a pending exception below can only come from this
    // paint.
    ClearPendingException();
    panel->Repaint();
    // Reaching this line shows that the exception did not come out of Repaint. It is kept until
    // RethrowPendingException raises it with its original type.
    EXPECT_GE(graphic->paints, 1);
    EXPECT_EQ(graphic->Canvas().Handle(), nullptr);
    EXPECT_TRUE(HasPendingException());
    EXPECT_THROW(RethrowPendingException(), std::runtime_error);
    graphic->raise = false;
}

TEST_F(ControlCanvasTest, CustomControlsPaintThroughTheirCanvasEvenWithoutChildren) {
    auto* custom = Add<TPaintedCustom>(10, 10);
    PumpMessages();
    // The paints caused by adding the control have been pumped through, so after this reset
    // exactly one is expected from Repaint.
    custom->paints = 0;
    custom->Repaint();
    EXPECT_EQ(custom->paints, 1);
    EXPECT_NE(custom->paintedOn, nullptr);
    EXPECT_EQ(custom->Canvas().Handle(), nullptr);
    EXPECT_EQ(BorrowedCanvasContextCount(), 0);
}

TEST_F(ControlCanvasTest, TheParentsBackgroundShowsUnderAWindowlessControl) {
    panel->SetColor(0x00FF00);
    TGraphicControl* graphic = Add<TGraphicControl>(40, 30);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen context because a new memory context holds a monochrome bitmap, which
    // could not take the green.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 20, 20};
    // Black beforehand, so green at two opposite corners can only come from the parent's
    // background.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PaintParentBackgroundOf(graphic, dc);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0x00FF00u);
    EXPECT_EQ(GetPixel(dc, 19, 19), 0x00FF00u);
    POINT origin;
    // Any shift of the origin made to line up the parent's drawing with the control must be
    // undone, or the caller's next drawing would land elsewhere.
    GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    // Nothing without a parent.
    graphic->SetParent(nullptr);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PaintParentBackgroundOf(graphic, dc);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    // With neither owner nor parent, nobody else frees the control.
    delete graphic;
    // The bitmap must be out of the context before it is deleted, so the old one is selected back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
