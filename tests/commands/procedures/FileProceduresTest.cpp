// The File procedures against a stand-in of the dispatcher, the windows, the dialogs and the save commands:
// which commands wait for their services, closing and saving several documents, archive names, new and open.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/CommandManager.h"
#include "commands/executors/EditCommands.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/Procedures.h"
#include "document/Doc.h"
#include "editing/commands/PictureShapes.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/SoundEvents.h"

namespace {

// What the stand-in was asked, in order, as short words; and how it answers.
struct TStub {
    // Bare pointers into the fixture's docs, which must outlive them. The order of open matters,
    // as closing and saving several documents go by it.
    std::vector<TDoc*> open, selected, removed, saved;
    std::vector<std::string> calls;
    std::vector<int32_t> sounds, nested;
    TDoc* refuseClose = nullptr;  // its close query says no
    TDoc* failSave = nullptr;     // its save is cancelled
    bool ctrl = false, hotKey = false, dialogOk = true;
    int32_t answer = confirmNo;
    std::string project, templateName = "Letter.rtf", tempFolder, mailedName, mailedPath;
    std::vector<std::string> chosenFiles;
    // Noted at the moment of mailing, because the archive is deleted before the command returns
    // and could not be checked afterwards.
    bool mailedFileExisted = false;
    int canOpen = 100;  // documents that may still be opened
};
// The service lambdas capture nothing and reach the running test's stub through this pointer, so
// it must be set before any of them is called.
TStub* gStub = nullptr;

// Builds a complete set of services. A test that wants to show a missing one takes this set and
// clears the member.
TFileCommandServices StubServices() {
    TFileCommandServices s;
    s.newDocument = [](const std::string& name, int32_t format, uint8_t kind) {
        // The fields are joined with single spaces, so an empty name leaves two in a row: "new  2
        // 0" is a new document without a name, of format 2 and kind 0.
        gStub->calls.push_back("new " + name + " " + std::to_string(format) + " " + std::to_string(kind));
        return true;
    };
    s.openDocument = [](const std::string& path, int32_t hint, uint8_t flags) {
        // Each opening uses up one place, so canOpenMoreDocuments turns false in the middle of a
        // list of files once canOpen reaches 0.
        --gStub->canOpen;
        gStub->calls.push_back("open " + path + " " + std::to_string(hint) + " " + std::to_string(flags));
        return true;
    };
    s.canOpenMoreDocuments = [] { return gStub->canOpen > 0; };
    s.removeDoc = [](TDoc& doc) {
        gStub->removed.push_back(&doc);
        // Takes the document out of the list at once, so code that asks openDocs again after a
        // removal sees what is left. The document itself stays alive in the fixture.
        std::erase(gStub->open, &doc);
    };
    // Returns a copy, so a caller can go through its list while removeDoc shortens the stub's own.
    s.openDocs = [] { return gStub->open; };
    s.selectedDocs = [] { return gStub->selected; };
    s.setSelectedDocs = [](const std::vector<TDoc*>& docs) { gStub->selected = docs; };
    s.setOpenReadOnly = [](bool on) { gStub->calls.push_back(on ? "read-only on" : "read-only off"); };
    s.clearPendingTemplate = [] { gStub->calls.push_back("template cleared"); };
    s.templatesFolder = [] { return std::string("T:\\"); };
    s.trimFileList = [](TFileListKind list, bool all) {
        gStub->calls.push_back("trim " + std::to_string(list) + (all ? " all" : " obsolete"));
    };
    s.docCloseQuery = [](TDoc& doc) { return &doc != gStub->refuseClose; };
    s.ctrlDown = [] { return gStub->ctrl; };
    s.fromHotKey = [] { return gStub->hotKey; };
    s.updateDocCaptions = [] { gStub->calls.push_back("captions"); };
    s.closeMainWindow = [] { gStub->calls.push_back("exit"); };
    s.confirm = [](const std::string& text, bool) {
        gStub->calls.push_back("ask " + text);
        return gStub->answer;
    };
    s.chooseTemplate = [](const std::string& option, const std::string& title, std::string& name) {
        gStub->calls.push_back("choose " + option + "|" + title);
        // The name is filled in even when the dialog is refused, so a command that ignored the
        // answer would show up in calls with "Letter.rtf".
        name = gStub->templateName;
        return gStub->dialogOk;
    };
    s.openDialog = [](std::vector<std::string>& files, int32_t& filterIndex, bool& readOnly) {
        files = gStub->chosenFiles;
        // The filter index counts from 1, while the format hint passed on counts from 0: the 3
        // given here comes back as 2 in the recorded openings and pastes.
        filterIndex = 3;
        readOnly = true;
        return gStub->dialogOk;
    };
    s.zipSaveDialog = [](std::string& path) {
        // The proposed name is recorded before it is replaced. The added "Z:\" makes the chosen
        // path differ from the proposal, so a test can tell which one the archive was written to.
        gStub->calls.push_back("propose " + path);
        path = "Z:\\" + path;
        return gStub->dialogOk;
    };
    s.fileSave = [](TDoc& doc) {
        // The attempt is recorded before the answer, so a save that fails is counted too.
        gStub->saved.push_back(&doc);
        return &doc != gStub->failSave;
    };
    s.fileSaveAs = [](TDoc& doc) {
        gStub->saved.push_back(&doc);
        return false;
    };
    // Only the Modified flag decides here, which lets a test choose the documents to be saved by
    // setting it.
    s.needsSaving = [](TDoc& doc) -> bool { return doc.Modified; };
    s.zipDocuments = [](const std::vector<TDoc*>& docs, const std::string& path) {
        gStub->calls.push_back("zip " + std::to_string(docs.size()) + " " + path);
        // Makes a real, empty file so that the mailing test can watch it exist and then disappear.
        // A path that cannot be opened, such as one on a drive that does not exist, is passed over
        // and still reported as zipped.
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) std::fclose(f);
        return true;
    };
    s.sendFilesByMail = [](const std::string& name, const std::string& path) {
        gStub->mailedName = name;
        gStub->mailedPath = path;
        gStub->mailedFileExisted = FileExists(path);
    };
    s.tempFolder = [] { return gStub->tempFolder; };
    s.projectPath = [] { return gStub->project; };
    s.saveProject = [] {
        gStub->calls.push_back("project saved");
        return true;
    };
    return s;
}

