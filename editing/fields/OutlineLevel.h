// Promoting and demoting paragraphs for the document map: the heading styles, styles numbered by level and the
// paragraphs' own outline levels.
#pragma once
#include <cstdint>

class TDoc;

// Gives the paragraphs first..last the outline level (0-8, 9 body text); inside an open operation.
void SetOutlineLevel(TDoc& doc, int32_t first, int32_t last, int32_t level);
