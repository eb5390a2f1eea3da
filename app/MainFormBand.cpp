// The main window's band. The layout of the bars (lists, widths, rows, button size) is the toolbar manager's
// current one; which bars show is the refresh's band mask; where the band docks is the "ToolbarAlign" option (the
// classic style always at the top). The document bar (31) has its own place and is not a bar of this band yet.
#include "app/MainFormBand.h"

#include <windows.h>

#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/ToolbarImages.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/forms/Form.h"

namespace {

constexpr int kBuiltBars = kBandBarCount - 1;  // all but the document bar
constexpr uint8_t kToolbarsShown = 1;          // the "View" "Toolbars" byte
constexpr uint32_t kFsToolbars = 0x2;          // of "FS_GUI": full screen keeps the toolbars

// The option shows the bars (auto-hiding is not built: such bars stay hidden), and full screen keeps them.
bool BandWanted(const TMainForm& form) {
    const TViewOptions& view = Options().view;
    return view.toolbars == kToolbarsShown && (!form.FullScreen() || (view.fsGui & kFsToolbars) != 0);
}

constexpr int kClassicToolbar = 7;  // the classic style's one long bar: no banner

bool gBuilt = false;
bool gBarBuilt[kBandBarCount] = {};  // bars are built when they first show: most contextual ones never do
uint32_t gArrangedMask = 0;

TBandSide CurrentSide() {
    const int align = ToolbarAlign();
    return align == bsLeft ? bsLeft : align == bsRight ? bsRight : bsTop;
}

// At the top each bar has its own width and the layout's rows; at a side every bar has the side band's width and
// rows of its own, and its pop-up lays the rest out in the width the bar would have at the top.
void BuildBar(TCommandBarBand& band, int n) {
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    const TBarMetrics metrics = BarMetrics();
    const int32_t screenWidth = ScreenWidth();
    const TBandSide side = band.Side;
    TCommandBar* bar = band.Bars[n];
    bar->ComboWidth = [&settings, n, metrics, screenWidth](int32_t command) {
        return settings.GetComboWidth(n, command, metrics, screenWidth);
    };
    bar->BandAtTop = side == bsTop;
    bar->Mirrored = side == bsRight;
    bar->EdgeLines = side == bsLeft    ? beRight | beTop | beBottom
                     : side == bsRight ? beLeft | beTop | beBottom
                                       : beLeft | beRight | beBottom;
    bar->SideOverflowWidth = side == bsTop ? 0 : settings.GetBarWidth(n, metrics, screenWidth);
    bar->RichTooltips = settings.AdvancedTooltips;
    bar->CategoryBanner = !(settings.Style == tsClassic && n == kClassicToolbar);
    if (side == bsTop)
        bar->BuildButtons(settings.EffectiveCommands(n), 0, 0, n, settings.CommandRows,
                          settings.GetBarWidth(n, metrics, screenWidth));
    else
        bar->BuildButtons(settings.EffectiveCommands(n), 0, 0, n, settings.GetSideBarRows(n),
                          settings.GetSideBandWidth(metrics));
    gBarBuilt[n] = true;
}

// The band docks at its side; a side band is as wide as the layout says.
void DockBand(TCommandBarBand& band, TBandSide side) {
    band.Side = side;
    band.SetAlign(side == bsLeft ? alLeft : side == bsRight ? alRight : alTop);
    if (side != bsTop) band.SetWidth(ToolbarManager().CurrentSettings().GetSideBandWidth(BarMetrics()));
}

}  // namespace

void CreateCommandBand(TForm& mainForm) {
    auto* band = new TCommandBarBand(&mainForm);
    band->SetAlign(alTop);
    band->SetHeight(0);
    band->SetVisible(false);
    band->SetParent(&mainForm);
    for (int n = 0; n < kBuiltBars; ++n) {
        auto* bar = new TCommandBar(band);
        bar->SetTag(n);
        bar->SetVisible(false);
        bar->SetParent(band);
        band->Bars[n] = bar;
    }
    SetMainCommandBand(band);
    gBuilt = false;
    gArrangedMask = 0;
}

void FreeCommandBand() {
    SetMainCommandBand(nullptr);
    gBuilt = false;
}

void RebuildCommandBars() {
    TCommandBarBand* band = MainCommandBand();
    if (!band) return;
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    const TBarMetrics metrics = ComputeBarMetrics(settings.ButtonSize, settings.CompactSpacing, ScreenDpi());
    SetBarMetrics(metrics);
    LoadToolbarImages(metrics.imageSize);
    for (int n = 0; n < kBuiltBars; ++n) gBarBuilt[n] = false;
    DockBand(*band, CurrentSide());
    gBuilt = true;
    ArrangeCommandBars();
}

void ArrangeCommandBars() {
    TCommandBarBand* band = MainCommandBand();
    TMainForm* form = MainForm();
    if (!band || !form) return;
    // Bars built for another side have the wrong width and rows.
    if (!gBuilt || band->Side != CurrentSide()) return RebuildCommandBars();
    const uint32_t mask = form->BandMask();
    gArrangedMask = mask;
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    const int32_t screenWidth = ScreenWidth();
    TBandRequest request;
    bool any = false;
    for (int n = 0; n < kBuiltBars; ++n) {
        if ((mask >> n & 1) != 0 && !gBarBuilt[n]) BuildBar(*band, n);
        request.enabled[n] = (mask >> n & 1) != 0 && !band->Bars[n]->Items().empty();
        request.length[n] =
            band->Vertical() ? band->Bars[n]->Height() : settings.GetBarWidth(n, BarMetrics(), screenWidth);
        any = any || request.enabled[n];
    }
    const bool show = BandWanted(*form) && any;
    band->SetVisible(show);
    if (show) band->ArrangeBars(request);
}

void UpdateCommandBars(uint32_t bandMask) {
    TCommandBarBand* band = MainCommandBand();
    if (!band) return;
    TMainForm* form = MainForm();
    if (!gBuilt || band->Side != CurrentSide())
        RebuildCommandBars();
    else if (bandMask != gArrangedMask || (form && BandWanted(*form) != band->Visible()))
        ArrangeCommandBars();
    if (band->Visible()) {
        band->UpdateBars();
        band->RefreshCategoryHint();  // the banner counts what the selection holds
    }
}

void InvalidateCommandBand() {
    if (TCommandBarBand* band = MainCommandBand(); band && band->HandleAllocated())
        RedrawWindow(band->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool CommandBandVisible() {
    const TCommandBarBand* band = MainCommandBand();
    return band && band->Visible();
}

bool ActivateBarCommand(int32_t id) {
    TCommandBarBand* band = MainCommandBand();
    if (!band || !band->Visible()) return false;
    TControl* control = band->ShowCommand(id);
    if (!control || !control->Visible()) return false;
    if (auto* box = dynamic_cast<TCommandBarComboBox*>(control)) {
        if (!box->Enabled()) return false;
        box->SetFocus();
        SendMessageA(box->GetHandle(), CB_SHOWDROPDOWN, TRUE, 0);
        return true;
    }
    control->Click();
    return true;
}

void ClearMainBandHotState() {
    if (TCommandBarBand* band = MainCommandBand()) band->ClearBandHotState();
}

void CloseBandOverflows() {
    if (TCommandBarBand* band = MainCommandBand()) band->CloseOverflows();
}

void RepaintCommandControls() {
    if (TCommandBarBand* band = MainCommandBand(); band && band->Visible()) {
        band->UpdateBars();
        InvalidateCommandBand();
    }
}
