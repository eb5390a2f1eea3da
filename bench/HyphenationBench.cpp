// Benchmark of hyphenation: one word hyphenated with the patterns made from the hyphen packages (English and
// German, each word timed in batches, the median of the batches), and pagination of the 1,000-page benchmark
// document with automatic hyphenation on against off (three rounds each, the best).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "editing/EditingEngine.h"
#include "foundation/Seam.h"
#include "foundation/files/ProgramFolders.h"
#include "layout/lines/Hyphenator.h"
#include "layout/view/DocView.h"
#include "tools/hyphenation/HyphManager.h"

namespace {

// Each batch runs its word list once, so a language is timed over 200 passes, and the median keeps
// a few interrupted batches from moving the figure.
constexpr int kBatches = 200;

const char* const kEnglishWords[] = {
    "hyphenation", "international", "documentation", "representative", "characteristic", "responsibility",
    "understanding", "extraordinary", "communication", "environmental", "paragraph", "beautiful",
    "computer", "development", "organization", "particularly", "information", "temperature",
};
const char* const kGermanWords[] = {
    "silbentrennung", "donaudampfschifffahrt", "rechtschreibung", "wissenschaftlich", "zusammenarbeit",
    "geschwindigkeit", "verantwortung", "unternehmen", "bundesregierung", "auseinandersetzung",
    "krankenversicherung", "eigentlich", "gesellschaft", "entwicklung", "wahrscheinlich", "arbeitsplatz",
};

// Microseconds per word: the median over batches of every word once.
template <size_t N>
double PerWord(TLangHyphData& data, const char* const (&words)[N]) {
    // One vector serves all calls, so storage it has already grown can be used again instead of
    // being part of each word's time.
    std::vector<int32_t> positions;
    std::vector<double> batches;
    for (int b = 0; b < kBatches; ++b) {
        // TimeOnce gives milliseconds for the whole list; times 1e3 and divided by the number of
        // words, that is microseconds per word. An English batch of 18 words taking 0.036 ms
        // counts as 2 us.
        batches.push_back(TimeOnce([&] {
            for (const char* w : words) data.HyphenateWord(w, positions);
        }) * 1e3 / static_cast<double>(N));
    }
    return Median(batches);
}

// Result of one timed pagination; the page and line counts come from the same round as the time.
struct TPaginationRun {
    double ms = 0;
    int32_t pages = 0;
    int32_t hyphenated = 0;  // lines ending in a hyphen
};

// Runs three rounds and returns the fastest. Building the document, setting its options and
// counting its hyphenated lines stay outside the timed call, so ms covers PaginateToEnd alone.
TPaginationRun Paginate(bool automatic) {
    TPaginationRun best;
    for (int round = 0; round < 3; ++round) {
        // A new document each round, so no round finds lines or pages laid out by the one before.
        TDoc doc(true);
        doc.SetStateFlag(sfHeadless, false);
        docbench::BuildLongDocument(doc, kThousandPageParagraphs);
        for (int32_t i = 0; i < doc.GetParCount(); ++i) doc.GetPar(i)->Format.Alignment = 3;  // justified
        // Both runs start from default options and differ only in AutoHyphenate.
        doc.Hyphenation = THyphenationOptions{};
        doc.Hyphenation.AutoHyphenate = automatic ? 1 : 0;
        const double ms = TimeOnce([&] { doc.PaginateToEnd(); });
        TPaginationRun run{ms, doc.GetPageCount(), 0};
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            const TPar* par = doc.GetPar(i);
            for (int l = 0; l < par->GetLineCount(); ++l)
                if (par->GetLine(l)->Flags & lfHyphenated) ++run.hyphenated;
        }
        doc.ClearPages();
        // Round 0 is taken whatever its time: best.ms starts at 0, and no measured time would be
        // below that.
        if (round == 0 || run.ms < best.ms) best = run;
    }
    return best;
}

void RunHyphenationBenchmarks() {
    InitEditingEngine();
    const TQuietBenchView quietView;
    THyphManager manager(ProgramFolder() + "Hyphenation.dat", nullptr);
    // Without the data file the whole group ends here, pagination included, and no figure is
    // noted.
    if (!manager.DataOpen) {
        std::printf("  (no Hyphenation.dat beside the benchmark program)\n");
        return;
    }
    // The Windows language identifiers: 0x0409 is English (United States), 0x0407 German
    // (Germany).
    const double english = PerWord(manager.GetLangData(0x0409), kEnglishWords);
    const double german = PerWord(manager.GetLangData(0x0407), kGermanWords);
    std::printf("%-60s %9.2f us\n", "HyphenateWord, English (median, target under 5 us)", english);
    std::printf("%-60s %9.2f us\n", "HyphenateWord, German (median, target under 5 us)", german);

    // Line breaking asks the program's manager, as the start-up wires it.
    const TSeamScope<THyphenatorServices> hyphenator({HyphenateWithManager});
    // The hyphenator is already installed for the run with hyphenation off, so the two runs differ
    // in the document's option and not in the wiring.
    const TPaginationRun off = Paginate(false);
    const TPaginationRun on = Paginate(true);
    // Comes after both paginations, since line breaking hyphenates through that manager; the local
    // one above only served the single words.
    FreeHyphManager();
    std::printf("%-60s %9.0f ms\n", "pagination, 1,000 pages justified, hyphenation off", off.ms);
    std::printf("%-60s %9.0f ms\n", "  the same with automatic hyphenation on", on.ms);
    // A run of 1,300 ms against 1,000 ms prints 1.30; a zero time for the first run prints 0
    // instead of dividing by it.
    std::printf("%-60s %9.2f x\n", "  ratio (target at most 1.3)", off.ms > 0 ? on.ms / off.ms : 0.0);
    std::printf("  (%d pages off, %d on; %d lines hyphenated)\n", off.pages, on.pages, on.hyphenated);
    // Figures are noted in milliseconds, so the microseconds are divided by 1e3; the pagination
    // time is in milliseconds already.
    NoteFigure("HyphenateWord, German, median", german / 1e3);
    NoteFigure("pagination with automatic hyphenation", on.ms);
}

}  // namespace

VELMORAN_BENCH_GROUP("hyphenation", RunHyphenationBenchmarks);
