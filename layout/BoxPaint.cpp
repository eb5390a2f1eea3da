/*
 * Painting a plain TBox draws nothing; its cell shading is constant.
 */
#include "layout/Box.h"

void TBox::Paint(HDC__*, int32_t, int32_t, const TCompoundFragment*) {}
uint32_t TBox::GetCellShading() const { return 0xFF000000u; }
