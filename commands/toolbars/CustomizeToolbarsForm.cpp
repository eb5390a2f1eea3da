// The toolbar customisation dialog. It never keeps a layout of its own: every control writes the current
// layout at once and the bars are rebuilt, so what the user sees is what OK keeps; Cancel and the close box put
// back the copies taken on opening.
#include "commands/toolbars/CustomizeToolbarsForm.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "commands/CommandTables.h"
#include "commands/executors/PartlyBuiltCommands.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/BarLayout.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/CommandBarPopups.h"
#include "dialogs/colors/GUIColorPal.h"
#include "foundation/CommandIds.h"
#include "foundation/HelpTopics.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/base/WndProcObject.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/interaction/EdgeSizing.h"

namespace {

constexpr int32_t kBottomGap = 50;    // the dialog's bottom above the monitor's bottom
constexpr int32_t kDragThreshold = 4;       // pixels the pointer moves before a press is a drag
constexpr int32_t kPaletteBelowLabel = 20;  // the palette's top under its label's
constexpr uint8_t kBandAtTop = 0;      // "ToolbarAlign"
constexpr const char* kClassicBarName = "Classic toolbars";
constexpr const char* kRestoreQuestion = "Do you want to restore the original toolbar settings of Velmoran?";
// Asks the dialog to follow the bar clicked last, once the click has been handled.
const UINT kFollowMessage = WM_APP + 0x125;

TCustomizeToolbarsForm* gOpen = nullptr;
TMessageEvent gOuterFilter;

bool IsContextBar(int bar) {
    return bar >= tbHyperlinkHistory && bar <= tbPrintPreview;
}

bool IsCustomBar(int bar) {
    return bar >= tbCustom1 && bar <= tbCustom3;
}

std::string OneLine(const char* name) {
    std::string text = name ? name : "";
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

std::string BarName(int bar) {
    if (bar == tbCustom1 && Options().view.toolbarStyle == tsClassic) return kClassicBarName;
    return OneLine(CommandCategory(bar).name);
}

// The presses and releases of the left button anywhere in the program: the dialog sees them before the bars do.
// A press the dialog takes from a combo box, and what follows it while the button is held, never reach the box.
void FilterMessage(tagMSG& message, bool& handled) {
    // Esc ends a drag under way before the hot keys see it (it is one of theirs in the document). While the bar
    // holds the mouse Esc comes as the system-wide hot key, which the main window then takes to end the capture.
    if (gOpen && gOpen->Dragging()) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
            handled = gOpen->CancelDrag();
            return;
        }
        if (message.message == WM_HOTKEY && message.wParam == kEscHotKeyId) gOpen->CancelDrag();
    }
    if (gOuterFilter) gOuterFilter(message, handled);
    if (handled || !gOpen) return;
    const int32_t x = message.pt.x, y = message.pt.y;
    switch (message.message) {
        // A second press soon after a click comes as a double click: it carries the button all the same.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (gOpen->TakeBoxPress(message.hwnd, x, y))
                handled = true;
            else
                gOpen->BeginDragAt(x, y);
            break;
        case WM_LBUTTONUP:
            handled = gOpen->EndBoxPress();
            gOpen->EndDragAt(x, y);
            break;
        case WM_MOUSEMOVE:
            handled = gOpen->HoldsBoxPress();
            // A drag under way owns the pointer: what is under it shows no hover of its own.
            if (gOpen->DragMoveTo(x, y)) handled = true;
            break;
        default: break;
    }
}

// The press is on a sizing edge (a combo box's right edge on the edited bar): it sizes the box and moves nothing.
bool OnSizingEdge(int32_t x, int32_t y) {
    for (TControl* control = FindControlAtPos(TPoint32{x, y}, true); control; control = control->Parent()) {
        const TEdgeSizing* sizing = control->EdgeSizingRecord();
        if (sizing && sizing->enabled && InSizingGrip(control, *sizing, control->ScreenToClient(TPoint32{x, y}).x))
            return true;
    }
    return false;
}

}  // namespace

