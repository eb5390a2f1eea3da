// Which cursor the document window shows: indices of the framework's cursor table (system cursors and the
// program's own, resources/Cursors.rc). The three colour tools have their own variant of each selecting cursor.
#include <cstdlib>

#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"

namespace {

// Turns a hit-test result, a tool or a scroll distance into a cursor index, without keeping any
// state. ColourToolVariant gives 0 to 3, which either picks from a four-entry table or is added to
// the first index of a run of four. ObjectHoverCursor returns 0 when the point is on none of the
// parts it tests.
constexpr int32_t kArrow = 1, kSizeNESW = 2, kSizeNS = 3, kSizeNWSE = 4, kSizeWE = 5;
constexpr int32_t kIBeam = 9, kSelLine = 11, kFBrNormCar = 13, kFBrNormArr = 15, kFBrSelLine = 16;
constexpr int32_t kHltNormCar = 21, kHltNormArr = 23, kHltSelLine = 24;
constexpr int32_t kFntClrNormCar = 25, kFntClrNormArr = 27, kFntClrSelLine = 28, kFmtPick = 29;
// Some of these only start a run that must stay contiguous: 30 to 38 for the wheel, 46 to 49 for
// cells, 50 to 53 for columns.
constexpr int32_t kWheelFirst = 30, kSelBul = 42, kSelectTableCell = 46, kSelectTableCol = 50;
constexpr int32_t kHSplit = 54, kVSplit = 55, kMoveTable = 56, kSelectPic = 58, kAddWrapPoint = 61;
constexpr int32_t kDelWrapPoint = 62, kMoveWrapPoint = 63;

// 0 for the normal pointer, 1 Format Brush, 2 Highlight, 3 Font color: the variant of a selecting cursor.
int ColourToolVariant(uint8_t tool) {
    // dmtPickFormat falls under the default, so functions with a cursor for it test it themselves.
    switch (tool) {
        case dmtFormatBrush: return 1;
        case dmtHighlight: return 2;
        case dmtFontColor: return 3;
        default: return 0;
    }
}

int32_t SelectLineCursor(uint8_t tool) {
    static constexpr int32_t cursors[4] = {kSelLine, kFBrSelLine, kHltSelLine, kFntClrSelLine};
    return cursors[ColourToolVariant(tool)];
}

// 0 for a negative distance, 1 inside the dead zone, 2 for a positive one.
int WheelStep(int32_t d) {
    if (std::abs(d) <= kWheelDeadZone) return 1;
    return d > 0 ? 2 : 0;
}

}  // namespace

int32_t ToolTextCursor(uint8_t tool, bool italic) {
    static constexpr int32_t cursors[4] = {kIBeam, kFBrNormCar, kHltNormCar, kFntClrNormCar};
    if (tool == dmtPickFormat) return kFmtPick;
    // The italic shape directly follows the upright one: 21 becomes 22 for Highlight.
    return cursors[ColourToolVariant(tool)] + (italic ? 1 : 0);
}

int32_t HandleCursor(int handle) {
    // Opposite handles add up to 9 and share a cursor.
    switch (handle) {
        case 1:
        case 8: return kSizeNWSE;
        case 2:
        case 7: return kSizeNS;
        case 3:
        case 6: return kSizeNESW;
        case 4:
        case 5: return kSizeWE;
        default: return kArrow;
    }
}

int32_t ObjectHoverCursor(const TDocHitTestRec& r, uint8_t tool, bool ctrl, bool vertexDeletable) {
    // The tests run by priority and the first match wins. Vertex 0 is valid, hence >= 0; Ctrl on a
    // vertex that may not be deleted still shows the move cursor.
    if (r.WrapVertex >= 0) return ctrl && vertexDeletable ? kDelWrapPoint : kMoveWrapPoint;
    if (r.WrapEdge > 0) return kAddWrapPoint;
    if (r.OnAnchorMark) return kSelectPic;
    if (r.ShapeHandle) return HandleCursor(r.ShapeHandle);
    if (r.Shape) return r.OnSelection ? kArrow : kSelectPic;
    if (r.OnTableMoveHandle) return kMoveTable;
    if (r.OnTableSizeHandle) return kSizeNWSE;
    if (r.Grip.Kind != 0) return kArrow;
    if (r.CellEdge == cehBottom) return kHSplit;
    if (r.CellEdge == cehLeft || r.CellEdge == cehRight) return kVSplit;
    if (r.OnColumnSelectStrip) return kSelectTableCol + ColourToolVariant(tool);
    if (r.OnCellSelectStrip) return kSelectTableCell + ColourToolVariant(tool);
    if (r.LeftOfCell) return SelectLineCursor(tool);
    return 0;
}

int32_t WheelScrollCursor(int32_t dx, int32_t dy, bool fixedWidth) {
    const int column = fixedWidth ? 1 : WheelStep(dx);
    // Three rows of three: dy beyond the dead zone and dx within it give 30 + 6 + 1 = 37. A fixed
    // width always uses the middle column.
    return kWheelFirst + 3 * WheelStep(dy) + column;
}

int32_t ColumnBlockCursor(uint8_t tool) {
    static constexpr int32_t cursors[4] = {kArrow, kFBrNormArr, kHltNormArr, kFntClrNormArr};
    return cursors[ColourToolVariant(tool)];
}

int32_t LeftOfTextCursor(uint8_t tool, bool inListLabel, bool onCollapseMarker) {
    // A colour tool outranks the list label and the collapse marker.
    if (ColourToolVariant(tool)) return SelectLineCursor(tool);
    if (tool == dmtPickFormat) return kFmtPick;
    if (inListLabel) return kSelBul;
    if (onCollapseMarker) return kArrow;
    return kSelLine;
}
