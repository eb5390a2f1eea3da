// The question pop-up of the document-wide AutoCorrect run: each button is its answer, closing is Cancel, an
// answer given while the correction blinks undone leaves it applied, the run's windows are disabled and given
// back, and a quit message while waiting answers Cancel and stays queued for the program's own loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/autocorrect/AutocorrectForm.h"
#include "dialogs/format/ModalDriver.h"
#include "editing/autocorrect/AutoCorrectDocument.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "framework/base/WndProcObject.h"
#include "framework/own/SpeedButton.h"
#include "tools/LanguageManager.h"

namespace autocorrectformtest {

namespace {

using D = TModalDriver;

// 0x0409 is the Windows language identifier of US English. The caption, the question and the
// options looked up below must share it, since the driver is given a caption built from this
// value.
constexpr int32_t kEnglish = 0x0409;

std::string Caption() {
    return "AutoCorrect: " + LangManager().GetLanguageName(kEnglish);
}

// Counts the calls of the show callback by direction. Equal counts mean that each time the text
// was shown undone it was also shown applied again.
struct TShown {
    int undone = 0;
    int redone = 0;
};

// The driver has to exist before the question is asked: AskAutocorrect returns only with the
// answer, so the steps that give it must already be waiting. Whether they all ran is read
// afterwards, while the driver is still alive.
uint8_t Ask(const std::vector<D::TStep>& steps, TShown& shown, bool& finished) {
    D driver(Caption(), steps);
    const uint8_t answer = AskAutocorrect(L"Replace\r\"teh\" with\r\"the\"", L"teh", kEnglish, false, [&](bool undo) {
        ++(undo ? shown.undone : shown.redone);
    });
    finished = driver.Finished();
    return answer;
}

class AutocorrectFormTest : public testing::Test {
protected:
    // The form outlives its question, and its word and blink step with it, so each test frees it
    // to start the next one fresh.
    void TearDown() override { FreeAutocorrectQuestionForm(); }
};

}  // namespace

TEST_F(AutocorrectFormTest, EachButtonIsItsAnswerAndClosingIsCancel) {
    const struct {
        const char* button;
        uint8_t answer;
    } cases[] = {{"&Accept", caAccept},         {"Accept A&ll", caAcceptAll}, {"A&utoCorrect All", caAutoCorrectAll},
                 {"&Reject", caReject},         {"R&eject All", caRejectAll}, {"Cancel", caCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        TShown shown;
        bool finished = false;
        EXPECT_EQ(c.answer, Ask({D::ClickOn(c.button)}, shown, finished));
        EXPECT_TRUE(finished);
        EXPECT_EQ(shown.undone, shown.redone);  // whatever blinked is shown applied again
    }
    TShown shown;
    bool finished = false;
    // WM_CLOSE is posted, not sent, so the step returns before the pop-up handles the close in its
    // own message loop.
    EXPECT_EQ(caCancel, Ask({[](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }}, shown, finished));
    ASSERT_NE(nullptr, AutocorrectQuestionForm());
    EXPECT_EQ(L"teh", AutocorrectQuestionForm()->Word);
}

TEST_F(AutocorrectFormTest, AnAnswerWhileTheCorrectionShowsUndoneLeavesItApplied) {
    TShown shown;
    bool finished = false;
    int undoneBeforeAnswer = 0;
    // Six ticks of the blink timer show the text as it was; the answer comes then.
    const uint8_t answer = Ask({[&](HWND d) {
                                    // Calling the tick directly saves waiting for the timer. Six
                                    // calls run the callback once, with undo true, so the count
                                    // copied before the click is 1.
                                    for (int i = 0; i < 6; ++i) AutocorrectQuestionForm()->BlinkTick();
                                    undoneBeforeAnswer = shown.undone;
                                    D::Click(D::ChildWithText(d, "&Accept"));
                                }},
                               shown, finished);
    EXPECT_EQ(caAccept, answer);
    EXPECT_EQ(1, undoneBeforeAnswer);
    // One undo is matched by one redo, which together with ShownUndone being false means the text
    // ends as corrected.
    EXPECT_EQ(1, shown.redone);
    EXPECT_FALSE(AutocorrectQuestionForm()->ShownUndone);

    // The blink step carries over: the next question's first tick redoes nothing more.
    TShown next;
    EXPECT_EQ(caReject, Ask({[&](HWND d) {
                                 AutocorrectQuestionForm()->BlinkTick();
                                 D::Click(D::ChildWithText(d, "&Reject"));
                             }},
                            next, finished));
    EXPECT_EQ(0, next.undone);
    EXPECT_EQ(0, next.redone);
}

TEST_F(AutocorrectFormTest, TheRunDisablesTheOtherWindowsAndAQuitMessageCancels) {
    // A visible top-level window without an owner stands for the program's other windows, which
    // the run has to disable and later give back.
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, other);
    BeginAutocorrectQuestions();
    EXPECT_FALSE(IsWindowEnabled(other));
    // Between the steps the pop-up is only polled: nothing shown yet, nothing answered.
    EXPECT_EQ(caUnanswered, AskAutocorrect(L"", L"", 0, true, nullptr));

    // The quit message, with exit code 3, is already pending when the question starts to wait.
    PostQuitMessage(3);
    TShown shown;
    bool finished = false;
    // With no steps nothing presses a button, so caCancel can come only from the quit message.
    EXPECT_EQ(caCancel, Ask({}, shown, finished));
    EXPECT_TRUE(IsWindowEnabled(AutocorrectQuestionForm()->Handle()));
    EndAutocorrectQuestions();
    EXPECT_TRUE(IsWindowEnabled(other));
    // Ending the run hides the pop-up but keeps the form, so its handle can still be asked for
    // here.
    EXPECT_FALSE(IsWindowVisible(AutocorrectQuestionForm()->Handle()));
    MSG msg;
    // Finding the message with code 3 shows that the question did not swallow it. Removing it also
    // keeps it out of the message loops of later tests.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
    DestroyWindow(other);
}

TEST_F(AutocorrectFormTest, TheWordAddedToTheExceptionsIsRejected) {
    // A manager that already exists is used and left in place; only one made here is freed at the
    // end.
    const bool made = AutocorrectManager() == nullptr;
    if (made) CreateAutocorrectManager(nullptr);
    TAutocorrectLangOptions& english = AutocorrectManager()->GetLangOptions(kEnglish);
    // This has to be a copy, because the click below changes the live list, and the copy is put
    // back before the manager may be freed.
    const std::vector<std::string> kept = english.OtherEx;
    ASSERT_FALSE(english.IsOtherException("teh"));
    TShown shown;
    bool finished = false;
    bool buttonShown = false;
    EXPECT_EQ(caReject, Ask({[&](HWND d) {
                                 auto* form = dynamic_cast<TAutocorrectForm*>(FindControl(d));
                                 ASSERT_NE(nullptr, form);
                                 buttonShown = form->AddExceptionBtn->Visible();
                                 // One click does two things: it adds the word to the exceptions
                                 // and answers the question with caReject.
                                 form->AddExceptionBtn->Click();
                             }},
                            shown, finished));
    EXPECT_TRUE(buttonShown);
    EXPECT_TRUE(english.IsOtherException("teh"));
    // The new word must land at its sorted place in the order of the language's locale, not just
    // at the end.
    EXPECT_TRUE(std::is_sorted(english.OtherEx.begin(), english.OtherEx.end(), [&](const auto& a, const auto& b) {
        return CompareListText(english.ListLocale(), true, a, b) < 0;
    }));
    english.OtherEx = kept;
    if (made) FreeAutocorrectManager();
}

}  // namespace autocorrectformtest
