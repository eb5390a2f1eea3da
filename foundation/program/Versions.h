// Program version texts as comparable numbers.
#pragma once
#include <cstdint>
#include <string_view>

// "a.b.c.d" as a * 10^7 + b * 10^5 + c * 10^3 + d; further parts add their value; a part that is
// not a number counts 0, and an empty text gives 0.
int64_t VersionToNumber(std::string_view text);
