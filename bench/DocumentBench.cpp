// Benchmarks of the document model: building a long document and normalising its paragraphs.
#include <cstdio>
#include <vector>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "foundation/runtime/Memory.h"
#include "layout/LayoutEngine.h"

namespace {

void RunDocumentBenchmarks() {
    InitLayoutEngine();
    const docbench::TProseOptions options;  // 10,000 paragraphs
    const long pars = options.paragraphs;
    Bench("Doc: build 10,000 paragraphs of prose (per par)", pars, [&] {
        TDoc doc(true);
        docbench::BuildProse(doc, options);
        gBenchSink = static_cast<uintptr_t>(doc.GetParCount());
    });

    TDoc doc(true);
    docbench::BuildProse(doc, options);
    std::vector<TMemory> raw(static_cast<size_t>(doc.GetParCount()));
    long chars = 0, bytes = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        raw[static_cast<size_t>(i)].Assign(doc.GetPar(i)->Content);
        chars += doc.GetPar(i)->GetCharCount();
        bytes += doc.GetPar(i)->Content.Length();
    }
    std::printf("  (%ld paragraphs, %ld characters, %ld stream bytes)\n", pars, chars, bytes);
    Bench("Doc: restore raw streams only (baseline)", pars, [&] {
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            TPar* par = doc.GetPar(i);
            par->Content.Assign(raw[static_cast<size_t>(i)]);
            par->ContentChanged();
        }
    });
    Bench("Doc: restore + normalise every paragraph", pars, [&] {
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            TPar* par = doc.GetPar(i);
            par->Content.Assign(raw[static_cast<size_t>(i)]);
            par->ContentChanged();
            par->NormalizeContent();
        }
    });
    Bench("Doc: normalise every paragraph (already canonical)", pars, [&] {
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            TPar* par = doc.GetPar(i);
            par->ContentChanged();
            par->NormalizeContent();
        }
    });
    Bench("Doc: format at every 16th position (all paragraphs)", chars / 16, [&] {
        TCharFormatRec f;
        long sum = 0;
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            const TPar* par = doc.GetPar(i);
            for (int32_t c = 0; c < par->GetCharCount(); c += 16) {
                par->GetFormatAtPos(c, f);
                sum += f[cpBold];
            }
        }
        gBenchSink = static_cast<uintptr_t>(sum);
    });
}

}  // namespace

VELMORAN_BENCH_GROUP("document", RunDocumentBenchmarks);
