// Benchmarks of the document's queries over a long document: common formats of a selection, word and sentence
// scans, the text of ranges.
#include <cstdio>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "layout/LayoutEngine.h"

namespace {

// Every word of every paragraph, by word starts; the number of words found.
long ScanWords(TDoc& doc) {
    long words = 0;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const int32_t mark = doc.GetPar(i)->GetCharCount() - 1;
        TDocPosRec pos{};
        SetDocPos(i, 0, pos);
        while (pos.ParIndex == i && pos.CharIndex < mark) {
            TWordRec word;
            doc.GetWordAt(pos, word);
            if (word.Length > 0) ++words;
            TDocPosRec next;
            doc.FindNextWordStart(pos, next);
            if (next.ParIndex == i && next.CharIndex <= pos.CharIndex) break;
            pos = next;
        }
    }
    return words;
}

void RunDocumentQueryBenchmarks() {
    InitLayoutEngine();
    const docbench::TProseOptions options;  // 10,000 paragraphs
    TDoc doc(true);
    docbench::BuildProse(doc, options);
    for (int32_t i = 0; i < doc.GetParCount(); ++i) doc.GetPar(i)->NormalizeContent();
    const long chars = CountChars(doc);
    const long pars = doc.GetParCount();
    TDocRangeRec whole;
    doc.GetWholeRange(whole);

    Bench("Doc: common char format, whole document (per char)", chars, [&] {
        TCharFormatRec f;
        doc.GetCommonCharFormat(nullptr, whole, f);
        gBenchSink = static_cast<uintptr_t>(f[cpBold]);
    });
    {
        TDoc small(true);
        docbench::TProseOptions tenth = options;
        tenth.paragraphs = options.paragraphs / 10;
        docbench::BuildProse(small, tenth);
        TDocRangeRec smallWhole;
        small.GetWholeRange(smallWhole);
        Bench("Doc: common char format, 1,000 paragraphs (per char)", CountChars(small), [&] {
            TCharFormatRec f;
            small.GetCommonCharFormat(nullptr, smallWhole, f);
            gBenchSink = static_cast<uintptr_t>(f[cpBold]);
        });
    }
    Bench("Doc: common par format, whole document (per par)", pars, [&] {
        TParFormatRec f;
        doc.GetCommonParFormat(nullptr, whole, f);
        gBenchSink = static_cast<uintptr_t>(f.Alignment);
    });
    const long words = ScanWords(doc);
    Bench("Doc: word scan, word at + next start (per word)", words, [&] { gBenchSink = ScanWords(doc); });
    std::printf("  (%ld paragraphs, %ld characters, %ld words)\n", pars, chars, words);
    Bench("Doc: sentence start at every word start (per word)", words, [&] {
        long starts = 0;
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            const int32_t mark = doc.GetPar(i)->GetCharCount() - 1;
            TDocPosRec pos{};
            SetDocPos(i, 0, pos);
            while (pos.ParIndex == i && pos.CharIndex < mark) {
                if (doc.IsSentenceStart(pos)) ++starts;
                TDocPosRec next;
                doc.FindNextWordStart(pos, next);
                pos = next;
            }
        }
        gBenchSink = static_cast<uintptr_t>(starts);
    });
    Bench("Doc: sentence range of every paragraph start (per par)", pars, [&] {
        long length = 0;
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            TDocPosRec pos{};
            SetDocPos(i, 0, pos);
            TDocRangeRec sentence;
            doc.GetSentenceRange(pos, sentence);
            length += sentence.EndPos.CharIndex - sentence.StartPos.CharIndex;
        }
        gBenchSink = static_cast<uintptr_t>(length);
    });
    Bench("Doc: UTF-16 text of the whole document (per char)", chars, [&] {
        std::wstring text;
        doc.GetRangeTextW(whole, 0, text);
        gBenchSink = text.size();
    });
    Bench("Doc: format at every 16th position, adjusted (per query)", chars / 16, [&] {
        TCharFormatRec f;
        long sum = 0;
        for (int32_t i = 0; i < doc.GetParCount(); ++i)
            for (int32_t c = 0; c < doc.GetPar(i)->GetCharCount(); c += 16) {
                doc.GetCharFormatInPar(i, c, f);
                sum += f[cpBold];
            }
        gBenchSink = static_cast<uintptr_t>(sum);
    });
}

}  // namespace

VELMORAN_BENCH_GROUP("document-queries", RunDocumentQueryBenchmarks);