const TClassInfo& TCustomizeToolbarsForm::StaticClass() {
    using F = TCustomizeToolbarsForm;
    static const TClassInfo info(
        "TCustomizeToolbarsForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::BandBtn>("BandBtn"), PublishField<&F::ClassicBtn>("ClassicBtn"),
         PublishField<&F::EnabledLbl>("EnabledLbl"), PublishField<&F::EnabledListBox>("EnabledListBox"),
         PublishField<&F::CustomizeContextChkBx>("CustomizeContextChkBx"), PublishField<&F::BtnSizeLbl>("BtnSizeLbl"),
         PublishField<&F::BtnSizeCmbBx>("BtnSizeCmbBx"), PublishField<&F::CompactChkBx>("CompactChkBx"),
         PublishField<&F::CatNamesChkBx>("CatNamesChkBx"), PublishField<&F::ExtHintsChkBx>("ExtHintsChkBx"),
         PublishField<&F::RowLbl>("RowLbl"), PublishField<&F::RowEdt>("RowEdt"),
         PublishField<&F::BrightnessLbl>("BrightnessLbl"), PublishField<&F::BrightnessTrackBar>("BrightnessTrackBar"),
         PublishField<&F::ColorLbl>("ColorLbl"), PublishField<&F::ColorCmbBx>("ColorCmbBx"),
         PublishField<&F::InfoLbl2>("InfoLbl2"), PublishField<&F::InfoLbl3>("InfoLbl3"),
         PublishField<&F::InfoLbl4>("InfoLbl4"), PublishField<&F::InfoLbl5>("InfoLbl5"),
         PublishField<&F::CatLbl>("CatLbl"), PublishField<&F::CatCmbBx>("CatCmbBx"), PublishField<&F::CmdLbl>("CmdLbl"),
         PublishField<&F::DefBtn>("DefBtn")});
    return info;
}

TCustomizeToolbarsForm::TCustomizeToolbarsForm(TComponent* owner) : TStdDlgForm(owner) {}

TCustomizeToolbarsForm::~TCustomizeToolbarsForm() {
    Finish();
}

void TCustomizeToolbarsForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    SetHelpContext(kHelpToolbars);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    const auto change = [this](TObject* sender) { ControlChange(sender); };
    for (TRadioButton* button : {BandBtn, ClassicBtn}) button->OnClick = change;
    for (TCheckBox* box : {CustomizeContextChkBx, CompactChkBx, CatNamesChkBx, ExtHintsChkBx}) box->OnClick = change;
    EnabledListBox->OnClickCheck = change;
    EnabledListBox->OnClick = [this](TObject*) {
        if (ready_) Refresh();
    };
    for (const char* size : {"Small", "Normal", "Large"}) BtnSizeCmbBx->Items().Add(size);
    BtnSizeCmbBx->OnChange = change;
    RowEdt->SetSepDigits(0);
    RowEdt->SetMin(1);
    RowEdt->SetMax(5);
    RowEdt->SetIncrement(1);
    RowEdt->OnValChange = change;
    BrightnessTrackBar->SetParams(0, 0, 4);
    BrightnessTrackBar->OnChange = change;
    for (int category = 0; category <= tbHelp; ++category) {
        if (IsCustomBar(category)) continue;
        CatCmbBx->Items().AddObject(OneLine(CommandCategory(category).name),
                                    reinterpret_cast<void*>(static_cast<intptr_t>(category)));
    }
    CatCmbBx->SetItemIndex(0);
    CatCmbBx->OnChange = [this](TObject*) {
        if (ready_) FillPalette();
    };
    DefBtn->OnClick = change;
    // The colour pop-up has applied its colour to the bars when it calls back; the dialog follows it.
    TGUIColorPal* colors = ColorCmbBx->PopupForm()->Palette;
    colors->OnChange = [this, shown = colors->OnChange](TObject* sender) {
        if (shown) shown(sender);
        ControlChange(ColorCmbBx);
    };
    OnClose = [this](TObject*, TCloseAction& action) {
        Finish();
        action = caFree;
    };

    // The palette: the commands a bar can take, in rows within the dialog's width.
    palette_ = new TCommandBar(this);
    palette_->SetTag(-1);
    palette_->Customisable = false;
    palette_->OverflowAllowed = false;
    palette_->EdgeLines = beLeft | beTop | beRight | beBottom;
    palette_->SetBounds(CmdLbl->Left(), CmdLbl->Top() + kPaletteBelowLabel,
                        GetClientWidth() - 2 * CmdLbl->Left(), 10);
    palette_->SetParent(this);
}

