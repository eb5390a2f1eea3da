// The floating shapes' gestures: the selected shapes moved by dragging one of them, resized by a sizing handle,
// and their anchor moved by dragging its mark. Each waits for the drag threshold, draws its outlines by XOR while
// it runs and ends in at most one undoable format-shapes operation; a release that changes nothing runs none.
// A vertex of the active shape's wrap polygon follows the pointer from the press, and every release stores it.
//
// A moved shape takes the paragraph under its new top as its anchor. In page layout view the window places the
// shapes itself: each new property list holds the rectangle the drop gives, turned into offsets against the new
// anchor's frame, so the operation that moves the anchor and the one that moves the shape are one undo step.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/ObjectDrags.h"
#include "editing/EditOperationArgs.h"
#include "editing/shapes/ShapeCommands.h"
#include "foundation/List.h"
#include "layout/boxes/Box.h"
#include "layout/caret/Snapping.h"
#include "layout/flow/ShapeFrame.h"
#include "layout/paint/Painting.h"

namespace {

constexpr int32_t kCursorMovePic = 59;
constexpr int32_t kCursorMoveAnchor = 60;
constexpr int32_t kCursorMoveWrapPoint = 63;
// TDoc::ShapeDrag.State: the painter hides the handles and shows the anchor mark where the drag puts it.
constexpr uint32_t kDragStateMove = dmfShapeMove >> 24;
constexpr uint32_t kDragStateAnchor = dmfAnchorMove >> 24;
constexpr int32_t kFarAway = 0x3fffffff;

TShape* AsShape(void* item) {
    return dynamic_cast<TShape*>(static_cast<TObject*>(item));
}

bool IsFloatingShape(const TShape* shape) {
    return shape && shape->Props && shape->Props->LayoutKind != lkInline && !(shape->Flags & shfRemoved);
}

std::vector<TShape*> SelectedFloatingShapes(TDoc& doc) {
    std::vector<TShape*> out;
    for (int i = 0; i < doc.SelectedShapes.Count(); ++i)
        if (TShape* shape = AsShape(doc.SelectedShapes[i]); IsFloatingShape(shape)) out.push_back(shape);
    return out;
}

int32_t PageIndexOf(const TDoc& doc, const TShape& shape) {
    const TPage* page = PageOfShape(doc, shape);
    return page ? page->PageIndex : -1;
}

TPoint32 ScreenPoint(const TDocForm& form, int32_t x, int32_t y) {
    POINT s{x, y};
    if (form.HandleAllocated()) ClientToScreen(form.Handle(), &s);
    return TPoint32{s.x, s.y};
}

// The page's lines of the story that are not the ends of table rows; empty when none.
std::vector<TLine*> PageLines(TDoc& doc, const TPage& page, uint8_t story) {
    std::vector<TLine*> out;
    std::unique_ptr<TList> lines(page.CollectLines(StorySetOf(story)));
    if (!lines) return out;
    for (int i = 0; i < lines->Count(); ++i) {
        auto* line = static_cast<TLine*>((*lines)[i]);
        if (line && line->Par && line->Box && !doc.IsRowEndPar(line->Par->Index)) out.push_back(line);
    }
    return out;
}

// The first visible page that holds the view point and a line of the story; -1 when none does.
int32_t PageUnderPoint(TDoc& doc, int32_t vx, int32_t vy, uint8_t story) {
    const int32_t last = doc.GetLastVisiblePage();
    for (int32_t i = std::max(0, doc.GetFirstVisiblePage()); i <= last; ++i) {
        const TPage* page = doc.GetPage(i);
        if (!page) break;
        const TRect& b = page->ViewBounds;
        if (vx < b.left || vx >= b.right || vy < b.top || vy >= b.bottom) continue;
        if (!PageLines(doc, *page, story).empty()) return i;
    }
    return -1;
}

// The top-left of the line's box content and the line's top, in page pixels.
TPoint32 LineCornerOnPage(TDoc& doc, const TLine& line) {
    const TPoint32 box = line.Box->PointToPage(TPoint32{0, 0});
    return TPoint32{box.x + doc.TwipsToPixelsX(line.Box->Insets.left), box.y + doc.TwipsToPixelsY(line.Top)};
}

// Whether distance d beats the best so far: a line above (negative) beats one below, the nearest above wins,
// and below the nearest wins. levelLoses: a line above also beats one exactly level (the anchor-mark drag).
bool Beats(int32_t d, int32_t best, bool levelLoses) {
    if (d < 0) return levelLoses ? best >= 0 || d > best : best > 0 || (best < 0 && d > best);
    return d < best;
}

// The line a shape whose top-left is (px, py) page pixels, or an anchor mark dropped there, is anchored to.
// Lines are examined from the last to the first, so between equal candidates the later one stays.
TLine* BestAnchorLine(TDoc& doc, const std::vector<TLine*>& lines, int32_t px, int32_t py, bool levelLoses) {
    TLine* best = nullptr;
    int32_t bestDx = kFarAway, bestDy = kFarAway;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const TPoint32 corner = LineCornerOnPage(doc, **it);
        const int32_t dx = corner.x - px, dy = corner.y - py;
        if (Beats(dy, bestDy, levelLoses) || (dy == bestDy && Beats(dx, bestDx, levelLoses))) {
            best = *it;
            bestDx = dx;
            bestDy = dy;
        }
    }
    return best;
}

