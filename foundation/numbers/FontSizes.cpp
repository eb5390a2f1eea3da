// The standard font sizes.
#include "foundation/numbers/FontSizes.h"

#include <algorithm>

std::vector<int32_t> DefaultFontSizes() {
    return {16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 52, 56, 72, 96, 144};
}

// A stored value comes from the user's settings, so anything may be in it; a list that keeps nothing usable
// falls back to the default rather than leaving the size steps without any stop.
void NormalizeFontSizes(std::vector<int32_t>& sizes) {
    sizes.erase(std::remove_if(sizes.begin(), sizes.end(),
                               [](int32_t s) { return s < kMinFontSize || s > kMaxFontSize; }),
                sizes.end());
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    if (sizes.empty()) sizes = DefaultFontSizes();
}
