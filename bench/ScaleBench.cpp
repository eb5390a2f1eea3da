// How the cost grows with the document: the long prose document at about 1,000 and about 5,000 Letter pages,
// each written as RTF, then opened from memory and paginated whole; the cost per page of each and their ratio
// (the aim is 1.1 or less), the heap each opened document takes, and the process's peak working set after each.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/List.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/rtf/RtfReader.h"
#include "formats/rtf/RtfWriter.h"
#include "foundation/runtime/Heap.h"
#include "foundation/runtime/Memory.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr int kParagraphsPer1000Pages = 11560;

// Which structures hold the opened and paginated document's heap: the bytes of each kind the paragraphs and
// their lines own (blocks as asked for, without the heap's own overhead), against the whole growth.
void PrintHeapByKind(TDoc& doc, int64_t whole) {
    struct TKind {
        const char* name;
        int64_t bytes = 0;
    };
    TKind paragraphs{"paragraph objects"}, content{"content streams"}, classes{"character classes"},
        wide{"wide texts"}, widths{"display widths"}, lineObjects{"line objects"}, positions{"line positions"},
        lineLists{"line lists"};
    int64_t lineCount = 0, contentUsed = 0, classesUsed = 0, positionsUsed = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar* par = doc.GetPar(i);
        paragraphs.bytes += sizeof(TPar);
        content.bytes += par->Content.Capacity();
        contentUsed += par->Content.Length();
        classes.bytes += par->Classes.Capacity();
        classesUsed += par->Classes.Length();
        wide.bytes += static_cast<int64_t>(par->WideText.capacity()) * 2;
        if (par->WidthCache) widths.bytes += 8 + 2 * static_cast<const int32_t*>(par->WidthCache)[1];
        if (!par->Lines) continue;
        lineLists.bytes += sizeof(TList) + static_cast<int64_t>(par->Lines->Capacity()) * sizeof(void*);
        for (int k = 0; k < par->Lines->Count(); ++k) {
            const auto* line = static_cast<const TLine*>(par->Lines->Items()[k]);
            ++lineCount;
            lineObjects.bytes += sizeof(TLine);
            positions.bytes += line->PositionBytes();
            positionsUsed += line->IsPacked() ? 8 + 2 * (line->CharCount + 1) : 4 * (line->CharCount + 2);
        }
    }
    int64_t counted = 0;
    std::printf("  heap by kind (%d paragraphs, %lld lines):\n", doc.GetParCount(), static_cast<long long>(lineCount));
    for (const TKind* kind : {&paragraphs, &content, &classes, &wide, &widths, &lineObjects, &positions, &lineLists}) {
        counted += kind->bytes;
        std::printf("    %-20s %7.1f MB %5.1f %%\n", kind->name, Megabytes(kind->bytes),
                    whole > 0 ? 100.0 * static_cast<double>(kind->bytes) / static_cast<double>(whole) : 0.0);
    }
    std::printf("    %-20s %7.1f MB (pages, boxes, formats, fields, heap overhead)\n", "the rest",
                Megabytes(whole - counted));
    std::printf("    (in use of the room: content %.1f MB, classes %.1f MB, positions %.1f MB)\n",
                Megabytes(contentUsed), Megabytes(classesUsed), Megabytes(positionsUsed));
}

// Milliseconds per page of opening and paginating the document of that many thousand pages; 0 when it failed.
double OpenAndPaginatePerPage(int thousands) {
    std::string rtf;
    {
        TDoc built(true);
        docbench::BuildLongDocument(built, kParagraphsPer1000Pages * thousands);
        TMemory bytes;
        if (!SaveToMemory(built, ffRtf, bytes)) {
            std::printf("  (%d,000 pages: writing failed)\n", thousands);
            return 0;
        }
        rtf.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
    int32_t pages = 0;
    {
        const int64_t heapBefore = HeapAllocatedBytes();
        std::unique_ptr<TDoc> once = OpenFromMemory(rtf);
        if (!once) {
            std::printf("  (%d,000 pages: opening failed)\n", thousands);
            return 0;
        }
        once->PaginateToEnd();
        pages = once->GetPageCount();
        std::printf("  (%d paragraphs, %.1f MB of RTF, %d pages; opened and paginated it takes %.1f MB on the heap)\n",
                    once->GetParCount(), Megabytes(static_cast<int64_t>(rtf.size())), pages,
                    Megabytes(HeapAllocatedBytes() - heapBefore));
        PrintHeapByKind(*once, HeapAllocatedBytes() - heapBefore);
    }
    const std::string name = "Open and paginate, " + std::to_string(thousands) + ",000 pages (per page)";
    const double seconds = Bench(name.c_str(), pages, [&] {
        std::unique_ptr<TDoc> doc = OpenFromMemory(rtf);
        if (!doc) return;
        doc->PaginateToEnd();
        gBenchSink = static_cast<uintptr_t>(doc->GetPageCount());
    });
    PrintPeakWorkingSet();
    return pages > 0 ? seconds * 1e3 / pages : 0;
}

void RunScaleBenchmarks() {
    InitLayoutEngine();
    InstallPaginationServices();
    RegisterDocReader(ffRtf, ReadRtf);
    InstallRtfWriter();
    const double small = OpenAndPaginatePerPage(1);
    const double large = OpenAndPaginatePerPage(5);
    if (small > 0 && large > 0)
        std::printf("  (per page, 5,000 against 1,000 pages: %.2f; the aim is 1.10 or less, the peak 250 MB or less)\n",
                    large / small);
}

// Only when named: the 5,000-page document would raise the peak every later group reports.
const TBenchRegistration gScale("scale", RunScaleBenchmarks, true);

}  // namespace
