// Typed page ranges and the page list of a print job.
#include "print/PageRanges.h"

#include <algorithm>
#include <string>

#include "foundation/numbers/NumberFormat.h"

// Turns typed page text into checked 0-based ranges, and those ranges into the flat list of pages
// to send. Parsing strips spaces, cuts at the separators and checks both ends of an item;
// expansion then walks the ranges in order, filters them and may reverse the result.
bool ParsePageRanges(std::string_view text, int32_t pageCount, std::vector<TPageRange>& ranges) {
    ranges.clear();
    std::string compact;
    for (char c : text.substr(0, 1024))
        if (c != ' ') compact += c;
    if (compact.empty()) return true;
    size_t start = 0;
    while (start <= compact.size()) {
        size_t end = compact.find_first_of(",;", start);
        if (end == std::string::npos) end = compact.size();
        const std::string_view item(compact.data() + start, end - start);
        // Anything but digits reads as 0, so it fails the range check instead of being half read.
        const size_t dash = item.find('-');
        const int64_t a = DecimalDigitsValue(item.substr(0, dash));
        const int64_t b = dash == std::string_view::npos ? a : DecimalDigitsValue(item.substr(dash + 1));
        if (a < 1 || a > b || b > pageCount) return false;
        // "3-7" is stored as {2, 6} and "5" as {4, 4}.
        ranges.push_back({static_cast<int32_t>(a - 1), static_cast<int32_t>(b - 1)});
        start = end + 1;
    }
    return true;
}

// Index 0 is page 1, so the odd filter keeps even indexes: {0, 4} gives 0, 2, 4, or 4, 2, 0
// reversed.
std::vector<int32_t> ExpandPageList(const std::vector<TPageRange>& ranges, TPageFilter filter, bool reverse) {
    std::vector<int32_t> pages;
    for (const TPageRange& r : ranges)
        for (int32_t p = r.first; p <= r.last; ++p)
            if (filter == TPageFilter::all || (filter == TPageFilter::odd && p % 2 == 0) ||
                (filter == TPageFilter::even && p % 2 == 1))
                pages.push_back(p);
    if (reverse) std::reverse(pages.begin(), pages.end());
    return pages;
}
