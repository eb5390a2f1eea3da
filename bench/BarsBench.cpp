// Benchmarks of the command bars' geometry and layouts: the layout part of rebuilding every bar of the tool
// bands with the band's arrangement, and a customised layout read from and written to its stored value.
#include <vector>

#include "Bench.h"
#include "commands/toolbars/ToolbarSettings.h"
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

}  // namespace

VELMORAN_BENCH_GROUP("bars", RunBarsBenchmarks);
