// The Format Palette's store: the built-in set, what the settings hold and what a damaged value gives, the names
// of new items and the rename rules, deleting, moving and restoring, and the brush comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/FormatPalette.h"
#include "document/Doc.h"
#include "document/fonts/FontManager.h"
#include "document/formatting/FormatOps.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/format/FormatBrush.h"
#include "foundation/OptionsScope.h"

namespace {

// Exercises the palette through its global accessor. The fixture installs Stored as the store
// service, so gStored stands in for the saved setting. FreeFormatPalette drops the current
// palette, and the next FormatPalette() call builds one from gStored, or the built-in set when
// that text is empty or unusable. A test that wants a stored palette must therefore free the old
// one and fill gStored before it touches the palette again. Changes made through the palette
// functions are read back from the same global object.
std::string gStored;
std::string Stored() {
    return gStored;
}

// Gives each test a fresh palette and an empty brush. gStored is empty at the start, so a test
// that does not fill it begins with the 22 built-in items.
class FormatPaletteTest : public testing::Test {
protected:
    void SetUp() override {
        // Freed first, because a palette left by earlier code would otherwise be used again
        // without asking the service installed below.
        FreeFormatPalette();
        gStored.clear();
        saved_ = Answers<TFormatPaletteStoreServices>();
        Install<TFormatPaletteStoreServices>({Stored});
        FormatBrushState().Clear();
    }
    void TearDown() override {
        // The test's palette goes before the saved services return, so later code does not find
        // items built from gStored.
        FreeFormatPalette();
        FormatBrushState().Clear();
        Install<TFormatPaletteStoreServices>(saved_);
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < FormatPalette().Count(); ++i) names.push_back(FormatPalette().Item(i)->Name);
        return names;
    }
    // Finds an item by its exact, case-sensitive name. The reference points into the current
    // palette, so it must not be used after FreeFormatPalette.
    static const TStyle& Named(const std::string& name) {
        for (int i = 0; i < FormatPalette().Count(); ++i)
            if (FormatPalette().Item(i)->Name == name) return *FormatPalette().Item(i);
        ADD_FAILURE() << "no item " << name;
        // ADD_FAILURE records the error but does not end the test, so some item must still be
        // returned; this needs a palette that is not empty.
        return *FormatPalette().Item(0);
    }
    TOptionsScope options_;
    TFormatPaletteStoreServices saved_;
};

// The order counts as well as the names: tests below address Bold as item 1 and Italic as item 2.
const std::vector<std::string> kBuiltInNames = {
    "No formatting", "Bold", "Italic", "Bold Italic", "Bold Red", "Underline", "Strikethrough", "Arial",
    "Verdana", "Times New Roman", "Font Size 8pt", "Font Size 10pt", "Font Size 12pt", "Font Size 14pt",
    "Condensed", "Expanded", "Internet Address", "Shadow", "Outline", "Shadow+Outline", "Embossed", "Engraved"};

TEST_F(FormatPaletteTest, TheBuiltInSetHasItsTwentyTwoItemsWithTheirProperties) {
    EXPECT_EQ(Names(), kBuiltInNames);
    EXPECT_FALSE(FormatPalette().Modified);
    struct TCase {
        const char* item;
        int prop;
        int32_t value;
    };
    // Sizes are in half points, so 12 pt is 24 and 8 pt is 16. Colours are COLORREF values with
    // red in the low byte: 0x0000FF is red and 0xFF0000 is blue.
    const TCase cases[] = {
        {"Bold", cpBold, 1},          {"Bold Red", cpColor, 0x0000FF},
        {"Font Size 12pt", cpSize, 24},  // carried in the style's own overrides
        {"Font Size 8pt", cpSize, 16},  {"Condensed", cpSpacing, -25}, {"Expanded", cpSpacing, 25},
        {"Internet Address", cpColor, 0xFF0000}, {"Embossed", cpEmboss, 1}, {"Engraved", cpEngrave, 1},
    };
    for (const TCase& c : cases) EXPECT_EQ(Named(c.item).CharFormat[c.prop], c.value) << c.item;
    // Fonts are compared by name, because the format holds an index into the font manager's list
    // rather than the name itself.
    for (const char* font : {"Arial", "Verdana", "Times New Roman"})  // Times New Roman through the overrides
        EXPECT_EQ(FontManager().GetFontEntryName(Named(font).CharFormat[cpFont]), font);
    EXPECT_NE(Named("Internet Address").CharFormat[cpUnderline], kUndefined);
    EXPECT_TRUE(IsCharFormatClear(Named("No formatting").CharFormat));
}

