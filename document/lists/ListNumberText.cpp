// List numbers as label texts, and list levels from indents.
#include "document/lists/ListNumbering.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/fields/NumberFormats.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/numbers/NumberFormat.h"

namespace {

constexpr size_t kMaxLength = kMaxListLabelLength;

// A letter number repeats its letter once per 26: the count is cut at the label length before any text is
// made, so a start number of two thousand million costs 255 characters, not two thousand million.
std::string BoundedLetterNumber(int32_t n) {
    if (n <= 0) return {};
    const size_t count = std::min<size_t>(static_cast<size_t>((n - 1) / 26) + 1, kMaxLength);
    return std::string(count, static_cast<char>('A' + (n - 1) % 26));
}

// Roman numerals write one "M" per thousand; the thousands are cut the same way.
std::string BoundedRoman(int32_t n) {
    if (n <= 0) return {};
    const size_t thousands = std::min<size_t>(static_cast<size_t>(n / 1000), kMaxLength);
    std::string text(thousands, 'M');
    text += IntToRoman(n % 1000);
    if (text.size() > kMaxLength) text.resize(kMaxLength);
    return text;
}

// |n| without the overflow of the smallest int.
int32_t Magnitude(int32_t n) {
    return n == INT32_MIN ? INT32_MAX : std::abs(n);
}

std::string NarrowListNumber(int32_t n, int32_t format, int32_t language) {
    switch (format) {
        case nfDecimal: return std::to_string(n);
        case nfUpperRoman: return BoundedRoman(n);
        case nfLowerRoman: return LocaleLowerCase(BoundedRoman(n));
        case nfUpperLetter: return BoundedLetterNumber(n);
        case nfLowerLetter: return LocaleLowerCase(BoundedLetterNumber(n));
        case nfOrdinalNumber: return FormatOrdinalNumber(Magnitude(n), language);
        case nfCardinalText: return CardinalText(Magnitude(n), language);
        case nfOrdinalText: return OrdinalText(Magnitude(n), language);
        case nfDecimalZero: {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%.2d", n);
            return buffer;
        }
        default: return {};  // bullets, none, and codes no level should hold
    }
}

}  // namespace

std::wstring ListNumberText(int32_t n, int32_t format, int32_t language) {
    std::wstring text = CodePageToWide(NarrowListNumber(n, format, language), DefaultCodePage());
    if (text.size() > kMaxLength) text.resize(kMaxLength);
    return text;
}

bool ListLevelsFromIndents(const std::vector<int32_t>& positions, std::vector<int>& levels) {
    std::vector<int32_t> distinct = positions;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() < 2 || distinct.size() > 8) return false;
    levels.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        levels[i] =
            static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), positions[i]) - distinct.begin());
    return true;
}
