// The main window's band. The layout of the bars (lists, widths, rows, button size) is the toolbar manager's
// current one; which bars show is the refresh's band mask; where the band docks is the "ToolbarAlign" option (the
// classic style always at the top). The document bar's slot (31) holds no items: the document bar lives in it while
// it is embedded in the toolbars, and the slot's pop-up holds the documents that do not fit.
// An auto-hiding band is not aligned: it lies over the documents, so that coming and going moves no text.
#include "app/MainFormBand.h"

#include <windows.h>

#include <algorithm>

#include "app/BandAutoHide.h"
#include "app/DocumentsBridge.h"
#include "app/InterfaceRefresh.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/ShellState.h"
#include "app/StartupTiming.h"
#include "app/StatusBar.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/ToolbarImages.h"
#include "document/Doc.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/forms/Form.h"

namespace {


bool gForcedVisible = false;  // a command asked for a control of the hidden band: shown until the next refresh

TAutoHideInput AutoHideInputOf(const TMainForm& form) {
    const TViewOptions& view = Options().view;
    return {view.toolbars, form.FullScreen(), view.fsGui, ToolbarsCustomizing()};
}

constexpr int kClassicToolbar = 7;  // the classic style's one long bar: no banner

bool gBuilt = false;
bool gBarBuilt[kBandBarCount] = {};  // bars are built when they first show: most contextual ones never do
uint32_t gArrangedMask = 0;
bool gAnyBar = false;  // the last arrangement enabled some bar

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
    bar->SideOverflowWidth = side == bsTop ? 0 : settings.GetBarWidth(n, metrics, screenWidth);
    bar->RichTooltips = settings.AdvancedTooltips;
    bar->CategoryBanner = !(settings.Style == tsClassic && n == kClassicToolbar);
    // The band arranges the bar next, sizing and placing it in one move.
    if (side == bsTop)
        bar->BuildButtons(settings.EffectiveCommands(n), 0, cbfBandPlaces, n, settings.CommandRows,
                          settings.GetBarWidth(n, metrics, screenWidth));
    else
        bar->BuildButtons(settings.EffectiveCommands(n), 0, cbfBandPlaces, n, settings.GetSideBarRows(n),
                          settings.GetSideBandWidth(metrics));
    gBarBuilt[n] = true;
}

