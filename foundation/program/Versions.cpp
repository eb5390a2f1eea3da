// Version numbers.
#include "foundation/program/Versions.h"

namespace {

// Digits only, at most 9 of them: anything else is not a version part and counts 0.
int64_t PartValue(std::string_view part) {
    if (part.empty() || part.size() > 9) return 0;
    int64_t v = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

// 64 bits, so that a large first part cannot overflow.
int64_t VersionToNumber(std::string_view text) {
    static const int64_t kWeights[3] = {10000000, 100000, 1000};
    int64_t result = 0;
    int index = 0;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) dot = text.size();
        result += PartValue(text.substr(start, dot - start)) * (index < 3 ? kWeights[index] : 1);
        ++index;
        start = dot + 1;
    }
    return result;
}