class FileProceduresTest : public testing::Test {
protected:
    // Three open documents named Doc0.rtf to Doc2.rtf, with none selected, are the starting point
    // of each test. The stub pointer is set first because the services installed below depend on
    // it.
    void SetUp() override {
        gStub = &stub;
        for (int i = 0; i < 3; ++i) {
            docs.push_back(std::make_unique<TDoc>(true));
            docs.back()->FileName = "C:\\work\\Doc" + std::to_string(i) + ".rtf";
            stub.open.push_back(docs.back().get());
        }
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The path from GetTempPathA ends in a backslash, so the tests append file names to it
        // directly.
        stub.tempFolder = temp;
        TProcedureServices procedures = Answers<TProcedureServices>();
        // Commands started from within a command are only recorded, so a test sees the request
        // without its effects.
        procedures.executeCommand = [](int32_t id) { gStub->nested.push_back(id); };
        procedures.requestUIUpdate = nullptr;
        procedureScope = std::make_unique<TProcScope>(procedures);
        soundScope = std::make_unique<TSeamScope<TSoundServices>>(
            TSoundServices{[](int32_t event) { gStub->sounds.push_back(event); }});
        fileScope = std::make_unique<TFileScope>(StubServices());
    }
    // Takes the scopes down in the reverse order of SetUp and clears gStub last, since the
    // installed services read it for as long as they are in place.
    void TearDown() override {
        fileScope.reset();
        soundScope.reset();
        procedureScope.reset();
        gStub = nullptr;
    }
    // The document is current only while the command runs; the scope ends with this function.
    void Run(int32_t id, TDoc* current) {
        TCurrentDocScope scope(current);
        ExecuteFileCommand(id, nullptr);
    }
    TDoc* Doc(int i) { return docs[static_cast<size_t>(i)].get(); }

