// The find format record.
#include "tools/find/FindFormat.h"

#include <algorithm>
#include <iterator>

#include "document/formatting/FormatOps.h"

void ClearFindFormat(TFindFormat& format) {
    std::fill(std::begin(format.charFormat.v), std::end(format.charFormat.v), kUndefined);
    format.parFormat = UndefinedParFormat;
    format.styleName.clear();
}

bool HasParagraphCriteria(const TFindFormat& format) {
    return !format.styleName.empty() || !IsParFormatClear(format.parFormat);
}

bool IsFindFormatEmpty(const TFindFormat& format) {
    return !HasParagraphCriteria(format) &&
           std::all_of(std::begin(format.charFormat.v), std::end(format.charFormat.v),
                       [](int32_t v) { return v == kUndefined; });
}