void TCustomizeToolbarsForm::Dispatch(TMessage& m) {
    if (m.msg == kFollowMessage) {
        FollowClickedButton();
        return;
    }
    TStdDlgForm::Dispatch(m);
}

void TCustomizeToolbarsForm::Open() {
    gOpen = this;
    {
        TWindowAnimationOff animation;
        if (TForm* main = Application() ? Application()->MainForm() : nullptr) {
            mainState_ = main->WindowState();
            main->SetWindowState(wsMaximized);
        }
        opening_.Take();
        SetCustomizing(true);
        Refresh();
        const TPoint32 origin = ScreenOrigin();
        SetBounds(origin.x + (ScreenWidth() - Width()) / 2, origin.y + ScreenHeight() - Height() - kBottomGap,
                  Width(), Height());
        RebuildToolbars();
    }
    gOuterFilter = Application() ? Application()->OnMessage : TMessageEvent();
    if (Application()) Application()->OnMessage = FilterMessage;
    ready_ = true;
}

int TCustomizeToolbarsForm::ListedBar(int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < listedBars_.size() ? listedBars_[static_cast<size_t>(index)] : -1;
}

void TCustomizeToolbarsForm::FillBarList() {
    const TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    std::vector<int32_t> bars;
    if (Options().view.toolbarStyle == tsClassic) {
        bars = {tbCustom1, tbDocumentBar};
    } else {
        for (int bar = 0; bar < kToolbarCount; ++bar)
            if (!IsContextBar(bar) || settings.CustomizeContextBars) bars.push_back(bar);
    }
    std::vector<bool> checks;
    for (int32_t bar : bars) checks.push_back(IsBarEnabled(bar));
    if (bars == listedBars_ && checks == listedChecks_ && EnabledListBox->Items().Count() == static_cast<int32_t>(bars.size()))
        return;
    const int kept = ListedBar(EnabledListBox->GetItemIndex());
    listedBars_ = bars;
    listedChecks_ = checks;
    TStrings& items = EnabledListBox->Items();
    items.SetUpdateState(true);
    items.Clear();
    for (int32_t bar : bars) items.Add(BarName(bar));
    items.SetUpdateState(false);
    int32_t select = -1, firstChecked = -1;
    for (size_t i = 0; i < bars.size(); ++i) {
        EnabledListBox->SetChecked(static_cast<int32_t>(i), checks[i] ? cbsChecked : cbsUnchecked);
        if (bars[i] == kept) select = static_cast<int32_t>(i);
        if (checks[i] && firstChecked < 0) firstChecked = static_cast<int32_t>(i);
    }
    if (select < 0) select = firstChecked >= 0 ? firstChecked : 0;
    EnabledListBox->SetItemIndex(bars.empty() ? -1 : select);
}

void TCustomizeToolbarsForm::FillPalette() {
    std::vector<int32_t> list;
    if (SelectedBar >= 0 && SelectedBar != tbDocumentBar) {
        int category = SelectedBar;
        if (IsCustomBar(SelectedBar))
            category = static_cast<int>(reinterpret_cast<intptr_t>(CatCmbBx->Items().GetObject(CatCmbBx->GetItemIndex())));
        list = PaletteCommands(SelectedBar, category);
    }
    palette_->SetVisible(!list.empty());
    CmdLbl->SetVisible(!list.empty());
    if (list.empty()) return;
    const int32_t width = GetClientWidth() - 2 * CmdLbl->Left();
    palette_->BuildButtons(list, 0, cbfNameOnly | cbfOffered, -1, kAllRows, width);
    // The palette's buttons are offered, not run: they look available although every command counts as disabled.
    for (TControl* item : palette_->Items()) {
        item->SetEnabled(true);
        item->Invalidate();
    }
}