// The anchor line for a point (page pixels): first among the lines of the box that holds lines at the point, so
// a shape dropped in a cell or a column takes a line of it; then, when that box gives none, among all of them.
TLine* AnchorLineAt(TDoc& doc, TPage& page, uint8_t story, int32_t px, int32_t py, bool levelLoses) {
    const std::vector<TLine*> lines = PageLines(doc, page, story);
    if (const TBox* box = page.FindLineAtPoint(px, py, false, StorySetOf(story))) {
        std::vector<TLine*> own;
        for (TLine* line : lines)
            if (line->Box == box) own.push_back(line);
        if (TLine* best = BestAnchorLine(doc, own, px, py, levelLoses)) return best;
    }
    return BestAnchorLine(doc, lines, px, py, levelLoses);
}

// The anchor character a chosen line gives: in page layout view the paragraph's start when its first line lies
// in the same box, else the line's first character; in normal and web view the shape's own character when the
// line is in its anchor paragraph, else 0.
int32_t AnchorCharOf(const TDoc& doc, const TLine& line, const TShape* shape) {
    const TPar& par = *line.Par;
    if (doc.ViewMode == vmPageLayout) {
        const TLine* first = par.GetLineCount() > 0 ? par.GetLine(0) : nullptr;
        return first && first->Box == line.Box ? 0 : line.FirstChar;
    }
    return shape && shape->AnchorPar == &par ? shape->AnchorChar : 0;
}

// The laid-out line holding the character: the last line starting at or before it; nil when none is placed.
TLine* LineOfChar(TDoc& doc, int32_t parIndex, int32_t charIndex) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return nullptr;
    TPar* par = doc.GetPar(parIndex);
    TLine* found = nullptr;
    for (int i = 0; i < par->GetLineCount(); ++i) {
        TLine* line = par->GetLine(i);
        if (line->FirstChar > charIndex && found) break;
        found = line;
    }
    return found && found->Box ? found : nullptr;
}

// The edges of the page's boxes a moved shape's sides snap to, as the snapping takes them.
std::unique_ptr<TList> SnapEdgeList(const TPage& page, int32_t size, bool vertical) {
    auto list = std::make_unique<TList>();
    for (const int32_t edge : CollectSnapEdges(page, size, vertical)) list->AddInt(edge);
    return list;
}

