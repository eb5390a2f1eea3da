// TPopupMenu and the pop-up list: the hidden window that owns every context menu while it shows and
// answers the owner-draw, command and menu-character messages of all of them.
#include <windows.h>

#include <algorithm>

#include "foundation/numbers/Units.h"
#include "framework/application/App.h"
#include "framework/base/Control.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/FrameworkMessages.h"
#include "framework/base/UtilityWindow.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuServices.h"
#include "graphics/Canvas.h"

namespace {

// Keeps a list of the existing context menus and one hidden window that receives the messages of
// whichever is showing. A TPopupMenu joins the list in its constructor and leaves it in its
// destructor, and the window lives from the first menu to the last. Popup runs the root item's
// click handler, measures the menu, chooses a position and shows it with the hidden window as
// owner. WndProc then offers each message to the menus in turn until one takes it, matching items
// by the command numbers that all menu items share.
class TPopupList {
public:
    void Add(TPopupMenu* menu) {
        menus_.push_back(menu);
        if (!window_) window_ = AllocateUtilityWindow<&TPopupList::WndProc>(this);
    }
    void Remove(TPopupMenu* menu) {
        menus_.erase(std::remove(menus_.begin(), menus_.end(), menu), menus_.end());
        if (menus_.empty() && window_) {
            DeallocateUtilityWindow(window_);
            window_ = nullptr;
        }
    }
    HWND Window() const { return window_; }
    bool InMenuLoop() const { return inMenuLoop_; }
    int Count() const { return static_cast<int>(menus_.size()); }

private:
    void WndProc(TMessage& m) {
        switch (m.msg) {
            case WM_DRAWITEM:
            case WM_MEASUREITEM: {
                // Asks the newest menu first. A menu that handles the message has set m.result, so
                // the return skips the default procedure, which would overwrite it.
                for (size_t i = menus_.size(); i-- > 0;) {
                    if (MenuOwnerDrawMessage(*menus_[i], m, window_)) return;
                }
                break;
            }
            case WM_COMMAND:
                // Handlers run inside this call and may create menus, which can move the vector's
                // storage; an index stays usable where an iterator would not.
                for (size_t i = 0; i < menus_.size(); ++i) {
                    if (menus_[i]->DispatchCommand(LOWORD(m.wParam))) return;
                }
                break;
            case WM_INITMENUPOPUP:
                for (size_t i = 0; i < menus_.size(); ++i) {
                    if (menus_[i]->DispatchPopup(reinterpret_cast<HMENU>(m.wParam))) return;
                }
                break;
            case WM_MENUCHAR:
                for (size_t i = menus_.size(); i-- > 0;) {
                    // The message carries the typed character in the low word, the menu type in
                    // the high word and the menu's handle in lParam.
                    if (menus_[i]->MenuChar(reinterpret_cast<HMENU>(m.lParam), LOWORD(m.wParam), HIWORD(m.wParam),
                                            m.result))
                        return;
                }
                break;
            case WM_ENTERMENULOOP:
                inMenuLoop_ = true;
                break;
            case WM_EXITMENULOOP:
                // A command-bar button drops its pressed look once its menu is closed.
                for (TPopupMenu* menu : menus_) {
                    if (!menu->PopupControl) continue;
                    // Kept in a local, because the link is cleared before the service is told and
                    // the service still needs the control.
                    TControl* control = menu->PopupControl;
                    control->Invalidate();
                    menu->PopupControl = nullptr;
                    if (const auto released = Answers<TMenuServices>().popupControlReleased) released(control);
                }
                inMenuLoop_ = false;
                break;
            default:
                break;
        }
        m.result = DefWindowProcA(window_, m.msg, m.wParam, m.lParam);
    }

    std::vector<TPopupMenu*> menus_;
    HWND window_ = nullptr;
    bool inMenuLoop_ = false;
};

// Made on first use, so it exists as soon as the first pop-up menu registers itself.
TPopupList& PopupList() {
    static TPopupList list;
    return list;
}

}  // namespace

// Returns false for messages, controls and items that are not this menu's, so the caller can try
// the next menu or the default handling.
bool MenuOwnerDrawMessage(TMenu& menu, TMessage& m, HWND window) {
    if (m.msg == WM_DRAWITEM) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(m.lParam);
        if (draw->CtlType != ODT_MENU) return false;
        TMenuItem* item = menu.FindItem(static_cast<uint16_t>(draw->itemID), TMenu::fkCommand);
        if (!item) return false;
        // Restoring the saved state undoes whatever the item or its draw handler changed in the
        // context. The inner block ends the canvas before that happens.
        const int saved = SaveDC(draw->hDC);
        {
            TCanvas canvas;
            canvas.AttachContext(draw->hDC);
            const TRect r{draw->rcItem.left, draw->rcItem.top, draw->rcItem.right, draw->rcItem.bottom};
            item->DrawItem(canvas, r, item->IsTopLevel(), draw->itemState);
            canvas.AttachContext(nullptr);
        }
        RestoreDC(draw->hDC, saved);
        // The system draws no arrow of its own over the item's.
        if (item->GetCount() > 0 && !item->IsTopLevel()) {
            // Comes after RestoreDC, which would otherwise lift the clipping again. The excluded
            // square is as wide as the item is high: with a right edge of 200 and a height of 20,
            // x 180 to 200 is closed to later drawing.
            const int h = draw->rcItem.bottom - draw->rcItem.top;
            ExcludeClipRect(draw->hDC, draw->rcItem.right - h, draw->rcItem.top, draw->rcItem.right, draw->rcItem.bottom);
        }
        m.result = 1;
        return true;
    }
    if (m.msg == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(m.lParam);
        if (measure->CtlType != ODT_MENU) return false;
        TMenuItem* item = menu.FindItem(static_cast<uint16_t>(measure->itemID), TMenu::fkCommand);
        if (!item) return false;
        // WM_MEASUREITEM brings no device context, so the window's own is borrowed for measuring
        // the text and must be released.
        const HDC dc = GetDC(window);
        int width = 0, height = 0;
        item->MeasureItem(dc, item->IsTopLevel(), width, height);
        ReleaseDC(window, dc);
        measure->itemWidth = static_cast<UINT>(width);
        measure->itemHeight = static_cast<UINT>(height);
        m.result = 1;
        return true;
    }
    return false;
}

