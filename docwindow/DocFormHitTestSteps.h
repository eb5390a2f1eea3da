// The steps of TDocForm::HitTest, shared by its files (DocFormHitTest*.cpp); not for other callers.
#pragma once
#include <cstdint>

#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"

class TBox;
class TDoc;
class TDocForm;
class TLine;
class TPage;
struct TDocHitTestRec;

namespace doc_hit {

struct THitState {
    TDocForm& form;
    TDoc& doc;
    TDocHitTestRec& rec;
    int32_t x, y;              // the window point
    int32_t vx = 0, vy = 0;    // the point in view pixels
    TPage* page = nullptr;     // the hit page
    bool atCaret = false;      // the caret position stands in for the point
    bool onFrameBand = false;  // on the frame band of a selected floating shape
};

// Rectangles hold their left and top edges, not their right and bottom ones.
inline bool InRect(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}
inline bool InRect(int32_t x, int32_t y, const TRect& r) {
    return InRect(x, y, r.left, r.top, r.right, r.bottom);
}
// The box's rectangle in view pixels.
TRect ViewRectOf(const TBox& box);

void HitWrapPolygon(THitState& s);              // the wrap polygon of the shape being edited
void FindPage(THitState& s);                    // text position's page, the page gap
void HitFloatingShapes(THitState& s);           // anchor mark, shapes, their handles
void FindBoxes(THitState& s, uint8_t stories);  // Box and LineBox
void HitCells(THitState& s);                    // cell, strips, left of a cell
void HitCellEdges(THitState& s);
void HitTable(THitState& s);      // the table near the point, its handles and grips
void HitText(THitState& s);       // line, character, label zone, inline object
void HitUnderText(THitState& s);  // fields, heading, shapes under text

}  // namespace doc_hit
