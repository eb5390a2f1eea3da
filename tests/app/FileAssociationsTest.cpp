// File associations on the registry (scratch keys stand for the classes root and the user's key) and the
// uninstaller in a scratch folder: the extension tables, giving back with and without another program's claim,
// the Associate switch, the dialog's answers through the start-up wiring, and what the uninstaller removes.
#include "app/FileAssociations.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/Seams.h"
#include "dialogs/options/ShellOptionsServices.h"
#include "foundation/Seam.h"
#include "foundation/TestFolder.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"

namespace fileassociationstest {

namespace {

// Value returns this text when a key or a value is missing, so a test can tell that from a value
// that exists and is empty, which reads as "".
constexpr const char* kAbsent = "<absent>";

// Two scratch keys under the user's key, removed with everything below them.
class TScratchRoots {
public:
    // The process id in the path keeps two test processes running at once out of each other's
    // keys. Both keys are opened before AssociationRoots() receives them, and from then on the
    // tested functions write below them instead of the real classes root.
    TScratchRoots() {
        base_ = "Software\\VelmoranTests\\Assoc" + std::to_string(GetCurrentProcessId());
        RegCreateKeyExA(HKEY_CURRENT_USER, (base_ + "\\Classes").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &classes_, nullptr);
        RegCreateKeyExA(HKEY_CURRENT_USER, (base_ + "\\User").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &user_,
                        nullptr);
        AssociationRoots() = {classes_, user_};
    }
    // The shared roots are reset before the handles close, so AssociationRoots() does not hold
    // closed keys. The tree is deleted by its path from the user's key, which takes both subkeys
    // and whatever a test wrote in them.
    ~TScratchRoots() {
        AssociationRoots() = {};
        RegCloseKey(classes_);
        RegCloseKey(user_);
        RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str());
    }
    HKEY Classes() const { return classes_; }
    HKEY User() const { return user_; }

private:
    std::string base_;
    HKEY classes_ = nullptr;
    HKEY user_ = nullptr;
};

// Reads a text value; a null name means the key's default value. A failed open and a failed query
// both give kAbsent, and so does text that does not fit the 1023 bytes offered. The buffer is
// zeroed and one byte larger than the size passed, so the result ends properly even if the stored
// data has no terminating null.
std::string Value(HKEY root, const std::string& key, const char* name) {
    HKEY k;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return kAbsent;
    char data[1024] = {};
    DWORD size = sizeof data - 1;
    const LONG r = RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(k);
    return r == ERROR_SUCCESS ? std::string(data) : kAbsent;
}

// Creates the key with its missing parents or opens the existing one. Setting
// ".txt\\shell\\open\\command" therefore also makes ".txt", which then has no default value. The
// stored size counts the terminating null.
void SetValue(HKEY root, const std::string& key, const char* name, const std::string& value) {
    HKEY k;
    RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
    RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
}

// The list of extensions taken over, each with its dot and a space after it, in the order they
// were associated: ".rtf .cod ". The trailing space is part of the expected text.
std::string FileAssoc(const TScratchRoots& roots) {
    return Value(roots.User(), kFileAssocKey, "FileAssoc");
}

// Answers Yes to questions, OK otherwise, and keeps the texts.
std::vector<std::string> gBoxes;
int AnswerYes(const std::string& text, TMsgKind, uint16_t buttons) {
    gBoxes.push_back(text);
    return (buttons & mbYes) ? mrYes : mrOK;
}

class TAnswers {
public:
    // Install hands back the services that were in place, and the destructor puts them back, so
    // the answers last as long as this object. Clearing the texts lets each case count its own
    // message boxes.
    TAnswers() : old_(Install<TAskUserServices>({AnswerYes})) { gBoxes.clear(); }
    ~TAnswers() { Install<TAskUserServices>(old_); }

private:
    TAskUserServices old_;
};

}  // namespace

