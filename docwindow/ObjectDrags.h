// The object gestures of the document window that need no floating shapes: an inline picture resized by one of its
// eight handles, a table moved or sized by its handles, a cell edge dragged. The gesture records the window keeps,
// and the pure rules of their steps and releases (frame limits, border cells, the column modes).
//
// Files: DocFormObjectDrags.cpp (arming and releases), DocFormDragFeedback.cpp (the XOR marks and the steps),
// ObjectDragRules.cpp (the rules below).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "document/DocPos.h"
#include "foundation/numbers/Units.h"
#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"

class TBox;
class TCellBox;
class TShape;
class TTableBox;
class TTableRow;
struct TTableRowImage;

constexpr int32_t kPictureScaleMin = 5;      // per cent of the natural size
constexpr int32_t kPictureScaleMax = 1000;
constexpr int32_t kCellMinimum = kTwipsPerInch / 8;  // 180 twips: least cell width and row height a table drag leaves
constexpr int32_t kUnsetDragPoint = static_cast<int32_t>(0x80000000u);

// An inline picture resized by a handle (flag dmfInlineResize).
struct TPictureResizeState {
    TShape* Shape = nullptr;
    TDocPosRec Character{};
    uint8_t Handle = 0;      // 1 top-left .. 8 bottom-right
    uint8_t FrameDrawn = 0;  // the dotted frame is on screen
    int32_t GrabX = 0, GrabY = 0;  // window pixels from the pointer to the edges the handle moves
    int32_t MinWidth = 1, MinHeight = 1, MaxWidth = 1, MaxHeight = 1;  // pixels
    TRect StartFrame{};  // view pixels at the press
    TRect Frame{};       // view pixels now
};

// The kinds of a table drag.
enum TTableDragKind : uint8_t { tdkMove = 0, tdkSize = 1, tdkCellEdge = 2 };

// A table moved or sized, or a cell edge dragged (flag dmfTableDrag).
struct TTableDragState {
    uint8_t Kind = tdkMove;
    uint8_t LineDrawn = 0;
    int32_t GrabX = 0, GrabY = 0;
    int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;  // view pixels the dragged point is kept within
    int32_t StartX = 0, StartY = 0;                  // view pixels: the dragged point at the press
    int32_t CurrentX = kUnsetDragPoint, CurrentY = kUnsetDragPoint;  // the snapped point of the last step
    int32_t PlainMinX = 0, PlainMaxX = 0;  // cell edge: the x range without modifier keys
    int32_t NewValue = 0;   // twips: new left offset, new right edge or new boundary
    int32_t NewHeight = 0;  // twips: new bottom edge, or the row's new height
    std::vector<TTableRow*> Rows;  // the rows the drag changes
    TTableBox* Table = nullptr;    // move and size (valid during the drag only)
    TCellBox* EdgeCell = nullptr;  // cell edge (valid during the drag only)
    int32_t Boundary = 0;          // column edge: the dragged boundary, twips
    uint8_t Edge = 0;              // TCellEdgeHit
};

// Floating shapes moved (flag dmfShapeMove); its page and anchor fields also serve the anchor move (dmfAnchorMove).
struct TShapeDragState {
    TShape* Shape = nullptr;           // the shape pressed on; nil for an anchor-mark press
    int32_t X = kUnsetDragPoint, Y = 0;  // twips on the page: the dragged shape's new top-left; unset below threshold
    uint8_t Alignment = 0;             // normal and web view: 1 left, 2 centre, 3 right
    uint8_t OutlineDrawn = 0;
    int32_t GrabX = 0, GrabY = 0;      // page pixels: the pointer less the shape's top-left at the press
    int32_t Page = 0;                  // the page under the moved shape or the new anchor
    int32_t AnchorPar = -1, AnchorChar = 0;  // the new anchor; paragraph -1 until one is chosen
};

// Floating shapes resized by a sizing handle (flag dmfShapeResize).
struct TShapeResizeState {
    TShape* Shape = nullptr;
    uint8_t Handle = 0;  // 1 top-left .. 8 bottom-right
    uint8_t OutlineDrawn = 0;
    int32_t GrabX = 0, GrabY = 0;  // window pixels from the pointer to the edges the handle moves
    int32_t Page = 0;
    int32_t Width = kUnsetDragPoint, Height = 0;  // twips: the new size; unset below the threshold
};

