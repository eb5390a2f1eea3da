// Benchmarks of the clipboard: copying a selection of about 100 Letter pages (the copy's scratch bank, the rich
// text and the Unicode text put on the system clipboard) and pasting that rich text into an empty document; then
// about 1 MB of RTF pasted on page 500 of 1,000 pages, whole and stage by stage (the source parsed into the
// scratch document, turned into this document's fragment and inserted as one record, the step ended with its
// relayout), against opening the same RTF as a document.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/paste/Paste.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocFormat.h"
#include "formats/FormatsEngine.h"
#include "foundation/Seam.h"
#include "foundation/runtime/Memory.h"
#include "layout/LayoutEngine.h"
#include "layout/view/DocView.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/ClipboardService.h"

namespace {

// About 100 Letter pages of the long document.
constexpr int kClipboardParagraphs = 1156;

// The paste's stages, told apart by the calls it makes on its way through the command: the source opened
// (parse), the content record inserted (the drop-cap check after it), the routine done (the command manager told
// the target is gone) and the step ended (its relayout and commit).
struct TPasteClock {
    double Start = 0, ParseStart = 0, ParseEnd = 0, Inserted = 0, RoutineEnd = 0;
};
TPasteClock gPasteClock;
TPasteServices gTimedPaste;
TDispatchServices gTimedDispatch;
TEditPrimitiveServices gTimedPrimitives;

bool TimedOpenMemory(TDoc& doc, const uint8_t* data, int32_t length, int32_t formatId, int32_t& parCount) {
    gPasteClock.ParseStart = Seconds();
    const bool ok = gTimedPaste.openMemory(doc, data, length, formatId, parCount);
    gPasteClock.ParseEnd = Seconds();
    return ok;
}

void TimedPasteTarget(TDoc* doc) {
    if (!doc) gPasteClock.RoutineEnd = Seconds();
    if (gTimedDispatch.setPasteTarget) gTimedDispatch.setPasteTarget(doc);
}

void TimedDropCaps(TDoc& doc, int32_t par) {
    if (gPasteClock.Inserted == 0) gPasteClock.Inserted = Seconds();
    if (gTimedPrimitives.removeInvalidDropCaps) gTimedPrimitives.removeInvalidDropCaps(doc, par);
}

struct TPasteStages {
    std::vector<double> Whole, Before, Parse, Insert, AfterInsert, StepEnd, Open;
};

// One paste through the command with the clocks in its way; milliseconds per stage.
void TimedPaste(TDoc& doc, const TMemory& content, TPasteStages& stages) {
    gTimedPaste = Answers<TPasteServices>();
    gTimedDispatch = Answers<TDispatchServices>();
    gTimedPrimitives = Answers<TEditPrimitiveServices>();
    TPasteServices paste = gTimedPaste;
    paste.openMemory = TimedOpenMemory;
    TDispatchServices dispatch = gTimedDispatch;
    dispatch.setPasteTarget = TimedPasteTarget;
    TEditPrimitiveServices primitives = gTimedPrimitives;
    primitives.removeInvalidDropCaps = TimedDropCaps;
    Install<TPasteServices>(paste);
    Install<TDispatchServices>(dispatch);
    Install<TEditPrimitiveServices>(primitives);
    gPasteClock = {};
    TPasteData data;
    data.SourceKind = psMemory;
    data.Options = poAtCaret;
    data.Content = &content;
    gPasteClock.Start = Seconds();
    RunOperation(doc, TPasteArgs{.data = &data});
    const double end = Seconds();
    Install<TPasteServices>(gTimedPaste);
    Install<TDispatchServices>(gTimedDispatch);
    Install<TEditPrimitiveServices>(gTimedPrimitives);
    const TPasteClock& c = gPasteClock;
    stages.Whole.push_back((end - c.Start) * 1e3);
    stages.Before.push_back((c.ParseStart - c.Start) * 1e3);
    stages.Parse.push_back((c.ParseEnd - c.ParseStart) * 1e3);
    stages.Insert.push_back((c.Inserted - c.ParseEnd) * 1e3);
    stages.AfterInsert.push_back((c.RoutineEnd - c.Inserted) * 1e3);
    stages.StepEnd.push_back((end - c.RoutineEnd) * 1e3);
}

// About 1 MB of RTF (3,700 paragraphs) pasted at the start of page 500 of 1,000 pages laid out, undone between
// rounds; the paste through its command with its stages timed, and the same RTF opened as a document.
void BenchPasteIntoLongDocument() {
    TQuietBenchView quiet;
    std::unique_ptr<TDoc> doc;
    {
        TDoc built(true);
        docbench::BuildSpacedProse(built);
        TMemory written;
        SaveToMemory(built, ffRtf, written);
        doc = OpenFromMemory(std::string(reinterpret_cast<const char*>(written.Data()),
                                         static_cast<size_t>(written.Length())));
    }
    if (!doc) {
        std::printf("  (the 1,000 pages did not open)\n");
        return;
    }
    doc->PaginateToEnd();
    const std::string rtf = MegabyteOfRtf();
    TMemory content;
    content.SetData(rtf.data(), static_cast<int32_t>(rtf.size()));
    const int32_t at = doc->GetParCount() / 2;
    constexpr int kRounds = 5;
    TPasteStages stages;
    int32_t added = 0;
    const int32_t pages = doc->GetPageCount();
    // The opens come first, on the heap as the 1,000 pages left it: an undone paste is kept for redo, and the
    // blocks it holds are not there for an open after it.
    for (int round = 0; round <= kRounds; ++round) {
        const double open = TimeOnce([&] { gBenchSink = OpenFromMemory(rtf) != nullptr; });
        if (round > 0) stages.Open.push_back(open);
    }
    for (int round = 0; round <= kRounds; ++round) {
        doc->MoveCaretTo(at, 0, -1, 0);
        const int32_t before = doc->GetParCount();
        TPasteStages warm;
        TimedPaste(*doc, content, round > 0 ? stages : warm);
        added = doc->GetParCount() - before;
        while (doc->UndoHistory().CanUndo()) doc->Undo(true);
    }
    const double perPar = 1e3 / std::max(added, 1);
    auto line = [&](const char* name, const std::vector<double>& rounds) {
        std::printf("%-60s %8.2f ms %7.2f us/paragraph\n", name, Median(rounds), Median(rounds) * perPar);
    };
    std::printf("  (%d paragraphs of %.2f MB of RTF pasted on page 500 of %d pages; medians of %d rounds)\n", added,
                Megabytes(static_cast<int64_t>(rtf.size())), pages, kRounds);
    line("paste 1 MB of RTF on page 500 of 1,000 pages", stages.Whole);
    std::printf("  (the rounds from %.2f to %.2f ms)\n", *std::min_element(stages.Whole.begin(), stages.Whole.end()),
                *std::max_element(stages.Whole.begin(), stages.Whole.end()));
    NoteFigure("paste 1 MB of RTF on page 500 of 1,000 pages", Median(stages.Whole));
    line("  stage: the command's entry, the source's bytes taken", stages.Before);
    line("  stage: parsed into the scratch document", stages.Parse);
    line("  stage: turned into a fragment and inserted as one record", stages.Insert);
    line("  stage: the rest of the paste routine", stages.AfterInsert);
    line("  stage: the step ended (relayout, commit)", stages.StepEnd);
    line("open the same RTF as a document", stages.Open);
}

void RunClipboardBenchmarks() {
    InitLayoutEngine();
    InitFormatsEngine();
    InstallClipboardService();
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    TClipboardManager* manager = CreateClipboardManager(window);

    TDoc source(true);
    source.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
    docbench::BuildLongDocument(source, kClipboardParagraphs);
    TDocRangeRec all{};
    source.GetMainTextRange(all);
    source.Select(all.StartPos.ParIndex, all.StartPos.CharIndex, all.EndPos.ParIndex, all.EndPos.CharIndex);

    Bench("copy 100 pages (RTF and text on the clipboard)", 1, [&] {
        TClipboardOpenScope open(*manager, 10000);
        manager->CopySelection(source, 0, nullptr);
    });
    size_t rtfBytes = 0;
    {
        TClipboardOpenScope open(*manager, 10000);
        if (HANDLE h = GetClipboardData(cfRichText)) rtfBytes = GlobalSize(h);
    }
    std::printf("  (%d paragraphs, %.1f MB of RTF)\n", kClipboardParagraphs, static_cast<double>(rtfBytes) / 1e6);

    int32_t pasted = 0;
    Bench("paste 100 pages of RTF from the clipboard", 1, [&] {
        TDoc target(true);
        target.SetUpNewDocument();
        TPasteData data;
        RunOperation(target, TPasteArgs{.data = &data});
        pasted = target.GetParCount();
    });
    std::printf("  (%d paragraphs pasted)\n", pasted);
    BenchPasteIntoLongDocument();
    FreeClipboardManager();
    DestroyWindow(window);
}

}  // namespace

VELMORAN_BENCH_GROUP("clipboard", RunClipboardBenchmarks);
