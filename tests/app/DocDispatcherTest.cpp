// The document dispatcher without windows: the limit, already-open documents, the untouched blank document,
// reopening, the files of the command line, templates and safe copies.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "TypeAtStart.h"
#include "app/DocDispatcher.h"
#include "app/SafeCopies.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocDialogs.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/CommandLine.h"
#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/Seam.h"
#include "foundation/files/TempFiles.h"
#include "framework/FrameworkSettings.h"
#include "framework/msgbox/MessageBox.h"

namespace docdispatchertest {

namespace {

// Texts of the boxes asked in the current test, in order. The function SetUp installs captures
// nothing, so it reaches this list and gAnswer at file level: it records the text and returns the
// answer at once. Tests compare the list to learn how many questions came up and what they said.
std::vector<std::string> gAsked;
// Set this before the call that asks, because the answer is read at the moment of the question. No
// is the value at the start of a test.
int gAnswer = mrNo;

// A dispatcher of its own, answering boxes, with the templates and documents in a fresh folder.
class DocDispatcherTest : public testing::Test {
protected:
    // Folder, answers, options and command line are put in place before the dispatcher is created,
    // so a test begins with no files to open and no documents to reload.
    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        // Only the path is made here, not the folder. A test that needs template files on disk
        // calls ForceFolder first, and the test of missing templates relies on the folder being
        // absent.
        templates_ = folder_ + "Templates\\";
        SetTemplatesFolderForTest(templates_);
        gAsked.clear();
        gAnswer = mrNo;
        // Install hands back the services that were there before; TearDown puts them back from
        // asking_.
        asking_ = Install<TAskUserServices>({[](const std::string& text, TMsgKind, uint16_t) {
            gAsked.push_back(text);
            return gAnswer;
        }});
        // Bit 0x01 asks for a blank document at start. It is off here, and tests that need it turn
        // it on.
        Options().general.flags = 0;
        Options().loadSave.docsToReload.clear();
        Options().loadSave.reloadDocToActivate.clear();
        SetCommandLineForTest({});
        InstallDispatcherDocServices();
        CreateDocDispatcher();
    }
    // The dispatcher goes first, while the services it was created with are still installed. The
    // folder goes last, since open documents hold their files.
    void TearDown() override {
        FreeDocDispatcher();
        RemoveDispatcherDocServices();
        SetCommandLineForTest({});
        Install<TAskUserServices>(asking_);
        SetTemplatesFolderForTest("");
        DeleteFolderTree(folder_);
    }

    // Writes one paragraph of RTF and returns the full path. The text goes in unescaped, so it
    // must hold no braces or backslashes.
    std::string WriteDoc(const std::string& name, const std::string& text) {
        const std::string path = folder_ + name;
        SaveStringToFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + text + "\\par}");
        return path;
    }

    // Reads paragraph 0 up to one less than its character count, which leaves out the paragraph's
    // end: a file written with "alpha" gives back exactly "alpha".
    static std::string FirstText(TDoc& doc) {
        TDocRangeRec range{};
        range.StartPos.ParIndex = range.EndPos.ParIndex = 0;
        range.EndPos.CharIndex = doc.GetPar(0)->GetCharCount() - 1;
        std::string text;
        doc.GetRangeTextInPar(range, text);
        return text;
    }

    // The character goes in before the existing text, so typing z into "bravo" gives "zbravo". It
    // also marks the document as modified, which several tests need.
    static void Type(TDoc& doc, char ch) { apptest::TypeAtStart(doc, std::string(1, ch)); }

    TDocDispatcher& D() { return *DocDispatcher(); }

    std::string folder_, templates_;
    TAskUserServices asking_;
    TOptionsScope options_;
};

}  // namespace

