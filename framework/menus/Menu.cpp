// TMenu and TMainMenu: the root item, the search of the tree, dispatching of commands and pop-ups,
// menu characters and the menu bar's state record.
#include <windows.h>

#include "foundation/numbers/Units.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuInternal.h"
#include "framework/menus/MenuServices.h"

// Keeps a menu as a tree of items under one hidden root and connects that tree to Windows. Changes
// in the tree reach the virtual MenuChanged through the root's OnChange; a main menu then redraws
// its bar if the recorded states differ and notifies its window. In the other direction, command
// numbers, sub-menu handles and typed characters from Windows are resolved to items by FindItem.
// The state record is shared by SetWindowHandle, MenuChanged and BarChanged, so whichever runs
// first uses up a difference.
const TClassInfo& TMenu::StaticClass() {
    static const TClassInfo info("TMenu", &TComponent::StaticClass(), nullptr);
    return info;
}

const TClassInfo& TMainMenu::StaticClass() {
    static const TClassInfo info("TMainMenu", &TMenu::StaticClass(), ClassCreator<TMainMenu>());
    return info;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {
    items_->menu_ = this;
    items_->OnChange = [this](TMenuItem* item, bool rebuild) { MenuChanged(item, rebuild); };
}

TMenu::~TMenu() {
    // Cleared before the delete, so that a change reported while the items are freed cannot call
    // into a menu that is being destroyed.
    items_->OnChange = nullptr;
    delete items_;
}

void TMenu::SetWindowHandle(HWND window) {
    window_ = window;
    // Takes the starting record; the result is dropped because nothing is redrawn here.
    RecordItemStates();
}

void TMenu::MenuChanged(TMenuItem*, bool) {}

void TMenu::EnumChildComponents(TComponent* root, const std::function<void(TComponent*)>& callback) {
    items_->EnumChildComponents(root, callback);
}

namespace {

// Depth first; the root item itself is not searched, so the menu's own handle finds nothing.
TMenuItem* FindIn(TMenuItem* parent, uintptr_t value, TMenu::TFindKind kind) {
    for (int i = 0; i < parent->GetCount(); ++i) {
        TMenuItem* item = parent->GetItem(i);
        // The zero test belongs to the handle search only: items without a sub-menu handle hold
        // null, and a search for 0 would otherwise return the first of them. HandleIfMade keeps
        // the search from creating handles.
        if (kind == TMenu::fkCommand ? item->Command() == value
                                     : reinterpret_cast<uintptr_t>(item->HandleIfMade()) == value && value != 0)
            return item;
        if (TMenuItem* found = FindIn(item, value, kind)) return found;
    }
    return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindItem(uintptr_t value, TFindKind kind) const {
    return FindIn(items_, value, kind);
}

bool TMenu::DispatchCommand(uint16_t command) {
    TMenuItem* item = FindItem(command, fkCommand);
    if (!item) return false;
    item->Click();
    return true;
}

// The item whose sub-menu opens fills it in its OnClick.
bool TMenu::DispatchPopup(HMENU handle) {
    TMenuItem* item = FindItem(reinterpret_cast<uintptr_t>(handle), fkHandle);
    if (!item) return false;
    item->Click();
    return true;
}

void TMenu::AddSeparator() {
    TComponent* owner = Application() && Application()->MainForm() ? static_cast<TComponent*>(Application()->MainForm())
                                                                   : static_cast<TComponent*>(this);
    auto* item = new TMenuItem(owner);
    item->SetCaption("-");
    items_->Add(item);
}

bool TMenu::RecordItemStates() {
    if (!window_ || !items_->HandleIfMade()) return false;
    const HMENU menu = items_->HandleIfMade();
    std::string states;
    const int count = GetMenuItemCount(menu);
    // Each entry is the text, its state marks and ";": "Edit" with MF_DISABLED and MF_GRAYED set
    // adds "Edit$#;". The limit is tested before an entry is added, so the last one can run past
    // 512 and is cut after the loop.
    for (int i = 0; i < count && states.size() < 512; ++i) {
        char text[256] = {};
        const int n = GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        states.append(text, n > 0 ? static_cast<size_t>(n) : 0);
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_DISABLED) states += '$';
        if (state & MF_MENUBREAK) states += '@';
        if (state & MF_GRAYED) states += '#';
        states += ';';
    }
    if (states.size() > 512) states.resize(512);
    if (states == itemStates_) return false;
    itemStates_ = states;
    return true;
}

void TMainMenu::MenuChanged(TMenuItem*, bool) {
    if (!WindowHandle()) return;
    // The bar is redrawn only when the record differs, but the message below goes out on every
    // change while a window is set.
    if (RecordItemStates()) DrawMenuBar(WindowHandle());
    SendMessageA(WindowHandle(), FM_MENUCHANGED, 0, 0);
}

// Laying the bar out again measures and paints every item: a refresh asks first, so that one which changed nothing
// of the bar leaves it alone.
bool TMainMenu::BarChanged() {
    // Called first and unconditionally, so the record is brought up to date even when another
    // value alone would decide the answer.
    const bool states = RecordItemStates();
    const TToolbarLook look = CurrentToolbarLook();
    // The pictures' size counts only where an item of the bar itself shows one.
    bool pictures = false;
    for (int i = 0; i < Items()->GetCount(); ++i) pictures = pictures || Items()->GetItem(i)->ImageIndex >= 0;
    const int32_t imageSize = pictures ? ToolbarImageSize() : 0;
    const int32_t scale = ScaleForLargeFont(100);
    if (!states && look == drawnLook_ && imageSize == drawnImageSize_ && scale == drawnScale_) return false;
    drawnLook_ = look;
    drawnImageSize_ = imageSize;
    drawnScale_ = scale;
    return true;
}

void TMainMenu::ApplyMenuBrush() {
    MENUINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    // Static because the menu goes on using the brush after SetMenuInfo returns; it is remade only
    // when the colour changes.
    static HBRUSH brush = nullptr;
    static COLORREF color = 0;
    const COLORREF wanted = ResolveColor(CurrentToolbarLook().menuBackground);
    if (!brush || color != wanted) {
        if (brush) DeleteObject(brush);
        brush = CreateSolidBrush(wanted);
        color = wanted;
    }
    info.hbrBack = brush;
    SetMenuInfo(RequireHandle(), &info);
    if (WindowHandle()) DrawMenuBar(WindowHandle());
}

namespace {

// The accelerator: the character after a single "&"; 0 when none.
wchar_t Accelerator(const std::wstring& text) {
    // Stops one short of the end, so a trailing "&" yields nothing. In "R&&D &Log" the pair is
    // stepped over and "L" is returned.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') return text[i + 1];
        ++i;
    }
    return 0;
}

wchar_t FirstCharacter(const std::wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) return text[i + 1];
        if (text[i] != L'&') return text[i];
    }
    return 0;
}

