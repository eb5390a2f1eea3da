// The clip file names of saved symbols stay inside the "Symbols" folder whatever the font or row is called.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/insert/SpecialSymbols.h"
#include "dialogs/insert/SymbolClips.h"

TEST(SymbolClips, NamesGiveFontAndFiveDigitCode) {
    EXPECT_EQ(SymbolClipFileName("Arial", 65), "Arial (#00065).rtf");
    EXPECT_EQ(SymbolClipFileName("Symbol", 0xF0E5), "Symbol (#61669).rtf");
    EXPECT_EQ(SpecialSymbolClipFileName("1/4 Em Space"), "1_4 Em Space.rtf");
}

// A font name is system data: a "\", ":" or any other character a file name cannot hold must not lead the
// clip out of the folder or fail the save.
TEST(SymbolClips, EveryCharacterAFileNameCannotHoldBecomesAnUnderscore) {
    struct {
        std::string font;
        const char* expected;
    } const cases[] = {
        {"..\\..\\Windows\\evil", ".._.._Windows_evil (#00065).rtf"},
        {"C:Font", "C_Font (#00065).rtf"},
        {"A/B*C?D\"E<F>G|H", "A_B_C_D_E_F_G_H (#00065).rtf"},
        {std::string("Tab\tFont"), "Tab_Font (#00065).rtf"},
    };
    for (const auto& c : cases) {
        const std::string name = SymbolClipFileName(c.font, 65);
        EXPECT_EQ(name, c.expected) << c.font;
        EXPECT_EQ(SymbolClipPath("C:\\Clips", name), std::string("C:\\Clips\\Symbols\\") + c.expected);
    }
}

TEST(SymbolClips, EverySpecialRowGivesAPlainFileName) {
    for (const TSpecSymbol& row : kSpecSymbols) {
        const std::string name = SpecialSymbolClipFileName(row.name);
        EXPECT_EQ(name.find_first_of("\\/:*?\"<>|"), std::string::npos) << row.name;
    }
    EXPECT_EQ(SymbolClipPath("C:\\Clips\\", "x.rtf"), "C:\\Clips\\Symbols\\x.rtf");
}
