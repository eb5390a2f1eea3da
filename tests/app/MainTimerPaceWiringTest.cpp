// The main window's fast timers in the started program: with nothing to do they run slower or stop, and come back
// to their pace when their work does. An idle program then does not wake hundreds of times a second.
#include <gtest/gtest.h>

#include <string>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "app/ShellState.h"
#include "app/SpellingSeams.h"
#include "document/Doc.h"
#include "foundation/settings/Options.h"
#include "tools/spelling/DocumentSpelling.h"

namespace {

class MainTimerPaceWiring : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        starting_ = ShellState().startingUp;
        ShellState().startingUp = false;  // the main window's timers run
        spellFlags_ = Options().spellViewFlags;
        form_->Show();  // its window, and with it the timers
    }
    void TearDown() override {
        Options().spellViewFlags = spellFlags_;
        ShellState().startingUp = starting_;
        TStartedProgram::TearDown();
    }

    bool starting_ = true;
    uint32_t spellFlags_ = 0;
};

}  // namespace

TEST_F(MainTimerPaceWiring, TheFastTimerRestsOnceTheDocumentIsCheckedAndHurriesWhenItMustBeCheckedAgain) {
    Options().spellViewFlags |= svCheckWhileTyping;
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (int i = 0; i < 3000; ++i) rtf += "A line of text for the check to read, number " + std::to_string(i) + "\\par ";
    rtf += "}";
    TDoc* doc = OpenRtf("first.rtf", rtf);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(MainTimerPeriod(tmMainFast), 10u) << "as the window starts it";
    int ticks = 0;
    while (ticks < 5000 && SpellcheckSliceHasWork()) {
        MainWindowTimer(tmMainFast);
        ++ticks;
        if (SpellcheckSliceHasWork()) ASSERT_EQ(MainTimerPeriod(tmMainFast), 10u) << "work is left after tick " << ticks;
    }
    EXPECT_GT(ticks, 1) << "the document takes more than one slice";
    EXPECT_EQ(MainTimerPeriod(tmMainFast), 100u) << "the check is done: the timer rests";

    // A document that needs its check comes while the timer rests: its first slice brings the pace back.
    ASSERT_NE(OpenRtf("second.rtf", rtf), nullptr);
    ASSERT_TRUE(SpellcheckSliceHasWork());
    MainWindowTimer(tmMainFast);
    ASSERT_TRUE(SpellcheckSliceHasWork());
    EXPECT_EQ(MainTimerPeriod(tmMainFast), 10u) << "text to check: every 10 ms again";

    ActiveDoc()->SetPrintPreview(true);
    MainWindowTimer(tmMainFast);
    EXPECT_EQ(MainTimerPeriod(tmMainFast), 100u) << "print preview holds the check";
    ActiveDoc()->SetPrintPreview(false);
    Options().spellViewFlags &= ~svCheckWhileTyping;
    MainWindowTimer(tmMainFast);
    EXPECT_EQ(MainTimerPeriod(tmMainFast), 100u) << "checking as you type is off";
}

TEST_F(MainTimerPaceWiring, TheAutoScrollTimerStopsWhenNoDocumentScrolls) {
    ASSERT_NE(OpenRtf("short.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Text\\par}"), nullptr);
    EXPECT_EQ(MainTimerPeriod(tmAutoScroll), 1u) << "as the window starts it";
    MainWindowTimer(tmAutoScroll);
    EXPECT_EQ(MainTimerPeriod(tmAutoScroll), 0u) << "stopped until a middle press starts a scroll";
}
