// The font dialog from its resource: its three colour boxes each drop the colour palette with its own first
// button, hand the chosen colour back and show a mixed colour as none chosen; "&Clear" in three-state editing.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/ClearMenu.h"
#include "dialogs/format/FontFormatForm.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/PickColor.h"
#include "dialogs/format/RecordedBoxes.h"
#include "document/colors/ColorScheme.h"
#include "document/formatting/FormatOps.h"
#include "foundation/FormatRec.h"
#include "foundation/OptionsScope.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/ListBox.h"

namespace fontformatformtest {

namespace {

using D = TModalDriver;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kGreen = 0x008000;

// Plain 12 pt text at its natural width; the font is left undefined so that OK needs no installed font.
TCharFormatRec PlainRecord() {
    TCharFormatRec rec{};
    for (int i = 0; i < kCharPropCount; ++i) rec[i] = 0;
    rec[cpFont] = kUndefined;
    rec[cpSize] = 24;
    rec[cpScale] = 100;  // 0 is outside the scale edit's range: OK would refuse it
    rec[cpColor] = kAutoColorValue;
    rec[cpHighlight] = kAutoColorValue;
    rec[cpUnderlineColor] = kAutoColorValue;
    rec[cpLanguage] = 1033;
    return rec;
}

TFontFormatForm* FontFormOf(HWND d) {
    return dynamic_cast<TFontFormatForm*>(FindControl(d));
}

}  // namespace

TEST(FontFormatForm, ColourBoxesHandBackWhatTheirPalettesChoose) {
    struct Case {
        const char* name;
        uint8_t options;
        int prop;          // the colour property under test
        int32_t before;    // its value on entry
        std::vector<D::TStep> steps;
        int32_t expected;  // its value handed back
    };
    const D::TStep ok = D::ClickOn("OK");
    const Case cases[] = {
        {"a red cell colours the text", 0, cpColor, kAutoColorValue, {PickColorIn("ColorCmbBx", kRed), ok}, kRed},
        {"Auto takes red text back to automatic", 0, cpColor, kRed, {PickColorIn("ColorCmbBx", kPalAutoColor), ok},
         kAutoColorValue},
        {"(None) takes a yellow highlight off", 0, cpHighlight, kYellow,
         {PickColorIn("HiliteCmbBx", kPalAutoColor), ok}, kAutoColorValue},
        {"(Any) is offered by option 8", kFontDlgAnyHighlight, cpHighlight, kAutoColorValue,
         {PickColorIn("HiliteCmbBx", static_cast<uint32_t>(kAnyHighlight)), ok}, kAnyHighlight},
        {"a green cell colours the underline", 0, cpUnderlineColor, kAutoColorValue,
         {PickColorIn("UColorCmbBx", kGreen), ok}, kGreen},
        {"a mixed colour left alone stays mixed", 0, cpColor, kUndefined, {ok}, kUndefined},
        {"Cancel keeps red", 0, cpColor, kRed, {PickColorIn("ColorCmbBx", kGreen), D::ClickOn("Cancel")}, kRed},
    };
    for (const Case& c : cases) {
        TOptionsScope options;
        TRecordedBoxes boxes;  // a refused OK must not leave a box waiting over the dialog
        TCharFormatRec rec = PlainRecord();
        rec[cpUnderline] = 1;  // the underline colour is offered only for underlined text
        rec[c.prop] = c.before;
        D driver("Font Format", c.steps);
        ShowFontFormatDialog(rec, c.options, 0);
        EXPECT_TRUE(driver.Finished()) << c.name;
        EXPECT_EQ(std::vector<std::string>{}, boxes.texts) << c.name;
        EXPECT_EQ(c.expected, rec[c.prop]) << c.name;
    }
}

TEST(FontFormatForm, EachColourBoxShowsItsOwnFirstButton) {
    TOptionsScope options;
    TCharFormatRec rec = PlainRecord();
    rec[cpColor] = kRed;
    rec[cpHighlight] = kUndefined;
    struct Seen {
        std::vector<std::string> color, highlight, underline;
        uint32_t underlineAutoSwatch = 0;
        uint32_t highlightShown = 0;
        bool underlineEnabled = true;
    } seen;
    const auto captions = [](TColorPalComboBox& box) {
        std::vector<std::string> texts;
        box.Palette()->BuildLayout();
        for (TColorPalButton* b : box.Palette()->SpecialButtons()) texts.push_back(b->Text);
        return texts;
    };
    D driver("Font Format", {[&](HWND d) {
                                 TFontFormatForm* form = FontFormOf(d);
                                 ASSERT_NE(form, nullptr);
                                 seen.color = captions(*form->ColorCmbBx);
                                 seen.highlight = captions(*form->HiliteCmbBx);
                                 seen.underline = captions(*form->UColorCmbBx);
                                 seen.underlineAutoSwatch = form->UColorCmbBx->Palette()->SpecialSwatch[0];
                                 seen.highlightShown = form->HiliteCmbBx->Color();
                                 seen.underlineEnabled = form->UColorCmbBx->Enabled();
                             },
                             D::ClickOn("Cancel")});
    ShowFontFormatDialog(rec, 0, 0);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(std::vector<std::string>{"Auto"}, seen.color);
    EXPECT_EQ(std::vector<std::string>{"(None)"}, seen.highlight);  // "(Any)" only with option 8
    EXPECT_EQ(std::vector<std::string>{"Auto"}, seen.underline);
    EXPECT_EQ(static_cast<uint32_t>(kRed), seen.underlineAutoSwatch);  // the underline takes the text's colour
    EXPECT_EQ(kPalUndefinedColor, seen.highlightShown);               // mixed: no colour chosen
    EXPECT_FALSE(seen.underlineEnabled);                              // no underline, no underline colour
}

// Three-state editing: "&Clear" makes the property of the control it was opened on undefined and no other.
TEST(FontFormatForm, ClearMakesItsControlsPropertyUndefined) {
    struct Case {
        const char* control;
        int prop;
    };
    const Case cases[] = {
        {"FontSizeLstBx", cpSize},     {"FontSizeEdt", cpSize},          {"ColorCmbBx", cpColor},
        {"HiliteCmbBx", cpHighlight}, {"UColorCmbBx", cpUnderlineColor}, {"UStyleCmbBx", cpUnderline},
        {"CharScaleUpDnEdt", cpScale}, {"IntervalTypeCmbBx", cpSpacing}, {"LocatValUpDnEdt", cpOffset},
        {"KernEdt", cpKerning},
    };
    for (const Case& c : cases) {
        TOptionsScope options;
        TCharFormatRec rec = PlainRecord();
        rec[cpColor] = kRed;
        rec[cpHighlight] = kYellow;
        rec[cpUnderline] = 1;
        rec[cpUnderlineColor] = kGreen;
        rec[cpScale] = 150;
        rec[cpSpacing] = 20;
        rec[cpOffset] = 6;
        rec[cpKerning] = 24;
        const TCharFormatRec before = rec;
        TRecordedBoxes boxes;
        D driver("Font Format", {ClearOn(c.control), D::ClickOn("OK")});
        EXPECT_TRUE(ShowFontFormatDialog(rec, kFontDlgThreeState, 0)) << c.control;
        EXPECT_TRUE(driver.Finished()) << c.control;
        EXPECT_EQ(std::vector<std::string>{}, boxes.texts) << c.control;
        for (int prop = 0; prop < kCharPropCount; ++prop) {
            if (prop == cpLanguage) continue;  // never handed back
            EXPECT_EQ(prop == c.prop ? kUndefined : before[prop], rec[prop]) << c.control << ", property " << prop;
        }
    }
}

// Without three-state editing there is no "&Clear": nothing may become undefined.
TEST(FontFormatForm, TwoStateEditingHasNoClearMenu) {
    TOptionsScope options;
    TCharFormatRec rec = PlainRecord();
    bool menuSeen = true;
    D driver("Font Format", {[&](HWND d) {
                                 TFontFormatForm* form = FontFormOf(d);
                                 ASSERT_NE(form, nullptr);
                                 menuSeen = form->UndefMenu != nullptr || form->ColorCmbBx->PopupMenu() != nullptr;
                             },
                             D::ClickOn("Cancel")});
    ShowFontFormatDialog(rec, 0, 0);
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(menuSeen);
}

// Typing part of a name scrolls the font list to the first name that begins with it, in any case: "cou", lower
// case, finds Courier New, a family the set-up installs.
TEST(FontFormatForm, TypedNameScrollsTheListToTheFirstNameBeginningWithIt) {
    TOptionsScope options;
    TCharFormatRec rec = PlainRecord();
    const std::string typed = "cou";
    std::string firstName;
    int32_t expected = -1, top = -1;
    D driver("Font Format",
             {[&](HWND d) {
                  TFontFormatForm* form = FontFormOf(d);
                  ASSERT_NE(form, nullptr);
                  TStrings& items = form->FontLstBx->Items();
                  for (int32_t i = 0; i < items.Count() && expected < 0; ++i)
                      if (_strnicmp(items.Get(i).c_str(), typed.c_str(), typed.size()) == 0) expected = i;
                  if (expected >= 0) firstName = items.Get(expected);
                  // The list scrolls that item to its top, or as far as its last page lets it.
                  HWND list = form->FontLstBx->Handle();
                  RECT client{};
                  GetClientRect(list, &client);
                  const auto rowHeight = static_cast<int32_t>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
                  const int32_t rows = rowHeight > 0 ? std::max<int32_t>(1, client.bottom / rowHeight) : 1;
                  expected = std::min(expected, std::max(0, items.Count() - rows));
              },
              [&](HWND d) { D::Type(D::Control(d, "FontEdt"), typed); },
              [&](HWND d) { top = FontFormOf(d)->FontLstBx->GetTopIndex(); }, D::ClickOn("Cancel")});
    ShowFontFormatDialog(rec, 0, 0);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(firstName, "Courier New");
    EXPECT_EQ(expected, top) << firstName;
}

}  // namespace fontformatformtest
