// Colour names, the interface colour scheme with its text form, palettes and the colour manager.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "document/colors/ColorManager.h"
#include "document/colors/ColorNames.h"
#include "document/colors/ColorScheme.h"
#include "document/NoticeLog.h"
#include "foundation/BasicColors.h"
#include "graphics/DrawUtils.h"

namespace {

// Checks the path of a colour from a stored 32-bit value to what gets painted. A scheme holds raw
// entries, answers for unset ones with defaults and converts to and from hex text; palettes turn
// scheme entries into colours and brushes; the manager switches between the palette of the current
// interface scheme and the built-in one. The current interface scheme is shared, so each test that
// changes it first opens a TCurrentSchemeScope. Expected values are built with red in the lowest
// byte: Rgb(200, 223, 247) is 0x00F7DFC8.
constexpr uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r | (g << 8) | (b << 16));
}

// Puts the current interface scheme back after a test changed it.
class TCurrentSchemeScope {
public:
    // The scope must be created before the test's first change, since it saves whatever is current
    // at that moment. Declared first, it is also destroyed last, after the test's own manager.
    TCurrentSchemeScope() { saved_.Assign(CurrentInterfaceScheme()); }
    ~TCurrentSchemeScope() { CurrentInterfaceScheme().Assign(saved_); }
    TCurrentSchemeScope(const TCurrentSchemeScope&) = delete;
    TCurrentSchemeScope& operator=(const TCurrentSchemeScope&) = delete;

private:
    TColorScheme saved_;
};

}  // namespace

TEST(ColorNames, TableHoldsDistinctColoursInAscendingOrder) {
    // Comparing each entry with its predecessor by strict less-than proves both the order and that
    // no value occurs twice. Blue is the highest byte, so it weighs most in the order.
    for (int i = 1; i < kNamedColorCount; ++i)
        EXPECT_LT(kNamedColors[i - 1].color, kNamedColors[i].color) << kNamedColors[i].name;
    EXPECT_STREQ(kNamedColors[0].name, "Black");
    EXPECT_STREQ(kNamedColors[kNamedColorCount - 1].name, "White");
    // Every entry is found by its own value.
    for (const TNamedColor& c : kNamedColors) EXPECT_STREQ(FindColorName(c.color), c.name);
}

TEST(ColorNames, NamesOfColours) {
    struct Case {
        uint32_t color;
        const char* name;
    };
    const Case cases[] = {
        {kAutoColor, "Auto"},
        {Rgb(255, 0, 0), "Red"},
        {Rgb(0, 0, 255), "Blue"},
        {Rgb(102, 51, 153), "Rebecca Purple"},
        {Rgb(0, 255, 255), "Aqua"},     // cyan has the same value
        {Rgb(255, 0, 255), "Magenta"},  // so has fuchsia
        {Rgb(128, 128, 128), "Gray"},
        {Rgb(250, 250, 210), "Light Golden Rod Yellow"},
        {Rgb(86, 52, 18), "RGB(86,52,18)"},  // no named colour
        {Rgb(254, 0, 0), "RGB(254,0,0)"},
        {0x01000000 | Rgb(255, 0, 0), "RGB(255,0,0)"},  // not a plain COLORREF: no name
    };
    for (const Case& c : cases) EXPECT_EQ(TColorManager::GetColorName(c.color), c.name) << std::hex << c.color;
}

