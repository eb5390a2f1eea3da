// The names DescribeFormatting needs, answered from the colour manager, the tab manager and the border sets;
// font names and list kinds come from their managers through a seam (TFormatNameServices).
#pragma once
#include <cstdint>
#include <string>

#include "foundation/numbers/DescribeFormatting.h"
#include "foundation/Seam.h"

// Installed by the model's start-up (InitDocumentEngine) with the font manager's names and the list definitions'
// kinds; until then a font has no name (empty) and a list is of no kind.
struct TFormatNameServices {
    std::string (*fontName)(int32_t font) = nullptr;
    TListKind (*listKind)(int32_t list) = nullptr;
};

class TDocFormatNames : public TFormatNames {
public:
    std::string FontName(int32_t font) const override;
    // TColorManager::GetColorName.
    std::string ColorName(TColorRef color) const override;
    // The engine's default character format.
    const TCharFormatRec& DefaultCharFormat() const override;
    // The stops of the interned tab table, bar tabs included; none for an unknown index.
    std::vector<TTabStopDesc> TabStops(int32_t tabTable) const override;
    // The sides of the interned border set; false when no side has a line.
    bool Borders(int32_t borderSet, TBorderDesc (&borders)[5]) const override;
    TListKind ListKind(int32_t list) const override;
};

// The process-wide instance.
const TFormatNames& DocFormatNames();
