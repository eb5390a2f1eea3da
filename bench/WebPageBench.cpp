// Save As Web Page's writing step on the 1,000-page benchmark documents: the page and its picture folder written
// to a file through the command's own routine, beside the writer's figure into memory (group "html-write").
#include <windows.h>

#include <cstdio>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "RtfDocumentBuilder.h"
#include "document/Doc.h"
#include "formats/FormatsEngine.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Options.h"
#include "layout/LayoutEngine.h"
#include "dialogs/web/WebPageForm.h"

namespace {


void MeasureWebPage(const char* label, TDoc& doc, const std::string& folder) {
    const std::string page = folder + "page.htm";
    TWebPageInputs inputs;
    inputs.Title = L"Benchmark";
    if (!WriteWebPage(doc, page, inputs)) {  // the first write paginates
        std::printf("  (writing %s failed)\n", label);
        return;
    }
    const std::string name = std::string("Save As Web Page, ") + label + " (page and folder on disk)";
    const double seconds = Bench(name.c_str(), 1, [&] { gBenchSink = WriteWebPage(doc, page, inputs); });
    std::printf("  (%.1f ms per page)\n", seconds * 1000.0);
}

void RunWebPageBenchmarks() {
    InitLayoutEngine();
    InitFormatsEngine();
    Options().misc.webSepFolder = true;
    std::string folder = GetCurrentFolder();
    AddTrailingBackslash(folder);
    folder += "webpagebench\\";
    ForceFolder(folder);
    {
        TDoc doc(true);
        docbench::BuildLongDocument(doc, kThousandPageParagraphs);
        MeasureWebPage("prose", doc, folder);
    }
    {
        TDoc doc(true);
        docbench::BuildStructuredDocument(doc, kThousandPageParagraphs);
        MeasureWebPage("lists and tables", doc, folder);
    }
    DeleteFolderTree(folder);
}

}  // namespace

VELMORAN_BENCH_GROUP("web-page", RunWebPageBenchmarks);
