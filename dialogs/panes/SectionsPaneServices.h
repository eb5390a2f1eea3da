// What the sections pane asks of the program above it. Each entry is null until installed; the fallback is named
// beside it.
#pragma once
#include "foundation/Seam.h"

class TDoc;
class TField;
class TSection;

struct TSectionsPaneServices {
    // A header or footer story no page of the document shows, laid out on pages with the section's settings in
    // a separate window; returns once the window has closed. Fallback: nothing shows.
    void (*previewHeaderFooter)(TDoc& doc, const TSection& section, TField* story) = nullptr;
};
