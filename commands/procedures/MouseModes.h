// The main window's mouse modes, commands 700 to 706 (700 + the mode; a mode's own command again returns to the
// plain pointer). Entering the Format Brush picks the format at the caret or of the selection; entering
// Highlight or Font color over a selection colours it at once. The window's part (its mode byte, the pointer
// over the document, the command controls) comes through TMouseModeServices, which the main window installs.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;

struct TMouseModeServices {
    // Sets the main window's mouse mode; the pointer over the document follows. Fallback: commands 700 to 706
    // are not handled (they stay disabled).
    void (*setMouseMode)(uint8_t mode) = nullptr;
};

// The selection holds a paragraph mark: some range spans two paragraphs or reaches its paragraph's end.
bool SelectionIsWholeParagraphs(const TDoc& doc);
// The Format Brush takes doc's current character format and, for whole paragraphs, its paragraph format; a
// table-cell selection adds its rows, each with the picked cells in selection order.
void LoadFormatBrushFromDoc(const TDoc& doc);
// The style chosen in the Style box while the brush is on: the brush carries that style of doc alone (none for
// -1 or an index doc lacks).
void SetFormatBrushStyle(TDoc& doc, int32_t styleIndex);
// Commands 700..706 on doc (nil when no document is open).
void ToggleMouseMode(TDoc* doc, int32_t id);
