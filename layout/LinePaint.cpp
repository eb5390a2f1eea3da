/*
 * Defines TLine::Paint with an empty body, so calling it draws nothing.
 */
#include "document/Line.h"

void TLine::Paint(HDC__*, int32_t, int32_t) {}
