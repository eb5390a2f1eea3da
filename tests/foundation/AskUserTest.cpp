// The message-box entry and its test seam.
#include <gtest/gtest.h>

#include "foundation/AskUser.h"

// Installs a hook that records text and kind and answers in place of the window. It captures the
// test's locals by reference, so it is taken out before they go.
TEST(MsgBox, TheHookAnswersWithoutAWindow) {
    std::string seen;
    TMsgKind seenKind = mkPlain;
    SetMsgBoxHook([&](const std::string& text, TMsgKind kind, uint16_t) {
        seen = text;
        seenKind = kind;
        return mrNo;
    });
    EXPECT_EQ(MsgBox("Save?", mkConfirmation, mbYes | mbNo), mrNo);
    MsgBoxErrorFmt("Cannot open file \"%s\".", "a.rtf");
    EXPECT_EQ(seen, "Cannot open file \"a.rtf\".");
    EXPECT_EQ(seenKind, mkError);
    SetMsgBoxHook(nullptr);
}
