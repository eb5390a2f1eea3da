// Character and paragraph formats described in words ("font: Arial, bold, left indent: 1 cm"),
// for style descriptions, the find dialog and the format panels.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/BasicColors.h"
#include "foundation/FormatRec.h"

struct TTabStopDesc {
    int32_t position;  // twips
    int kind;          // 0 left, 1 centred, 2 right, 3 decimal, 4 bar
};

struct TBorderDesc {
    bool present = false;  // false: no line on this side
    int32_t width = 0;     // twips
    TColorRef color = kAutoColor;
};

enum TListKind { lkNone, lkBulleted, lkNumbered, lkOutline };

// What a description needs from the font, colour, tab-table, border-set and list managers.
class TFormatNames {
public:
    virtual ~TFormatNames() = default;
    virtual std::string FontName(int32_t font) const = 0;
    virtual std::string ColorName(TColorRef color) const = 0;
    virtual const TCharFormatRec& DefaultCharFormat() const = 0;
    virtual std::vector<TTabStopDesc> TabStops(int32_t tabTable) const = 0;
    // Left, top, right, bottom, inside; false when the set has no borders at all.
    virtual bool Borders(int32_t borderSet, TBorderDesc (&borders)[5]) const = 0;
    virtual TListKind ListKind(int32_t list) const = 0;
};

enum : int {
    dfDefaultFontAndSize = 1,  // an undefined font or size is taken from the default character format
    dfNegativeStates = 2,      // also "not strike", "not double strike", "no tab stops"
    dfColorNumbers = 4,        // colours as "\023<colour>\023 <name>"
    dfNoBreakSpaces = 8,       // spaces inside names and lengths become non-breaking (160)
};

// The defined properties of both formats (either may be null) in words, joined by the separator;
// lengths in the current measurement unit.
std::string DescribeFormatting(const TCharFormatRec* charFormat, const TParFormatRec* parFormat,
                               std::string_view separator, int flags, const TFormatNames& names);
