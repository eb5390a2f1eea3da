// Where a caret on a line stands before its own font shifts it: what moves with the line when the caret goes
// from one line to another.
#pragma once
#include <cstdint>

class TDoc;
class TLine;

// The view y of the line's caret baseline (or, with exact spacing, 80 % down the spacing). The line must be
// placed in a box.
int32_t CaretBaselineY(const TDoc& doc, const TLine& line);
