// The help commands: links, topics by identifier, the update check's availability, identifiers without a case.
#include <string>
#include <vector>

#include "commands/ExecutorTestSupport.h"
#include "commands/help/HelpManager.h"
#include "framework/dialogs/DialogHelp.h"
#include "foundation/Seam.h"
#include "foundation/program/TickClock.h"

namespace {

// Runs help commands by identifier and checks which addresses they hand to the link service. The
// fixture replaces that service with one that appends to gLinks, and the tick clock with gTick, so
// time moves only when a test moves it. The seam scopes are fixture members and take effect before
// SetUp runs. The update check and the about box are tested through services that a test installs
// for its own scope.
std::vector<std::string> gLinks;
int32_t gTick = 0;
int gChecks = 0;

class HelpCommandsTest : public exectest::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        gLinks.clear();
        gChecks = 0;
        // The tick is not reset between tests but grows by 100000 each time. In the first test it
        // becomes 100000 and LastOpening becomes 0.
        gTick += 100000;
        HelpManager().LastOpening = gTick - 100000;  // well past the repeat interval, whoever opened last
    }
    THelpServices Services() {
        THelpServices services;
        services.openLink = [](const std::string& address) { gLinks.push_back(address); };
        return services;
    }
    TSeamScope<THelpServices> help_{Services()};
    TSeamScope<TTickClockTestHooks> clock_{{[] { return static_cast<uint32_t>(gTick); }}};
};

TEST_F(HelpCommandsTest, EachLinkCommandOpensItsAddress) {
    struct Case {
        int32_t id;
        std::string address;
    } cases[] = {
        {100090, "https://www.velmoran.net/en/support.htm"},
        {101120, "https://www.velmoran.net/"},
        {101121, "https://www.velmoran.net/en/news"},
        {101125, "https://www.velmoran.net/en/help/velmorantips.htm"},
    };
    // gTick stands still during the loop, yet four openings are expected: the repeat interval of
    // help pages does not hold these commands back.
    for (const Case& c : cases) {
        gLinks.clear();
        Run(c.id);
        ASSERT_EQ(1u, gLinks.size()) << c.id;
        EXPECT_EQ(c.address, gLinks[0]) << c.id;
    }
    // Only the presence of a link is checked for these three; the two lookups below pin the ends
    // of the range, 101120 to 101125.
    for (int32_t id = 101122; id <= 101124; ++id) EXPECT_NE(nullptr, HelpLinkOf(id)) << id;
    EXPECT_EQ(nullptr, HelpLinkOf(101126));
    EXPECT_EQ(nullptr, HelpLinkOf(101119));
}

TEST_F(HelpCommandsTest, TopicsOpenTheirPageAndUnknownOnesNothing) {
    Run(100070);
    ASSERT_EQ(1u, gLinks.size());
    EXPECT_EQ(std::string(kHelpBaseAddress) + "hotkeys.htm", gLinks[0]);
    gTick += 100000;  // past the repeat interval: only the missing entry can keep the page shut
    ASSERT_EQ("", HelpManager().PageOf(100999));
    Run(100999);  // no entry: no page, no message
    EXPECT_EQ(1u, gLinks.size());
    EXPECT_TRUE(exectest::gMessages.empty());
}

// With the help commands installed, a dialog's help (its Help button, F1) opens the page of its context instead
// of only counting it.
TEST_F(HelpCommandsTest, ADialogsHelpOpensThePageOfItsContext) {
    ASSERT_NE(nullptr, Answers<TDialogBaseServices>().showHelpTopic);
    Answers<TDialogBaseServices>().showHelpTopic(100070);
    ASSERT_EQ(1u, gLinks.size());
    EXPECT_EQ(std::string(kHelpBaseAddress) + "hotkeys.htm", gLinks[0]);
}

TEST_F(HelpCommandsTest, IdentifiersWithoutACaseRunAndDoNothing) {
    for (int32_t id : {100001, 101119, 102999}) {
        EXPECT_TRUE(Enabled(id)) << id;
        Run(id);
    }
    EXPECT_TRUE(gLinks.empty());
    EXPECT_TRUE(exectest::gMessages.empty());
}

TEST_F(HelpCommandsTest, TheUpdateCheckNeedsItsDialogAndTheInternetLibrary) {
    // Checked before the scope below installs any services, so this is the answer with no update
    // check present.
    EXPECT_FALSE(Enabled(101210));
    EXPECT_EQ(kReasonNotAvailableYet, Reason());
    // Static, so the lambda can read it without a capture and the test can change the answer after
    // the services are installed.
    static bool library = false;
    THelpCommandServices services;
    services.updateCheckAvailable = [] { return library; };
    services.runUpdateCheck = [] { ++gChecks; };
    TSeamScope<THelpCommandServices> scope(services);
    library = false;
    Run(101210);
    EXPECT_EQ(0, gChecks);
    library = true;
    Run(101210);
    EXPECT_EQ(1, gChecks);
}

TEST_F(HelpCommandsTest, AboutShowsTheAboutBox) {
    static int shown = 0;
    shown = 0;
    THelpCommandServices services;
    services.showAboutBox = [] { ++shown; };
    TSeamScope<THelpCommandServices> scope(services);
    Run(101220);
    EXPECT_EQ(1, shown);
}

}  // namespace
