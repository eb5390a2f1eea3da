// The word lists linked into the program as "TXT" resources.
#include "foundation/strings/TxtResources.h"

#include <algorithm>
#include <cstring>

#include "foundation/program/Resources.h"

namespace {

// Cuts resource text into lines or comma items and restores entries whose start was replaced by a
// code for the characters they share with their predecessor. Expansion runs front to back, because
// each entry builds on the already expanded one before it. LoadTxtResource returns its lines still
// coded, so a caller with a coded list passes them on to ExpandFrontCodedList.
bool IsFrontCodePrefix(const std::string& column) {
    return !column.empty() && static_cast<unsigned char>(column[0]) >= 14 && static_cast<unsigned char>(column[0]) <= 31;
}

// The column must not be empty and must start with a code, which callers check through
// IsFrontCodePrefix. Code 16 gives n = 3, so after "table" the rest "let" becomes "tablet"; a
// previous column shorter than n is taken whole.
std::string ExpandFrontCodedColumn(const std::string& column, const std::string& previous) {
    const size_t n = static_cast<unsigned char>(column[0]) - 13u;
    return previous.substr(0, std::min(n, previous.size())) + column.substr(1);
}

}  // namespace

std::vector<std::string> SplitNonEmpty(const std::string& text, const char* separators) {
    std::vector<std::string> items;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find_first_of(separators, at);
        if (end == std::string::npos) end = text.size();
        if (end > at) items.push_back(text.substr(at, end - at));
        // Without a further separator end is the text's size, so this steps past it and ends the
        // loop.
        at = end + 1;
    }
    return items;
}

std::vector<std::string> LoadTxtResource(const std::string& name) {
    const TResourceBlock res = LoadRawResource(name.c_str(), "TXT");
    if (!res.Found()) return {};
    const auto* text = reinterpret_cast<const char*>(res.data);
    const void* zero = std::memchr(text, 0, res.size);
    const size_t size = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : res.size;
    return SplitNonEmpty(std::string(text, size), "\r\n");
}

void ExpandFrontCodedList(std::vector<std::string>& lines) {
    std::string first, second;
    for (auto& line : lines) {
        const size_t tab = line.find('\t');
        std::string a = line.substr(0, tab);
        std::string b = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        if (IsFrontCodePrefix(a)) a = ExpandFrontCodedColumn(a, first);
        if (IsFrontCodePrefix(b)) b = ExpandFrontCodedColumn(b, second);
        line = tab == std::string::npos ? a : a + '\t' + b;
        first = std::move(a);
        // A line without a TAB leaves this empty, so a code in the next line's second column
        // copies nothing.
        second = std::move(b);
    }
}

std::vector<std::string> ExpandFrontCodedCommaList(const std::string& text) {
    std::vector<std::string> items;
    std::string previous;
    for (std::string item : SplitNonEmpty(text, ",")) {
        if (IsFrontCodePrefix(item)) item = ExpandFrontCodedColumn(item, previous);
        // Copied before the move below gives the string away.
        previous = item;
        items.push_back(std::move(item));
    }
    return items;
}