TEST_F(DocDispatcherTest, AtOneHundredDocumentsNothingMoreOpensAndNothingChanges) {
    const std::string path = WriteDoc("extra.rtf", "extra");
    for (int i = 0; i < kMaxOpenDocuments; ++i) ASSERT_TRUE(D().NewDocument("", ffRtf, 0)) << i;
    // Ties the constant to the number spelled out in the message below; changing one without the
    // other fails here.
    ASSERT_EQ(D().DocCount(), 100);
    // Taken at the limit, so that the checks after the three refusals can show that neither the
    // active document nor the count of documents made has moved.
    TDoc* active = ActiveDoc();
    const int32_t made = D().DocsMade;
    const std::string limit =
        "No more than 100 documents can be opened at a time. Please close some of the presently opened documents "
        "before opening or creating any new document.";
    EXPECT_FALSE(D().OpenFile(path));
    EXPECT_FALSE(D().NewDocument("", ffRtf, 0));
    // OpenFile refuses even a document that is open already.
    EXPECT_FALSE(D().OpenFile(D().Doc(5)->FileName));
    EXPECT_EQ(gAsked, (std::vector<std::string>{limit, limit, limit}));
    EXPECT_EQ(D().DocCount(), 100);
    EXPECT_EQ(D().DocsMade, made);
    EXPECT_EQ(ActiveDoc(), active);
    // A refused file does not enter the recent list, nor did the hundred new documents.
    EXPECT_EQ(D().RecentDocs->Count(), 0);
}

TEST_F(DocDispatcherTest, TheUntouchedBlankDocumentClosesWhenAFileOpensAndStaysOnceTypedIn) {
    Options().general.flags = 0x01;
    const std::string path = WriteDoc("a.rtf", "alpha");
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        // A new dispatcher for each pass, so the counts below start from zero documents.
        FreeDocDispatcher();
        CreateDocDispatcher();
        TDoc* blank = NewBlankDocument();
        ASSERT_NE(blank, nullptr);
        ASSERT_TRUE(blank->GetStateFlag(sfNeverSaved));
        if (typed) Type(*blank, 'x');
        ASSERT_TRUE(D().OpenDocument(path, 7, odOrdinary));
        // Untyped, the file takes the blank document's place and one document is left. After
        // typing x there are two, the blank one first and the file last.
        ASSERT_EQ(D().DocCount(), typed ? 2 : 1);
        EXPECT_EQ(D().Doc(D().DocCount() - 1)->FileName, path);
        EXPECT_EQ(FirstText(*ActiveDoc()), "alpha");
        if (typed) EXPECT_EQ(FirstText(*D().Doc(0)), "x");
    }
}

TEST_F(DocDispatcherTest, AnOpenDocumentIsKeptOrRevertedAsAsked) {
    const std::string path = WriteDoc("b.rtf", "bravo");
    ASSERT_TRUE(D().OpenDocument(path, 7, odOrdinary));
    TDoc* first = ActiveDoc();
    // Unmodified: kept without a question.
    EXPECT_FALSE(D().OpenDocument(path, 7, odOrdinary));
    EXPECT_TRUE(gAsked.empty());
    Type(*first, 'z');
    ASSERT_TRUE(first->Modified);
    gAnswer = mrNo;
    // False means that nothing was opened or reloaded: the answer No keeps the edited document,
    // the same object with its typed z.
    EXPECT_FALSE(D().OpenDocument(path, 7, odOrdinary));
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_NE(gAsked[0].find("This document is already being edited in Velmoran."), std::string::npos);
    EXPECT_EQ(D().Doc(0), first);
    EXPECT_EQ(FirstText(*first), "zbravo");
    gAnswer = mrYes;
    // Yes reads the file again: the result is true, the z is gone and there is still one document.
    // It is fetched again through Doc(0), because the old pointer may not outlive the reload.
    EXPECT_TRUE(D().OpenDocument(path, 7, odOrdinary));
    ASSERT_EQ(D().DocCount(), 1);
    EXPECT_EQ(FirstText(*D().Doc(0)), "bravo");
    EXPECT_FALSE(D().Doc(0)->Modified);
}

TEST_F(DocDispatcherTest, TheReloadListOpensEachPartAndSkipsEmptyOnes) {
    const std::string a = WriteDoc("r1.rtf", "one");
    const std::string b = WriteDoc("r2.rtf", "two");
    // Splitting at the semicolons gives three parts, the middle one empty. It must neither open a
    // document nor raise a message.
    D().DocsToReload = a + ";;" + b;
    // The first file is named although the second opens last, so the check of the active document
    // shows that this name decides and not the order of opening.
    D().DocToActivate = a;
    D().LoadStartupDocuments();
    ASSERT_EQ(D().DocCount(), 2);
    EXPECT_EQ(D().Doc(0)->FileName, a);
    EXPECT_EQ(D().Doc(1)->FileName, b);
    EXPECT_EQ(ActiveDoc(), D().Doc(0));
    EXPECT_EQ(D().RecentDocs->Count(), 0);  // reopening is not a new use of the files
    // The list is used up by the start, so a second call would not open the files again.
    EXPECT_TRUE(D().DocsToReload.empty());
}

