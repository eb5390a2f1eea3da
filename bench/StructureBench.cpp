// Benchmarks of the structure commands on a document of about 1,000 Letter pages, run through the dispatcher as
// the menus run them: a 50 x 10 table inserted in the middle of a paragraph on page 500, with its undo and redo.
//
// The insertion is one committed operation with its end-of-command processing: the table's 550 paragraphs go in
// as one recorded insertion, the pages from the dirty one are laid out again as far as the view needs, and the
// caret lands in the first cell. The view is a window of 840 x 1000 pixels without the repaint. Three rounds run
// on a document built afresh and fully paginated; every time is the best of three.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "PageParagraphs.h"
#include "document/Doc.h"
#include "document/DocViewServices.h"
#include "document/Par.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditingEngine.h"
#include "editing/OperationArgs.h"
#include "layout/DocView.h"
#include "layout/Pagination.h"

namespace {

constexpr int kParagraphs = 11560;  // about 1,000 pages
constexpr int32_t kClientWidth = 840, kClientHeight = 1000;
constexpr int32_t kTablePage = 499;  // page 500
constexpr int32_t kTableRows = 50, kTableColumns = 10;

bool BenchClient(TDoc&, bool, int32_t& width, int32_t& height) {
    width = kClientWidth;
    height = kClientHeight;
    return true;
}

double Milliseconds() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency * 1e3;
}

template <class F>
double TimeOnce(F&& body) {
    const double t0 = Milliseconds();
    body();
    return Milliseconds() - t0;
}

struct TTableRound {
    double insert = 0, undo = 0, redo = 0;
    int32_t parsBefore = 0, parsAfter = 0, parsUndone = 0, pages = 0;
    bool placed = false;
};

TTableRound BenchInsertTable() {
    TTableRound round;
    TDoc doc(true);
    doc.SetStateFlag(sfHeadless, false);  // a headless document keeps no undo list
    docbench::BuildLongDocument(doc, kParagraphs);
    doc.PaginateToEnd();
    doc.ReindexFields();
    round.pages = doc.GetPageCount();
    TPar* target = docbench::ParWhollyOnPage(doc, kTablePage);
    round.placed = target != nullptr;
    if (!target) return round;
    doc.MoveCaretTo(target->Index, target->GetCharCount() / 2, 0, cpfClearSelection);
    doc.ScrollCaretIntoView(smPlain);
    round.parsBefore = doc.GetParCount();
    int32_t rows = kTableRows, columns = kTableColumns, noBreak = 0;
    void* const items[] = {&rows, &columns, &noBreak, nullptr};
    round.insert = TimeOnce([&] { doc.ExecuteOperation(eoInsertEmptyTable, MakeOperationArgs(items)); });
    round.parsAfter = doc.GetParCount();
    round.undo = TimeOnce([&] { doc.Undo(true); });
    round.parsUndone = doc.GetParCount();
    round.redo = TimeOnce([&] { doc.Redo(); });
    doc.ClearPages();
    return round;
}

void RunStructureBenchmarks() {
    InitEditingEngine();
    const TDocViewServices saved = DocViewServices();
    TDocViewServices view = saved;
    view.clientSize = BenchClient;
    view.paint = nullptr;
    SetDocViewServices(view);
    TTableRound best;
    for (int i = 0; i < 3; ++i) {
        const TTableRound r = BenchInsertTable();
        if (i == 0) best = r;
        best.insert = std::min(best.insert, r.insert);
        best.undo = std::min(best.undo, r.undo);
        best.redo = std::min(best.redo, r.redo);
    }
    SetDocViewServices(saved);
    if (!best.placed) {
        std::printf("  (no paragraph to insert into on page 500)\n");
        return;
    }
    std::printf("  (%d paragraphs on %d pages; window %d x %d)\n", best.parsBefore, best.pages, kClientWidth,
                kClientHeight);
    std::printf("%-52s %10d op  %9.1f ms\n", "Structure: insert a 50 x 10 table on page 500", 1, best.insert);
    std::printf("  (%d paragraphs after it; %d after its undo)\n", best.parsAfter, best.parsUndone);
    std::printf("%-52s %10d op  %9.1f ms\n", "Structure: undo the table", 1, best.undo);
    std::printf("%-52s %10d op  %9.1f ms\n", "Structure: redo the table", 1, best.redo);
    std::fflush(stdout);
}

}  // namespace

VELMORAN_BENCH_GROUP("structure", RunStructureBenchmarks);
