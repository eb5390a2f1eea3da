// The cell widths of table rows: evenly spread cells for rows without widths, and rows with a relative width
// scaled to the width available.
#pragma once
#include <cstdint>

class TList;

// rows: TTableRow objects of one table, in order; width: the width available in twips.
// 1. A row with an undefined cell boundary gets all its cells evenly spread from its left offset over the width,
//    and both its width stamps become the width.
// 2. Unless keepRelative is set, when the first row has a relative width, every row with a relative width whose
//    applied stamp differs from the target (width x relative / 5000) is scaled about the smallest left offset
//    so that the widest row spans the target; moves of 3 twips or less are left out. Its stamp becomes the target.
// 3. Every row's distributed width becomes the width and its Distributed byte is cleared.
void DistributeTableCellWidths(TList& rows, int32_t width, bool keepRelative);
