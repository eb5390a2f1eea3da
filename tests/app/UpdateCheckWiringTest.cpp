// The update check as the start-up wires it, against a loopback server standing in for the maker's: Help's
// Check for Updates shows the new releases newest first, Update fetches the setup program while a close asked
// in between and answered No lets it go on, and the program is to run it after exit only when the user agrees;
// without a newer release the dialog says so, or offers the beta.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/CheckUpdateForm.h"
#include "app/UpdateCheck.h"
#include "commands/CommandManager.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/FileBytes.h"
#include "foundation/files/Files.h"
#include "foundation/files/LocalHttpServer.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/program/Processes.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/own/Image.h"
#include "graphics/Picture.h"
#include "framework/base/WndProcObject.h"

namespace updatecheckwiringtest {

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
int gCloseAnswer = mrCancel;  // to "needs to be closed now"
int gBetaAnswer = mrNo;
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    if (text.starts_with("Do you really want to abort")) return mrNo;
    if (text.starts_with("Velmoran needs to be closed")) return gCloseAnswer;
    if (text.find("beta version") != std::string::npos) return gBetaAnswer;
    return mrOK;
}

const char kNeedsClosing[] =
    "Velmoran needs to be closed now for the update process to continue.\rThis will be done automatically after you "
    "have pressed the OK button.";

TCheckUpdateForm* FormOf(HWND dialog) {
    return dynamic_cast<TCheckUpdateForm*>(FindControl(dialog));
}

class UpdateCheckWiringTest : public apptest::TStartedProgram {
protected:
    UpdateCheckWiringTest() : TStartedProgram(Answer) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        Install<TAskUserServices>({Answer});  // the start-up's own box is replaced by the test's answers again
        gBoxes.clear();
        gCloseAnswer = mrCancel;
        saved_ = UpdateServer();
        UpdateServer() = {"http", server_.Host()};
        setup_ = GetTempFolder() + "Velmoran Word Processor Setup.exe";
        DeleteFileA(setup_.c_str());
    }
    void TearDown() override {
        UpdateServer() = saved_;
        DeleteFileA(setup_.c_str());
        SetRunAfterExitProgram("", "");
        TStartedProgram::TearDown();
    }

    void ServeReleases(const std::string& sections) { server_.Serve(kUpdateDescriptionPath, sections); }

    TLocalHttpServer server_;
    TUpdateServer saved_;
    std::string setup_;
};

const std::string kThreeReleases =
    "[General]\r\nUpdate_Count=3\r\nUpdate_URL=files/setup.exe\r\n"
    "[Update_1]\r\nVersion=4.1.1.0\r\nRelease_Date=20250101\r\nDetails=old\r\n"
    "[Update_2]\r\nVersion=4.1.3.0\r\nRelease_Date=20260201\r\nDetails=smaller\r\n"
    "[Update_3]\r\nVersion=4.2.0.0\r\nRelease_Date=20261101\r\nDetails=bigger||faster\r\n";

}  // namespace

