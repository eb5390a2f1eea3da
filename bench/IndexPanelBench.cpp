// The index pane on a document of 5,000 index entries, one a paragraph: the pane refilled from scratch (another
// document was shown in between) and painted (target 50 ms), a refill that finds nothing changed, and the rows'
// display texts made from their instructions.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "dialogs/insert/IndexPanel.h"
#include "dialogs/panes/PaneMemory.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/rtf/RtfReader.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/base/CustomControl.h"
#include "layout/LayoutEngine.h"

namespace {

constexpr int kEntries = 5000;

// Makes one paragraph per entry, each with an XE field ahead of its text.
std::string IndexedRtf() {
    std::string rtf = "{\\rtf1\\ansi ";
    char entry[32];
    for (int i = 0; i < kEntries; ++i) {
        // The numbers run down from 4999 to 0000, so the entries stand in the document in the
        // reverse of their alphabetical order; four digits with leading zeros make text order and
        // number order agree.
        std::snprintf(entry, sizeof entry, "entry %04d:sub", kEntries - 1 - i);
        // RTF escapes a backslash by doubling it, so the four in this literal become two in the
        // file and one in the instruction: XE "entry 4999:sub" \b.
        rtf += std::string("{\\field{\\*\\fldinst XE \"") + entry + "\" \\\\b}{\\fldrslt }}Text\\par ";
    }
    return rtf + "}";
}

// Notes the figure in both cases; only with target set is it judged, and exactly 50 ms counts as
// missed.
void ReportIndexPanel(const char* label, double ms, bool target) {
    NoteFigure(label, ms);
    if (target)
        std::printf("%-60s %8.1f ms  (target 50 ms: %s)\n", label, ms, ms < 50 ? "met" : "MISSED");
    else
        std::printf("%-60s %8.2f ms\n", label, ms);
}

void RunIndexPanelBenchmarks() {
    InitLayoutEngine();
    RegisterDocReader(ffRtf, ReadRtf);
    RegisterStartupClasses();
    // Declared before the document, so it is destroyed after it.
    auto app = std::make_unique<TApp>();
    std::unique_ptr<TDoc> doc = OpenFromMemory(IndexedRtf());
    if (!doc) {
        std::printf("index pane: the document did not open\n");
        return;
    }
    // The window has to be visible: a hidden one gets no paint message, and UpdateWindow below
    // would then time no painting.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 600, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    auto* host = new TCustomControl(nullptr);
    host->SetParentWindow(window);
    host->SetBounds(0, 0, 220, 600);
    host->Show();
    TIndexPanel* pane = CreateIndexPanel(host);
    pane->SetBounds(0, 0, 220, 600);
    double best = 1e9, same = 1e9;
    for (int round = 0; round < 6; ++round) {
        // Emptying the pane first, outside the timing, makes the next Fill a full one; otherwise
        // from the second round on it would find the same document already shown.
        pane->Fill(nullptr);
        const double ms = TimeOnce([&] {
            pane->Fill(doc.get());
            // Paints at once, inside the timing, instead of leaving the paint message for a
            // message loop that does not run here.
            UpdateWindow(pane->Handle());
        });
        // The same document straight after its own fill, with no edit in between: the case where
        // nothing changed.
        const double unchanged = TimeOnce([&] { pane->Fill(doc.get()); });
        // Round 0 only warms up and is dropped; each figure is the best of the other five.
        if (round > 0) best = std::min(best, ms), same = std::min(same, unchanged);
    }
    std::printf("index pane: %d rows\n", pane->EntryCount());
    double texts = 1e9;
    for (int round = 0; round < 3; ++round)
        texts = std::min(texts, TimeOnce([&] {
            // The result sizes go to the sink so that the calls can't be optimised away. The time
            // is for all 5,000 texts together, made from one and the same instruction.
            for (int i = 0; i < kEntries; ++i)
                gBenchSink += TIndexPanel::DisplayText(L"XE \"entry 0001:sub\" \\b").size();
        }));
    ReportIndexPanel("index pane: 5,000 entries refilled and painted", best, true);
    ReportIndexPanel("index pane: a refill that finds nothing changed", same, false);
    ReportIndexPanel("index pane: 5,000 display texts made", texts, false);
    // The control goes before the window it was placed in.
    delete host;
    DestroyWindow(window);
    // Needs the document still alive, which it is until the function returns.
    ForgetPaneMemory(*doc);
}

}  // namespace

VELMORAN_BENCH_GROUP("index-pane", RunIndexPanelBenchmarks);
