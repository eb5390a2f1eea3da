// TMenuItem: the tree of items, their Windows identifiers and their lazily made menu handles.
#include <windows.h>

#include <algorithm>

#include "framework/components/PublishedTypes.h"
#include "framework/menus/Menu.h"

namespace {

// Slot n is marked while an item uses n as its identifier; the table only grows. Slot 0 goes to the
// first item ever made and is never given back, so a menu never hands out identifier 0 twice.
std::vector<uint8_t>& CommandTable() {
    static std::vector<uint8_t> table;
    return table;
}

uint16_t TakeCommandNumber() {
    std::vector<uint8_t>& table = CommandTable();
    for (size_t i = table.size(); i-- > 0;) {
        if (!table[i]) {
            table[i] = 1;
            return static_cast<uint16_t>(i);
        }
    }
    table.push_back(1);
    return static_cast<uint16_t>(table.size() - 1);
}

void ReleaseCommandNumber(uint16_t number) {
    std::vector<uint8_t>& table = CommandTable();
    if (number != 0 && number < table.size()) table[number] = 0;
}

}  // namespace

int MenuCommandTableLength() {
    return static_cast<int>(CommandTable().size());
}

const TClassInfo& TMenuItem::StaticClass() {
    static const TClassInfo info(
        "TMenuItem", &TComponent::StaticClass(), ClassCreator<TMenuItem>(),
        {Published<&TMenuItem::GetCaption, &TMenuItem::SetCaption>("Caption", StringType()),
         Published<&TMenuItem::checked_, &TMenuItem::SetChecked>("Checked", BooleanType()),
         Published<&TMenuItem::default_, &TMenuItem::SetDefault>("Default", BooleanType()),
         Published<&TMenuItem::enabled_, &TMenuItem::SetEnabled>("Enabled", BooleanType()),
         Published<&TMenuItem::visible_, &TMenuItem::SetVisible>("Visible", BooleanType()),
         Published<&TMenuItem::OnClick>("OnClick", NotifyEventType())});
    return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), command_(TakeCommandNumber()) {}

// Every item destroys its own handle: the entries are detached first, so the handles of the
// sub-items (visible or not) are destroyed by the sub-items themselves.
TMenuItem::~TMenuItem() {
    if (parent_) parent_->Remove(this);
    OnChange = nullptr;
    if (handle_) {
        while (GetMenuItemCount(handle_) > 0) RemoveMenu(handle_, 0, MF_BYPOSITION);
        DestroyMenu(handle_);
        handle_ = nullptr;
    }
    while (!items_.empty()) {
        TMenuItem* item = items_.back();
        items_.pop_back();
        item->parent_ = nullptr;
        item->OnChange = nullptr;
        delete item;
    }
    ReleaseCommandNumber(command_);
}

void TMenuItem::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    MenuChanged(true);
}

void TMenuItem::SetBreak(uint8_t value) {
    if (value == break_) return;
    break_ = value;
    MenuChanged(true);
}

void TMenuItem::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    MenuChanged(true);
}

void TMenuItem::SetDefault(bool value) {
    if (value == default_) return;
    if (value && parent_) {
        for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
    }
    default_ = value;
    MenuChanged(true);
}

// Checking and enabling change the parent's existing handle in place; a handle not yet made picks the
// state up when it is.
void TMenuItem::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (parent_ && parent_->handle_) CheckMenuItem(parent_->handle_, command_, MF_BYCOMMAND | (checked ? MF_CHECKED : 0));
}

void TMenuItem::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (parent_ && parent_->handle_)
        EnableMenuItem(parent_->handle_, command_, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
    MenuChanged(false);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item || item == this) return;
    if (item->parent_) item->parent_->Remove(item);
    index = std::clamp(index, 0, GetCount());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    item->OnChange = [this](TMenuItem* changed, bool rebuild) { SubItemChanged(changed, rebuild); };
    const bool first = items_.size() == 1;
    if (handle_) RebuildHandle();
    // The entry of this item in its parent's menu gains its sub-menu.
    if (first) MenuChanged(true);
}

void TMenuItem::Delete(int index) {
    if (index < 0 || index >= GetCount()) return;
    TMenuItem* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    item->parent_ = nullptr;
    item->OnChange = nullptr;
    if (IsDestroying()) return;
    if (handle_) RebuildHandle();
    // The entry of this item in its parent's menu loses its sub-menu and its arrow.
    if (items_.empty()) MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* item) {
    Delete(IndexOf(item));
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->parent_) item = item->parent_;
    return item->menu_;
}

bool TMenuItem::IsTopLevel() const {
    return parent_ && parent_->menu_ && dynamic_cast<TMainMenu*>(parent_->menu_);
}

// Sub-menus are pop-up menus; only the root of a main menu is a menu bar.
HMENU TMenuItem::GetHandle() {
    if (!handle_) {
        handle_ = menu_ && dynamic_cast<TMainMenu*>(menu_) ? CreateMenu() : CreatePopupMenu();
        for (TMenuItem* item : items_) item->AppendTo(handle_);
    }
    return handle_;
}

void TMenuItem::RebuildHandle() {
    if (!handle_) return;
    while (GetMenuItemCount(handle_) > 0) RemoveMenu(handle_, 0, MF_BYPOSITION);
    for (TMenuItem* item : items_) item->AppendTo(handle_);
    MenuChanged(false);
}

// An invisible item is not in the Windows menu at all.
void TMenuItem::AppendTo(HMENU menu) {
    if (!visible_) return;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
    info.fType = MFT_OWNERDRAW | (IsSeparator() ? MFT_SEPARATOR : 0) |
                 (break_ == 1 ? MFT_MENUBREAK : break_ == 2 ? MFT_MENUBARBREAK : 0);
    info.fState = (enabled_ ? 0 : MFS_DISABLED) | (checked_ ? MFS_CHECKED : 0) | (default_ ? MFS_DEFAULT : 0);
    info.wID = command_;
    info.hSubMenu = items_.empty() ? nullptr : GetHandle();
    info.dwItemData = reinterpret_cast<ULONG_PTR>(this);
    info.dwTypeData = const_cast<char*>(caption_.c_str());
    InsertMenuItemA(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &info);
}

void TMenuItem::Click() {
    if (enabled_ && OnClick) OnClick(this);
}

void TMenuItem::MenuChanged(bool rebuild) {
    if (OnChange) OnChange(this, rebuild);
}

void TMenuItem::SubItemChanged(TMenuItem*, bool rebuild) {
    if (IsDestroying()) return;
    if (rebuild && handle_)
        RebuildHandle();  // tells the parent in turn
    else
        MenuChanged(false);
}

void TMenuItem::EnumChildComponents(TComponent*, const std::function<void(TComponent*)>& callback) {
    for (TMenuItem* item : items_) callback(item);
}

void TMenuItem::AttachToParent(TComponent* parent) {
    if (auto* menu = dynamic_cast<TMenu*>(parent)) {
        menu->Items()->Add(this);
    } else if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
        item->Add(this);
    }
}

// A root item stands for its menu.
TComponent* TMenuItem::ParentComponent() const {
    if (parent_ && parent_->menu_) return parent_->menu_;
    return parent_;
}