void TCustomizeToolbarsForm::Refresh() {
    const bool wasReady = ready_;
    ready_ = false;
    const TViewOptions& view = Options().view;
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    BandBtn->SetChecked(view.toolbarStyle != tsClassic);
    ClassicBtn->SetChecked(view.toolbarStyle == tsClassic);
    FillBarList();
    const int selected = ListedBar(EnabledListBox->GetItemIndex());
    const bool checked = selected >= 0 && IsBarEnabled(selected);
    SelectedBar = checked ? selected : -1;
    const bool atTop = view.toolbarAlign == kBandAtTop;
    InfoLbl2->SetVisible(checked && (selected != tbHelp || !atTop));
    const bool editable = checked && selected != tbDocumentBar;
    for (TLabel* label : {InfoLbl3, InfoLbl4, InfoLbl5}) label->SetVisible(editable);
    const bool custom = editable && IsCustomBar(selected);
    CatLbl->SetVisible(custom);
    CatCmbBx->SetVisible(custom);
    FillPalette();
    SetMarks();
    CustomizeContextChkBx->SetChecked(settings.CustomizeContextBars);
    BtnSizeCmbBx->SetItemIndex(std::min<int32_t>(settings.ButtonSize, 2));
    CompactChkBx->SetChecked(settings.CompactSpacing);
    CatNamesChkBx->SetChecked(settings.Banners);
    ExtHintsChkBx->SetChecked(settings.AdvancedTooltips);
    RowEdt->SetValue(std::clamp<int32_t>(settings.CommandRows, 1, 5));
    RowLbl->SetVisible(atTop);
    RowEdt->SetVisible(atTop);
    BrightnessTrackBar->SetPosition(settings.IconBrightness);
    ColorCmbBx->Invalidate();  // Cancel and Restore Default change the colour under it
    DefBtn->SetEnabled(settings.Customized);
    ready_ = wasReady;
}

void TCustomizeToolbarsForm::SetMarks() {
    MarkCustomizedBar();
    // A finished resize has rebuilt the bars; the dialog shows the layout's new state. A combo box is sized from
    // inside its own mouse handling, which a rebuild would free: the dialog catches up from its idle work.
    SetBarResizeHandles(true, [this] { Refresh(); }, [this](bool stored) {
        marksPending_ = true;
        if (stored) rebuildPending_ = true;
        if (HandleAllocated()) PostMessageA(Handle(), kFollowMessage, 0, 0);
    });
}

void TCustomizeToolbarsForm::ListChange() {
    TViewOptions& view = Options().view;
    TToolbarSettings& settings = ToolbarManager().CurrentSettings();
    for (size_t i = 0; i < listedBars_.size(); ++i) {
        const int bar = listedBars_[i];
        const bool wasOn = IsBarEnabled(bar);
        settings.SetBarDisabled(bar, false);
        const bool on = EnabledListBox->GetChecked(static_cast<int32_t>(i)) == cbsChecked ||
                        (bar == tbCustom1 && view.toolbarStyle == tsClassic);
        if (bar == tbDocumentBar) {
            if (on) {
                view.docBar = true;
                if (view.docBarAlign == kDocBarEmbedded)
                    view.docBarAlign = opening_.DocBarAlign() != kDocBarEmbedded ? opening_.DocBarAlign() : kDocBarTop;
            } else if (opening_.DocBarAlign() == kDocBarEmbedded && opening_.DocBar()) {
                view.docBarAlign = kDocBarEmbedded;
            } else {
                view.docBar = false;
            }
            continue;
        }
        if (!on) settings.SetBarDisabled(bar, true);
        if (on != wasOn) settings.Customized = true;
    }
    // A bar out of view becomes the band's active one, so that the band scrolls to it.
    if (TCommandBarBand* band = MainCommandBand()) {
        const int selected = ListedBar(EnabledListBox->GetItemIndex());
        if (selected >= 0 && selected < kBandBarCount && band->Bars[selected] && IsBarEnabled(selected) &&
            !band->Bars[selected]->Items().empty())
            band->ShowCommand(band->Bars[selected]->Items().front()->Tag());
    }
}

void TCustomizeToolbarsForm::DefaultClick() {
    if (MsgBox(kRestoreQuestion, mkConfirmation, mbYes | mbNo) != mrYes) return;
    RestoreDefaultLayout(opening_);
}

