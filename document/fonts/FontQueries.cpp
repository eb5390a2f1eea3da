// The font manager's answers to the document model, with their fallbacks.
#include "document/fonts/FontQueries.h"

#include "foundation/FormatRec.h"

namespace {
TFontServices gFontServices;
}

TFontServices SetFontServices(const TFontServices& services) {
    const TFontServices old = gFontServices;
    gFontServices = services;
    return old;
}

const TFontServices& FontServices() {
    return gFontServices;
}

bool FontsOfSameFaceGroup(int32_t fontA, int32_t fontB) {
    if (fontA == kUndefined || fontB == kUndefined) return false;
    if (fontA == fontB) return true;
    return gFontServices.sameFaceGroup && gFontServices.sameFaceGroup(fontA, fontB);
}

uint8_t FontCharset(int32_t font) {
    return gFontServices.charset ? gFontServices.charset(font) : 0;
}