TEST_F(DocDispatcherTest, EveryFileOfTheCommandLineIsTriedEachFailureWithItsOwnMessage) {
    const std::string good = WriteDoc("good.rtf", "good");
    const std::string other = WriteDoc("other.rtf", "other");
    TCommandLine line;
    // Missing and good files alternate, so a loop that stopped at the first failure would open
    // nothing, and one that stopped at the second would lose the last file.
    line.files = {folder_ + "missing1.rtf", good, folder_ + "missing2.rtf", other};
    line.instanceMode = imOpenFiles;
    SetCommandLineForTest(line);
    // With the option on, a blank document would be made if no file were given; the count of two
    // shows that the files take precedence.
    Options().general.flags = 0x01;
    D().LoadStartupDocuments();
    ASSERT_EQ(D().DocCount(), 2);  // no blank document besides the files
    EXPECT_EQ(D().Doc(0)->FileName, good);
    EXPECT_EQ(D().Doc(1)->FileName, other);
    ASSERT_EQ(gAsked.size(), 2u);
    EXPECT_NE(gAsked[0].find("missing1.rtf"), std::string::npos);
    EXPECT_NE(gAsked[1].find("missing2.rtf"), std::string::npos);
    // The last file opened is the one to bring to the front.
    EXPECT_EQ(D().DocToActivate, other);
}

TEST_F(DocDispatcherTest, AStartWithoutFilesMakesOneBlankDocumentOnlyWhenTheOptionAsks) {
    // The flag value doubles as the expected count: 0 gives no document, 1 gives one.
    for (uint8_t flags : {uint8_t{0}, uint8_t{1}}) {
        FreeDocDispatcher();
        CreateDocDispatcher();
        // Set after the dispatcher exists, so the option has to be read when the start-up
        // documents are loaded.
        Options().general.flags = flags;
        D().LoadStartupDocuments();
        EXPECT_EQ(D().DocCount(), flags);
    }
    // Looks at the dispatcher left from the last pass, the one with the option on.
    EXPECT_TRUE(D().Doc(0)->GetStateFlag(sfNeverSaved));
    EXPECT_FALSE(D().Doc(0)->Modified);
}

TEST_F(DocDispatcherTest, MissingStandardTemplatesComeFromTheProgramAndAreWrittenAtStart) {
    TDoc* normal = D().GetTemplateDoc("Normal.rtf");
    ASSERT_NE(normal, nullptr);
    // The document carries the path it would have in the templates folder, although no such file
    // exists yet.
    EXPECT_EQ(normal->FileName, templates_ + "Normal.rtf");
    // Each template document taken with GetTemplateDoc is given back with ReleaseTemplateDoc.
    D().ReleaseTemplateDoc(normal);
    TDoc* plain = D().GetTemplateDoc("Plain.rtf");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->FileName, templates_ + "Plain.rtf");
    D().ReleaseTemplateDoc(plain);
    EXPECT_TRUE(gAsked.empty());
    // A missing template of another name is reported, and Normal stands in.
    TDoc* other = D().GetTemplateDoc("Letter.rtf");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->FileName, templates_ + "Normal.rtf");
    D().ReleaseTemplateDoc(other);
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0], "Cannot open file \"" + templates_ + "Letter.rtf\".");

    EXPECT_FALSE(FileExists(templates_ + "Normal.rtf"));  // no folder: nothing written
    ForceFolder(templates_);
    // Now that the folder exists, the start writes the missing template files into it.
    D().LoadStartupDocuments();
    for (const char* name : {"Normal.rtf", "Plain.rtf", "Derodi Zori.rtf"})
        EXPECT_GT(GetFileSizeByName(templates_ + name), 0) << name;
    // Upper and lower case make no difference to the name. The third file written at start does
    // not count as a standard template.
    EXPECT_TRUE(D().IsStandardTemplate(templates_ + "plain.RTF"));
    EXPECT_FALSE(D().IsStandardTemplate(templates_ + "Derodi Zori.rtf"));
    // A path in a subfolder counts as inside, and the file need not exist: nothing here creates
    // it.
    EXPECT_TRUE(D().IsInTemplatesFolder(templates_ + "sub\\x.rtf"));
    EXPECT_FALSE(D().IsInTemplatesFolder(folder_ + "x.rtf"));
}

