// The tab control on the system's "SysTabControl32" class with its tabs as a string list, and the page
// control that shows one sheet per tab.
//
// Files: TabControl.cpp (the tab control and its tab strings), PageControl.cpp (pages and sheets).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/strings/StringList.h"
#include "framework/base/WinControl.h"

class TControlCanvas;
class TList;
class TTabControl;

// The tabs of a tab control (TabControl.cpp): the window's items while it has a window, a plain list
// until then.
class TTabStrings;

class TTabControl : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTabControl(TComponent* owner);
    ~TTabControl() override;

    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage& message) override;
    // The client rectangle without the tab rows and 2 more pixels off its top.
    void AlignControls(TControl* control, TRect rect) override;

    int32_t GetTabIndex();
    void SetTabIndex(int32_t index);
    TStrings* GetTabs() const;
    void SetTabs(TStrings* tabs);
    TControlCanvas& Canvas() const { return *canvas_; }

    // The tab rows are recomputed and the children realigned (not while the tabs are updated).
    void TabsChanged();
    TNotifyEvent OnChange;

protected:
    friend class TTabStrings;
    // The selection changed: the page control makes its sheet active first.
    virtual void Change();

    std::unique_ptr<TTabStrings> tabs_;
    TStringList savedTabs_;  // the tabs while there is no window
    bool updatingTabs_ = false;
    std::unique_ptr<TControlCanvas> canvas_;
};

class TTabSheet;

class TPageControl : public TTabControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    void Dispatch(TMessage& message) override;
    void CreateWnd() override;
    // The sheets in page order, not in z-order.
    void EnumChildComponents(TComponent* root, const std::function<void(TComponent*)>& callback) override;

    TTabSheet* ActivePage() const { return activePage_; }
    // Ignored for a sheet of another page control; otherwise it becomes active and its tab is selected.
    void SetActivePage(TTabSheet* sheet);
    int PageCount() const;
    TTabSheet* Page(int index) const;
    // The sheet of a tab; nil when none.
    TTabSheet* SheetOfTab(int32_t tabIndex);

protected:
    void Change() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* sheet);
    void RemovePage(TTabSheet* sheet);
    void ChangeActivePage(TTabSheet* sheet);
    // Ctrl+Tab: the next or previous sheet with a visible tab, cyclically.
    void SelectNextPage(bool forward);

    TTabSheet* activePage_ = nullptr;  // not owned
    TList* pages_ = nullptr;           // from the list pool
};

class TTabSheet : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;
    // Read under a page control, the sheet joins it.
    void AttachToParent(TComponent* parent) override;

    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* control);
    int32_t GetPageIndex() const;
    // -1 without a tab, else the number of sheets before it that have one.
    int32_t GetTabIndex() const;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool value);
    bool TabShowing() const { return tabShowing_; }

private:
    friend class TPageControl;
    void ShowTab(bool show);
    // The themed pane behind the sheet, painted once per size: every child of the sheet asks for it.
    void PaintCachedBackground(HDC dc);
    void ForgetBackground();

    TPageControl* pageControl_ = nullptr;  // not owned
    HBITMAP background_ = nullptr;         // owned; the pane at backgroundWidth_ by backgroundHeight_
    int32_t backgroundWidth_ = 0;
    int32_t backgroundHeight_ = 0;
    bool tabVisible_ = true;
    bool tabShowing_ = false;
};
