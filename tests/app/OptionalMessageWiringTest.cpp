// Questions asked by the editing and file layers, as the start-up wires them: a "do not ask again" answer kept
// for the optional message answers without a box, otherwise the box carries the message's id and its own
// buttons, so the answer the user then keeps applies to that message.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/Seams.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "foundation/files/TempFiles.h"
#include "editing/DispatchServices.h"
#include "formats/DocFileServices.h"
#include "foundation/interaction/AskUser.h"
#include "framework/FrameworkSettings.h"
#include "framework/msgbox/MessageBox.h"

namespace {

struct TAsked {
    uint8_t id;
    uint16_t buttons;
};
std::vector<TAsked> gAsked;
int gAnswer = mrYes;

// Stands in for the message box, which answers a kept answer of the message it is given without showing.
int Record(const std::string&, TMsgKind, uint16_t buttons) {
    const uint8_t id = MessageDlgInfo().OptionalMsgId;
    if (id != kMsgUnset) {
        const int kept = StoredOptionalAnswer(id, buttons);
        if (kept >= 0) return kept;
    }
    gAsked.push_back({id, buttons});
    return gAnswer;
}

class OptionalMessageWiringTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = FrameworkSettings();
        for (uint8_t& state : FrameworkSettings().optMsgs) state = 0;
        gAsked.clear();
        gAnswer = mrYes;
        InstallSeams();
        oldAsk_ = Install<TAskUserServices>({Record});
    }
    void TearDown() override {
        Install<TAskUserServices>(oldAsk_);
        RemoveSeams();
        FrameworkSettings() = saved_;
    }
    TFrameworkSettings saved_;
    TAskUserServices oldAsk_;
};

}  // namespace

TEST_F(OptionalMessageWiringTest, AnEditingQuestionKeptUnaskedTakesItsRememberedAnswer) {
    constexpr int32_t kTocBookmarks = 16;  // "Velmoran is removing a Table of Contents. ..."
    struct TCase {
        uint8_t stored;
        bool answer;
        size_t boxes;
    } cases[] = {
        {0x80 | 0, true, 0},   // Yes kept
        {0x80 | 1, false, 0},  // No kept
        {0x00 | 1, true, 1},   // remembered but asked again: the box answers Yes
    };
    for (const TCase& c : cases) {
        gAsked.clear();
        FrameworkSettings().optMsgs[kTocBookmarks] = c.stored;
        EXPECT_EQ(c.answer, MsgBoxOptional("Remove the bookmarks?", kTocBookmarks)) << int(c.stored);
        ASSERT_EQ(c.boxes, gAsked.size()) << int(c.stored);
        if (!gAsked.empty()) {
            EXPECT_EQ(kTocBookmarks, gAsked[0].id) << "the box offers to stop asking this message";
            EXPECT_EQ(mbYes | mbNo, gAsked[0].buttons);
        }
    }
}

TEST_F(OptionalMessageWiringTest, AFileQuestionUsesTheMessagesOwnButtonsAndKeptAnswer) {
    const auto ask = Answers<TDocFileServices>().confirmOptional;
    ASSERT_NE(nullptr, ask) << "the start-up installs the file layer's optional questions";
    constexpr int kEditedElsewhere = 3;  // Yes, No and Cancel
    gAnswer = mrCancel;
    EXPECT_EQ(mrCancel, ask(kEditedElsewhere, "Save document?"));
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ(kEditedElsewhere, gAsked[0].id);
    EXPECT_EQ(mbYes | mbNo | mbCancel, gAsked[0].buttons);

    FrameworkSettings().optMsgs[kEditedElsewhere] = 0x80 | 1;
    EXPECT_EQ(mrNo, ask(kEditedElsewhere, "Save document?"));
    EXPECT_EQ(1u, gAsked.size()) << "a kept answer shows no box";
}

TEST_F(OptionalMessageWiringTest, AnIdOutsideTheTableIsAnOrdinaryQuestion) {
    gAnswer = mrNo;
    EXPECT_FALSE(MsgBoxOptional("Go on?", 99));
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ(kMsgUnset, gAsked[0].id);
    EXPECT_EQ(mbYes | mbNo, gAsked[0].buttons);
}

TEST_F(OptionalMessageWiringTest, AFileHeldByAnotherProgramAsksItsOwnMessageOrTakesTheKeptAnswer) {
    ASSERT_NE(nullptr, Answers<TDocFileServices>().shuttingDown);
    EXPECT_FALSE(Answers<TDocFileServices>().shuttingDown()) << "started without the shut-down switch";
    const std::string folder = CreateTempSubfolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "held.txt";
    std::ofstream(path) << "held text";
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    auto open = [&] {
        TDoc doc(true);
        TDocOpeningOptions options;
        options.FileName = path;
        options.FormatId = ffPlainText;
        return doc.Open(options);
    };
    gAnswer = mrNo;
    EXPECT_FALSE(open());
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ(0, gAsked[0].id) << "\"File ... is used by another program. Make a copy?\"";
    EXPECT_EQ(mbYes | mbNo, gAsked[0].buttons);

    FrameworkSettings().optMsgs[0] = 0x80 | 0;  // Yes, not asked again
    EXPECT_TRUE(open()) << "read from a copy";
    EXPECT_EQ(1u, gAsked.size());
    CloseHandle(holder);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}
