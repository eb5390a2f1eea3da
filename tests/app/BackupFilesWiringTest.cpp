// "Backup Files" as the program's start-up wires it, with a first run's options: the megabytes edit shows the
// amount the slider stands at, and the folder reads as one path, each separator once.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "StartedProgram.h"
#include "commands/CommandManager.h"
#include "dialogs/format/ModalDriver.h"
#include "formats/save/Backups.h"
#include "foundation/CommandIds.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Options.h"

namespace {

// Stands in for the user at message boxes: the fixture passes it to the started program, and it
// replies OK whatever the text or kind.
int Answer(const std::string&, TMsgKind, uint16_t) {
    return mrOK;
}

class BackupFilesWiring : public apptest::TStartedProgram {
protected:
    BackupFilesWiring() : TStartedProgram(Answer) {}
};

std::string TextOf(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

}  // namespace

TEST_F(BackupFilesWiring, TheAmountShowsInMegabytesAndTheFolderWithSingleSeparators) {
    struct TCase {
        int32_t amount;
        const char* shown;
    };
    // The smallest amount, a middle one and a four-digit one, which must show without a thousands
    // separator.
    const TCase cases[] = {{100, "100 MB"}, {1, "1 MB"}, {2500, "2500 MB"}};
    for (const TCase& c : cases) {
        // Set before the command runs, because each round opens the dialog anew and expects it to
        // show this amount.
        Options().loadSave.backupMaxAmount = c.amount;
        std::string amount, folder;
        // No slider stands at -1, so the comparison below fails if the reading step never ran.
        LRESULT position = -1;
        {
            // The controls are read while the dialog is open, as their windows are gone
            // afterwards. Escape then closes it, and the block ends the driver before the next
            // round makes another.
            TModalDriver driver("Backup Files", {[&](HWND d) {
                                                     amount = TextOf(TModalDriver::Control(d, "MaxAmountUpDnEdt"));
                                                     folder = TextOf(TModalDriver::Control(d, "LocatEdt"));
                                                     position = SendMessageA(TModalDriver::Control(d, "TrackBar"),
                                                                             TBM_GETPOS, 0, 0);
                                                 },
                                                 [](HWND d) { TModalDriver::PressEscape(d); }});
            CommandManager().ExecuteCommand(kCmdBackupOptions);
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(amount, c.shown);
        EXPECT_EQ(position, c.amount) << "the slider and the edit show the same amount";
        EXPECT_EQ(folder, GetBackupFolder());
        // The literal is two backslashes, so this catches a separator doubled where the folder
        // parts were joined.
        EXPECT_EQ(folder.find("\\\\"), std::string::npos) << folder;
        // The documents folder already ends with a separator, so "Backup\\" is added directly.
        EXPECT_EQ(folder, GetAppFolder(kAppFolderDocuments) + "Backup\\");
    }
}
