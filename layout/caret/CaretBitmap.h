// The text caret as a small bitmap drawn with SRCINVERT: a line as high as the current font (slanted for italic
// text), in the caret options' width and colour, with an optional circular marker at each end.
#pragma once
#include <cstdint>

#include "foundation/FormatRec.h"
#include "foundation/settings/Options.h"
#include "foundation/Seam.h"

class TBitmap;

struct TCaretGeometry {
    int32_t width = 0;    // of the bitmap
    int32_t height = 0;
    int32_t xOffset = 0;  // of the caret line's hot spot in the bitmap (where the caret position is)
    int32_t yOffset = 0;  // of the line's top: the marker size - 1, or 0 without markers
};

// What the caret needs of the current shared font (the font manager's, for the caret format).
struct TCaretFontMetrics {
    int32_t lineHeight = 0;  // ascent + descent + external leading, pixels
    int32_t descent = 0;
    bool italic = false;
};

// BuildCaretBitmap flags.
enum : uint32_t {
    cbBuildBitmap = 1,  // draw the shared caret bitmap; without it only the geometry is computed
    cbAlternative = 2,  // the alternative caret width and colour
};

// Widths above this and marker sizes above kMaxCaretMarkerSize (settings may hold anything) are held there.
constexpr int32_t kMaxCaretWidth = 64;
constexpr int32_t kMaxCaretMarkerSize = 50;

// The geometry of the caret for the options, the caret's character format (small capitals make the caret as high
// as the full-size font) and the font; with cbBuildBitmap also the shared caret bitmap. Markers are drawn when
// the options ask for them, and always (with size 9) while the command manager's caret-marker state is set.
void BuildCaretBitmap(const TCaretOptions& options, const TCharFormatRec& caretFormat, const TCaretFontMetrics& font,
                      TCaretGeometry& geometry, uint32_t flags);

// The process-wide caret bitmap (24-bit, black where nothing is drawn), made on first use.
TBitmap& SharedCaretBitmap();
// Frees the caret bitmap and the cached marker image (shut-down).
void FreeCaretBitmap();

// What the caret asks of the command manager, installed when it exists.
struct TCaretBitmapServices {
    // The caret-marker state (markers forced on). Fallback: false.
    bool (*markerState)() = nullptr;
};
