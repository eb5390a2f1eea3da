// The symbol window's favourites: codes each with its own font, in the order the user added them, loaded
// from and saved to the hot-key manager's "FavSymbols" lines ("<font><TAB><decimal code>").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TStrings;

struct TFavouriteSymbol {
    std::string font;
    uint16_t code = 0;
};

class TFavouriteSymbols {
public:
    // Takes the lines that split into exactly two fields with a non-empty font and a decimal code from 32 to
    // 65535; the others are skipped.
    void Load(const TStrings& lines);
    void Save(TStrings& lines) const;

    int Count() const { return static_cast<int>(items_.size()); }
    const TFavouriteSymbol& operator[](int index) const { return items_[static_cast<size_t>(index)]; }
    // The favourite of that code in that font (font names compared without case), or -1.
    int IndexOf(const std::string& font, uint16_t code) const;
    // Appends the symbol unless it is there already; its index either way.
    int Add(const std::string& font, uint16_t code);
    // Removes the favourite and returns the one to select: the one now at its place, the last when it was
    // last, -1 when none remain. An index
    // outside the list removes nothing.
    int Delete(int index);

private:
    std::vector<TFavouriteSymbol> items_;
};
