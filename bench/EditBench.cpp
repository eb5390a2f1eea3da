// Benchmarks of editing through the dispatcher on a document of about 1,000 Letter pages: 10,000 characters typed
// one by one into a paragraph on page 500 as the window's character handler types them (the typing command, then
// the step's undo marks), each timed alone; undoing and redoing all of them; the memory the undo list holds per
// typed character; a paragraph break typed there and the character after it; the same typing with the repaint
// into the off-screen bitmap, for comparison; and a selection of 500 pages deleted as the Delete key deletes it,
// with its undo and redo.
//
// Each typed character is one committed operation with its relayout and end-of-command processing (pagination
// from the dirty page, caret, scrolling). The view is a window of 840 x 1000 pixels that follows the caret; the
// repaint is left out (painting has its own benchmarks) but in the comparison. Nothing paginates in the
// background meanwhile, so the pages after the ones a pagination reaches stay dropped, as while a user types.
//
// Three rounds run the same work, each on a document built afresh, fully paginated and with its fields indexed, as
// the interface refresh after opening a document leaves it. A character's time is the best of its three (the
// work per character is the same each round; the scheduler's pauses are not), every other time the best of three.
// Undo memory is the counting heap's bytes that freeing the undo list gives back, the pools emptied on both sides
// (each block's 16-byte header and the allocator's rounding come on top).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "PageParagraphs.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditingEngine.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/Operation.h"
#include "foundation/runtime/Heap.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr int kTypedChars = 10000;
constexpr int kPaintedChars = 1000;
constexpr int32_t kTypingPage = 499;                           // page 500
constexpr int32_t kPaintedTypingPage = 299;                    // page 300, away from the typed paragraph
constexpr int32_t kDeleteFromPage = 249, kDeleteToPage = 749;  // 500 pages

// The characters and the paragraph structure, enough to tell whether an undo gave the document back.
uint64_t TextDigest(const TDoc& doc) {
    uint64_t h = 1469598103934665603ull;
    for (int32_t i = 0; i < doc.GetParCount(); ++i) {
        const TPar* par = doc.GetPar(i);
        for (int32_t c = 0; c < par->GetCharCount(); ++c) h = (h ^ par->GetCharClass(c)) * 1099511628211ull;
        h = (h ^ 0x1FF) * 1099511628211ull;
    }
    return h;
}

// What the window's character handler does for one typed character.
void TypeChar(TDoc& doc, char c) {
    TMemory text;
    text.AppendByte(static_cast<uint8_t>(c));
    RunOperation(doc, TTypeTextArgs{.text = &text});
    MarkTypingStep(doc, static_cast<uint8_t>(c), ogTyping);
}

std::string ProseToType(size_t length) {
    static const char* const kSentences[] = {
        "The lantern by the river was lit every evening at the same quiet hour, whatever the weather. ",
        "She kept the letters in the orchard house and read them again each morning. ",
        "Many of them would remember the harbour at midnight, and the distance they had come. ",
        "Then the garden was still, and nobody said what all of them knew. "};
    std::string text;
    for (size_t i = 0; text.size() < length; ++i) text += kSentences[i % 4];
    text.resize(length);
    return text;
}

// A paragraph whose lines all stand on the page, and the caret after the word in its middle, in view.
bool PlaceCaretOnPage(TDoc& doc, int32_t pageIndex) {
    TPar* target = docbench::ParWhollyOnPage(doc, pageIndex);
    if (!target) return false;
    int32_t at = target->GetCharCount() / 2;
    while (at < target->GetCharCount() - 1 && target->GetCharClass(at - 1) != ' ') ++at;
    doc.MoveCaretTo(target->Index, at, 0, cpfClearSelection);
    doc.ScrollCaretIntoView(smPlain);
    return true;
}

double Percentile(const std::vector<double>& sorted, double p) {
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
    return sorted[i];
}

// What freeing the operations up to the current one gives back to the heap.
int64_t UndoListBytes(TDoc& doc) {
    TrimLayoutPools();
    const int64_t before = HeapAllocatedBytes();
    doc.ClearUndo();
    TrimLayoutPools();
    return before - HeapAllocatedBytes();
}

std::vector<double> TypeTimed(TDoc& doc, const std::string& text) {
    std::vector<double> micros;
    micros.reserve(text.size());
    for (char c : text) {
        const double t0 = Seconds();
        TypeChar(doc, c);
        micros.push_back((Seconds() - t0) * 1e6);
    }
    return micros;
}

// One round's figures and checks; every round does the same work on a document built the same way.
struct TRound {
    std::vector<double> typed, painted;  // microseconds per character, in typing order
    double undoAll = 0, redoAll = 0, enter = 0, afterEnter = 0;                          // milliseconds
    double deletion = 0, deletionUndo = 0, deletionRedo = 0;
    int64_t typingBytes = 0, deletionBytes = 0;
    bool placed = false, undone = false, redone = false;
    bool hasPages = false, deletionUndone = false, deletionRedone = false;
    int32_t lengthBefore = 0, lengthAfter = 0, linesAfter = 0, pagesAfterTyping = 0;
    int32_t deletedPars = 0, pagesBeforeDeletion = 0, pagesAfterDeletion = 0, pagesAfterUndo = 0;
};

