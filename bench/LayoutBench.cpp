// Benchmarks of layout: paginating a document of about 1,000 Letter pages (12 pt Times New Roman prose, 12 pt
// after each paragraph, a 16 pt bold keep-with-next heading every twenty paragraphs, widow control), the memory
// its layout takes, and the relayout of one paragraph after a character is typed on page 500. Then the flow
// alone: 9,800 two-line paragraphs laid into the story boxes of 980 pages of twenty lines; and tables of 1,500,
// 3,000 and 6,000 rows paginated.
//
// Memory is the counting heap's bytes in use. The layout's share is measured against the document alone, with
// the engine's pools emptied first: lines that earlier benchmarks gave back to the line pool would otherwise be
// taken instead of new ones and hide part of the layout's size, and stay on the heap beside it.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "PageParagraphs.h"
#include "layout/StoryPages.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "foundation/runtime/Heap.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr int kLayoutParagraphs = docbench::kLongDocumentParagraphs;

int PooledBoxes() {
    int n = 0;
    for (uint8_t c = 0; c < kBoxClassCount; ++c) n += PooledBoxCount(c);
    return n;
}


void InsertCharBeforeMark(TPar& par, char ch) {
    const int32_t at = par.CharToStreamOffset(par.GetCharCount() - 2);  // before the full stop
    par.Content.Insert(&ch, at, 1);
    par.RebuildClasses();
    par.ContentChanged();
}

void RemoveCharBeforeMark(TPar& par) {
    const int32_t at = par.CharToStreamOffset(par.GetCharCount() - 3);
    par.Content.Delete(at, 1);
    par.RebuildClasses();
    par.ContentChanged();
}

void ReleasePages(TDoc& doc) {
    for (int i = 0; i < doc.View().Pages.Count(); ++i) ReleaseBox(static_cast<TBox*>(doc.View().Pages[i]));
    doc.View().Pages.Clear();
}

// The flow without pagination around it: two-line paragraphs (a line break in the middle) laid into story boxes
// of twenty lines, a new page whenever one is full; lines built afresh each time.
void RunFlowBenchmark() {
    TDoc doc(true);
    doc.ViewMode = vmPageLayout;
    const std::string text = "The quick brown fox jumps over the lazy dog.";
    for (int i = 0; i < kLayoutParagraphs; ++i) {
        TPar* par = i == 0 ? doc.GetPar(0) : new TPar(&doc);
        par->Format = DefaultParFormat;
        par->AppendText(text);
        par->AppendSpecialChar(7);  // a line break
        par->AppendText(text);
        par->AppendParEnd();
        if (i > 0) doc.AppendPar(par);
    }
    doc.GetPar(0)->ResetLayout(true, 9360);
    const int32_t lineHeight = doc.GetPar(0)->GetLine(0)->Height;
    TFlowTally tally;
    auto flow = [&] {
        ReleasePages(doc);
        doc.InvalidateAllPars();
        tally = FlowMainStoryIntoPages(doc, 20 * lineHeight);
    };
    flow();
    Bench("Layout: flow into story boxes, lines built (per page)", tally.pages, flow);
    std::printf("  (%d paragraphs on %d pages, %lld lines built a time)\n", kLayoutParagraphs, tally.pages,
                static_cast<long long>(tally.linesBuilt));
    ReleasePages(doc);
}

// A table of three-cell rows (the middle cell two lines long) after a paragraph, paginated; at two lengths, so
// that work growing with the pages before shows as a larger figure per page.
void RunTableBenchmark(int rows) {
    TDoc doc(true);
    TPar* intro = doc.GetPar(0);
    intro->Format = DefaultParFormat;
    intro->AppendText("A long table follows.");
    intro->AppendParEnd();
    const std::string shortText = "Harbour";
    const std::string longText = "The lantern by the river was lit every evening at the same quiet hour, "
                                 "whatever the weather.";
    for (int r = 0; r < rows; ++r) {
        auto* row = new TTableRow;
        row->SetCellCount(3);
        for (int c = 0; c < 3; ++c) row->Cells[c].RightX = 3000 * (c + 1);
        doc.TableRows.Add(row);
        for (int c = 0; c < 3; ++c) {
            auto* cell = new TPar(&doc);
            cell->Format = DefaultTableParFormat;
            cell->AppendText(c == 1 ? longText : shortText + " " + std::to_string(r));
            cell->AppendCellEnd();
            doc.AppendPar(cell);
        }
        auto* end = new TPar(&doc);
        end->Format = DefaultTableParFormat;
        end->AppendObjectChar(ckRowEnd, row->Handle());
        doc.AppendPar(end);
    }
    auto* after = new TPar(&doc);
    after->Format = DefaultParFormat;
    after->AppendParEnd();
    doc.AppendPar(after);

    doc.PaginateToEnd();
    const int32_t pages = doc.GetPageCount();
    const std::string name = "Layout: paginate a table of " + std::to_string(rows) + " rows (per page)";
    Bench(name.c_str(), pages, [&] {
        doc.InvalidateAllPars();
        doc.ClearPages();
        doc.PaginateToEnd();
        gBenchSink = static_cast<uintptr_t>(doc.GetPageCount());
    });
    std::printf("  (%d pages)\n", pages);
    doc.ClearPages();
}