// A vertex of the active shape's wrap polygon dragged, or a new one dragged out of an edge (flag
// dmfWrapVertexDrag).
struct TWrapVertexState {
    int32_t Vertex = 0;  // the dragged vertex; -n for a press on edge n: a new vertex goes in at index n
    TPoint32 Point{};    // shape units: the vertex's new position
};

// ---- the rules (ObjectDragRules.cpp)

// The handle moves that edge.
bool HandleMovesLeft(int handle);
bool HandleMovesRight(int handle);
bool HandleMovesTop(int handle);
bool HandleMovesBottom(int handle);

// One step of a picture resize: the frame with the handle's edges at (x, y) (view pixels), each side kept within
// the state's limits; a corner with the aspect lock then keeps ratio (width / height).
TRect ResizePictureFrame(const TPictureResizeState& p, int32_t x, int32_t y, bool lockAspect, double ratio);

// The cells on either side of the boundary (twips): left -1 at the row's left edge, right -1 past the last cell;
// both -1 when no boundary of the row lies within the dead band.
std::pair<int, int> FindBorderCells(const TTableRowImage& row, int32_t boundary);

// Column modes of a cell-edge release.
enum TColumnDragMode : uint8_t {
    cdmPlain = 0,     // only the boundary moves
    cdmShift = 1,     // every later boundary moves with it
    cdmScale = 2,     // the columns on both sides are scaled, the row keeps its ends
    cdmSelected = 3,  // as 2, only the selected columns scaled
};

// Per row, the x ranges (twips) of mode 3; empty for the other modes.
using TColumnRanges = std::vector<std::pair<int32_t, int32_t>>;

// The cell's right boundary lies within one of the ranges.
bool InColumnRanges(const TColumnRanges& ranges, int32_t right);
// Mode 2 and 3 limit: |delta| shrunk so that the narrowest cell on the shrinking side stays at kCellMinimum.
int32_t LimitScaledDelta(const TTableRowImage& row, int32_t boundary, int32_t delta, const TColumnRanges* ranges);
// Applies the drag of the boundary by delta to the row image in the mode.
void ApplyColumnEdgeDrag(uint8_t mode, int32_t boundary, int32_t delta, TTableRowImage& row,
                         const TColumnRanges* ranges);
// Same count and every boundary nearly equal.
bool SameRangeLists(const TColumnRanges& a, const TColumnRanges& b);

// A cell covered by a vertical merge started above it.
bool IsContinuationCell(const TTableRowImage& row, int cell);
// The cell belongs to a vertical merge (its start or a continuation).
bool IsVerticallyMerged(const TTableRowImage& row, int cell);
// The rows (indices into table) that the vertical merge holding cell c of row r spans: from the row whose cell at
// the same right boundary starts it through the last row continuing it.
std::pair<int, int> MergeSpan(const std::vector<TTableRowImage>& table, int r, int c);

// The alignment a shape dropped in a text column of normal or web view takes, from the distances (pixels) of its
// left edge, centre and right edge to the column's: 3 right, 2 centre, 1 left.
uint8_t ColumnAlignment(int32_t dLeft, int32_t dCentre, int32_t dRight);
// The positions (twips on the page, each once, in the order found) a moved shape of the size snaps to along one
// axis: for every box of the page's tree, depth first, its outer and inner start and end edges, each as it is and
// less the size, so either side of the shape can meet it.
std::vector<int32_t> CollectSnapEdges(const TBox& page, int32_t size, bool vertical);

// The polygon a vertex release stores: the vertex moved to the point, or for a negative vertex the point inserted
// at index -vertex (an index past the end appends); the point is held within the coordinates a polygon may use.
std::vector<TPoint32> DragWrapVertex(std::vector<TPoint32> polygon, int32_t vertex, TPoint32 point);
// The polygon without the vertex. A polygon of the shape's own keeps at least three vertices (false, and nothing
// removed, when it holds three); the default square of a shape without one loses the corner.
bool DeleteWrapVertex(std::vector<TPoint32>& polygon, bool own, int32_t vertex);

// The new size (twips) along one axis of a shape resize: the size the pointer gives snapped, never under the
// shape minimum; the old size when the handle does not move that axis (pixels < 0).
int32_t ResizedShapeSide(int32_t snappedTwips, int32_t oldTwips, bool moves);

// The bottom-edge height rule: the row's new height field for a dragged height h (twips), from its old field;
// allMerged: every cell of the row belongs to a vertical merge; down: the edge was dragged downwards.
int32_t DraggedRowHeight(int32_t oldHeight, int32_t h, bool allMerged, bool down);