void TCustomizeToolbarsForm::ControlChange(TObject* sender) {
    if (!ready_) return;
    TToolbarSettings* settings = &ToolbarManager().CurrentSettings();
    if (sender == BandBtn || sender == ClassicBtn) {
        const uint8_t style = ClassicBtn->Checked() ? tsClassic : tsToolBands;
        if (style == Options().view.toolbarStyle) return;
        Options().view.toolbarStyle = style;
    } else if (sender == EnabledListBox) {
        ListChange();
    } else if (sender == DefBtn) {
        DefaultClick();
    } else if (sender == ColorCmbBx) {
        ColorCmbBx->Invalidate();
        palette_->Invalidate();
    } else {
        if (sender == CustomizeContextChkBx) settings->CustomizeContextBars = CustomizeContextChkBx->Checked();
        else if (sender == BtnSizeCmbBx) settings->ButtonSize = static_cast<uint8_t>(std::max(0, BtnSizeCmbBx->GetItemIndex()));
        else if (sender == CompactChkBx) settings->CompactSpacing = CompactChkBx->Checked();
        else if (sender == CatNamesChkBx) settings->Banners = CatNamesChkBx->Checked();
        else if (sender == ExtHintsChkBx) settings->AdvancedTooltips = ExtHintsChkBx->Checked();
        else if (sender == RowEdt) {
            if (!RowEdt->IsValid()) return;
            settings->CommandRows = static_cast<uint8_t>(RowEdt->Value());
        } else if (sender == BrightnessTrackBar) {
            settings->IconBrightness = static_cast<uint8_t>(BrightnessTrackBar->Position());
        } else {
            return;
        }
        settings->Customized = true;
    }
    RebuildToolbars();
    Refresh();
}

void TCustomizeToolbarsForm::FollowClickedButton() {
    if (ClickedBar >= 0 && ClickedBar != SelectedBar) {
        const auto found = std::find(listedBars_.begin(), listedBars_.end(), ClickedBar);
        if (found != listedBars_.end()) {
            EnabledListBox->SetItemIndex(static_cast<int32_t>(found - listedBars_.begin()));
            Refresh();
        }
    }
    ClickedBar = -1;
    if (marksPending_) {
        marksPending_ = false;
        SetMarks();
    }
    if (rebuildPending_) {
        rebuildPending_ = false;
        RebuildToolbars();
        Refresh();
    }
}

// What lies under a screen point during a drag: the band's bar (its number) or the palette (-1), the bar control
// itself (a pop-up's bar for an item waiting there), the item under the point and where a drop there goes.
struct TBarHit {
    TCommandBar* bar = nullptr;
    int32_t number = -1;
    int32_t listIndex = -1;
    int32_t command = 0;
    TBarDropPlace place;
};

namespace {

enum TDropEffect : uint8_t { deAccepted, deNothing, deRemoves };

constexpr int32_t kCursorDragRemove = 40;  // "DragRmv" of the application's cursor table

void ShowDragCursor(int32_t index) {
    if (HCURSOR cursor = Application() ? Application()->GetCursorHandle(index) : nullptr) SetCursor(cursor);
}

}  // namespace

bool TCustomizeToolbarsForm::BarAt(int32_t x, int32_t y, TBarHit& hit) {
    hit = {};
    TControl* control = FindControlAtPos(TPoint32{x, y}, true);
    TControl* item = nullptr;
    // The banner under a pop-up stands for its bar.
    if (auto* banner = dynamic_cast<TCommandBarCatHintWindow*>(control)) control = banner->Bar;
    while (control && !dynamic_cast<TCommandBar*>(control)) {
        item = control;
        control = control->Parent();
    }
    auto* bar = static_cast<TCommandBar*>(control);
    if (!bar) return false;
    // The edited bar's overflow pop-up holds the end of its own list: its items count as the bar's.
    const TCommandBar* owner = bar->IsOverflowBar && bar->OwnerBar ? bar->OwnerBar : bar;
    if (bar == palette_) {
        hit.number = -1;
    } else if (owner->Parent() && owner->Parent() == MainCommandBand()) {
        hit.number = owner->BarNumber();
    } else {
        return false;
    }
    hit.bar = bar;
    const TPoint32 at = bar->ScreenToClient(TPoint32{x, y});
    for (TControl* candidate : bar->Items()) {
        int32_t index = -1;
        if (auto* button = dynamic_cast<TCommandBarButton*>(candidate)) {
            if (!button->Visible()) continue;
            index = button->ListIndex;
        } else if (auto* box = dynamic_cast<TCommandBarComboBox*>(candidate)) {
            index = box->ListIndex;
        }
        if (index < 0) continue;
        const bool inside = at.x >= candidate->Left() && at.x < candidate->Left() + candidate->Width() &&
                            at.y >= candidate->Top() && at.y < candidate->Top() + candidate->Height();
        if (inside || candidate == item) {
            hit.listIndex = index;
            hit.command = candidate->Tag();
        }
    }
    hit.place = bar->FindDropPosition(at.x, at.y);
    return true;
}