    using TProcScope = TSeamScope<TProcedureServices>;
    using TFileScope = TSeamScope<TFileCommandServices>;
    TStub stub;
    std::vector<std::unique_ptr<TDoc>> docs;
    std::unique_ptr<TProcScope> procedureScope;
    std::unique_ptr<TSeamScope<TSoundServices>> soundScope;
    std::unique_ptr<TFileScope> fileScope;
    TOptionsScope options;
};

TEST_F(FileProceduresTest, CommandsWaitForTheServicesTheyNeed) {
    const int32_t ids[] = {100, 105, 120, 140, 160, 180, 200, 220, 225, 325, 343, 360, 1003, 1427};
    for (int32_t id : ids) EXPECT_TRUE(FileCommandHandles(id)) << id;
    {
        // With an empty set of services none of the listed commands may be offered. Commands 600
        // and 290 remain, because they do not depend on this set.
        TFileScope none{TFileCommandServices{}};
        for (int32_t id : ids) EXPECT_FALSE(FileCommandHandles(id)) << id;
        EXPECT_TRUE(FileCommandHandles(600)) << "word count needs nothing above";
        EXPECT_TRUE(FileCommandHandles(290));
    }
    // Without the save commands, Save waits while closing works.
    TFileCommandServices partial = StubServices();
    // Removing one service must stop only the commands that need it: 180 and 220 save and so wait,
    // while 140 goes on.
    partial.fileSave = nullptr;
    TFileScope scope(partial);
    EXPECT_FALSE(FileCommandHandles(180));
    EXPECT_FALSE(FileCommandHandles(220));
    EXPECT_TRUE(FileCommandHandles(140));
    EXPECT_FALSE(FileCommandHandles(1260)) << "favourites stay with their owner";
}

TEST_F(FileProceduresTest, CloseAllKeepsTheCurrentDocumentOnlyForCtrlFromAMenu) {
    // A held Ctrl spares the current document when the command comes from a menu. When it comes
    // from a hot key the same Ctrl does not count, so the third case closes everything.
    const struct {
        bool ctrl, hotKey;
        size_t left;
    } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 0}};
    for (const auto& c : cases) {
        // Filled again for each case, as the case before has removed documents from it.
        stub.open = {Doc(0), Doc(1), Doc(2)};
        stub.removed.clear();
        stub.ctrl = c.ctrl;
        stub.hotKey = c.hotKey;
        Run(160, Doc(1));
        ASSERT_EQ(c.left, stub.open.size()) << c.ctrl << c.hotKey;
        if (c.left) {
            EXPECT_EQ(Doc(1), stub.open[0]);
        }
        EXPECT_EQ(Doc(2), stub.removed.front()) << "removed from the last";
    }
}

TEST_F(FileProceduresTest, ARefusedCloseQueryClosesNothingAndAsksNothing) {
    // With a project set, closing the last document would bring up a question, so the empty calls
    // further down prove that none was asked.
    stub.project = "C:\\p\\Book.vdp";
    stub.refuseClose = Doc(2);
    // Doc(2) is the one that refuses while the other two agree, and still none is removed: all
    // queries are answered before the first removal.
    EXPECT_FALSE(CloseDocuments(stub.open, nullptr));
    EXPECT_TRUE(stub.removed.empty()) << "an earlier agreement removes nothing before every query is answered";
    // The same rule for closing a single document: a refusal leaves it open, with neither a
    // question nor a sound.
    Run(140, Doc(2));
    EXPECT_TRUE(stub.removed.empty());
    EXPECT_TRUE(stub.calls.empty());
    EXPECT_TRUE(stub.sounds.empty());
}

TEST_F(FileProceduresTest, ClosingTheLastDocumentOfAProjectAsksAboutTheProject) {
    stub.project = "C:\\p\\Book.vdp";
    const struct {
        int32_t answer;
        std::vector<int32_t> nested;
    } cases[] = {{confirmNo, {}}, {confirmYes, {1315}}};
    for (const auto& c : cases) {
        stub.open = {Doc(0), Doc(1)};
        stub.calls.clear();
        stub.nested.clear();
        stub.answer = c.answer;
        // Two documents are open, so after this one the project still has Doc(1). Only the second
        // closing below leaves nothing open and leads to the question.
        Run(140, Doc(0));
        EXPECT_TRUE(stub.calls.empty()) << "a document remains: no question";
        Run(140, Doc(1));
        // The project is named by its file name without folder and extension: "C:\p\Book.vdp"
        // becomes "Book". On Yes the closing is passed on as command 1315 and recorded in nested.
        EXPECT_EQ(std::vector<std::string>{"ask Would you like to close the active document project \"Book\"?"},
                  stub.calls);
        EXPECT_EQ(c.nested, stub.nested);
    }
}

