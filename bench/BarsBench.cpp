// Benchmarks of the command bars' geometry and layouts: the layout part of rebuilding every bar of the tool
// bands with the band's arrangement, and a customised layout read from and written to its stored value; the
// pictures loaded at 120 dpi and the whole rebuild of the main window's toolbars.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/ToolbarImages.h"
#include "foundation/numbers/Units.h"
#include "framework/forms/CurrentScreen.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "document/services/DocServices.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/CommandBarAnswers.h"
#include "commands/toolbars/ToolbarSettings.h"
#include "dialogs/bars/CommandBar.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"
#include "framework/forms/Form.h"
#include "graphics/DibRoutines.h"
#include "layout/LayoutEngine.h"
#include "dialogs/bars/BandLayout.h"
#include "dialogs/bars/BarLayout.h"
#include "dialogs/bars/BarMetrics.h"
#include "foundation/CommandIds.h"
#include "commands/executors/ViewCommands.h"

namespace {

// The stages of RebuildToolbars, timed through the hooks it calls: the bars built and arranged, and the refresh.
double gStageBars = 0, gStageRefresh = 0;
void (*gRealRebuild)() = nullptr;
void (*gRealUpdate)() = nullptr;
void TimedRebuild() { gStageBars += TimeOnce([] { gRealRebuild(); }); }
void TimedUpdate() { gStageRefresh += TimeOnce([] { gRealUpdate(); }); }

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
    TDocShellServices activeAnswer = Answers<TDocShellServices>();
    activeAnswer.activeDoc = [] { return gBarsDoc; };
    const TDocShellServices savedActiveAnswer = Install<TDocShellServices>(activeAnswer);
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
    Install<TDocShellServices>(savedActiveAnswer);
    gBarsDoc = nullptr;
}

void ReportBars(const char* name, std::vector<double> ms, double target) {
    const double worst = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    const double median = Median(ms);
    std::printf("%-72s median %7.2f ms  worst %7.2f ms  (%zu rounds; target %.0f ms)\n", name, median, worst,
                ms.size(), target);
    NoteFigure(name, median);
}

// Every tile of the loaded strip drawn over white and over black, folded into one number: the same pictures give
// the same number, so a faster load can be checked against the slower one.
uint64_t StripFingerprint(int32_t size) {
    const int32_t count = 480;  // more than the strip holds: tiles past its end draw nothing
    HDC dc = CreateCompatibleDC(nullptr);
    uint32_t* bits = nullptr;
    HBITMAP bitmap = NewPixelSection(size, size, &bits);
    HGDIOBJ old = SelectObject(dc, bitmap);
    uint64_t hash = 1469598103934665603ull;
    for (int32_t i = 1; i < count; ++i)
        for (COLORREF under : {RGB(255, 255, 255), RGB(0, 0, 0)}) {
            RECT all{0, 0, size, size};
            HBRUSH brush = CreateSolidBrush(under);
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            DrawToolbarImageTile(dc, i, 0, 0);
            GdiFlush();
            for (int32_t p = 0; p < size * size; ++p) hash = (hash ^ (bits[p] & 0xFFFFFF)) * 1099511628211ull;
        }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return hash;
}

// The pictures at 120 dpi in the normal button size (30 pixels a tile): each round starts from nothing, as a
// change of the button size in the customisation dialog does.
void RunToolbarImagesBenchmark() {
    const int savedDpi = ScreenDpi();
    SetScreenDpi(120);
    const TBarMetrics m = ComputeBarMetrics(bbsNormal, false, ScreenDpi());
    FreeToolbarImages();
    const double first = TimeOnce([&] { LoadToolbarImages(m.imageSize); });
    std::vector<double> rounds;
    const double cpu0 = ThreadCpuMs();
    for (int round = 0; round < 15; ++round) {
        FreeToolbarImages();
        rounds.push_back(TimeOnce([&] { LoadToolbarImages(m.imageSize); }));
    }
    const double cpu = (ThreadCpuMs() - cpu0) / 15;
    std::printf("  (the first load, resource and all: %.2f ms; tiles of %d pixels)\n", first, ToolbarImagesSize());
    ReportBars("Bars: LoadToolbarImages at 120 dpi, normal size", rounds, 30);
    std::printf("  (processor time of the thread per load: %.1f ms)\n", cpu);
    std::vector<double> own;
    for (int round = 0; round < 9; ++round) {
        FreeToolbarImages();
        own.push_back(TimeOnce([&] { LoadToolbarImages(24); }));
    }
    std::printf("  (the pictures at their own size, nothing scaled: median %.2f ms)\n", Median(own));
    // Each size a button size and resolution gives: the same pictures whatever way they are made.
    for (int32_t size : {20, 25, 28, 30, 35, 40}) {
        FreeToolbarImages();
        LoadToolbarImages(size);
        std::printf("  (the pictures' fingerprint at %d: %016llx)\n", size,
                    static_cast<unsigned long long>(StripFingerprint(ToolbarImagesSize())));
    }
    FreeToolbarImages();
    SetScreenDpi(savedDpi);
}

