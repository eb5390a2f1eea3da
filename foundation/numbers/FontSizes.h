// The standard font sizes offered for stepping and by the size lists, in half-points.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t kMinFontSize = 2;     // half-points
constexpr int32_t kMaxFontSize = 2000;

// 8 to 72 points in the usual steps, then 96 pt and 144 pt.
std::vector<int32_t> DefaultFontSizes();
// A stored list as the options keep it: sorted ascending, each size once, only kMinFontSize to kMaxFontSize; an
// empty list becomes the default one.
void NormalizeFontSizes(std::vector<int32_t>& sizes);
