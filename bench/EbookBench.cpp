// The e-book export of the 1,000-page benchmark document, from the call to the closed archive, with the size
// limit that keeps chapter files small and without it; the web page writer's figure is "html-write".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "RtfDocumentBuilder.h"
#include "document/Doc.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/FormatsEngine.h"
#include "formats/ebook/EbookExport.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"
#include "layout/LayoutEngine.h"

namespace {


void MeasureEbook(TDoc& doc, bool limit) {
    const bool saved = Options().loadSave.ebook300KB;
    Options().loadSave.ebook300KB = limit;
    const std::string path = GetUniqueTempFileName(".epub");
    TSaveDocAsEbook_Options meta;
    meta[TSaveDocAsEbook_Options::Title] = L"The long harbour story";
    TEbookExportStats stats;
    bool ok = false;
    const std::string name = std::string("Export 1,000 pages as an e-book, ") + (limit ? "files of 250 KB" : "no limit");
    const double seconds = Bench(name.c_str(), 1, [&] { ok = ExportEbook(doc, path, meta, &stats); });
    std::printf("  (%s; %.0f ms, the budget is 2000 ms; %d passes, %d chapter files, largest %lld bytes, "
                "%.2f MB of chapters)\n",
                ok ? "written" : "FAILED", seconds * 1000.0, stats.passes, stats.chapterFiles,
                static_cast<long long>(stats.largestBytes), static_cast<double>(stats.totalBytes) / 1048576.0);
    // VELMORAN_KEEP_EBOOK names a folder that keeps the books, to compare one build's output with another's.
    if (const char* keep = std::getenv("VELMORAN_KEEP_EBOOK"))
        CopyFileA(path.c_str(), (std::string(keep) + (limit ? "\\limited.epub" : "\\unlimited.epub")).c_str(), FALSE);
    DeleteFileA(path.c_str());
    Options().loadSave.ebook300KB = saved;
}

void RunEbookBenchmarks() {
    InitLayoutEngine();
    InitFormatsEngine();
    TDoc doc(true);
    doc.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
    docbench::BuildLongDocument(doc, kThousandPageParagraphs);
    doc.PaginateToEnd();
    MeasureEbook(doc, true);
    MeasureEbook(doc, false);
}

}  // namespace

VELMORAN_BENCH_GROUP("ebook", RunEbookBenchmarks);