TEST_F(DocDispatcherTest, NewDocumentsTakeTheTemplatesText) {
    ForceFolder(templates_);
    SaveStringToFile(templates_ + "Memo.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Memo text\\par}");
    ASSERT_TRUE(D().NewDocument("Memo.rtf", ffRtf, 1));
    TDoc& doc = *ActiveDoc();
    EXPECT_EQ(FirstText(doc), "Memo text");
    EXPECT_TRUE(doc.GetStateFlag(sfNeverSaved));
    // The template's text is the starting state and not an edit, so the document is unmodified and
    // there is nothing to undo.
    EXPECT_FALSE(doc.Modified);
    EXPECT_EQ(doc.UndoHistory().Count(), 0);
    EXPECT_NE(doc.FileName.find("Doc"), std::string::npos);
    EXPECT_EQ(D().DocsMade, 1);
}

namespace {

// What the password question returns; false plays the part of Cancel.
bool gGivePassword = true;
int gPasswordAsked = 0;
bool TypedPassword(std::string& password) {
    ++gPasswordAsked;
    // The password is filled in even when the answer is Cancel, so the test shows that the return
    // value decides, not an empty string.
    password = "Secret99";
    return gGivePassword;
}

}  // namespace

// File > New > Encrypted asks for the password the document will be saved with; Cancel creates nothing.
TEST_F(DocDispatcherTest, ANewEncryptedDocumentAsksItsPasswordFirst) {
    // Starts from the services in place and replaces only the password question, leaving the other
    // dialogs as they were. The scope below ends with the test.
    TDocDialogServices dialogs = Answers<TDocDialogServices>();
    dialogs.askSavePassword = TypedPassword;
    TSeamScope<TDocDialogServices> typed(dialogs);
    gPasswordAsked = 0;
    gGivePassword = false;
    // On Cancel the question has been asked once and no document has been made.
    EXPECT_FALSE(D().NewDocument("", ffEncrypted, 0));
    EXPECT_EQ(gPasswordAsked, 1);
    EXPECT_EQ(D().DocCount(), 0);

    gGivePassword = true;
    ASSERT_TRUE(D().NewDocument("", ffEncrypted, 0));
    EXPECT_EQ(gPasswordAsked, 2);
    TDoc& doc = *ActiveDoc();
    EXPECT_EQ(doc.FormatId, ffEncrypted);
    EXPECT_EQ(doc.FileName.substr(doc.FileName.size() - 4), ".cod");
    ASSERT_FALSE(doc.Password.empty());
    EXPECT_NE(doc.Password, "Secret99");  // kept only in protected form
    // Turning the stored form back must give exactly the typed password.
    EXPECT_EQ(GetEncryptionManager().UnprotectString(doc.Password), "Secret99");
}

TEST_F(DocDispatcherTest, EmptySafeCopiesAreDeletedUnofferedAndTheOthersListed) {
    const std::string empty = folder_ + "~Vrq1.vqd";
    const std::string full = folder_ + "~Vrq2.vqd";
    // Lacks the leading tilde of the other two names, so it is neither listed nor deleted.
    const std::string unrelated = folder_ + "Vrq3.vqd";
    SaveStringToFile(empty, "");
    SaveStringToFile(full, "{\\rtf1 x\\par}");
    SaveStringToFile(unrelated, "{\\rtf1 y\\par}");
    // The full path comes back, folder included. Collecting also deletes the empty copy, as the
    // next check shows.
    EXPECT_EQ(CollectSafeCopies(folder_), (std::vector<std::string>{full}));
    EXPECT_FALSE(PathExists(empty));
    EXPECT_TRUE(FileExists(unrelated));
}

TEST_F(DocDispatcherTest, ASafeCopyRestoresTheDocumentUnderItsOwnName) {
    const std::string path = WriteDoc("c.rtf", "charlie");
    ASSERT_TRUE(D().OpenDocument(path, 7, odOrdinary));
    TDoc* doc = ActiveDoc();
    // This edit is never saved to the file itself, which still says "charlie"; the q can come back
    // only from the copy.
    Type(*doc, 'q');
    void* const held = doc->FileHandle;
    ASSERT_TRUE(SaveSafeCopy(*doc));
    EXPECT_EQ(doc->FileHandle, held);  // the document's own file stays held, the copy is not
    const std::string copy = SafeCopyPathOf(*doc);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(doc->FileName, path);  // the document keeps its name
    EXPECT_TRUE(doc->Modified);
    ForgetSafeCopy(*doc, true);  // as after a crash: the copy stays
    FreeDocDispatcher();
    ASSERT_TRUE(FileExists(copy));

    CreateDocDispatcher();
    // The list is filled by hand, so the start offers exactly this one copy, and the number in the
    // question is the length of the list.
    D().SafeCopies = {copy};
    gAnswer = mrYes;
    D().LoadStartupDocuments();
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0], "Velmoran has found Safe Copies (1). Restore documents?");
    ASSERT_EQ(D().DocCount(), 1);
    TDoc& restored = *D().Doc(0);
    EXPECT_EQ(restored.FileName, path);
    EXPECT_EQ(FirstText(restored), "qcharlie");
    // The restored text differs from the file on disk, so the document must count as modified or
    // the q could be lost on closing.
    EXPECT_TRUE(restored.Modified);
    D().RemoveDoc(&restored, true);
    EXPECT_FALSE(FileExists(copy));  // a restored copy goes with its document
}

