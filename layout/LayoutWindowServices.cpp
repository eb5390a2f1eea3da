// The fallbacks of the document window's answers.
#include "layout/LayoutWindowServices.h"

#include <windows.h>

#include <algorithm>

TRect WindowDocumentArea(TDoc& doc) {
    const TLayoutWindowServices& window = Answers<TLayoutWindowServices>();
    TRect area{};
    if (window.clientArea) {
        // A clientArea that answers false may already have written to area, so it is emptied
        // again; clientSize is not tried in that case.
        if (!window.clientArea(doc, area)) area = TRect{};
    } else {
        int32_t width = 0, height = 0;
        // Negative sizes are raised to 0: -5 by 300 gives 0,0,0,300.
        if (window.clientSize && window.clientSize(doc, false, width, height))
            area = TRect{0, 0, std::max(width, 0), std::max(height, 0)};
    }
    return area;
}

void ClientSize(TDoc& doc, int32_t& width, int32_t& height) {
    width = height = 0;
    const auto size = Answers<TLayoutWindowServices>().clientSize;
    // Zeroed again because a failing clientSize may have written one of them; negative sizes pass
    // through here.
    if (!size || !size(doc, false, width, height)) width = height = 0;
}

HWND WindowOf(TDoc& doc) {
    const auto handle = Answers<TLayoutWindowServices>().windowHandle;
    return handle ? static_cast<HWND>(handle(doc)) : nullptr;
}