TRect Moved(const TRect& r, int32_t dx, int32_t dy) {
    return TRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// New property lists that put each shape at its page rectangle against the frame of the new anchor line, as
// absolute offsets; without a laid-out anchor line the offsets move by the same amount as the shape.
void PlaceAgainstAnchor(TShape& shape, const TRect& pageRect, TLine* anchorLine, TShapeProps& props) {
    props.SetProp(spPosH, 0);
    props.SetProp(spPosV, 0);
    TPlacementFrame frame;
    if (anchorLine && LineShapeFrame(*anchorLine, frame)) {
        shape.RectToRelative(pageRect, frame, props, anchorLine->Top, props.FloatRect);
        return;
    }
    const TRect& f = shape.Props->FloatRect;
    props.FloatRect = Moved(f, pageRect.left - shape.Rect.left, pageRect.top - shape.Rect.top);
}

// The caret goes to the start of the paragraph of the shape's anchor mark before the operation, so undo puts it
// there; the shape selection stays and the view does not scroll to the caret.
void CaretToAnchor(TDoc& doc, const TShape& shape) {
    const int32_t par = ShapeAnchorParIndex(&shape);
    if (par < 0) return;
    TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
    TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
    doc.MoveCaretTo(par, 0, kLineToLookUp, cpfClearSelection);
}

void RunShapeOperation(TDoc& doc, const std::vector<TShape*>& shapes, TShapeFormatKind kind, const void* data) {
    TList list;
    for (TShape* shape : shapes) list.Add(shape);
    RunOperation(doc, TFormatShapesArgs{.shapes = &list, .kind = kind, .data = data});
}

// D: a move. All selected shapes move by what the dragged one moved and take the new anchor.
void ReleaseShapeMove(TDocForm& form) {
    TDoc& doc = *form.Doc;
    const TShapeDragState s = form.ShapeDragState;
    TShape* dragged = s.Shape;
    if (!IsFloatingShape(dragged) || s.X == kUnsetDragPoint) return;
    const int32_t oldPar = ShapeAnchorParIndex(dragged);
    const int32_t newPar = s.AnchorPar >= 0 ? s.AnchorPar : oldPar;
    const int32_t newChar = s.AnchorPar >= 0 ? s.AnchorChar : dragged->AnchorChar;
    const bool samePlace = s.X == dragged->Rect.left && s.Y == dragged->Rect.top;
    if (samePlace && newPar == oldPar && newChar == dragged->AnchorChar) return;
    const std::vector<TShape*> shapes = SelectedFloatingShapes(doc);
    if (shapes.empty()) return;
    TShapeAnchorMove move;
    move.PosH = s.Alignment;
    move.AnchorPar = newPar;
    move.AnchorChar = newChar;
    TList props;
    std::vector<std::unique_ptr<TShapeProps>> copies;
    if (doc.ViewMode == vmPageLayout) {
        TLine* line = LineOfChar(doc, newPar, newChar);
        const int32_t dx = s.X - dragged->Rect.left, dy = s.Y - dragged->Rect.top;
        for (TShape* shape : shapes) {
            auto copy = std::make_unique<TShapeProps>();
            copy->Assign(*shape->Props);
            PlaceAgainstAnchor(*shape, Moved(shape->Rect, dx, dy), line, *copy);
            props.Add(copy.get());
            copies.push_back(std::move(copy));
        }
        move.Props = &props;
    }
    CaretToAnchor(doc, *dragged);
    RunShapeOperation(doc, shapes, sfkMove, &move);
}

// D: a resize. Every selected shape takes the rectangle the handle's drag gives it (its offsets and size).
void ReleaseShapeResize(TDocForm& form) {
    TDoc& doc = *form.Doc;
    const TShapeResizeState& z = form.ShapeResizeState;
    TShape* resized = z.Shape;
    if (!IsFloatingShape(resized) || z.Width == kUnsetDragPoint) return;
    if (z.Width == resized->Rect.right - resized->Rect.left && z.Height == resized->Rect.bottom - resized->Rect.top)
        return;
    std::vector<TShape*> shapes;
    TList props;
    std::vector<std::unique_ptr<TShapeProps>> copies;
    const int32_t dx = HandleMovesLeft(z.Handle) ? resized->Rect.right - resized->Rect.left - z.Width
                                                 : z.Width - (resized->Rect.right - resized->Rect.left);
    const int32_t dy = HandleMovesTop(z.Handle) ? resized->Rect.bottom - resized->Rect.top - z.Height
                                                : z.Height - (resized->Rect.bottom - resized->Rect.top);
    for (TShape* shape : SelectedFloatingShapes(doc)) {
        const TRect to = shape->GetResizeRect(z.Handle, dx, dy);
        const TRect& from = shape->Rect;
        auto copy = std::make_unique<TShapeProps>();
        copy->Assign(*shape->Props);
        TRect& f = copy->FloatRect;
        f = TRect{f.left + (to.left - from.left), f.top + (to.top - from.top), f.right + (to.right - from.right),
                  f.bottom + (to.bottom - from.bottom)};
        if (copy->Equals(*shape->Props)) continue;
        shapes.push_back(shape);
        props.Add(copy.get());
        copies.push_back(std::move(copy));
    }
    if (shapes.empty()) return;
    CaretToAnchor(doc, *resized);
    RunShapeOperation(doc, shapes, sfkProperties, &props);
}

// D: the anchor moved. The shapes stay where they are on the page (page layout view); in normal and web view
// they follow their anchor.
void ReleaseAnchorMove(TDocForm& form) {
    TDoc& doc = *form.Doc;
    const TShapeDragState& s = form.ShapeDragState;
    const std::vector<TShape*> shapes = SelectedFloatingShapes(doc);
    if (shapes.empty() || s.AnchorPar < 0) return;
    TShape* first = shapes.front();
    if (s.AnchorPar == ShapeAnchorParIndex(first) && s.AnchorChar == first->AnchorChar) return;
    TShapeAnchorMove move;
    move.AnchorPar = s.AnchorPar;
    move.AnchorChar = s.AnchorChar;
    TList props;
    std::vector<std::unique_ptr<TShapeProps>> copies;
    if (doc.ViewMode == vmPageLayout) {
        TLine* line = LineOfChar(doc, s.AnchorPar, s.AnchorChar);
        for (TShape* shape : shapes) {
            auto copy = std::make_unique<TShapeProps>();
            copy->Assign(*shape->Props);
            TPlacementFrame frame;
            if (line && LineShapeFrame(*line, frame))
                shape->RectToRelative(shape->Rect, frame, *copy, line->Top, copy->FloatRect);
            props.Add(copy.get());
            copies.push_back(std::move(copy));
        }
        move.Props = &props;
    }
    CaretToAnchor(doc, *first);
    RunShapeOperation(doc, shapes, sfkMoveAnchor, &move);
}

}  // namespace

