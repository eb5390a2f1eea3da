// Toolbar customisation's work on the layouts. Every edit goes to the current style's layout, and a bar that
// is edited takes its own copy of the list it showed, so the stored value keeps only the bars the user changed.
#include "commands/toolbars/ToolbarCustomization.h"

#include <windows.h>

#include <algorithm>

#include "commands/CommandServices.h"
#include "commands/CommandTables.h"
#include "commands/state/CommandContext.h"
#include "commands/executors/ViewCommands.h"
#include "commands/state/CommandState.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/ToolbarImages.h"
#include "dialogs/FindReplaceForm.h"
#include "docwindow/panels/FindPanel.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/forms/Form.h"
#include "framework/interaction/EdgeSizing.h"

int32_t SelectedBar = -1;
int32_t ClickedBar = -1;

namespace {

TToolbarSettings& Current() {
    return ToolbarManager().CurrentSettings();
}

bool ValidBar(int bar) {
    return bar >= 0 && bar < kToolbarCount;
}

// The list a bar shows, with the end marker a stored list may carry left out.
std::vector<int32_t> ShownList(int bar) {
    std::vector<int32_t> list = Current().EffectiveCommands(bar);
    const auto end = std::find(list.begin(), list.end(), 0);
    list.erase(end, list.end());
    return list;
}

void StoreList(int bar, const std::vector<int32_t>& list) {
    TToolbarSettings& settings = Current();
    settings.SetOwnCommands(bar, &list);
    settings.Customized = true;
}

bool Offered(int32_t id) {
    return id != kCmdToolbarSeparator && id != kCmdToolbarRowBreak && (IsComboCommand(id) || ImageIndexOfCommand(id) > 0);
}

}  // namespace

bool IsBarEnabled(int bar) {
    const TViewOptions& view = Options().view;
    if (bar == tbDocumentBar) return view.docBar && view.docBarAlign != kDocBarEmbedded;
    if (view.toolbarStyle == tsClassic && bar == tbCustom1) return true;
    return ValidBar(bar) && !Current().IsBarDisabled(bar);
}

uint32_t DisabledBarsMask() {
    uint32_t mask = 0;
    for (uint8_t bar : Current().DisabledBars)
        if (bar < kToolbarCount && bar != tbDocumentBar) mask |= 1u << bar;
    // The classic style's one toolbar cannot be switched off.
    if (Options().view.toolbarStyle == tsClassic) mask &= ~(1u << tbCustom1);
    return mask;
}

void DefaultBarCommands(int bar, std::vector<int32_t>& list) {
    if (!ValidBar(bar)) return;
    if (Options().view.toolbarStyle == tsClassic && bar == tbCustom1) {
        list.insert(list.end(), std::begin(kClassicToolbarCommands), std::end(kClassicToolbarCommands));
        return;
    }
    const TCommandCategory& category = CommandCategory(bar);
    list.insert(list.end(), category.ids, category.ids + category.count);
}

std::vector<int32_t> PaletteCommands(int bar, int category) {
    std::vector<int32_t> palette;
    if (!ValidBar(bar) || category < 0 || category >= kCommandCategoryCount) return palette;
    const std::vector<int32_t> shown = ShownList(bar);
    const TCommandCategory& from = CommandCategory(category);
    for (int i = 0; i < from.count; ++i) {
        const int32_t id = from.ids[i];
        if (Offered(id) && std::find(shown.begin(), shown.end(), id) == shown.end() &&
            std::find(palette.begin(), palette.end(), id) == palette.end())
            palette.push_back(id);
    }
    palette.push_back(kCmdToolbarSeparator);
    palette.push_back(kCmdToolbarRowBreak);
    return palette;
}

// A command shows once per bar; separators and row breaks as often as wanted.
bool InsertBarCommand(int bar, int32_t command, int position) {
    if (!ValidBar(bar) || bar == tbDocumentBar || command <= 0) return false;
    std::vector<int32_t> list = ShownList(bar);
    const bool repeatable = command == kCmdToolbarSeparator || command == kCmdToolbarRowBreak;
    if (!repeatable && std::find(list.begin(), list.end(), command) != list.end()) return false;
    const auto at = position < 0 || static_cast<size_t>(position) > list.size() ? list.size()
                                                                                : static_cast<size_t>(position);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), command);
    StoreList(bar, list);
    return true;
}

