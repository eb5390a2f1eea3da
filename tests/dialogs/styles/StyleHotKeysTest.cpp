// The style editor's hot-key checks on OK, with the hot-key manager's answers and the user's replies stood in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleTestSupport.h"
#include "dialogs/styles/StyleHotKeys.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

namespace stylehotkeystest {

namespace {

constexpr int32_t kReserved = 0x1000;
constexpr int32_t kOfCommand = 0x2000;
constexpr int32_t kOfStyleC = 0x3000;
constexpr int32_t kFree = 0x4000;

std::vector<std::string> gShown;
int gReply = mrNo;
std::vector<int32_t> gReleased;

TStyleHotKeyServices Manager() {
    TStyleHotKeyServices s;
    s.isReserved = [](int32_t key) { return key == kReserved; };
    s.keyText = [](int32_t key) { return key == kOfCommand ? std::string("Ctrl+B") : "Key " + std::to_string(key); };
    // An empty owner name means that no command holds the key.
    s.keyOwner = [](int32_t key) { return key == kOfCommand ? std::string("Bold") : std::string(); };
    s.releaseKey = [](int32_t key) { gReleased.push_back(key); };
    return s;
}

TAskUserServices User() {
    TAskUserServices s;
    s.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
        gShown.push_back(text);
        return gReply;
    };
    return s;
}

class StyleHotKeys : public styletest::StyleFamilyFixture {
protected:
    void SetUp() override {
        StyleFamilyFixture::SetUp();
        gShown.clear();
        gReleased.clear();
        Styles().GetStyle(kC)->HotKey = kOfStyleC;
    }
    // Runs the check as the editor's OK would for style B. The key is put on a copy, so the list's
    // B keeps its own key and one call leaves nothing in the list for the next.
    bool Accept(int32_t key, int reply = mrNo) {
        gReply = reply;
        TStyle edited(&Styles(), *Styles().GetStyle(kB));
        edited.HotKey = key;
        return AcceptStyleHotKey(Styles(), kB, edited);
    }
    TSeamScope<TStyleHotKeyServices> manager_{Manager()};
    TSeamScope<TAskUserServices> user_{User()};
};

}  // namespace

TEST_F(StyleHotKeys, ReservedAndStyleKeysAreRefusedFreeKeysTaken) {
    // Zero is no hot key, and it passes without a question, as a free key does.
    EXPECT_TRUE(Accept(0));
    EXPECT_TRUE(Accept(kFree));
    EXPECT_TRUE(gShown.empty());
    EXPECT_FALSE(Accept(kReserved));
    EXPECT_FALSE(Accept(kOfStyleC));
    // One box for each refusal, and none added by the two accepted keys before them.
    ASSERT_EQ(gShown.size(), 2u);
    EXPECT_EQ(gShown[0], "The \"Key 4096\" hot key is reserved. Please choose another hot key.");
    EXPECT_EQ(gShown[1], "The \"Key 12288\" hot key is already assigned to style \"C\" in the style list.");
    // The edited style's own key is not another style's.
    Styles().GetStyle(kB)->HotKey = kFree;
    EXPECT_TRUE(Accept(kFree));
}

TEST_F(StyleHotKeys, ACommandsKeyIsReassignedOnlyOnYes) {
    // Answering No must leave the key with its command, so nothing may have been released by then.
    EXPECT_FALSE(Accept(kOfCommand, mrNo));
    EXPECT_TRUE(gReleased.empty());
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0],
              "The \"Ctrl+B\" hot key is already assigned to the \"Bold\" command.\rWould you like to reassign this "
              "hot key to style \"B\"?");
    // On Yes the key is released exactly once, and the style may then take it.
    EXPECT_TRUE(Accept(kOfCommand, mrYes));
    EXPECT_EQ(gReleased, std::vector<int32_t>{kOfCommand});
}

}  // namespace stylehotkeystest
