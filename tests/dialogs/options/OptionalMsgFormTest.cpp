// The Optional Messages list: every message of the table listed once, its line readable, and the answer a
// switched-off message assumes always one of its own buttons, never Cancel.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dialogs/options/OptionalMsgForm.h"
#include "foundation/interaction/AskUser.h"
#include "framework/msgbox/MessageBox.h"

TEST(OptionalMsgFormTest, ListsEveryMessageOfTheTableOnce) {
    const std::vector<uint8_t>& order = OptionalMessageOrder();
    EXPECT_EQ(48u, order.size());
    std::set<uint8_t> listed(order.begin(), order.end());
    EXPECT_EQ(order.size(), listed.size());
    for (int id = 0; id < kOptionalMessageCount; ++id)
        EXPECT_EQ(OptionalMessage(id).text != nullptr, listed.count(static_cast<uint8_t>(id)) == 1) << id;
}

TEST(OptionalMsgFormTest, LineReplacesBreaksAndPlaceholders) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"Document \"%s\" has been modified.\rSave?", "Document \"###\" has been modified. Save?"},
        {"Safe Copies (%d).", "Safe Copies (#)."},
        {"100% sure", "100% sure"},
        {"ends in %", "ends in %"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, OptionalMessageLine(c.text)) << c.text;
}

TEST(OptionalMsgFormTest, AssumedAnswerIsOneOfTheMessagesButtons) {
    constexpr int kYes = 0, kNo = 1, kOk = 2, kIgnore = 6;
    const struct {
        uint8_t stored;
        uint16_t buttons;
        int assumed;
    } cases[] = {
        {0x00, mbYes | mbNo | mbCancel, kYes},    // never answered: the first button
        {0x81, mbYes | mbNo, kNo},                // a stored answer that is a button stays
        {0x83, mbYes | mbNo | mbCancel, kYes},    // Cancel is never assumed
        {0x00, mbNo | mbIgnore, kNo},             // Yes is not a button of this message
        {0x86, mbNo | mbIgnore, kIgnore},
        {0x7F, mbOK, kOk},                        // damaged byte
    };
    for (const auto& c : cases) EXPECT_EQ(c.assumed, AssumedAnswer(c.stored, c.buttons)) << int(c.stored);
}
