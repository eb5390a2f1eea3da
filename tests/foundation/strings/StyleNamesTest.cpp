// French built-in style names to English.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StyleNames.h"

namespace {

// Lookup ignores letter case, accented capitals included, but otherwise needs the entire name: a
// trailing space, a number outside the table or a name already in English gives an empty string,
// not the input. "Normal" maps to itself, so an unchanged result can still be a match.
TEST(StyleNames, FrenchToEnglish) {
    struct TCase {
        const char* french;
        const char* english;
    };
    const TCase cases[] = {
        {"Titre 1", "Heading 1"},
        {"TITRE 1", "Heading 1"},
        {"titre tm", "TOC Title"},
        {"Légende", "Caption"},
        {"LÉGENDE", "Caption"},
        {"En-tête", "Header"},
        {"Liste à puces 3", "List Bullet 3"},
        {"Retrait corps et 1re ligne 2", "Body Text First Indent 2"},
        {"Normal centré", "Block Text"},
        {"Titre d'index", "Index Heading"},
        {"Normal", "Normal"},
        {"Titre 10", ""},
        {"Titre", "Title"},
        {"Heading 1", ""},
        {"Titre 1 ", ""},
        {"", ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(FrenchStyleNameToEnglish(c.french), c.english) << c.french;
}

TEST(StyleNames, TableHasNoDuplicates) {
    std::set<std::string> french, english;
    for (const TStyleNamePair& p : kBuiltInStyleNames) {
        // Lower-casing first catches two French names that differ only in case, which the lookup
        // could not tell apart.
        EXPECT_TRUE(french.insert(LocaleLowerCase(p.french)).second) << p.french;
        EXPECT_TRUE(english.insert(p.english).second) << p.english;
        EXPECT_EQ(FrenchStyleNameToEnglish(p.french), p.english);
    }
    // Adding a row to the table means raising this count.
    EXPECT_EQ(french.size(), 92u);
}

}  // namespace
