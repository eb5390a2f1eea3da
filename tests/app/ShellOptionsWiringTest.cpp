// File > File Associations and File > Factory Settings through the program's own start-up wiring: the list
// holds only the recorded extensions whose class is still the program's, every change asks first and needs
// administrator rights, a second instance blocks the factory switch, and the switch leaves the restart set.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Seams.h"
#include "app/ShellOptionsSeams.h"
#include "app/ShellState.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/options/AssociateForm.h"
#include "dialogs/options/ShellOptionsServices.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/Processes.h"

namespace shelloptionswiringtest {

namespace {

using D = TModalDriver;

constexpr char kInternalKey[] = "Software\\Velmoran Word Processor\\Internal";

std::vector<std::string> gAsked;
int gAnswer = mrYes;

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return gAnswer;
}

void SetValue(HKEY root, const std::string& key, const char* name, const std::string& value) {
    HKEY opened = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr));
    RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(opened);
}

std::string DefaultValue(HKEY root, const std::string& key) {
    char text[256] = {};
    LONG size = sizeof text;
    return RegQueryValueA(root, key.c_str(), text, &size) == ERROR_SUCCESS ? std::string(text) : std::string();
}

void DeleteValue(HKEY root, const char* key, const char* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_WRITE, &opened) != ERROR_SUCCESS) return;
    RegDeleteValueA(opened, name);
    RegCloseKey(opened);
}

std::vector<std::string> Items(HWND control, bool combo) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// The shell integration as a test provides it: associating records the extension and takes its class.
bool gElevated = true;
bool TestElevated() {
    return gElevated;
}
bool TestAssociate(const std::string& extension) {
    SetValue(HKEY_CLASSES_ROOT, "." + extension, nullptr, "Velmoran.Document");
    SetValue(HKEY_CURRENT_USER, kInternalKey, "FileAssoc", ReadFileAssocValue() + " ." + extension);
    return true;
}
bool TestDissociate(const std::string& extension) {
    SetValue(HKEY_CLASSES_ROOT, "." + extension, nullptr, "Other.Document");
    return true;
}

int gInstances = 1;
int gStarted = 0;
bool gTestCopyRunning = false;
int TestInstanceCount() {
    return gInstances;
}
void TestStart() {
    ++gStarted;
}
bool TestActivate() {
    return gTestCopyRunning;
}

class ShellOptionsWiringTest : public testing::Test {
protected:
    void SetUp() override {
        InstallSeams();
        boxes_ = std::make_unique<TSeamScope<TAskUserServices>>(TAskUserServices{&RecordBox});
        gAsked.clear();
        gAnswer = mrYes;
        gElevated = true;
        // The real classes of this test prefix: ".rtf" is the system's and is given back after the test.
        rtfClass_ = DefaultValue(HKEY_CLASSES_ROOT, ".rtf");
        SetValue(HKEY_CLASSES_ROOT, ".vdpr", nullptr, "Velmoran.Document");
        SetValue(HKEY_CLASSES_ROOT, ".vqzz", nullptr, "Other.Document");
        SetValue(HKEY_CURRENT_USER, kInternalKey, "FileAssoc", ".vdpr vqzz");
    }
    void TearDown() override {
        boxes_.reset();
        for (const char* key : {".vdpr", ".vqzz"}) RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
        if (rtfClass_.empty()) RegDeleteKeyA(HKEY_CLASSES_ROOT, ".rtf");
        else SetValue(HKEY_CLASSES_ROOT, ".rtf", nullptr, rtfClass_);
        DeleteValue(HKEY_CURRENT_USER, kInternalKey, "FileAssoc");
        SetRunAfterExitProgram("", "");
        ShellState().elevatedRelaunchPending = false;
        RemoveSeams();
    }
    void Run(int32_t command, const char* caption, std::vector<D::TStep> steps) {
        const TCommandHook hook = CommandHook(command);
        ASSERT_NE(nullptr, hook);
        D driver(caption, std::move(steps));
        hook(command);
        EXPECT_TRUE(driver.Finished());
    }
    std::unique_ptr<TSeamScope<TAskUserServices>> boxes_;
    std::string rtfClass_;
};

}  // namespace

