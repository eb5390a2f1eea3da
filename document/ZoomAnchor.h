// A zoom that keeps one point of the document window still: the point, and the place of the document under it.
#pragma once
#include <cstdint>

struct TZoomAnchor {
    static constexpr int32_t kNoPage = -1;
    int32_t viewX = 0;  // the point, from the view's top left
    int32_t viewY = 0;
    int32_t page = kNoPage;  // the page under the point
    // The document place under the point at the zoom before: from that page's top left, or from the document's
    // when no page is under it.
    int32_t docX = 0;
    int32_t docY = 0;
};