TEST_F(FileProceduresTest, SaveAllStopsAtTheFirstDocumentLeftUnsaved) {
    const struct {
        TDoc* fail;
        size_t attempts;
        bool projectSaved, sound;
    } cases[] = {{nullptr, 2, true, true}, {Doc(2), 2, false, false}, {Doc(0), 1, false, false}};
    // The unmodified Doc(1) is never attempted, so two saves are the most there can be. When
    // Doc(2) fails, both have been tried; when Doc(0) fails, the loop ends after one. After either
    // failure neither the project is saved nor the sound played.
    stub.project = "C:\\p\\Book.vdp";
    for (const auto& c : cases) {
        Doc(0)->Modified = true;
        Doc(1)->Modified = false;
        Doc(2)->Modified = true;
        stub.open = {Doc(0), Doc(2), Doc(1)};
        stub.failSave = c.fail;
        stub.saved.clear();
        stub.calls.clear();
        stub.sounds.clear();
        Run(220, Doc(0));
        EXPECT_EQ(c.attempts, stub.saved.size());
        // Saving the project is the only thing this command writes to calls, so a list that is not
        // empty means that it happened.
        EXPECT_EQ(c.projectSaved, !stub.calls.empty());
        EXPECT_EQ(c.sound ? std::vector<int32_t>{2060} : std::vector<int32_t>{}, stub.sounds);
    }
    // Nothing to save: no sound, yet the project is written.
    for (int i = 0; i < 3; ++i) Doc(i)->Modified = false;
    stub.sounds.clear();
    EXPECT_TRUE(SaveAllDocuments());
    EXPECT_TRUE(stub.sounds.empty());
}

