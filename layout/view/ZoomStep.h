#pragma once
// One zoom step in or out, as the zoom commands and the Magnifying Glass take it.
#include <cstdint>

class TDoc;
struct TZoomAnchor;

// Leaves any fit; keeps the anchor's place under its window point (nil: what is in view stays). False when the
// zoom is already at its limit.
bool StepZoom(TDoc& doc, bool zoomIn, int32_t step, const TZoomAnchor* anchor);
