// Formatting descriptions with the names of the document model's colours, tab tables and border sets.
#include <gtest/gtest.h>

#include <string>

#include "document/lists/AutoList.h"
#include "document/formatting/BorderSet.h"
#include "document/formatting/FormatNamesSource.h"
#include "document/formatting/FormatOps.h"
#include "document/fields/NumberFormats.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"

namespace {

// Starting from the undefined record leaves nothing but the given pairs to describe. The first
// number of a pair is a property index: below, 17 takes a tab table, 18 a list handle and 19 a
// list level.
TParFormatRec OnlyProps(std::initializer_list<std::pair<int, int32_t>> props) {
    TParFormatRec f = UndefinedParFormat;
    for (const auto& [prop, value] : props) SetParProp(f, prop, value);
    return f;
}

TCharFormatRec OnlyColor(int32_t color) {
    TCharFormatRec f = UndefinedCharFormat;
    f[cpColor] = color;
    return f;
}

// Switches the global measurement unit for one scope. The destructor also runs when a failed
// ASSERT leaves the test early, so later tests keep their unit. A copy would restore the unit a
// second time, hence no copying.
class TUnitScope {
public:
    explicit TUnitScope(int unit) : old_(MeasurementUnit()) { Options().measurementUnit = unit; }
    ~TUnitScope() { Options().measurementUnit = old_; }
    TUnitScope(const TUnitScope&) = delete;
    TUnitScope& operator=(const TUnitScope&) = delete;

private:
    int old_;
};

}  // namespace

TEST(FormatNamesSource, ColoursTabTablesAndBorderSetsAreNamed) {
    const TFormatNames& names = DocFormatNames();
    // Red is the low byte of a colour value, so 0x0000FF is red and not blue.
    EXPECT_EQ(names.ColorName(0x0000FF), "Red");
    EXPECT_EQ(names.ColorName(0xFF000000), "Auto");

    TList stops;
    AddTabStop(stops, PackTabStop(1440, tkCenter, 0));
    AddTabStop(stops, PackTabStop(2880, tkBar, 0));
    const int table = TabManager().GetTableIndex(stops);
    const std::vector<TTabStopDesc> described = names.TabStops(table);
    // ASSERT rather than EXPECT, because indexing a shorter vector below would read past its end.
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0].position, 1440);
    EXPECT_EQ(described[0].kind, tkCenter);
    EXPECT_EQ(described[1].kind, tkBar);
    EXPECT_TRUE(names.TabStops(0).empty());
    // An index that was not handed out here must give an empty list, just as 0 does, and not a
    // failure.
    EXPECT_TRUE(names.TabStops(30000).empty());

    TBorderSetRec set;
    InitBorderSet(set);
    // One side alone is set after the initialisation, so the left side shows how an untouched
    // border is reported.
    set.Borders[bdBottom] = TBorderRec{30, 1, 0x00FF00, 20};
    const int32_t index = InternBorderSet(set);
    TBorderDesc sides[5];
    ASSERT_TRUE(names.Borders(index, sides));
    EXPECT_FALSE(sides[bdLeft].present);
    EXPECT_TRUE(sides[bdBottom].present);
    EXPECT_EQ(sides[bdBottom].width, 30);
    EXPECT_EQ(sides[bdBottom].color, 0x00FF00u);
    EXPECT_FALSE(names.Borders(0, sides));
    EXPECT_FALSE(names.Borders(-32768, sides));  // an undefined index has no borders

    EXPECT_EQ(names.ListKind(5), lkNone);
    // The addresses are compared: the names must hand out the shared default record itself, not an
    // equal copy.
    EXPECT_EQ(&names.DefaultCharFormat(), &DefaultCharFormat);
}

TEST(FormatNamesSource, DescriptionsUseThem) {
    TUnitScope unit(muInches);
    TList stops;
    // Tab positions are in twips, 1440 to the inch, so 1440 must read as 1" and 2160 as 1.5".
    AddTabStop(stops, PackTabStop(1440, tkLeft, 0));
    AddTabStop(stops, PackTabStop(2160, tkRight, 0));
    const int table = TabManager().GetTableIndex(stops);
    const TParFormatRec par = OnlyProps({{17, table}});
    const std::string text = DescribeFormatting(nullptr, &par, ", ", 0, DocFormatNames());
    EXPECT_NE(text.find("1\""), std::string::npos) << text;
    EXPECT_NE(text.find("1.5\""), std::string::npos) << text;

    // From the low byte up this is red FF, green D7, blue 00, which is gold.
    const TCharFormatRec color = OnlyColor(0x00D7FF);
    EXPECT_EQ(DescribeFormatting(&color, nullptr, ", ", 0, DocFormatNames()), "font color: gold");
}

TEST(FormatNamesSource, FontNamesAndListKindsComeFromTheirServices) {
    TFormatNameServices services;
    // The stub answers "?" for other fonts, so a wrong number passed on to the service would show.
    services.fontName = [](int32_t font) { return font == 3 ? std::string("Arial") : std::string("?"); };
    services.listKind = [](int32_t list) { return list == 9 ? lkNumbered : lkNone; };
    const TFormatNameServices old = Install<TFormatNameServices>(services);
    EXPECT_EQ(DocFormatNames().FontName(3), "Arial");
    EXPECT_EQ(DocFormatNames().ListKind(9), lkNumbered);
    // With no functions installed the names must answer by themselves instead of calling an empty
    // service.
    Install<TFormatNameServices>({});
    EXPECT_EQ(DocFormatNames().FontName(3), "");  // the fallbacks
    EXPECT_EQ(DocFormatNames().ListKind(9), lkNone);
    Install<TFormatNameServices>(old);
}

// The model's start-up installs the font manager's names and the list definitions' kinds.
TEST(FormatNamesSource, AfterTheStartUpRealFontsAndListsAreNamed) {
    TCharFormatRec font = UndefinedCharFormat;
    font[cpFont] = FontManager().ArialFont();
    EXPECT_EQ(DescribeFormatting(&font, nullptr, ", ", 0, DocFormatNames()), "font: Arial");
    font[cpFont] = FontManager().TimesNewRomanFont();
    EXPECT_EQ(DescribeFormatting(&font, nullptr, ", ", 0, DocFormatNames()), "font: Times New Roman");

    struct Case {
        uint8_t simple;
        int32_t numberFormat;
        const char* text;
    } const cases[] = {
        {1, nfFirstBullet, "simple bulleted list"},
        {1, nfDecimal, "simple numbered list"},
        {0, nfDecimal, "outline list (level 3)"},
    };
    for (const Case& c : cases) {
        TAutoList list;
        list.Simple = c.simple;
        // The number format is set on level 0 although the paragraph uses level 2, so the kind of
        // a simple list is not taken from the paragraph's own level.
        list.Levels[0].NumberFormat = c.numberFormat;
        const int32_t handle = static_cast<int32_t>(list.Handle());
        // Levels count from 0 in the record and from 1 in the text: the stored 2 is described as
        // level 3, and simple lists show no level.
        const TParFormatRec par = OnlyProps({{18, handle}, {19, 2}});  // the list and its level
        EXPECT_EQ(DescribeFormatting(nullptr, &par, ", ", 0, DocFormatNames()), c.text) << c.text;
    }
    EXPECT_EQ(DocFormatNames().ListKind(0x7FFFFF), lkNone);  // no list definition has this handle
}
