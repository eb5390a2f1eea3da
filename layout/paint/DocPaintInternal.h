// Private declarations of the document window's paint (DocPaint*.cpp): the highlight tint, the spotlight and
// the wrap polygon, which work on the service bitmap after the pages are painted.
#pragma once
#include <cstdint>

#include "graphics/GraphicsTypes.h"

class TDoc;
class TServiceBitmap;
struct HRGN__;

namespace docpaint {

// Where one paint draws, in window coordinates (which the service bitmap shares).
struct TPaintFrame {
    TRect client;  // the document area of the window
    // The rows a paint must deliver: the client area within the invalid region's box, narrowed to the
    // partial-repaint region's box in a partial paint. Pixels outside it never reach the window.
    TRect rows;
    int32_t scrollX = 0, scrollY = 0;
};

// ---- scheduling (DocPaintSchedule.cpp)
// The painting hold of the main window (TDocViewServices::setPaintingHeld): no document repaints meanwhile.
bool PaintingHeldEverywhere();

// ---- tint (DocPaintTint.cpp)
// The tint of a highlight pass (THighlightPass) from the selection colour (COLORREFs): the colour itself for
// the selection, each channel lightened for the other sets.
uint32_t HighlightTint(uint32_t selectionColor, int pass);
// Tints the pixels of the region's rectangles (clipped to the bitmap) that the pass selects: every pixel for
// the selection, diagonal stripes for locked ranges, a checkerboard for instances and find matches; phase is
// the sum of the scroll offsets, so that the patterns stay on the document while it scrolls.
void TintRegion(TServiceBitmap& bitmap, HRGN__* region, uint32_t tint, int pass, int32_t phase);
// The four highlight sets of the paint in progress, each in its tint; the selection outlined in highlight
// steps 3 and 5.
void TintHighlightSets(TDoc& doc, TServiceBitmap& bitmap, const TPaintFrame& frame);

// ---- spotlight (DocPaintSpotlight.cpp)
// The band (window coordinates) of the document's spotlight range; false when nothing is to be dimmed.
bool GetSpotlightBand(TDoc& doc, const TPaintFrame& frame, TRect& band);
// Every pixel of the frame's rows outside the band turns grey.
void DimOutsideBand(TServiceBitmap& bitmap, const TPaintFrame& frame, const TRect& band, int level, bool blur);
// The spotlight step of a paint; true when the view was scrolled to centre the band and the paint must start
// again.
bool PaintSpotlight(TDoc& doc, TServiceBitmap& bitmap, const TPaintFrame& frame);

// ---- the wrap polygon (DocPaintWrap.cpp)
// The polygon of the shape whose wrap polygon the window edits, when it is the one selected shape.
void DrawWrapPolygon(TDoc& doc, TServiceBitmap& bitmap, const TPaintFrame& frame);

}  // namespace docpaint
