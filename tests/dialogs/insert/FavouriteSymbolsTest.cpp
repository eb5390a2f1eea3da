// The favourite symbols: the stored lines taken or skipped, adding without doubles, and the selection after
// a removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/insert/FavouriteSymbols.h"
#include "foundation/strings/StringList.h"

namespace {

// Checks the favourites list through its own interface: stored lines go in through Load and come
// back through Save, and Add and Delete answer with the row to select. This helper copies a string
// list into a vector so that a whole list can be compared at once, order included.
std::vector<std::string> Lines(const TStrings& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

}  // namespace

TEST(FavouriteSymbols, LoadTakesOnlyTwoFieldLinesWithAFontAndACodeFrom32To65535) {
    TStringList stored;
    // Covers both ends of the code range, 31 against 32 and 70000 against 65535, besides a missing
    // font, a code that is no number and a third field. "0169" is read as decimal and saved
    // without its zero.
    for (const char* line : {"Symbol\t65", "one field", "\t66", "Arial\t70000", "Arial\t31", "Arial\t32",
                             "Arial\t65535", "Arial\tx", "Arial\t-40", "Arial\t65\textra", "", "Wingdings\t0169",
                             "Times New Roman\t169"})
        stored.Add(line);
    TFavouriteSymbols favourites;
    favourites.Load(stored);
    TStringList saved;
    favourites.Save(saved);
    // The lines that remain keep their stored order. Code 169 stays twice because the fonts
    // differ.
    EXPECT_EQ(Lines(saved), (std::vector<std::string>{"Symbol\t65", "Arial\t32", "Arial\t65535", "Wingdings\t169",
                                                       "Times New Roman\t169"}));
    EXPECT_EQ(favourites[3].font, "Wingdings");
    EXPECT_EQ(favourites[3].code, 169);
}

TEST(FavouriteSymbols, AddingASymbolAlreadyThereInTheSameFontOnlyFindsIt) {
    TFavouriteSymbols favourites;
    EXPECT_EQ(favourites.Add("Symbol", 65), 0);
    EXPECT_EQ(favourites.Add("Arial", 65), 1);
    // Font names match whatever their case, so this finds row 0 and adds nothing.
    EXPECT_EQ(favourites.Add("symbol", 65), 0);
    EXPECT_EQ(favourites.Add("Symbol", 66), 2);
    EXPECT_EQ(favourites.Count(), 3);
}

TEST(FavouriteSymbols, DeletingSelectsTheNextOrTheLastAndNoneWhenEmpty) {
    TFavouriteSymbols favourites;
    for (uint16_t code : {65, 66, 67}) favourites.Add("Symbol", code);
    EXPECT_EQ(favourites.Delete(1), 1);  // 67 moved into its place
    EXPECT_EQ(favourites[1].code, 67);
    EXPECT_EQ(favourites.Delete(1), 0);  // the last one went: the new last
    // One symbol is left, so the answer is its row, 0, and the count stays 1.
    EXPECT_EQ(favourites.Delete(5), 0);  // outside the list: nothing goes
    EXPECT_EQ(favourites.Count(), 1);
    EXPECT_EQ(favourites.Delete(0), -1);
    EXPECT_EQ(favourites.Count(), 0);
}