// Escape (which answers Cancel here) keeps the copies for the next start; "Do not ask again" with No is asked
// once more, and only a Yes then deletes them and keeps deleting them unasked.
TEST_F(DocDispatcherTest, SafeCopiesAreDeletedOnlyByAnExplicitNo) {
    struct TCase {
        const char* what;
        std::vector<int> answers;  // to the start-up question, then to the second one
        bool tickDontAsk;
        bool deleted;
        // The value optMsgs[4] must hold after the start: 0 means ask again next time, 0x80 | 1
        // means No is remembered.
        uint8_t remembered;
    } cases[] = {
        {"Escape", {mrCancel}, false, false, 0},
        {"Escape with the box ticked", {mrCancel}, true, false, 0},
        {"No, do not ask again, then No", {mrNo, mrNo}, true, false, 0},
        {"No, do not ask again, then Yes", {mrNo, mrYes}, true, true, 0x80 | 1},
    };
    // Static, like the pointer to the current case, because the answering function captures
    // nothing. It begins at -1, which no check below accepts.
    static int escapeResult = -1;
    for (const TCase& c : cases) {
        // An answer remembered from one case would change the questions of the next.
        FrameworkSettings().optMsgs[4] = 0;
        const std::string copy = folder_ + "~Vrq8.vqd";
        SaveStringToFile(copy, "{\\rtf1 x\\par}");
        D().SafeCopies = {copy};
        static const TCase* current;
        current = &c;
        TSeamScope<TAskUserServices> asking({[](const std::string& text, TMsgKind, uint16_t) {
            // The number of questions before this one picks the answer: the first gets answers[0],
            // the second answers[1].
            const size_t k = gAsked.size();
            gAsked.push_back(text);
            if (k == 0) {
                // Read while the question is being asked, since it describes the box then showing.
                escapeResult = MessageDlgInfo().EscapeResult;
                // The real box records a ticked No itself; Escape is never recorded.
                if (current->tickDontAsk && current->answers[0] == mrNo) FrameworkSettings().optMsgs[4] = 0x80 | 1;
            }
            // A question beyond the listed answers gets Cancel, and the count check below then
            // reports it.
            return k < current->answers.size() ? current->answers[k] : mrCancel;
        }});
        gAsked.clear();
        D().LoadStartupDocuments();
        EXPECT_EQ(escapeResult, mrCancel) << c.what;
        EXPECT_EQ(gAsked.size(), c.answers.size()) << c.what;
        EXPECT_EQ(FileExists(copy), !c.deleted) << c.what;
        // In the third case the box has already recorded 0x80 | 1, but the second question is
        // answered No, so the value must be back at 0.
        EXPECT_EQ(FrameworkSettings().optMsgs[4], c.remembered) << c.what;
        EXPECT_EQ(D().DocCount(), 0);
        // Removes a copy the case has kept, so it does not linger into the next one.
        DeleteFileA(copy.c_str());
    }
    // Agreed twice: later starts delete without a second question (the box answers the first from memory).
    const std::string copy = folder_ + "~Vrq9.vqd";
    SaveStringToFile(copy, "{\\rtf1 x\\par}");
    D().SafeCopies = {copy};
    gAsked.clear();
    gAnswer = mrNo;
    // The last case left optMsgs[4] at 0x80 | 1, and this start depends on it: one question, no
    // second one, and the copy is deleted.
    D().LoadStartupDocuments();
    EXPECT_EQ(gAsked.size(), 1u);
    EXPECT_FALSE(FileExists(copy));
    // The settings are shared across the program, so the remembered answer is cleared for the
    // tests that follow.
    FrameworkSettings().optMsgs[4] = 0;
}