// ---- the press

void TDocForm::ArmShapeDrag(const TDocHitTestRec& r, const TPoint32& p) {
    TDoc& doc = *Doc;
    int32_t vx = p.x, vy = p.y;
    ClientToDoc(vx, vy);
    ShapeDragState = TShapeDragState{};
    ShapeResizeState = TShapeResizeState{};
    if (r.OnAnchorMark) {
        const std::vector<TShape*> shapes = SelectedFloatingShapes(doc);
        if (!shapes.empty()) ShapeDragState.Page = std::max(0, PageIndexOf(doc, *shapes.front()));
        return;
    }
    if (r.ShapeHandle && r.HandleShape) {
        TShapeResizeState z;
        z.Shape = r.HandleShape;
        z.Handle = r.ShapeHandle;
        const TPage* page = PageOfShape(doc, *z.Shape);
        const TRect b = z.Shape->GetPixelBounds();
        const int32_t ox = page ? page->ViewBounds.left : 0, oy = page ? page->ViewBounds.top : 0;
        z.GrabX = HandleMovesLeft(z.Handle) ? b.left + ox - vx : HandleMovesRight(z.Handle) ? b.right + ox - vx : 0;
        z.GrabY = HandleMovesTop(z.Handle) ? b.top + oy - vy : HandleMovesBottom(z.Handle) ? b.bottom + oy - vy : 0;
        z.Page = page ? page->PageIndex : 0;
        ShapeResizeState = z;
        return;
    }
    if (!r.Shape) return;
    TShapeDragState s;
    s.Shape = r.Shape;
    s.Alignment = ShapeDragState.Alignment;
    const TPage* page = PageOfShape(doc, *r.Shape);
    const TRect b = r.Shape->GetPixelBounds();
    if (page) {
        s.Page = page->PageIndex;
        s.GrabX = vx - page->ViewBounds.left - b.left;
        s.GrabY = vy - page->ViewBounds.top - b.top;
    }
    ShapeDragState = s;
}

