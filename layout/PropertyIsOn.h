// A format property that is set and not off.
#pragma once
#include <cstdint>

bool IsOn(int32_t property);
