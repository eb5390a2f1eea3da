// The insert grip of a table: the small square at a row or column boundary that adds a row or column there.
// The document window's hit test fills one, its mouse moves keep the one under the pointer in the view state
// (TDocView::HoveredGrip), the painter draws that one and the click copies it into the document's table marker.
#pragma once
#include <cstdint>

#include "graphics/GraphicsTypes.h"

class TTableRow;

enum TTableGripKind : uint8_t { tgkNone = 0, tgkRow = 1, tgkColumn = 2 };

struct TTableGripRec {
    uint8_t Kind = tgkNone;
    TRect Rect;                      // the grip square, view pixels
    int32_t TablePar = 0;            // filled by the click: the table's first paragraph
    TTableRow* TargetRow = nullptr;  // filled by the click: the new row goes before it (the last row below)
    TTableRow* Row = nullptr;        // row grip: the row whose top edge it marks; nil below the table
    int32_t LineLength = 0;          // grip below the table: the bottom row's width in pixels plus 2
    int32_t ColumnEdge = 0;          // column grip: the boundary in twips
};