void RunLayoutBenchmarks() {
    InitLayoutEngine();
    InstallPaginationServices();
    TrimLayoutPools();
    const int64_t empty = HeapAllocatedBytes();
    TDoc doc(true);
    docbench::BuildLongDocument(doc);
    const int64_t before = HeapAllocatedBytes();
    std::printf("  (%d paragraphs, %ld words; the document alone: %.1f MB on the heap)\n", doc.GetParCount(),
                CountWords(doc), Megabytes(before - empty));

    doc.PaginateToEnd();
    const int32_t pages = doc.GetPageCount();
    std::printf("  (%d pages; their lines and boxes: %.1f MB on the heap)\n", pages,
                Megabytes(HeapAllocatedBytes() - before));

    Bench("Layout: paginate, lines built (per page)", pages, [&] {
        doc.InvalidateAllPars();
        doc.ClearPages();
        doc.PaginateToEnd();
        gBenchSink = static_cast<uintptr_t>(doc.GetPageCount());
    });
    Bench("Layout: paginate, lines kept (per page)", pages, [&] {
        doc.ClearPages();
        doc.PaginateToEnd();
        gBenchSink = static_cast<uintptr_t>(doc.GetPageCount());
    });
    // The same measure after eight more paginations: anything kept back per pagination would show here.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("  (after paginating again: lines and boxes %.1f MB, pooled %d lines and %d boxes; the whole heap "
                "%.1f MB; peak working set of the process, earlier benchmarks included, %.1f MB)\n",
                Megabytes(HeapAllocatedBytes() - before), PooledLineCount(), PooledBoxes(),
                Megabytes(HeapAllocatedBytes()), Megabytes(static_cast<int64_t>(counters.PeakWorkingSetSize)));

    // Typing on page 500: the paragraph is laid out again in place; no page is paginated again.
    TPar* target = docbench::ParWhollyOnPage(doc, std::min(499, pages - 1));
    if (!target) {
        std::printf("  (no paragraph to type into on page 500)\n");
        return;
    }
    const TPage* next = doc.GetPage(std::min(500, pages - 1));
    const TLine* nextFirst = next->GetFirstLine(StorySetOf(stMain));
    bool inPlace = true;
    long typed = 0;
    Bench("Layout: relayout after a character typed on page 500", 2, [&] {
        for (int k = 0; k < 2; ++k) {
            if (k == 0) {
                InsertCharBeforeMark(*target, 'x');
            } else {
                RemoveCharBeforeMark(*target);
            }
            doc.PostActions[0]->Reset();
            doc.RelayoutPar(target->Index);
            inPlace = inPlace && doc.PostActions[0]->FirstDirtyPage == kNoDirtyPage;
            ++typed;
        }
    });
    const bool untouched = doc.GetPageCount() == pages && doc.GetPage(std::min(500, pages - 1)) == next &&
                           next->GetFirstLine(StorySetOf(stMain)) == nextFirst;
    std::printf("  (%ld edits, each a character typed or deleted, timed two at a time: relaid in place %s, "
                "the pages after it %s)\n",
                typed, inPlace ? "yes" : "no", untouched ? "untouched" : "laid out again");

    // Pages and lines given back and the pools trimmed: what stays above the document alone was not given back.
    doc.ClearPages();
    doc.InvalidateAllPars();
    TrimLayoutPools();
    std::printf("  (pages and lines released, pools trimmed: %.2f MB above the document alone)\n",
                Megabytes(HeapAllocatedBytes() - before));
}

void RunAllLayoutBenchmarks() {
    RunLayoutBenchmarks();
    RunFlowBenchmark();
    RunTableBenchmark(1500);
    RunTableBenchmark(3000);
    RunTableBenchmark(6000);
}

}  // namespace

VELMORAN_BENCH_GROUP("layout", RunAllLayoutBenchmarks);