void TypeAndUndo(TDoc& doc, TRound& round) {
    round.placed = PlaceCaretOnPage(doc, kTypingPage);
    if (!round.placed) return;
    const int32_t typedPar = doc.CaretPos.ParIndex;
    round.lengthBefore = doc.GetPar(typedPar)->GetCharCount();
    const uint64_t before = TextDigest(doc);
    round.typed = TypeTimed(doc, ProseToType(kTypedChars));
    const uint64_t after = TextDigest(doc);
    round.lengthAfter = doc.GetPar(typedPar)->GetCharCount();
    round.linesAfter = doc.GetPar(typedPar)->GetLineCount();
    round.pagesAfterTyping = doc.GetPageCount();
    round.undoAll = TimeOnce([&] { doc.UndoAll(); });
    round.undone = TextDigest(doc) == before;
    round.redoAll = TimeOnce([&] { doc.RedoAll(); });
    round.redone = TextDigest(doc) == after;
    round.typingBytes = UndoListBytes(doc);
    // A paragraph break typed, then a character: the break adds a paragraph, which sends the next field lookup
    // through every paragraph of the document.
    const std::vector<double> enter = TypeTimed(doc, "\rx");
    round.enter = enter[0] / 1e3;
    round.afterEnter = enter[1] / 1e3;
    doc.UndoAll();
    doc.ClearUndo();
}

// The same typing, on page 300 (away from the typed paragraph), with the repaint into the off-screen bitmap.
void TypeWithPaint(TDoc& doc, const TModelLayoutServices& painting, TRound& round) {
    const TModelLayoutServices quiet = Install<TModelLayoutServices>(painting);
    doc.PaginateToEnd();
    if (PlaceCaretOnPage(doc, kPaintedTypingPage)) {
        round.painted = TypeTimed(doc, ProseToType(kPaintedChars));
        doc.UndoAll();
    }
    doc.ClearUndo();
    Install<TModelLayoutServices>(quiet);
}

// From the first line of page 250 to the first line of page 750, selected with the view on its end, and deleted
// through the dispatcher as the Delete key deletes a selection: the pages from 249 to the end are laid out again.
void DeletePages(TDoc& doc, TRound& round) {
    doc.PaginateToEnd();
    const TPage* fromPage = doc.GetPage(kDeleteFromPage);
    const TPage* toPage = doc.GetPage(kDeleteToPage);
    const TLine* from = fromPage ? fromPage->GetFirstLine(StorySetOf(stMain)) : nullptr;
    const TLine* to = toPage ? toPage->GetFirstLine(StorySetOf(stMain)) : nullptr;
    round.hasPages = from && to;
    if (!round.hasPages) return;
    round.pagesBeforeDeletion = doc.GetPageCount();
    round.deletedPars = to->Par->Index - from->Par->Index;
    const uint64_t before = TextDigest(doc);
    const int32_t toPar = to->Par->Index, toChar = to->FirstChar;
    doc.Select(from->Par->Index, from->FirstChar, toPar, toChar, slReplace);
    doc.MoveCaretTo(toPar, toChar, 0, 0);  // the caret, and the view, on the selection's end
    doc.ScrollCaretIntoView(smPlain);
    const TDocPosRec start = doc.Selection->GetRange(0)->StartPos, end = doc.Selection->GetRange(0)->EndPos;
    const TDeleteTextArgs deletion{.ranges = doc.Selection, .start = &start, .end = &end, .flags = dfFinalParRules};
    round.deletion = TimeOnce([&] { RunOperation(doc, deletion); });
    const uint64_t deleted = TextDigest(doc);
    round.pagesAfterDeletion = doc.GetPageCount();
    round.deletionUndo = TimeOnce([&] { doc.Undo(true); });
    round.deletionUndone = TextDigest(doc) == before;
    round.pagesAfterUndo = doc.GetPageCount();
    round.deletionRedo = TimeOnce([&] { doc.Redo(); });
    round.deletionRedone = TextDigest(doc) == deleted;
    round.deletionBytes = UndoListBytes(doc);
}

TRound RunEditRound(const TModelLayoutServices& painting, bool describe) {
    TRound round;
    TDoc doc(true);
    doc.SetStateFlag(sfHeadless, false);  // a headless document keeps no undo list
    docbench::BuildLongDocument(doc, kThousandPageParagraphs);
    doc.PaginateToEnd();
    doc.ReindexFields();
    if (describe)
        std::printf("  (%d paragraphs on %d pages; window %d x %d)\n", doc.GetParCount(), doc.GetPageCount(),
                    kBenchClientWidth, kBenchClientHeight);
    TypeAndUndo(doc, round);
    TypeWithPaint(doc, painting, round);
    DeletePages(doc, round);
    doc.ClearPages();
    return round;
}