// ---- the steps

int32_t TDocForm::TrackShapeMove(int32_t wx, int32_t wy, uint32_t keys) {
    TDoc& doc = *Doc;
    TShapeDragState& s = ShapeDragState;
    TShape* shape = s.Shape;
    if (!IsFloatingShape(shape)) return 0;
    if (s.X == kUnsetDragPoint) {
        if (!MovedByThreshold(PressScreenPt, ScreenPoint(*this, wx, wy))) return 0;
        s.X = shape->Rect.left;
        s.Y = shape->Rect.top;
        doc.ShapeDrag.State |= kDragStateMove;
        doc.ShapeDrag.AnchorPage = s.Page;
        doc.ShapeDrag.AnchorPar = ShapeAnchorParIndex(shape);
        RepaintDoc(doc);  // the handles go while the shape is dragged
    } else {
        StartDragAutoScroll(keys, wx, wy);
    }
    int32_t vx = wx, vy = wy;
    ClientToDoc(vx, vy);
    const uint8_t story = static_cast<uint8_t>(doc.GetStoryOfPar(ShapeAnchorParIndex(shape)));
    if (!doc.EditedHeaderFooter) {
        const int32_t under = PageUnderPoint(doc, vx, vy, story);
        if (under >= 0 && under != s.Page) {
            EraseFeedback();
            s.Page = under;
        }
    }
    TPage* page = doc.GetPage(s.Page);
    if (!page) return kCursorMovePic;
    const int32_t width = shape->Rect.right - shape->Rect.left, height = shape->Rect.bottom - shape->Rect.top;
    int32_t x = SnapToTabOrGrid(doc.PixelsToTwipsY(vx - page->ViewBounds.left - s.GrabX), shape->Rect.left,
                                SnapEdgeList(*page, width, false).get(), true);
    int32_t y = SnapToTabOrGrid(doc.PixelsToTwipsY(vy - page->ViewBounds.top - s.GrabY), shape->Rect.top,
                                SnapEdgeList(*page, height, true).get(), true);
    const int32_t px = doc.TwipsToPixelsX(x), py = doc.TwipsToPixelsY(y);
    int32_t anchorPar = s.AnchorPar, anchorChar = s.AnchorChar;
    uint8_t alignment = s.Alignment;
    if (TLine* line = AnchorLineAt(doc, *page, story, px, py, false)) {
        anchorPar = line->Par->Index;
        anchorChar = AnchorCharOf(doc, *line, shape);
        if (doc.ViewMode != vmPageLayout) {
            // The shape goes flush with the side or the centre of the text column it is nearest to.
            const TBox& box = *line->Box;
            const TPoint32 corner = LineCornerOnPage(doc, *line);
            const int32_t columnTw = std::max(0, box.Width() - box.Insets.left - box.Insets.right);
            const int32_t columnPx = doc.TwipsToPixelsX(columnTw), shapePx = doc.TwipsToPixelsX(width);
            const int32_t dL = std::abs(px - corner.x);
            const int32_t dC = std::abs((px + shapePx / 2) - (corner.x + columnPx / 2));
            const int32_t dR = std::abs((px + shapePx) - (corner.x + columnPx));
            alignment = ColumnAlignment(dL, dC, dR);
            const int32_t leftTw = box.TwipsPointToAncestor(TPoint32{0, 0}, page).x + box.Insets.left;
            x = leftTw + (alignment == 3 ? columnTw - width : alignment == 2 ? std::max(0, columnTw - width) / 2 : 0);
            y = line->Par == shape->AnchorPar ? shape->Rect.top
                                               : box.TwipsPointToAncestor(TPoint32{0, 0}, page).y + line->Top;
        }
    }
    if (x != s.X || y != s.Y || anchorPar != s.AnchorPar || anchorChar != s.AnchorChar || alignment != s.Alignment ||
        !s.OutlineDrawn) {
        EraseFeedback();
        s.X = x;
        s.Y = y;
        s.Alignment = alignment;
        if (anchorPar != s.AnchorPar || anchorChar != s.AnchorChar) {
            s.AnchorPar = anchorPar;
            s.AnchorChar = anchorChar;
            doc.ShapeDrag.AnchorPage = s.Page;
            doc.ShapeDrag.AnchorPar = anchorPar;
            RepaintDoc(doc);  // the anchor mark shows at its new place
        }
        XorShapeMoveFrames();
    }
    return kCursorMovePic;
}

