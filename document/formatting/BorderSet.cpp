// Border sets: defaults, the interning table and the precedence of conflicting borders.
#include "document/formatting/BorderSet.h"

#include <algorithm>
#include <cstring>

#include "document/tables/TableRow.h"

namespace {

// As a signed 32-bit value this is negative (-16777216), which is why the colour comparison below
// gives automatic its own rank instead of using the number.
constexpr int32_t kAutoBorderColor = static_cast<int32_t>(0xFF000000u);

// The key and the stored record both pass through here, so a distance of 700 and one of 620 intern
// as the same set.
int32_t HeldDistance(int32_t d) {
    return std::clamp(d, 0, kMaxBorderDistance);
}

// The sides as the interning equality sees them: a side without a line is just "no line"; the inside side
// carries the top's held distance.
std::string CanonicalKey(const TBorderSetRec& set) {
    // Twenty 32-bit words without padding, so equal sides always give equal bytes.
    int32_t words[kBorderSideCount * 4];
    for (int s = 0; s < kBorderSideCount; ++s) {
        const TBorderRec& b = set.Borders[s];
        int32_t* w = words + s * 4;
        // Only kNoBorderLine collapses; an undefined style keeps its width, colour and distance in
        // the key.
        if (b.Style == kNoBorderLine) {
            w[0] = kNoBorderLine;
            w[1] = w[2] = w[3] = 0;
        } else {
            w[0] = b.Style;
            w[1] = b.Width;
            w[2] = b.Color;
            // The inside side's own distance never counts. The top's does even when the top has no
            // line: top 700 with a lined inside at 20 puts 620 here.
            w[3] = HeldDistance(s == bdInside ? set.Borders[bdTop].Distance : b.Distance);
        }
    }
    // The length is explicit because the words contain zero bytes, which would otherwise end the
    // string early.
    return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

// Never answers 0, so callers must rule out equality first.
int Sign(bool aWins) {
    return aWins ? 1 : -1;
}

}  // namespace

void InitBorderSet(TBorderSetRec& set) {
    static const int32_t kDistances[kBorderSideCount] = {80, 20, 80, 20, 20};
    for (int s = 0; s < kBorderSideCount; ++s)
        set.Borders[s] = TBorderRec{0, kNoBorderLine, kAutoBorderColor, kDistances[s]};
}

bool HasBorderLines(const TBorderSetRec& set) {
    for (const TBorderRec& b : set.Borders)
        if (b.Style != kNoBorderLine && b.Style != kUndefinedBorderStyle) return true;
    return false;
}

TBorderSetTable::TBorderSetTable(int maxIndex) : maxIndex_(std::clamp(maxIndex, 1, kMaxIndex)) {
    TBorderSetRec none;
    InitBorderSet(none);
    // Record and key are entered together, so a set without lines interns to 0 whatever widths,
    // colours or distances it carries.
    records_.push_back(none);
    index_.emplace(CanonicalKey(none), 0);
}

// A lookup by canonical form answers what a scan from record 0 would: no two records share one.
int32_t TBorderSetTable::Intern(const TBorderSetRec& set) {
    std::string key = CanonicalKey(set);
    const auto found = index_.find(key);
    if (found != index_.end()) return found->second;
    // Tested only after the lookup: a full table still answers for sets it already holds.
    if (IsFull()) {
        ++refused_;
        return 0;
    }
    TBorderSetRec stored = set;
    for (int s = 0; s < bdInside; ++s) stored.Borders[s].Distance = HeldDistance(stored.Borders[s].Distance);
    // Must follow the loop, which has by then held the top's distance. The stored record thus
    // yields the same key as the set passed in.
    stored.Borders[bdInside].Distance = stored.Borders[bdTop].Distance;
    records_.push_back(stored);
    const int32_t index = Count() - 1;
    index_.emplace(std::move(key), index);
    return index;
}

const char* TBorderSetTable::BrokenInvariant() const {
    if (records_.empty()) return "TBorderSetTable: records_ never empty";
    TBorderSetRec none;
    InitBorderSet(none);
    if (std::memcmp(&records_[0], &none, sizeof none) != 0) return "TBorderSetTable: record 0 is InitBorderSet's";
    if (Count() > maxIndex_ + 1) return "TBorderSetTable: at most maxIndex_ + 1 records";
    // With equal sizes, and each record finding its own index below, the map can have neither
    // stray entries nor two records sharing a key.
    if (index_.size() != records_.size()) return "TBorderSetTable: index_ holds one entry per record";
    for (int32_t i = 0; i < Count(); ++i) {
        const auto found = index_.find(CanonicalKey(records_[i]));
        if (found == index_.end() || found->second != i)
            return "TBorderSetTable: index_ maps each record's canonical form to its index";
    }
    return nullptr;
}

const TBorderSetRec* TBorderSetTable::Get(int32_t index) const {
    // Index 0 can stand in because the constructor adds record 0 and nothing removes it.
    if (index < 0 || index >= Count()) index = 0;
    return &records_[static_cast<size_t>(index)];
}

TBorderSetTable& BorderSetTable() {
    static TBorderSetTable table;
    return table;
}

int32_t InternBorderSet(const TBorderSetRec& set) {
    return BorderSetTable().Intern(set);
}

const TBorderSetRec* GetBorderSet(int32_t index) {
    return BorderSetTable().Get(index);
}

// Each step decides only what the earlier ones left equal, so exchanging the borders negates every answer.
int CompareBorderPrecedence(const TBorderRec& a, const TBorderRec& b, const uint8_t* cellFlagsA,
                            const uint8_t* cellFlagsB) {
    const bool undefA = a.Style == kUndefinedBorderStyle, undefB = b.Style == kUndefinedBorderStyle;
    // Two undefined styles tie without a look at width or colour.
    if (undefA || undefB) return undefA == undefB ? 0 : Sign(undefB);
    if (a.Style != b.Style) {
        // The styles differ here, so at most one is single: a single line of width 5 beats another
        // style of width 60.
        if (a.Style == kSingleBorderLine || b.Style == kSingleBorderLine) return Sign(a.Style == kSingleBorderLine);
        // Must precede the width test, or a side without a line but with a large leftover width
        // would beat a real line.
        if (a.Style == kNoBorderLine || b.Style == kNoBorderLine) return Sign(b.Style == kNoBorderLine);
    } else if (a.Style == kNoBorderLine) {
        return 0;
    }
    if (a.Width != b.Width) return Sign(a.Width > b.Width);
    if (a.Style != b.Style) return Sign(a.Style < b.Style);
    // Only the first byte of each flag array is read.
    if (cellFlagsA && cellFlagsB && cellFlagsA[0] != cellFlagsB[0]) {
        if (cellFlagsA[0] == 0 || cellFlagsB[0] == 0) return Sign(cellFlagsA[0] == 0);
        return Sign(cellFlagsA[0] < cellFlagsB[0]);
    }
    // Distance takes no part, so borders differing only in distance tie.
    if (a.Color == b.Color) return 0;
    // Automatic becomes -1, just below black (0), so black wins over automatic.
    const int64_t colorA = a.Color == kAutoBorderColor ? -1 : static_cast<int64_t>(a.Color);
    const int64_t colorB = b.Color == kAutoBorderColor ? -1 : static_cast<int64_t>(b.Color);
    // Reached as a tie when one colour is automatic and the other is itself stored as -1.
    if (colorA == colorB) return 0;
    return Sign(colorB < colorA);
}

int CompareBorderPrecedence(const TCellBorder& a, const TCellBorder& b, const uint8_t* cellFlagsA,
                            const uint8_t* cellFlagsB) {
    // The initialisers are positional and must follow TBorderRec's field order: width, style,
    // colour, distance.
    const TBorderRec ra{a.Width, a.Style, a.Color, a.Distance};
    const TBorderRec rb{b.Width, b.Style, b.Color, b.Distance};
    return CompareBorderPrecedence(ra, rb, cellFlagsA, cellFlagsB);
}
