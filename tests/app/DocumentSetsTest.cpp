// Documents zipped and mailed as the start-up wires them: Save All As Zip runs the main window's zip dialog and
// writes one archive holding every open document (a modified one as it is now, not as its file was); mail hands
// copies named after the documents, a repeated name numbered, to the mail client, and tells when there is none.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TypeAtStart.h"
#include "StartedProgram.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocumentSets.h"
#include "app/DocumentsBridge.h"
#include "app/ExOpenDialog.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/CommandManager.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "foundation/zip/Zip.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"

namespace documentsetstest {

namespace {

std::vector<std::string> gAsked;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return mrOK;
}

std::vector<std::string> gDropped;
std::vector<std::string> gDroppedText;
bool gDropWorks = true;
bool RecordDrop(const std::vector<std::string>& copies) {
    gDropped = copies;
    gDroppedText.clear();
    for (const std::string& copy : copies) {
        std::ifstream in(copy, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        gDroppedText.push_back(text.str());
    }
    return gDropWorks;
}

// The zip dialog answered with a name in the test's folder.
class TAnsweredZipDialog : public TExSaveDialog {
public:
    explicit TAnsweredZipDialog(std::string path) : TExSaveDialog(nullptr), path_(std::move(path)) {}
    void DoShow() override {
        TExSaveDialog::DoShow();
        if (answered_ || !Handle()) return;
        answered_ = true;
        HWND frame = GetParent(Handle());
        proposed = GetNameBoxText();
        const std::wstring wide = WideFileName(path_);
        SendMessageW(frame, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(wide.c_str()));
        SendMessageW(frame, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(wide.c_str()));
        PostMessageW(frame, WM_COMMAND, IDOK, 0);
    }
    std::string proposed;

private:
    std::string path_;
    bool answered_ = false;
};

class DocumentSetsTest : public apptest::TStartedProgram {
protected:
    DocumentSetsTest() : TStartedProgram(RecordBox) {}

    void SetUp() override {
        TStartedProgram::SetUp();
        gAsked.clear();
        gDropped.clear();
        gDropWorks = true;
    }
    // Entries are named by the path they would unpack to.
    std::string Entry(TUnpackedZip& zip, const std::string& name) {
        std::string bytes;
        EXPECT_TRUE(zip.ExtractToMemory(folder_ + "out\\" + name, bytes)) << name;
        return bytes;
    }

    TSeamScope<TMailDropTestHooks> drop_{{RecordDrop}};
};

}  // namespace

TEST_F(DocumentSetsTest, SaveAllAsZipWritesOneArchiveHoldingEveryDocumentAsItIsNow) {
    TDoc* first = OpenRtf("first.rtf", "{\\rtf1\\ansi Alpha file.\\par}");
    ASSERT_NE(first, nullptr);
    TDoc* second = OpenRtf("second.rtf", "{\\rtf1\\ansi Beta file.\\par}");
    ASSERT_NE(second, nullptr);
    // The second is changed and not saved: the archive takes it as it is now.
    apptest::TypeAtStart(*second, "Typed ");
    ASSERT_TRUE(second->NeedsSaving());
    const std::string zipPath = folder_ + "both.zip";
    auto* answered = new TAnsweredZipDialog(zipPath);
    std::unique_ptr<TOpenDialog> original(form_->SaveAsZipDlg);
    form_->SaveAsZipDlg = answered;
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdSaveAllDocumentsAsZip));
    CommandManager().ExecuteCommand(kCmdSaveAllDocumentsAsZip);
    form_->SaveAsZipDlg = original.release();
    std::unique_ptr<TOpenDialog> done(answered);
    EXPECT_EQ("2_Documents.zip", answered->proposed);
    ASSERT_TRUE(FileExists(zipPath));
    void* handle = OpenFileSequential(zipPath, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(handle, InvalidFileHandle());
    struct TClose {
        void* handle;
        ~TClose() { CloseHandle(handle); }
    } close{handle};
    TUnpackedZip zip(handle, folder_ + "out\\");
    ASSERT_EQ(2, zip.Count());
    EXPECT_NE(std::string::npos, Entry(zip, "first.rtf").find("Alpha file."));
    const std::string changed = Entry(zip, "second.rtf");
    EXPECT_NE(std::string::npos, changed.find("Typed")) << changed;
    // The document stays modified and its own file untouched; no copy is left in the temporary folder.
    EXPECT_TRUE(second->NeedsSaving());
    EXPECT_FALSE(FileExists(GetTempFolder() + "second.rtf"));
    EXPECT_TRUE(gAsked.empty());
}

TEST_F(DocumentSetsTest, MailedDocumentsOfTheSameNameArriveNumberedAndAMissingMailClientIsTold) {
    CreateDirectoryW(WideFileName(folder_ + "one").c_str(), nullptr);
    CreateDirectoryW(WideFileName(folder_ + "two").c_str(), nullptr);
    TDoc* a = OpenRtf("one\\x.rtf", "{\\rtf1\\ansi From one.\\par}");
    TDoc* b = OpenRtf("two\\x.rtf", "{\\rtf1\\ansi From two.\\par}");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdSendAllDocumentsByEmail));
    CommandManager().ExecuteCommand(kCmdSendAllDocumentsByEmail);
    ASSERT_EQ(2u, gDropped.size());
    EXPECT_EQ("x.rtf", ExtractFileName(gDropped[0]));
    EXPECT_EQ("x (1).rtf", ExtractFileName(gDropped[1]));
    EXPECT_EQ(ExtractFilePath(gDropped[0]), ExtractFilePath(gDropped[1]));
    EXPECT_NE(std::string::npos, gDroppedText[0].find("From one."));
    EXPECT_NE(std::string::npos, gDroppedText[1].find("From two."));
    EXPECT_TRUE(gAsked.empty());
    // No mail client: the one information box, nothing else.
    gDropWorks = false;
    CommandManager().ExecuteCommand(kCmdSendAllDocumentsByEmail);
    EXPECT_EQ(std::vector<std::string>{"Error launching mail client."}, gAsked);
}

TEST(DocumentSetNames, RepeatedMailNamesAreNumberedBeforeTheExtension) {
    const std::vector<std::string> names{"x.rtf", "x.rtf", "X.RTF", "y", "y", "a.b.doc", "a.b.doc"};
    const std::vector<std::string> expected{"x.rtf", "x (1).rtf", "X (2).RTF", "y", "y (1)", "a.b.doc", "a.b (1).doc"};
    EXPECT_EQ(expected, UniqueMailNames(names));
}

}  // namespace documentsetstest