int32_t TDocForm::TrackAnchorMove(int32_t wx, int32_t wy, uint32_t keys) {
    TDoc& doc = *Doc;
    TShapeDragState& s = ShapeDragState;
    const std::vector<TShape*> shapes = SelectedFloatingShapes(doc);
    if (shapes.empty()) return 0;
    TShape* first = shapes.front();
    if (s.AnchorPar < 0) {
        if (!MovedByThreshold(PressScreenPt, ScreenPoint(*this, wx, wy))) return 0;
        s.AnchorPar = ShapeAnchorParIndex(first);
        s.AnchorChar = first->AnchorChar;
        doc.ShapeDrag.State |= kDragStateAnchor;
        doc.ShapeDrag.AnchorPage = s.Page;
        doc.ShapeDrag.AnchorPar = s.AnchorPar;
    } else {
        StartDragAutoScroll(keys, wx, wy);
    }
    int32_t vx = wx, vy = wy;
    ClientToDoc(vx, vy);
    const uint8_t story = static_cast<uint8_t>(doc.GetStoryOfPar(s.AnchorPar));
    int32_t pageIndex = s.Page;
    if (!doc.EditedHeaderFooter) {
        pageIndex = PageUnderPoint(doc, vx, vy, story);
        if (pageIndex < 0) return kCursorMoveAnchor;
    }
    TPage* page = doc.GetPage(pageIndex);
    if (!page) return kCursorMoveAnchor;
    TLine* line = AnchorLineAt(doc, *page, story, vx - page->ViewBounds.left, vy - page->ViewBounds.top, true);
    if (!line) return kCursorMoveAnchor;
    const int32_t par = line->Par->Index, chr = AnchorCharOf(doc, *line, first);
    if (pageIndex != s.Page || par != s.AnchorPar || chr != s.AnchorChar) {
        s.Page = pageIndex;
        s.AnchorPar = par;
        s.AnchorChar = chr;
        doc.ShapeDrag.AnchorPage = pageIndex;
        doc.ShapeDrag.AnchorPar = par;
        RepaintDoc(doc);
    }
    return kCursorMoveAnchor;
}

int32_t TDocForm::TrackShapeResize(int32_t wx, int32_t wy, uint32_t keys) {
    TDoc& doc = *Doc;
    TShapeResizeState& z = ShapeResizeState;
    TShape* shape = z.Shape;
    if (!IsFloatingShape(shape)) return 0;
    const int32_t oldWidth = shape->Rect.right - shape->Rect.left, oldHeight = shape->Rect.bottom - shape->Rect.top;
    if (z.Width == kUnsetDragPoint) {
        if (!MovedByThreshold(PressScreenPt, ScreenPoint(*this, wx, wy))) return 0;
        z.Width = oldWidth;
        z.Height = oldHeight;
        z.Page = std::max(0, PageIndexOf(doc, *shape));
    } else {
        StartDragAutoScroll(keys, wx, wy);
    }
    const TPage* page = doc.GetPage(z.Page);
    if (!page) return 0;
    int32_t x = wx + z.GrabX, y = wy + z.GrabY;
    ClientToDoc(x, y);
    x -= page->ViewBounds.left;
    y -= page->ViewBounds.top;
    const TRect b = shape->GetPixelBounds();
    const bool movesX = HandleMovesLeft(z.Handle) || HandleMovesRight(z.Handle);
    const bool movesY = HandleMovesTop(z.Handle) || HandleMovesBottom(z.Handle);
    const int32_t widthPx = HandleMovesLeft(z.Handle) ? b.right - x : x - b.left;
    const int32_t heightPx = HandleMovesTop(z.Handle) ? b.bottom - y : y - b.top;
    const int32_t width =
        ResizedShapeSide(SnapToTabOrGrid(doc.PixelsToTwipsY(widthPx), oldWidth, nullptr, true), z.Width, movesX);
    const int32_t height =
        ResizedShapeSide(SnapToTabOrGrid(doc.PixelsToTwipsY(heightPx), oldHeight, nullptr, true), z.Height, movesY);
    if (width != z.Width || height != z.Height || !z.OutlineDrawn) {
        EraseFeedback();
        z.Width = width;
        z.Height = height;
        // The shapes draw their resize rectangle from the handle and how far it moved.
        doc.ShapeDrag.Handle = z.Handle;
        doc.ShapeDrag.HandleDx = HandleMovesLeft(z.Handle) ? oldWidth - width : width - oldWidth;
        doc.ShapeDrag.HandleDy = HandleMovesTop(z.Handle) ? oldHeight - height : height - oldHeight;
        XorShapeFrames();
    }
    return 0;
}

