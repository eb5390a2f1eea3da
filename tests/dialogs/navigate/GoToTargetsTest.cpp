// Where a number typed into Go To leads, and its buttons: relative numbers kept within the objects, absolute ones
// refused with the number box's own messages, and Next/Previous only where they can move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/navigate/GoToTargets.h"
#include "document/Doc.h"

TEST(GoToTargets, TypedNumbersPickTheirObject) {
    struct Case {
        const char* typed;
        int32_t current, count;
        bool valid;
        int32_t index;
        const char* refusal;
    } const cases[] = {
        {"-2", 2, 10, true, 0, ""},    // page 3 of 10 back by 2: page 1
        {"-20", 2, 10, true, 0, ""},   // never before the first
        {"+20", 2, 10, true, 9, ""},   // never past the last
        {"+1", 2, 10, true, 3, ""},
        {"7", 2, 10, true, 6, ""},
        {"", 2, 10, true, 3, ""},      // empty: the next one
        {"", -1, 4, true, 0, ""},      // the caret in no note: the first
        {"11", 2, 10, false, -1, "The number must be between 1 and 10."},
        {"0", 2, 10, false, -1, "The number must be between 1 and 10."},
        {"3x", 2, 10, false, -1, "The specified number is invalid."},
        {"+", 2, 10, false, -1, "The specified number is invalid."},
        {"99999999999", 2, 10, false, -1, "The specified number is invalid."},
        {"+3", -1, 0, false, -1, "The number must be between 1 and 1."},  // no objects at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "' from " + std::to_string(c.current));
        const TGoToTarget target = GoToTargetOf(c.typed, c.current, c.count);
        EXPECT_EQ(c.valid, target.valid);
        EXPECT_EQ(c.index, target.index);
        EXPECT_EQ(c.refusal, target.refusal);
    }
}

TEST(GoToTargets, ButtonsFollowTheNumberAndTheObjects) {
    struct Case {
        int32_t kind;
        const char* typed;
        int32_t current, count;
        const char* go;
        bool goEnabled, previousEnabled;
    } const cases[] = {
        {gkPage, "", 2, 10, "&Next", true, true},
        {gkPage, "4", 2, 10, "&Go", true, false},  // Previous only with an empty box
        {gkPage, "", 9, 10, "&Next", false, true}, // on the last page
        {gkPage, "", 0, 10, "&Next", true, false}, // on the first page
        {gkFootnote, "1", -1, 0, "&Next", false, false},
        {gkTable, "1", 0, 0, "&Next", false, false},
        {gkParagraph, "1", 0, 1, "&Go", true, false},
        {gkBookmark, "", 0, 3, "&Go", true, false},
        {gkBookmark, "", -1, 0, "&Go", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GoToKindItem(c.kind)) + " '" + c.typed + "'");
        const TGoToButtons buttons = GoToButtonStates(c.kind, c.typed, c.current, c.count);
        EXPECT_EQ(c.go, buttons.goCaption);
        EXPECT_EQ(c.goEnabled, buttons.goEnabled);
        EXPECT_EQ(c.previousEnabled, buttons.previousEnabled);
    }
}

TEST(GoToTargets, PagesAreOfferedOnlyInPageLayout) {
    EXPECT_EQ((std::vector<int32_t>{gkPage, gkSection, gkParagraph, gkLine, gkBookmark, gkFootnote, gkEndnote, gkTable}),
              GoToKindsIn(vmPageLayout));
    for (uint8_t view : {vmNormal, vmWeb}) {
        const std::vector<int32_t> kinds = GoToKindsIn(view);
        EXPECT_EQ(7u, kinds.size());
        EXPECT_EQ(gkSection, kinds.front());
    }
    EXPECT_STREQ("&Enter footnote number:", GoToKindPrompt(gkFootnote));
    EXPECT_STREQ("", GoToKindItem(kGoToKindCount));
}
