// Benchmark of one typing command end to end on a document of about 1,000 Letter pages: the command manager's
// ExecuteCommand with the identifier of a character or of Enter, through the enabled test (its state snapshot
// refilled, since every command before changed the document), the Edit executor and its procedure, the dispatcher's
// operation with relayout and end-of-command processing, up to the document changed. Each character is typed in
// the middle of a paragraph of its own from page 500 of the editing benchmark's long document on (a keystroke
// where the user clicked), beside the Edit executor called directly and the dispatcher's typing operation alone,
// which show what the manager and the executor add; then Enter the same way in the last thousand paragraphs. The window of 840 x 1000
// pixels follows the caret; nothing repaints. Each command is timed alone; three rounds on a fresh document, each
// command's best.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "PageParagraphs.h"
#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "foundation/CommandIds.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "document/services/DocServices.h"
#include "commands/executors/EditCommands.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditingEngine.h"
#include "editing/undo/UndoHistory.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr int kKeystrokes = 1500;  // of each way, in 4,500 paragraphs from page 500 on
constexpr int kEnters = 500;       // of each way, in the last 1,000 paragraphs
constexpr int32_t kTypingPage = 499;
constexpr int32_t kCharacterCommand = kCmdFirstInsertCharacter + 13;  // an apostrophe, typed as a character

TDoc* gDoc = nullptr;

struct TRound {
    std::vector<double> characters, enters;  // microseconds per command
    std::vector<double> direct, raw, fills;  // the executor alone; the dispatcher's operation; the snapshot
    std::vector<double> rawEnters;           // Enter as the dispatcher's typing operation alone
    int32_t pages = 0;
    bool placed = false, changed = false;
};

std::vector<double> TimeCommands(TDoc& doc, int32_t id, int count) {
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int32_t before = doc.UndoHistory().Index();
        micros.push_back(TimeOnce([&] { CommandManager().ExecuteCommand(id); }) * 1e3);
        if (doc.UndoHistory().Index() == before) micros.back() = -1;  // nothing changed: reported below
    }
    return micros;
}

TRound RunRound(bool describe) {
    TRound round;
    TDoc doc(true);
    doc.SetStateFlag(sfHeadless, false);
    docbench::BuildLongDocument(doc, kThousandPageParagraphs);
    doc.PaginateToEnd();
    doc.ReindexFields();
    round.pages = doc.GetPageCount();
    if (describe) std::printf("  (%d paragraphs on %d pages)\n", doc.GetParCount(), doc.GetPageCount());
    TPar* target = docbench::ParWhollyOnPage(doc, kTypingPage);
    if (!target) return round;
    doc.MoveCaretTo(target->Index, target->GetCharCount() / 2, 0, cpfClearSelection);
    doc.ScrollCaretIntoView(smPlain);
    round.placed = true;
    gDoc = &doc;
    InvalidateCommandContext();
    // A keystroke each in a paragraph of its own, from page 500 on, the caret placed (untimed) mid-paragraph and
    // scrolled into view; the three ways of typing take turns, so they meet the same paragraphs.
    const int32_t first = target->Index;
    auto place = [&](int i) {
        TPar* par = doc.GetPar(first + i);
        doc.MoveCaretTo(par->Index, par->GetCharCount() / 2, 0, cpfClearSelection);
        doc.ScrollCaretIntoView(smPlain);
    };
    for (int i = 0; i < 3 * kKeystrokes && first + i + 2 < doc.GetParCount(); i += 3) {
        place(i);
        round.characters.push_back(TimeCommands(doc, kCharacterCommand, 1)[0]);
        place(i + 1);
        round.direct.push_back(TimeOnce([&] { ExecuteEditCommand(kCharacterCommand, nullptr); }) * 1e3);
        place(i + 2);
        round.raw.push_back(TimeOnce([&] {
            TMemory text;
            text.AppendByte('\'');
            RunOperation(doc, TTypeTextArgs{.text = &text});
        }) * 1e3);
        TCommandContext context;
        round.fills.push_back(TimeOnce([&] { FillCommandContext(context); }) * 1e3);
    }
    // Enter the same way, from the document's end back towards page 500, so the paragraphs it adds never move
    // the ones still to come; the command and the bare operation take turns.
    for (int i = 0; i < 2 * kEnters; i += 2) {
        const int32_t par = doc.GetParCount() - 1 - i;
        if (par - 1 <= first) break;
        place(par - first);
        round.enters.push_back(TimeCommands(doc, kCmdInsertParagraphEndMark, 1)[0]);
        place(par - 1 - first);
        round.rawEnters.push_back(TimeOnce([&] {
            TMemory text;
            text.AppendByte('\r');
            RunOperation(doc, TTypeTextArgs{.text = &text});
        }) * 1e3);
    }
    round.changed = std::none_of(round.characters.begin(), round.characters.end(), [](double t) { return t < 0; }) &&
                    std::none_of(round.enters.begin(), round.enters.end(), [](double t) { return t < 0; });
    gDoc = nullptr;
    InvalidateCommandContext();
    doc.ClearPages();
    return round;
}

std::vector<double> Best(const std::vector<TRound>& rounds, std::vector<double> TRound::*times) {
    std::vector<double> best = rounds[0].*times;
    for (const TRound& r : rounds)
        for (size_t i = 0; i < best.size() && i < (r.*times).size(); ++i) best[i] = std::min(best[i], (r.*times)[i]);
    return best;
}

void ReportTyping(const char* what, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const double total = std::accumulate(micros.begin(), micros.end(), 0.0);
    std::printf("%-52s %10zu ops %9.1f ms\n", what, micros.size(), total / 1e3);
    std::printf("  (per command: median %.1f us, 90 %% %.1f us, 99 %% %.1f us, worst %.1f us, mean %.1f us)\n",
                micros[micros.size() / 2], micros[micros.size() * 9 / 10], micros[micros.size() * 99 / 100],
                micros.back(), total / static_cast<double>(micros.size()));
}

void RunCommandTypingBenchmarks() {
    InitEditingEngine();
    const TQuietBenchView quietView;
    TCommandServices shell;
    TDocShellServices activeAnswer = Answers<TDocShellServices>();
    activeAnswer.activeDoc = [] { return gDoc; };
    const TDocShellServices savedActiveAnswer = Install<TDocShellServices>(activeAnswer);
    const TCommandServices savedShell = Install<TCommandServices>(shell);
    InstallCommandExecutors();
    std::vector<TRound> rounds;
    for (int i = 0; i < 3; ++i) rounds.push_back(RunRound(i == 0));
    Install<TCommandServices>(savedShell);
    Install<TDocShellServices>(savedActiveAnswer);
    for (const TRound& r : rounds)
        if (!r.placed || !r.changed) std::printf("  (a round found no paragraph on page 500 or a command changed nothing)\n");
    ReportTyping("ExecuteCommand(3013), a character, page 500", Best(rounds, &TRound::characters));
    ReportTyping("ExecuteCommand(3000), Enter, pages 880 to 1000", Best(rounds, &TRound::enters));
    ReportTyping("  the dispatcher's Enter alone", Best(rounds, &TRound::rawEnters));
    ReportTyping("  the Edit executor alone, a character", Best(rounds, &TRound::direct));
    ReportTyping("  the dispatcher's typing operation alone", Best(rounds, &TRound::raw));
    ReportTyping("  the state snapshot filled alone", Best(rounds, &TRound::fills));
}

}  // namespace

VELMORAN_BENCH_GROUP("cmdtyping", RunCommandTypingBenchmarks);