bool TCustomizeToolbarsForm::BeginDragAt(int32_t x, int32_t y) {
    EndDragFeedback();
    drag_ = {};
    TBarHit hit;
    if (!BarAt(x, y, hit)) return false;
    if (hit.number >= 0) {
        ClickedBar = hit.number;
        if (HandleAllocated()) PostMessageA(Handle(), kFollowMessage, 0, 0);
    }
    if (hit.listIndex < 0 || hit.command == 0 || OnSizingEdge(x, y)) return false;
    // The Help category's commands stay where they are.
    if (hit.number < 0 && IsCustomBar(SelectedBar) && CatCmbBx->Items().GetObject(CatCmbBx->GetItemIndex()) ==
                                                         reinterpret_cast<void*>(static_cast<intptr_t>(tbHelp)))
        return false;
    drag_ = {hit.number, hit.listIndex, hit.command, true};
    dragX_ = x;
    dragY_ = y;
    return true;
}

// A press on a bar's combo box is what a press on a button is while the toolbars are customised: its bar becomes
// the one edited and the box is dragged. The box never sees it, so its list stays closed and it takes no focus;
// the mouse is held for it so that the release comes back wherever it happens. Its sizing edge is left to the box.
bool TCustomizeToolbarsForm::TakeBoxPress(HWND target, int32_t x, int32_t y) {
    TCommandBarComboBox* box = nullptr;
    for (HWND window = target; window && !box; window = GetParent(window))
        box = dynamic_cast<TCommandBarComboBox*>(FindControl(window));
    if (!box || !box->HandleAllocated() || OnSizingEdge(x, y)) return false;
    TBarHit hit;
    if (!BarAt(x, y, hit)) return false;
    BeginDragAt(x, y);
    boxPress_ = box->Handle();
    SetCapture(boxPress_);
    return true;
}

bool TCustomizeToolbarsForm::HoldsBoxPress() {
    if (boxPress_ && GetCapture() != boxPress_) boxPress_ = nullptr;  // the capture went elsewhere
    return boxPress_ != nullptr;
}

bool TCustomizeToolbarsForm::EndBoxPress() {
    if (!boxPress_) return false;
    HWND held = boxPress_;
    boxPress_ = nullptr;
    if (GetCapture() == held) ReleaseCapture();
    return true;
}

// Only the bar being edited (or its pop-up) takes a drop; from the bar itself only where the list would change.
// A bar's button dropped anywhere else leaves its bar; a palette's dropped anywhere else is not added, so the
// cursor says nothing happens there.
int32_t TCustomizeToolbarsForm::DropEffect(int32_t x, int32_t y, TBarHit& hit) {
    const bool on = BarAt(x, y, hit);
    const bool fromPalette = drag_.bar < 0;
    if (on && hit.number >= 0 && hit.place.position >= 0) {
        if (fromPalette && hit.number == SelectedBar) return deAccepted;
        if (!fromPalette && hit.number == drag_.bar &&
            (hit.place.position < drag_.listIndex || hit.place.position > drag_.listIndex + 1))
            return deAccepted;
    }
    if (fromPalette || (on && hit.number == drag_.bar)) return deNothing;
    return deRemoves;
}

bool TCustomizeToolbarsForm::DragMoveTo(int32_t x, int32_t y) {
    if (!drag_.active) return false;
    if (!dragging_ && std::abs(x - dragX_) < kDragThreshold && std::abs(y - dragY_) < kDragThreshold) return false;
    if (!dragging_) {
        // The button carried is shown down on its bar until the drag ends.
        draggedBar_ = drag_.bar;
        SetBarDraggedItem(drag_.bar, drag_.listIndex);
        UpdateDraggedBar(drag_.bar);
    }
    dragging_ = true;
    // No hint covers the bars while a button is carried over them.
    if (Application()) Application()->CancelHint();
    TBarHit hit;
    const int32_t effect = DropEffect(x, y, hit);
    if (effect == deAccepted)
        SetBarDropMark(hit.bar, hit.place.markX, hit.place.markTop);
    else
        SetBarDropMark(nullptr, 0, 0);
    ShowDragCursor(effect == deAccepted ? kCursorTextDrag : effect == deNothing ? kCursorNoDrop : kCursorDragRemove);
    return true;
}

