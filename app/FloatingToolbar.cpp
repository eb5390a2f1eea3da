// TFloatingToolbar: placed by its opener, it never takes the activation (its caption still looks active), stays
// where it was put while a document is active, and goes on a key, on losing the focus or once a choice ran.
#include "app/FloatingToolbar.h"

#include <windows.h>

#include <algorithm>

#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "commands/CommandServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/bars/BarLayout.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "framework/DesktopUtils.h"
#include "framework/panels/ScrollBarEx.h"

namespace {

constexpr uint8_t kBrowseButtonPart = 5;  // of the document window's vertical scroll bar
// Pixels kept free between the toolbar's bottom and the bottom of the work area.
constexpr int32_t kWorkBottomRoom = 5;
constexpr int32_t kFloatingBarNumber = 0;

struct TKindRow {
    int32_t helpContext;
    const char* caption;
    // The loops over a layout test only for kFloatingListEnd, so each list must hold it within
    // these 16 entries.
    int32_t layout[16];
};

const TKindRow kKinds[] = {
    {37900,
     "Select object",
     {kCmdFind4230, kCmdHeading, kCmdHyperlink, kCmdFootnote, kCmdRepetition, kCmdTable, kCmdPage, kFloatingRowStart,
      kCmdGraphic, kCmdField, kCmdBookmark, kCmdEndnote, kCmdOverlongSentence, kCmdSection, kFloatingListEnd}},
};

// Set by the constructor and cleared by the destructor, so it also becomes null when the owning
// main window frees the toolbar.
TFloatingToolbar* gToolbar = nullptr;
TCommandServices gOldCommands;
TCommandHook gOldHook = nullptr;

// The active document window's browse button, drawn pressed while the toolbar shows.
TScrollBarEx* ActiveBrowseBar() {
    // Null when no document is active or the document has no window.
    TDoc* doc = ActiveDoc();
    TDocForm* form = doc ? doc->Form : nullptr;
    return form ? form->VertScrollBar : nullptr;
}

// Works on the window active at the time of the call, and does nothing without one.
void ReleaseBrowseButton() {
    if (TScrollBarEx* bar = ActiveBrowseBar()) {
        bar->LatchedPart = kScrollPartNone;
        bar->HotPart = kScrollPartNone;
        bar->Invalidate();
    }
}

void SelectBrowseObjectHook(int32_t) {
    ShowBrowseObjectToolbar();
}

}  // namespace

// A kind outside the table falls back to row 0: with one row, kind 3 gives the browse objects.
const int32_t* FloatingToolbarLayout(uint8_t kind) {
    return kKinds[kind < std::size(kKinds) ? kind : 0].layout;
}

std::vector<int32_t> FloatingToolbarCommands(uint8_t kind) {
    std::vector<int32_t> list;
    for (const int32_t* id = FloatingToolbarLayout(kind); *id != kFloatingListEnd; ++id)
        list.push_back(*id == kFloatingRowStart ? kBarRowBreak : *id);
    return list;
}

TFloatingToolbar* FloatingToolbar() {
    return gToolbar;
}

const TClassInfo& TFloatingToolbar::StaticClass() {
    static const TClassInfo info("TFloatingToolbar", &TFormEx::StaticClass(), FormCreator<TFloatingToolbar>());
    return info;
}

TFloatingToolbar::TFloatingToolbar(TComponent* owner) : TFormEx(owner) {
    SetBorderStyle(bsDialog);
    SetBorderIcons(0);
    SetStayTopmost(true);
    SetKeyPreview(true);
    Bar = new TCommandBar(this);
    Bar->OverflowAllowed = false;
    Bar->Customisable = false;
    Bar->SetParent(this);
    gToolbar = this;
}

// The pointer is cleared only if it still means this toolbar, so the end of an older one can't
// drop a newer one.
TFloatingToolbar::~TFloatingToolbar() {
    if (gToolbar == this) gToolbar = nullptr;
}

