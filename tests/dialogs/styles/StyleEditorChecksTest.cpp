// The style editor's name and base rules and the new style's name.
#include <gtest/gtest.h>

#include <string>

#include "StyleTestSupport.h"
#include "dialogs/styles/StyleEditorChecks.h"

using StyleEditorChecks = styletest::StyleFamilyFixture;

// "Style 1" taken as an internal name and "Style 2" as a display name: both are skipped.
TEST_F(StyleEditorChecks, ANewStyleTakesTheFirstNumberNoNameOrDisplayNameHas) {
    // No style of the family has a name of this form yet, so the numbering starts at 1.
    EXPECT_EQ(NewStyleName(Styles()), "Style 1");
    // Only the internal name stays "Style 1" here, since the display name is overwritten. The next
    // style is the reverse case, and its lower-case "style 2" shows that the comparison ignores
    // case.
    AddStyle("Style 1", kNormal).DisplayName = "First";
    AddStyle("Second", kNormal).DisplayName = "style 2";
    EXPECT_EQ(NewStyleName(Styles()), "Style 3");
}

TEST_F(StyleEditorChecks, NamesMustBeGivenShortAndUnique) {
    // A copy is edited, so the list keeps its own "B". Passing kB as the index is what lets the
    // first case keep that name.
    TStyle edited(&Styles(), *Styles().GetStyle(kB));
    struct {
        std::string display, internal;
        const char* message;
    } const cases[] = {
        {"B", "B", ""},
        {"b2", "b2", ""},
        {"", "", "Style name cannot be blank."},
        {std::string(255, 'x'), "x", ""},
        {std::string(256, 'x'), "x", "Style name cannot be longer than 255 characters."},
        {"c", "c", "Style \"c\" is already present in the style list."},
        {"Other", "a", "Style \"Other(A)\" is already present in the style list."},
    };
    // The length limit is on the display name: 255 characters pass and 256 fail. In the last case
    // "Other" is free, but the internal name "a" meets style A, so the message gives both names.
    for (const auto& c : cases) {
        edited.DisplayName = c.display;
        edited.Name = c.internal;
        EXPECT_EQ(CheckStyleName(Styles(), kB, edited), c.message) << c.display;
    }
    // Index -1 stands for a style not yet in the list. No entry is passed over then, and the same
    // "B" that was accepted above now clashes.
    edited.DisplayName = edited.Name = "B";
    EXPECT_EQ(CheckStyleName(Styles(), -1, edited), "Style \"B\" is already present in the style list.");
}

TEST_F(StyleEditorChecks, ABaseDerivedFromTheEditedStyleIsRefused) {
    TStyle edited(&Styles(), *Styles().GetStyle(kA));
    // The list still says "A", so the expected message proves that the text takes its name from
    // the edited copy.
    edited.DisplayName = "A renamed";
    EXPECT_EQ(CheckBaseStyle(Styles(), kA, edited, kD),
              "Style \"D\" is derived from style \"A renamed\" and cannot be specified as base style for style "
              "\"A renamed\".");
    // A style cannot be its own base either. Normal, an ancestor, and -1, no base at all, are both
    // accepted.
    EXPECT_NE(CheckBaseStyle(Styles(), kA, edited, kA), "");
    EXPECT_EQ(CheckBaseStyle(Styles(), kA, edited, kNormal), "");
    EXPECT_EQ(CheckBaseStyle(Styles(), kA, edited, -1), "");
    EXPECT_EQ(CheckBaseStyle(Styles(), kB, *Styles().GetStyle(kB), kC), "");  // a sibling
}

TEST_F(StyleEditorChecks, TheStyleNameDialogTakesAListedNameOrNone) {
    EXPECT_EQ(CheckChosenStyleName(Styles(), ""), "");
    EXPECT_EQ(CheckChosenStyleName(Styles(), "c"), "");  // the list's search ignores case
    EXPECT_EQ(CheckChosenStyleName(Styles(), "Quote"),
              "The \"Quote\" style is not present in the active document.\r\rPlease choose a style from the list, or "
              "clear the \"Style\" box.");
}