HWND PopupListWindow() {
    return PopupList().Window();
}

bool PopupMenuLoopActive() {
    return PopupList().InMenuLoop();
}

int PopupMenuCount() {
    return PopupList().Count();
}

const TClassInfo& TPopupMenu::StaticClass() {
    static const TClassInfo info("TPopupMenu", &TMenu::StaticClass(), ClassCreator<TPopupMenu>());
    return info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {
    if (Application()) SetWindowHandle(ApplicationWindow());
    // The root item's click stands for the menu opening, so Items()->Click() raises OnPopup, with
    // the root item as sender.
    Items()->OnClick = [this](TObject* sender) { DoPopup(sender); };
    PopupList().Add(this);
}

TPopupMenu::~TPopupMenu() {
    PopupList().Remove(this);
}

void TPopupMenu::SetPopupComponent(TControl* control) {
    popupComponent_ = control;
    // Asks for word of the control's destruction, on which ComponentNotify clears the pointer;
    // otherwise it would be left dangling.
    if (control) NotifyOnFree(control);
}

void TPopupMenu::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TMenu::ComponentNotify(component, operation);
    if (operation == opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::DoPopup(TObject* sender) {
    // Called without a sender, the menu itself is passed on, so the handler does not receive null.
    if (OnPopup) OnPopup(sender ? sender : this);
}

// Measured as the system lays the menu out: the visible items in columns started by Break.
TPoint32 TPopupMenu::PopupSize() {
    const bool vista = true;  // the program runs on Windows 7 and later
    const int v = vista ? 1 : 0;
    const HDC dc = GetDC(PopupListWindow());
    int total = 0, tallest = 0, columnWidth = 0, columnHeight = 0;
    bool any = false;
    for (int i = 0; i < Items()->GetCount(); ++i) {
        TMenuItem* item = Items()->GetItem(i);
        if (!item->Visible()) continue;
        int width = 0, height = 0;
        item->MeasureItem(dc, false, width, height);
        // Closes the current column, but not for a break on the first visible item. Unscaled
        // example: widths 68 and 88, then a break item of 60, all 20 high. The first column is 88
        // + 12 = 100 wide and 40 high; total becomes 106, then 106 + 60 + 10 = 176, and the result
        // is 176 by 46.
        if (any && item->Break() != 0) {
            total += columnWidth + ScaleForLargeFont(2 * v + 4);
            tallest = std::max(tallest, columnHeight);
            columnWidth = columnHeight = 0;
        }
        if (item->Break() == 0) width += ScaleForLargeFont(12);
        columnWidth = std::max(columnWidth, width);
        columnHeight += height;
        any = true;
    }
    ReleaseDC(PopupListWindow(), dc);
    if (!any) return {0, 0};
    total += columnWidth + ScaleForLargeFont(2 * v + 8);
    tallest = std::max(tallest, columnHeight);
    return {total, tallest + ScaleForLargeFont(6)};
}

void TPopupMenu::Popup(int x, int y) {
    // Must come first: OnPopup may add, remove or hide items, and both the empty check and the
    // size depend on the outcome.
    Items()->Click();
    if (Items()->GetCount() == 0) return;
    const TPoint32 size = PopupSize();
    // The primary screen's full area serves when the monitor cannot be queried; otherwise its work
    // area, which leaves out the taskbar, is used.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    // Moves the menu left when it would pass the right edge: with an edge at 1920 and a width of
    // 200, x 1800 becomes 1720.
    x = std::min(x, static_cast<int>(work.right) - size.x);
    if (PopupControl && PopupControl->Parent()) {
        const TPoint32 top = PopupControl->ClientToScreen(TPoint32{0, 0});
        const bool roomAbove = top.y > size.y;
        // A menu opened from a control goes above it when it would run off the bottom and there is
        // room. With the control's top at 1000, y 1030, a height of 300 and a bottom of 1080, the
        // end would be 1330, so y becomes 700.
        const bool below = y + size.y > ScreenOrigin().y + ScreenHeight() || y + size.y > work.bottom;
        if (roomAbove && below) y = top.y - size.y;
    }
    // Without TPM_RETURNCMD the choice is not returned here but reaches the pop-up list's window
    // as WM_COMMAND.
    TrackPopupMenu(Items()->GetHandle(), TPM_RIGHTBUTTON, x, y, 0, PopupListWindow(), nullptr);
}

bool ShowControlPopupMenu(TComponent* menu, TControl* control, TPoint32 screenPoint) {
    auto* popup = dynamic_cast<TPopupMenu*>(menu);
    if (!popup) return false;
    // Set before the menu opens, so an OnPopup handler already finds the control it was opened
    // for. A null menu or another kind of component has returned false above.
    popup->SetPopupComponent(control);
    popup->Popup(screenPoint.x, screenPoint.y);
    return true;
}
