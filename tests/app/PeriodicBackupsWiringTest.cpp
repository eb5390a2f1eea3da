// Periodic backups in the started program: the main window's slow timer backs up a document changed since its
// last backup once the chosen interval has passed on the test clock, under the document's name, with the text as
// it is now; a pass without a new change makes none; the document keeps its file, name and modified state.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/IdleWork.h"
#include "app/ShellState.h"
#include "formats/save/Backups.h"
#include "foundation/files/Files.h"
#include "foundation/program/TickClock.h"
#include "tests/app/StartedProgram.h"
#include "tests/app/TypeAtStart.h"

namespace {

uint32_t gClock = 0;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PeriodicBackupsWiringTest : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        starting_ = ShellState().startingUp;
        ShellState().startingUp = false;
        gClock = 500000;
        backups_ = folder_ + "Backup\\";
        Options().loadSave.backupFolder = backups_;
        Options().loadSave.backupMinDiff = 0;  // one minute
        ResetIdleState();
    }
    void TearDown() override {
        ResetIdleState();
        ShellState().startingUp = starting_;
        TStartedProgram::TearDown();
    }
    void PassAt(uint32_t ms) {
        gClock = ms;
        MainWindowTimer(100);
    }
    std::vector<TBackupFile> Backups() const { return ListBackupFiles(backups_); }

    std::string backups_;
    bool starting_ = false;
    TSeamScope<TTickClockTestHooks> clock_{{[] { return gClock; }}};
};

}  // namespace

TEST_F(PeriodicBackupsWiringTest, AChangedDocumentIsBackedUpOnceTheIntervalHasPassed) {
    const struct {
        const char* name;
        bool on;
        bool typed;
        bool backedUp;
    } cases[] = {
        {"on and changed", true, true, true},
        {"switched off", false, true, false},
        {"on but unchanged", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFolderTree(backups_);
        ResetIdleState();
        if (c.on)
            Options().loadSave.flags |= kBackupEnabledFlag;
        else
            Options().loadSave.flags &= ~kBackupEnabledFlag;
        const std::string saved = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Letter text\\par}";
        TDoc* doc = OpenRtf("letter.rtf", saved);
        ASSERT_NE(doc, nullptr);
        const uint32_t start = 500000;
        PassAt(start);  // the document's backup clock starts
        if (c.typed) apptest::TypeAtStart(*doc, "Zebra ");
        PassAt(start + 60000);
        EXPECT_TRUE(Backups().empty()) << "not before a whole minute";
        PassAt(start + 60001);
        const std::vector<TBackupFile> made = Backups();
        ASSERT_EQ(made.size(), c.backedUp ? 1u : 0u);
        if (c.backedUp) {
            EXPECT_EQ(made[0].Document, "letter.rtf");
            EXPECT_NE(FileText(made[0].Path).find("Zebra Letter text"), std::string::npos) << "the text as it is now";
            // The document is still the user's: its own file, name and unsaved state are unchanged.
            EXPECT_EQ(FileText(folder_ + "letter.rtf"), saved);
            EXPECT_EQ(doc->FileName, folder_ + "letter.rtf");
            EXPECT_TRUE(doc->Modified);
            // Later passes without a new change make none; a change made after the interval is backed up at the
            // next pass, one made within it once the interval since the last backup has passed.
            PassAt(start + 200000);
            ASSERT_EQ(Backups().size(), 1u);
            EXPECT_EQ(FileText(Backups()[0].Path), FileText(made[0].Path));
            apptest::TypeAtStart(*doc, "Yak ");
            PassAt(start + 200001);
            EXPECT_NE(FileText(Backups().back().Path).find("Yak Zebra Letter text"), std::string::npos);
            apptest::TypeAtStart(*doc, "Owl ");
            PassAt(start + 260001);
            EXPECT_EQ(FileText(Backups().back().Path).find("Owl "), std::string::npos) << "within the minute";
            PassAt(start + 260002);
            EXPECT_NE(FileText(Backups().back().Path).find("Owl Yak Zebra"), std::string::npos);
        }
        RemoveAllDocuments();
    }
}
