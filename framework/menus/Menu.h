// Menu items, menus, the main menu bar and context menus. Every item is owner-drawn, so captions can be
// UTF-16 text and items can show images or shared glyphs; the items' Tag holds the command identifier
// and Command is the menu's own 16-bit numbering.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/program/WinAdditions.h"
#include "framework/components/Component.h"
#include "framework/forms/FormMenu.h"
#include "framework/themes/ToolbarLook.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

class TCanvas;
class TControl;
class TMenu;
class TMenuItem;

using TMenuDrawItemEvent = std::function<void(TMenuItem* item, TCanvas& canvas, const TRect& rect, bool selected)>;
using TMenuMeasureItemEvent = std::function<void(TMenuItem* item, TCanvas& canvas, int& height, int& width)>;
// The item and whether the parent's handle must be rebuilt.
using TMenuChangeEvent = std::function<void(TMenuItem* item, bool rebuild)>;

class TMenuItem : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // 0 none, 1 a new column, 2 a new column with a bar.
    uint8_t Break() const { return break_; }
    void SetBreak(uint8_t value);
    uint16_t Command() const { return command_; }
    bool IsSeparator() const { return caption_ == "-"; }

    // The sub-menu's handle, made (with every visible sub-item) on the first request.
    HMENU GetHandle();
    HMENU HandleIfMade() const { return handle_; }
    void RebuildHandle();

    int GetCount() const { return static_cast<int>(items_.size()); }
    TMenuItem* GetItem(int index) const { return items_[static_cast<size_t>(index)]; }
    int IndexOf(const TMenuItem* item) const;
    void Insert(int index, TMenuItem* item);
    void Add(TMenuItem* item) { Insert(GetCount(), item); }
    void Delete(int index);
    void Remove(TMenuItem* item);
    TMenuItem* Parent() const { return parent_; }
    // The menu of the item's root.
    TMenu* GetParentMenu() const;

    virtual void Click();
    // Tells the owner of the change; rebuild asks the parent to rebuild its handle.
    virtual void MenuChanged(bool rebuild);
    // Paints the item on a WM_DRAWITEM; state as the message's itemState.
    virtual void DrawItem(TCanvas& canvas, const TRect& rect, bool isTopLevel, uint32_t state);
    // The size of a WM_MEASUREITEM, measured with the menu font on dc.
    void MeasureItem(HDC dc, bool isTopLevel, int& width, int& height);
    // True when the item's parent component is a main menu (it stands in the menu bar).
    bool IsTopLevel() const;

    void EnumChildComponents(TComponent* root, const std::function<void(TComponent*)>& callback) override;
    void AttachToParent(TComponent* parent) override;
    TComponent* ParentComponent() const override;

    TMenuChangeEvent OnChange;
    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;
    // Shown instead of Caption when not empty.
    std::wstring WideCaption;
    int32_t ImageIndex = -1;  // in the toolbar image strip
    int32_t GlyphIndex = -1;  // a shared glyph (low byte)

private:
    friend class TMenu;
    void SubItemChanged(TMenuItem* item, bool rebuild);
    void AppendTo(HMENU menu);
    void ForgetHandles();
    std::string GetCaption() const { return caption_; }

    std::string caption_;
    HMENU handle_ = nullptr;
    bool checked_ = false;
    bool enabled_ = true;
    bool default_ = false;
    bool visible_ = true;
    uint8_t break_ = 0;
    uint16_t command_ = 0;
    std::vector<TMenuItem*> items_;  // owned: freed with this item
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;          // on a root item only
};

class TMenu : public TComponent {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    TMenuItem* Items() const { return items_; }
    HWND WindowHandle() const { return window_; }
    void SetWindowHandle(HWND window);
    const std::string& ItemStates() const { return itemStates_; }

    virtual void MenuChanged(TMenuItem* item, bool rebuild);
    virtual HMENU RequireHandle() { return items_->GetHandle(); }

    enum TFindKind : uint8_t { fkCommand = 0, fkHandle = 1 };
    TMenuItem* FindItem(uintptr_t value, TFindKind kind) const;
    bool DispatchCommand(uint16_t command);
    bool DispatchPopup(HMENU handle);
    void AddSeparator();
    // The answer to WM_MENUCHAR for a sub-menu of this menu (action << 16 | position); false when the
    // sub-menu is not this menu's.
    bool MenuChar(HMENU subMenu, uint32_t character, uint32_t flags, intptr_t& answer);

    void EnumChildComponents(TComponent* root, const std::function<void(TComponent*)>& callback) override;

protected:
    // Records the item states; true when they differ from the last record.
    bool RecordItemStates();

private:
    TMenuItem* items_;
    HWND window_ = nullptr;
    std::string itemStates_;
};

class TMainMenu : public TMenu, public IFormMenu {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
    void MenuChanged(TMenuItem* item, bool rebuild) override;
    // The menu bar's background: the menu background of the toolbar look.
    void ApplyMenuBrush();
    // The bar would be drawn otherwise than when this was last asked: its items' texts or states, the look its
    // own-drawn items take, the size of their pictures (where one shows one) or the large-font scale changed.
    bool BarChanged();

    HMENU MenuHandle() override { return RequireHandle(); }
    void SetMenuWindow(HWND window) override { SetWindowHandle(window); }
    bool DispatchMenuCommand(uint16_t id) override { return DispatchCommand(id); }
    void PreparePopup(HMENU popup) override { DispatchPopup(popup); }

private:
    TToolbarLook drawnLook_{};
    int32_t drawnImageSize_ = -1;  // -1: never asked
    int32_t drawnScale_ = -1;
};

class TPopupMenu : public TMenu {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;
    // Shows the menu at a screen point; returns once the menu closed.
    virtual void Popup(int x, int y);
    // The menu's size as shown at a screen point: the columns of its visible items.
    TPoint32 PopupSize();  // x the width, y the height

    TNotifyEvent OnPopup;
    // The control whose drop-down this menu is; nil otherwise.
    TControl* PopupControl = nullptr;

    // The control the menu last popped up for as its context menu (it may serve several); nil before
    // that and once that control is freed.
    TControl* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TControl* control);
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;

private:
    void DoPopup(TObject* sender);
    TControl* popupComponent_ = nullptr;
};

struct TMessage;
// WM_MEASUREITEM and WM_DRAWITEM of an item of the menu: measured with the menu font on a context of
// window, painted on the message's context. False when the item is not the menu's (the window's
// default handling answers). The pop-up list uses it for every context menu; a window with a main
// menu bar routes its owner-draw messages through it.
bool MenuOwnerDrawMessage(TMenu& menu, TMessage& m, HWND window);

// The hidden window that owns every context menu while it shows; nil while no context menu lives.
HWND PopupListWindow();
bool PopupMenuLoopActive();
int PopupMenuCount();
// The highest command number handed out so far plus one (the command table's length).
int MenuCommandTableLength();

// The answer the control services give: shows a TPopupMenu at a screen point.
bool ShowControlPopupMenu(TComponent* menu, TControl* control, TPoint32 screenPoint);
