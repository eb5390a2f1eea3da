// Benchmarks of the statistics over a long document: the counts, the background statistics' full pass, word
// frequencies and revealed formatting.
#include <cstdio>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/statistics/DocStatistics.h"
#include "document/paragraphs/Par.h"
#include "document/words/ParWordList.h"
#include "document/formatting/RevealedFormatting.h"
#include "layout/LayoutEngine.h"

namespace {

// Every paragraph's cached counts and word list are dropped, as after an edit of each.
void TouchAll(TDoc& doc) {
    for (int32_t i = 0; i < doc.GetParCount(); ++i) doc.GetPar(i)->ContentChanged();
}

// The large document is built once and shared, so a case meets the paragraph caches as the case
// before it left them. Each case stores a result in gBenchSink, which gives the computed value a
// use.
void RunStatisticsBenchmarks() {
    InitLayoutEngine();
    const docbench::TProseOptions options;  // 10,000 paragraphs
    TDoc doc(true);
    docbench::BuildProse(doc, options);
    const long chars = CountChars(doc);

    Bench("Stats: words and characters, whole document (per char)", chars, [&] {
        TStateFlagScope wordsAndChars(doc, kFlagWordsAndChars, true);
        TStatisticsRec stats;
        doc.CollectStatistics(false, stats);
        gBenchSink = static_cast<uintptr_t>(stats.Words);
    });
    Bench("Stats: all counts, paginated document (per char)", chars, [&] {
        TStatisticsRec stats;
        doc.CollectStatistics(false, stats);
        gBenchSink = static_cast<uintptr_t>(stats.Sentences);
    });
    Bench("Stats: background pass over changed paragraphs (per char)", chars, [&] {
        // Dropping the caches is part of the measured body; otherwise only the first run would
        // find changed paragraphs.
        TouchAll(doc);
        doc.StatisticsMarker = 0x7FFFFFFF;
        // One call handles just a part of the pass, so it is repeated until it returns false; the
        // empty body is intended.
        while (doc.StepBackgroundStatistics(1000)) {
        }
        gBenchSink = static_cast<uintptr_t>(doc.BackgroundWords);
    });
    // Without TouchAll the counts from the case above are still cached. The work left is the visit
    // to each paragraph, hence a figure per paragraph and not per character.
    Bench("Stats: background pass, nothing changed (per par)", doc.GetParCount(), [&] {
        doc.StatisticsMarker = 0x7FFFFFFF;
        while (doc.StepBackgroundStatistics(1000)) {
        }
        gBenchSink = static_cast<uintptr_t>(doc.BackgroundWords);
    });
    {
        // The costlier cases get their own document of a tenth of the size, 10,000 / 10 = 1,000
        // paragraphs, so their touching leaves the large document alone.
        TDoc small(true);
        docbench::TProseOptions tenth = options;
        tenth.paragraphs = options.paragraphs / 10;
        docbench::BuildProse(small, tenth);
        Bench("Stats: paragraph word lists, 1,000 paragraphs (per char)", CountChars(small), [&] {
            TouchAll(small);
            long items = 0;
            for (int32_t i = 0; i < small.GetParCount(); ++i) {
                small.GetPar(i)->BuildWordList(i);
                items += small.GetPar(i)->WordList->Items.Count();
            }
            gBenchSink = static_cast<uintptr_t>(items);
        });
        Bench("Stats: word frequencies, 1,000 paragraphs (per char)", CountChars(small), [&] {
            TouchAll(small);
            TDocChangeScope change(small);
            gBenchSink = small.CollectWordFrequencies();
        });
    }
    Bench("Stats: revealed formatting, whole document (per char)", chars, [&] {
        // RevealOptions() returns a reference to a setting that outlives this case, so the old
        // value is kept and put back once the formatting has been collected.
        const uint32_t saved = RevealOptions();
        RevealOptions() = roAsIs;
        TPooledFragment all;
        doc.GetAllStoryRanges(*all);
        RevealedFormattingStale(doc);
        doc.RevealFormatting(*all);
        RevealOptions() = saved;
        gBenchSink = static_cast<uintptr_t>(doc.Revealed().Collections[rcCharacter].Count());
    });
    std::printf("  (%d paragraphs, %ld characters)\n", doc.GetParCount(), chars);
}

}  // namespace

VELMORAN_BENCH_GROUP("statistics", RunStatisticsBenchmarks);