bool SameCharacter(wchar_t a, wchar_t b) {
    // 0 stands for "no character" and must not match, not even another 0.
    return a && b && CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, &a, 1, &b, 1) == CSTR_EQUAL;
}

}  // namespace

// One enabled accelerator match executes; several select the next one after the highlighted entry,
// wrapping to the first, so that typing the letter again walks through them.
bool TMenu::MenuChar(HMENU subMenu, uint32_t character, uint32_t, intptr_t& answer) {
    if (subMenu != items_->HandleIfMade() && !FindItem(reinterpret_cast<uintptr_t>(subMenu), fkHandle)) return false;
    const wchar_t typed = static_cast<wchar_t>(character & 0xFFFF);
    struct TEntry {
        int position;
        TMenuItem* item;
        bool hilite;
    };
    std::vector<TEntry> entries;
    const int count = GetMenuItemCount(subMenu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE;
        if (!GetMenuItemInfoA(subMenu, static_cast<UINT>(i), TRUE, &info)) continue;
        TMenuItem* item = FindItem(info.wID, fkCommand);
        // The position kept is the one in the Windows menu, which the answer needs; entries that
        // resolve to no item are left out without shifting the others.
        if (item) entries.push_back({i, item, (info.fState & MF_HILITE) != 0});
    }
    answer = 0;
    // Pass 0 compares the marked accelerators; pass 1 compares first characters and is reached
    // only when pass 0 matched nothing, enabled or disabled.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<const TEntry*> matches;
        int hilite = -1;
        for (const TEntry& e : entries) {
            // Noted before the character test, so a highlighted entry that does not match still
            // sets where the walk continues.
            if (e.hilite) hilite = e.position;
            const std::wstring text = MenuItemText(*e.item);
            const wchar_t c = pass == 0 ? Accelerator(text) : FirstCharacter(text);
            if (!SameCharacter(c, typed)) continue;
            // In the second pass the first disabled match closes the menu at once, whatever was
            // collected before it.
            if (pass == 1 && !e.item->Enabled()) {
                answer = MAKELONG(0, MNC_CLOSE);
                return true;
            }
            matches.push_back(&e);
        }
        if (matches.empty()) continue;
        std::vector<const TEntry*> enabled;
        for (const TEntry* e : matches)
            if (e->item->Enabled()) enabled.push_back(e);
        if (enabled.empty()) return true;  // every match disabled: nothing more is tried
        if (enabled.size() == 1) {
            answer = MAKELONG(enabled[0]->position, MNC_EXECUTE);
            return true;
        }
        // With enabled matches at 1, 4 and 6 and the highlight on 4, 6 is picked; with it on 6 no
        // later one exists and the preset first match, 1, stays. Without a highlight, -1 also
        // leads to the first.
        const TEntry* pick = enabled[0];
        for (const TEntry* e : enabled) {
            if (e->position > hilite) {
                pick = e;
                break;
            }
        }
        answer = MAKELONG(pick->position, MNC_SELECT);
        return true;
    }
    // Nothing matched: the sub-menu is still this menu's, so the call counts as answered, with 0.
    return true;
}
