// The AutoCorrect run over a document as the start-up wires it keeps the main window busy: a refresh asked for
// between its questions waits, and the run's end refreshes once, also when the run ends early. The special
// symbols show for the run and are hidden again only when the run showed them.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/ShellState.h"
#include "app/Startup.h"
#include "editing/autocorrect/AutoCorrectDocument.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "foundation/strings/CharTables.h"

namespace {

class AutocorrectBusyTest : public testing::Test {
protected:
    // The window classes are registered once for the suite, before any test creates its main form.
    static void SetUpTestSuite() {
        RegisterStartupClasses();
        RegisterMainFormClasses();
        InitSharedEngines();
        InstallCommandWiring();
    }
    static void TearDownTestSuite() { RemoveCommandWiring(); }

    // The application must exist before it can be given a main form, and the shell state is saved
    // before the form is created so that TearDown can put it back.
    void SetUp() override {
        InitApplication();
        CreateDocDispatcher();
        saved_ = ShellState();
        form_.reset(NewForm<TMainForm>(nullptr));
        Application()->SetMainForm(form_.get());
        BuildCharTables(false);
        CreateWritingToolsManagers();
    }
    void TearDown() override {
        FreeWritingToolsManagers();
        // The application lets go of the form before the form is destroyed, so it never holds a
        // dangling pointer.
        Application()->SetMainForm(nullptr);
        form_.reset();
        FreeDocDispatcher();
        ShellState() = saved_;
    }

    TOptionsScope options_;
    std::unique_ptr<TMainForm> form_;
    TShellState saved_;
};

}  // namespace

TEST_F(AutocorrectBusyTest, TheMainWindowIsBusyFromTheRunsStartToItsEnd) {
    const TAutocorrectQuestionServices ask = Answers<TAutocorrectQuestionServices>();
    ASSERT_NE(nullptr, ask.begin);
    ASSERT_NE(nullptr, ask.end);
    // Refreshes once before counting, so that a refresh left over from creating the form cannot
    // blur the numbers.
    form_->UpdateUI();
    const int before = form_->UpdateCount();
    ask.begin();
    form_->RequestUIUpdate();
    form_->UpdateUI();
    EXPECT_EQ(before, form_->UpdateCount()) << "no refresh while the run is busy";
    EXPECT_TRUE(form_->UIUpdatePending()) << "the refresh waits";
    ask.end();
    // The request and the direct UpdateUI call made during the run add up to a single refresh:
    // with a count of 5 before, it is 6 here and 7 after the next call.
    EXPECT_EQ(before + 1, form_->UpdateCount()) << "the run's end refreshes";
    EXPECT_FALSE(form_->UIUpdatePending());
    form_->UpdateUI();
    EXPECT_EQ(before + 2, form_->UpdateCount()) << "not busy any more";
}

TEST_F(AutocorrectBusyTest, TheSpecialSymbolsShowForTheRun) {
    const TAutocorrectQuestionServices ask = Answers<TAutocorrectQuestionServices>();
    ASSERT_NE(nullptr, NewDocument()) << "the command shows a document's symbols";
    // Both starting states are needed. From hidden, end must clear the flag that begin set; from
    // shown, end must leave it alone, so simply clearing it every time would fail the second
    // round.
    for (const bool shownBefore : {false, true}) {
        SCOPED_TRACE(shownBefore ? "shown before" : "hidden before");
        if (shownBefore)
            Options().viewFlags |= vfFormattingMarks;
        else
            Options().viewFlags &= ~static_cast<uint32_t>(vfFormattingMarks);
        ask.begin();
        EXPECT_TRUE(Options().viewFlags & vfFormattingMarks) << "shown during the run";
        ask.end();
        EXPECT_EQ(shownBefore, (Options().viewFlags & vfFormattingMarks) != 0) << "as they were after it";
    }
    // The document is closed here because TearDown frees the dispatcher.
    RemoveAllDocuments();
}
