// Benchmarks of the view features on a document of about 1,000 pages (11,400 paragraphs of 56 words, no
// layout needed): the idle search for the instances of a selected word through the whole text, the rebuild of
// the collapsed spans with a collapsed heading every ten paragraphs, and the span question layout asks of every
// paragraph.
#include <cstdio>
#include <string>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "layout/view/CollapsedOutline.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/view/SelInstances.h"

namespace {

constexpr int kViewParagraphs = 11400;

void BuildViewDocument(TDoc& doc) {
    docbench::TProseOptions options;
    options.paragraphs = kViewParagraphs;
    options.wordsPerParagraph = 56;
    docbench::BuildProse(doc, options);
    for (const char* word : {"harbour", "the"}) {
        auto* par = new TPar(&doc);
        par->AppendText(word);
        par->AppendParEnd();
        doc.AppendPar(par);
    }
}

int InstanceCount(TDoc& doc) {
    const TCompoundFragment* list = doc.View().SelInstances;
    return IsFragmentEmpty(list) ? 0 : list->GetCount();
}

// The selection is a paragraph of its own after the prose, a word of the prose's own eighty.
void BenchInstanceSearch(TDoc& doc) {
    const int32_t last = doc.GetParCount() - 1;
    for (int32_t p : {last - 1, last}) {
        const int32_t length = doc.GetParLength(p) - 1;
        doc.Select(p, 0, p, length);
        std::string word;
        TWordRec whole{doc.Selection->GetRange(0)->StartPos, length};
        doc.GetPlainText(whole, word);
        const std::string name = "Instances: search of \"" + word + "\" through the whole text";
        Bench(name.c_str(), 1, [&] {
            FindSelInstances(doc);
            while (SearchSelInstancesSlice(doc, 0xFFFFFFFFu)) {
            }
        });
        std::printf("  (%d instances)\n", InstanceCount(doc));
    }
}

void BenchSpans(TDoc& doc) {
    const int32_t last = doc.GetStoryLastPar(stMain);
    for (int32_t p = 0; p <= last; ++p) {
        TPar* par = doc.GetPar(p);
        par->Format.OutlineLevel = p % 10 == 0 ? 0 : 9;
        par->Format.Collapsed = p % 10 == 0 ? 1 : 0;
    }
    const long rebuilds = 50;
    Bench("Outline: spans rebuilt over the whole text", rebuilds, [&] {
        uintptr_t spans = 0;
        for (long i = 0; i < rebuilds; ++i) {
            MarkCollapsedSpansDirty(doc);
            spans += static_cast<uintptr_t>(GetCollapsedRangeCount(doc));
        }
        gBenchSink = spans;
    });
    const auto spanOfPar = Answers<TModelLayoutServices>().collapsedSpanOfPar;
    Bench("Outline: the span question for every paragraph", last + 1, [&] {
        int32_t first = 0, end = 0;
        uintptr_t hidden = 0;
        for (int32_t p = 0; p <= last; ++p) hidden += spanOfPar(doc, p, first, end) ? 1 : 0;
        gBenchSink = hidden;
    });
    std::printf("  (%d spans)\n", GetCollapsedRangeCount(doc));
}

void RunViewFeatureBenchmarks() {
    InitLayoutEngine();
    TDoc doc(true);
    BuildViewDocument(doc);
    BenchInstanceSearch(doc);
    BenchSpans(doc);
}

}  // namespace

VELMORAN_BENCH_GROUP("features", RunViewFeatureBenchmarks);
