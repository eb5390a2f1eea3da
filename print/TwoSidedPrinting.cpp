// Two-sided printing without a duplex unit: which side the printer prints and how it stacks decide the order
// of the two passes; a blank page pairs fronts and backs when the unit count is odd.
#include "print/TwoSidedPrinting.h"

#include <algorithm>

#include "foundation/strings/StringList.h"
#include "foundation/strings/TextCodecs.h"

std::string EncodeTwoSidedOptions(const TTwoSidedOptions& o) {
    return {static_cast<char>('0' + o.duplex), static_cast<char>('0' + o.binding), static_cast<char>('0' + o.stacking)};
}

TTwoSidedOptions DecodeTwoSidedOptions(const std::string& s) {
    if (s.size() < 3) return {};
    auto digit = [](char c, uint8_t max) { return static_cast<uint8_t>(c >= '0' && c - '0' <= max ? c - '0' : 0); };
    return {digit(s[0], 1), digit(s[1], 1), digit(s[2], 3)};
}

bool FindTwoSidedOptions(const std::vector<std::string>& lines, const std::string& printer, TTwoSidedOptions& o) {
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == printer) {
            o = DecodeTwoSidedOptions(lines[i + 1]);
            return true;
        }
    return false;
}

void StoreTwoSidedOptions(std::vector<std::string>& lines, const std::string& printer, const TTwoSidedOptions& o) {
    for (size_t i = 0; i + 1 < lines.size();)
        if (lines[i] == printer)
            lines.erase(lines.begin() + static_cast<ptrdiff_t>(i), lines.begin() + static_cast<ptrdiff_t>(i + 2));
        else
            i += 2;
    if (lines.size() % 2 != 0) lines.pop_back();  // a damaged tail would shift every pair after the new one
    lines.insert(lines.begin(), {printer, EncodeTwoSidedOptions(o)});
}

std::vector<std::string> TwoSidedLinesFromSetting(const std::string& stored) {
    TStringList list;
    list.SetTextStr(DecodeLineBreaks(stored));
    std::vector<std::string> lines;
    for (int i = 0; i < list.GetCount(); ++i) lines.push_back(list.Get(i));
    return lines;
}

std::string TwoSidedLinesToSetting(const std::vector<std::string>& lines) {
    TStringList list;
    for (const std::string& line : lines) list.Add(line);
    return EncodeLineBreaks(list.GetTextStr());
}

// Book binding turns backs over the long edge of a portrait sheet (vertical), tablet over the short one.
int16_t DuplexModeFor(const TTwoSidedOptions& o, bool twoSided, bool landscapeSheet) {
    constexpr int16_t kSimplex = 1, kVertical = 2, kHorizontal = 3;
    if (o.duplex != 0) {
        if (!twoSided) return kSimplex;
        const bool vertical = (o.binding == 0 && !landscapeSheet) || (o.binding == 1 && landscapeSheet);
        return vertical ? kVertical : kHorizontal;
    }
    return twoSided ? kSimplex : 0;
}

// Pass 1 prints fronts (stacking 0, 1) or backs (2, 3), first to last for 1 and 2, last to first for 0 and 3;
// pass 2 prints the other sides from the last down.
std::array<std::vector<int32_t>, 2> TwoSidedPasses(int32_t units, uint8_t stacking, int32_t copies, bool collated) {
    std::array<std::vector<int32_t>, 2> one;
    const bool backsFirst = (stacking & 2) != 0;
    const bool ascending = stacking == 1 || stacking == 2;
    const bool blankBefore = stacking == 0 || stacking == 3;
    std::vector<int32_t> first, second;
    for (int32_t u = 0; u < units; ++u) (u % 2 == (backsFirst ? 1 : 0) ? first : second).push_back(u);
    if (!ascending) std::reverse(first.begin(), first.end());
    std::reverse(second.begin(), second.end());
    if (units % 2 != 0) first.insert(blankBefore ? first.begin() : first.end(), kBlankUnit);
    one[0] = first;
    one[1] = second;
    std::array<std::vector<int32_t>, 2> passes;
    copies = std::max(1, copies);
    for (int pass = 0; pass < 2; ++pass) {
        if (collated)
            for (int32_t c = 0; c < copies; ++c)
                passes[pass].insert(passes[pass].end(), one[pass].begin(), one[pass].end());
        else
            for (int32_t u : one[pass]) passes[pass].insert(passes[pass].end(), copies, u);
    }
    return passes;
}

int32_t TwoSidedSheetCount(int32_t units) {
    return (units + 1) / 2;
}
