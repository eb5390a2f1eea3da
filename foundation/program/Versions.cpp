// Version numbers.
#include "foundation/program/Versions.h"

#include "foundation/numbers/NumberFormat.h"

// 64 bits, so that a large first part cannot overflow.
int64_t VersionToNumber(std::string_view text) {
    static const int64_t kWeights[3] = {10000000, 100000, 1000};
    int64_t result = 0;
    int index = 0;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) dot = text.size();
        result += DecimalDigitsValue(text.substr(start, dot - start)) * (index < 3 ? kWeights[index] : 1);
        ++index;
        start = dot + 1;
    }
    return result;
}
