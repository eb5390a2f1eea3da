// The message-box entry and its test seam.
#include <gtest/gtest.h>

#include "foundation/interaction/AskUser.h"

namespace {

// Swaps the message-box service for a function that records the text and kind it gets and answers
// no, then checks that questions and formatted errors reach it and that installing again returns
// the previous set.
std::string gSeen;
TMsgKind gSeenKind = mkPlain;

int AnswerNo(const std::string& text, TMsgKind kind, uint16_t) {
    gSeen = text;
    gSeenKind = kind;
    return mrNo;
}

}  // namespace

TEST(MsgBox, TheSeamAnswersWithoutAWindow) {
    const TAskUserServices old = Install<TAskUserServices>({&AnswerNo});
    EXPECT_EQ(MsgBox("Save?", mkConfirmation, mbYes | mbNo), mrNo);
    MsgBoxErrorFmt("Cannot open file \"%s\".", "a.rtf");
    EXPECT_EQ(gSeen, "Cannot open file \"a.rtf\".");
    EXPECT_EQ(gSeenKind, mkError);
    EXPECT_EQ(Install<TAskUserServices>(old).msgBox, &AnswerNo);  // the previous set comes back
}