TEST_F(FormatPaletteTest, AStoredPaletteIsReadAndABrokenOneGivesTheBuiltInSet) {
    // One added item makes 23, so the count alone tells a palette that was read from the 22
    // built-in items used as the fallback.
    AddPaletteFormat(nullptr);
    // Taken before the loop, which frees the palette this text comes from.
    const std::string whole = FormatPalette().StoredText();
    ASSERT_FALSE(whole.empty());
    struct TCase {
        const char* what;
        std::string stored;
        size_t count;
    };
    const TCase cases[] = {
        {"the stored palette", whole, 23},
        {"nothing stored", "", 22},
        {"not RTF", "Bold;Italic", 22},
        {"cut short (a damaged chunk count)", whole.substr(0, whole.size() / 2), 22},
        {"one brace short", whole.substr(0, whole.rfind('}')), 22},
        {"RTF without items", "{\\rtf1\\ansi{\\stylesheet{Normal;}}\\par}", 22},
    };
    for (const TCase& c : cases) {
        // The order matters: the accessor in the next check loads the palette, so the old one must
        // be gone and gStored set by then.
        FreeFormatPalette();
        gStored = c.stored;
        EXPECT_EQ(static_cast<size_t>(FormatPalette().Count()), c.count) << c.what;
        // A palette read from the store counts as modified although nothing was changed in this
        // round; the built-in fallback does not.
        EXPECT_EQ(FormatPalette().Modified, c.count == 23) << c.what;
    }
}

TEST_F(FormatPaletteTest, AnItemsFormatsNameAndHotKeyComeBackFromTheStoredText) {
    TCharFormatRec bold;
    // Clearing first leaves the other properties undefined, so the item carries just the bold and
    // the size set below.
    ClearCharFormat(bold);
    bold[cpBold] = 1;
    // 36 half points, which is 18 pt.
    bold[cpSize] = 36;
    const int added = AddPaletteFormat(&bold);
    SetPaletteHotKey(added, 0x4404);  // Ctrl+D
    // Set directly on the item, to show that paragraph formats are stored along with the character
    // formats.
    FormatPalette().Item(added)->ParFormat.SpaceBefore = 240;
    gStored = FormatPalette().StoredText();
    // Without this the checks below would read the item still in memory instead of the one parsed
    // from gStored.
    FreeFormatPalette();
    const TStyle& item = Named("Format 1");
    EXPECT_EQ(item.CharFormat[cpBold], 1);
    EXPECT_EQ(item.CharFormat[cpSize], 36);
    EXPECT_EQ(item.HotKey, 0x4404);
    EXPECT_EQ(item.ParFormat.SpaceBefore, 240);
    // The added item was last, at index 22 of 23, and keeps that place when read back.
    EXPECT_EQ(FormatPalette().IndexOfHotKey(0x4404), FormatPalette().Count() - 1);
    // A built-in-sounding name stays the user's item.
    EXPECT_EQ(Names()[0], "No formatting");
}

TEST_F(FormatPaletteTest, ANewItemTakesTheSmallestFreeNumber) {
    EXPECT_EQ(FormatPalette().Item(AddPaletteFormat(nullptr))->Name, "Format 1");
    EXPECT_EQ(FormatPalette().Item(AddPaletteFormat(nullptr))->Name, "Format 2");
    const int third = AddPaletteFormat(nullptr);
    EXPECT_EQ(FormatPalette().Highlighted, third);
    // The three new items stand at 22, 23 and 24, so third - 1 is 23, which is Format 2.
    DeletePaletteFormat(third - 1);  // Format 2 goes: Format 1 and Format 3 remain
    EXPECT_EQ(FormatPalette().Item(AddPaletteFormat(nullptr))->Name, "Format 2");
    // Numbers 1, 2 and 3 are in use again, and this lower-case name takes 4, so the next free
    // number is 5.
    FormatPalette().Item(0)->Name = "format 4";  // names are compared ignoring case
    EXPECT_EQ(FormatPalette().Item(AddPaletteFormat(nullptr))->Name, "Format 5");
    EXPECT_TRUE(FormatPalette().Modified);
}

