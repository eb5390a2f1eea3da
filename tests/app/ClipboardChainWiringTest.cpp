// The main window in the clipboard-viewer chain as the start-up wires it, with another process breaking the
// chain: a copy made by a third process reaches the history once the idle work has noticed the silence and the
// window has joined the chain again, and later copies are announced at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "app/IdleWork.h"
#include "app/MainForm.h"
#include "app/ShellState.h"
#include "commands/CommandManager.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/program/TickClock.h"
#include "foundation/settings/Options.h"
#include "tests/app/StartedProgram.h"
#include "tests/tools/clipboard/ClipboardPeer.h"
#include "tools/clipboard/ClipHistory.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tests/framework/ClipboardText.h"

namespace clipboardchainwiringtest {

namespace {

uint32_t gTick = 0;
uint32_t Tick() {
    return gTick;
}

class ClipboardChainWiring : public apptest::TStartedProgram {
protected:
    ClipboardChainWiring() : TStartedProgram(AnswerOk, {.clipboardManager = true, .writingTools = false}) {}

    void SetUp() override {
        TStartedProgram::SetUp();
        ASSERT_NE(ClipboardManager(), nullptr);
        starting_ = ShellState().startingUp;
        ShellState().startingUp = false;
        gTick = 100000;
        ClipHistory().Clear();
        Options().optionFlags |= kClipboardHistoryOn;
        Options().recentFilesCount = 5;
    }
    void TearDown() override {
        ClipHistory().Clear();
        ShellState().startingUp = starting_;
        TStartedProgram::TearDown();
    }
    // Idle passes with the clock moved on between them; what other processes sent the window is delivered first.
    static void IdleFor(uint32_t milliseconds) {
        for (uint32_t passed = 0; passed < milliseconds; passed += 100) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
            gTick += 100;
            AppIdle();
        }
    }
    static void CopyHere(const std::wstring& text) {
        ASSERT_TRUE(PutTextOnClipboard(text));
    }

    TSeamScope<TTickClockTestHooks> clock_{{Tick}};
    bool starting_ = false;
};

TEST_F(ClipboardChainWiring, ACopyHiddenByABrokenChainArrivesOnceTheWindowHasJoinedAgain) {
    const HWND window = form_->GetHandle();
    EXPECT_EQ(GetClipboardViewer(), window) << "the main window joined the chain as it was made";
    IdleFor(300);
    cliptest::TChainBreaker breaker;
    ASSERT_TRUE(breaker.Joined());
    ASSERT_NE(GetClipboardViewer(), window);
    ASSERT_EQ(cliptest::RunPeer(L"--clip-peer-put"), 0);
    IdleFor(4900);
    EXPECT_TRUE(ClipHistory().items.empty()) << "the copy was not announced, and the chain is given 5 s";
    EXPECT_NE(GetClipboardViewer(), window);
    IdleFor(400);
    EXPECT_EQ(GetClipboardViewer(), window) << "the window is the chain's head again";
    ASSERT_EQ(ClipHistory().items.size(), 1u);
    EXPECT_EQ(ClipHistory().items[0]->Caption, L"\"peer words\"");

    // From now on a copy is announced and taken at the first idle moment after the pause, with no silence.
    CopyHere(L"announced copy");
    IdleFor(200);
    ASSERT_EQ(ClipHistory().items.size(), 2u);
    EXPECT_EQ(ClipHistory().items[0]->Caption, L"\"announced copy\"");
}

// Another program copies, and its clipboard thread still holds the clipboard when the notice comes and when the
// user presses Ctrl+V at once: the refresh's single try fails, and the paste waits for the clipboard rather than
// being refused on what the clipboard held before the copy.
TEST_F(ClipboardChainWiring, APasteRightAfterAnotherProgramsCopyWaitsWhileTheClipboardIsHeld) {
    TDoc* doc = OpenRtf("paste.rtf", "{\\rtf1\\ansi Start.\\par}");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    IdleFor(200);
    ASSERT_FALSE(CommandManager().IsCommandEnabled(kCmdPaste)) << "nothing to paste before the copy";
    CopyHere(L"held words");
    {
        cliptest::TClipboardHolder holder;
        ASSERT_TRUE(holder.Holding());
        IdleFor(200);  // the notice arrives and the refresh finds the clipboard busy
        ASSERT_TRUE(CommandManager().Flags & cfClipboardChanged);
        holder.Release();  // it lets go a moment later, while the paste waits
        doc->Select(0, 0, 0, 0);
        CommandManager().ExecuteCommand(kCmdPaste);
    }
    std::wstring text;
    doc->GetParTextW(0, text);
    EXPECT_EQ(text.rfind(L"held words", 0), 0u) << std::string(text.begin(), text.end());
}

}  // namespace

}  // namespace clipboardchainwiringtest
