// Typed page ranges and the page list of a print job.
#include "print/PageRanges.h"

#include <algorithm>
#include <string>

namespace {

// A number as the dialog reads it: anything that is not a whole decimal number is 0, so it fails the range
// check instead of being half read.
int64_t ItemNumber(std::string_view s) {
    if (s.empty() || s.size() > 9) return 0;
    int64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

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
        const size_t dash = item.find('-');
        const int64_t a = ItemNumber(item.substr(0, dash));
        const int64_t b = dash == std::string_view::npos ? a : ItemNumber(item.substr(dash + 1));
        if (a < 1 || a > b || b > pageCount) return false;
        ranges.push_back({static_cast<int32_t>(a - 1), static_cast<int32_t>(b - 1)});
        start = end + 1;
    }
    return true;
}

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