TEST_F(FileProceduresTest, ArchiveNamesFollowTheDocumentsAndTheirNumber) {
    Doc(0)->FileName = "C:\\work\\Report.rtf";
    // One document lends its own name, whether mailed or not. Several give their number with a
    // longer ending for a saved archive and a shorter one for a mailed archive.
    const struct {
        std::vector<TDoc*> docs;
        bool mailed;
        const char* name;
    } cases[] = {
        {{Doc(0)}, false, "Report.zip"},
        {{Doc(0)}, true, "Report.zip"},
        {{Doc(0), Doc(1), Doc(2)}, false, "3_Documents.zip"},
        {{Doc(0), Doc(1), Doc(2)}, true, "3_docs.zip"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.name, ZipArchiveName(c.docs, c.mailed));
    // Save as Zip of the document bar's selection proposes the name and zips to the chosen path.
    stub.selected = {Doc(1), Doc(2)};
    // The current document is Doc(0), which is not selected, so the 2 in the name and in the zip
    // call shows that the selection is what counts.
    Run(1422, Doc(0));
    EXPECT_EQ((std::vector<std::string>{"propose 2_Documents.zip", "zip 2 Z:\\2_Documents.zip"}), stub.calls);
}

TEST_F(FileProceduresTest, AMailedArchiveIsMadeInTheTemporaryFolderAndDeletedAfterwards) {
    // Takes the name the archive would normally get, so the command must find another path in the
    // same folder.
    const std::string taken = stub.tempFolder + "3_docs.zip";
    FILE* f = std::fopen(taken.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    // Nothing is selected, and the archive is named for all three open documents, not for the
    // current one alone.
    Run(325, Doc(0));
    // The name shown to the recipient stays the plain one, even though the file behind it had to
    // be named differently.
    EXPECT_EQ("3_docs.zip", stub.mailedName);
    EXPECT_NE(taken, stub.mailedPath) << "an existing archive is never overwritten";
    EXPECT_EQ(stub.tempFolder, ExtractFilePath(stub.mailedPath));
    EXPECT_TRUE(stub.mailedFileExisted);
    // The archive existed when it was mailed, as checked above, and is gone once the command
    // returns. The file that was there before must survive.
    EXPECT_FALSE(FileExists(stub.mailedPath));
    EXPECT_TRUE(FileExists(taken));
    DeleteFileA(taken.c_str());
    EXPECT_EQ(std::vector<int32_t>{2120}, stub.sounds);
}

TEST_F(FileProceduresTest, NewFollowsTheTemplatesWindowOption) {
    // The default format appears only in the first case, as the 2 in "new  2 0". With a template
    // chosen, format 7 and kind 1 are passed instead.
    Options().general.templates.defDocFmt = 2;
    const struct {
        bool always, chosen;
        std::vector<std::string> calls;
        std::vector<int32_t> sounds;
    } cases[] = {
        {false, true, {"new  2 0"}, {2000}},
        {true, true,
         {"choose LastUsedDocTemplate|Create Document From Template", "new Letter.rtf 7 1", "template cleared"},
         {2000}},
        {true, false, {"choose LastUsedDocTemplate|Create Document From Template", "template cleared"}, {}},
    };
    for (const auto& c : cases) {
        // Bit 0x02 makes the command ask for a template each time; all other general flags are
        // off.
        Options().general.flags = static_cast<uint8_t>(c.always ? 0x02 : 0);
        stub.dialogOk = c.chosen;
        stub.calls.clear();
        stub.sounds.clear();
        Run(100, Doc(0));
        EXPECT_EQ(c.calls, stub.calls) << c.always << c.chosen;
        EXPECT_EQ(c.sounds, stub.sounds);
    }
    stub.calls.clear();
    // The last case left the template option on and the dialog refusing, yet a document is made: a
    // command that names its format, here 1006 for format 6, goes past the window.
    Run(1006, Doc(0));
    EXPECT_EQ(std::vector<std::string>{"new  6 0"}, stub.calls);
}

TEST_F(FileProceduresTest, OpenTakesEachChosenFileReadOnlyUntilTheLimit) {
    stub.chosenFiles = {"a.rtf", "b.doc", "c.txt"};
    // Room for two of the three chosen files, so "c.txt" is not even attempted and the sound is
    // played twice.
    stub.canOpen = 2;
    Run(120, Doc(0));
    // Read-only is switched on before the first file and off after the last, so it does not stay
    // in force for later openings. The captions are updated once for the whole batch.
    EXPECT_EQ((std::vector<std::string>{"read-only on", "open a.rtf 2 0", "open b.doc 2 0", "read-only off",
                                        "template cleared", "captions"}),
              stub.calls);
    EXPECT_EQ((std::vector<int32_t>{2020, 2020}), stub.sounds);
    // The template folder's document opens apart from the recent lists.
    stub.calls.clear();
    stub.canOpen = 5;
    // The chosen name is joined to the templates folder, and the flags value 4 differs from the 0
    // of an ordinary opening. The option name given to the window is empty, unlike the one used
    // for a new document.
    Run(125, Doc(0));
    EXPECT_EQ((std::vector<std::string>{"choose |Choose Document Template", "open T:\\Letter.rtf 7 4",
                                        "template cleared"}),
              stub.calls);
}

TEST_F(FileProceduresTest, TheDocumentBarSelectsAllOrNothing) {
    stub.selected = {Doc(1)};
    Run(1420, Doc(0));
    // The selection equals the open list in order as well as in content.
    EXPECT_EQ(stub.open, stub.selected);
    Run(1421, Doc(0));
    EXPECT_TRUE(stub.selected.empty());
}

TEST_F(FileProceduresTest, FileListsAreTrimmedAndTheMenusMarkedStale) {
    const struct {
        int32_t id;
        const char* call;
    } cases[] = {{340, "trim 0 obsolete"}, {343, "trim 0 all"}, {346, "trim 1 all"},
                 {349, "trim 2 obsolete"}, {352, "trim 3 all"}};
    for (const auto& c : cases) {
        stub.calls.clear();
        // Cleared before each run, so finding it set afterwards proves that this very command
        // marked the menu.
        CommandManager().Flags &= ~static_cast<uint32_t>(cfRecentStale);
        Run(c.id, Doc(0));
        EXPECT_EQ(std::vector<std::string>{c.call}, stub.calls) << c.id;
        EXPECT_TRUE(CommandManager().Flags & cfRecentStale) << c.id;
    }
}

}  // namespace

namespace {

// The paste function has no captures, so what it receives is kept here; the test clears it itself,
// as SetUp does not.
std::vector<std::string> gPasted;

TEST_F(FileProceduresTest, InsertFilesPastesEachChosenFileWithTheFilterAsHint) {
    TPasteBridgeServices bridge;
    bridge.pasteFile = [](TDoc&, const std::string& path, int32_t format) {
        gPasted.push_back(path + " " + std::to_string(format));
    };
    TSeamScope<TPasteBridgeServices> pasting(bridge);
    gPasted.clear();
    stub.chosenFiles = {"a.rtf", "b.png"};
    // Run is of no use here, because this command goes through the edit commands; the current
    // document is set by hand and holds for both executions.
    TCurrentDocScope current(Doc(0));
    ASSERT_TRUE(EditCommandHandles(3620));
    ExecuteEditCommand(3620, nullptr);
    EXPECT_EQ((std::vector<std::string>{"a.rtf 2", "b.png 2"}), gPasted);
    // The list shows that nothing was opened as a document: the files went to the paste function
    // alone.
    EXPECT_EQ((std::vector<std::string>{"template cleared", "captions"}), stub.calls);
    gPasted.clear();
    stub.dialogOk = false;
    ExecuteEditCommand(3620, nullptr);
    EXPECT_TRUE(gPasted.empty());
    // The paste bridge is still installed, so only the missing open dialog can make the command
    // unavailable.
    TFileScope none{TFileCommandServices{}};
    EXPECT_FALSE(EditCommandHandles(3620)) << "without the open dialog the command waits";
}

}  // namespace

namespace {

TEST_F(FileProceduresTest, StatisticsOfSelectedDocumentsSumSizesAndNameTheirFormats) {
    const std::string file = stub.tempFolder + "velmoran_stats_size.rtf";
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        // 1234 bytes is just enough to show the thousands set off by a space, "1 234".
        const std::string bytes(1234, 'x');
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Doc(0)->FileName = file;
    // A file that does not exist adds 0 to the sum, and so does the never saved Doc(2); the total
    // for all three stays 1234.
    Doc(1)->FileName = stub.tempFolder + "velmoran_no_such_file.rtf";
    Doc(2)->FormatId = ffPlainText;
    Doc(2)->SetStateFlag(sfNeverSaved, true);
    // Compares from "File size:" onwards, which leaves the counts before it out. If that text were
    // missing, substr would throw and the test would fail.
    auto tail = [](const std::string& text) { return text.substr(text.find("File size:")); };
    // A format gets its number in brackets only when the documents have more than one: two rich
    // text documents alone read "Rich Text Format". The line of pages is missing for Doc(2) alone
    // in the normal view.
    const struct {
        std::vector<int> docs;
        uint8_t view2;
        bool pages;
        const char* tail;
    } cases[] = {
        {{0, 1, 2}, vmPageLayout, true, "File size: 1 234 bytes\rFormat: Rich Text Format (2), Plain Text (1)"},
        {{0, 1}, vmNormal, true, "File size: 1 234 bytes\rFormat: Rich Text Format"},
        {{2}, vmNormal, false, "File size: 0 bytes\rFormat: Plain Text"},
    };
    for (const auto& c : cases) {
        Doc(2)->ViewMode = c.view2;
        std::vector<TDoc*> docs;
        for (int i : c.docs) docs.push_back(Doc(i));
        const std::string text = DocumentsStatisticsText(docs);
        EXPECT_EQ(c.tail, tail(text));
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the text begins with "Pages: ".
        EXPECT_EQ(c.pages, text.rfind("Pages: ", 0) == 0) << text;
        EXPECT_NE(std::string::npos, text.find("Words: 0\rSentences: 0\r")) << text;
    }
    DeleteFileA(file.c_str());
}

}  // namespace
