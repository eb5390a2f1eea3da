// The find format record.
#include "tools/find/FindFormat.h"

#include "document/formatting/FormatOps.h"

// Clears a find format and tests it for emptiness; IsFindFormatEmpty builds on
// HasParagraphCriteria, so a paragraph property or style alone makes a format non-empty.
void ClearFindFormat(TFindFormat& format) {
    ClearCharFormat(format.charFormat);
    format.parFormat = UndefinedParFormat;
    format.styleName.clear();
}

bool HasParagraphCriteria(const TFindFormat& format) {
    return !format.styleName.empty() || !IsParFormatClear(format.parFormat);
}

bool IsFindFormatEmpty(const TFindFormat& format) {
    return !HasParagraphCriteria(format) && IsCharFormatClear(format.charFormat);
}
