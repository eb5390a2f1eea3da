// Benchmarks of RTF: a document of about 1,000 Letter pages written through the writer into memory, read back
// from that memory, and read plus paginated to the end: first without a stylesheet, as other programs often
// write it (the load gives the document its Normal style), then with the standard styles, then with lists and
// tables. Peak memory is the process's peak working set (earlier groups included) and the heap the read
// document takes.
#include <windows.h>


#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "RtfDocumentBuilder.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "formats/rtf/RtfReader.h"
#include "formats/rtf/RtfWriter.h"
#include "foundation/runtime/Heap.h"
#include "foundation/runtime/Memory.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"

namespace {

// About 1,000 Letter pages of the long document.

bool WriteToMemory(TDoc& doc, TMemory& out) {
    return SaveToMemory(doc, ffRtf, out);
}

std::unique_ptr<TDoc> ReadFromMemory(const TMemory& rtf) {
    auto doc = std::make_unique<TDoc>(true);
    TDocOpeningOptions options;
    options.Source = 1;
    options.FormatId = ffRtf;
    options.Memory = rtf.Data();
    options.MemoryLength = rtf.Length();
    if (!doc->Open(options)) return nullptr;
    return doc;
}

// The RTF with its {\stylesheet ...} group cut out; braces inside it are balanced, escaped ones skipped.
void DropStyleSheet(const TMemory& rtf, TMemory& out) {
    const std::string text(reinterpret_cast<const char*>(rtf.Data()), static_cast<size_t>(rtf.Length()));
    const size_t start = text.find("{\\stylesheet");
    if (start == std::string::npos) {
        out.SetString(text);
        return;
    }
    size_t i = start;
    int depth = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            break;
        }
    }
    out.SetString(text.substr(0, start) + text.substr(i + 1));
}

// Reading and opening with full pagination of one RTF text.
void ReadAndPaginate(const char* what, const TMemory& rtf, int32_t paragraphs) {
    const int64_t heapBefore = HeapAllocatedBytes();
    std::unique_ptr<TDoc> once = ReadFromMemory(rtf);
    if (!once) {
        std::printf("  (%s: reading failed)\n", what);
        return;
    }
    std::printf("  (read back: %d paragraphs, %d styles, %ld words; the document takes %.1f MB on the heap)\n",
                once->GetParCount(), once->GetStyles().Count(), CountWords(*once),
                Megabytes(HeapAllocatedBytes() - heapBefore));
    once.reset();
    Bench((std::string("RTF read, ") + what + " (per paragraph)").c_str(), paragraphs, [&] {
        std::unique_ptr<TDoc> doc = ReadFromMemory(rtf);
        gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
    });
    const std::string name = std::string("RTF open and paginate, ") + what + " (per paragraph)";
    const int32_t pages = BenchOpenAndPaginate(name.c_str(), paragraphs, [&] { return ReadFromMemory(rtf); });
    std::printf("  (%d pages)\n", pages);
    PrintPeakWorkingSet();
}

// Written, then read and paginated; without a stylesheet, the written RTF has it cut out.
void RunRtfOne(const char* what, TDoc& built, bool withoutStyleSheet) {
    TMemory rtf;
    if (!WriteToMemory(built, rtf)) {
        std::printf("  (%s: writing failed)\n", what);
        return;
    }
    if (withoutStyleSheet) {
        TMemory bare;
        DropStyleSheet(rtf, bare);
        rtf.SetData(bare.Data(), bare.Length());
    }
    std::printf("  (%s: %d paragraphs, %d styles, %ld words, %.1f MB of RTF)\n", what, built.GetParCount(),
                built.GetStyles().Count(), CountWords(built), Megabytes(rtf.Length()));
    TMemory scratch;
    Bench((std::string("RTF write, ") + what + " (per paragraph)").c_str(), built.GetParCount(), [&] {
        WriteToMemory(built, scratch);
        gBenchSink = static_cast<uintptr_t>(scratch.Length());
    });
    ReadAndPaginate(what, rtf, built.GetParCount());
}

// The document as another program writes it comes first: like a file opened at start, it is the process's
// first load.
void RunRtfBenchmarks() {
    InitLayoutEngine();
    InstallPaginationServices();
    RegisterDocReader(ffRtf, ReadRtf);
    InstallRtfWriter();
    {
        TDoc built(true);
        docbench::BuildLongDocument(built, kThousandPageParagraphs);
        RunRtfOne("prose without stylesheet", built, true);
    }
    {
        TDoc built(true);
        built.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
        docbench::BuildLongDocument(built, kThousandPageParagraphs);
        RunRtfOne("prose", built, false);
    }
    {
        TDoc built(true);
        built.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
        docbench::BuildStructuredDocument(built, kThousandPageParagraphs);
        RunRtfOne("lists and tables", built, false);
    }
}

}  // namespace

VELMORAN_BENCH_GROUP("rtf", RunRtfBenchmarks);