void TCustomizeToolbarsForm::UpdateDraggedBar(int32_t bar) {
    TCommandBar* shown = bar < 0 ? palette_
                         : MainCommandBand() && bar < kBandBarCount ? MainCommandBand()->Bars[bar]
                                                                    : nullptr;
    if (shown) shown->UpdateCommandStates();
}

void TCustomizeToolbarsForm::EndDragFeedback() {
    if (!dragging_) return;
    dragging_ = false;
    SetBarDraggedItem(-1, -1);
    UpdateDraggedBar(draggedBar_);
    SetBarDropMark(nullptr, 0, 0);
    ShowDragCursor(kCursorArrow);
}

bool TCustomizeToolbarsForm::CancelDrag() {
    if (!drag_.active) return false;
    const bool shown = dragging_;
    drag_ = {};
    EndDragFeedback();
    return shown;
}

bool TCustomizeToolbarsForm::EndDragAt(int32_t x, int32_t y) {
    const TBarDragSource source = drag_;
    if (!source.active) return false;
    // A release that never moved past the threshold is a click: the bar was selected by the press.
    if (!dragging_ && std::abs(x - dragX_) < kDragThreshold && std::abs(y - dragY_) < kDragThreshold) {
        drag_ = {};
        return false;
    }
    TBarHit hit;
    const int32_t effect = DropEffect(x, y, hit);
    drag_ = {};
    dragging_ = true;
    EndDragFeedback();
    bool changed = false;
    if (effect == deAccepted && source.bar < 0)
        changed = InsertBarCommand(hit.number, source.command, hit.place.position);
    else if (effect == deAccepted)
        changed = MoveBarCommand(hit.number, source.listIndex, hit.place.position);
    else if (effect == deRemoves)
        changed = RemoveBarCommand(source.bar, source.listIndex);
    if (!changed) return false;
    RebuildToolbars();
    Refresh();
    return true;
}

void TCustomizeToolbarsForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    CloseWith(!button || button->Kind() != dbCancel);
}

void TCustomizeToolbarsForm::CloseWith(bool ok) {
    if (ok && !RowEdt->IsValid()) {
        RowEdt->CheckValue();
        return;
    }
    accepted_ = ok;
    Finish();
    Release();
}

void TCustomizeToolbarsForm::Finish() {
    if (finished_ || gOpen != this) return;
    finished_ = true;
    // The colour pop-up may still apply a slider's last move when it goes, after this dialog: that only rebuilds.
    if (ColorCmbBx) ColorCmbBx->PopupForm()->Palette->OnChange = nullptr;
    CancelDrag();
    EndBoxPress();
    if (Application() && gOpen == this) Application()->OnMessage = gOuterFilter;
    gOuterFilter = nullptr;
    gOpen = nullptr;
    SetCustomizing(false);
    if (!accepted_) opening_.Restore();
    SelectedBar = -1;
    SetBarResizeHandles(false, nullptr);
    ClickedBar = -1;
    RebuildToolbars();
    TWindowAnimationOff animation;
    if (TForm* main = Application() ? Application()->MainForm() : nullptr)
        main->SetWindowState(static_cast<TWindowState>(mainState_));
}

TCustomizeToolbarsForm* OpenCustomizeToolbarsForm() {
    return gOpen;
}

void ShowCustomizeToolbars(int32_t) {
    if (gOpen) {
        gOpen->Show();
        return;
    }
    RegisterClassList({&TCustomizeToolbarsForm::StaticClass(), &TCheckListBox::StaticClass(),
                       &TTrackBar::StaticClass(), &TUpDownEdit::StaticClass(), &TGUIColorPalComboBox::StaticClass()});
    TCustomizeToolbarsForm* form = NewForm<TCustomizeToolbarsForm>(nullptr);
    form->Open();
    form->Show();
}