// The extension may come with or without its dot and in either case: "TXT" and ".VDPR" become
// ".txt" and ".vdpr". An extension with no type of its own, such as "abc", gets the plain document
// type. Fresh roots in each pass keep the list down to the one extension.
TEST(FileAssociations, EachExtensionGetsItsTypeAndRtfItsNewDocument) {
    struct TCase {
        const char* given;
        const char* key;
        const char* progId;
        bool shellNew;
    };
    const TCase cases[] = {
        {"TXT", ".txt", "Velmoran.Document", false},
        {"cod", ".cod", "Velmoran.EncryptedDocument", false},
        {".VDPR", ".vdpr", "Velmoran.DocumentProject", false},
        {"rtf", ".rtf", "Velmoran.Document", true},
        {"abc", ".abc", "Velmoran.Document", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.given);
        TScratchRoots roots;
        TAnswers answers;
        ASSERT_TRUE(AssociateFileType(c.given));
        EXPECT_EQ(Value(roots.Classes(), c.key, nullptr), c.progId);
        // Two values are kept beside the default: Velmoran_Last repeats the type just written, and
        // Velmoran_Save holds the former owner, empty when there was none.
        EXPECT_EQ(Value(roots.Classes(), c.key, "Velmoran_Last"), c.progId);
        EXPECT_EQ(Value(roots.Classes(), c.key, "Velmoran_Save"), "");  // the key had no owner before
        EXPECT_EQ(FileAssoc(roots), std::string(c.key) + " ");
        const std::string shellNew = Value(roots.Classes(), std::string(c.key) + "\\ShellNew", "FileName");
        if (c.shellNew)
            EXPECT_EQ(shellNew, GetAppFolder(kAppFolderDocuments) + "Templates\\Normal.rtf");
        else
            EXPECT_EQ(shellNew, kAbsent);
        EXPECT_TRUE(gBoxes.empty());
    }
}

