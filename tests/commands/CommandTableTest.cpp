// The compiled command table read back: names, categories, hot keys and reasons.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandTables.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/program/Resources.h"

namespace {
// The rows of one section of the table's source text, as the test's own copy of the resource, split at tabs.
std::vector<std::vector<std::string>> SourceRows(const std::string& section) {
    // Walks the text once, remembers the latest section heading and keeps only the rows under the
    // one asked for. A missing resource gives no rows, so callers have to check the number of rows
    // before they loop, or their loops would pass without testing anything.
    TResourceBlock block = LoadRawResource("COMMANDTABLE", "COMMANDTEXT");
    std::vector<std::vector<std::string>> rows;
    if (!block.Found()) return rows;
    // The length comes from block.size, so the text needs no terminating zero.
    std::istringstream in(std::string(reinterpret_cast<const char*>(block.data), block.size));
    std::string line, current;
    while (std::getline(in, line)) {
        // Lines ending in CR LF would otherwise leave the CR in the last cell and spoil the
        // comparison of names.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // The heading is kept with its brackets, so callers must pass "[commands]" and not
            // "commands".
            current = line;
            continue;
        }
        if (current != section) continue;
        std::vector<std::string>& fields = rows.emplace_back();
        std::istringstream cells(line);
        // getline yields no cell after a trailing tab: a row ending in an empty name comes out one
        // field shorter, which is why SourceNames checks the size before it reads the third field.
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    }
    return rows;
}

// The listed commands: id -> name (empty for run-time names).
std::map<int32_t, std::string> SourceNames() {
    std::map<int32_t, std::string> names;
    // The first cell is the identifier and the third the name. An identifier listed twice would
    // overwrite its earlier entry and show up as a wrong total in the test that counts them.
    for (const auto& row : SourceRows("[commands]")) names[std::stoi(row.at(0))] = row.size() > 2 ? row[2] : "";
    return names;
}

// The identifiers the code names beside the listed commands: id -> symbol.
std::map<int32_t, std::string> SourceIdentifiers() {
    std::map<int32_t, std::string> ids;
    for (const auto& row : SourceRows("[identifiers]")) ids[std::stoi(row.at(0))] = row.at(1);
    return ids;
}

// The first identifier of the family range an identifier lies in, or 0.
int32_t FamilyOf(int32_t id) {
    const int32_t families[][2] = {
        {kCmdFirstFile, kCmdLastFile},         {kCmdFirstEdit, kCmdLastEdit},
        {kCmdFirstView, kCmdLastView},         {kCmdFirstParagraph, kCmdLastParagraph},
        {kCmdFirstFont, kCmdLastFont},         {kCmdFirstObject, kCmdLastObject},
        {kCmdFirstWindow, kCmdLastWindow},     {kCmdFirstHelp, kCmdLastHelp},
        {kCmdFirstFileData, kCmdLastFileData}, {kCmdFirstEditData, kCmdLastEditData},
        {kCmdFirstViewData, kCmdLastViewData}, {kCmdFirstParagraphData, kCmdLastParagraphData},
        {kCmdFirstFontData, kCmdLastFontData}, {kCmdFirstObjectData, kCmdLastObjectData},
    };
    // Both ends belong to a range. Plain and data commands of one family are separate pairs, so
    // they count as different families here.
    for (const auto& f : families)
        if (id >= f[0] && id <= f[1]) return f[0];
    return 0;
}
}  // namespace

TEST(CommandTableTest, EveryNamedRowReadsBackFromTheCompiledNames) {
    TResourceBlock hints = LoadRawResource("COMMANDHINTS", "COMMANDHINTS");
    ASSERT_TRUE(hints.Found());
    std::map<int32_t, std::string> source = SourceNames();
    // Stops the test if the source text could not be read, since the loop below would pass on an
    // empty map.
    ASSERT_EQ(551u, source.size());  // 548 named and three named at run time
    int named = 0;
    for (const auto& [id, name] : source) {
        // Holds for the three run-time names as well: they are empty in the source and the lookup
        // finds nothing.
        EXPECT_EQ(name, LookupPackedString(hints, id)) << id;
        if (!name.empty()) ++named;
    }
    EXPECT_EQ(548, named);
    // The loop finds missing or wrong names; this total also finds stored names that the source
    // does not list.
    EXPECT_EQ(548, PackedStringCount(hints));
}

