// The rows in the order the page lists them; the spaces and hyphens show a blank or a plain hyphen, the
// command inserts the real character.
#include "dialogs/insert/SpecialSymbols.h"

#include "foundation/CommandIds.h"

const TSpecSymbol kSpecSymbols[kSpecSymbolCount] = {
    {0x97, "Long Dash", kCmdInsertLongDash},
    {0x96, "Short Dash", kCmdInsertShortDash},
    {0x2D, "Nonbreaking Hyphen", kCmdInsertNonbreakingHyphen},
    {0x2D, "Optional Hyphen", kCmdInsertOptionalHyphen},
    {0x20, "Nonbreaking Space", kCmdInsertNonbreakingSpace},
    {0x20, "Em Space", kCmdInsertEmSpace},
    {0x20, "En Space", kCmdInsertEnSpace},
    {0x20, "1/4 Em Space", kCmdInsert14EmSpace},
    {0xA9, "Copyright", kCmdInsertCopyright},
    {0xAE, "Registered", kCmdInsertRegistered},
    {0x99, "Trademark", kCmdInsertTrademark},
    {0xA7, "Section", kCmdInsertSectionSign},
    {0xB6, "Paragraph", kCmdInsertPilcrow},
    {0x85, "Dots", kCmdInsertEllipsis},
    {0x91, "Left Quote", kCmdInsertLeftQuote},
    {0x92, "Right Quote", kCmdInsertRightQuote},
    {0x93, "Left Double Quote", kCmdInsertLeftDoubleQuote},
    {0x94, "Right Double Quote", kCmdInsertRightDoubleQuote},
    {0xAB, "Left French Quote", kCmdInsertLeftFrenchQuote},
    {0xBB, "Right French Quote", kCmdInsertRightFrenchQuote},
    {0x84, "Left German Quote", kCmdInsertLeftGermanQuote},
    {0x93, "Right German Quote", kCmdInsertRightGermanQuote},
};