// The main window shown with one document: RebuildToolbars as the customisation dialog calls it after each change,
// with the paint that follows.
void BenchRebuildToolbars(TMainForm* form) {
    ToolbarManager().Settings(tsToolBands).ResetToDefaults();
    form->SetBounds(0, 0, 1200, 800);
    form->Show();
    NewDocument();
    Application()->ProcessMessages();
    InvalidateCommandContext();
    form->UpdateUI();
    Application()->ProcessMessages();
    const TCommandBarBand* band = MainCommandBand();
    int shown = 0;
    for (int n = 0; band && n < kBandBarCount; ++n) shown += band->Bars[n] && band->Bars[n]->Visible();
    std::printf("  (%d bars shown, dpi %d)\n", shown, ScreenDpi());
    const auto paint = [form] {
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
    };
    RebuildToolbars();
    paint();
    std::vector<double> call, withPaint;
    const double cpu0 = ThreadCpuMs();
    for (int round = 0; round < 15; ++round) {
        const double t0 = Seconds();
        RebuildToolbars();
        const double t1 = Seconds();
        paint();
        const double t2 = Seconds();
        call.push_back((t1 - t0) * 1e3);
        withPaint.push_back((t2 - t0) * 1e3);
        Application()->ProcessMessages();
    }
    const double cpu = (ThreadCpuMs() - cpu0) / 15;
    ReportBars("Bars: RebuildToolbars, one document (the call)", call, 20);
    std::printf("  (processor time of the thread per round, the paint included: %.1f ms)\n", cpu);
    // Where the time goes: the bars built again, the refresh after them, each bar on its own, and what one round trip
    // to the Wine server costs at the moment (every invalidation is one).
    {
        std::vector<double> bars, refresh;
        for (int round = 0; round < 5; ++round) {
            bars.push_back(TimeOnce([] { RebuildCommandBars(); }));
            refresh.push_back(TimeOnce([form] { form->UpdateUI(); }));
            Application()->ProcessMessages();
        }
        std::printf("  (median: the bars built again %.2f ms, the refresh after them %.2f ms)\n", Median(bars),
                    Median(refresh));
        TToolbarSettings& s = ToolbarManager().CurrentSettings();
        for (int n = 0; n < kBandBarCount; ++n) {
            TCommandBar* bar = MainCommandBand()->Bars[n];
            if (!bar || !bar->Visible()) continue;
            const std::vector<int32_t> list = s.EffectiveCommands(n);
            const double built = TimeOnce([&] {
                bar->BuildButtons(list, 0, 0, n, s.CommandRows, s.GetBarWidth(n, BarMetrics(), ScreenWidth()));
            });
            const double states = TimeOnce([&] { bar->UpdateCommandStates(); });
            std::printf("  (bar %d: %zu items, built in %.2f ms, its states %.2f ms)\n", n, bar->Items().size(), built,
                        states);
        }
        // A combo box on its own: made with its window (and the edit and list windows the system gives it), filled,
        // given its text and freed.
        {
            TCommandBar* host = MainCommandBand()->Bars[0];
            for (int32_t id : {kCmdZoom, kCmdFontSize, kCmdFont}) {
                double create = 0, handle = 0, items = 0, text = 0, gone = 0;
                for (int i = 0; i < 5; ++i) {
                    auto* box = new TCommandBarComboBox(host);
                    create += TimeOnce([&] {
                        box->SetTag(id);
                        box->SetStyle(csDropDown);
                        box->SetParent(host);
                        box->SetWidth(60);
                    });
                    handle += TimeOnce([&] { box->GetHandle(); });
                    items += TimeOnce([&] { box->RefreshItems(); });
                    text += TimeOnce([&] { box->RefreshText(); });
                    gone += TimeOnce([&] { delete box; });
                }
                std::printf("  (box %d: made %.2f, window %.2f, items %.2f, text %.2f, freed %.2f ms)\n", id,
                            create / 5, handle / 5, items / 5, text / 5, gone / 5);
            }
        }
        RECT corner{0, 0, 4, 4};
        HWND bar = MainCommandBand()->Bars[0]->Handle();
        const double trips = TimeOnce([&] {
            for (int i = 0; i < 200; ++i) InvalidateRect(bar, &corner, FALSE);
        });
        std::printf("  (one InvalidateRect, a round trip to the server: %.3f ms)\n", trips / 200);
        RebuildToolbars();
        Application()->ProcessMessages();
    }
    ReportBars("Bars: RebuildToolbars with the paint that follows", withPaint, 20);
    // Of that paint, the band's: every bar and its buttons drawn.
    std::vector<double> bandPaint;
    for (int round = 0; round < 9; ++round)
        bandPaint.push_back(TimeOnce([] {
            RedrawWindow(MainCommandBand()->Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
        }));
    std::printf("  (the band alone painted: median %.2f ms)\n", Median(bandPaint));
    // The button size changed in the dialog: the pictures are loaded again as well.
    std::vector<double> resized;
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    double resizedCpu = 0;
    for (int round = 0; round < 10; ++round) {
        settings.ButtonSize = round % 2 == 0 ? bbsLarge : bbsNormal;
        const double roundCpu = ThreadCpuMs();
        resized.push_back(TimeOnce([&] {
            RebuildToolbars();
            paint();
        }));
        resizedCpu += ThreadCpuMs() - roundCpu;
        Application()->ProcessMessages();
    }
    settings.ButtonSize = bbsNormal;
    RebuildToolbars();
    ReportBars("Bars: RebuildToolbars after a change of the button size, with the paint", resized, 20);
    std::printf("  (processor time of the thread per size change, the paint included: %.1f ms)\n", resizedCpu / 10);
    // Where a change of the button size goes: the bars built and arranged, the refresh, the rest of the call (the
    // pictures loaded for the new size included) and the paint, as medians of their own.
    {
        TViewCommandHooks hooks = Answers<TViewCommandHooks>();
        gRealRebuild = hooks.rebuildCommandBars;
        hooks.rebuildCommandBars = TimedRebuild;
        const TViewCommandHooks savedHooks = Install<TViewCommandHooks>(hooks);
        TCommandServices services = Answers<TCommandServices>();
        gRealUpdate = services.updateUI;
        services.updateUI = TimedUpdate;
        const TCommandServices savedServices = Install<TCommandServices>(services);
        std::vector<double> bars, refresh, rest, painted;
        for (int round = 0; round < 10; ++round) {
            settings.ButtonSize = round % 2 == 0 ? bbsLarge : bbsNormal;
            gStageBars = gStageRefresh = 0;
            const double call = TimeOnce([] { RebuildToolbars(); });
            bars.push_back(gStageBars);
            refresh.push_back(gStageRefresh);
            rest.push_back(call - gStageBars - gStageRefresh);
            painted.push_back(TimeOnce(paint));
            Application()->ProcessMessages();
        }
        std::printf("  (median of a size change: bars built and arranged %.2f, refresh %.2f, the rest of the call %.2f,"
                    " paint %.2f ms)\n", Median(bars), Median(refresh), Median(rest), Median(painted));
        Install<TViewCommandHooks>(savedHooks);
        Install<TCommandServices>(savedServices);
        settings.ButtonSize = bbsNormal;
        RebuildToolbars();
    }
}

// The program as its start-up leaves it (the options of a first run); the pictures go after the bars that drew them.
void RunRebuildToolbarsBenchmark() {
    {
        TBenchProgram program;
        BenchRebuildToolbars(&program.Form());
    }
    FreeToolbarImages();
}

void RunAllBarsBenchmarks() {
    RunBarsBenchmarks();
    RunBarStateBenchmarks();
    RunToolbarImagesBenchmark();
    RunRebuildToolbarsBenchmark();
}

}  // namespace

VELMORAN_BENCH_GROUP("bars", RunAllBarsBenchmarks);
