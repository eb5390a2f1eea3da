// The offer of a missing spellchecker in the started program: the main window's slow timer asks about a queued
// language once the user has rested five seconds, through the program's own optional-message box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/IdleWork.h"
#include "app/ShellState.h"
#include "foundation/interaction/UserActivity.h"
#include "foundation/program/TickClock.h"
#include "foundation/program/Processes.h"
#include "tests/app/StartedProgram.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/SpellcheckerDownload.h"

namespace {

std::vector<std::string> gOfferBoxes;
uint32_t gOfferClock = 0;

// The fixture hands this to the program as its message box: each question is recorded so the test
// can count the offers, and mrNo keeps the download from being started.
int DeclineOffer(const std::string& text, TMsgKind, uint16_t) {
    gOfferBoxes.push_back(text);
    return mrNo;
}

class SpellcheckerOfferWiringTest : public apptest::TStartedProgram {
protected:
    SpellcheckerOfferWiringTest() : TStartedProgram(DeclineOffer) {}
};

}  // namespace

TEST_F(SpellcheckerOfferWiringTest, TheSlowTimerOffersAQueuedDownloadToAnIdleUser) {
    gOfferBoxes.clear();
    if (!form_->HandleAllocated()) form_->CreateHandle();  // the running program's main window has its window
    // The hook is a lambda without captures, so the time it reports lives in a global that the
    // test moves by hand.
    TSeamScope<TTickClockTestHooks> clock{{[] { return gOfferClock; }}};
    gOfferClock = 1000000;
    // Marked only once the clock is replaced, so the activity is stamped 1000000. The first timer
    // call then comes at 1004000, four seconds later, and the second at 1005000, exactly at the
    // five-second limit.
    MarkUserActivity();
    const bool starting = ShellState().startingUp;
    // The fixture stops short of the message loop, so the start-up flag is cleared by hand for the
    // timer's work and put back at the end.
    ShellState().startingUp = false;
    SetRunAfterExitProgram("", "");
    SetSpellcheckDownloadServer("https://downloads.example/");
    TSpellcheckManager& m = SpellcheckManager();
    const std::vector<LCID32> savedQueue = m.LanguagesToOffer;
    const size_t savedOffered = m.LanguagesOffered;
    m.LanguagesToOffer = {1044};
    m.LanguagesOffered = 0;

    gOfferClock += 4000;
    MainWindowTimer(100);
    EXPECT_TRUE(gOfferBoxes.empty()) << "the user was active four seconds ago";
    gOfferClock += 1000;
    MainWindowTimer(100);
    ASSERT_EQ(gOfferBoxes.size(), 1u);
    // A find result of 0 means the text begins with this phrase; the language's name after it is
    // left unchecked.
    EXPECT_EQ(gOfferBoxes[0].find("No spellchecker is installed for language "), 0u) << gOfferBoxes[0];
    EXPECT_NE(gOfferBoxes[0].find("Would you like to download and install it now?"), std::string::npos);
    MainWindowTimer(100);
    EXPECT_EQ(gOfferBoxes.size(), 1u) << "a language declined is not offered again in this run";
    // Declining must leave nothing to be run when the program exits.
    EXPECT_EQ(RunAfterExitProgram(), "");

    m.LanguagesToOffer = savedQueue;
    m.LanguagesOffered = savedOffered;
    SetSpellcheckDownloadServer("");
    ShellState().startingUp = starting;
}
