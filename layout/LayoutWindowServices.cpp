// The fallbacks of the document window's answers.
#include "layout/LayoutWindowServices.h"

#include <algorithm>

TRect WindowDocumentArea(TDoc& doc) {
    const TLayoutWindowServices& window = Answers<TLayoutWindowServices>();
    TRect area{};
    if (window.clientArea) {
        if (!window.clientArea(doc, area)) area = TRect{};
    } else {
        int32_t width = 0, height = 0;
        if (window.clientSize && window.clientSize(doc, false, width, height))
            area = TRect{0, 0, std::max(width, 0), std::max(height, 0)};
    }
    return area;
}
