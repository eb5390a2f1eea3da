// Benchmarks of the command bars' geometry and layouts: the layout part of rebuilding every bar of the tool
// bands with the band's arrangement, and a customised layout read from and written to its stored value.
#include <memory>
#include <vector>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/CommandBarAnswers.h"
#include "commands/toolbars/ToolbarSettings.h"
#include "dialogs/bars/CommandBar.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/forms/Form.h"
#include "layout/LayoutEngine.h"
#include "dialogs/bars/BandLayout.h"
#include "dialogs/bars/BarLayout.h"
#include "dialogs/bars/BarMetrics.h"
#include "foundation/CommandIds.h"

namespace {

// Each bar laid out in the rows and width the settings give it, then the band arranged over a 1600-pixel window.
void LayOutAllBars(const TToolbarSettings& settings, const TBarMetrics& m) {
    TBandRequest band;
    band.bandLength = 1600;
    band.scrollButtonLength = m.buttonSize;
    int64_t items = 0;
    for (int bar = 0; bar < kToolbarCount; ++bar) {
        const std::vector<int32_t> list = settings.EffectiveCommands(bar);
        TBarLayoutRequest request;
        request.list = &list;
        request.rows = settings.CommandRows;
        request.width = settings.GetBarWidth(bar, m, 1600);
        request.overflowAllowed = true;
        request.comboWidth = [&](int32_t id) { return settings.GetComboWidth(bar, id, m, 1600); };
        items += static_cast<int64_t>(LayoutBarItems(request, m).items.size());
        band.enabled[bar] = !settings.IsBarDisabled(bar);
        band.length[bar] = request.width;
    }
    gBenchSink = static_cast<uintptr_t>(items + ArrangeBand(band).scrollPosition);
}

void RunBarsBenchmarks() {
    TToolbarSettings bands(tsToolBands);
    bands.ButtonSize = bbsNormal;
    const TBarMetrics m = ComputeBarMetrics(bands.ButtonSize, bands.CompactSpacing, 120);
    Bench("Bars: lay out the 32 bars of the tool bands and arrange the band (120 dpi)", 1,
          [&] { LayOutAllBars(bands, m); });

    TToolbarSettings custom(tsToolBands);
    custom.Customized = true;
    for (int bar = 0; bar < kToolbarCount; ++bar) {
        std::vector<int32_t> list = custom.EffectiveCommands(bar);
        list.push_back(kCmdBold);
        custom.SetOwnCommands(bar, &list);
        custom.BarWidths[bar] = 200 + bar;
        custom.SetComboWidth(bar, kCmdFont, 150);
    }
    const std::vector<uint8_t> value = custom.SaveToBytes();
    Bench("Bars: write a layout with 32 own lists", 1, [&] { gBenchSink = custom.SaveToBytes().size(); });
    Bench("Bars: read a layout with 32 own lists", 1, [&] {
        TToolbarSettings back(tsToolBands);
        back.LoadFromBytes(value);
        gBenchSink = back.ComboWidths.size();
    });
}

TDoc* gBarsDoc = nullptr;

// The bars the tool bands show over a plain document (File to Tools and Help) as real windows on a form, asking
// the real command manager about a 1,000-page document; each round is a refresh after the selection moved.
void RunBarStateBenchmarks() {
    RegisterStartupClasses();
    InitLayoutEngine();
    auto app = std::make_unique<TApp>();
    TDoc doc(true);
    docbench::BuildProse(doc);
    for (int32_t i = 0; i < doc.GetParCount(); ++i) doc.GetPar(i)->NormalizeContent();
    gBarsDoc = &doc;
    TCommandServices services = Answers<TCommandServices>();
    services.activeDoc = [] { return gBarsDoc; };
    const TCommandServices saved = Install<TCommandServices>(services);
    InstallCommandBarAnswers();
    TToolbarSettings bands(tsToolBands);
    const TBarMetrics savedMetrics = BarMetrics();
    SetBarMetrics(ComputeBarMetrics(bands.ButtonSize, bands.CompactSpacing, 96));
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 1600, 200);
    std::vector<TCommandBar*> bars;
    int32_t left = 0;
    for (int bar : {tbFile, tbEdit, tbFont, tbParagraph, tbInsert, tbView, tbTools, tbHelp}) {
        auto* commandBar = new TCommandBar(form);
        commandBar->SetParent(form);
        commandBar->ComboWidth = [&bands, bar](int32_t id) { return bands.GetComboWidth(bar, id, BarMetrics(), 1600); };
        const int32_t width = bands.GetBarWidth(bar, BarMetrics(), 1600);
        commandBar->SetLeft(left);
        commandBar->BuildButtons(bands.EffectiveCommands(bar), 0, 0, bar, bands.CommandRows, width);
        left += width - 1;
        bars.push_back(commandBar);
    }
    form->GetHandle();
    int32_t par = 0;
    Bench("Bars: the states of the 8 shown bars after a selection change (per refresh)", 1, [&] {
        par = (par + 7) % doc.GetParCount();
        doc.MoveCaretTo(par, 0, 0, 0);
        InvalidateCommandContext();
        for (TCommandBar* bar : bars) bar->UpdateCommandStates();
    });
    Bench("Bars: the same with the snapshot of the command states already fresh (per refresh)", 1, [&] {
        for (TCommandBar* bar : bars) bar->UpdateCommandStates();
    });
    std::vector<int32_t> shown;
    for (TCommandBar* bar : bars)
        for (TControl* item : bar->Items()) shown.push_back(item->Tag());
    Bench("Bars: only the command manager's answers for the shown items (per refresh)", 1, [&] {
        uintptr_t sum = 0;
        for (int32_t id : shown) sum += CommandManager().IsCommandEnabled(id) + CommandManager().IsCommandChecked(id);
        gBenchSink = sum;
    });
    Bench("Bars: the caret moved and the snapshot filled, no bar (per refresh)", 1, [&] {
        par = (par + 7) % doc.GetParCount();
        doc.MoveCaretTo(par, 0, 0, 0);
        InvalidateCommandContext();
        gBenchSink = CommandManager().IsCommandEnabled(kCmdBold);
    });
    delete form;
    app->ProcessMessages();
    SetBarMetrics(savedMetrics);
    RemoveCommandBarAnswers();
    Install<TCommandServices>(saved);
    gBarsDoc = nullptr;
}

void RunAllBarsBenchmarks() {
    RunBarsBenchmarks();
    RunBarStateBenchmarks();
}

}  // namespace

VELMORAN_BENCH_GROUP("bars", RunAllBarsBenchmarks);
