// Benchmarks of line breaking: laying out a long document of 12 pt Times New Roman prose, line by line, and
// the display widths of its lines.
#include <cstdio>
#include <string>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "layout/LayoutEngine.h"

namespace {

constexpr int32_t kTextWidth = 9360;  // 6.5 inches: a Letter page less one-inch margins

long LayOutAll(TDoc& doc) {
    long lines = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        par->ResetLayout(true, kTextWidth);
        lines += par->GetLineCount();
    }
    return lines;
}

// Builds the lines of every paragraph again (no reset); the number of lines.
long BuildAll(TDoc& doc) {
    long lines = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        TPar* par = doc.GetPar(i);
        par->BuildLines(0, kTextWidth, nullptr);
        lines += par->GetLineCount();
    }
    return lines;
}

void RunLineBenchmarks() {
    InitLayoutEngine();
    TDoc doc(true);
    docbench::BuildProse(doc);  // 10,000 paragraphs of 55 words, about 1,000 pages
    const long lines = LayOutAll(doc);
    std::printf("  (%d paragraphs, %ld lines at %d twips)\n", doc.GetParCount(), lines, kTextWidth);
    Bench("Lines: reset and lay out every paragraph (per line)", lines,
          [&] { gBenchSink = static_cast<uintptr_t>(LayOutAll(doc)); });
    Bench("Lines: build the lines of every paragraph (per line)", lines,
          [&] { gBenchSink = static_cast<uintptr_t>(BuildAll(doc)); });

    // The same words without bold and italic runs: the cost of the format changes.
    TDoc plain(true);
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar* source = doc.GetPar(i);
        TPar* par = i == 0 ? plain.GetPar(0) : new TPar(&plain);
        std::string text;
        for (int32_t c = 0; c + 1 < source->GetCharCount(); ++c) text += static_cast<char>(source->GetCharClass(c));
        par->AppendText(text);
        par->AppendParEnd();
        if (i > 0) plain.AppendPar(par);
    }
    const long plainLines = LayOutAll(plain);
    Bench("Lines: build plain paragraphs, one format (per line)", plainLines,
          [&] { gBenchSink = static_cast<uintptr_t>(BuildAll(plain)); });

    Bench("Lines: display widths at 150 % (per line)", lines, [&] {
        doc.zoom = doc.zoom == 150 ? 149 : 150;  // a new key each round: every line is measured again
        long sum = 0;
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            const TPar* par = doc.GetPar(i);
            for (int k = 0; k < par->GetLineCount(); ++k) sum += par->GetLine(k)->GetCharX(par->GetLine(k)->CharCount);
        }
        gBenchSink = static_cast<uintptr_t>(sum);
    });
}

}  // namespace

VELMORAN_BENCH_GROUP("lines", RunLineBenchmarks);
