// How spotlight viewing greys what lies outside the spotlit band, shared by the document window's paint and
// the Spotlight Settings dialog's preview, so that the preview shows the dimming the window will.
#pragma once
#include <cstdint>
#include <functional>

#include "graphics/GraphicsTypes.h"

// The dimming level of the spotlight option's bits: 0 (none) to 4 (heavy).
int SpotlightDimLevel(uint32_t spotlightFlags);
// Every pixel of area outside band turns grey, lighter for lower levels; blur averages each pixel with its
// neighbours along the row first. row(y) gives the 32-bit pixels of row y (0x00RRGGBB).
void DimOutsideSpotlightBand(const std::function<uint32_t*(int32_t y)>& row, const TRect& area, const TRect& band,
                             int level, bool blur);
