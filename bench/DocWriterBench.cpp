// Benchmarks of the Word binary writer: the 1,000-page lists-and-tables document saved as .doc over its own
// file through the save commands (the compound file, the safe write, flush and replace included), its size, the
// peak memory, and the time to read it back with the Word binary reader.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "RtfDocumentBuilder.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/doc/DocReader.h"
#include "formats/doc/DocWriter.h"
#include "formats/save/SaveCommands.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "formats/save/Backups.h"
#include "layout/LayoutEngine.h"

namespace {

void RunDocWriterBenchmarks() {
    InitLayoutEngine();
    InstallDocWriter();
    InstallDocReader();
    std::string folder = GetCurrentFolder();
    AddTrailingBackslash(folder);
    folder += "docwritebench\\";
    ForceFolder(folder);
    const uint32_t flags = Options().loadSave.flags;
    Options().loadSave.flags &= ~kBackupEnabledFlag;
    {
        TDoc doc(true);
        docbench::BuildStructuredDocument(doc);
        doc.FileName = folder + "long.doc";
        doc.FormatId = ffWord;
        if (FileSaveAs(doc, doc.FileName, false) != scSaved) {
            std::printf("  (saving failed)\n");
            return;
        }
        std::printf("  (%d paragraphs, %.2f MB as .doc)\n", doc.GetParCount(),
                    static_cast<double>(GetFileSizeByName(doc.FileName)) / 1048576.0);
        const double seconds = Bench("Save as .doc over its own file, atomic (per document)", 1, [&] {
            doc.SetModified(true);
            gBenchSink = FileSave(doc);
        });
        std::printf("  (%.1f ms per save; the budget is 150 ms)\n", seconds * 1000.0);
        PrintPeakWorkingSet();
        doc.CloseFile();
        {
            // The round trip: every story's characters and paragraph count as the reader gives them back.
            TDoc back(true);
            TDocOpeningOptions options;
            options.FormatId = ffWord;
            options.FileName = doc.FileName;
            const bool ok = back.Open(options);
            back.CloseFile();
            auto text = [](TDoc& d) {
                std::string out;
                for (int32_t i = 0; i <= d.GetStoryLastPar(stMain); ++i) {
                    const TPar& par = *d.GetPar(i);
                    for (int32_t c = 0; c < par.GetCharCount(); ++c) out += static_cast<char>(par.GetCharClass(c));
                }
                return out;
            };
            std::printf("  (read back: %s, main story %s, %d vs %d paragraphs)\n", ok ? "ok" : "FAILED",
                        ok && text(doc) == text(back) ? "identical" : "DIFFERENT", back.GetParCount(),
                        doc.GetParCount());
        }
        Bench("Read the saved .doc back (per document)", 1, [&] {
            TDoc back(true);
            TDocOpeningOptions options;
            options.FormatId = ffWord;
            options.FileName = doc.FileName;
            gBenchSink = back.Open(options);
            back.CloseFile();
        });
    }
    Options().loadSave.flags = flags;
    DeleteFolderTree(folder);
}

}  // namespace

VELMORAN_BENCH_GROUP("docwrite", RunDocWriterBenchmarks);
