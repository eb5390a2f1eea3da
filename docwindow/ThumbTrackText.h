// What the hint beside the view shows while the vertical thumb is dragged.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

class TDoc;

// The page whose vertical centre lies nearest the middle (view pixels), stepping a row of pages at a time,
// then back over pages without body text; -1 without pages.
int32_t PageAtViewMiddle(const TDoc& doc, int32_t middle);
// "Page n" (page layout) and the outline path of the page's heading, a level a line, each indented 7 spaces
// more; a heading is cut to 100 characters, a line wider than maxLineWidth on measure (when given) from its end.
std::wstring ThumbTrackText(TDoc& doc, int32_t pageIndex, int32_t maxLineWidth, HDC measure);
