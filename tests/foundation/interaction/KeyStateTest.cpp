// Key state as the message stream reports it.
#include <gtest/gtest.h>

#include <windows.h>

#include "foundation/interaction/KeyState.h"

namespace {

// The thread's key state is what GetKeyState reads; set it as if the messages had said so.
class TKeyboardStateScope {
public:
    explicit TKeyboardStateScope(int downKey) {
        GetKeyboardState(saved_);
        BYTE state[256];
        memcpy(state, saved_, sizeof state);
        state[downKey] = 0x80;
        SetKeyboardState(state);
    }
    ~TKeyboardStateScope() { SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

TEST(KeyState, IsKeyDownReadsTheMessageState) {
    {
        TKeyboardStateScope shift(VK_SHIFT);
        EXPECT_TRUE(IsKeyDown(VK_SHIFT));
        EXPECT_FALSE(IsKeyDown(VK_CONTROL));
    }
    EXPECT_FALSE(IsKeyDown(VK_SHIFT));
}

TEST(KeyState, MouseKeyFlagsUseOnlyTheirFourBits) {
    EXPECT_EQ(GetMouseKeyFlags() & ~(kShiftKeyFlag | kCtrlKeyFlag | kLeftButtonFlag | kRightButtonFlag), 0u);
}

}  // namespace
