// The stored list is the user's data and may have been edited by hand: a line is taken only when both its
// fields make sense, so a broken line never shows as an empty cell or a character outside the grid's codes.
#include "dialogs/insert/FavouriteSymbols.h"

#include <algorithm>

#include "dialogs/insert/SymbolCodes.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"

void TFavouriteSymbols::Load(const TStrings& lines) {
    items_.clear();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || line.find('\t', tab + 1) != std::string::npos) continue;
        const std::optional<int32_t> code = ParseSymbolCode(line.substr(tab + 1), false);
        if (!code || *code < 32 || *code > 0xFFFF) continue;
        items_.push_back({line.substr(0, tab), static_cast<uint16_t>(*code)});
    }
}

void TFavouriteSymbols::Save(TStrings& lines) const {
    lines.Clear();
    for (const TFavouriteSymbol& item : items_) lines.Add(item.font + '\t' + std::to_string(item.code));
}

int TFavouriteSymbols::IndexOf(const std::string& font, uint16_t code) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].code == code && SameTextLoc(items_[i].font, font)) return static_cast<int>(i);
    return -1;
}

int TFavouriteSymbols::Add(const std::string& font, uint16_t code) {
    const int found = IndexOf(font, code);
    if (found >= 0) return found;
    items_.push_back({font, code});
    return Count() - 1;
}

int TFavouriteSymbols::Delete(int index) {
    if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
    if (items_.empty()) return -1;
    return std::clamp(index, 0, Count() - 1);
}
