// Benchmarks of the side panels during typing: the Control Board's refresh of the headings map in the 1,000-page
// document with 2,000 headings, when no heading changed and when one did; the map over 20,000 headings (filled,
// refreshed, collapsed, expanded and copied as text); and the document bar rebuilt over 100 open documents.
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/DocBar.h"
#include "docwindow/panels/DocMap.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/forms/Form.h"
#include "layout/LayoutEngine.h"

namespace {

// Times the side panels on real controls placed on a form. The headings map is driven through the
// board's RefreshActiveTab, first over a long document and then over one made only of headings;
// the document bar is driven through Rebuild, which gets its entries from an installed callback.
// That callback takes no context of its own, so this pointer hands it the open documents: it is
// set before the service is installed and cleared after the previous service is back.
std::vector<std::unique_ptr<TDoc>>* gBarDocs = nullptr;

// Needs gBarDocs set and not empty, since the last document is reported as the active one. The
// counter is raised before the last field is worked out, so that field is true for documents 7, 14
// and so on up to 98.
void ListBenchDocs(std::vector<TDocBarEntry>& entries, TDoc*& active) {
    entries.clear();
    int i = 0;
    for (const auto& doc : *gBarDocs)
        entries.push_back({doc.get(), "Document " + std::to_string(++i) + ".rtf", "C:\\Docs\\Document.rtf", i % 7 == 0});
    active = gBarDocs->back().get();
}

// 20,000 short headings, every level in turn from the deepest up and every thousandth one empty.
void BuildTwentyThousandHeadings(TDoc& doc) {
    docbench::TProseOptions options;
    options.paragraphs = 20000;
    options.wordsPerParagraph = 6;
    options.seed = 7;
    docbench::BuildProse(doc, options);
    for (int32_t p = 0; p < doc.GetParCount(); ++p) {
        TPar* par = doc.GetPar(p);
        if (p % 1000 == 0) {
            // A throwaway paragraph that supplies the content of an empty one, just the paragraph
            // end; its bytes replace the prose text, and ContentChanged then tells the paragraph
            // so.
            TPar empty(nullptr);
            empty.AppendParEnd();
            par->SetContent(empty.Content.Data(), empty.Content.Length());
            par->ContentChanged();
        }
        // Paragraph 0 gets level 8, paragraph 8 gets level 0, and paragraph 9 starts again at 8.
        par->Format.OutlineLevel = static_cast<int8_t>(8 - p % 9);
    }
}

void RunTwentyThousandHeadingsBenchmarks(TControlBoard& board) {
    TDoc doc(true);
    BuildTwentyThousandHeadings(doc);
    auto* map = dynamic_cast<TDocMap*>(ExistingBoardPane(0));
    if (!map) return;
    Bench("Map: first fill with 20,000 headings (texts read and measured)", 1, [&] {
        // Without forgetting the document first, a repeated run would find the map already filled
        // and would not time a first fill.
        map->ForgetDoc(doc);
        board.RefreshActiveTab(&doc);
        gBenchSink = map->VisibleItems().size();
    });
    doc.MoveCaretTo(10001, 2, 0, 0);
    // Takes in the caret's move before the clock starts, so the next benchmark measures a refresh
    // with nothing new to show.
    board.RefreshActiveTab(&doc);
    Bench("Map: RefreshActiveTab with 20,000 headings, no heading changed", 1, [&] { board.RefreshActiveTab(&doc); });
    Bench("Map: RefreshActiveTab with 20,000 headings after one heading's level changed", 1, [&] {
        TPar* par = doc.GetPar(10000);
        // Switching between two levels makes each run a real change: paragraph 10000 starts at
        // level 7, becomes 1, then 2, then 1 again.
        par->Format.OutlineLevel = static_cast<int8_t>(par->Format.OutlineLevel == 1 ? 2 : 1);
        board.RefreshActiveTab(&doc);
    });
    Bench("Map: RefreshActiveTab with 20,000 headings after one heading's text changed", 1, [&] {
        // The text stays as it was; only the change notice is given, and the refresh has to deal
        // with that.
        doc.GetPar(10000)->ContentChanged();
        board.RefreshActiveTab(&doc);
    });
    Bench("Map: Collapse All then Expand All with 20,000 headings", 1, [&] {
        map->CollapseAll();
        const size_t collapsed = map->VisibleItems().size();
        map->ExpandAll();
        gBenchSink = collapsed + map->VisibleItems().size();
    });
    Bench("Map: outline text of 20,000 shown headings (Send Map to Clipboard's text)", 1,
          [&] { gBenchSink = map->OutlineText().size(); });
    // The map outlives this function's document, so it must let go of it before the document is
    // destroyed.
    map->ForgetDoc(doc);
}

void RunSidePanelBenchmarks() {
    RegisterStartupClasses();
    InitLayoutEngine();
    auto app = std::make_unique<TApp>();
    TDoc doc(true);
    docbench::BuildProse(doc);
    int32_t headings = 0;
    // Every fifth paragraph becomes a heading, with levels running 0, 1, 2 and round again:
    // paragraphs 0, 5 and 10 get 0, 1 and 2.
    for (int32_t p = 0; p < doc.GetParCount(); p += 5, ++headings) doc.GetPar(p)->Format.OutlineLevel = static_cast<int8_t>(p / 5 % 3);
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 1200, 800);
    auto* board = new TControlBoard(form, 0);
    board->SetParent(form);
    board->SetBounds(0, 0, 260, 800);
    form->GetHandle();
    Options().view.disCBTabs = 0;
    Options().view.cbTab[0] = 0;
    board->StoreWidthAndLayout();
    board->RefreshActiveTab(&doc);
    doc.MoveCaretTo(doc.GetParCount() / 2 + 1, 3, 0, 0);
    board->RefreshActiveTab(&doc);
    gBenchSink = static_cast<uintptr_t>(headings);
    Bench("Board: RefreshActiveTab with the map, no heading changed (2,000 headings, 1,000 pages)", 1,
          [&] { board->RefreshActiveTab(&doc); });
    // A multiple of five, so this is a heading: number 700, which starts at level 1 (700 % 3) and
    // is switched to 2 by the first run.
    const int32_t changed = 5 * 700;
    Bench("Board: RefreshActiveTab with the map after a heading's level changed (map rebuilt)", 1, [&] {
        TPar* par = doc.GetPar(changed);
        par->Format.OutlineLevel = static_cast<int8_t>(par->Format.OutlineLevel == 1 ? 2 : 1);
        board->RefreshActiveTab(&doc);
    });
    RunTwentyThousandHeadingsBenchmarks(*board);

    std::vector<std::unique_ptr<TDoc>> docs;
    for (int i = 0; i < 100; ++i) docs.push_back(std::make_unique<TDoc>(false));
    gBarDocs = &docs;
    TDocBarServices services;
    services.listDocs = ListBenchDocs;
    // Install hands back the services that were in place, kept here so they can be restored after
    // the benchmark.
    const TDocBarServices saved = Install<TDocBarServices>(services);
    auto* bar = new TDocBar(form);
    bar->SetParent(form);
    bar->SetVisible(true);
    bar->SetBounds(0, 700, 1200, 31);
    form->GetHandle();
    Bench("Board: document bar rebuilt with 100 open documents", 1, [&] {
        bar->Rebuild();
        gBenchSink = bar->Entries().size();
    });
    Install<TDocBarServices>(saved);
    gBarDocs = nullptr;
    // The form goes while the documents its panels were shown are still alive, as they are locals
    // of this function.
    delete form;
    FreeBoardPanes();
    app->ProcessMessages();
}

}  // namespace

VELMORAN_BENCH_GROUP("board", RunSidePanelBenchmarks);
