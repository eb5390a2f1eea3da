// Help: the compiled help index read back against its table, and the opening of pages.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/help/HelpManager.h"
#include "foundation/HelpTopics.h"
#include "foundation/program/Resources.h"
#include "foundation/program/TickClock.h"

namespace {

struct THelpLog {
    std::vector<std::string> links;
    int32_t tick = 100000;
};
THelpLog* gHelp = nullptr;

class HelpManagerTest : public testing::Test {
protected:
    void SetUp() override {
        gHelp = &log;
        THelpServices services;
        services.openLink = [](const std::string& address) { gHelp->links.push_back(address); };
        saved = Install<THelpServices>(services);
        // far from any earlier opening
        log.tick = HelpManager().LastOpening + 1000000;
    }
    void TearDown() override {
        Install<THelpServices>(saved);
        gHelp = nullptr;
    }
    THelpLog log;
    THelpServices saved;
    TSeamScope<TTickClockTestHooks> clock{{[] { return static_cast<uint32_t>(gHelp->tick); }}};
};

}  // namespace

TEST_F(HelpManagerTest, TheCompiledIndexHoldsEveryLineOfItsTable) {
    const TResourceBlock text = LoadRawResource("HELPINDEXTEXT", MAKEINTRESOURCEA(10));
    ASSERT_TRUE(text.Found());
    std::istringstream table(std::string(reinterpret_cast<const char*>(text.data), text.size));
    int lines = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        ASSERT_NE(std::string::npos, tab) << line;
        EXPECT_EQ(line.substr(tab + 1), HelpManager().PageOf(std::stoi(line.substr(0, tab)))) << line;
        ++lines;
    }
    EXPECT_EQ(160, lines);
    const TResourceBlock block{HelpManager().HelpIndex.data(), static_cast<uint32_t>(HelpManager().HelpIndex.size())};
    EXPECT_EQ(160, PackedStringCount(block));
}

// The names code gives topics stand for the pages they are meant to open.
TEST_F(HelpManagerTest, NamedTopicsOpenTheirPages) {
    struct Case {
        int32_t topic;
        const char* page;
    } cases[] = {{kHelpBackupFiles, "backup_files.htm"}, {kHelpActivateWindow, "_activate_window.htm"}};
    for (const Case& c : cases) EXPECT_EQ(c.page, HelpManager().PageOf(c.topic)) << c.topic;
}

TEST_F(HelpManagerTest, TopicsOpenTheirPageOnceWithinThreeSeconds) {
    struct Step {
        int32_t advance;  // milliseconds since the step before
        int32_t topic;
        const char* opened;  // nullptr: nothing opens
    } steps[] = {
        {0, 20000, "spellchecking.htm#manual"},
        {2999, 20000, nullptr},  // a second press within three seconds
        {1, 23000, "_sound_settings.htm"},
        {5000, 0, nullptr},      // not in the index
        {0, 99999, nullptr},
        {0, 300000, "hotkeys_cursor.htm"},
        {0, -1, nullptr},        // the contents: within three seconds of the page before
        {3000, -1, ""},
    };
    for (const Step& s : steps) {
        log.tick += s.advance;
        const size_t before = log.links.size();
        if (s.topic < 0)
            HelpManager().ShowContents();
        else
            HelpManager().ShowTopic(s.topic);
        if (s.opened) {
            ASSERT_EQ(before + 1, log.links.size()) << s.topic;
            EXPECT_EQ(std::string(kHelpBaseAddress) + s.opened, log.links.back());
        } else {
            EXPECT_EQ(before, log.links.size()) << s.topic;
        }
    }
}