// The parameter after the switch is a list split at underscores, with empty pieces dropped:
// "_txt__" gives just ".txt ". An empty list, or a switch that comes last, means the three known
// types. The switch is also found behind a file name.
TEST(FileAssociations, TheAssociateSwitchTakesItsListOrTheThreeKnownTypes) {
    struct TCase {
        std::vector<std::string> params;
        const char* listed;
    };
    const TCase cases[] = {
        {{"-assoc", "rtf_cod"}, ".rtf .cod "},
        {{"/Associate", "_txt__"}, ".txt "},
        {{"-assoc", ""}, ".rtf .cod .vdpr "},
        {{"x.rtf", "-assoc"}, ".rtf .cod .vdpr "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.listed);
        TScratchRoots roots;
        TAnswers answers;
        EXPECT_TRUE(RunShellSwitches(c.params));
        EXPECT_EQ(FileAssoc(roots), c.listed);
        // The three types are registered with their verbs and offered in Open With.
        const std::string program = "\"" + ProgramFile() + "\"";
        EXPECT_EQ(Value(roots.Classes(), "Velmoran.EncryptedDocument", nullptr), "Velmoran Encrypted Document");
        EXPECT_EQ(Value(roots.Classes(), "Velmoran.Document\\shell\\open\\command", nullptr), program + " \"%1\"");
        EXPECT_EQ(Value(roots.Classes(), "Velmoran.DocumentProject\\shell\\printto\\command", nullptr),
                  program + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
        EXPECT_EQ(Value(roots.Classes(), "Velmoran.Document\\DefaultIcon", nullptr), ProgramFile() + ",1");
        // Open With entries are value names without data, so the expected result is an empty text
        // and not kAbsent. ".wri" is offered this way although no case lists it as associated.
        EXPECT_EQ(Value(roots.Classes(), ".wri\\OpenWithProgIds", "Velmoran.Document"), "");
    }
    // Fresh roots, so the absent list below shows that parameters without the switch wrote
    // nothing.
    TScratchRoots roots;
    EXPECT_FALSE(RunShellSwitches({"x.rtf", "-p"}));
    EXPECT_EQ(FileAssoc(roots), kAbsent);
}

// Each case goes through taking the extension, an optional claim by another program, and giving
// back. The claim decides only who owns the default value afterwards; the saved values go and the
// old open command returns in all three cases.
TEST(FileAssociations, GivingBackKeepsAnotherProgramsClaimAndAnEmptyOwner) {
    struct TCase {
        const char* name;
        const char* before;           // the key's default before; nil: none
        const char* claimedMeanwhile;  // nil: nobody took the extension
        const char* after;
    };
    const TCase cases[] = {
        {"the former owner comes back", "txtfile", nullptr, "txtfile"},
        {"another program's claim stays", "txtfile", "OtherApp.Text", "OtherApp.Text"},
        {"a key without an owner gets an empty one", nullptr, nullptr, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TScratchRoots roots;
        TAnswers answers;
        if (c.before) SetValue(roots.Classes(), ".txt", nullptr, c.before);
        // An open command directly under the extension, which associating replaces and giving back
        // must restore. Writing it also creates the ".txt" key, so in the third case the key
        // exists but has no owner.
        SetValue(roots.Classes(), ".txt\\shell\\open\\command", nullptr, "notepad \"%1\"");
        ASSERT_TRUE(AssociateFileType("txt"));
        ASSERT_TRUE(AssociateFileType("TXT"));  // twice: the first former owner is kept, the list holds it once
        EXPECT_EQ(Value(roots.Classes(), ".txt", "Velmoran_Save"), c.before ? c.before : "");
        EXPECT_EQ(FileAssoc(roots), ".txt ");
        EXPECT_EQ(Value(roots.Classes(), ".txt\\shell\\open\\command", nullptr),
                  "\"" + ProgramFile() + "\" \"%1\"");
        if (c.claimedMeanwhile) SetValue(roots.Classes(), ".txt", nullptr, c.claimedMeanwhile);
        RestoreFileAssociation(".TXT");
        EXPECT_EQ(Value(roots.Classes(), ".txt", nullptr), c.after);
        EXPECT_EQ(Value(roots.Classes(), ".txt", "Velmoran_Save"), kAbsent);
        EXPECT_EQ(Value(roots.Classes(), ".txt", "Velmoran_Last"), kAbsent);
        EXPECT_EQ(Value(roots.Classes(), ".txt\\shell\\open\\command", nullptr), "notepad \"%1\"");
        EXPECT_EQ(FileAssoc(roots), kAbsent);  // nothing left: the value goes
    }
}

TEST(FileAssociations, GivingAllBackEmptiesTheList) {
    TScratchRoots roots;
    TAnswers answers;
    SetValue(roots.Classes(), ".cod", nullptr, "Old.Cod");
    // ".cod" has a former owner while the other two have none, so giving all back meets both
    // kinds.
    ASSERT_TRUE(AssociateFileTypes("rtf_cod_txt"));
    RestoreFileAssociation("t");  // one character: nothing
    EXPECT_EQ(FileAssoc(roots), ".rtf .cod .txt ");
    RestoreFileAssociation("rtf");
    EXPECT_EQ(FileAssoc(roots), ".cod .txt ");
    RestoreAllFileAssociations();
    EXPECT_EQ(FileAssoc(roots), kAbsent);
    EXPECT_EQ(Value(roots.Classes(), ".cod", nullptr), "Old.Cod");
    EXPECT_EQ(Value(roots.Classes(), ".txt", "Velmoran_Last"), kAbsent);
}

// A classes root the registry refuses (a handle no longer open): the failure is reported and the extension is
// not listed for giving back.
TEST(FileAssociations, ARefusedWriteIsReportedAndNotListed) {
    TScratchRoots roots;
    TAnswers answers;
    HKEY gone = nullptr;
    // An empty subkey name opens a second handle to the same key. Closing that one leaves the
    // handle held by the roots valid for the checks and the clean-up.
    ASSERT_EQ(RegOpenKeyExA(roots.Classes(), "", 0, KEY_ALL_ACCESS, &gone), ERROR_SUCCESS);
    RegCloseKey(gone);
    // Only the classes root is made unusable. The user's key can still be written, so the missing
    // list entry below follows from the failed association and not from a list that could not be
    // stored.
    AssociationRoots().classes = gone;
    EXPECT_FALSE(AssociateFileType("txt"));
    AssociationRoots().classes = roots.Classes();
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_NE(gBoxes[0].find("\".txt\""), std::string::npos);
    EXPECT_EQ(FileAssoc(roots), kAbsent);
}

TEST(FileAssociations, TheDialogsAnswersComeFromTheStartUpWiring) {
    TScratchRoots roots;
    TAnswers answers;
    InstallSeams();
    // A copy taken after the wiring is installed, so it keeps its functions. The last check asks
    // again after RemoveSeams and must get an empty answer.
    const TShellOptionsServices shell = Answers<TShellOptionsServices>();
    ASSERT_NE(shell.associate, nullptr);
    ASSERT_NE(shell.dissociate, nullptr);
    SetValue(roots.Classes(), ".docx", nullptr, "Word.Document.12");
    EXPECT_TRUE(shell.associate("docx"));
    EXPECT_EQ(Value(roots.Classes(), ".docx", nullptr), "Velmoran.Document");
    EXPECT_EQ(Value(roots.Classes(), "Velmoran.Document", nullptr), "Velmoran Document");
    EXPECT_TRUE(shell.dissociate("docx"));
    EXPECT_EQ(Value(roots.Classes(), ".docx", nullptr), "Word.Document.12");
    RemoveSeams();
    EXPECT_EQ(Answers<TShellOptionsServices>().associate, nullptr);
}

namespace {

std::string gBatch;
// Takes the place of starting the batch: it keeps the path and reports success without running
// anything. An empty gBatch afterwards means that no start was asked for.
bool RecordBatch(const std::string& batch) {
    gBatch = batch;
    return true;
}
bool gOtherInstance = false;
bool OtherInstance() {
    return gOtherInstance;
}

// The temporary stream closes at the end of the statement, so the file is written and no longer
// held open when the uninstaller comes to it.
void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

}  // namespace

// One case uninstalls and two stop early. The same checks run for all three with c.removes turning
// the expectation round, so a refused uninstall must leave files, folders, settings and the
// association as they were.
TEST(Uninstall, ListedFilesAndEmptyFoldersGoTheRestStays) {
    struct TCase {
        const char* name;
        bool otherInstance;
        bool log;
        bool removes;
        const char* box;  // the start of the last message
    };
    const TCase cases[] = {
        {"uninstalled", false, true, true, "Uninstallation complete.\rYou might need to remove"},
        {"a second instance runs", true, true, false, "There are running instances"},
        {"no installation log", false, false, false, "Cannot open install log file"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        TScratchRoots roots;
        TAnswers answers;
        const std::string dir = folder.Dir();
        CreateDirectoryA((dir + "prog").c_str(), nullptr);
        CreateDirectoryA((dir + "prog\\lang").c_str(), nullptr);
        CreateDirectoryA((dir + "prog\\kept").c_str(), nullptr);
        CreateDirectoryA((dir + "common").c_str(), nullptr);
        CreateDirectoryA((dir + "docs").c_str(), nullptr);
        Touch(dir + "prog\\Velmoran.exe");
        Touch(dir + "prog\\lang\\en.txt");
        Touch(dir + "prog\\kept\\mine.txt");  // not the installer's: its folder stays
        Touch(dir + "common\\data.bin");
        Touch(dir + "docs\\letter.rtf");
        Touch(dir + "prog\\relative.txt");
        if (c.log) {
            // The inner block closes the log before the uninstaller reads it. Its lines cover a
            // folder that empties, one that does not, the program file in other letter case, a
            // relative path, an empty path and an unknown line. The program file must be
            // recognised despite its capitals, since it has to remain for the batch.
            std::ofstream log(dir + "prog\\Install.log");
            log << "Made Dir: " << dir << "prog\\lang\n"
                << "Made Dir: " << dir << "prog\\kept\n"
                << "File Copy: " << dir << "prog\\VELMORAN.EXE\n"
                << "File Copy: " << dir << "prog\\lang\\en.txt\n"
                << "File Copy: relative.txt\n"
                << "File Copy: \n"
                << "Something else\n";
        }
        SetValue(roots.User(), "Software\\Velmoran Word Processor\\General", "Zoom", "100");
        SetValue(roots.Classes(), ".txt", nullptr, "txtfile");
        AssociateFileType("txt");
        // Cleared after the set-up, so the texts and the batch path checked below come from the
        // uninstaller alone.
        gBoxes.clear();
        gBatch.clear();
        gOtherInstance = c.otherInstance;
        TUninstallPlaces places;
        places.programFile = dir + "prog\\Velmoran.exe";
        places.programFolder = dir + "prog\\";
        places.commonData = dir + "common\\";
        places.documents = dir + "docs\\";
        places.otherInstanceRunning = OtherInstance;
        places.startBatch = RecordBatch;
        TCurrentDirScope current;
        // With this as the current directory, the log's "relative.txt" would resolve to the real
        // file in prog. If relative paths were deleted, the check on that file would fail.
        SetCurrentDirectoryA((dir + "prog").c_str());
        EXPECT_EQ(UninstallProgram(places), c.removes);
        ASSERT_FALSE(gBoxes.empty());
        // rfind from position 0 can match only at the start, so this tests the beginning of the
        // last message. Earlier messages, such as a question answered Yes, do not matter here.
        EXPECT_EQ(gBoxes.back().rfind(c.box, 0), 0u) << gBoxes.back();
        EXPECT_EQ(FileExists(dir + "prog\\lang\\en.txt"), !c.removes);
        EXPECT_EQ(PathExists(dir + "prog\\lang"), !c.removes);
        EXPECT_EQ(PathExists(dir + "common"), !c.removes);
        EXPECT_EQ(Value(roots.Classes(), ".txt", nullptr), c.removes ? "txtfile" : "Velmoran.Document");
        EXPECT_EQ(Value(roots.User(), "Software\\Velmoran Word Processor\\General", "Zoom"),
                  c.removes ? kAbsent : "100");
        // Never touched: a folder with files of the user's, the documents folder, a relative path's file.
        EXPECT_TRUE(FileExists(dir + "prog\\kept\\mine.txt"));
        EXPECT_TRUE(FileExists(dir + "docs\\letter.rtf"));
        EXPECT_TRUE(FileExists(dir + "prog\\relative.txt"));
        // The program file is left to the batch, which starts once and tries a bounded number of times.
        EXPECT_TRUE(FileExists(dir + "prog\\Velmoran.exe"));
        EXPECT_EQ(!gBatch.empty(), c.removes);
        if (c.removes) {
            // The folder's text is found exactly its own length before the end, so the closing
            // message must end with the documents folder.
            EXPECT_EQ(gBoxes.back().find(dir + "docs\\"), gBoxes.back().size() - (dir + "docs\\").size());
            EXPECT_FALSE(FileExists(dir + "prog\\Install.log"));
            std::ifstream batch(gBatch);
            const std::string text((std::istreambuf_iterator<char>(batch)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("del \"" + places.programFile + "\""), std::string::npos);
            EXPECT_NE(text.find("if %tries% geq 30 goto 2"), std::string::npos);
            // Windows refuses to delete a file that this stream still holds open, so it is closed
            // first. The batch was only recorded and not run, so the test has to remove it.
            batch.close();
            DeleteFileA(gBatch.c_str());
        }
    }
}

// The batch itself, run for real on a program file that is not in use: it deletes the file and the folder.
TEST(Uninstall, TheBatchDeletesTheProgramAndEnds) {
    TestFolder folder;
    const std::string prog = folder.Dir() + "prog\\";
    CreateDirectoryA(prog.c_str(), nullptr);
    Touch(prog + "Velmoran.exe");
    // The batch lies beside prog and not in it, because the program folder can be removed only
    // once it is empty.
    const std::string batch = folder.Dir() + "u.bat";
    // Binary mode writes the line ends just as UninstallBatchText made them. The temporary stream
    // is closed before cmd.exe opens the file.
    std::ofstream(batch, std::ios::binary) << UninstallBatchText(prog + "Velmoran.exe", prog, batch);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA takes a non-const command line, hence a local string passed through data().
    std::string commandLine = "cmd.exe /c \"" + batch + "\"";
    ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &startup, &process));
    // The wait ends after 20 seconds, so a batch that loops fails the test instead of hanging it.
    // EXPECT lets the handles be closed even then.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_FALSE(FileExists(prog + "Velmoran.exe"));
    EXPECT_FALSE(PathExists(prog));
}

}  // namespace fileassociationstest
