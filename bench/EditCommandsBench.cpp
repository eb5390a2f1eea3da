// Benchmarks of two editing commands on large inputs: upper case over the whole 1,000-page document through
// the dispatcher (with its end-of-command processing), and its undo; and the calculator over a selection of
// 10,000 numbers, one per paragraph, up to the formatted total (the clipboard left out).
#include <cstdio>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditingEngine.h"
#include "editing/commands/Calculator.h"
#include "editing/commands/ChangeCase.h"
#include "editing/undo/UndoHistory.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"

namespace {

// Times two heavy edits and prints the figures. The case change is timed by hand, because each
// round needs a fresh, fully paginated document and its undo is a separate figure; the calculator
// goes through the shared Bench helper on one document. The total reaches the report through a
// substituted service callback and a global string.
constexpr int kNumbers = 10000;

std::string gResult;

bool KeepResult(const std::string& text) {
    gResult = text;
    return true;
}

void RunCaseChange() {
    double best = 1e9, bestUndo = 1e9;
    bool changed = true;
    for (int round = 0; round < 3; ++round) {
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        // Building and paginating stay outside the timed calls, so the figures hold only the
        // command and its undo.
        docbench::BuildLongDocument(doc, kThousandPageParagraphs);
        doc.PaginateToEnd();
        if (round == 0) std::printf("  (%d paragraphs on %d pages)\n", doc.GetParCount(), doc.GetPageCount());
        const int32_t last = doc.StoryParCounts[stMain] - 1;
        TDocRangeRec range;
        SetDocRange(0, 0, last, doc.GetParLength(last), range);
        const TChangeCaseArgs upper{.range = &range, .kind = ckUpper};
        best = std::min(best, TimeOnce([&] { RunOperation(doc, upper); }));
        // The document is new in each round, so a count of 1 means the command left exactly one
        // undo step. It has to be read before Undo runs.
        changed = changed && doc.UndoHistory().Count() == 1;
        bestUndo = std::min(bestUndo, TimeOnce([&] { doc.Undo(true); }));
        doc.ClearPages();
    }
    std::printf("%-52s %10d op  %9.1f ms%s\n", "Commands: upper case over 1,000 pages", 1, best,
                changed ? "" : "  (NOTHING RECORDED)");
    std::printf("%-52s %10d op  %9.1f ms\n", "Commands: undo of the case change", 1, bestUndo);
}

void RunCalculator() {
    TDoc doc(true);
    bool first = true;
    for (int i = 0; i < kNumbers; ++i) {
        // A new document already holds paragraph 0, which takes the first number; only later ones
        // are created and appended.
        TPar* par = first ? doc.GetPar(0) : new TPar(&doc);
        if (!first) doc.AppendPar(par);
        first = false;
        // The decimals run from 10 to 99, always two digits: i = 1000 gives "23.20".
        par->AppendText(std::to_string(i % 977) + "." + std::to_string(10 + i % 90));
        par->AppendParEnd();
    }
    const int32_t last = doc.GetParCount() - 1;
    doc.Selection->SetSingleRange(0, 0, last, doc.GetParLength(last) - 1);
    const TCalculatorServices saved = Install<TCalculatorServices>(TCalculatorServices{KeepResult});
    Bench("Commands: calculate 10,000 selected numbers", 1, [&] { CalculateExpression(doc); });
    // Puts back the services that Install returned, so later code does not call KeepResult.
    Install<TCalculatorServices>(saved);
    std::printf("  (total %s)\n", gResult.c_str());
}

void RunEditCommandsBenchmarks() {
    InitEditingEngine();
    // Stays in scope until both runs have finished.
    const TQuietBenchView quietView;
    RunCaseChange();
    RunCalculator();
}

}  // namespace

VELMORAN_BENCH_GROUP("edcmds", RunEditCommandsBenchmarks);
