// What lies under a point of a document window: the record TDocForm::HitTest fills (DocFormHitTest*.cpp) and
// the pointer metrics it measures with. The hit test only reads; callers decide what a hit means.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "document/words/Words.h"
#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"
#include "layout/tables/TableGrip.h"

class TBox;
class TCellBox;
class TField;
class TPar;
class TShape;
class TTableBox;

// Story sets of the text search: bit 0 main text, 1 footnotes, 2 endnotes, 3 headers and footers; 0 any.
constexpr uint8_t kHitMainStory = 0x1, kHitFootnotes = 0x2, kHitEndnotes = 0x4, kHitHeadersFooters = 0x8;
constexpr int32_t kNoHitPar = static_cast<int32_t>(0x80000000u);        // Pos.ParIndex when no text was hit
constexpr int32_t kSpaceBeforeHit = static_cast<int32_t>(0x80000000u);  // PrevCharPos.CharIndex: a space

// The form's flag bit that makes the hit test take the caret position instead of the point (keyboard menus).
constexpr uint32_t dffHitAtCaret = 0x800000;

// TDocHitTestRec::CellEdge.
enum TCellEdgeHit : uint8_t { cehNone = 0, cehLeft = 4, cehRight = 5, cehBottom = 7 };

struct TDocHitTestRec {
    TBox* Box = nullptr;                  // the box under the point on the hit page
    TBox* LineBox = nullptr;              // the box whose lines hold the line under the point
    TDocPosRec Pos{kNoHitPar, 0, -1, 0};  // the caret position for the point; page -1 when no page was hit
    TPar* HeadingPar = nullptr;           // Pos's paragraph when it is a main-story heading (level 0-8) outside tables
    uint8_t LeftOfText = 0;               // left of the line's first character by more than the text-left tolerance
    uint8_t OnSelection = 0;
    uint8_t OnWebAddress = 0;
    uint8_t OnInlineShape = 0;  // the character under the point is an inline object
    int32_t XInLine = 0;        // x relative to the line's box
    TDocPosRec PrevCharPos{};   // Pos with the character before the caret; kSpaceBeforeHit when a space
    TWordRec WebAddress{};      // length 0 = none
    uint8_t InLineHeight = 0;
    uint8_t InLineWidth = 0;
    uint8_t InlineHandle = 0;  // 1-8 of the selected inline picture, 0 none
    uint8_t InListLabel = 0;
    TShape* InlineShape = nullptr;
    TDocPosRec CharPos{};  // the character cell under the point (page 0)
    TRect InlineRect;      // view pixels
    uint8_t OnCollapseMarker = 0;
    uint8_t OnPageGap = 0;  // in the band just above a page (page layout view)
    uint8_t OnTableMoveHandle = 0;
    uint8_t OnTableSizeHandle = 0;
    TTableBox* Table = nullptr;  // the table near the point
    uint8_t OnCellSelectStrip = 0;
    uint8_t OnColumnSelectStrip = 0;
    uint8_t LeftOfCell = 0;      // in a table box more than 5 pixels left of a cell
    uint8_t CellEdge = cehNone;  // TCellEdgeHit
    uint8_t OutsideSpotlight = 0;
    uint8_t OnAnchorMark = 0;
    uint8_t ShapeHandle = 0;  // 1-8 of a selected floating shape, 0 none
    TShape* HandleShape = nullptr;
    int32_t GrabDX = 0, GrabDY = 0;  // from the point to the edge or corner a drag would move
    TCellBox* Cell = nullptr;
    TCellBox* EdgeCell = nullptr;
    TTableGripRec Grip;
    TField* NoteRefField = nullptr;   // note reference (kind 3)
    TField* NoteField = nullptr;      // kind 4, in the note stories only
    TField* NoteBodyField = nullptr;  // kind 2
    TField* Field = nullptr;          // innermost kind 0 field other than index, contents and hyperlink
    TField* Hyperlink = nullptr;      // innermost kind 0 hyperlink field
    TShape* Shape = nullptr;          // the floating shape under the point
    int32_t WrapVertex = -1;          // wrap-polygon vertex under the point, -1 none
    int32_t WrapEdge = 0;             // index + 1 of the wrap-polygon edge under the point, 0 none
    TPoint32 WrapPoint{};             // shape units
};

// Pointer metrics, designed at 96 dpi and scaled once for the screen (the edge tolerance at each use).
struct TDocHitMetrics {
    int32_t WrapVertexHandle;   // side of the square around a wrap-polygon vertex
    int32_t InlineHandle;       // handle of a selected inline picture
    int32_t TextLeftTolerance;  // how far left of a line's first character the zone left of the text begins
    int32_t CollapseMarker;     // width of a heading's collapse marker; always odd
    int32_t SplitterBar;        // thickness of the bar between split panes
    int32_t TableGrip;          // side of a table insert grip
};
const TDocHitMetrics& DocHitMetrics();
// Metrics for a given screen resolution (DocHitMetrics uses the screen's).
TDocHitMetrics DocHitMetricsForDpi(int dpi);
// Distance from a wrap-polygon edge and inset of a selected shape's frame band, scaled now.
int32_t HitEdgeTolerance();

// TDocForm::HitTest (x, y, record, story set) and TDocForm::PointToShapeUnits (x, y) are declared with the form
// (docwindow/DocForm.h).
