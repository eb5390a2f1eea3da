// The interface colour scheme: 15 colours for text marks, selection, page, margins and rulers, each either set or
// left to its default; its hexadecimal text form; the built-in fixed scheme and the process-wide current scheme.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Object.h"

constexpr int kSchemeColorCount = 15;
constexpr int32_t kUnsetSchemeColor = -1;

// The entries, by their number in the scheme.
enum TSchemeEntry : int {
    seAutoText = 0,
    seSelection = 1,
    seSpecialSymbol = 2,
    sePageBackground = 3,
    sePageMarginBorder = 4,
    seInterpageSpace = 5,
    sePageBorder = 6,
    seRulerBackground = 7,
    seRulerMargin = 8,
    seRulerCore = 9,
    seRulerText = 10,
    seRulerTab = 11,
    seRulerGrayedTab = 12,
    seRulerNewTab = 13,
    sePageMargin = 14,  // unset: the value of entry 3
};

// The defaults of unset entries: a value whose top byte is 0 is a system colour index (GetSysColor), any other
// value is an RGB colour in its low 24 bits.
extern const int32_t kDefaultSchemeColors[kSchemeColorCount];

class TColorScheme : public TObject {
public:
    TColorScheme();  // all unset

    void Assign(const TColorScheme& other);
    // The stored value of an entry: kUnsetSchemeColor, or the colour as it was set (top byte included).
    int32_t Raw(int entry) const;
    // kUnsetSchemeColor unsets the entry. Entries outside 0..14 are ignored.
    void SetRaw(int entry, int32_t value);
    bool IsSet(int entry) const { return Raw(entry) != kUnsetSchemeColor; }
    // The COLORREF an entry paints with; 0 for an entry outside 0..14.
    uint32_t GetColor(int entry) const;

    // Entries 0 up to the last set one as 8 upper-case hexadecimal digits each (FFFFFFFF for an unset entry in
    // between); empty when no entry is set.
    std::string ToHexText() const;
    // All unset, then each whole group of 8 hexadecimal digits fills the next entry, at most 15 groups.
    void ParseColors(std::string_view text);

private:
    int32_t colors_[kSchemeColorCount];  // invariant: kUnsetSchemeColor or a colour as set
};

// The constant scheme of the built-in palette (printing, and documents shown in the fixed colours).
const TColorScheme& BuiltInFixedScheme();
// The process-wide current interface scheme, set from the options; all unset at start.
TColorScheme& CurrentInterfaceScheme();
