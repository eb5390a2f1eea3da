// The font manager's answers to the document model, with their fallbacks.
#include "document/FontQueries.h"

#include "foundation/FormatRec.h"

namespace {
TFontQueries gFontQueries;
}

// Replaces the whole set at once; the returned one lets a caller put the earlier answers back.
TFontQueries SetFontQueries(const TFontQueries& queries) {
    const TFontQueries old = gFontQueries;
    gFontQueries = queries;
    return old;
}

bool FontsOfSameFaceGroup(int32_t fontA, int32_t fontB) {
    // Tested before equality, so two undefined fonts don't count as the same face.
    if (fontA == kUndefined || fontB == kUndefined) return false;
    if (fontA == fontB) return true;
    return gFontQueries.sameFaceGroup && gFontQueries.sameFaceGroup(fontA, fontB);
}

uint8_t FontCharset(int32_t font) {
    return gFontQueries.charset ? gFontQueries.charset(font) : 0;
}