TEST_F(FormatPaletteTest, ANameIsRefusedWhenBlankTooLongOrTaken) {
    const int italic = 2;
    ASSERT_EQ(FormatPalette().Item(italic)->Name, "Italic");
    struct TCase {
        std::string name;
        std::string refusal;
    };
    // The limit is inclusive: 255 characters pass and 256 are refused. An empty refusal means the
    // name is accepted. The message for a taken name quotes it as typed, \"bold\", not as the
    // existing item spells it.
    const TCase cases[] = {
        {"", "Format name cannot be blank."},
        {std::string(256, 'a'), "Format name cannot be longer than 255 characters."},
        {std::string(255, 'a'), ""},
        {"bold",
         "The Format Palette already includes a format with the \"bold\" name.\rPlease choose another name."},
        {"ITALIC", ""},  // its own name in another case
        {"Slanted", ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(PaletteNameRefusal(italic, c.name), c.refusal) << c.name.size();
}

TEST_F(FormatPaletteTest, DeletingMovingAndRestoringKeepTheHighlightInPlace) {
    // Index 21 of the 22 items. With no item after it to take its place, the highlight falls back
    // to 20.
    const int last = FormatPalette().Count() - 1;
    DeletePaletteFormat(last);
    EXPECT_EQ(FormatPalette().Highlighted, last - 1);
    EXPECT_EQ(FormatPalette().Count(), 21);
    // Here the next item slides into the freed place, so the highlight stays at 0 and now stands
    // on Bold.
    DeletePaletteFormat(0);
    EXPECT_EQ(FormatPalette().Highlighted, 0);
    EXPECT_EQ(FormatPalette().Item(0)->Name, "Bold");

    // The first item cannot move up, nor the last one down; both attempts return false.
    EXPECT_FALSE(MovePaletteFormat(0, -1));
    EXPECT_TRUE(MovePaletteFormat(0, 1));
    EXPECT_EQ(FormatPalette().Item(0)->Name, "Italic");
    EXPECT_EQ(FormatPalette().Item(1)->Name, "Bold");
    // The highlight follows the moved item instead of staying at its old place.
    EXPECT_EQ(FormatPalette().Highlighted, 1);
    // The style index is renumbered with the move: the item at position 1 has index 2.
    EXPECT_EQ(FormatPalette().Item(1)->ParFormat.StyleIndex, 2);
    EXPECT_FALSE(MovePaletteFormat(FormatPalette().Count() - 1, 1));

    ASSERT_TRUE(FormatPalette().Modified);
    EXPECT_FALSE(FormatPalette().StoredText().empty());
    RestoreDefaultPalette();
    EXPECT_EQ(Names(), kBuiltInNames);
    EXPECT_FALSE(FormatPalette().Modified);
    // An untouched built-in set is stored as empty text, which the loading test above shows is
    // read as the built-in set again.
    EXPECT_EQ(FormatPalette().StoredText(), "");
}

TEST_F(FormatPaletteTest, TheBrushMatchesAnItemWithEqualFormatsWhateverItsListAndStyle) {
    const int bold = 1;
    EXPECT_FALSE(FormatPalette().MatchesBrush(bold));  // an empty brush matches nothing
    TFormatBrushState& brush = FormatBrushState();
    brush.CharFormat = FormatPalette().Item(bold)->CharFormat;
    brush.ParFormat = FormatPalette().Item(bold)->ParFormat;
    // The style index and the list number are made to differ from the item's on purpose; the
    // comparison must ignore both.
    brush.ParFormat.StyleIndex = 7;
    brush.ParFormat.AutoList = 3;
    EXPECT_TRUE(FormatPalette().MatchesBrush(bold));
    EXPECT_FALSE(FormatPalette().MatchesBrush(bold + 1));
    // Spacing, unlike the two fields above, is part of the comparison, so this one change ends the
    // match.
    brush.ParFormat.SpaceAfter = 120;
    EXPECT_FALSE(FormatPalette().MatchesBrush(bold));
}

}  // namespace