// to is the place in the list as it is before the move.
bool MoveBarCommand(int bar, int from, int to) {
    if (!ValidBar(bar)) return false;
    std::vector<int32_t> list = ShownList(bar);
    const int n = static_cast<int>(list.size());
    if (from < 0 || from >= n) return false;
    to = std::clamp(to, 0, n);
    if (to == from || to == from + 1) return false;
    const int32_t command = list[static_cast<size_t>(from)];
    list.erase(list.begin() + from);
    if (to > from) --to;
    list.insert(list.begin() + to, command);
    StoreList(bar, list);
    return true;
}

bool RemoveBarCommand(int bar, int index) {
    if (!ValidBar(bar)) return false;
    std::vector<int32_t> list = ShownList(bar);
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
    list.erase(list.begin() + index);
    StoreList(bar, list);
    return true;
}

bool StoreBarWidth(int bar, int32_t width) {
    if (!ValidBar(bar)) return false;
    TToolbarSettings& settings = Current();
    const int32_t kept = settings.BarWidths[bar];
    settings.BarWidths[bar] = 0;
    const int32_t standard = settings.GetBarWidth(bar, BarMetrics(), ScreenWidth());
    settings.BarWidths[bar] = width == standard || width <= 0 ? 0 : width;
    if (settings.BarWidths[bar] == kept) return false;
    settings.Customized = true;
    return true;
}

bool StoreSideBandWidth(int32_t width) {
    TToolbarSettings& settings = Current();
    const int32_t kept = settings.SideBandWidth;
    settings.SideBandWidth = 0;
    const int32_t standard = settings.GetSideBandWidth(BarMetrics());
    settings.SideBandWidth = width == standard || width <= 0 ? 0 : width;
    if (settings.SideBandWidth == kept) return false;
    settings.Customized = true;
    return true;
}

bool StoreSideBarRows(int bar, int32_t rows) {
    if (!ValidBar(bar) || rows < 1) return false;
    TToolbarSettings& settings = Current();
    const int32_t kept = settings.SideBarRows[bar];
    settings.SideBarRows[bar] = 0;
    settings.SideBarRows[bar] = rows == settings.GetSideBarRows(bar) ? 0 : rows;
    if (settings.SideBarRows[bar] == kept) return false;
    settings.Customized = true;
    return true;
}

std::wstring BarSizeText(int32_t width) {
    return std::to_wstring(width) + L" pixels";
}

namespace {

constexpr int32_t kGripWidth = 3;

// What runs after the bars were sized while the dialog is open (it fills itself again).
std::function<void()> gAfterResize;
// A combo box was sized: the bars are rebuilt once its own mouse handling is over, since the rebuild frees it.
std::function<void(bool stored)> gAfterComboResize;

// After a resize: a bar that ended up out of view becomes the band's active one, so that the band scrolls to it.
void BringBarIntoView(int bar) {
    TCommandBarBand* band = MainCommandBand();
    if (!band || bar < 0 || bar >= kBandBarCount || !band->Bars[bar]) return;
    TCommandBar* shown = band->Bars[bar];
    if (shown->Visible() || shown->Items().empty()) return;
    band->ShowCommand(shown->Items().front()->Tag());
}

void ApplyBarWidth(int bar, int32_t width, const std::function<void()>& afterResize) {
    const TCommandBarBand* band = MainCommandBand();
    if (!(band && band->Vertical() ? StoreSideBandWidth(width) : StoreBarWidth(bar, width))) return;
    RebuildToolbars();
    BringBarIntoView(bar);
    if (afterResize) afterResize();
}

// Every combo box of the bar and of its pop-up's bar: the selected bar's take a handle on their right edge, whose
// width is stored for the box on that bar; the others have none.
void SetComboResizeHandles(TCommandBar* bar, int n, bool on, const std::function<void(bool)>& afterComboResize) {
    for (TCommandBar* holder : {bar, bar->OverflowBar()}) {
        if (!holder) continue;
        for (TControl* item : holder->Items()) {
            auto* box = dynamic_cast<TCommandBarComboBox*>(item);
            if (!box) continue;
            if (!on) {
                if (TEdgeSizing* sizing = box->EdgeSizingRecord()) {
                    if (sizing->tracking) AbandonEdgeSizing(box, *sizing);
                    sizing->enabled = 0;
                }
                continue;
            }
            TEdgeSizing& sizing = box->GetEdgeSizing();
            sizing.enabled = 1;
            sizing.side = alLeft;  // the edge on its right
            sizing.gripWidth = kGripWidth;
            sizing.minWidth = 2 * GetSystemMetrics(SM_CXVSCROLL);
            sizing.maxWidth = ScreenWidth() / 4;
            sizing.lineTop = sizing.lineBottom = 0;
            sizing.showSizeHint = 1;
            sizing.onSizeText = [](int32_t width, std::wstring& text) { text = BarSizeText(width); };
            const int32_t command = box->Command();
            sizing.onApplyWidth = [n, command, afterComboResize](TControl*, int32_t& width) {
                const bool stored = StoreComboWidth(n, command, width);
                if (afterComboResize) afterComboResize(stored);
            };
            sizing.onDoubleClick = [n, command, afterComboResize](TControl*) {
                const bool stored = StoreComboWidth(n, command, 0);
                if (afterComboResize) afterComboResize(stored);
            };
        }
    }
}

}  // namespace

