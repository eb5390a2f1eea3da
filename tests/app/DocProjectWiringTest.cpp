// Document projects through the program's own start-up wiring: a ".vdpr" path given to the dispatcher opens the
// listed documents and activates the marked one; the project is written back only when it changed; a document
// that refuses to close keeps the session; closing the project closes its documents; the project commands are
// answered, and their states follow whether a project is open.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/DocProjects.h"
#include "app/Seams.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"

namespace docprojectwiringtest {

namespace {

// Plays the project feature from start to end: SetUp makes a temporary folder with three small
// documents, installs the seams and creates the dispatcher, and the tests then work through
// OpenFile and the functions that CommandHook returns. The user is replaced by two free functions,
// Answer and Choose, which have no fixture to reach and so share the globals gBoxes, gAnswer and
// gChosen, reset by SetUp for each test. Results are read from the dispatcher's document list,
// from CurrentDocProject and from the project file on disk.
std::vector<std::string> gBoxes;
int gAnswer = mrNo;
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

std::string gChosen;
// An empty gChosen plays a cancelled chooser: the result is false and the path stays as it was.
bool Choose(bool, std::string& path) {
    if (gChosen.empty()) return false;
    path = gChosen;
    return true;
}

// A file that cannot be opened gives "(none)", so a missing project file can be told from an empty
// one, which gives "".
std::string FileText(const std::string& path) {
    std::string text;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "(none)";
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
    CloseHandle(h);
    return text;
}

class DocProjectWiringTest : public testing::Test {
protected:
    // The order matters: the dispatcher is created only after the seams and its document services
    // are in place.
    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        for (const char* name : {"a.rtf", "b.rtf", "c.rtf"})
            SaveStringToFile(folder_ + name, std::string("{\\rtf1\\ansi ") + name + "\\par}");
        gBoxes.clear();
        gAnswer = mrNo;
        gChosen.clear();
        InstallSeams();
        oldAsk_ = Install<TAskUserServices>({Answer});  // after the program's own box was installed
        InstallDispatcherDocServices();
        CreateDocDispatcher();
        oldChooser_ = SetProjectPathChooser(Choose);
    }
    // The dispatcher goes first, while the services and the answering box are still installed, and
    // the active document is cleared so that no pointer to a closed one is left. The folder is
    // deleted last, when no document in it is open.
    void TearDown() override {
        SetProjectPathChooser(oldChooser_);
        FreeDocDispatcher();
        RemoveDispatcherDocServices();
        SetActiveDoc(nullptr);
        Install<TAskUserServices>(oldAsk_);
        RemoveSeams();
        DeleteFolderTree(folder_);
    }
    // Names come in the dispatcher's order and without their folder, which differs from run to
    // run.
    std::vector<std::string> OpenNames() const {
        std::vector<std::string> names;
        for (int32_t i = 0; i < DocDispatcher()->DocCount(); ++i)
            names.push_back(ExtractFileName(DocDispatcher()->Doc(i)->FileName));
        return names;
    }
    std::string folder_;
    TProjectPathChooser oldChooser_ = nullptr;
    TOptionsScope options_;
    TAskUserServices oldAsk_;
};

}  // namespace

TEST_F(DocProjectWiringTest, AProjectOpensItsDocumentsAndIsWrittenBackOnlyWhenChanged) {
    const std::string project = folder_ + "set.vdpr";
    // The first entry is a bare name, found in the project's own folder; the second is a full
    // path, and its asterisk marks the document to activate.
    SaveStringToFile(project, "a.rtf\r\n*" + folder_ + "b.rtf");
    // Opened outside the project, so that opening the project has a document to close.
    ASSERT_TRUE(DocDispatcher()->OpenDocument(folder_ + "c.rtf", 7, odOrdinary));
    ASSERT_TRUE(DocDispatcher()->OpenFile(project));
    ASSERT_NE(nullptr, CurrentDocProject());
    EXPECT_EQ(project, Answers<TFileCommandServices>().projectPath());
    EXPECT_EQ((std::vector<std::string>{"a.rtf", "b.rtf"}), OpenNames()) << "c.rtf was closed";
    ASSERT_NE(nullptr, ActiveDoc());
    EXPECT_EQ("b.rtf", ExtractFileName(ActiveDoc()->FileName));

    // Written back in the stored form; the same list again leaves the file alone.
    ASSERT_TRUE(Answers<TFileCommandServices>().saveProject());
    // The stored form has full paths: "a.rtf" was read as a bare name and comes back with its
    // folder, while the asterisk stays on b.rtf and no line break follows the last entry.
    const std::string written = folder_ + "a.rtf\r\n*" + folder_ + "b.rtf";
    EXPECT_EQ(written, FileText(project));
    EXPECT_FALSE(DocDispatcher()->OpenFile(project)) << "the current project again does nothing";
    EXPECT_EQ(2, DocDispatcher()->DocCount());

    // Close (No: not saved) closes the project's documents.
    ASSERT_NE(nullptr, CommandHook(kCmdCloseDocumentProject));
    CommandHook(kCmdCloseDocumentProject)(kCmdCloseDocumentProject);
    // The question names the project without folder and extension, so "set.vdpr" is shown as
    // "set". Comparing the whole list also proves that opening and saving the project asked
    // nothing.
    EXPECT_EQ(std::vector<std::string>{"Would you like to save the active document project \"set\" before closing?"},
              gBoxes);
    EXPECT_EQ(nullptr, CurrentDocProject());
    EXPECT_EQ(0, DocDispatcher()->DocCount());
}

