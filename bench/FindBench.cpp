// Benchmarks of find and replace on a document of about 1,000 pages (10,000 paragraphs of 55 words, no layout
// needed): every match of a word walked and selected by Find & Select All (plain, exact, and a wildcard pattern),
// Replace All of that word and its Undo, a Find Next from the start to a word only the last paragraph holds, how
// soon a search that backtracks hard in one long paragraph gives up at its deadline, and the find pane's search
// in idle slices.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "tools/find/StringFindSubject.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/EditingEngine.h"
#include "layout/LayoutEngine.h"
#include "tools/find/DocFindSubject.h"
#include "tools/find/DocReplace.h"
#include "tools/find/PanelHits.h"
#include "tools/find/SelectAll.h"

namespace {

// The prose's 1,000 pages, then a paragraph of a word found nowhere else.
void BuildDocument(TDoc& doc) {
    docbench::BuildProse(doc);
    auto* par = new TPar(&doc);
    par->AppendText("the quayside at last");
    par->AppendParEnd();
    doc.AppendPar(par);
}

TPattern Compiled(const std::wstring& text, const TFindOptions& options) {
    TPattern p;
    std::wstring error;
    CompileFindWhat(text, {options.wildcards, options.wholeWords, false}, p, error);
    return p;
}

int WalkAll(TDoc& doc, const std::wstring& text, const TFindOptions& options) {
    TPattern p = Compiled(text, options);
    TFindEngine engine(p, options);
    TDocFindSubject subject(doc);
    TFindWalk walk;
    int hits = 0;
    for (TFindResult r; (r = engine.Search(subject, walk)).found; walk.scan = r.resume) ++hits;
    return hits;
}

double ElapsedMs(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1e3 / static_cast<double>(frequency.QuadPart);
}

void ReportFind(const char* name, double ms) {
    std::printf("%-52s %10d ops %9.1f ms\n", name, 1, ms);
    std::fflush(stdout);
    NoteFigure(name, ms);
}

void BenchWalks(TDoc& doc) {
    struct {
        const char* name;
        const wchar_t* pattern;
        TFindOptions options;
    } walks[] = {
        {"Find: every \"harbour\" walked", L"harbour", {}},
        {"Find: every \"harbour\" walked, exact match", L"harbour", {.exactMatch = true}},
        {"Find: every \"<[lm]*ing>\" walked", L"<[lm]*ing>", {.wildcards = true}},
    };
    for (const auto& w : walks) {
        int hits = 0;
        Bench(w.name, 1, [&] { hits = WalkAll(doc, w.pattern, w.options); });
        std::printf("  (%d matches)\n", hits);
    }
    // The command's own path: every match made a range of the selection.
    struct {
        const char* name;
        const wchar_t* pattern;
        TFindOptions options;
    } selections[] = {
        {"Find & Select All: \"harbour\"", L"harbour", {}},
        {"Find & Select All: \"harbour\", exact match", L"harbour", {.exactMatch = true}},
        {"Find & Select All: \"<[lm]*ing>\"", L"<[lm]*ing>", {.wildcards = true}},
    };
    for (const auto& w : selections) {
        int32_t selected = 0;
        Bench(w.name, 1, [&] {
            TPattern p = Compiled(w.pattern, w.options);
            selected = SelectAllMatches(doc, p, w.options).selected;
            doc.ClearSelection();
        });
        std::printf("  (%d selected)\n", selected);
    }
    Bench("Find: next from the start to the last paragraph", 1, [&] {
        TPattern p = Compiled(L"quayside", {});
        TFindEngine engine(p, {});
        TDocFindSubject subject(doc);
        gBenchSink = static_cast<uintptr_t>(engine.Search(subject, {}).targetStart.par);
    });
}

void BenchReplaceAll(TDoc& doc) {
    double bestReplace = 1e30, bestUndo = 1e30;
    int32_t replaced = 0;
    for (int round = 0; round < 4; ++round) {  // the first warms up
        TPattern find = Compiled(L"harbour", {}), replace;
        std::wstring error;
        CompileReplaceWith(L"harbor", false, find, replace, error);
        TDocPosRec start{};
        SetDocPos(0, 0, start);
        LARGE_INTEGER t0, t1, t2;
        QueryPerformanceCounter(&t0);
        replaced = ReplaceAll(doc, find, replace, {}, start, {}).replaced;
        QueryPerformanceCounter(&t1);
        doc.Undo(true);
        QueryPerformanceCounter(&t2);
        if (round == 0) continue;
        bestReplace = std::min(bestReplace, ElapsedMs(t0, t1));
        bestUndo = std::min(bestUndo, ElapsedMs(t1, t2));
    }
    ReportFind("Replace All: \"harbour\" by \"harbor\"", bestReplace);
    ReportFind("Replace All: its Undo", bestUndo);
    std::printf("  (%d replaced)\n", replaced);
}

// A 50 ms deadline on a pattern that would backtrack for minutes over 20,000 letters: the time until the walk
// returns, which should stay near the deadline.
void BenchDeadline() {
    TStringFindSubject subject({{std::wstring(20000, L'a')}});
    TPattern p = Compiled(L"(a*)@(a*)@b", TFindOptions{.wildcards = true});
    TFindEngine engine(p, TFindOptions{.wildcards = true});
    double worst = 0;
    for (int round = 0; round < 5; ++round) {
        TFindWalk walk;
        walk.deadline = GetTickCount64() + 50;
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        const TFindResult r = engine.Search(subject, walk);
        QueryPerformanceCounter(&to);
        if (!r.timedOut) std::printf("  (the search ended without reaching its deadline)\n");
        worst = std::max(worst, ElapsedMs(from, to));
    }
    ReportFind("Deadline 50 ms, backtracking paragraph: worst return", worst);
}

// The find pane's search of the whole document in idle slices of 100 ms, each hit with its context line: the
// longest slice (the longest typing can wait) and the whole search.
void BenchPanelSlices(TDoc& doc) {
    TPattern p = Compiled(L"harbour", {});
    TPanelHits& hits = PanelHitsOf(doc);
    double longest = 0, total = 0;
    int slices = 0;
    RestartPanelHits(doc, hits);
    for (bool done = false; !done && slices < 10000; ++slices) {
        LARGE_INTEGER from, to;
        QueryPerformanceCounter(&from);
        done = CollectPanelHits(doc, p, {}, nullptr, hits, GetTickCount64() + kPanelSliceMs);
        QueryPerformanceCounter(&to);
        const double ms = ElapsedMs(from, to);
        longest = std::max(longest, ms);
        total += ms;
    }
    ReportFind("Find pane: longest idle slice", longest);
    ReportFind("Find pane: every \"harbour\" with its context", total);
    std::printf("  (%d hits in %d slices)\n", hits.Count(), slices);
    ForgetPanelHits(doc);
}

void RunFindBenchmarks() {
    InitLayoutEngine();
    InitEditingEngine();
    TDoc doc(true);
    BuildDocument(doc);
    BenchWalks(doc);
    BenchReplaceAll(doc);
    BenchDeadline();
    BenchPanelSlices(doc);
}

}  // namespace

VELMORAN_BENCH_GROUP("find", RunFindBenchmarks);
