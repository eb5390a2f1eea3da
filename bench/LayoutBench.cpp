// Benchmarks of layout: paginating a document of about 1,000 Letter pages (12 pt Times New Roman prose, 12 pt
// after each paragraph, a 16 pt bold keep-with-next heading every twenty paragraphs, widow control), the memory
// its layout takes, and the relayout of one paragraph after a character is typed on page 500.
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
#include "DocumentBuilder.h"
#include "layout/Box.h"
#include "document/Doc.h"
#include "document/DocEngine.h"
#include "document/FormatOps.h"
#include "document/Line.h"
#include "layout/Pagination.h"
#include "document/Par.h"
#include "foundation/Heap.h"

namespace {

constexpr int kParagraphs = 9800;
constexpr int kHeadingEvery = 20;

// Prose from the document builder, reshaped: single spacing with 12 pt after, widow control, and every
// twentieth paragraph a short heading that keeps with the next.
void BuildLongDocument(TDoc& doc) {
    docbench::TProseOptions options;
    options.paragraphs = kParagraphs;
    options.wordsPerParagraph = 56;
    docbench::BuildProse(doc, options);
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        par->Format = DefaultParFormat;
        par->Format.SpaceAfter = 240;
        par->Format.WidowControl = 1;
        if (i % kHeadingEvery != 0) continue;
        par->SetContent(nullptr, 0);
        par->AppendCharProp(cpSize, 32);
        par->AppendCharProp(cpBold, 1);
        par->AppendText("Chapter " + std::to_string(i / kHeadingEvery + 1) + " of the long harbour story");
        par->AppendCharProp(cpBold, 0);
        par->AppendParEnd();
        par->Format.KeepWithNext = 1;
    }
}

double Megabytes(int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

int PooledBoxes() {
    int n = 0;
    for (uint8_t c = 0; c < kBoxClassCount; ++c) n += PooledBoxCount(c);
    return n;
}

long CountWords(const TDoc& doc) {
    long words = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar* par = doc.GetPar(i);
        bool inWord = false;
        for (int32_t c = 0; c < par->GetCharCount(); ++c) {
            const bool letter = par->GetCharClass(c) > ' ';
            if (letter && !inWord) ++words;
            inWord = letter;
        }
    }
    return words;
}

// A paragraph whose lines all stand on the page, and a character typed into the last word of its last line.
TPar* TypeOnPage(TDoc& doc, int32_t pageIndex) {
    const TPage* page = doc.GetPage(pageIndex);
    TList* lines = page->CollectLines(StorySetOf(stMain));
    TPar* target = nullptr;
    for (int i = 0; i < lines->Count() && !target; ++i) {
        TPar* par = static_cast<TLine*>((*lines)[i])->Par;
        bool allHere = par->GetLineCount() > 1;
        for (int k = 0; k < par->GetLineCount() && allHere; ++k)
            allHere = par->GetLine(k)->Box && par->GetLine(k)->Box->Page == page;
        if (allHere && !par->Format.KeepWithNext) target = par;
    }
    delete lines;
    return target;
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

void RunLayoutBenchmarks() {
    InitDocumentEngine();
    InstallPaginationServices();
    TrimEnginePools();
    const int64_t empty = HeapAllocatedBytes();
    TDoc doc(true);
    BuildLongDocument(doc);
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
    TPar* target = TypeOnPage(doc, std::min(499, pages - 1));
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
    TrimEnginePools();
    std::printf("  (pages and lines released, pools trimmed: %.2f MB above the document alone)\n",
                Megabytes(HeapAllocatedBytes() - before));
}

}  // namespace

VELMORAN_BENCH_GROUP("layout", RunLayoutBenchmarks);
