// The portable installation's logic: the destination typed by the user, what each direction copies, the copy of
// one entry with Abort/Retry/Ignore, the worker paused and stopped by its dialog, and the installer's log.
#include "app/PortableInstall.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <fstream>
#include <thread>

#include "foundation/Seam.h"
#include "foundation/TestFolder.h"
#include "foundation/files/Files.h"
#include "foundation/files/HttpDownload.h"
#include "foundation/interaction/AskUser.h"

namespace portableinstalltest {

namespace {

// Folding the letter to upper case makes "e:" and "E:" the same drive. The cast to unsigned char
// is needed because toupper is undefined for negative values. An empty string reads as its closing
// zero and counts as not removable.
bool RemovableEF(const std::string& drive) {
    const char d = static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
    return d == 'E' || d == 'F';
}

void Touch(const std::string& path, const std::string& text = "x") {
    std::ofstream(path, std::ios::binary) << text;
}

// The answers still to be given, taken from the front, and the questions asked so far. Both are
// globals because Scripted is passed as a plain function, so each case must reset them.
std::deque<int> gAnswers;
std::vector<std::string> gAsked;
// Records the question before looking for an answer, so an unplanned question is counted too. With
// no answers left it gives Abort, which ends a retry loop that would otherwise go on for ever.
int Scripted(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    if (gAnswers.empty()) return mrAbort;
    const int answer = gAnswers.front();
    gAnswers.pop_front();
    return answer;
}

}  // namespace

TEST(PortableInstall, TheDestinationBecomesAFolderOnTheRightKindOfDrive) {
    struct TCase {
        const char* typed;
        TInstallDirection direction;
        const char* expected;
    };
    const TCase cases[] = {
        {"E:\\", idToRemovableDrive, "E:\\Velmoran"},
        {"  E:\\Tools\\Velmoran\\  ", idToRemovableDrive, "E:\\Tools\\Velmoran"},
        {"C:\\Portable", idToRemovableDrive, "e:\\Portable"},       // a fixed drive: the selected drive instead
        {"Portable", idToRemovableDrive, "e:\\Velmoran"},           // no drive: the drive alone
        {"", idToRemovableDrive, "e:\\Velmoran"},
        {"E:\\Apps", idToPC, "c:\\Apps"},                           // removable when a fixed one is wanted
        {"c:\\program files", idToPC, "c:\\program files\\Velmoran"},
        {"C:\\Program Files\\Velmoran", idToPC, "C:\\Program Files\\Velmoran"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The selected drive is in lower case while most typed paths are not, so the result shows
        // which of the two was used: "E:\" keeps its capital, but "C:\Portable" becomes
        // "e:\Portable".
        const std::string selected = c.direction == idToPC ? "c:" : "e:";
        EXPECT_EQ(NormaliseInstallDestination(c.typed, selected, c.direction, RemovableEF, "C:\\Program Files"),
                  c.expected);
    }
}

TEST(PortableInstall, EachDirectionCopiesItsOwnList) {
    TestFolder folder;
    const std::string d = folder.Dir();
    // CreateDirectoryA makes only the last folder of a path, so each parent stands before its
    // children.
    for (const char* sub : {"prog", "prog\\Templates", "prog\\Templates\\Empty", "docs", "docs\\Clips", "data"})
        CreateDirectoryA((d + sub).c_str(), nullptr);
    for (const char* file : {"prog\\Velmoran.exe", "prog\\Hyphenation.dat", "prog\\License.txt", "prog\\vmq.dat",
                             "prog\\Velmoran.ini", "prog\\notes.txt", "prog\\junk.TMP", "prog\\Templates\\Normal.rtf",
                             "docs\\Clips\\a.clp", "docs\\Normal.rtf", "data\\vmq.dat"})
        Touch(d + file);
    // opts.ini is named here but not created: the list for the drive must contain it all the same,
    // under the name Velmoran.ini.
    TInstallSources from{d + "prog\\", "Velmoran.exe", d + "docs\\", d + "data\\", d + "opts.ini"};

    const TCopyList toDrive = CopyListToDrive(from, "E:\\Velmoran\\");
    // Sources and targets are paired by index. A source that is not in the list gives a marker
    // text, so being left out can be tested like any other result.
    auto targetOf = [](const TCopyList& list, const std::string& source) {
        for (size_t i = 0; i < list.Count(); ++i)
            if (list.sources[i] == source) return list.targets[i];
        return std::string("<not copied>");
    };
    EXPECT_EQ(targetOf(toDrive, d + "prog\\Velmoran.exe"), "E:\\Velmoran\\Velmoran.exe");
    EXPECT_EQ(targetOf(toDrive, d + "prog\\License.txt"), "E:\\Velmoran\\License.txt");
    EXPECT_EQ(targetOf(toDrive, d + "docs\\Clips\\a.clp"), "E:\\Velmoran\\Clips\\a.clp");
    EXPECT_EQ(targetOf(toDrive, d + "data\\vmq.dat"), "E:\\Velmoran\\vmq.dat");
    EXPECT_EQ(targetOf(toDrive, d + "opts.ini"), "E:\\Velmoran\\Velmoran.ini");

    // The program folder is now split over three destinations: templates and the user's own files
    // go to the documents folder, vmq.dat to the data folder, the program and its hyphenation file
    // to the first one.
    const TCopyList toPC = CopyListToPC(from, "C:\\Apps\\Velmoran\\", "C:\\Docs\\Velmoran\\", "C:\\Data\\Velmoran\\");
    EXPECT_EQ(targetOf(toPC, d + "prog\\Templates\\Normal.rtf"), "C:\\Docs\\Velmoran\\Templates\\Normal.rtf");
    EXPECT_EQ(targetOf(toPC, d + "prog\\Templates\\Empty\\"), "C:\\Docs\\Velmoran\\Templates\\Empty\\");  // made empty
    EXPECT_EQ(targetOf(toPC, d + "prog\\notes.txt"), "C:\\Docs\\Velmoran\\notes.txt");
    EXPECT_EQ(targetOf(toPC, d + "prog\\Velmoran.exe"), "C:\\Apps\\Velmoran\\Velmoran.exe");
    EXPECT_EQ(targetOf(toPC, d + "prog\\Hyphenation.dat"), "C:\\Apps\\Velmoran\\Hyphenation.dat");
    EXPECT_EQ(targetOf(toPC, d + "prog\\vmq.dat"), "C:\\Data\\Velmoran\\vmq.dat");
    // License.txt is copied to the drive but not back from it.
    for (const char* left : {"prog\\Velmoran.ini", "prog\\junk.TMP", "prog\\License.txt"})
        EXPECT_EQ(targetOf(toPC, d + left), "<not copied>") << left;
}

// A target held open without sharing cannot be replaced: the question comes, Retry tries again, Ignore goes on
// without it, Abort stops.
TEST(PortableInstall, ALockedTargetAsksAbortRetryOrIgnore) {
    struct TCase {
        std::deque<int> answers;
        bool result;
        size_t asked;
    };
    // In the last case two Retry answers lead to two more failed attempts, each with its own
    // question, and Ignore answers the third: three questions, and the result is still true.
    const TCase cases[] = {{{mrIgnore}, true, 1}, {{mrAbort}, false, 1}, {{mrRetry, mrRetry, mrIgnore}, true, 3}};
    for (const TCase& c : cases) {
        TestFolder folder;
        Touch(folder.Path("src.txt"), "new");
        Touch(folder.Path("dst.txt"), "old");
        // Share mode 0 refuses every other open of the file until the handle is closed, so each
        // Retry fails as the first attempt did.
        HANDLE lock = CreateFileA(folder.Path("dst.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        gAnswers = c.answers;
        gAsked.clear();
        TSeamScope<TAskUserServices> asking({Scripted});
        EXPECT_EQ(CopyEntry(folder.Path("src.txt"), folder.Path("dst.txt")), c.result);
        // Closed before the ASSERT below, which leaves the test when it fails and would keep the
        // file locked.
        CloseHandle(lock);
        ASSERT_EQ(gAsked.size(), c.asked);
        EXPECT_EQ(gAsked[0], "Error writing file \"" + folder.Path("dst.txt") + "\".");
    }
    TestFolder folder;
    EXPECT_TRUE(CopyEntry(folder.Path("missing.txt"), folder.Path("sub\\x.txt")));  // skipped
    EXPECT_FALSE(FileExists(folder.Path("sub\\x.txt")));
    // An empty source with a target ending in a backslash means "make this folder", including the
    // parents that do not exist yet. This is the form in which the lists carry empty folders.
    EXPECT_TRUE(CopyEntry("", folder.Path("made\\deeper\\")));
    EXPECT_TRUE(PathExists(folder.Path("made\\deeper")));
}

// On a worker: a pause holds it between entries; an abort from the dialog stops it with the entries done kept.
TEST(PortableInstall, TheWorkerPausesAndStopsBetweenEntries) {
    TestFolder folder;
    TCopyList list;
    for (int i = 0; i < 200; ++i) {
        Touch(folder.Path("s" + std::to_string(i)), std::string(20000, 'a'));
        // The target is only a folder, so the file keeps its own name: s0 arrives as out\s0.
        list.AddFile(folder.Path("s" + std::to_string(i)), folder.Path("out\\"));
    }
    std::atomic<int32_t> done{0};
    // Set before the thread starts, because the pause below is a change from dsRunning.
    SetDownloadState(dsRunning);
    std::thread worker([&] { RunCopyList(list, done); });
    while (done.load() < 3) Sleep(1);
    ASSERT_TRUE(ChangeDownloadState(dsRunning, dsPaused));
    // The pause takes hold between entries, so the entry being copied may still finish and be
    // counted. Only after this wait is the count read that must then stand still.
    Sleep(100);
    const int32_t held = done.load();
    Sleep(200);
    EXPECT_EQ(done.load(), held);
    // This also releases the paused worker; without a new state the join below would wait for
    // ever.
    SetDownloadState(dsFailed);  // the dialog's abort
    worker.join();
    EXPECT_LT(done.load(), 200);
    EXPECT_TRUE(FileExists(folder.Path("out\\s0")));  // what was copied stays
    // The second run is on this thread and meets the files the first one left in the out folder.
    // They are replaced without trouble, and all 200 entries count.
    SetDownloadState(dsRunning);
    done = 0;
    RunCopyList(list, done);
    EXPECT_EQ(done.load(), 200);
    EXPECT_EQ(DownloadThreadStatus().state.load(), dsDone);
    // The state is shared by the whole process, so it is put back for the tests that follow.
    SetDownloadState(dsIdle);
}

TEST(PortableInstall, TheInstallLogListsEachPathOnce) {
    const std::vector<std::string> first = AddToInstallLog({"Made Dir: C:\\A"}, {"C:\\A\\Velmoran.exe", "C:\\A\\x.lnk"});
    // The first path differs from a logged one only in case, so it adds nothing and the older
    // spelling stays. Only Hyphenation.dat is new, and the log grows from three lines to four.
    const std::vector<std::string> again = AddToInstallLog(first, {"c:\\a\\velmoran.exe", "C:\\A\\Hyphenation.dat"});
    EXPECT_EQ(again, (std::vector<std::string>{"Made Dir: C:\\A", "File Copy: C:\\A\\Velmoran.exe",
                                                "File Copy: C:\\A\\x.lnk", "File Copy: C:\\A\\Hyphenation.dat"}));
}

}  // namespace portableinstalltest