bool StoreComboWidth(int bar, int32_t command, int32_t width) {
    if (!ValidBar(bar)) return false;
    TToolbarSettings& settings = Current();
    const TBarMetrics metrics = BarMetrics();
    const int32_t screenWidth = ScreenWidth();
    const size_t before = settings.ComboWidths.size();
    const int32_t kept = settings.GetComboWidth(bar, command, metrics, screenWidth);
    settings.SetComboWidth(bar, command, 0);
    const int32_t standard = settings.GetComboWidth(bar, command, metrics, screenWidth);
    settings.SetComboWidth(bar, command, width == standard ? 0 : width);
    if (settings.GetComboWidth(bar, command, metrics, screenWidth) == kept && settings.ComboWidths.size() == before)
        return false;
    // At the top a bar is at least as wide as its widest item.
    const TCommandBarBand* band = MainCommandBand();
    if (!(band && band->Vertical()) && settings.BarWidths[bar] > 0)
        settings.BarWidths[bar] = std::max(settings.BarWidths[bar], settings.GetBarMinWidth(bar, metrics, screenWidth));
    settings.Customized = true;
    return true;
}

void MarkCustomizedBar() {
    TCommandBarBand* band = MainCommandBand();
    if (!band) return;
    for (int n = 0; n < kBandBarCount; ++n)
        if (band->Bars[n]) band->Bars[n]->FollowCustomizedBar();
}

void ApplySideBarRows(int bar, int32_t rows) {
    const TCommandBarBand* band = MainCommandBand();
    if (!ToolbarCustomizing || !band || !band->Vertical() || bar != SelectedBar) return;
    if (!StoreSideBarRows(bar, rows)) return;
    RebuildToolbars();
    BringBarIntoView(bar);
    if (const std::function<void()> after = gAfterResize) after();
}

