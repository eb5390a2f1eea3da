// Periodic backups. The document is written to a temporary file first and that file is backed up under the
// document's name, so the backup holds the text as it is now; the file on disk, when the document holds it
// open, is backed up before it by the save path's own rule.
#include "app/PeriodicBackups.h"

#include <windows.h>

#include <map>
#include <string>

#include "app/DocDispatcher.h"
#include "document/Doc.h"
#include "formats/DocSave.h"
#include "formats/save/Backups.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"
#include "foundation/program/TickClock.h"
#include "foundation/settings/Options.h"
#include "tools/clipboard/DerodiZori.h"
#include "tools/clipboard/VavireBank.h"

namespace {

constexpr int32_t kLargeDocumentPars = 16384;
const char* const kDerodiZoriBackupName = "Derodi Zori.rtf";

// When a document was last backed up (or first seen) and how far its changes had counted then.
struct TBackupMark {
    uint32_t tick = 0;
    int32_t changes = 0;
};

std::map<const TDoc*, TBackupMark>& Marks() {
    static std::map<const TDoc*, TBackupMark> marks;
    return marks;
}

bool gPassRunning = false;
int gHolds = 0;

// Formats we only read are backed up as RTF, under their name with that extension.
bool BackedUpAsRtf(const TDoc& doc) {
    return doc.FormatId == ffOpenDocument || doc.FormatId == ffWrite || doc.GetStateFlag(sfDerodiZori);
}

std::string BackupNameOf(const TDoc& doc) {
    if (doc.GetStateFlag(sfDerodiZori)) return kDerodiZoriBackupName;
    const std::string name = ExtractFileName(doc.FileName);
    return BackedUpAsRtf(doc) ? RemoveFileExt(name) + ".rtf" : name;
}

// The document as it is now, in a file of its own; the document keeps its name, file and modified state.
bool WriteCopy(TDoc& doc, const std::string& path) {
    TStateFlagScope backup(doc, sfWritingBackup, true);
    const std::string ownName = doc.FileName;
    void* held = doc.FileHandle;
    doc.FileHandle = nullptr;  // the save would let the held file go and hold the copy instead
    doc.FileName = path;
    TDocSavingOptions options;
    options.Target = 0;
    options.Flags = dsCopy;
    options.FormatId = BackedUpAsRtf(doc) ? ffRtf : doc.FormatId;
    options.TextEncoding = doc.TextEncoding;
    options.LineEnd = doc.LineBreaks;
    options.Name = ownName;
    doc.GetMainTextRange(options.Range);
    const int32_t loadedSize = doc.LoadedFileSize;
    const uint8_t result = doc.Save(options);
    doc.CloseFile();
    doc.FileName = ownName;
    doc.FileHandle = held;
    doc.LoadedFileSize = loadedSize;  // the size the status bar shows is the document's own file's
    return result == 0;
}

// Whether the document is due: changed since its last backup and the interval passed since then.
bool Due(const TDoc& doc, const TBackupMark& mark, uint32_t now, uint32_t intervalMs) {
    if (!doc.Modified || doc.ChangeCounter == mark.changes || now - mark.tick <= intervalMs) return false;
    if (doc.GetStateFlag(sfDerodiZori)) return HasVavireBank() && !GetVavireBank().IsEmpty();
    return !doc.FileName.empty();
}

}  // namespace

void PeriodicBackupPass(bool largeDocsToo) {
    TDocDispatcher* dispatcher = DocDispatcher();
    if (!dispatcher || gPassRunning || gHolds > 0) return;
    const TBackupSettings settings = CurrentBackupSettings();
    const uint32_t now = TickCount();
    auto& marks = Marks();
    // A document is first seen unchanged as far as its backups go: its clock starts now.
    for (int32_t i = 0; i < dispatcher->DocCount(); ++i) {
        const TDoc* doc = dispatcher->Doc(i);
        if (marks.find(doc) == marks.end()) marks[doc] = {now, doc->ChangeCounter};
    }
    if (!settings.Enabled) return;
    gPassRunning = true;
    struct TDone {
        ~TDone() { gPassRunning = false; }
    } done;
    const uint32_t intervalMs = static_cast<uint32_t>(kBackupIntervalMinutes[settings.MinDiffIndex]) * 60000u;
    for (int32_t i = 0; i < dispatcher->DocCount(); ++i) {
        TDoc& doc = *dispatcher->Doc(i);
        TBackupMark& mark = marks[&doc];
        if (doc.GetParCount() >= kLargeDocumentPars && !largeDocsToo) continue;
        if (!Due(doc, mark, now, intervalMs)) continue;
        // The saved file first, while the document holds it: the version before these changes is kept too.
        if (doc.FileHandle && FileExists(doc.FileName)) CreateBackup(doc, doc.FileName, doc.FileName, false);
        const std::string copy = GetUniqueTempFileName(".tmp");
        if (!WriteCopy(doc, copy)) {
            DeleteFileW(WideFileName(copy).c_str());
            mark.tick = now;  // tried again after a whole interval, not at every tick
            return;
        }
        CreateBackup(doc, BackupNameOf(doc), copy, true);
        DeleteFileW(WideFileName(copy).c_str());
        mark = {now, doc.ChangeCounter};
    }
}

void ForgetPeriodicBackup(const TDoc& doc) {
    Marks().erase(&doc);
}

void HoldPeriodicBackups(bool held) {
    gHolds = held ? gHolds + 1 : (gHolds > 0 ? gHolds - 1 : 0);
}

void ResetPeriodicBackups() {
    Marks().clear();
    gPassRunning = false;
    gHolds = 0;
}
