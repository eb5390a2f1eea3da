// What the line decorations ask of the writing tools, the outline view and the document window: the on-demand
// spell check, the spellchecker's modes, the reading mode, collapsible headings and the outline-button paragraph.
// Each installs its answer when it is built; until then the fallbacks named below hold.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;

struct TLineDecorationServices {
    // The document is shown in its plain-reading mode. Fallback: false.
    bool (*readingMode)(TDoc& doc) = nullptr;
    // The document prints field shading. Fallback: false.
    bool (*printsFieldShading)(TDoc& doc) = nullptr;
    // The paragraph is a heading whose text below can be collapsed. Fallback: false (no outline buttons).
    bool (*isCollapsibleHeading)(TDoc& doc, int32_t parIndex) = nullptr;
    // The process-wide outline-button size in pixels. Fallback: 9 at 96 dots per inch, scaled to the screen
    // (fraction dropped) and made odd.
    int32_t (*outlineButtonSize)() = nullptr;
};

// The section-break and break captions of the formatting marks: page break 0, column break 1, a section break
// its break kind + 2; nil outside 0 to 5.
const char* BreakCaption(int index);
