// Benchmarks of list renumbering over a long document: a pass that changes every label, a pass that changes
// none, and labels of numbers read from a file that letters or Roman numerals would make enormous.
#include <string>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/lists/ListNumbering.h"
#include "document/fields/NumberFormats.h"
#include "document/paragraphs/Par.h"
#include "layout/LayoutEngine.h"

namespace {

void RunListNumberingBenchmarks() {
    InitLayoutEngine();
    docbench::TProseOptions options;
    options.paragraphs = 2000;
    options.wordsPerParagraph = 10;
    TDoc doc(true);
    docbench::BuildProse(doc, options);
    auto* list = new TAutoList;
    doc.AutoLists.Add(list);
    for (int level = 0; level < kListLevelCount; ++level) {
        // Every level shows level 0's number, so a new start changes every label.
        list->Levels[level].LevelText = std::wstring(1, L'\0') + L".";
        if (level > 0) list->Levels[level].LevelText += static_cast<wchar_t>(level);
        list->Levels[level].NumberFormat = level % 2 ? nfLowerLetter : nfDecimal;
    }
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        par->Format.AutoList = static_cast<int32_t>(list->Handle());
        par->Format.ListLevel = static_cast<int8_t>(i % 3);
    }
    int32_t start = 1;
    Bench("Lists: renumbering, every label changes (per par)", doc.GetParCount(), [&] {
        list->Levels[0].StartNumber = ++start;
        doc.RenumberLists();
        gBenchSink = static_cast<uintptr_t>(doc.GetPar(0)->ListNumber);
    });
    Bench("Lists: renumbering, no label changes (per par)", doc.GetParCount(), [&] {
        doc.RenumberLists();
        gBenchSink = static_cast<uintptr_t>(doc.GetPar(0)->ListNumber);
    });
    Bench("Lists: label of start 2,000,000,000 in letters and Roman (per label)", 2, [&] {
        const size_t letters = ListNumberText(2000000000, nfUpperLetter, 0x409).size();
        gBenchSink = letters + ListNumberText(2000000000, nfUpperRoman, 0x409).size();
    });
}

}  // namespace

VELMORAN_BENCH_GROUP("lists", RunListNumberingBenchmarks);
