// The font manager's answers to the document model, with their fallbacks.
#include "document/fonts/FontQueries.h"

#include "foundation/FormatRec.h"

namespace {}

bool FontsOfSameFaceGroup(int32_t fontA, int32_t fontB) {
    if (fontA == kUndefined || fontB == kUndefined) return false;
    if (fontA == fontB) return true;
    return Answers<TFontServices>().sameFaceGroup && Answers<TFontServices>().sameFaceGroup(fontA, fontB);
}

uint8_t FontCharset(int32_t font) {
    return Answers<TFontServices>().charset ? Answers<TFontServices>().charset(font) : 0;
}
