// Benchmarks of the HTML writer: the 1,000-page benchmark document written as a web page into memory (the first
// write paginates; the timed ones find the layout done, so pagination stays apart), prose and the structured
// variant with lists and tables.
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
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/FormatsEngine.h"
#include "formats/html/HtmlClip.h"
#include "formats/html/HtmlWriter.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/ProgramFolders.h"
#include "layout/LayoutEngine.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/ClipboardService.h"
#include "tools/clipboard/CopySelection.h"

namespace {


// Returns Save's result, where 0 means success. The buffer is cleared first, so its length
// afterwards is that of one page only.
uint8_t SaveHtmlPage(TDoc& doc, TMemory& out) {
    out.Clear();
    TDocSavingOptions options;
    options.Target = 1;
    options.Memory = &out;
    options.Flags = dsHtml;
    doc.GetMainTextRange(options.Range);
    return doc.Save(options);
}

void MeasureHtmlWrite(const char* label, TDoc& doc, const std::string& folder) {
    THtmlPageOptions page;
    page.PagePath = folder + "page.htm";
    // Stays in force until the function returns, so the first write and all timed ones use the
    // same page path.
    THtmlPageScope scope(page);
    TMemory out;
    // Does the pagination outside the timing and stops early on a failure, since the timed body
    // does not look at the result for errors.
    if (SaveHtmlPage(doc, out) != 0) {
        std::printf("  (writing %s failed)\n", label);
        return;
    }
    const std::string name = std::string("Write as a web page, ") + label + " (per document)";
    // One operation per call, so the result is seconds for the whole document: 0.25 prints as
    // 250.0 ms.
    const double seconds = Bench(name.c_str(), 1, [&] { gBenchSink = SaveHtmlPage(doc, out); });
    std::printf("  (%.1f ms per page, the budget is 500 ms; %.2f MB of HTML)\n", seconds * 1000.0,
                static_cast<double>(out.Length()) / 1048576.0);
    // With the variable set, the page is also saved under a name chosen by the label's first
    // letter: "prose" gives long.htm, "lists and tables" gives structured.htm.
    if (getenv("VELMORAN_KEEP_HTML"))
        SaveStringToFile(folder + (label[0] == 'p' ? "long.htm" : "structured.htm"),
                         std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Length())));
}

// About 100 pages copied with the HTML clip beside the rich text.
void RunHtmlCopyBenchmark() {
    InitFormatsEngine();
    InstallClipboardService();
    // Supplies the function that writes the HTML clip; the previous services are put back at the
    // end.
    const THtmlClipServices previous = Install<THtmlClipServices>({WriteHtmlClipPage});
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    TClipboardManager* manager = CreateClipboardManager(window);
    TDoc source(true);
    source.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
    // A tenth of the paragraphs of the 1,000-page document.
    docbench::BuildLongDocument(source, kThousandPageParagraphs / 10);
    TDocRangeRec all{};
    source.GetMainTextRange(all);
    // The copy works on the selection, so the whole main text is selected beforehand, outside the
    // timing.
    source.Select(all.StartPos.ParIndex, all.StartPos.CharIndex, all.EndPos.ParIndex, all.EndPos.CharIndex);
    Bench("copy 100 pages (RTF, HTML and text on the clipboard)", 1, [&] {
        // Opening and closing the clipboard is part of each timed copy.
        TClipboardOpenScope open(*manager, 10000);
        manager->CopySelection(source, 0, nullptr);
    });
    size_t htmlBytes = 0;
    {
        TClipboardOpenScope open(*manager, 10000);
        // The handle still belongs to the clipboard and is not freed. GlobalSize gives the
        // allocated size, which may be slightly above the data's length; without the format the
        // figure stays 0.
        if (HANDLE h = GetClipboardData(cfHtml)) htmlBytes = GlobalSize(h);
    }
    std::printf("  (the budget is 150 ms; %.2f MB of CF_HTML)\n", static_cast<double>(htmlBytes) / 1048576.0);
    // The clipboard scopes above have closed by now; the manager is freed before the window it was
    // created on.
    FreeClipboardManager();
    DestroyWindow(window);
    Install<THtmlClipServices>(previous);
}


void RunHtmlWriteBenchmarks() {
    InitLayoutEngine();
    InstallHtmlWriter();
    std::string folder = GetCurrentFolder();
    AddTrailingBackslash(folder);
    folder += "htmlwritebench\\";
    ForceFolder(folder);
    {
        // Each variant has its own block, so the first document is freed before the second is
        // built.
        TDoc doc(true);
        docbench::BuildLongDocument(doc, kThousandPageParagraphs);
        MeasureHtmlWrite("prose", doc, folder);
    }
    {
        TDoc doc(true);
        docbench::BuildStructuredDocument(doc, kThousandPageParagraphs);
        MeasureHtmlWrite("lists and tables", doc, folder);
    }
    RunHtmlCopyBenchmark();
    // The folder stays when the pages were asked to be kept, as they were saved inside it.
    if (!getenv("VELMORAN_KEEP_HTML")) DeleteFolderTree(folder);
}

}  // namespace

VELMORAN_BENCH_GROUP("html-write", RunHtmlWriteBenchmarks);