// ---- the wrap polygon of the active shape

namespace {

TShape* ActiveShapeOf(const TDoc& doc) {
    return dynamic_cast<TShape*>(doc.ActiveShape);
}

// One property change of the shape: its new polygon.
void RunWrapPolygonChange(TDoc& doc, TShape& shape, const std::vector<TPoint32>& polygon) {
    TShapeProps copy;
    copy.Assign(*shape.Props);
    if (!copy.SetWrapPolygon(polygon.data(), static_cast<int>(polygon.size()))) return;
    TList props;
    props.Add(&copy);
    RunShapeOperation(doc, {&shape}, sfkProperties, &props);
}

}  // namespace

// A press on a vertex drags that vertex from the point the hit found; one on an edge drags a new vertex out of it.
// The shape draws its polygon with the dragged vertex while the gesture runs.
void TDocForm::ArmWrapVertexDrag(const TDocHitTestRec& r) {
    TDoc& doc = *Doc;
    WrapVertexState = TWrapVertexState{r.WrapVertex >= 0 ? r.WrapVertex : -r.WrapEdge, r.WrapPoint};
    TShape* shape = ActiveShapeOf(doc);
    if (!shape) return;
    doc.ShapeDrag.VertexShape = shape;
    doc.ShapeDrag.Vertex = WrapVertexState.Vertex;
    doc.ShapeDrag.VertexX = r.WrapPoint.x;
    doc.ShapeDrag.VertexY = r.WrapPoint.y;
    ScheduleDocRepaint(doc, 0);
}

// No threshold: the vertex follows the pointer from the first step.
int32_t TDocForm::TrackWrapVertex(int32_t wx, int32_t wy) {
    TDoc& doc = *Doc;
    const TPoint32 p = PointToShapeUnits(wx, wy);
    TWrapVertexState& w = WrapVertexState;
    if (p.x != w.Point.x || p.y != w.Point.y) {
        w.Point = p;
        doc.ShapeDrag.VertexX = p.x;
        doc.ShapeDrag.VertexY = p.y;
        ScheduleDocRepaint(doc, 0);
    }
    return kCursorMoveWrapPoint;
}

// A shape without a polygon of its own gives up a corner of the default square; one of its own keeps three.
void TDocForm::DeleteWrapVertexAt(int32_t vertex) {
    TDoc& doc = *Doc;
    TShape* shape = ActiveShapeOf(doc);
    if (!shape) return;
    std::vector<TPoint32> polygon;
    shape->Props->GetWrapPolygon(polygon);
    if (DeleteWrapVertex(polygon, shape->Props->HasWrapPolygon(), vertex)) RunWrapPolygonChange(doc, *shape, polygon);
}

// ---- the outlines

