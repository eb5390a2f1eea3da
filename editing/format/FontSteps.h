// The step codes of the grow-and-shrink font operation beyond plain increments.
#pragma once
#include <cstdint>

// ± this steps the size to the neighbouring standard size; a step above it scales the size by
// (step − kStepToStandardSize) percent.
constexpr int32_t kStepToStandardSize = 2000;
