// Copy and Cut against a stand-in clipboard: the manager's bit and table kind around the copy, the clipboard
// closed on every path, the sounds, and a cut whose copy failed deleting nothing.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/CommandManager.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresClipboard.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/UndoTestSupport.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"
#include "foundation/interaction/SoundEvents.h"

namespace {

struct TClipboardLog {
    bool openFails = false;
    bool copyThrows = false;
    bool collects = false;
    int opens = 0, closes = 0;
    std::vector<uint32_t> flagsDuringCopy;
    std::vector<std::string> copied;
    std::vector<int32_t> sounds;
    std::vector<std::string> messages;
};
TClipboardLog* gLog = nullptr;

class ClipboardCommandsTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);
        gLog = &log;
        TClipboardCommandServices clip;
        clip.open = [](uint32_t timeout) {
            EXPECT_EQ(10000u, timeout);
            ++gLog->opens;
            return !gLog->openFails;
        };
        clip.close = [] { ++gLog->closes; };
        clip.copySelection = [](TDoc& d) {
            // Sampled during the copy because the bit is gone again once CopyCommand returns. It
            // comes before the throw, so a failing copy is recorded too.
            gLog->flagsDuringCopy.push_back(CommandManager().Flags);
            if (gLog->copyThrows) throw std::runtime_error("no memory");
            std::wstring text;
            d.GetRangeTextW(*d.Selection->GetRange(0), 0, text);
            // Narrows each wide character to one char, which is enough for the plain ASCII text of
            // these tests.
            gLog->copied.emplace_back(text.begin(), text.end());
        };
        clip.derodiZoriCollects = [] { return gLog->collects; };
        clipScope_ = std::make_unique<TSeamScope<TClipboardCommandServices>>(clip);
        TProcedureServices procedures;
        proceduresScope_ = std::make_unique<TSeamScope<TProcedureServices>>(procedures);
        soundsScope_ = std::make_unique<TSeamScope<TSoundServices>>(
            TSoundServices{[](int32_t event) { gLog->sounds.push_back(event); }});
        TAskUserServices ask;
        ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
            gLog->messages.push_back(text);
            return static_cast<int>(mrOK);
        };
        askScope_ = std::make_unique<TSeamScope<TAskUserServices>>(ask);
        // The command manager outlives the test, so its flags are saved here and put back in
        // TearDown.
        savedFlags_ = CommandManager().Flags;
        Add("copy this{2}");
        // Selects offsets 0 to 4 of the first paragraph, the word "copy", leaving " this{2}" when
        // a cut removes it.
        doc->Select(0, 0, 0, 4);
    }
    void TearDown() override {
        CommandManager().Flags = savedFlags_;
        askScope_.reset();
        soundsScope_.reset();
        proceduresScope_.reset();
        clipScope_.reset();
        gLog = nullptr;
        UndoFixture::TearDown();
    }
    TClipboardLog log;

private:
    std::unique_ptr<TSeamScope<TClipboardCommandServices>> clipScope_;
    std::unique_ptr<TSeamScope<TProcedureServices>> proceduresScope_;
    std::unique_ptr<TSeamScope<TSoundServices>> soundsScope_;
    std::unique_ptr<TSeamScope<TAskUserServices>> askScope_;
    uint32_t savedFlags_ = 0;
};

TEST_F(ClipboardCommandsTest, CopyMarksTheManagerAndClosesTheClipboard) {
    EXPECT_TRUE(CopyCommand(*doc));
    EXPECT_EQ(std::vector<std::string>{"copy"}, log.copied);
    ASSERT_EQ(1u, log.flagsDuringCopy.size());
    EXPECT_TRUE(log.flagsDuringCopy[0] & cfCopyingSelection);
    EXPECT_FALSE(CommandManager().Flags & cfCopyingSelection);
    EXPECT_EQ(255, CommandManager().CopiedTableKind);
    EXPECT_EQ(1, log.closes);
    EXPECT_EQ(std::vector<int32_t>{psCopied}, log.sounds);
}

