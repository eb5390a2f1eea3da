// The Control Board's window: header of tab buttons built from the settings, the active tab's pane made on
// first showing and moved between the boards, and the tab toolbar under it.
#include "docwindow/panels/ControlBoard.h"

#include <windows.h>

#include <algorithm>

#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/bars/CommandBarServices.h"
#include "dialogs/bars/ToolbarImages.h"
#include "dialogs/bars/WizardBlink.h"
#include "dialogs/FindReplaceForm.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "foundation/CommandIds.h"
#include "foundation/HelpTopics.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"
#include "framework/dialogs/DialogHelp.h"
#include "framework/interaction/EdgeSizing.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/Brush.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"
#include "graphics/Pen.h"

namespace {

TControlBoard* gFirst = nullptr;
TControlBoard* gSecond = nullptr;

const char* const kBoardTitle = "Control Board";

int32_t PrimaryScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

uint16_t Bit(int tab) {
    return static_cast<uint16_t>(1u << tab);
}

bool PaneAvailable(int tab) {
    return BoardPaneAvailable(tab);
}

// The height of the title strip above the header bar.
int32_t TitleHeight() {
    return ScaleForLargeFont(22);
}

int32_t ToolbarBandHeight(const TBarMetrics& m) {
    return m.buttonSize + 2 * m.buttonGap + 2;
}

// The hint asked for again while the pointer rests, so that moving from one small button to the next renews it.
constexpr int32_t kSmallButtonHintRenewMs = 100;

bool Inside(const TRect& r, TPoint32 p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The board with its header, tab toolbar and pane in one call: a themed control's own invalidation asks the window
// server once for each child window and each of the bars' buttons.
void InvalidateWhole(TWinControl& board) {
    if (board.HandleAllocated())
        RedrawWindow(board.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace

const TClassInfo& TControlBoard::StaticClass() {
    static const TClassInfo info("TControlBoard", &TCustomControl::StaticClass(), nullptr);
    return info;
}

TControlBoard::TControlBoard(TComponent* owner, int boardIndex) : TCustomControl(owner), board_(boardIndex) {
    SetTag(kCmdCloseLeftBoard + boardIndex);
    header_ = new TCommandBar(this);
    header_->Customisable = false;
    header_->OverflowAllowed = false;
    header_->SetParent(this);
    tabBar_ = new TCommandBar(this);
    tabBar_->Customisable = false;
    tabBar_->OverflowAllowed = false;
    tabBar_->SetParent(this);
    tabBar_->SetVisible(false);
    const TViewOptions& view = Options().view;
    SetWidth(BoardWidth(board_ == 0 ? (view.cbCx & 0xFFFF) : (view.cbCx >> 16), PrimaryScreenWidth(), BarMetrics()));
}

TControlBoard::~TControlBoard() {
    // A pane shown here leaves with the board's window; it belongs to the pane table, not to the board.
    for (int tab = 0; tab < kBoardTabCount; ++tab)
        if (TBoardPane* pane = ExistingBoardPane(tab); pane && pane->Control().Parent() == this) {
            pane->Control().SetVisible(false);
            pane->Control().SetParent(nullptr);
        }
    if (gFirst == this) gFirst = nullptr;
    if (gSecond == this) gSecond = nullptr;
}

TRect TControlBoard::SmallButtonRect(int which) const {
    const int32_t size = ScaleToScreenDpi(12), m = ScaleToScreenDpi(4);
    const int32_t right = Width() - m - (2 - which) * (size + m);
    return {right - size, m, right, m + size};
}

TRect TControlBoard::ContentRect(int tab) const {
    const TBarMetrics& m = BarMetrics();
    const int32_t top = header_->Top() + header_->Height() + 2 + 1 + 2;
    const int32_t bottom = BoardTabToolbar(tab).empty() ? Height() : Height() - (m.buttonSize + 2 * m.buttonGap + 6);
    return {5, top, std::max<int32_t>(5, Width() - 3), std::max(top, bottom)};
}

void TControlBoard::LayoutPanes() {
    const TBarMetrics& m = BarMetrics();
    const TViewOptions& view = Options().view;
    const int32_t w = BoardWidth(board_ == 0 ? (view.cbCx & 0xFFFF) : (view.cbCx >> 16), PrimaryScreenWidth(), m);
    SetColor(CurrentToolbarLook().barColor);
    const std::vector<int32_t> commands = BoardHeaderCommands(board_, view.disCBTabs, view.cbTabs2, &PaneAvailable);
    const THeaderLayout layout = LayoutBoardHeader(commands, w, m);
    // Sized once, before its buttons are built: each size the header went through cost a resize of its window.
    header_->SetBounds(1, TitleHeight() + m.buttonGap, std::max(0, w - 2),
                       std::max(1, layout.rows) * (m.buttonSize + m.buttonGap) + m.buttonGap);
    header_->BuildButtons(commands, 0, cbfKeepSize | cbfOwnerPlaces, 0, std::max(1, layout.rows), layout.rowWidth);
    // The balanced, centred places, without painting each (the header repaints whole); the buttons activate their tab
    // here instead of running a command.
    size_t placed = 0;
    for (TControl* item : header_->Items()) {
        auto* button = dynamic_cast<TCommandBarButton*>(item);
        if (!button || placed >= layout.buttons.size() || button->Command() != layout.buttons[placed].command) continue;
        const THeaderButtonPlace& place = layout.buttons[placed++];
        button->SetBoundsUnpainted(place.x, place.y, m.buttonSize, m.buttonSize);
        button->SetEnabled(true);
        const int tab = button->Command() - kCmdHeadings;
        button->OnClick = [this, tab](TObject*) { HeaderButtonClick(tab); };
    }
    for (int tab = 0; tab < kBoardTabCount; ++tab)
        if (TBoardPane* pane = ExistingBoardPane(tab); pane && pane->Control().Parent() == this) {
            pane->Control().SetColor(Color());
            pane->ApplyColorScheme();
        }
    // The inner edge sizes the board from one toolbar row to half the screen (the width lands in WM_SIZE, which
    // stores it); a double click on it closes the board.
    TEdgeSizing& sizing = GetEdgeSizing();
    sizing.enabled = 1;
    sizing.minWidth = ToolbarRowWidth(m);
    sizing.maxWidth = std::max(sizing.minWidth, PrimaryScreenWidth() / 2);
    if (!sizing.onDoubleClick) sizing.onDoubleClick = [this](TControl*) { RunBarCommand(Tag()); };
    laidOut_ = true;
    InvalidateWhole(*this);
}

void TControlBoard::StoreWidthAndLayout() {
    if (Width() <= 0 || Height() <= 0) return;
    TViewOptions& view = Options().view;
    const uint32_t extra = BoardExtraWidth(Width(), BarMetrics()) & 0xFFFF;
    view.cbCx = board_ == 0 ? (view.cbCx & 0xFFFF0000u) | extra : (view.cbCx & 0xFFFFu) | (extra << 16);
    const TBarMetrics& m = BarMetrics();
    // Only the height changed (the tool band above took another height): the header and the tab toolbar keep their
    // buttons, and the tab toolbar and the pane follow the new bottom. Building the header and the tab toolbar again
    // cost more than the rest of the band's change.
    const bool heightOnly = laidOut_ && shownTab_ >= 0 && Width() == laidOutWidth_ && m == laidOutMetrics_;
    if (!heightOnly) {
        LayoutPanes();
        laidOutWidth_ = Width();
        laidOutMetrics_ = m;
    }
    tabBar_->SetBounds(1, Height() - ToolbarBandHeight(m), std::max(0, Width() - 2), m.buttonSize + 2 * m.buttonGap);
    if (heightOnly) {
        PlacePane(shownTab_);
        InvalidateWhole(*this);
        return;
    }
    toolbarTab_ = -1;
    const int active = view.cbTab[board_ < 2 ? board_ : 0];
    if (shownTab_ >= 0) {
        PlacePane(shownTab_);
        BuildTabToolbar();
    }
    ActivateTab(active);
    EnsureShownTab();
    InvalidateWhole(*this);
}

bool TControlBoard::HoldsTab(int tab) const {
    const TViewOptions& view = Options().view;
    return tab >= 0 && tab < kBoardTabCount && !(view.disCBTabs & Bit(tab)) &&
           ((view.cbTabs2 & Bit(tab)) != 0) == (board_ == 1) && BoardPaneAvailable(tab);
}

void TControlBoard::EnsureShownTab() {
    if (shownTab_ >= 0 && HoldsTab(shownTab_)) return;
    if (shownTab_ >= 0)
        if (TBoardPane* pane = ExistingBoardPane(shownTab_); pane && pane->Control().Parent() == this)
            pane->Control().SetVisible(false);
    shownTab_ = -1;
    ActivateTab(Options().view.cbTab[board_]);
    // The stored tab's pane has not been built: the first tab that has one shows, and the setting stays for the
    // day its pane exists.
    for (int tab = 0; tab < kBoardTabCount && shownTab_ < 0; ++tab)
        if (HoldsTab(tab)) ShowTab(tab, false);
}

void TControlBoard::BuildTabToolbar() {
    const int tab = shownTab_;
    const std::vector<int32_t> commands = BoardTabToolbar(tab);
    if (commands.empty()) {
        tabBar_->SetVisible(false);
        toolbarTab_ = tab;
        return;
    }
    if (toolbarTab_ != tab) {
        const TBarMetrics& m = BarMetrics();
        tabBar_->BuildButtons(commands, 0, cbfKeepSize, 0, 1, ToolbarRowWidth(m));
        tabBar_->SetBounds(1, Height() - ToolbarBandHeight(m), std::max(0, Width() - 2), m.buttonSize + 2 * m.buttonGap);
        toolbarTab_ = tab;
    }
    tabBar_->SetVisible(true);
}

void TControlBoard::PlacePane(int tab) {
    TBoardPane* pane = ExistingBoardPane(tab);
    if (!pane) return;
    TWinControl& control = pane->Control();
    if (control.Parent() != this) {
        // A pane shown by the other board is taken from it.
        control.SetVisible(false);
        control.SetParent(this);
    }
    const TRect r = ContentRect(tab);
    control.SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    control.SetColor(Color());
    pane->ApplyColorScheme();
    control.SetVisible(true);
}

void TControlBoard::ActivateTab(int tab) {
    ShowTab(tab, true);
}

void TControlBoard::ShowTab(int tab, bool remember) {
    TViewOptions& view = Options().view;
    const bool shown = tab == shownTab_;
    const bool pickerOn =
        Answers<TControlBoardServices>().formatPickerOn && Answers<TControlBoardServices>().formatPickerOn();
    const TTabActivation act = ActivateBoardTab(tab, view.disCBTabs, shown, pickerOn);
    if (act.ignored || tab < 0 || tab >= kBoardTabCount) return;
    if (!BoardPaneAvailable(tab)) return;
    if (remember) view.cbTab[board_] = static_cast<uint8_t>(tab);
    if (act.endFormatPicker) RunBarCommand(kCmdNormalPointer);
    // The find pane takes the floating window's place.
    if (act.hideFindDialog && FindReplaceFormExists() && FindReplaceForm().Visible()) FindReplaceForm().Hide();
    for (int other = 0; other < kBoardTabCount; ++other)
        if (TBoardPane* pane = ExistingBoardPane(other); pane && other != tab && pane->Control().Parent() == this)
            pane->Control().SetVisible(false);
    shownTab_ = tab;
    toolbarTab_ = -1;
    if (EnsureBoardPane(tab, Owner())) PlacePane(tab);
    BuildTabToolbar();
    RequestRefresh();
}

void TControlBoard::RequestRefresh() {
    if (Answers<TControlBoardServices>().requestRefresh) Answers<TControlBoardServices>().requestRefresh();
}

void TControlBoard::RefreshActiveTab(TDoc* doc) {
    if (Height() < 1) return;
    const int active = shownTab_;
    for (TControl* item : header_->Items())
        if (auto* button = dynamic_cast<TCommandBarButton*>(item))
            button->SetDownState(button->Command() == kCmdHeadings + active ? 1 : 0);
    if (active < 0) return;
    TBoardPane* pane = EnsureBoardPane(active, Owner());
    if (!pane) return;
    if (pane->Control().Parent() != this) PlacePane(active);
    pane->Refresh(doc);
    if (tabBar_->Visible()) tabBar_->UpdateCommandStates();
}

void TControlBoard::HeaderButtonClick(int tab) {
    ActivateTab(tab);
    if (Answers<TCommandBarServices>().focusDocument) Answers<TCommandBarServices>().focusDocument();
}

void TControlBoard::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    const TPoint32 p{x, y};
    const int small = SmallButtonAt(p);
    if (button == mbRight || (button == mbLeft && small == 0)) {
        const TRect r = SmallButtonRect(0);
        const TPoint32 at = button == mbRight ? ClientToScreen(p) : ClientToScreen(TPoint32{r.left, r.bottom});
        if (Answers<TControlBoardServices>().showBoardMenu) Answers<TControlBoardServices>().showBoardMenu(board_, at.x, at.y);
    } else if (button == mbLeft && small == 1) {
        if (const auto show = Answers<TDialogBaseServices>().showHelpTopic) show(kHelpControlBoard);
    } else if (button == mbLeft && small == 2) {
        RunBarCommand(Tag());
    }
}

int TControlBoard::SmallButtonAt(TPoint32 p) const {
    for (int which = 0; which < 3; ++which)
        if (Inside(SmallButtonRect(which), p)) return which;
    return -1;
}

std::string TControlBoard::SmallButtonHint(int which) {
    switch (which) {
        case 0: return "Control Board settings";
        case 1: return BarCommandHint(kCmdHelp, false);
        case 2: return "Close";
        default: return {};
    }
}

// The small buttons are painted, not controls: the board names the one under the pointer.
void TControlBoard::HintShow(TMessage& m) {
    auto* info = reinterpret_cast<THintInfo*>(m.lParam);
    m.result = 1;
    if (!info) return;
    const int which = SmallButtonAt(info->CursorPos);
    info->HintStr = CodePageToWide(SmallButtonHint(which), CP_ACP);
    info->ReshowTimeout = kSmallButtonHintRenewMs;
    if (info->HintStr.empty()) return;
    info->HintData = reinterpret_cast<void*>(static_cast<intptr_t>(which + 1));
    m.result = 0;
}

void TControlBoard::Dispatch(TMessage& m) {
    static const UINT centre = RegisterWindowMessageA(kBoardButtonCentreMessage);
    if (m.msg == centre && centre != 0) {
        m.result = -1;
        if (m.wParam <= 2) {
            const TRect r = SmallButtonRect(static_cast<int>(m.wParam));
            m.result = MAKELONG((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
        return;
    }
    if (m.msg == WM_SIZE) {
        TCustomControl::Dispatch(m);
        StoreWidthAndLayout();
        return;
    }
    if (m.msg == WM_ERASEBKGND) {
        m.result = 1;
        return;
    }
    if (m.msg == FM_HINTSHOW) {
        HintShow(m);
        return;
    }
    TCustomControl::Dispatch(m);
}

void TControlBoard::Paint() {
    TCanvas& c = Canvas();
    const TToolbarLook look = CurrentToolbarLook();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect({0, 0, Width(), Height()});
    c.Brush().SetStyle(bsClear);
    c.Font().SetName("Arial");
    c.Font().SetSize(10);
    c.Font().SetStyle(fsBold);
    c.Font().SetColor(look.text);
    c.TextOut(ScaleForLargeFont(5), ScaleForLargeFont(4), kBoardTitle);
    c.Font().SetStyle(0);
    // The lines: at the top, under the header bar, over the tab toolbar.
    c.Pen().SetColor(kColorBtnShadow);
    c.MoveTo(0, 0);
    c.LineTo(Width(), 0);
    const int32_t under = header_->Top() + header_->Height() + 2;
    c.MoveTo(0, under);
    c.LineTo(Width(), under);
    if (tabBar_->Visible()) {
        c.MoveTo(0, tabBar_->Top() - 2);
        c.LineTo(Width(), tabBar_->Top() - 2);
    }
    // The settings, help and close buttons: their pictures, or without the picture strip a menu mark, a question
    // mark and a cross.
    c.Pen().SetColor(look.text);
    const TRect s = SmallButtonRect(0), h = SmallButtonRect(1), x = SmallButtonRect(2);
    if (!DrawCommandPicture(c.Handle(), kPictureBoardSettings, s.left, s.top, s.right - s.left)) {
        for (int row = 0; row < 3; ++row) {
            const int32_t y = s.top + 3 + row * 3;
            c.MoveTo(s.left + 2, y);
            c.LineTo(s.right - 2, y);
        }
    }
    if (!DrawCommandPicture(c.Handle(), kPictureBoardHelp, h.left, h.top, h.right - h.left)) {
        c.Font().SetSize(7);
        c.TextOut(h.left + (h.right - h.left - c.TextWidth("?")) / 2, h.top - 1, "?");
    }
    if (!DrawCommandPicture(c.Handle(), kPictureBoardClose, x.left, x.top, x.right - x.left)) {
        c.MoveTo(x.left + 2, x.top + 2);
        c.LineTo(x.right - 2, x.bottom - 2);
        c.MoveTo(x.right - 3, x.top + 2);
        c.LineTo(x.left + 1, x.bottom - 2);
    }
    // The personalisation wizard's Control Board step: the board framed in red on every other second.
    if (WizardBlinkFlags & wbControlBoard) DrawRedMarker(this, this, c.Handle());
}

TControlBoard* ControlBoard() {
    return gFirst;
}

TControlBoard* SecondControlBoard() {
    return Options().view.cbAlign == 2 ? gSecond : nullptr;
}

void SetControlBoards(TControlBoard* first, TControlBoard* second) {
    gFirst = first;
    gSecond = second;
}

TControlBoard* BoardOfTabNow(int tab) {
    const TViewOptions& view = Options().view;
    return BoardOfTab(tab, view.cbTabs2, view.cbAlign) == 1 ? SecondControlBoard() : ControlBoard();
}

void ShowControlBoardTab(int tab) {
    if (tab < 0 || tab >= kBoardTabCount) return;
    if (!Options().view.controlBoard) RunBarCommand(kCmdControlBoard);
    if (TControlBoard* board = BoardOfTabNow(tab)) board->ActivateTab(tab);
}
