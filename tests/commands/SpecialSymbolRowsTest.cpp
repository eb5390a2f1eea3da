// The "Special Characters" rows run the commands that insert what each row shows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/procedures/Procedures.h"
#include "dialogs/insert/SpecialSymbols.h"
#include "foundation/CommandIds.h"

// A row shows the character its command types, but for the spaces and hyphens, which show a plain blank or
// hyphen for a character that has no glyph of its own.
TEST(SpecialSymbols, EachRowsCommandTypesTheCharacterItShows) {
    std::set<int32_t> commands;
    for (const TSpecSymbol& row : kSpecSymbols) {
        EXPECT_TRUE(commands.insert(row.command).second) << row.name << " repeats a command";
        const uint16_t typed = SpecialCharacterCode(row.command);
        ASSERT_NE(typed, 0) << row.name;
        if (row.code == 0x20 || row.code == 0x2D)
            EXPECT_NE(typed, row.code) << row.name;
        else
            EXPECT_EQ(typed, row.code) << row.name;
    }
    EXPECT_EQ(std::string(kSpecSymbols[0].name), "Long Dash");
    EXPECT_EQ(kSpecSymbols[21].command, kCmdInsertRightGermanQuote);
}