// While every bar is built again and placed, the shown band draws nothing: under Wine each bar and box moved or
// resized erased and painted itself (a box's resize paints at once), and every bar moves at least once in a rebuild.
// The band is then invalidated whole, so it is painted once as it ends up; a band hidden meanwhile is hidden
// properly, as switching redraw off and on again leaves it shown. A change of the bars shown keeps its partial
// repaint: most bars stay where they were.
class TBandRedrawOff {
public:
    explicit TBandRedrawOff(TCommandBarBand& band) : band_(band) {
        window_ = band.HandleAllocated() && IsWindowVisible(band.Handle()) ? band.Handle() : nullptr;
        if (window_) SendMessageA(window_, WM_SETREDRAW, FALSE, 0);
    }
    ~TBandRedrawOff() {
        if (!window_) return;
        SendMessageA(window_, WM_SETREDRAW, TRUE, 0);
        if (band_.Visible())
            RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        else
            SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    TBandRedrawOff(const TBandRedrawOff&) = delete;
    TBandRedrawOff& operator=(const TBandRedrawOff&) = delete;

private:
    TCommandBarBand& band_;
    HWND window_ = nullptr;
};

// Docked, the band is aligned at its side, a side band as wide as the layout says. Auto-hiding, it is placed at
// its edge over whatever lies there and kept in front of it.
void PlaceBand(TCommandBarBand& band, TBandSide side, bool autoHide) {
    band.Side = side;
    band.AutoHiding = autoHide;
    const int32_t sideWidth = side == bsTop ? 0 : ToolbarManager().CurrentSettings().GetSideBandWidth(BarMetrics());
    TMainForm* form = MainForm();
    if (!autoHide || !form) {
        band.SetAlign(side == bsLeft ? alLeft : side == bsRight ? alRight : alTop);
        if (side != bsTop) band.SetWidth(sideWidth);
        return;
    }
    band.SetAlign(alNone);
    const int32_t clientWidth = form->GetClientWidth();
    if (side == bsTop) {
        band.SetBounds(0, 0, clientWidth, band.Height());
    } else {
        // Never past the client's bottom: a child reaching beyond it would push the status bar out of sight.
        int32_t bottom = form->GetClientHeight();
        if (const TStatusBar* status = MainStatusBar(); status && status->Visible()) bottom -= status->Height();
        const int32_t height = std::max(0, std::min(form->GetDocAreaRect().Height(), bottom));
        band.SetBounds(side == bsLeft ? 0 : clientWidth - sideWidth, 0, sideWidth, height);
    }
    band.BringToFront();
}

// Each bar's edge lines follow the band's side and whether it lies over the documents; the Help bar's bottom line at
// a side also whether the document bar's slot is under it. Only a changed bar repaints.
void SetBarEdges(TCommandBarBand& band, bool documentSlotShown) {
    for (int n = 0; n < kBandBarCount; ++n) {
        TCommandBar* bar = band.Bars[n];
        if (!bar) continue;
        const uint8_t edges = BandBarEdges(band.Side, band.AutoHiding, n, documentSlotShown);
        if (edges == bar->EdgeLines) continue;
        bar->EdgeLines = edges;
        bar->Invalidate();
    }
}

TPoint32 CursorInClient(const TMainForm& form) {
    TPoint32 screen;
    if (const auto hook = Answers<TBandPointerTestHooks>().cursor) {
        if (!hook(screen)) return {-100000, -100000};
    } else {
        POINT p{};
        if (!GetCursorPos(&p)) return {-100000, -100000};
        screen = {p.x, p.y};
    }
    POINT p{screen.x, screen.y};
    if (form.HandleAllocated()) ScreenToClient(form.Handle(), &p);
    return {p.x, p.y};
}

bool ProgramActive() {
    if (const auto hook = Answers<TBandPointerTestHooks>().appActive) return hook();
    return Application() && Application()->Active();
}

bool BandShouldHideNow(TMainForm& form, TCommandBarBand& band) {
    TBandHideInput in;
    in.customizing = ToolbarsCustomizing();
    in.forcedVisible = gForcedVisible;
    in.startingUp = ShellState().startingUp;
    in.appActive = ProgramActive();
    in.mainEnabled = !form.HandleAllocated() || IsWindowEnabled(form.Handle());
    TDoc* doc = ActiveDocument();
    in.documentBusy = doc && doc->IsBusy();
    in.side = band.Side;
    in.cursor = CursorInClient(form);
    in.clientWidth = form.GetClientWidth();
    in.clientHeight = form.GetClientHeight();
    in.frameWidth = GetSystemMetrics(SM_CXFRAME);
    in.screenWidth = ScreenWidth();
    in.screenHeight = ScreenHeight();
    in.bandShown = band.Visible();
    in.bandBounds = {band.Left(), band.Top(), band.Left() + band.Width(), band.Top() + band.Height()};
    in.mayHide = band.MayHide();
    return BandShouldHide(in);
}

// The auto-hiding band out over a window that has since changed size: it is placed again along its edge.
bool OutBandMisplaced(TMainForm& form, const TCommandBarBand& band) {
    if (!band.AutoHiding || !band.Visible()) return false;
    const int32_t clientWidth = form.GetClientWidth();
    if (band.Side == bsTop) return band.Width() != clientWidth;
    return band.Left() != (band.Side == bsLeft ? 0 : clientWidth - band.Width());
}

// Where the band should be seen now: the toolbars have a place, and an auto-hiding band is wanted at its edge.
bool BandShouldShow(TMainForm& form, TCommandBarBand& band) {
    const TAutoHideInput in = AutoHideInputOf(form);
    if (!ToolbarsWanted(in)) return false;
    return !ToolbarsAutoHide(in) || !BandShouldHideNow(form, band);
}

}  // namespace

