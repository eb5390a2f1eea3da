// Benchmark of AutoCorrect as you type on a document of about 1,000 Letter pages: a letter and a space typed
// mid-paragraph from page 500 on, the space followed by the AutoCorrect operation (code 25) as the document
// window runs it, beside the same two characters typed without it; then a misspelling typed and corrected. Each
// sample is one paragraph of its own, the two ways taking turns; three rounds on a fresh document, each sample's
// best. The window of 840 x 1000 pixels follows the caret; nothing repaints. Then the document-wide AutoCorrect over
// about 100 pages, every change accepted ("AutoCorrect All" at the first question).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "PageParagraphs.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/services/ModelLayoutServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditingEngine.h"
#include "editing/autocorrect/AutoCorrectDocument.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/Memory.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"

namespace {

constexpr int kSamples = 1000;      // of each way
constexpr int32_t kTypingPage = 499;
constexpr int kDocumentWideParagraphs = kThousandPageParagraphs / 10;  // about 100 pages

struct TWritingRound {
    std::vector<double> plain, corrected, misspelt;  // microseconds per sample
    bool placed = false;
};

void Type(TDoc& doc, const char* text) {
    for (; *text; ++text) {
        TMemory one;
        one.AppendByte(static_cast<uint8_t>(*text));
        RunOperation(doc, TTypeTextArgs{.text = &one});
    }
}

// The space just typed, corrected as the document window asks: the place it went in.
void AutoCorrectLastSpace(TDoc& doc) {
    TDocPosRec typedAt = doc.CaretPos;
    --typedAt.CharIndex;
    RunOperation(doc, TAutoCorrectTypedArgs{.ch = ' ', .pos = &typedAt});
}

TWritingRound RunWritingRound(bool describe) {
    TWritingRound round;
    TDoc doc(true);
    doc.SetStateFlag(sfHeadless, false);
    docbench::BuildLongDocument(doc, kThousandPageParagraphs);
    doc.PaginateToEnd();
    if (describe) std::printf("  (%d paragraphs on %d pages)\n", doc.GetParCount(), doc.GetPageCount());
    TPar* target = docbench::ParWhollyOnPage(doc, kTypingPage);
    if (!target) return round;
    round.placed = true;
    const int32_t first = target->Index;
    auto place = [&](int i) {
        TPar* par = doc.GetPar(first + i);
        doc.MoveCaretTo(par->Index, par->GetCharCount() / 2, 0, cpfClearSelection);
        doc.ScrollCaretIntoView(smPlain);
    };
    for (int i = 0; i < 3 * kSamples && first + i + 2 < doc.GetParCount(); i += 3) {
        place(i);
        round.plain.push_back(TimeOnce([&] { Type(doc, "x "); }) * 1e3);
        place(i + 1);
        round.corrected.push_back(TimeOnce([&] {
            Type(doc, "x ");
            AutoCorrectLastSpace(doc);
        }) * 1e3);
        place(i + 2);
        round.misspelt.push_back(TimeOnce([&] {
            Type(doc, " teh ");
            AutoCorrectLastSpace(doc);
        }) * 1e3);
    }
    doc.ClearPages();
    return round;
}

// Paragraphs per second of the document-wide run, every change accepted without a window.
double DocumentWideRate(int32_t& changes) {
    TDoc doc(true);
    doc.SetStateFlag(sfHeadless, false);
    docbench::BuildLongDocument(doc, kDocumentWideParagraphs);
    doc.PaginateToEnd();
    const TSeamScope<TAutocorrectQuestionServices> accept(
        {[](const std::wstring&, const std::wstring&, int32_t) -> uint8_t { return caAutoCorrectAll; }});
    const TSeamScope<TAskUserServices> noBox({[](const std::string&, TMsgKind, uint16_t) { return int(mrOK); }});
    const double seconds = TimeOnce([&] { changes = AutoCorrectDocument(doc); }) / 1e3;
    const int32_t paragraphs = doc.GetParCount();
    doc.ClearPages();
    return seconds > 0 ? paragraphs / seconds : 0;
}

std::vector<double> BestOfWritingRounds(const std::vector<TWritingRound>& rounds,
                                        std::vector<double> TWritingRound::*times) {
    std::vector<double> best = rounds[0].*times;
    for (const TWritingRound& r : rounds)
        for (size_t i = 0; i < best.size() && i < (r.*times).size(); ++i) best[i] = std::min(best[i], (r.*times)[i]);
    return best;
}

void RunWritingToolsBenchmarks() {
    InitEditingEngine();
    const TQuietBenchView quietView;
    const bool ownManager = AutocorrectManager() == nullptr;
    if (ownManager) CreateAutocorrectManager(nullptr);
    std::vector<TWritingRound> rounds;
    for (int i = 0; i < 3; ++i) rounds.push_back(RunWritingRound(i == 0));
    int32_t changes = 0;
    const double rate = DocumentWideRate(changes);
    if (ownManager) FreeAutocorrectManager();
    for (const TWritingRound& r : rounds)
        if (!r.placed) std::printf("  (a round found no paragraph on page 500)\n");
    const double plain = Median(BestOfWritingRounds(rounds, &TWritingRound::plain));
    const double corrected = Median(BestOfWritingRounds(rounds, &TWritingRound::corrected));
    const double misspelt = Median(BestOfWritingRounds(rounds, &TWritingRound::misspelt));
    std::printf("%-60s %9.1f us\n", "a letter and a space typed, page 500 (median)", plain);
    std::printf("%-60s %9.1f us\n", "  the same with AutoCorrect after the space (median)", corrected);
    std::printf("%-60s %9.1f us\n", "  AutoCorrect's share (target under 100 us)", corrected - plain);
    std::printf("%-60s %9.1f us\n", "\" teh \" typed and corrected to \" the \" (median)", misspelt);
    std::printf("%-60s %9.0f par/s\n", "document-wide AutoCorrect, about 100 pages, all accepted", rate);
    std::printf("  (%d changes made)\n", changes);
    NoteFigure("autocorrect after a typed space, share of the median", (corrected - plain) / 1e3);
}

}  // namespace

VELMORAN_BENCH_GROUP("writingtools", RunWritingToolsBenchmarks);