void TDocForm::XorShapeMoveFrames() {
    TDoc& doc = *Doc;
    const TShapeDragState& s = ShapeDragState;
    const TPage* page = doc.GetPage(s.Page);
    if (HandleAllocated() && page && s.Shape) {
        int32_t ox = page->ViewBounds.left, oy = page->ViewBounds.top;
        DocToClient(ox, oy);
        HDC dc = GetDC(Handle());
        if (dc) {
            auto frame = [&](const TRect& b, int32_t dx, int32_t dy) {
                const RECT r{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
                DrawFocusRect(dc, &r);
            };
            const TRect dragged = s.Shape->GetPixelBounds();
            if (doc.ViewMode != vmPageLayout) {
                frame(dragged, ox + doc.TwipsToPixelsX(s.X) - dragged.left, oy + doc.TwipsToPixelsY(s.Y) - dragged.top);
            } else {
                const int32_t dx = ox + doc.TwipsToPixelsY(s.X - s.Shape->Rect.left);
                const int32_t dy = oy + doc.TwipsToPixelsY(s.Y - s.Shape->Rect.top);
                for (TShape* shape : SelectedFloatingShapes(doc)) frame(shape->GetPixelBounds(), dx, dy);
            }
            ReleaseDC(Handle(), dc);
        }
    }
    ShapeDragState.OutlineDrawn ^= 1;
}

void TDocForm::XorShapeFrames() {
    TDoc& doc = *Doc;
    if (HandleAllocated()) {
        HDC dc = GetDC(Handle());
        if (dc) {
            for (TShape* shape : SelectedFloatingShapes(doc)) {
                const TPage* page = PageOfShape(doc, *shape);
                if (!page) continue;
                int32_t ox = page->ViewBounds.left, oy = page->ViewBounds.top;
                DocToClient(ox, oy);
                const TRect t = shape->GetResizeRect();
                const RECT r{doc.TwipsToPixelsX(t.left) + ox, doc.TwipsToPixelsY(t.top) + oy,
                             doc.TwipsToPixelsX(t.right) + ox, doc.TwipsToPixelsY(t.bottom) + oy};
                DrawFocusRect(dc, &r);
            }
            ReleaseDC(Handle(), dc);
        }
    }
    ShapeResizeState.OutlineDrawn ^= 1;
}

// ---- the release and the end

void TDocForm::ReleaseShapeDrag(uint32_t flags) {
    TDoc& doc = *Doc;
    EraseFeedback();
    if (flags & dmfShapeMove) {
        doc.ShapeDrag.State &= ~kDragStateMove;
        ReleaseShapeMove(*this);
    } else if (flags & dmfShapeResize) {
        ReleaseShapeResize(*this);
    } else if (flags & dmfAnchorMove) {
        doc.ShapeDrag.State &= ~kDragStateAnchor;
        ReleaseAnchorMove(*this);
    } else if (flags & dmfWrapVertexDrag) {
        // Every release stores the polygon, also one whose vertex never moved.
        doc.ShapeDrag.VertexShape = nullptr;
        if (TShape* shape = ActiveShapeOf(doc)) {
            std::vector<TPoint32> polygon;
            shape->Props->GetWrapPolygon(polygon);
            RunWrapPolygonChange(doc, *shape,
                                 DragWrapVertex(std::move(polygon), WrapVertexState.Vertex, WrapVertexState.Point));
        }
    }
    EndShapeDrag(true);
}

// The release after a cancel mode (a busy document cancels before it releases) still finds the gesture's
// records: only a release forgets them.
void TDocForm::EndShapeDrag(bool forget) {
    if (!Doc) return;
    TDoc& doc = *Doc;
    EraseFeedback();
    const bool shown = (doc.ShapeDrag.State & (kDragStateMove | kDragStateAnchor)) != 0 ||
                       ShapeDragState.X != kUnsetDragPoint || ShapeDragState.AnchorPar >= 0 ||
                       ShapeResizeState.Width != kUnsetDragPoint || doc.ShapeDrag.VertexShape;
    doc.ShapeDrag.State &= ~(kDragStateMove | kDragStateAnchor);
    doc.ShapeDrag.VertexShape = nullptr;
    doc.ShapeDrag.Handle = 0;
    doc.ShapeDrag.HandleDx = doc.ShapeDrag.HandleDy = 0;
    if (!forget) {
        if (shown) RepaintDoc(doc);
        return;
    }
    const uint8_t alignment = ShapeDragState.Alignment;  // a later move in page layout view passes it on
    ShapeDragState = TShapeDragState{};
    ShapeDragState.Alignment = alignment;
    ShapeResizeState = TShapeResizeState{};
    WrapVertexState = TWrapVertexState{};
    if (shown) RepaintDoc(doc);  // the handles and the anchor mark go back to the shapes
}
