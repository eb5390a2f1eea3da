// Booklet order: each booklet's spreads in saddle-stitch order (last and first page outermost), then cut into
// one stream per spread position of a side, mirrored on backs so that fronts and backs line up.
#include "print/BookletOrder.h"

#include <algorithm>

namespace {

int32_t RoundUp4(int32_t n) {
    return (n + 3) / 4 * 4;
}

}  // namespace

std::vector<int32_t> BookletSlotOrder(int32_t pageCount, int32_t pagesPerSide, int32_t columns, int32_t bookletSize) {
    std::vector<int32_t> sides;
    if (pageCount <= 0 || pagesPerSide < 2 || columns < 2 || columns % 2 != 0) return sides;
    const int32_t p = pagesPerSide;
    const int32_t size = bookletSize == kMaxBookletSize ? RoundUp4(pageCount) : std::max(4, bookletSize / 4 * 4);
    std::vector<int32_t> spreads;
    for (int32_t base = 0; base < pageCount; base += size) {
        const int32_t s = std::min(size, RoundUp4(pageCount - base));
        for (int32_t i = 0; i < s / 2; ++i) {
            const int32_t outer = base + s - 1 - i, inner = base + i;
            spreads.push_back(i % 2 == 0 ? outer : inner);
            spreads.push_back(i % 2 == 0 ? inner : outer);
        }
    }
    while (spreads.size() % (2 * p) != 0) spreads.push_back(kEmptySlot);
    const int32_t streams = p / 2;
    const int32_t span = RoundUp4(std::max(4, (RoundUp4(pageCount) + streams - 1) / streams));
    const int32_t h = columns / 2;
    const int32_t sideCount = static_cast<int32_t>(spreads.size()) / p;
    auto at = [&](int32_t k) { return k < static_cast<int32_t>(spreads.size()) ? spreads[k] : kEmptySlot; };
    for (int32_t k = 0; k < sideCount; ++k)
        for (int32_t i = 0; i < streams; ++i) {
            const int32_t m = k % 2 == 0 ? i : i - i % h + h - 1 - i % h;
            sides.push_back(at(2 * k + m * span));
            sides.push_back(at(2 * k + m * span + 1));
        }
    return sides;
}
