// The status bar's message as the start-up wires it: the file layer shows and keeps it, the dispatcher and the
// paste clear it, nested pushes restore it once, an emergency resets the nesting, and a running progress bar is
// never cleared from under its operation.
#include <gtest/gtest.h>

#include <memory>

#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "app/Seams.h"
#include "app/StatusBar.h"
#include "app/StatusMessages.h"
#include "foundation/interaction/Progress.h"
#include "editing/DispatchServices.h"
#include "formats/DocFileServices.h"

namespace {

// Each fixture test installs the program's seams, makes a windowless TStatusBar the main one, then
// changes its message and reads the outcome from the bar's own MessageMode, MessageText or
// ShownText. The changes come in two ways: through the service tables that Answers<>() returns, as
// other layers would make them, and through free functions such as PushStatusMessage, which take
// no bar and so depend on SetMainStatusBar having been called. Several tests first assert that a
// service pointer is set, because calling a null one would crash the run. The path-fitting test
// needs neither seams nor bar and brings its own measuring function.
class StatusMessagesTest : public testing::Test {
protected:
    void SetUp() override {
        InstallSeams();
        bar_ = std::make_unique<TStatusBar>(nullptr);
        SetMainStatusBar(bar_.get());
    }
    void TearDown() override {
        // The main bar is held as a plain pointer, so it is withdrawn while bar_ still exists; the
        // bar itself is destroyed later, with the fixture.
        SetMainStatusBar(nullptr);
        RemoveSeams();
    }
    std::unique_ptr<TStatusBar> bar_;
};

}  // namespace

TEST_F(StatusMessagesTest, AFileTextShowsUntilTheDispatcherOrAPasteClearsIt) {
    const TDocFileServices& files = Answers<TDocFileServices>();
    ASSERT_NE(nullptr, files.statusText);
    ASSERT_NE(nullptr, Answers<TDispatcherServices>().clearStatusMessage);
    ASSERT_NE(nullptr, Answers<TDispatchServices>().clearStatusMessage);

    files.statusText("Loading document \"a.rtf\" ...");
    EXPECT_EQ(smMessage, bar_->MessageMode);
    EXPECT_EQ("Loading document \"a.rtf\" ...", bar_->ShownText());
    Answers<TDispatcherServices>().clearStatusMessage();
    EXPECT_EQ(smSections, bar_->MessageMode);

    // A second text is needed because the dispatcher's clear has already put the bar back to its
    // sections; without it the paste's clear would have nothing to prove.
    files.statusText("Pasting");
    Answers<TDispatchServices>().clearStatusMessage();
    EXPECT_EQ(smSections, bar_->MessageMode);
    EXPECT_TRUE(bar_->MessageText.empty());
}

TEST_F(StatusMessagesTest, NestedPushesKeepTheMessageAndTheLastPopRestoresIt) {
    const TDocFileServices& files = Answers<TDocFileServices>();
    ASSERT_NE(nullptr, files.keepStatus);
    ShowStatusMessage("outer");
    // Showing a message does not make it a kept one; that takes a push.
    EXPECT_FALSE(files.keepStatus());
    PushStatusMessage();
    // The depth is now 2. "inner" replaces the shown text, the first pop only lowers the depth to
    // 1, and the second reaches 0 and brings back "outer", the text shown when the pushes were
    // made.
    PushStatusMessage();
    EXPECT_TRUE(files.keepStatus()) << "a load leaves a kept message standing";
    ShowStatusMessage("inner");
    PopStatusMessage();
    EXPECT_EQ("inner", bar_->MessageText) << "still nested";
    PopStatusMessage();
    EXPECT_EQ("outer", bar_->MessageText);
    EXPECT_EQ(smMessage, bar_->MessageMode);
    EXPECT_FALSE(files.keepStatus());
    PopStatusMessage();  // one pop too many changes nothing
    EXPECT_EQ("outer", bar_->MessageText);
}

TEST_F(StatusMessagesTest, AnEmergencyResetsTheNestingAndRestoresTheSavedMessage) {
    ASSERT_NE(nullptr, Answers<TIdleServices>().resetStatusMessages);
    // Starting without a message means that the saved state is the plain sections, so a reset that
    // merely left "Saving ..." standing would be noticed.
    ClearStatusMessage();
    PushStatusMessage();
    PushStatusMessage();
    ShowStatusMessage("Saving ...");
    // One call ends both pushes, where PopStatusMessage would have to be called twice.
    Answers<TIdleServices>().resetStatusMessages();
    EXPECT_EQ(smSections, bar_->MessageMode);
    EXPECT_FALSE(StatusMessageKept());
}

TEST_F(StatusMessagesTest, ARunningProgressBarIsNotClearedFromUnderItsOperation) {
    bar_->BeginProgress(10, "Loading document \"big.rtf\" ...");
    Answers<TDispatcherServices>().clearStatusMessage();
    EXPECT_EQ(smProgress, bar_->MessageMode);
    bar_->EndProgress(false);
    EXPECT_EQ(smSections, bar_->MessageMode);
}

namespace {
// Measures a text as one unit per char, so the widths in the table below are plain character
// counts and depend on no font.
int32_t Characters(const std::string& text) {
    return static_cast<int32_t>(text.size());
}
}  // namespace

// Folders are dropped from the left, after the drive or server. At width 26 "C:\...\Letters\a.rtf"
// takes 20, while keeping "Documents\" as well would take 30. At 14 even "Letters\" is too much,
// and the 12 characters of "C:\...\a.rtf" remain. The file name is never cut: at width 5 the
// result is 9 characters long, wider than asked for.
TEST(StatusPathFit, APathKeepsItsDriveAndTheTrailingFoldersThatFit) {
    struct TCase {
        const char* path;
        int32_t width;
        const char* shown;
    } cases[] = {
        {"C:\\Docs\\a.rtf", 40, "C:\\Docs\\a.rtf"},                           // fits
        {"C:\\Users\\me\\Documents\\Letters\\a.rtf", 26, "C:\\...\\Letters\\a.rtf"},
        {"C:\\Users\\me\\Documents\\Letters\\a.rtf", 14, "C:\\...\\a.rtf"},
        {"C:\\Users\\me\\Documents\\Letters\\a.rtf", 5, "...\\a.rtf"},       // nothing fits: the file name
        {"\\\\server\\share\\deep\\a.rtf", 20, "\\\\server\\...\\a.rtf"},
        {"a.rtf", 2, "a.rtf"},                                                 // no folders to drop
    };
    for (const TCase& c : cases) EXPECT_EQ(c.shown, FitPathToWidth(c.path, c.width, Characters)) << c.path;
}

TEST_F(StatusMessagesTest, ProgressTextsAskTheStatusBarToShortenTheirPaths) {
    ASSERT_NE(nullptr, Answers<TProgressServices>().abbreviatePath);
    const std::string shortPath = "C:\\a.rtf";
    EXPECT_EQ(shortPath, AbbreviateProgressPath(shortPath)) << "no window: unchanged";
}
