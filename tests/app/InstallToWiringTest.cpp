// Install to Removable Drive as the start-up wires it (command 660), with the drives the test reports: without a
// removable drive Next shows the connect prompt and Install stays disabled; a drive plugged in is chosen with
// "\Velmoran" on it and Install is enabled; Esc closes without copying anything.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <string>

#include "StartedProgram.h"
#include "app/InstallToForm.h"
#include "commands/CommandManager.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/DriveLists.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/Image.h"
#include "graphics/Picture.h"

namespace {

using D = TModalDriver;

uint32_t gDrives = 1u << 2;  // C: only
uint32_t Drives() {
    return gDrives;
}
bool IsE(char letter) {
    return std::toupper(static_cast<unsigned char>(letter)) == 'E';
}
uint32_t DriveTypeOf(char letter) {
    return IsE(letter) ? DRIVE_REMOVABLE : DRIVE_FIXED;
}
bool VolumeLabel(char, std::string& label) {
    label = "STICK";
    return true;
}

int AnswerOK(const std::string&, TMsgKind, uint16_t) {
    return mrOK;
}

TInstallToForm* FormOf(HWND dialog) {
    return dynamic_cast<TInstallToForm*>(FindControl(dialog));
}

class InstallToWiringTest : public apptest::TStartedProgram {
protected:
    InstallToWiringTest() : TStartedProgram(AnswerOK) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        Install<TAskUserServices>({AnswerOK});  // the start-up's own box is replaced by the test's answers again
        gDrives = 1u << 2;
        old_ = Install<TDriveQueryTestHooks>({Drives, DriveTypeOf, IsE, VolumeLabel, nullptr});
    }
    void TearDown() override {
        Install<TDriveQueryTestHooks>(old_);
        TStartedProgram::TearDown();
    }
    TDriveQueryTestHooks old_;
};

}  // namespace

TEST_F(InstallToWiringTest, NoRemovableDriveAsksForOneAndAPluggedInDriveIsChosen) {
    std::string prompt, promptAfter, destination;
    bool installEnabled = true, installEnabledAfter = false, installShown = false;
    int32_t helpContext = 0, pictureHeight = 0, imageHeight = -1;
    D driver("Install to Removable Drive",
             {[&](HWND d) {
                  helpContext = FormOf(d)->HelpContext();
                  pictureHeight = FormOf(d)->Img->Picture().GetHeight();
                  imageHeight = FormOf(d)->Img->Height();
              },
              D::ClickOn("Next >"),
              [&](HWND d) {
                  TInstallToForm* form = FormOf(d);
                  prompt = form->DestLbl->GetCaption();
                  TButton* install = form->DlgButtons()->Button(dbOK);
                  installEnabled = IsWindowEnabled(install->Handle()) != FALSE;
                  installShown = IsWindowVisible(install->Handle()) != FALSE;
                  // A drive is plugged in; the dialog's drive watch sees it at its next tick.
                  gDrives |= 1u << 4;
                  form->WatchDrives();
                  promptAfter = form->DestLbl->GetCaption();
                  destination = form->DestDirEdt->GetCaption();
                  installEnabledAfter = IsWindowEnabled(install->Handle()) != FALSE;
              },
              [](HWND d) { D::PressEscape(d); }});
    CommandManager().ExecuteCommand(kCmdInstallPortable);
    EXPECT_TRUE(driver.SawDialog());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(helpContext, 232000);
    EXPECT_EQ(pictureHeight, imageHeight);  // the picture drawn for the image
    EXPECT_EQ(prompt, "\r\rPlease connect a removable drive to your computer.");
    EXPECT_TRUE(installShown);
    EXPECT_FALSE(installEnabled);
    EXPECT_EQ(promptAfter, "Please choose the removable drive and the folder where you want to install Velmoran:");
    EXPECT_EQ(_stricmp(destination.c_str(), "e:\\Velmoran"), 0) << destination;
    EXPECT_TRUE(installEnabledAfter);
}
