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
