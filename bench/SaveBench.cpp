// Benchmarks of the save commands: the 1,000-page benchmark document saved as RTF over its own file with Save,
// the whole safe write included (temporary file beside it, flush to the disk, replacing the file, the held
// handle let go and taken back), and a backup made before the save.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "RtfDocumentBuilder.h"
#include "document/Doc.h"
#include "formats/DocSave.h"
#include "formats/rtf/RtfWriter.h"
#include "formats/save/Backups.h"
#include "formats/save/SaveCommands.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "layout/LayoutEngine.h"

namespace {


void RunSaveBenchmarks() {
    InitLayoutEngine();
    InstallRtfWriter();
    std::string folder = GetCurrentFolder();
    AddTrailingBackslash(folder);
    folder += "savebench\\";
    ForceFolder(folder);
    const uint32_t flags = Options().loadSave.flags;
    Options().loadSave.flags &= ~kBackupEnabledFlag;
    {
        TDoc doc(true);
        docbench::BuildLongDocument(doc, kThousandPageParagraphs);
        doc.FileName = folder + "long.rtf";
        if (FileSaveAs(doc, doc.FileName, false) != scSaved) {
            std::printf("  (saving failed)\n");
            return;
        }
        std::printf("  (%d paragraphs, %.1f MB of RTF)\n", doc.GetParCount(),
                    static_cast<double>(GetFileSizeByName(doc.FileName)) / 1048576.0);
        const double seconds = Bench("Save as RTF over its own file, atomic (per document)", 1, [&] {
            doc.SetModified(true);
            gBenchSink = FileSave(doc);
        });
        std::printf("  (%.1f ms per save; the budget is 150 ms)\n", seconds * 1000.0);
        // With a backup of the old file first (the option on, due every time).
        Options().loadSave.flags |= kBackupEnabledFlag;
        const std::string backups = Options().loadSave.backupFolder;
        Options().loadSave.backupFolder = folder + "Backup";
        Bench("Save as RTF with a backup first (per document)", 1, [&] {
            doc.SetModified(true);
            DeleteAllBackups(GetBackupFolder());
            gBenchSink = FileSave(doc);
        });
        DeleteAllBackups(GetBackupFolder());
        Options().loadSave.backupFolder = backups;
        Options().loadSave.flags &= ~kBackupEnabledFlag;
        doc.CloseFile();
    }
    Options().loadSave.flags = flags;
    DeleteFolderTree(folder);
}

}  // namespace

VELMORAN_BENCH_GROUP("save", RunSaveBenchmarks);