TEST_F(DocProjectWiringTest, RefusalsAndBadFilesLeaveTheSessionAlone) {
    // This document has to survive every failed attempt below.
    ASSERT_TRUE(DocDispatcher()->OpenDocument(folder_ + "c.rtf", 7, odOrdinary));
    const struct {
        const char* what;
        std::string text;
        bool (*mayClose)(TDoc&);
        size_t boxes;
    } cases[] = {
        {"a control character", "a.rtf\tb.rtf", nullptr, 0},
        {"a document that refuses to close", "a.rtf", [](TDoc&) { return false; }, 0},
    };
    // The first text fails because of its tab, although both names exist in the folder; the second
    // is a good project, stopped only by the open document's refusal. Both fail without a box.
    for (const auto& c : cases) {
        gBoxes.clear();
        SaveStringToFile(folder_ + "bad.vdpr", c.text);
        // The current services are copied and only the close query is replaced, so the rest work
        // as wired; the scope holds the change for one round.
        TFileCommandServices files = Answers<TFileCommandServices>();
        files.docCloseQuery = c.mayClose;
        TSeamScope<TFileCommandServices> scope(files);
        EXPECT_FALSE(DocDispatcher()->OpenFile(folder_ + "bad.vdpr")) << c.what;
        EXPECT_EQ(std::vector<std::string>{"c.rtf"}, OpenNames()) << c.what;
        EXPECT_EQ(nullptr, CurrentDocProject()) << c.what;
        EXPECT_EQ(c.boxes, gBoxes.size()) << c.what;
    }
    // A project file that is not there: the reading error, nothing else.
    gBoxes.clear();
    EXPECT_FALSE(DocDispatcher()->OpenFile(folder_ + "none.vdpr"));
    // Just the number of boxes is checked here, not the wording of the error.
    ASSERT_EQ(1u, gBoxes.size());
    EXPECT_EQ(std::vector<std::string>{"c.rtf"}, OpenNames());
}

TEST_F(DocProjectWiringTest, NewSaveAsAndCloseButLeaveDocumentsOpen) {
    for (int32_t id : {kCmdNewDocumentProject, kCmdOpenDocumentProject, kCmdSaveDocumentProject,
                       kCmdSaveDocumentProjectAs, kCmdCloseDocumentProjectButLeaveDocumentsOpen,
                       kCmdSaveSelectedAsDocumentProject})
        EXPECT_NE(nullptr, CommandHook(id)) << id;
    ASSERT_TRUE(DocDispatcher()->OpenDocument(folder_ + "a.rtf", 7, odOrdinary));
    // The next command's path chooser is answered with this name.
    gChosen = folder_ + "new.vdpr";
    CommandHook(kCmdNewDocumentProject)(kCmdNewDocumentProject);
    ASSERT_NE(nullptr, CurrentDocProject()) << "the new project is open";
    EXPECT_EQ(std::vector<std::string>{"a.rtf"}, OpenNames()) << "without a project nothing was closed";
    // A new project lives in memory until it is saved, so its file does not exist yet.
    EXPECT_EQ("(none)", FileText(gChosen)) << "nothing written yet";

    // Opened while the project is current, b.rtf joins it and becomes the active document, hence
    // the asterisk before it in the file written below.
    ASSERT_TRUE(DocDispatcher()->OpenDocument(folder_ + "b.rtf", 7, odOrdinary));
    gChosen = folder_ + "renamed.vdpr";
    CommandHook(kCmdSaveDocumentProjectAs)(kCmdSaveDocumentProjectAs);
    EXPECT_EQ(gChosen, CurrentDocProject()->Path);
    EXPECT_EQ(folder_ + "a.rtf\r\n*" + folder_ + "b.rtf", FileText(gChosen));

    gBoxes.clear();
    gAnswer = mrNo;
    CommandHook(kCmdCloseDocumentProjectButLeaveDocumentsOpen)(kCmdCloseDocumentProjectButLeaveDocumentsOpen);
    EXPECT_EQ(nullptr, CurrentDocProject());
    // Closing the project the plain way, as in the first test, would leave an empty list here.
    EXPECT_EQ((std::vector<std::string>{"a.rtf", "b.rtf"}), OpenNames());
}

}  // namespace docprojectwiringtest
