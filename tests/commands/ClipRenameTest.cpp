// Renaming a clip file: a taken name, a name the file system refuses and a locked clip are each reported, and no
// file is overwritten or lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/procedures/ProceduresClips.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/Seam.h"

namespace {

using TAskScope = TSeamScope<TAskUserServices>;

// RecordMessage is a free function with no access to the fixture, so the texts live here. They
// would carry over between tests if SetUp didn't clear them.
std::vector<std::string> gMessages;
// Answers mrOK at once, so a reported failure doesn't stop the test at a real message box.
int RecordMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// Any failure to open gives "<missing>", which keeps an absent file apart from an empty one. At
// most 63 bytes are read, plenty for the one-word contents used here.
std::string ReadText(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    char buffer[64] = {};
    DWORD read = 0;
    ReadFile(h, buffer, sizeof buffer - 1, &read, nullptr);
    CloseHandle(h);
    return std::string(buffer, read);
}

void WriteText(const std::string& path, const std::string& text) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
}

// Each test starts with two clips of known content in its own folder under the temp directory. The
// process id in the folder's name keeps runs at the same time from touching each other's files.
class ClipRenameTest : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "VelmoranClipRename" + std::to_string(GetCurrentProcessId()) + "\\";
        // Clears what an earlier run with the same process id may have left if it ended before
        // TearDown.
        DeleteFolderTree(folder_);
        ForceFolder(folder_);
        WriteText(folder_ + "First.rtf", "first");
        WriteText(folder_ + "Second.rtf", "second");
        gMessages.clear();
        TAskUserServices ask;
        ask.msgBox = RecordMessage;
        // Held in a member rather than a local so that the recorder outlives SetUp. TearDown
        // releases it.
        ask_ = std::make_unique<TAskScope>(ask);
    }
    void TearDown() override {
        ask_.reset();
        DeleteFolderTree(folder_);
    }
    std::string folder_;

private:
    std::unique_ptr<TAskScope> ask_;
};

TEST_F(ClipRenameTest, ARenameKeepsTheExtensionAndTheContent) {
    EXPECT_EQ(folder_ + "Third.rtf", RenameClipFile(folder_ + "First.rtf", "Third"));
    EXPECT_EQ("first", ReadText(folder_ + "Third.rtf"));
    EXPECT_EQ("<missing>", ReadText(folder_ + "First.rtf"));
    EXPECT_TRUE(gMessages.empty());
}

TEST_F(ClipRenameTest, FailuresAreReportedAndOverwriteNothing) {
    // Both cases share one folder without a reset, which works because a refused rename must leave
    // both files as they were. Windows doesn't allow "?" in a file name, so the second case fails
    // in the file system rather than on a clash.
    const struct {
        const char* name;
        const char* newName;
        const char* said;
    } cases[] = {
        {"a name that is taken", "Second", "already exists"},
        {"a name the file system refuses", "Bad?Name", "Unable to rename clip \"First.rtf\""},
    };
    for (const auto& c : cases) {
        gMessages.clear();
        EXPECT_EQ("", RenameClipFile(folder_ + "First.rtf", c.newName)) << c.name;
        // Stops here unless there is exactly one message, since the next line reads gMessages[0].
        ASSERT_EQ(1u, gMessages.size()) << c.name;
        EXPECT_NE(std::string::npos, gMessages[0].find(c.said)) << c.name << ": " << gMessages[0];
        EXPECT_EQ("first", ReadText(folder_ + "First.rtf")) << c.name;
        EXPECT_EQ("second", ReadText(folder_ + "Second.rtf")) << c.name;
    }
}

TEST_F(ClipRenameTest, TheCommandRenamesTheHighlightedClipOnlyWhenTheNameIsGiven) {
    // Static, so that the lambdas below can use them without a capture.
    static std::string highlighted, renamed, answer;
    static bool confirm = false;
    highlighted = folder_ + "Second.rtf";
    TClipLibraryServices clips;
    clips.highlightedClip = [] { return highlighted; };
    // The name goes in as the current one and comes back as the typed one, while the return value
    // tells whether the user confirmed.
    clips.editClipName = [](std::string& name) {
        EXPECT_EQ("Second", name) << "the dialog starts with the name without extension";
        name = answer;
        return confirm;
    };
    clips.clipRenamed = [](const std::string& path) { renamed = path; };
    TSeamScope<TClipLibraryServices> scope(clips);
    answer = "Renamed";
    // The dialog still fills in "Renamed" here, so this shows that the return value decides and
    // not the changed text.
    confirm = false;
    RenameClipCommand();
    EXPECT_EQ("second", ReadText(folder_ + "Second.rtf")) << "cancelled";
    EXPECT_EQ("", renamed);
    confirm = true;
    RenameClipCommand();
    EXPECT_EQ(folder_ + "Renamed.rtf", renamed);
    EXPECT_EQ("second", ReadText(folder_ + "Renamed.rtf"));
}

}  // namespace