void TFloatingToolbar::FillWindowParams(TWindowParams& params) {
    TFormEx::FillWindowParams(params);
    params.exStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

// Each row takes buttonGap + 2 plus buttonSize + buttonGap for each button, and the widest row
// sets the width. With a button size of 24 and a gap of 2, the rows of 7 and 6 buttons need 4 + 7
// * 26 = 186 and 4 + 6 * 26 = 160, so the width is 186 and the height 2 * 26 + 2 + 2 = 56.
void TFloatingToolbar::Build(uint8_t kind) {
    Kind = kind;
    const TKindRow& row = kKinds[kind < std::size(kKinds) ? kind : 0];
    SetHelpContext(row.helpContext);
    SetCaption(row.caption);
    const TBarMetrics& m = BarMetrics();
    int32_t rows = 1, width = m.buttonGap + 2, widest = 0;
    for (const int32_t* id = row.layout; *id != kFloatingListEnd; ++id) {
        if (*id == kFloatingRowStart) {
            widest = std::max(widest, width);
            width = m.buttonGap + 2;
            ++rows;
            continue;
        }
        width += m.buttonSize + m.buttonGap;
    }
    // The last row has no row start after it, so its width is compared here.
    widest = std::max(widest, width);
    const int32_t height = rows * (m.buttonSize + m.buttonGap) + m.buttonGap + 2;
    SetClientSize(widest, height);
    Bar->SetBounds(0, 0, widest, height);
    Bar->BuildButtons(FloatingToolbarCommands(kind), 0, cbfKeepSize, kFloatingBarNumber, kAllRows, widest);
}

void TFloatingToolbar::ShowAt(int32_t x, int32_t y) {
    // Stored before any move: SetBounds and SetWindowPos raise WM_WINDOWPOSCHANGING, and Dispatch
    // replaces the position in it with these values. Set later, they would hold the toolbar at its
    // former place.
    StayX = x;
    StayY = y;
    SetBounds(x, y, Width(), Height());
    Bar->UpdateCommandStates();
    // A top-most form shows without taking the activation.
    SetVisible(true);
    // SWP_NOSIZE makes the two zero sizes count for nothing; SWP_NOACTIVATE leaves the activation
    // with the document window.
    if (HandleAllocated())
        SetWindowPos(Handle(), HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// May be called on a hidden toolbar: the browse button is still released.
void TFloatingToolbar::HideToolbar() {
    if (Visible()) SetVisible(false);
    ReleaseBrowseButton();
}

void TFloatingToolbar::KeyDown(uint16_t& key, TShiftState) {
    // Zeroing the key marks it as used up, so any key closes the toolbar and does nothing more.
    key = 0;
    HideToolbar();
}

void TFloatingToolbar::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_NCACTIVATE:
            // The caption always looks active, as the document window keeps the activation.
            m.wParam = 1;
            break;
        // Answered without the base class: the click still reaches the button under the mouse, but
        // the window isn't activated by it.
        case WM_MOUSEACTIVATE: m.result = MA_NOACTIVATE; return;
        case WM_KILLFOCUS: HideToolbar(); break;
        case WM_WINDOWPOSCHANGING:
            // While a document is active each move, a drag of the caption included, ends at the
            // stored point; without one the toolbar can be moved.
            if (ActiveDoc() && m.lParam) {
                auto* pos = reinterpret_cast<WINDOWPOS*>(m.lParam);
                pos->x = StayX;
                pos->y = StayY;
            }
            break;
        default: break;
    }
    TFormEx::Dispatch(m);
}

// Does nothing unless the active document window shows a browse button, since the place is worked
// out from that button.
void ShowBrowseObjectToolbar() {
    TScrollBarEx* bar = ActiveBrowseBar();
    if (!bar || !bar->HandleAllocated() || !bar->PartShown(kBrowseButtonPart)) return;
    if (!gToolbar) {
        // The constructor sets gToolbar, which the lines below rely on.
        auto* toolbar = new TFloatingToolbar(MainForm());
        toolbar->Build(ftkBrowseObject);
    }
    // Right edge at the button's left, top level with the button but inside the work area.
    const TRect& part = bar->PartRect(kBrowseButtonPart);
    // The part's rectangle is in the scroll bar's client coordinates, while the toolbar is placed
    // in screen coordinates.
    const TPoint32 button = bar->ClientToScreen(TPoint32{part.left, part.top});
    const TRect work = GetWorkArea();
    const int32_t x = button.x - gToolbar->Width();
    // With the button at 1000, a work area ending at 1040 and a toolbar 56 high, min(1000, 1040 -
    // 5 - 56) gives 979, so the toolbar moves up to fit.
    const int32_t y = std::min(button.y, work.bottom - kWorkBottomRoom - gToolbar->Height());
    gToolbar->ShowAt(x, y);
    gToolbar->Bar->BuildButtons(FloatingToolbarCommands(gToolbar->Kind), 0, cbfKeepSize, kFloatingBarNumber, kAllRows,
                                gToolbar->Bar->Width());
    // The button stays latched until HideToolbar releases it.
    bar->LatchedPart = kBrowseButtonPart;
    bar->Invalidate();
}

void HideBrowseObjectToolbar() {
    if (gToolbar) gToolbar->HideToolbar();
}

void FreeFloatingToolbar() {
    // Held in a local because the destructor clears gToolbar. Hiding first also releases the
    // browse button, which the destructor doesn't do.
    TFloatingToolbar* toolbar = gToolbar;
    if (!toolbar) return;
    toolbar->HideToolbar();
    delete toolbar;
}

// Keys pressed with Alt arrive as WM_SYSKEYDOWN and close the toolbar too. A key other than Esc
// returns false, so it still does its usual work after closing it.
bool BrowseToolbarTakesKey(uint32_t message, uintptr_t key) {
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return false;
    if (!gToolbar || !gToolbar->Visible()) return false;
    gToolbar->HideToolbar();
    return key == VK_ESCAPE;
}

void InstallFloatingToolbar() {
    // The whole set is read, one answer changed and the set installed again, so the other command
    // services stay as they were.
    TCommandServices commands = Answers<TCommandServices>();
    gOldCommands = commands;
    commands.browseObjectChosen = HideBrowseObjectToolbar;
    Install<TCommandServices>(commands);
    gOldHook = SetCommandHook(kCmdSelectBrowseObject, SelectBrowseObjectHook);
}

void RemoveFloatingToolbar() {
    TCommandServices commands = Answers<TCommandServices>();
    // Put back only if the answer is still this one, so a later replacement by other code is kept.
    if (commands.browseObjectChosen == HideBrowseObjectToolbar) commands.browseObjectChosen = gOldCommands.browseObjectChosen;
    Install<TCommandServices>(commands);
    SetCommandHook(kCmdSelectBrowseObject, gOldHook);
    gOldHook = nullptr;
    // The toolbar belongs to the main window, which frees it; a test's window may outlive the wiring.
    if (gToolbar) gToolbar->HideToolbar();
}