void SetBarResizeHandles(bool on, std::function<void()> afterResize, std::function<void(bool)> afterComboResize) {
    gAfterResize = on ? afterResize : nullptr;
    gAfterComboResize = on ? afterComboResize : nullptr;
    TCommandBarBand* band = MainCommandBand();
    if (!band) return;
    const TToolbarSettings& settings = Current();
    const TBarMetrics metrics = BarMetrics();
    const int32_t screenWidth = ScreenWidth();
    // At a side every bar has the band's width: the narrowest it may take is the widest bar's least width, the
    // widest a third of the main window, and the line to drag runs down the whole band.
    const bool vertical = band->Vertical();
    int32_t sideMin = 0;
    RECT bandRect{};
    if (vertical) {
        for (int n = 0; n < kBandBarCount; ++n)
            if (band->Bars[n] && band->Bars[n]->Visible() && ValidBar(n))
                sideMin = std::max(sideMin, settings.GetBarMinWidth(n, metrics, screenWidth));
        if (band->HandleAllocated()) GetWindowRect(band->Handle(), &bandRect);
    }
    const int32_t sideMax = vertical && band->Parent() ? band->Parent()->GetClientWidth() / 3 : screenWidth;
    for (int n = 0; n < kBandBarCount; ++n) {
        TCommandBar* bar = band->Bars[n];
        if (!bar) continue;
        // The Help bar sits flush right and takes the spare room of the top band: its width is not the user's.
        const bool handle =
            on && n == SelectedBar && (n != tbHelp || vertical) && n != tbDocumentBar && ValidBar(n);
        // The bars are rebuilt by many roads while the dialog is open: each build gives its new boxes their handles.
        const bool boxes = on && n == SelectedBar && ValidBar(n);
        SetComboResizeHandles(bar, n, boxes, afterComboResize);
        if (boxes)
            bar->OnBuilt = [n](TCommandBar* built) {
                SetComboResizeHandles(built, n, n == SelectedBar, gAfterComboResize);
            };
        else
            bar->OnBuilt = nullptr;
        if (!handle) {
            if (TEdgeSizing* sizing = bar->EdgeSizingRecord()) {
                if (sizing->tracking) AbandonEdgeSizing(bar, *sizing);
                sizing->enabled = 0;
            }
            continue;
        }
        TEdgeSizing& sizing = bar->GetEdgeSizing();
        sizing.enabled = 1;
        sizing.side = bar->Mirrored ? alRight : alLeft;  // the edge away from the band's start
        sizing.gripWidth = kGripWidth;
        if (vertical) {
            sizing.minWidth = sideMin;
            sizing.maxWidth = std::max(sideMin, sideMax);
            sizing.lineTop = bandRect.top;
            sizing.lineBottom = bandRect.bottom;
        } else {
            sizing.minWidth = settings.GetBarMinWidth(n, metrics, screenWidth);
            sizing.maxWidth = screenWidth;
            sizing.lineTop = sizing.lineBottom = 0;
        }
        sizing.showSizeHint = 1;
        sizing.onSizeText = [](int32_t width, std::wstring& text) { text = BarSizeText(width); };
        sizing.onApplyWidth = [n, afterResize](TControl*, int32_t& width) { ApplyBarWidth(n, width, afterResize); };
        sizing.onDoubleClick = [n, afterResize](TControl*) { ApplyBarWidth(n, 0, afterResize); };
    }
    // The red edge moves with the selection.
    if (band->HandleAllocated()) RedrawWindow(band->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

TCustomizeSnapshot::TCustomizeSnapshot() : bands_(tsToolBands), classic_(tsClassic) {}

void TCustomizeSnapshot::Take() {
    bands_.Assign(ToolbarManager().Settings(tsToolBands));
    classic_.Assign(ToolbarManager().Settings(tsClassic));
    const TViewOptions& view = Options().view;
    style_ = view.toolbarStyle;
    docBar_ = view.docBar;
    docBarAlign_ = view.docBarAlign;
}

void TCustomizeSnapshot::Restore() const {
    ToolbarManager().Settings(tsToolBands).Assign(bands_);
    ToolbarManager().Settings(tsClassic).Assign(classic_);
    TViewOptions& view = Options().view;
    view.toolbarStyle = style_;
    view.docBar = docBar_;
    view.docBarAlign = docBarAlign_;
}

void RestoreDefaultLayout(const TCustomizeSnapshot& opening) {
    Current().ResetToDefaults();
    TViewOptions& view = Options().view;
    view.docBar = opening.DocBar();
    view.docBarAlign = opening.DocBarAlign();
}

void RebuildToolbars() {
    const TViewCommandHooks& hooks = Answers<TViewCommandHooks>();
    const TCommandStatePass statePass;  // the bars built and refreshed ask about every shown command
    if (TCommandBarBand* band = MainCommandBand()) band->ClearBandHotState();
    TForm* main = Application() ? Application()->MainForm() : nullptr;
    HWND window = main && main->HandleAllocated() ? main->Handle() : nullptr;
    const bool shown = window && IsWindowVisible(window);
    // Nothing of the main window is drawn while its bars come and go; it is painted once when they are all in place.
    const bool locked = shown && LockWindowUpdate(window);
    // The bars outside the band are made again when next needed, with the new size and pictures.
    if (hooks.freeFloatingToolbar) hooks.freeFloatingToolbar();
    if (FindReplaceFormExists()) FindReplaceForm().FreeFormatBars();
    if (TFindPanel* panel = FindPanel()) panel->FreeFormatBars();
    if (hooks.rebuildCommandBars) hooks.rebuildCommandBars();
    if (const auto update = Answers<TCommandServices>().updateUI) update();
    if (hooks.invalidateBand) hooks.invalidateBand();
    if (locked) LockWindowUpdate(nullptr);
    // Nothing else is invalidated: the band was invalidated whole, a new band height moved the document area (which
    // repaints what the move uncovered), and the refresh laid the menu bar out again if its look or pictures
    // changed. Painting the whole window here repainted every document's pages after each change in the
    // customisation dialog.
}

void SetCustomizing(bool on) {
    ToolbarCustomizing = on ? 1 : 0;
    SetToolbarsCustomizing(on);
}
