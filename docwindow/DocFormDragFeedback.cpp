// The marks an object gesture draws over the painted view (the dotted picture frame, the dotted border line, the
// table's frame) and the steps that move them. Every mark is drawn so that drawing it again removes it, and its
// drawn byte says whether it is on the screen: a step removes the old mark before it changes what the mark is
// drawn from.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "document/Doc.h"
#include "document/shapes/Shape.h"
#include "document/tables/TableRow.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/ObjectDrags.h"
#include "foundation/List.h"
#include "layout/boxes/Box.h"
#include "layout/caret/Snapping.h"

namespace {

constexpr int32_t kDotStep = 8;         // a dotted line: 3 inverted pixels (offsets 0, 2, 4) in every 8
// Applied in window pixels after the conversion, so the frame stands the same distance outside the
// table at any zoom.
constexpr int32_t kTableFrameInflate = 2;

// The window's DC for the span of one drawing.
class TWindowDc {
public:
    // A null window gives a null DC, so callers test Get() before drawing.
    explicit TWindowDc(HWND window) : window_(window), dc_(window ? GetDC(window) : nullptr) {}
    // ReleaseDC needs the window as well as the DC, which is why both are kept.
    ~TWindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    // A copy would release the same DC a second time.
    TWindowDc(const TWindowDc&) = delete;
    TWindowDc& operator=(const TWindowDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// DSTINVERT flips what is already on the screen and uses no brush, so a second call on the same
// pixel restores it.
void InvertPixel(HDC dc, int32_t x, int32_t y) {
    PatBlt(dc, x, y, 1, 1, DSTINVERT);
}

// The smallest left edge of the dragged rows (twips): where a moved table's rows line up.
int32_t SmallestRowLeft(const TTableDragState& t) {
    // The flag lets the first row replace the initial 0: offsets 200 and 350 give 200, not 0.
    // Negative offsets work too, and an empty list gives 0.
    bool any = false;
    int32_t m = 0;
    for (TTableRow* row : t.Rows) {
        if (!any || row->LeftOffset < m) m = row->LeftOffset;
        any = true;
    }
    return m;
}

}  // namespace

void TDocForm::XorPictureFrame() {
    if (HandleAllocated()) {
        TWindowDc dc(Handle());
        if (dc.Get()) {
            const TRect& f = PictureResizeState.Frame;
            int32_t left = f.left, top = f.top, right = f.right, bottom = f.bottom;
            DocToClient(left, top);
            DocToClient(right, bottom);
            const RECT r{left, top, right, bottom};
            // DrawFocusRect XORs its dots, so only a call with the same rectangle takes them off
            // again; Frame and the scroll position must not change between the two calls.
            DrawFocusRect(dc.Get(), &r);
        }
    }
    PictureResizeState.FrameDrawn ^= 1;
}

// A dragged cell edge shows as a dotted line across the whole view; a moved or sized table shows
// as a frame around its new extent.
void TDocForm::XorBorderLine() {
    TTableDragState& t = TableDragState;
    if (HandleAllocated()) {
        TWindowDc dc(Handle());
        if (dc.Get()) {
            if (t.Kind == tdkCellEdge) {
                int32_t x = t.CurrentX, y = t.CurrentY;
                DocToClient(x, y);
                if (t.Edge == cehBottom) {
                    // Starting from the view's edge, not from the pointer, puts the dots at the
                    // same offsets each time: 0, 2, 4, then 8, 10, 12. The second pass thus hits
                    // the very pixels of the first.
                    for (int32_t px = ViewRect.left; px < ViewRect.right; px += kDotStep)
                        for (int32_t k = 0; k <= 4; k += 2) InvertPixel(dc.Get(), px + k, y);
                } else {
                    for (int32_t py = ViewRect.top; py < ViewRect.bottom; py += kDotStep)
                        for (int32_t k = 0; k <= 4; k += 2) InvertPixel(dc.Get(), x, py + k);
                }
            } else if (t.Table) {
                const TRect& cells = t.Table->ViewCellBounds;  // the table's own extent within its box
                const TPoint32 topLeft = t.Table->PointToView({cells.left, cells.top});
                const TPoint32 bottomRight = t.Table->PointToView({cells.right, cells.bottom});
                int32_t left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
                const int32_t dx = t.CurrentX - t.StartX, dy = t.CurrentY - t.StartY;
                // A move shifts both sides and keeps the width, while sizing leaves the left side
                // in place. With sides at 100 and 300 and dx 20, a move gives 120 and 320, sizing
                // 100 and 320. The vertical offset counts only for sizing.
                if (t.Kind == tdkMove) left += dx;
                right += dx;
                if (t.Kind == tdkSize) bottom += dy;
                DocToClient(left, top);
                DocToClient(right, bottom);
                RECT r{left, top, right, bottom};
                InflateRect(&r, kTableFrameInflate, kTableFrameInflate);
                DrawFocusRect(dc.Get(), &r);
            }
        }
    }
    t.LineDrawn ^= 1;
}

void TDocForm::TrackPictureResize(int32_t wx, int32_t wy) {
    TPictureResizeState& p = PictureResizeState;
    if (!p.Shape) return;
    // The old frame must go while Frame still holds the rectangle it was drawn from.
    if (p.FrameDrawn) XorPictureFrame();
    int32_t x = wx + p.GrabX, y = wy + p.GrabY;
    ClientToDoc(x, y);
    const TShapeProps& props = *p.Shape->Props;
    int32_t scaleX = 100, scaleY = 100;
    p.Shape->GetScale(scaleX, scaleY);
    // Width to height at the present scale: 3000 by 2000 at 100% and 50% gives 300000 / 100000 =
    // 3. A zero height gives ratio 0 instead of a division by zero.
    const double denominator = static_cast<double>(props.NaturalHeight) * scaleY;
    const double ratio = denominator > 0 ? static_cast<double>(props.NaturalWidth) * scaleX / denominator : 0;
    p.Frame = ResizePictureFrame(p, x, y, props.GetProp(spLockAspectRatio) > 0, ratio);
    XorPictureFrame();
    const TDoc& doc = *Doc;
    // A missing natural size becomes 1 so that MulDiv has a divisor.
    const int32_t natW = props.NaturalWidth > 0 ? props.NaturalWidth : 1;
    const int32_t natH = props.NaturalHeight > 0 ? props.NaturalHeight : 1;
    char text[96];
    std::snprintf(text, sizeof text, "Picture size: %d%% on width, %d%% on height",
                  MulDiv(doc.PixelsToTwipsY(p.Frame.right - p.Frame.left), 100, natW),
                  MulDiv(doc.PixelsToTwipsY(p.Frame.bottom - p.Frame.top), 100, natH));
    ShowDocWindowStatus(text);
}

// The pointer is clamped in document pixels, snapped in twips, then turned back into pixels, so
// the mark stands where the snapped edge falls and not under the pointer.
void TDocForm::TrackBorderDrag(int32_t wx, int32_t wy) {
    TTableDragState& t = TableDragState;
    TDoc& doc = *Doc;
    auto twips = [&](int32_t v) { return doc.PixelsToTwipsY(v); };
    auto pixels = [&](int32_t v) { return doc.TwipsToPixelsY(v); };
    int32_t x = wx + t.GrabX, y = wy + t.GrabY;
    ClientToDoc(x, y);
    x = std::min(std::max(x, t.MinX), t.MaxX);
    y = std::min(std::max(y, t.MinY), t.MaxY);
    if (t.Kind == tdkMove && t.Table) {
        const int32_t left = SmallestRowLeft(t);
        // NewValue is the new left edge, not a distance: rows starting at 200 and dragged by 300
        // twips offer 500 to the snap. The mark then moves by the snapped value less the old left.
        t.NewValue = SnapToTabOrGrid(twips(x - t.StartX) + left, left, nullptr, true);
        x = t.StartX + pixels(t.NewValue) - pixels(left);
    } else if (t.Kind == tdkSize && t.Table) {
        const int32_t left = SmallestRowLeft(t);
        const TRect& cells = t.Table->CellBounds;
        const int32_t right = left + (cells.right - cells.left), height = cells.bottom - cells.top;
        const int32_t widthPx = t.Table->ViewCellBounds.right - t.Table->ViewCellBounds.left;
        // Here NewValue is the new right edge, built from the width on screen plus the drag; the
        // old right edge is passed along as the starting value.
        t.NewValue = SnapToTabOrGrid(left + twips(widthPx + x - t.StartX), right, nullptr, true);
        t.NewHeight = SnapToTabOrGrid(twips(y - t.StartY) + height, height, nullptr, true);
        x = t.StartX + pixels(t.NewValue - right);
        y = t.StartY + pixels(t.NewHeight - height);
    } else if (t.Kind == tdkCellEdge && t.Edge == cehBottom) {
        // Heights are measured from MinY, the upper limit of the drag, so h0 is the height before
        // the drag.
        const int32_t h0 = twips(t.StartY - t.MinY);
        t.NewHeight = SnapToTabOrGrid(twips(y - t.MinY), h0, nullptr, true);
        // An unchanged height goes straight back to StartY, because a trip through twips and back
        // could round the line a pixel away.
        y = t.NewHeight == h0 ? t.StartY : t.MinY + pixels(t.NewHeight);
    } else if (t.Kind == tdkCellEdge && t.EdgeCell) {
        const TBox* table = t.EdgeCell->GetTableBox();
        const int32_t par = table ? static_cast<const TTableBox*>(table)->FirstPar : t.EdgeCell->CellRange.StartPos.ParIndex;
        // The list is owned here and must outlive the snap call, which gets only a bare pointer.
        std::unique_ptr<TList> edges(doc.GetTableColumnEdges(par, nullptr, true));
        t.NewValue = SnapToTabOrGrid(twips(x - t.StartX) + t.Boundary, t.Boundary, edges.get(), true);
        x = t.StartX + pixels(t.NewValue) - pixels(t.Boundary);
    }
    // The same snapped point leaves the line alone (no flicker), unless a paint took it away.
    if (x == t.CurrentX && y == t.CurrentY && t.LineDrawn) return;
    // XorBorderLine draws from CurrentX and CurrentY, so the old line is removed before they
    // change.
    if (t.LineDrawn) XorBorderLine();
    t.CurrentX = x;
    t.CurrentY = y;
    XorBorderLine();
}

// Each drawn byte is tested first because the XOR routines toggle: called for a mark that is off,
// they would draw it.
void TDocForm::EraseFeedback() {
    if (PictureResizeState.FrameDrawn) XorPictureFrame();
    if (TableDragState.LineDrawn) XorBorderLine();
    if (ShapeDragState.OutlineDrawn) XorShapeMoveFrames();
    if (ShapeResizeState.OutlineDrawn) XorShapeFrames();
    EraseAutoScrollMark();
}