// Each character's best time over the rounds.
std::vector<double> BestPerCharacter(const std::vector<TRound>& rounds, std::vector<double> TRound::*times) {
    std::vector<double> best = rounds[0].*times;
    for (const TRound& r : rounds)
        for (size_t i = 0; i < best.size() && i < (r.*times).size(); ++i) best[i] = std::min(best[i], (r.*times)[i]);
    return best;
}

double BestOf(const std::vector<TRound>& rounds, double TRound::*figure) {
    double best = rounds[0].*figure;
    for (const TRound& r : rounds) best = std::min(best, r.*figure);
    return best;
}

void ReportTyping(const char* what, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const double total = std::accumulate(micros.begin(), micros.end(), 0.0);
    std::printf("%-52s %10zu ops %9.1f ms\n", what, micros.size(), total / 1e3);
    std::printf("  (per character: median %.1f us, 99 %% %.1f us, 99.9 %% %.1f us, worst %.1f us, mean %.1f us)\n",
                micros[micros.size() / 2], Percentile(micros, 0.99), Percentile(micros, 0.999), micros.back(),
                total / static_cast<double>(micros.size()));
    NoteFigure((std::string(what) + ", median per character").c_str(), micros[micros.size() / 2] / 1e3);
}

void ReportOnce(const char* name, double ms) {
    std::printf("%-52s %10d op  %9.1f ms\n", name, 1, ms);
    NoteFigure(name, ms);
}

const char* YesNo(bool b) {
    return b ? "yes" : "NO";
}

void RunEditBenchmarks() {
    InitEditingEngine();
    const TLayoutWindowServices saved = Answers<TLayoutWindowServices>();
    TLayoutWindowServices view = saved;
    view.clientSize = BenchClient;
    Install<TLayoutWindowServices>(view);
    const TModelLayoutServices painting = Answers<TModelLayoutServices>();
    TModelLayoutServices quiet = painting;
    quiet.paint = nullptr;
    Install<TModelLayoutServices>(quiet);
    std::vector<TRound> rounds;
    for (int i = 0; i < 3; ++i) rounds.push_back(RunEditRound(painting, i == 0));
    Install<TModelLayoutServices>(painting);
    Install<TLayoutWindowServices>(saved);

    const TRound& r = rounds.back();
    if (!r.placed) {
        std::printf("  (no paragraph to type into on page 500)\n");
        return;
    }
    ReportTyping("Edit: type a character on page 500", BestPerCharacter(rounds, &TRound::typed));
    std::printf("  (the paragraph grew from %d to %d characters, %d lines; %d pages laid out after the typing)\n",
                r.lengthBefore, r.lengthAfter, r.linesAfter, r.pagesAfterTyping);
    ReportOnce("Edit: undo all the typed characters", BestOf(rounds, &TRound::undoAll));
    ReportOnce("Edit: redo all the typed characters", BestOf(rounds, &TRound::redoAll));
    std::printf("  (the text given back by undo: %s; by redo: %s)\n", YesNo(r.undone), YesNo(r.redone));
    std::printf("  (undo memory: %.1f KB for %d operations, %.1f bytes per typed character)\n",
                static_cast<double>(r.typingBytes) / 1024.0, kTypedChars,
                static_cast<double>(r.typingBytes) / static_cast<double>(kTypedChars));
    ReportOnce("Edit: a paragraph break typed there", BestOf(rounds, &TRound::enter));
    ReportOnce("Edit: the first character after it", BestOf(rounds, &TRound::afterEnter));
    ReportTyping("Edit: type a character, repainted into the bitmap", BestPerCharacter(rounds, &TRound::painted));
    if (!r.hasPages) {
        std::printf("  (the document has no pages 250 and 750)\n");
        return;
    }
    ReportOnce("Edit: delete a selection of 500 pages", BestOf(rounds, &TRound::deletion));
    std::printf("  (%d paragraphs deleted; %d pages laid out after it, %d before)\n", r.deletedPars,
                r.pagesAfterDeletion, r.pagesBeforeDeletion);
    ReportOnce("Edit: undo the deletion of 500 pages", BestOf(rounds, &TRound::deletionUndo));
    std::printf("  (the text given back: %s; %d pages laid out)\n", YesNo(r.deletionUndone), r.pagesAfterUndo);
    ReportOnce("Edit: redo the deletion of 500 pages", BestOf(rounds, &TRound::deletionRedo));
    std::printf("  (deleted again by redo: %s; the deletion's undo memory: %.1f MB)\n", YesNo(r.deletionRedone),
                static_cast<double>(r.deletionBytes) / (1024.0 * 1024.0));
    std::fflush(stdout);
}

}  // namespace

VELMORAN_BENCH_GROUP("edit", RunEditBenchmarks);