TEST_F(ClipboardCommandsTest, CopyFailuresAreReportedAndLeaveNothingOpen) {
    // The expected number of closes follows the open: a clipboard that never opened must not be
    // closed, while one that opened is closed once even though the copy threw.
    const struct {
        const char* name;
        bool openFails, copyThrows;
        int closes;
    } cases[] = {{"the clipboard is held", true, false, 0}, {"the copy fails", false, true, 1}};
    for (const auto& c : cases) {
        // Assigning in place empties the previous case's records and keeps gLog pointing at the
        // same object.
        log = {};
        log.openFails = c.openFails;
        log.copyThrows = c.copyThrows;
        EXPECT_FALSE(CopyCommand(*doc)) << c.name;
        EXPECT_EQ(c.closes, log.closes) << c.name;
        ASSERT_EQ(1u, log.messages.size()) << c.name;
        // Position 0 means the message starts with this sentence; what follows it is left open.
        EXPECT_EQ(0u, log.messages[0].find("Error copying data to the clipboard.")) << c.name;
        EXPECT_TRUE(log.sounds.empty()) << c.name;
        EXPECT_FALSE(CommandManager().Flags & cfCopyingSelection) << c.name;
    }
}

// The copy itself must still succeed; only the sound is held back.
TEST_F(ClipboardCommandsTest, CopyWhileTheDerodiZoriCollectsPlaysNoCopySound) {
    log.collects = true;
    EXPECT_TRUE(CopyCommand(*doc));
    EXPECT_TRUE(log.sounds.empty());
}

TEST_F(ClipboardCommandsTest, CutDeletesWhatItCopied) {
    TEditRun run;
    CutCommand(*doc, run);
    EXPECT_EQ(std::vector<std::string>{"copy"}, log.copied);
    EXPECT_EQ(" this{2}", doctest::Classes(*doc->GetPar(0)));
    // The order matters: the deletion sounds first, then the cut, and the copy inside the cut adds
    // no psCopied.
    EXPECT_EQ((std::vector<int32_t>{psDeleted, psCut}), log.sounds);
}

TEST_F(ClipboardCommandsTest, ACutThatCouldNotCopyDeletesNothing) {
    log.copyThrows = true;
    TEditRun run;
    CutCommand(*doc, run);
    EXPECT_EQ("copy this{2}", doctest::Classes(*doc->GetPar(0)));
    EXPECT_EQ(1u, log.messages.size());
    // Checks that the failed cut left no undo step behind, besides leaving the text alone.
    EXPECT_EQ(-1, doc->UndoHistory().Index());
}

}  // namespace

namespace {

std::vector<std::pair<int32_t, int32_t>> gPastes;  // (command or character, 0 for commands / 1 for characters)

TEST_F(ClipboardCommandsTest, PasteCommandsAreOfferedOnlyWithThePasteAndCarryTheirMode) {
    // The fixture's services set no paste function, so the command isn't offered yet.
    EXPECT_FALSE(PasteCommandAvailable(3360));
    TClipboardCommandServices clip = Answers<TClipboardCommandServices>();
    clip.paste = [](TDoc&, int32_t command) { gPastes.emplace_back(command, 0); };
    clip.pasteCharacter = [](TDoc&, uint16_t code) { gPastes.emplace_back(code, 1); };
    // Replaces the fixture's clipboard services for the rest of this test and ends before TearDown
    // releases the outer scope.
    TSeamScope<TClipboardCommandServices> scope(clip);
    gPastes.clear();
    for (int32_t id : {3360, 3380, 3384, 3385, 3379}) {
        // 3379 and 3385 sit just outside the range 3380 to 3384 and test both its ends.
        // PasteCommand is called for them as well, and their absence from gPastes shows that it
        // ignores commands that aren't offered.
        EXPECT_EQ(id == 3360 || (id >= 3380 && id <= 3384), PasteCommandAvailable(id)) << id;
        PasteCommand(*doc, id);
    }
    TEditRun run;
    InsertSpecialCharacter(*doc, 3025, run);
    // Command 3025 arrives as the character 0x2003, the Unicode em space, through pasteCharacter
    // rather than paste.
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{3360, 0}, {3380, 0}, {3384, 0}, {0x2003, 1}}), gPastes);
    // Three sounds for the three pastes that went through; the inserted character adds none.
    EXPECT_EQ((std::vector<int32_t>{psPasted, psPasted, psPasted}), log.sounds);
}

}  // namespace
