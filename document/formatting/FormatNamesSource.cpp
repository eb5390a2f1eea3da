// The document model's answers to the formatting descriptions.
#include "document/formatting/FormatNamesSource.h"

#include "document/formatting/BorderSet.h"
#include "document/colors/ColorManager.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/TabTable.h"

// Answers a formatting description's questions by passing each one to the part of the model that
// knows. Fonts and list kinds go through installed function pointers that may still be null, hence
// the test before each call. Tab stops and borders are copied out of interned tables into plain
// descriptions, so the caller holds no pointer into those tables.
std::string TDocFormatNames::FontName(int32_t font) const {
    return Answers<TFormatNameServices>().fontName ? Answers<TFormatNameServices>().fontName(font) : std::string();
}

std::string TDocFormatNames::ColorName(TColorRef color) const {
    return TColorManager::GetColorName(color);
}

const TCharFormatRec& TDocFormatNames::DefaultCharFormat() const {
    return ::DefaultCharFormat;
}

std::vector<TTabStopDesc> TDocFormatNames::TabStops(int32_t tabTable) const {
    std::vector<TTabStopDesc> stops;
    if (const TTabTable* table = TabManager().GetTable(tabTable)) {
        for (int i = 0; i < table->Count(); ++i) {
            const TTabStop s = UnpackTabStop(table->IntAt(i));
            stops.push_back(TTabStopDesc{s.position, s.kind});
        }
    }
    return stops;
}

// An index outside the table reads as set 0, which has no lines.
bool TDocFormatNames::Borders(int32_t borderSet, TBorderDesc (&borders)[5]) const {
    const TBorderSetRec& set = *GetBorderSet(borderSet);
    // This return leaves borders unwritten, so a caller must look at the result before reading the
    // array.
    if (!HasBorderLines(set)) return false;
    for (int s = 0; s < kBorderSideCount; ++s) {
        const TBorderRec& b = set.Borders[s];
        // An undefined style counts as no line; width and colour are copied all the same, so
        // present decides whether they mean anything.
        borders[s].present = b.Style != kNoBorderLine && b.Style != kUndefinedBorderStyle;
        borders[s].width = b.Width;
        borders[s].color = static_cast<TColorRef>(b.Color);
    }
    return true;
}

TListKind TDocFormatNames::ListKind(int32_t list) const {
    return Answers<TFormatNameServices>().listKind ? Answers<TFormatNameServices>().listKind(list) : lkNone;
}

const TFormatNames& DocFormatNames() {
    static const TDocFormatNames names;
    return names;
}
