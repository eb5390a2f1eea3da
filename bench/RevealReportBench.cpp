// Benchmark of the reveal-formatting report: a 50-paragraph selection in the middle of a 1,000-page document,
// every category open, with the census taken anew each round (a new selection) and kept (a repaint).
#include <cstdio>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "dialogs/panes/RevealReport.h"
#include "dialogs/panes/SectionsReport.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"

namespace {

// The long document gets a selection in its middle, and the report is built from it twice for each
// setting of directOnly. The first measurement drops the remembered ranges before each build; the
// second runs straight after it and relies on the ranges the last build left, so the two must stay
// in this order. The options are saved before the loop and put back after it, as they are shared
// beyond this document.
void RunRevealReportBenchmarks() {
    TDoc doc(true);
    docbench::BuildProse(doc);
    TStyleList& styles = doc.GetStyles();
    // A Normal style is added only if the builder left the style list empty.
    if (styles.Count() == 0) {
        auto* normal = new TStyle(&styles);
        normal->Name = normal->DisplayName = "Normal";
        styles.AddStyle(normal);
    }
    // Both ends belong to the selection, so 49 is added for 50 paragraphs: of 10,000 paragraphs it
    // would take 5000 to 5049.
    const int32_t first = doc.GetParCount() / 2, last = first + 49;
    doc.Selection->SetSingleRange(first, 0, last, doc.GetParLength(last));
    SetDocPos(last, 0, doc.CaretPos);
    const uint32_t savedOptions = RevealOptions();
    for (bool directOnly : {true, false}) {
        TRevealInput input;
        input.scope = rvsSelection;
        input.wholeDocument = false;
        input.directOnly = directOnly;
        size_t length = 0;
        Bench(directOnly ? "Reveal report: 50 selected paragraphs of 1,000 pages, direct formatting, new census"
                         : "Reveal report: 50 selected paragraphs of 1,000 pages, all formatting, new census",
              1, [&] {
                  doc.Revealed().ForgetRanges();
                  length = BuildRevealReport(doc, input).text.size();
              });
        Bench(directOnly ? "Reveal report: the same, census kept (direct formatting)"
                         : "Reveal report: the same, census kept (all formatting)",
              1, [&] { length = BuildRevealReport(doc, input).text.size(); });
        std::printf("  (%d characters of markup)\n", static_cast<int>(length));
    }
    RevealOptions() = savedOptions;
    Bench("Sections report: the one section of 1,000 pages, every category open", 1,
          [&] { gBenchSink = BuildSectionsReport(doc, 0, 255).size(); });
}

}  // namespace

VELMORAN_BENCH_GROUP("panes", RunRevealReportBenchmarks);