void CreateCommandBand(TForm& mainForm) {
    auto* band = new TCommandBarBand(&mainForm);
    band->SetAlign(alTop);
    band->SetHeight(0);
    band->SetVisible(false);
    band->SetParent(&mainForm);
    for (int n = 0; n < kBandBarCount; ++n) {
        auto* bar = new TCommandBar(band);
        bar->SetTag(n);
        // The bars that come and go with the selection stand out from the ordinary ones.
        bar->Highlighted = (kContextualBarsMask >> n & 1) != 0;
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
    // The bars built ask about every command they show; callers outside a refresh (the interface colour, the
    // options) hold no pass of their own.
    const TCommandStatePass statePass;
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    const TBarMetrics metrics = ComputeBarMetrics(settings.ButtonSize, settings.CompactSpacing, ScreenDpi());
    SetBarMetrics(metrics);
    LoadToolbarImages(metrics.imageSize);
    NoteStartupPhase("bars: images");
    for (int n = 0; n < kBandBarCount; ++n) gBarBuilt[n] = false;
    // A pop-up keeps the place and size of the bar it was opened from; the bar edited in the customisation dialog
    // opens its own again at once.
    if (!ToolbarsCustomizing()) band->CloseOverflows();
    TMainForm* form = MainForm();
    const TBandRedrawOff quiet(*band);
    PlaceBand(*band, CurrentSide(), form && ToolbarsAutoHide(AutoHideInputOf(*form)));
    gBuilt = true;
    ArrangeCommandBars();
}

void ArrangeCommandBars() {
    TCommandBarBand* band = MainCommandBand();
    TMainForm* form = MainForm();
    if (!band || !form) return;
    // Bars built for another side have the wrong width and rows.
    if (!gBuilt || band->Side != CurrentSide()) return RebuildCommandBars();
    const TCommandStatePass statePass;
    const TAutoHideInput options = AutoHideInputOf(*form);
    PlaceBand(*band, band->Side, ToolbarsAutoHide(options));
    const uint32_t mask = form->BandMask();
    gArrangedMask = mask;
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    const int32_t screenWidth = ScreenWidth();
    TBandRequest request;
    bool any = false;
    for (int n = 0; n < kBandBarCount; ++n) {
        if ((mask >> n & 1) != 0 && !gBarBuilt[n]) {
            BuildBar(*band, n);
            NoteStartupPhase("bars: a bar built");
        }
        // The document bar's slot is empty of items: the mask alone says whether it shows.
        request.enabled[n] = (mask >> n & 1) != 0 && (n == kDocumentBarSlot || !band->Bars[n]->Items().empty());
        request.length[n] =
            band->Vertical() ? band->Bars[n]->LayoutHeight() : settings.GetBarWidth(n, BarMetrics(), screenWidth);
        any = any || request.enabled[n];
    }
    gAnyBar = any;
    SetBarEdges(*band, request.enabled[kDocumentBarSlot]);
    request.inset = BandInset(band->Side, form->FullScreen(), options.fsGui, GetSystemMetrics(SM_CXFRAME));
    const bool show = any && BandShouldShow(*form, *band);
    band->SetVisible(show);
    NoteStartupPhase("bars: band shown");
    if (show) band->ArrangeBars(request);
    NoteStartupPhase("bars: arranged");
}

void UpdateCommandBars(uint32_t bandMask) {
    TCommandBarBand* band = MainCommandBand();
    if (!band) return;
    TMainForm* form = MainForm();
    if (!gBuilt || band->Side != CurrentSide())
        RebuildCommandBars();
    else if (bandMask != gArrangedMask || (form && (BandShouldShow(*form, *band) != band->Visible() ||
                                                    ToolbarsAutoHide(AutoHideInputOf(*form)) != band->AutoHiding ||
                                                    OutBandMisplaced(*form, *band))))
        ArrangeCommandBars();
    if (band->Visible()) {
        band->UpdateBars();
        NoteStartupPhase("bars: states");
        band->RefreshCategoryHint();  // the banner counts what the selection holds
    }
    gForcedVisible = false;
}

bool MainToolbarsAutoHide() {
    const TMainForm* form = MainForm();
    return form && ToolbarsAutoHide(AutoHideInputOf(*form));
}

bool CommandBandVisibilityStale() {
    TCommandBarBand* band = MainCommandBand();
    TMainForm* form = MainForm();
    if (!band || !form || !gBuilt || !gAnyBar || !ToolbarsAutoHide(AutoHideInputOf(*form))) return false;
    return BandShouldShow(*form, *band) != band->Visible() || OutBandMisplaced(*form, *band);
}

int32_t CommandBandOverlap(HWND window) {
    const TCommandBarBand* band = MainCommandBand();
    if (!band || !window || !band->AutoHiding || band->Side != bsTop || !band->Visible() || !band->HandleAllocated())
        return 0;
    RECT bandRect{};
    GetWindowRect(band->Handle(), &bandRect);
    POINT top{0, 0};
    ClientToScreen(window, &top);
    return std::max<int32_t>(0, bandRect.bottom - top.y);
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
    if (band && !band->Visible() && MainToolbarsAutoHide()) {
        gForcedVisible = true;
        if (MainForm()) MainForm()->UpdateUI();
    }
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
        // An open pop-up stands outside the band.
        for (TCommandBar* bar : band->Bars)
            if (TCommandBar* popupBar = bar ? bar->OverflowBar() : nullptr;
                popupBar && bar->OverflowShown() && popupBar->HandleAllocated())
                RedrawWindow(popupBar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}
