// Batch conversion through the program's own start-up wiring: command 233 opens the dialog on the current folder
// and the documents folder; DOC ticked converts a.doc and leaves b.docx; OK with nothing ticked, or with no file
// of the ticked type, keeps the dialog open with its message; Esc converts nothing; the choice of sub-folders and
// target format goes into the options.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/format/ModalDriver.h"
#include "document/Doc.h"
#include "formats/DocFileServices.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "tools/BatchConversion.h"

namespace {

using D = TModalDriver;

// Texts of the message boxes in the order they were asked for. SetUp empties it, so each test sees
// only its own.
std::vector<std::string> gBoxes;
// Stands in for the program's message box: it notes the text and answers OK at once, so no box
// waits for a user while the dialog's steps run.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

// The step keeps only the pointer to the control's name, so pass a string literal or something
// else that outlives the run.
D::TStep Tick(const char* box) {
    return [box](HWND d) { D::Click(D::Control(d, box)); };
}

class BatchConversionWiringTest : public testing::Test {
protected:
    void SetUp() override {
        // The path is used with its trailing backslash: names are appended to it directly, here
        // and in the tests.
        root_ = CreateTempSubfolder();
        ASSERT_FALSE(root_.empty());
        ForceFolder(root_ + "src");
        ForceFolder(root_ + "dest");
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        oldCurrent_ = current;
        // The dialog takes its source folder from the process's current folder, which is why this
        // is set before the command runs.
        SetCurrentDirectoryA((root_ + "src").c_str());
        Options().useHomeFolder = true;
        Options().homeFolder = root_ + "dest";
        gBoxes.clear();
        InstallSeams();
        // Comes after InstallSeams so that Record is the one in force; TearDown undoes the two in
        // reverse order.
        oldAsk_ = Install<TAskUserServices>({Record});
    }
    void TearDown() override {
        Install<TAskUserServices>(oldAsk_);
        RemoveSeams();
        // Leaves src before the tree is deleted, since Windows does not remove a folder that is a
        // process's current one.
        SetCurrentDirectoryA(oldCurrent_.c_str());
        DeleteFolderTree(root_);
    }
    void Run(std::vector<D::TStep> steps) {
        const TCommandHook hook = CommandHook(kCmdBatchConversion);
        // A failed ASSERT returns from Run only; the calling test carries on after it.
        ASSERT_NE(nullptr, hook);
        // The steps must be in place before the command is called, because they act on the dialog
        // while that call is still running.
        D driver("Batch Conversion", std::move(steps));
        hook(kCmdBatchConversion);
        EXPECT_TRUE(driver.Finished());
    }
    std::string root_, oldCurrent_;
    TAskUserServices oldAsk_;
    TOptionsScope options_;
};

}  // namespace

TEST_F(BatchConversionWiringTest, TheTickedTypeIsConvertedIntoTheDocumentsFolder) {
    SaveStringToFile(root_ + "src\\a.doc", "{\\rtf1\\ansi Alpha\\par}");  // read by what it holds
    // Holds RTF just like a.doc, so the two files differ in extension and text only, and the
    // extension decides which one is picked.
    SaveStringToFile(root_ + "src\\b.docx", "{\\rtf1\\ansi Beta\\par}");
    std::string source, target;
    Run({[&](HWND d) {
             char text[MAX_PATH] = {};
             GetWindowTextA(D::Control(d, "SrcPathEdt"), text, MAX_PATH);
             source = text;
             GetWindowTextA(D::Control(d, "DestPathEdt"), text, MAX_PATH);
             target = text;
         },
         Tick("DOCChkBx"), Tick("SubFoldChkBx"), D::ChooseIn("DestFmtCmbBx", 2), D::ClickOn("OK")});
    // Cuts trailing backslashes, so "src" and "src\" both pass; an empty text stays empty, as npos
    // + 1 is 0.
    EXPECT_EQ(root_ + "src", source.substr(0, source.find_last_not_of('\\') + 1));
    EXPECT_EQ(root_ + "dest\\", target);
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_TRUE(FileExists(root_ + "dest\\a.docx"));
    EXPECT_FALSE(FileExists(root_ + "dest\\b.docx"));
    // Entry 2 of the format list, chosen above, is stored by name and not by index.
    EXPECT_EQ("DOCX", Options().loadSave.batConvDestFmt);
    EXPECT_NE(0u, Options().loadSave.flags & 0x2000u) << "include subfolders";
    EXPECT_FALSE(BatchConverting());
    EXPECT_FALSE(FilesQuiet()) << "quiet only while a batch runs";
}

TEST_F(BatchConversionWiringTest, NothingToConvertKeepsTheDialogOpenEscConvertsNothing) {
    SaveStringToFile(root_ + "src\\a.rtf", "{\\rtf1\\ansi Alpha\\par}");
    // The first OK has nothing ticked, the second has TXT ticked while the folder holds only
    // a.rtf. Both leave the dialog open for the next step, and Esc ends it.
    Run({D::ClickOn("OK"), Tick("TXTChkBx"), D::ClickOn("OK"), [](HWND d) { D::PressEscape(d); }});
    EXPECT_EQ((std::vector<std::string>{
                  "Please choose at least one document type to convert.",
                  "The specified source folder doesn't contain document files of the requested type."}),
              gBoxes);
    // This time a ticked type matches a.rtf, so leaving by Esc is what keeps the file from being
    // converted.
    Run({Tick("TXTChkBx"), Tick("RTFChkBx"), [](HWND d) { D::PressEscape(d); }});
    EXPECT_FALSE(FileExists(root_ + "dest\\a.rtf"));
}