TEST(ColorScheme, UnsetEntriesTakeTheirDefaults) {
    TColorScheme scheme;
    for (int i = 0; i < kSchemeColorCount; ++i) EXPECT_FALSE(scheme.IsSet(i));
    // System colours are asked for at run time because they depend on the user's Windows settings;
    // the Rgb defaults are fixed.
    EXPECT_EQ(scheme.GetColor(seAutoText), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(scheme.GetColor(seSelection), Rgb(200, 223, 247));
    EXPECT_EQ(scheme.GetColor(sePageBackground), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(scheme.GetColor(sePageMarginBorder), Rgb(176, 176, 176));
    EXPECT_EQ(scheme.GetColor(seInterpageSpace), Rgb(248, 248, 248));
    EXPECT_EQ(scheme.GetColor(seRulerMargin), Rgb(192, 192, 192));
    EXPECT_EQ(scheme.GetColor(seRulerNewTab), Rgb(255, 0, 0));
    EXPECT_EQ(scheme.GetColor(sePageMargin), GetSysColor(COLOR_WINDOW));
    // The page margin follows the page background, set or not.
    scheme.SetRaw(sePageBackground, static_cast<int32_t>(Rgb(1, 2, 3)));
    // An unset page margin falls back in two steps: to the page background, and only when that is
    // unset too to the window colour. Setting the margin itself ends the link.
    EXPECT_EQ(scheme.GetColor(sePageMargin), Rgb(1, 2, 3));
    scheme.SetRaw(sePageMargin, static_cast<int32_t>(Rgb(4, 5, 6)));
    EXPECT_EQ(scheme.GetColor(sePageMargin), Rgb(4, 5, 6));
    // A set black is black, not the system colour number 0.
    scheme.SetRaw(seAutoText, 0);
    EXPECT_EQ(scheme.GetColor(seAutoText), 0u);
    // Outside the entries.
    EXPECT_EQ(scheme.GetColor(-1), 0u);
    EXPECT_EQ(scheme.GetColor(15), 0u);
    // A write outside the entries is dropped: the 7 does not come back, and reading the index
    // gives the unset value.
    scheme.SetRaw(15, 7);
    EXPECT_EQ(scheme.Raw(15), kUnsetSchemeColor);
}

TEST(ColorScheme, HexTextHasEntriesUpToTheLastSetOne) {
    TColorScheme scheme;
    EXPECT_EQ(scheme.ToHexText(), "");
    scheme.SetRaw(seSelection, static_cast<int32_t>(Rgb(200, 223, 247)));
    // Eight digits per entry, highest byte first. Entry 0 is unset and becomes FFFFFFFF to hold
    // its place; entry 1, the selection, is 00F7DFC8.
    EXPECT_EQ(scheme.ToHexText(), "FFFFFFFF00F7DFC8");
    scheme.SetRaw(sePageMargin, 0x123456);
    const std::string text = scheme.ToHexText();
    EXPECT_EQ(text.size(), 15u * 8);
    // The page margin is entry 14, the last, so its group starts at 14 * 8 = 112 and the text is
    // 120 characters long.
    EXPECT_EQ(text.substr(112), "00123456");

    TColorScheme back;
    back.ParseColors(text);
    // The FFFFFFFF groups must read back as unset, not as a colour, for the round trip to hold.
    EXPECT_TRUE(TColorManager::SameSchemeColors(scheme, back));
    EXPECT_FALSE(back.IsSet(seAutoText));
}

TEST(ColorScheme, ParsingReadsWholeGroupsOnly) {
    struct Case {
        const char* text;
        int32_t entry0, entry1;
    };
    const Case cases[] = {
        {"00ff00aa", 0x00FF00AA, kUnsetSchemeColor},            // lower-case digits
        {"000000FF0000", 0x000000FF, kUnsetSchemeColor},        // a partial group is ignored
        {"0000G0FF000000AA", kUnsetSchemeColor, 0x000000AA},    // a malformed group stays unset
        {"", kUnsetSchemeColor, kUnsetSchemeColor},
    };
    for (const Case& c : cases) {
        TColorScheme scheme;
        // A leftover value in an entry that none of the texts reaches, to show that parsing clears
        // old contents.
        scheme.SetRaw(5, 5);
        scheme.ParseColors(c.text);
        EXPECT_EQ(scheme.Raw(0), c.entry0) << c.text;
        EXPECT_EQ(scheme.Raw(1), c.entry1) << c.text;
        EXPECT_FALSE(scheme.IsSet(5)) << c.text;  // everything unset first
    }
    // At most 15 groups.
    TColorScheme scheme;
    // Sixteen groups, one more than there are entries; the surplus must be ignored.
    scheme.ParseColors(std::string(16 * 8, '1'));
    for (int i = 0; i < kSchemeColorCount; ++i) EXPECT_EQ(scheme.Raw(i), 0x11111111);
}

TEST(ColorScheme, BuiltInFixedScheme) {
    const TColorScheme& s = BuiltInFixedScheme();
    // Only 0xFFFFFFFF means unset, so a top byte of FF alone still leaves this entry set. The
    // lower bytes F1, CD, A8 are blue 241, green 205 and red 168.
    EXPECT_EQ(s.Raw(seSelection), static_cast<int32_t>(0xFFF1CDA8u));
    // The top byte is stored but does not paint.
    EXPECT_EQ(s.GetColor(seSelection), Rgb(168, 205, 241));
    EXPECT_EQ(s.GetColor(seAutoText), 0u);
    EXPECT_EQ(s.GetColor(sePageBackground), 0xFFFFFFu);
    EXPECT_EQ(s.GetColor(sePageMarginBorder), Rgb(176, 176, 176));
    EXPECT_EQ(s.GetColor(seInterpageSpace), Rgb(128, 128, 128));
    // The margin has its own black here; left unset, it would follow the white page background.
    EXPECT_EQ(s.GetColor(sePageMargin), 0u);
    for (int i = seRulerBackground; i <= seRulerNewTab; ++i) EXPECT_FALSE(s.IsSet(i)) << i;
}

TEST(ColorPalette, BrushIsMadeOnFirstUseAndAgainAfterAColourChange) {
    TPaletteColor entry;
    entry.SetColor(Rgb(10, 20, 30));
    HBRUSH brush = entry.GetBrush();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(entry.GetBrush(), brush);
    LOGBRUSH info{};
    ASSERT_EQ(GetObject(brush, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.lbColor, Rgb(10, 20, 30));
    entry.SetColor(Rgb(40, 50, 60));
    HBRUSH again = entry.GetBrush();
    // The colour is read from the brush rather than comparing handles, because GDI may give a new
    // object a handle value used before.
    ASSERT_EQ(GetObject(again, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.lbColor, Rgb(40, 50, 60));
}

TEST(ColorManager, PalettesFollowTheirSchemes) {
    TCurrentSchemeScope restore;
    // Set before the manager is constructed, as this test never calls ApplyCurrentScheme: the
    // default palette must take up the scheme on its own.
    CurrentInterfaceScheme().SetRaw(sePageBackground, static_cast<int32_t>(Rgb(1, 1, 1)));
    TColorManager manager;
    EXPECT_FALSE(manager.UsesBuiltInPalette());
    EXPECT_EQ(manager.CurrentPalette().Color(sePageBackground), Rgb(1, 1, 1));
    EXPECT_EQ(manager.GetBuiltInPalette().Color(sePageBackground), 0xFFFFFFu);
    EXPECT_EQ(manager.GetBuiltInPalette().Color(seSelection), Rgb(168, 205, 241));

    manager.UseBuiltInPalette();
    // Addresses are compared, so the current palette must be the very same object and not an equal
    // copy.
    EXPECT_EQ(&manager.CurrentPalette(), &manager.GetBuiltInPalette());
    manager.UseDefaultPalette();
    EXPECT_EQ(&manager.CurrentPalette(), &manager.DefaultPalette());
}

TEST(ColorManager, ApplyingTheCurrentSchemeRepaintsEverything) {
    TCurrentSchemeScope restore;
    TColorManager manager;
    manager.UseBuiltInPalette();
    TColorPalette* builtIn = &manager.GetBuiltInPalette();
    // Created after the palette switch, so that the count covers only what ApplyCurrentScheme
    // sends. One notice is expected even though the palette in use is the built-in one, whose
    // colours do not change.
    TNoticeLog notices;
    CurrentInterfaceScheme().SetRaw(seAutoText, static_cast<int32_t>(Rgb(9, 8, 7)));
    manager.ApplyCurrentScheme();
    EXPECT_EQ(notices.colors, 1);
    EXPECT_EQ(manager.DefaultPalette().Color(seAutoText), Rgb(9, 8, 7));
    // The built-in palette painting holds stays valid and keeps the fixed colours.
    EXPECT_EQ(&manager.CurrentPalette(), builtIn);
    EXPECT_EQ(builtIn->Color(seAutoText), 0u);
}

TEST(ColorManager, ColoursAreAdjustedToThePageBackground) {
    TCurrentSchemeScope restore;
    CurrentInterfaceScheme().SetRaw(sePageBackground, static_cast<int32_t>(0xFFFFFF));
    TColorManager manager;
    // On a white page a colour is itself.
    EXPECT_EQ(manager.AdjustToBackground(Rgb(200, 10, 10)), Rgb(200, 10, 10));
    const uint32_t dark = Rgb(0, 0, 64);
    // The given background counts instead of the page's: the page is still white here, yet the
    // result must match the adjustment for the dark colour.
    EXPECT_EQ(manager.AdjustToGivenBackground(Rgb(200, 10, 10), dark), ColorOnBackground(Rgb(200, 10, 10), dark));
    EXPECT_EQ(manager.AdjustToGivenBackground(Rgb(200, 10, 10), kAutoColor), Rgb(200, 10, 10));
    manager.UseBuiltInPalette();
    EXPECT_EQ(manager.AdjustToBackground(Rgb(0, 128, 0)), Rgb(0, 128, 0));
}

TEST(ColorManager, PrintingScopeRestoresThePalette) {
    // The shared manager, not a local one, because TBuiltInPaletteScope takes no manager as an
    // argument.
    TColorManager& manager = ColorManager();
    manager.UseDefaultPalette();
    {
        TBuiltInPaletteScope printing;
        EXPECT_TRUE(manager.UsesBuiltInPalette());
        {
            TBuiltInPaletteScope nested;
            EXPECT_TRUE(manager.UsesBuiltInPalette());
        }
        // The inner scope must put back what it found, the built-in palette, and not simply choose
        // the default; otherwise the rest of the outer scope would use the wrong colours.
        EXPECT_TRUE(manager.UsesBuiltInPalette());
    }
    EXPECT_FALSE(manager.UsesBuiltInPalette());
}

