// The update description: which releases are new, their notes newest first, the beta offer; and when the monthly
// check falls due.
#include "app/UpdateCheck.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/OptionsScope.h"
#include "foundation/TestFolder.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/settings/Options.h"

namespace {

std::string Section(int n, const std::string& version, const std::string& date, const std::string& details) {
    return "[Update_" + std::to_string(n) + "]\r\nVersion=" + version + "\r\nRelease_Date=" + date +
           "\r\nDetails=" + details + "\r\n";
}

}  // namespace

TEST(UpdateDescription, NewReleasesAreListedNewestFirst) {
    struct TCase {
        const char* name;
        std::string text;
        std::string newest;
        std::vector<std::string> order;  // versions in the notes, in order
        bool beta;
    };
    // The blocks run oldest to newest, so notes copied in file order would fail the newest-first
    // check.
    const std::string three = "[General]\r\nUpdate_Count=3\r\nUpdate_URL=files/setup.exe\r\n" +
                              Section(1, "4.1.1.0", "20250101", "old") + Section(2, "4.1.3.0", "20260201", "a||b") +
                              Section(3, "4.2.0.0", "20261101", "big");
    // In the last case the explicit length 12 keeps the leading zero byte, which would otherwise
    // end the string at once; it also takes in the literal's closing zero.
    const TCase cases[] = {
        {"three sections, two new", three, "4.2.0.0", {"4.2.0.0", "4.1.3.0"}, false},
        {"no sections", "[General]\r\nUpdate_Count=0\r\n", "", {}, false},
        {"a count beyond the sections", "[General]\r\nUpdate_Count=5\r\n" + Section(1, "4.1.2.5", "x", "d"),
         "4.1.2.5", {"4.1.2.5"}, false},
        {"a version that is no number", "[General]\r\nUpdate_Count=1\r\n" + Section(1, "4.x", "20260101", "d"), "",
         {}, false},
        {"a newer beta only", "[General]\r\nUpdate_Count=0\r\nBeta_Version=4.1.2.1\r\nBeta_URL=http://b\r\n", "", {},
         true},
        {"the same beta", "[General]\r\nBeta_Version=4.1.2.0\r\n", "", {}, false},
        {"not an ini file at all", std::string("\x00\x01\xFF garbage", 12), "", {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        std::ofstream(folder.Path("d.txt"), std::ios::binary) << c.text;
        const TUpdateDescription d = ReadUpdateDescription(folder.Path("d.txt"));
        EXPECT_EQ(d.newestVersion, c.newest);
        EXPECT_EQ(d.BetaOffered(), c.beta);
        size_t at = 0;
        for (const std::string& version : c.order) {
            const size_t found = d.notes.find("Version " + version + " (released on ", at);
            ASSERT_NE(found, std::string::npos) << version;
            at = found + 1;
        }
        if (c.order.empty()) EXPECT_EQ(d.notes, "");
    }
    TestFolder folder;
    std::ofstream(folder.Path("d.txt"), std::ios::binary) << three;
    const TUpdateDescription d = ReadUpdateDescription(folder.Path("d.txt"));
    EXPECT_EQ(d.setupPath, "files/setup.exe");
    EXPECT_NE(d.notes.find(")\r\n-------\r\na\r\nb\r\n\r\n"), std::string::npos);  // "||" is a line break
    EXPECT_EQ(d.notes.find("old"), std::string::npos);
    EXPECT_EQ(ReadUpdateDescription(folder.Path("missing.txt")).newestVersion, "");
}

TEST(UpdateDescription, TheMonthlyCheckFallsDueAfterThirtyDays) {
    TOptionsScope options;
    // Day keys count whole days, so subtracting 29 or 30 lands just before and exactly on the
    // limit.
    const int32_t today = DateToDayKey(Now());
    struct TCase {
        bool automatic;
        int32_t last;
        bool due;
    };
    // A last day of 0 is a case of its own: it lies far more than thirty days back, yet the check
    // must not fall due.
    const TCase cases[] = {{true, today, false}, {true, today - 29, false}, {true, today - 30, true},
                           {false, today - 300, false}, {true, 0, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + (c.automatic ? " automatic" : " off"));
        // Only bit 0x10, the automatic check, is switched; the other flags keep their values.
        Options().internal.flags = c.automatic ? (Options().internal.flags | 0x10) : (Options().internal.flags & ~0x10u);
        Options().internal.lastChkForUpd = c.last;
        EXPECT_EQ(UpdateCheckDue(), c.due);
        EXPECT_EQ(UpdateCheckDue({"-n"}), c.due);
        // Run without settings, the check never falls due: the program would ask about it at every close.
        EXPECT_FALSE(UpdateCheckDue({"-dls"}));
        EXPECT_FALSE(UpdateCheckDue({"/DontLoadSettings"}));
    }
}