TEST(AssociateFormTest, RecordedExtensionsAreKeptOnlyWhileTheClassIsOurs) {
    const auto onlyRtfAndTxt = [](const std::string& e) { return e == "rtf" || e == "txt"; };
    const struct {
        const char* recorded;
        std::vector<std::string> listed;
    } cases[] = {
        {".rtf .doc txt", {"rtf", "txt"}},
        {"  rtf  ", {"rtf"}},
        {"", {}},
        {"...", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.listed, AssociatedExtensions(c.recorded, +onlyRtfAndTxt)) << c.recorded;
    EXPECT_EQ(std::vector<std::string>({"vdpr", "cod", "doc", "docx", "dot", "wri"}),
              CandidateExtensions({"RTF", "txt"}));
}

TEST(AssociateFormTest, FactoryRestartNamesTheIniFileOnlyWhenSettingsGoThere) {
    EXPECT_EQ("-dls", FactoryRestartParameters(false, "C:\\S\\My.ini"));
    EXPECT_EQ("-dls -ssi -sfn \"C:\\S\\My.ini\"", FactoryRestartParameters(true, "C:\\S\\My.ini"));
    EXPECT_EQ("-dls -ssi -sfn \"Velmoran.ini\"", FactoryRestartParameters(true, ""));
}

// The real registry: an extension another program took over is not listed; the program's own shell
// integration enables Associate.
TEST_F(ShellOptionsWiringTest, AssociationsListReadsTheRegistry) {
    std::vector<std::string> listed, offered;
    bool assocEnabled = true;
    Run(kCmdFileAssociations, "File Associations",
        {[&](HWND d) {
             listed = Items(D::Control(d, "LstBx"), false);
             offered = Items(D::Control(d, "CmbBx"), true);
             assocEnabled = IsWindowEnabled(D::Control(d, "AssocBtn")) != FALSE;
         },
         D::ClickOn("Close")});
    EXPECT_EQ(std::vector<std::string>({"vdpr"}), listed);
    EXPECT_EQ(std::vector<std::string>({"cod", "doc", "docx", "dot", "rtf", "txt", "wri"}), offered);
    EXPECT_TRUE(assocEnabled);
    EXPECT_FALSE(IsVelmoranClass("vqzz"));
}

// With a shell integration: associating "rtf" asks, moves it from the box to the list and reports it; an
// empty box is refused; without administrator rights the elevation question comes first and Yes closes the
// dialog with the relaunch requested.
TEST_F(ShellOptionsWiringTest, AssociatingMovesTheExtensionToTheList) {
    TSeamScope<TShellOptionsServices> shell(
        {.elevated = TestElevated, .associate = TestAssociate, .dissociate = TestDissociate});
    std::vector<std::string> listed, offered;
    Run(kCmdFileAssociations, "File Associations",
        {[](HWND d) { D::Click(D::Control(d, "AssocBtn")); },
         [](HWND d) {
             SetWindowTextA(D::Control(d, "CmbBx"), "rtf");
             D::Click(D::Control(d, "AssocBtn"));
         },
         [&](HWND d) {
             listed = Items(D::Control(d, "LstBx"), false);
             offered = Items(D::Control(d, "CmbBx"), true);
         },
         D::ClickOn("Close")});
    ASSERT_EQ(3u, gAsked.size());
    EXPECT_EQ("Please specify file extension.", gAsked[0]);
    EXPECT_EQ("Are you sure that you want Velmoran to be the default application for files with the \"rtf\" "
              "extension?",
              gAsked[1]);
    EXPECT_EQ("File association complete. Velmoran is now the default application for files with \"rtf\" "
              "extension.",
              gAsked[2]);
    EXPECT_EQ(std::vector<std::string>({"rtf", "vdpr"}), listed);
    EXPECT_EQ(std::vector<std::string>({"cod", "doc", "docx", "dot", "txt", "wri"}), offered);

    gAsked.clear();
    gElevated = false;
    gAnswer = mrNo;
    Run(kCmdFileAssociations, "File Associations",
        {[](HWND d) { D::Click(D::Control(d, "UnAssocBtn")); }, D::ClickOn("Close")});
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ(0u, gAsked[0].find("In order to perform this operation, Velmoran has to be launched"));
    EXPECT_FALSE(ShellState().elevatedRelaunchPending);
    gAnswer = mrYes;
    Run(kCmdFileAssociations, "File Associations", {[](HWND d) { D::Click(D::Control(d, "UnAssocBtn")); }});
    EXPECT_TRUE(ShellState().elevatedRelaunchPending);
    EXPECT_TRUE(IsVelmoranClass("rtf"));  // nothing was given back
}

// Two instances: the switch only tells the user; one instance and Yes leave the restart without settings.
TEST_F(ShellOptionsWiringTest, FactorySettingsSwitchAndTestCopy) {
    TSeamScope<TShellOptionsServices> shell({.elevated = TestElevated,
                                             .activateTestCopy = TestActivate,
                                             .startTestCopy = TestStart,
                                             .instanceCount = TestInstanceCount});
    gInstances = 2;
    gStarted = 0;
    gTestCopyRunning = true;
    Run(kCmdFactorySettings, "Factory Settings",
        {[](HWND d) { D::Click(D::Control(d, "Btn1")); }, [](HWND d) { D::Click(D::Control(d, "Btn2")); },
         D::ClickOn("Close")});
    EXPECT_EQ(0, gStarted);  // the running test copy came to the front instead
    ASSERT_EQ(1u, gAsked.size());
    EXPECT_EQ("Please close other running instances of Velmoran.", gAsked[0]);
    EXPECT_TRUE(RunAfterExitProgram().empty());

    gTestCopyRunning = false;
    gInstances = 1;
    gAsked.clear();
    gAnswer = mrNo;
    Run(kCmdFactorySettings, "Factory Settings",
        {[](HWND d) { D::Click(D::Control(d, "Btn1")); }, [](HWND d) { D::Click(D::Control(d, "Btn2")); },
         D::ClickOn("Close")});
    EXPECT_EQ(1, gStarted);
    EXPECT_TRUE(RunAfterExitProgram().empty());
    gAnswer = mrYes;
    Run(kCmdFactorySettings, "Factory Settings", {[](HWND d) { D::Click(D::Control(d, "Btn2")); }});
    EXPECT_EQ(ProgramFile(), RunAfterExitProgram());
    EXPECT_EQ("-dls", RunAfterExitParams());
}

// The program's own answers: no marker window in a test run, so the switch is not blocked; associating and
// giving back are the shell integration's.
TEST_F(ShellOptionsWiringTest, ProductionCountsMarkedWindows) {
    ASSERT_NE(nullptr, Answers<TShellOptionsServices>().instanceCount);
    EXPECT_LE(Answers<TShellOptionsServices>().instanceCount(), 1);
    EXPECT_NE(nullptr, Answers<TShellOptionsServices>().associate);
    EXPECT_NE(nullptr, Answers<TShellOptionsServices>().dissociate);
}

}  // namespace shelloptionswiringtest