TEST_F(UpdateCheckWiringTest, HelpFindsTheNewReleasesAndFetchesTheSetupProgramThroughAClose) {
    ServeReleases(kThreeReleases);
    std::string setupBytes(32768 * 12, 'S');
    for (size_t i = 0; i < setupBytes.size(); ++i) setupBytes[i] = static_cast<char>(i * 7);
    server_.Serve("files/setup.exe", setupBytes);
    server_.Trickle(true);  // long enough for a close in the middle
    Options().internal.lastChkForUpd = DateToDayKey(Now()) - 40;
    std::string heading, notes;
    int32_t logoWidth = 0, logoHeight = 0, imageWidth = 0, imageHeight = 0;
    D driver("Check for Updates",
             {[&](HWND d) {
                  // The logo fills the image's height, and the image is as wide as the scaled logo.
                  TImage* logo = FormOf(d)->LogoImg;
                  logoWidth = logo->Picture().GetWidth();
                  logoHeight = logo->Picture().GetHeight();
                  imageWidth = logo->Width();
                  imageHeight = logo->Height();
              },
              D::ClickOn("Continue >"),
              [&](HWND d) {
                  heading = FormOf(d)->Lbl2->GetCaption();
                  notes = FormOf(d)->DetailsMemo->GetCaption();
              },
              D::ClickOn("Update >"), [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }});
    CommandManager().ExecuteCommand(kCmdCheckForUpdates);
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_GT(logoHeight, 100);
    EXPECT_EQ(logoHeight, imageHeight);
    EXPECT_EQ(logoWidth, imageWidth);
    EXPECT_NEAR(logoWidth, logoHeight * 110 / 240, 1);
    EXPECT_EQ(heading.substr(0, 36), "Version 4.2.0.0 of Velmoran is avail");
    const size_t newest = notes.find("Version 4.2.0.0 (released on ");
    const size_t second = notes.find("Version 4.1.3.0 (released on ");
    EXPECT_EQ(newest, 0u);
    EXPECT_NE(second, std::string::npos);
    EXPECT_NE(notes.find("bigger\r\nfaster"), std::string::npos);
    EXPECT_EQ(notes.find("4.1.1.0"), std::string::npos);
    // The close was asked, answered No, and the download went on to the end.
    ASSERT_EQ(gBoxes.size(), 2u);
    EXPECT_EQ(gBoxes[0], "Do you really want to abort updating Velmoran?");
    EXPECT_EQ(gBoxes[1], kNeedsClosing);
    EXPECT_EQ(ReadBytes(setup_), setupBytes);
    // Declined: the setup program stays, nothing runs after exit, and the day of the check is today.
    EXPECT_EQ(RunAfterExitProgram(), "");
    EXPECT_EQ(Options().internal.lastChkForUpd, DateToDayKey(Now()));
}

TEST_F(UpdateCheckWiringTest, TheCheckAtClosingRegistersTheSetupProgramToRunAfterExit) {
    ServeReleases(kThreeReleases);
    server_.Serve("files/setup.exe", "MZ setup");
    gCloseAnswer = mrOK;
    D driver("Check for Updates", {D::ClickOn("Continue >"), D::ClickOn("Update >")});
    RunUpdateCheck(true);
    EXPECT_EQ(RunAfterExitProgram(), setup_);
    EXPECT_EQ(RunAfterExitParams(), "\"-d" + ProgramFolder() + "\"");
    EXPECT_EQ(ReadBytes(setup_), "MZ setup");
}

TEST_F(UpdateCheckWiringTest, WithoutANewerReleaseTheDialogSaysSoOrOffersTheBeta) {
    struct TCase {
        const char* name;
        std::string description;
        std::string box;
    };
    const TCase cases[] = {
        {"nothing newer", "[General]\r\nUpdate_Count=1\r\n[Update_1]\r\nVersion=4.1.2.0\r\n",
         "You are using the latest version of Velmoran.\r\rPlease try checking at a later date."},
        {"a newer beta", "[General]\r\nUpdate_Count=0\r\nBeta_Version=4.2.0.1\r\nBeta_URL=http://127.0.0.1:1/beta\r\n",
         "You are using the latest public version of Velmoran.\r\rBut a new beta version of Velmoran - 4.2.0.1 - is "
         "available for download from our site.\r\rWould you like to visit the Betatesting page of the Velmoran site "
         "for information on this new beta version?"},
        {"no description on the server", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        gBoxes.clear();
        if (!c.description.empty()) ServeReleases(c.description);
        else server_.Serve(kUpdateDescriptionPath + std::string("-gone"), "");
        if (c.description.empty()) UpdateServer().host = "127.0.0.1:1";  // nothing listens there: Abort
        bool closedByItself = false;
        D driver("Check for Updates", {D::ClickOn("Continue >")});
        RunUpdateCheck(false);
        closedByItself = driver.Finished();
        EXPECT_TRUE(closedByItself);
        if (c.box.empty()) {
            // The download's own Abort/Retry question was the only message.
            ASSERT_EQ(gBoxes.size(), 1u);
            EXPECT_EQ(gBoxes[0].rfind("Cannot connect to the remote host 127.0.0.1:1.", 0), 0u);
        } else {
            ASSERT_EQ(gBoxes.size(), 1u);
            EXPECT_EQ(gBoxes[0], c.box);
        }
        UpdateServer().host = server_.Host();
    }
}

}  // namespace updatecheckwiringtest