TEST(CommandTableTest, NamesOfTellingIdentifiers) {
    struct Case {
        int32_t id;
        const char* name;
    };
    // The negative of a valid identifier is unknown too: 180 is Save, -180 is not. In 9520 the %s
    // stays as stored, because GetCommandHint is given no style name to fill in.
    const Case cases[] = {
        {100, "Create a new document"},  {kCmdSaveDocument, "Save document"},
        {3025, "Insert Em Space"},       {3440, "Append to Derodi Zori"},
        {4537, "New bookmark"},  // a second identifier of 4531
        {5301, "New index entry"},       {9520, "Associate style \"%s\" with highlighted list format"},
        {90113, "Activate document #9"}, {150101, "Toolbar row break"},
        {212200, "Font size"},           {4230, "Find"},
        {4228, "Unknown command"},  // between two stored identifiers
        {0, "Unknown command"},          {-180, "Unknown command"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, CommandManager().GetCommandHint(c.id, false, false, false)) << c.id;
    // With the last argument true, a caller can tell an unknown command by the empty text.
    EXPECT_EQ("", CommandManager().GetCommandHint(4228, false, false, true));
}

// Naming an identifier gives it no stored name, tooltip or hot key: the compiled resources stay those of the list.
TEST(CommandTableTest, FurtherIdentifiersAreNamedOnly) {
    TResourceBlock hints = LoadRawResource("COMMANDHINTS", "COMMANDHINTS");
    TResourceBlock bodies = LoadRawResource("COMMANDEXTHINTS", "COMMANDHINTS");
    const std::map<int32_t, std::string> ids = SourceIdentifiers();
    const std::map<int32_t, std::string> listed = SourceNames();
    // Guards the loop against a section that is missing or nearly empty.
    ASSERT_GT(ids.size(), 100u);
    for (const auto& [id, symbol] : ids) {
        // The two sections must not overlap; an identifier in both would have a stored name and
        // fail the next line too.
        EXPECT_EQ(0u, listed.count(id)) << symbol;
        EXPECT_EQ("", LookupPackedString(hints, id)) << symbol;
        EXPECT_EQ("", LookupPackedString(bodies, id)) << symbol;
        EXPECT_EQ(0u, FirstDefaultHotKey(id)) << symbol;
    }
    EXPECT_EQ("NewBookmarkOnBoard", ids.at(kCmdNewBookmarkOnBoard));
    // The loop found no name stored under this identifier, yet the hint has one, so GetCommandHint
    // must take it from another command.
    EXPECT_EQ("New bookmark", CommandManager().GetCommandHint(kCmdNewBookmarkOnBoard, false, false, false));
}

// Every range of identifiers lies inside one family, so its commands run through one family's executors.
TEST(CommandTableTest, RangesLieInsideOneFamily) {
    struct Case {
        int32_t first, last;
    };
    const Case cases[] = {
        {kCmdFirstMouseTool, kCmdLastMouseTool},
        {kCmdFirstNewDocumentOfFormat, kCmdLastNewDocumentOfFormat},
        {kCmdFirstBrowseObject, kCmdLastBrowseObject},
        {kCmdFirstDateTimeFormat, kCmdLastDateTimeFormat},
        {kCmdFirstBoardPanelItem, kCmdLastBoardPanelItem},
        {kCmdFirstZoomChoice, kCmdLastZoomChoice},
        {kCmdFirstUnderline, kCmdLastUnderline},
        {kCmdFirstCellAlignment, kCmdLastCellAlignment},
        {kCmdFirstActivateDocument, kCmdLastActivateDocument},
        {kCmdFirstFontData, kCmdLastFontData},
    };
    for (const Case& c : cases) {
        EXPECT_LE(c.first, c.last) << c.first;
        // Without this check, a range lying wholly outside the families would pass the next
        // comparison as 0 == 0.
        EXPECT_NE(0, FamilyOf(c.first)) << c.first;
        EXPECT_EQ(FamilyOf(c.first), FamilyOf(c.last)) << c.first;
        // The last identifier is enough here, as the line above has already put both ends into one
        // family.
        EXPECT_TRUE(IsPlainCommandId(c.last) || IsDataCommandId(c.last)) << c.last;
    }
    EXPECT_EQ(kCmdFind4230, kCmdFirstBrowseObject);  // the browse objects start with Find
    EXPECT_EQ(kCmdTable, kCmdLastBrowseObject);
}

TEST(CommandTableTest, IdentifiersNamedAtRunTimeHaveNoStoredName) {
    TResourceBlock hints = LoadRawResource("COMMANDHINTS", "COMMANDHINTS");
    // Nothing is stored for these three, so the texts below must be put together by
    // GetCommandHint.
    for (int32_t id : {660, 4225, 4226}) EXPECT_EQ("", LookupPackedString(hints, id)) << id;
    EXPECT_EQ("Install to removable drive", CommandManager().GetCommandHint(660, false, false, false));
    {
        // The browse names follow the browse object of the options.
        TOptionsScope options;
        // Browse object 0 is the find one, which gives "Previous find" and "Next find".
        Options().internal.navObjType = 0;
        // The snapshot may still hold the earlier browse object, so it is dropped before the names
        // are asked for.
        InvalidateCommandContext();
        EXPECT_EQ("Previous find", CommandManager().GetCommandHint(4225, false, false, false));
        EXPECT_EQ("Next find", CommandManager().GetCommandHint(4226, false, false, false));
    }
    // Dropped once more after the scope has ended, so that no later test sees a snapshot filled
    // under the changed options.
    InvalidateCommandContext();
}

TEST(CommandTableTest, TooltipBodiesAreThe419Listed) {
    TResourceBlock bodies = LoadRawResource("COMMANDEXTHINTS", "COMMANDHINTS");
    ASSERT_TRUE(bodies.Found());
    EXPECT_EQ(419, PackedStringCount(bodies));
    // The stored body still carries its help topic after the number sign; ExtractHelpTopic cuts it
    // off when a tooltip is built.
    EXPECT_EQ("Navigates to the next potential misspelling after the current cursor location.#228000",
              LookupPackedString(bodies, 845));
    std::string fontSize = LookupPackedString(bodies, 212200);
    // The % is stored as a placeholder for the decimal separator of the locale, so the raw text
    // must still contain it.
    EXPECT_NE(std::string::npos, fontSize.find("e.g. ^b8%5^d or ^b10%5^d."));
    // A body is optional: 4537 and 660 do have a name to show, but no longer text.
    for (int32_t id : {3000, 4537, 660}) EXPECT_EQ("", LookupPackedString(bodies, id)) << id;
    // No user-visible text names the clipboard collector by its old name.
    for (int32_t id : {3440, 3445, 3460, 3480, 3485, 6400})
        EXPECT_EQ(std::string::npos, LookupPackedString(bodies, id).find("Ravizo")) << id;
}

TEST(CommandTableTest, CategoriesKeepTheirStoredNumbersAndListOrder) {
    struct Case {
        int index;
        int32_t stored;
        const char* name;
        int count;
        int32_t first;
    };
    // The index is the position in the list, while the stored number is a separate key that need
    // not follow it: index 13 is stored as 28, index 29 as 25. A \r inside a name is a line break.
    const Case cases[] = {
        {0, 1, "File", 41, 100},       {1, 2, "Edit", 65, 3840},        {7, 8, "Custom 1", 0, 0},
        {12, 13, "Table of\rContents", 7, 4601}, {13, 28, "Index", 6, 5330}, {21, 29, "Horizontal\rLine", 3, 15110},
        {29, 25, "Print\rPreview", 2, 703}, {31, 27, "Document Bar", 0, 0},
    };
    for (const Case& c : cases) {
        const TCommandCategory& category = CommandCategory(c.index);
        EXPECT_EQ(c.stored, category.storedNumber) << c.index;
        EXPECT_STREQ(c.name, category.name) << c.index;
        EXPECT_EQ(c.count, category.count) << c.index;
        // For an empty category, such as "Custom 1", the first entry is already the closing zero,
        // hence the expected 0.
        EXPECT_EQ(c.first, category.ids[0]) << c.index;
        // Each list ends with a zero after its last command, so it can be walked without the
        // count.
        EXPECT_EQ(0, category.ids[category.count]) << c.index;
        // ToolbarIndexOfNumber undoes storedNumber: 28 leads back to index 13.
        EXPECT_EQ(c.index, ToolbarIndexOfNumber(c.stored));
    }
    // 255 means that no category has that number; 0 is not in use, as "File" at index 0 is stored
    // as 1.
    EXPECT_EQ(255, ToolbarIndexOfNumber(33));
    EXPECT_EQ(255, ToolbarIndexOfNumber(0));
    EXPECT_STREQ("All Commands", ExtraCategoryName(0));
    EXPECT_STREQ("Fonts", ExtraCategoryName(1));
}

TEST(CommandTableTest, HotKeyTableHoldsTheBuiltInKeysAscendingByCommand) {
    TResourceBlock table = LoadRawResource("HOTKEYTABLE", "HOTKEYTABLE");
    ASSERT_TRUE(table.Found());
    // 1344 bytes for 168 entries make 8 bytes each.
    EXPECT_EQ(1344u, table.size);
    ASSERT_EQ(168, DefaultHotKeyCount());
    std::set<uint32_t> keys;
    for (int i = 0; i < DefaultHotKeyCount(); ++i) {
        // insert reports false for a code already seen, so no key combination may stand for two
        // commands.
        EXPECT_TRUE(keys.insert(DefaultHotKeyCode(i)).second) << i;
        if (i > 0) {
            // Equal neighbours are allowed because a command can have several keys, as 180 has
            // Ctrl+S and F2. The order keeps them side by side.
            EXPECT_LE(DefaultHotKeyCommand(i - 1), DefaultHotKeyCommand(i)) << i;
        }
    }
    // The table opens with three keys that belong to command 0. FirstDefaultHotKey(0) must still
    // answer 0 below, so these entries never count as the keys of a command.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0, DefaultHotKeyCommand(i));
    struct Case {
        int32_t id;
        uint32_t code;
        const char* text;
    };
    // Read a code from its low byte: modifiers, then the key, then an optional second key.
    // 0x594B04 is 04 for Ctrl, 4B for K and 59 for Y, giving "Ctrl+K, Y"; in 0x304B05 the 05 is
    // Ctrl plus Shift.
    const Case cases[] = {
        {100, 0x4E04, "Ctrl+N"},          {180, 0x5304, "Ctrl+S"},  // F2 is its second key
        {3280, 0x594B04, "Ctrl+K, Y"},    {6174, 0x304B05, "Ctrl+Shift+K, 0"},
        {4220, 0x0C02, "Alt+5 (NumPad)"}, {3740, 0x4104, "Ctrl+A"}, {100070, 0x7001, "Shift+F1"},
        {3000, 0x0D00, "Enter"},          {3001, 0x0D01, "Shift+Enter"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, FirstDefaultHotKey(c.id)) << c.id;
        EXPECT_EQ(c.text, HotKeyText(c.code)) << c.id;
    }
    EXPECT_EQ(0u, FirstDefaultHotKey(0));
    // A command without a built-in key gives 0, and HotKeyText turns 0 into an empty text, so the
    // two can be chained without a check.
    EXPECT_EQ(0u, FirstDefaultHotKey(3025));
    EXPECT_EQ("", HotKeyText(0));
}

// The table's reason symbols name the codes its texts are stored under.
TEST(CommandTableTest, ReasonNamesHoldTheirCodesAndTexts) {
    struct Case {
        uint8_t name;
        uint8_t code;
        const char* text;
    };
    const Case cases[] = {
        {kReasonNoActiveDocument, 0, "there is no active document"},
        {kReasonOnlyRowEnds, 8, "the selected fragment in the active document contains only \"end of row\" characters"},
        {kReasonNoMisspeltWord, 79, "no misspelt word selected"},
        {kReasonObjectsSelected, 108, "it is inapplicable to the selected objects"},
        {kReasonBlankFirstParagraph, 111,
         "the first selected paragraph is blank, or begins with a space or special character"},
    };
    for (const Case& c : cases) {
        // Ties the symbol to its number: inserting a reason in the middle would shift the later
        // codes away from their texts.
        EXPECT_EQ(c.code, c.name) << c.text;
        EXPECT_EQ(c.text, ReasonText(c.name)) << int(c.code);
    }
    // The last code is 111, so there are 112 reasons. A new one added at the end has to move this
    // line along.
    EXPECT_EQ(kReasonCount, kReasonBlankFirstParagraph + 1);  // the last symbol names the last text
}

TEST(CommandTableTest, TheReasonsReadBack) {
    struct Case {
        uint8_t code;
        const char* text;
    };
    // The texts begin in lower case because a tooltip puts them after "unavailable because". In 61
    // the %d is still unfilled, and a code without a text of its own, such as 255, reads "it is
    // not available yet".
    const Case cases[] = {
        {0, "there is no active document"},
        {3, "the current view mode is not \"Print Layout\""},
        {19, "the active document is Derodi Zori"},
        {61, "the document contains no paragraphs associated with the \"Heading 1\"..\"Heading %d\" style"},
        {108, "it is inapplicable to the selected objects"},
        {111, "the first selected paragraph is blank, or begins with a space or special character"},
        {kReasonNotAvailableYet, "it is not available yet"},
        {255, "it is not available yet"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, ReasonText(c.code)) << int(c.code);
    // A gap in the table would leave a tooltip sentence without its ending, so each code below the
    // count must have a text.
    for (int code = 0; code < kReasonCount; ++code) EXPECT_FALSE(ReasonText(static_cast<uint8_t>(code)).empty());
}
