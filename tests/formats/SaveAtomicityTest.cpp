// Every step of a safe write made to fail in turn (the k-th create, write, flush or replace for every k): the old
// file stays byte for byte, no working file is left beside it, and the document is still modified.
#include <gtest/gtest.h>

#include <functional>

#include "SaveCommandsSupport.h"
#include "document/paragraphs/Par.h"
#include "formats/save/Backups.h"
#include "foundation/files/Files.h"
#include "foundation/streams/SafeFileStream.h"

using namespace formatstest;
using namespace savetest;

namespace {

// About 300 KB of RTF: several buffer flushes, so several writes.
std::string LongRtf() {
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 3000; ++i) rtf += "Paragraph " + std::to_string(i) + " of the long document, {\\b bold}.\\par ";
    return rtf + "}";
}

// Working files of safe writes ("~Vr*.tmp") in the folder of the path.
int WorkingFilesBeside(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((ExtractFilePath(path) + "~Vr*.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    // FindFirstFileA has already delivered the first match, so it is counted before the next one
    // is asked for.
    do ++n;
    while (FindNextFileA(find, &data));
    FindClose(find);
    return n;
}

// Indexed by TSafeFileStep, whose values must run from 0 to 3 in the order create, write, flush,
// replace: the tests cast their loop index to that type and use it for kStepNames too.
struct TStepCounts {
    int steps[4];
};

// Arms a fault with the number 0, which lets the run go through, and reads how often it reached
// each step. The counts must start afresh at that call: DocAtFile has saved once before, and the
// first test still expects one create.
TStepCounts CountSteps(const std::function<void()>& run) {
    InjectSafeFileFault(sfsCreate, 0);
    run();
    return {{SafeFileStepCount(sfsCreate), SafeFileStepCount(sfsWrite), SafeFileStepCount(sfsFlush),
             SafeFileStepCount(sfsReplace)}};
}

const char* const kStepNames[4] = {"create", "write", "flush", "replace"};

}  // namespace

TEST(SaveAtomicity, EveryFailedStepOfASaveKeepsTheFileAndTheModifiedState) {
    TSaveEnvironment env;
    TDocFile file("-");
    const std::string rtf = LongRtf();
    auto doc = DocAtFile(rtf, file.Path());
    // The edit keeps the document different from the file on disk, so a save that wrongly reached
    // the file would show in the byte comparison.
    auto change = [&] {
        doc->GetPar(0)->AppendText("x");
        doc->GetPar(0)->ContentChanged();
        doc->SetModified(true);
    };
    change();
    // ASSERT_EQ returns from the function it stands in, so it needs a lambda that returns void and
    // ends that lambda alone.
    const TStepCounts counts = CountSteps([&] { ASSERT_EQ(FileSave(*doc), scSaved); });
    EXPECT_EQ(counts.steps[sfsCreate], 1);
    // Three writes or more give the loop a first, a middle and a last one to fail.
    EXPECT_GE(counts.steps[sfsWrite], 3);
    EXPECT_EQ(counts.steps[sfsFlush], 1);
    EXPECT_EQ(counts.steps[sfsReplace], 1);
    for (int step = 0; step < 4; ++step) {
        for (int k = 1; k <= counts.steps[step]; ++k) {
            change();
            const std::string before = FileBytes(file.Path());
            // Cancel as the answer to the error message ends the attempt.
            TMessageCapture answers(mrCancel);
            InjectSafeFileFault(static_cast<TSafeFileStep>(step), k);
            EXPECT_EQ(FileSave(*doc), scNotSaved) << kStepNames[step] << " " << k;
            // Number 0 disarms the fault whatever step it was set for, so neither the checks nor
            // the next round run into it.
            InjectSafeFileFault(sfsCreate, 0);
            // EXPECT_TRUE on a comparison keeps gtest from printing two whole files when they
            // differ.
            EXPECT_TRUE(FileBytes(file.Path()) == before) << kStepNames[step] << " " << k;
            EXPECT_TRUE(doc->Modified) << kStepNames[step] << " " << k;
            EXPECT_NE(doc->FileHandle, nullptr) << kStepNames[step] << " " << k;
            EXPECT_EQ(WorkingFilesBeside(file.Path()), 0) << kStepNames[step] << " " << k;
            EXPECT_FALSE(answers.Texts().empty()) << kStepNames[step] << " " << k;
        }
    }
    // And once nothing fails the save goes through and the document is clean.
    EXPECT_EQ(FileSave(*doc), scSaved);
    EXPECT_FALSE(doc->Modified);
}

TEST(SaveAtomicity, FailedSaveAsAndCopiesLeaveTheirTargetsAsTheyWere) {
    TSaveEnvironment env;
    // The "-" gives a path with no file behind it, while the third file exists with old content to
    // lose.
    TDocFile own("-"), fresh("-"), copy("an older copy");
    auto doc = DocAtFile(LongRtf(), own.Path());
    doc->SetModified(true);
    const std::string ownBytes = FileBytes(own.Path());
    struct Operation {
        const char* name;
        std::function<uint8_t()> run;
        std::string target;
        // The text "<missing>" is what FileBytes returns for a file it cannot open, so an absent
        // target is checked by the same comparison as an existing one.
        std::string targetBefore;
    } operations[] = {
        {"save as a new file", [&] { return FileSaveAs(*doc, fresh.Path(), false); }, fresh.Path(), "<missing>"},
        {"copy over a file", [&] { return SaveToFile(*doc, copy.Path(), 0); }, copy.Path(), "an older copy"},
    };
    for (Operation& op : operations) {
        const TStepCounts counts = CountSteps([&] { ASSERT_EQ(op.run(), scSaved); });
        // The document's name and held file back, then the target as it was.
        doc->CloseFile();
        doc->FileName = own.Path();
        doc->SetModified(true);
        doc->FileHandle = OpenFileSequential(own.Path(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
        if (op.targetBefore == "<missing>")
            DeleteFileA(op.target.c_str());
        else
            SaveStringToFile(op.target, op.targetBefore);
        ASSERT_TRUE(FileBytes(op.target) == op.targetBefore);
        for (int step = 0; step < 4; ++step)
            for (int k = 1; k <= counts.steps[step]; ++k) {
                TMessageCapture answers(mrCancel);
                InjectSafeFileFault(static_cast<TSafeFileStep>(step), k);
                EXPECT_NE(op.run(), scSaved) << op.name << " " << kStepNames[step] << " " << k;
                InjectSafeFileFault(sfsCreate, 0);
                EXPECT_TRUE(FileBytes(op.target) == op.targetBefore) << op.name << " " << kStepNames[step] << " " << k;
                EXPECT_EQ(doc->FileName, own.Path()) << op.name;
                EXPECT_TRUE(doc->Modified) << op.name;
                // The document's own file is not the target here and must come through a failed
                // save elsewhere unchanged.
                EXPECT_TRUE(FileBytes(own.Path()) == ownBytes) << op.name;
                EXPECT_EQ(WorkingFilesBeside(op.target), 0) << op.name << " " << kStepNames[step] << " " << k;
            }
    }
}

TEST(SaveAtomicity, FailedBackupCopyStopsTheSaveAndLeavesNoHalfBackup) {
    TSaveEnvironment env;
    TDocFile own("document bytes");
    const std::string folder = ExtractFilePath(own.Path()) + "backup-" + std::to_string(GetCurrentProcessId()) + "\\";
    TBackupSettings settings;
    settings.Enabled = true;
    settings.MaxFilesIndex = 9;
    settings.Folder = folder;
    const TStepCounts counts = CountSteps([&] { ASSERT_TRUE(CreateBackup(settings, own.Path(), own.Path(), true)); });
    // The counted run left a real backup, which would spoil the empty listing expected after each
    // failure.
    DeleteAllBackups(folder);
    for (int step = 0; step < 4; ++step)
        for (int k = 1; k <= counts.steps[step]; ++k) {
            TMessageCapture answers(mrCancel);
            InjectSafeFileFault(static_cast<TSafeFileStep>(step), k);
            EXPECT_FALSE(CreateBackup(settings, own.Path(), own.Path(), true)) << kStepNames[step] << " " << k;
            InjectSafeFileFault(sfsCreate, 0);
            EXPECT_TRUE(ListBackupFiles(folder).empty()) << kStepNames[step] << " " << k;
            ASSERT_EQ(answers.Texts().size(), 1u);
            EXPECT_EQ(answers.Texts()[0].rfind("Error creating backup file (", 0), 0u);
        }
    // Retry after a failure makes the backup.
    TMessageCapture retry(mrRetry);
    // The fault is still armed when the retry begins, so it must strike just once: the first write
    // fails, Retry is answered, and the second attempt writes the file.
    InjectSafeFileFault(sfsWrite, 1);
    EXPECT_TRUE(CreateBackup(settings, own.Path(), own.Path(), true));
    InjectSafeFileFault(sfsCreate, 0);
    ASSERT_EQ(ListBackupFiles(folder).size(), 1u);
    EXPECT_EQ(FileBytes(ListBackupFiles(folder)[0].Path), "document bytes");
    // RemoveDirectoryA fails on a folder that is not empty, so the backups go first.
    DeleteAllBackups(folder);
    RemoveDirectoryA(folder.c_str());
}