TEST_F(DocDispatcherTest, SafeCopiesDeclinedAreDeleted) {
    const std::string copy = folder_ + "~Vrq7.vqd";
    SaveStringToFile(copy, "{\\rtf1 x\\par}");
    D().SafeCopies = {copy};
    // A plain No with nothing remembered is enough to delete the copy and empty the list.
    gAnswer = mrNo;
    D().LoadStartupDocuments();
    EXPECT_EQ(D().DocCount(), 0);
    EXPECT_FALSE(FileExists(copy));
    EXPECT_TRUE(D().SafeCopies.empty());
}

// A name outside the code page: saved by the save frame under its real name, opened from the open command and the
// command line, and listed in the recent files as the same name.
TEST_F(DocDispatcherTest, AFileNamedOutsideTheCodePageIsSavedListedAndReopened) {
    // The name is in UTF-8, the form in which paths are passed here. Its last four escaped bytes
    // are U+1F4C4, which takes two UTF-16 units in the wide name checked below.
    const std::string path = folder_ + "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 \xF0\x9F\x93\x84.rtf";
    {
        // This document belongs to the block and not to the dispatcher. It is gone at the closing
        // brace, before the same file is opened below.
        TDoc doc(true);
        Type(doc, 'r');
        doc.FileName = path;
        TDocSavingOptions options;
        options.FormatId = ffRtf;
        doc.GetWholeRange(options.Range);
        ASSERT_EQ(0, doc.Save(options));
    }
    WIN32_FIND_DATAW found{};
    // Asks the system itself for the name on disk. The folder is fresh, so the saved file is the
    // one match, and a name altered on its way through the code page would show here.
    HANDLE find = FindFirstFileW((WideFileName(folder_) + L"*.rtf").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(std::wstring(L"\u041E\u0442\u0447\u0451\u0442 \U0001F4C4.rtf"), found.cFileName);

    ASSERT_TRUE(D().OpenDocument(path, 7, odOrdinary));
    EXPECT_EQ(ActiveDoc()->FileName, path);
    EXPECT_EQ(FirstText(*ActiveDoc()), "r");
    ASSERT_GE(D().RecentDocs->Count(), 1);
    EXPECT_EQ(D().RecentDocs->Get(0), path);

    // Starts again with no open documents, so the command line has to open the file itself instead
    // of finding it already open.
    FreeDocDispatcher();
    CreateDocDispatcher();
    TCommandLine line;
    line.files = {path};
    line.instanceMode = imOpenFiles;
    SetCommandLineForTest(line);
    D().LoadStartupDocuments();
    ASSERT_EQ(D().DocCount(), 1);
    EXPECT_EQ(D().Doc(0)->FileName, path);
    EXPECT_EQ(FirstText(*D().Doc(0)), "r");
    EXPECT_TRUE(gAsked.empty());
}

// A plain-text file takes the first section of its format's default template ("Plain.rtf" of the templates
// folder); an RTF file keeps its own.
TEST_F(DocDispatcherTest, APlainTextFileTakesItsPageFromThePlainTextTemplate) {
    ForceFolder(templates_);
    // The top margin of 2880 twips, two inches, serves as a mark: found in the text document, it
    // shows that the page came from this template.
    SaveStringToFile(templates_ + "Plain.rtf", "{\\rtf1\\ansi\\margt2880{\\fonttbl{\\f0 Courier New;}}\\f0 x\\par}");
    const std::string text = folder_ + "note.txt";
    SaveStringToFile(text, "plain words\r\n");
    ASSERT_TRUE(D().OpenDocument(text, 7, odOrdinary));
    ASSERT_NE(nullptr, ActiveDoc());
    // The line end of the text file closes the paragraph and is not part of its text.
    EXPECT_EQ("plain words", FirstText(*ActiveDoc()));
    EXPECT_EQ(2880, static_cast<TSection*>(ActiveDoc()->Sections[0])->PageParams.TopMargin);
    EXPECT_EQ(1, D().DocCount()) << "the template document is not one of the open documents";

    ASSERT_TRUE(D().OpenDocument(WriteDoc("own.rtf", "own"), 7, odOrdinary));
    // This RTF file sets no margin of its own, yet it must not pick up the template's 2880.
    EXPECT_NE(2880, static_cast<TSection*>(ActiveDoc()->Sections[0])->PageParams.TopMargin);
}

}  // namespace docdispatchertest
