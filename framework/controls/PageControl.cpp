// TPageControl and TTabSheet: one sheet per tab, the active one shown; Ctrl+Tab steps through the
// sheets whose tabs are visible.
#include <windows.h>
#include <commctrl.h>

#include "foundation/List.h"
#include "framework/forms/Form.h"
#include "framework/components/PublishedTypes.h"
#include "framework/interaction/ShiftState.h"
#include "framework/themes/Themes.h"
#include "framework/controls/TabControls.h"

namespace {

const TTypeInfo* TabSheetType() {
    static const TTypeInfo* t = MakeClassType("TTabSheet", &TTabSheet::StaticClass);
    return t;
}

}  // namespace

// ---------------------------------------------------------------- TPageControl

const TClassInfo& TPageControl::StaticClass() {
    static const TClassInfo info(
        "TPageControl", &TTabControl::StaticClass(), ClassCreator<TPageControl>(),
        {Published<&TPageControl::activePage_, &TPageControl::SetActivePage>("ActivePage", TabSheetType())});
    return info;
}

TPageControl::TPageControl(TComponent* owner) : TTabControl(owner), pages_(NewList()) {
    // The style is set outright, not added to the inherited bits as TTabSheet does.
    SetControlStyle(csOpaque | csDoubleClicks);
}

TPageControl::~TPageControl() {
    // A sheet may be destroyed after this body has run; with its pointer cleared, its destructor
    // does not call RemovePage on a page control that is gone. This has to happen before the list
    // is released.
    for (int i = 0; i < pages_->Count(); ++i) static_cast<TTabSheet*>((*pages_)[i])->pageControl_ = nullptr;
    ReleaseList(pages_);
    pages_ = nullptr;
}

void TPageControl::CreateWnd() {
    TTabControl::CreateWnd();
    // activePage_ holds the choice while there is no window, so the new window's tab is set from
    // it.
    if (activePage_) SetTabIndex(activePage_->GetTabIndex());
}

int TPageControl::PageCount() const {
    return pages_->Count();
}

// The index goes to the list unchecked here; callers keep it from 0 to PageCount() - 1.
TTabSheet* TPageControl::Page(int index) const {
    return static_cast<TTabSheet*>((*pages_)[index]);
}

TTabSheet* TPageControl::SheetOfTab(int32_t tabIndex) {
    if (tabIndex < 0) return nullptr;
    for (int i = 0; i < PageCount(); ++i) {
        // Tab and page positions differ once a sheet has no tab: with three sheets and the middle
        // one's tab hidden, tab 1 belongs to page 2.
        if (Page(i)->tabShowing_ && Page(i)->GetTabIndex() == tabIndex) return Page(i);
    }
    return nullptr;
}

// The sheets come in page order whatever the first argument is. The callback must not add or
// remove pages, as the loop goes by position.
void TPageControl::EnumChildComponents(TComponent*, const std::function<void(TComponent*)>& callback) {
    for (int i = 0; i < PageCount(); ++i) callback(Page(i));
}

void TPageControl::InsertPage(TTabSheet* sheet) {
    // The sheet must be in the list and know its page control before ShowTab, which returns at
    // once without one and finds the tab's position by walking the list.
    pages_->Add(sheet);
    sheet->pageControl_ = this;
    if (sheet->tabVisible_) sheet->ShowTab(true);
}

void TPageControl::RemovePage(TTabSheet* sheet) {
    if (sheet->tabShowing_) {
        // While the page control is being destroyed its tabs are left alone and only the flag is
        // cleared. Otherwise the tab goes while the sheet is still listed, because ShowTab needs
        // its position; that may already make a neighbour the active page.
        if (IsDestroying()) {
            sheet->tabShowing_ = false;
        } else {
            sheet->ShowTab(false);
        }
    }
    pages_->Remove(sheet);
    sheet->pageControl_ = nullptr;
    if (activePage_ == sheet) activePage_ = nullptr;
}

void TPageControl::SetActivePage(TTabSheet* sheet) {
    // A sheet of another page control is refused, while null is accepted and leaves no page
    // active. Without a window only activePage_ changes, and CreateWnd selects the tab later.
    if (sheet && sheet->pageControl_ != this) return;
    ChangeActivePage(sheet);
    if (HandleAllocated()) SetTabIndex(sheet ? sheet->GetTabIndex() : -1);
}

void TPageControl::ChangeActivePage(TTabSheet* page) {
    if (page == activePage_) return;
    // With no parent form this is null, and the focus steps are skipped while the sheets still
    // change.
    TForm* form = dynamic_cast<TForm*>(GetParentForm(this));
    TTabSheet* old = activePage_;
    // The focus must not stay on a control that is about to be hidden.
    if (form && old && form->ActiveControl() && old->ContainsControl(form->ActiveControl())) {
        // The old sheet holds the focus for the moment, which also marks for the steps below that
        // the focus was inside it.
        form->SetActiveControl(old);
    }
    if (page) {
        // The new sheet is shown before the old one is hidden, so the focus has a visible place to
        // go. If the sheet cannot take it, the page control does. A focus outside the old sheet is
        // not moved.
        page->BringToFront();
        page->SetVisible(true);
        if (form && old && form->ActiveControl() == old) {
            if (page->CanFocus()) {
                form->SetActiveControl(page);
            } else {
                form->SetActiveControl(this);
            }
        }
    }
    if (old) old->SetVisible(false);
    activePage_ = page;
    // Only when the focus landed on the new sheet itself does it go on to a control inside; by now
    // the old sheet is hidden and activePage_ is up to date.
    if (form && page && form->ActiveControl() == page) page->SelectFirst();
}

void TPageControl::Change() {
    // The selected tab decides which sheet is shown. This comes before the inherited Change, so
    // what runs there already finds the new active page.
    if (HandleAllocated()) ChangeActivePage(SheetOfTab(GetTabIndex()));
    TTabControl::Change();
}

void TPageControl::SelectNextPage(bool forward) {
    const int n = PageCount();
    if (n == 0) return;
    // With no active page the start is chosen so that the first step lands on an end: forward from
    // n - 1 to 0, backward from 0 to n - 1.
    int i = activePage_ ? activePage_->GetPageIndex() : (forward ? n - 1 : 0);
    for (int step = 0; step < n; ++step) {
        // Adding n - 1 steps back without going negative: with three pages, 0 becomes 2. After n
        // steps the walk is back at its start, so if the active sheet is the only one with a
        // visible tab, nothing changes.
        i = forward ? (i + 1) % n : (i + n - 1) % n;
        if (!Page(i)->TabVisible()) continue;
        if (Page(i) != activePage_) {
            // Change reads the tab index back to find the sheet, so the index has to be set first.
            SetTabIndex(Page(i)->GetTabIndex());
            Change();
        }
        return;
    }
}

void TPageControl::Dispatch(TMessage& m) {
    if (m.msg == FM_DIALOGKEY && m.wParam == VK_TAB && (ShiftStateOfKeyData(m.lParam) & ssCtrl)) {
        // Shift reverses the direction. The result of 1 reports the key as used, even if no other
        // page was found.
        SelectNextPage(!(ShiftStateOfKeyData(m.lParam) & ssShift));
        m.result = 1;
        return;
    }
    TTabControl::Dispatch(m);
}

// ---------------------------------------------------------------- TTabSheet

const TClassInfo& TTabSheet::StaticClass() {
    static const TClassInfo info(
        "TTabSheet", &TWinControl::StaticClass(), ClassCreator<TTabSheet>(),
        {Published<&TTabSheet::tabVisible_, &TTabSheet::SetTabVisible>("TabVisible", BooleanType())});
    return info;
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    SetAlign(alClient);
    SetControlStyle(ControlStyle() | csAcceptsControls | csParentBackground);
    // A sheet starts hidden; ChangeActivePage shows it when its turn comes.
    SetVisible(false);
}

TTabSheet::~TTabSheet() {
    // A sheet destroyed on its own leaves the page control's list and tabs here, so no pointer to
    // it stays behind there.
    if (pageControl_) pageControl_->RemovePage(this);
    ForgetBackground();
}

void TTabSheet::ForgetBackground() {
    if (background_) DeleteObject(background_);
    background_ = nullptr;
}

void TTabSheet::PaintCachedBackground(HDC dc) {
    RECT client{};
    ::GetClientRect(Handle(), &client);
    // The bitmap is good for one client size only and is drawn again when the size differs.
    if (!background_ || backgroundWidth_ != client.right || backgroundHeight_ != client.bottom) {
        ForgetBackground();
        HDC screen = GetDC(nullptr);
        // The bitmap is made for the screen because dc may be a memory context, and one of those
        // with its initial bitmap would give a monochrome one.
        background_ = CreateCompatibleBitmap(screen, client.right, client.bottom);
        ReleaseDC(nullptr, screen);
        backgroundWidth_ = client.right;
        backgroundHeight_ = client.bottom;
        if (!background_) {
            // Without a bitmap the background goes straight to the target; background_ stays null,
            // so the next call tries again.
            ThemeServices().PaintParentBackground(Handle(), dc, nullptr, false, nullptr);
            return;
        }
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, background_);
        ThemeServices().PaintParentBackground(Handle(), memory, nullptr, false, nullptr);
        // The bitmap must be out of this context before it is selected into another one below.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, background_);
    BitBlt(dc, 0, 0, backgroundWidth_, backgroundHeight_, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

void TTabSheet::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    if (!ThemeServices().IsEnabled()) params.windowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TTabSheet::AttachToParent(TComponent* parent) {
    // Under a page control the sheet must become a page with a tab, not just a child window; any
    // other parent takes it as a plain child.
    if (auto* pages = dynamic_cast<TPageControl*>(parent)) {
        SetPageControl(pages);
    } else {
        TWinControl::AttachToParent(parent);
    }
}

void TTabSheet::SetPageControl(TPageControl* control) {
    if (control == pageControl_) return;
    // The old page control lets go first, while pageControl_ still points to it. The parent is set
    // before InsertPage, because inserting may show the sheet at once.
    if (pageControl_) pageControl_->RemovePage(this);
    SetParent(control);
    if (control) control->InsertPage(this);
}

int32_t TTabSheet::GetPageIndex() const {
    return pageControl_ ? pageControl_->pages_->IndexOf(const_cast<TTabSheet*>(this)) : -1;
}

int32_t TTabSheet::GetTabIndex() const {
    if (!tabShowing_ || !pageControl_) return -1;
    int32_t index = 0;
    for (int i = 0; i < pageControl_->PageCount(); ++i) {
        TTabSheet* sheet = pageControl_->Page(i);
        if (sheet == this) break;
        // Only showing tabs ahead of this sheet count, so a hidden one moves the later sheets down
        // by one.
        if (sheet->tabShowing_) ++index;
    }
    return index;
}

void TTabSheet::SetTabVisible(bool value) {
    // tabVisible_ is what was asked for, tabShowing_ whether the tab exists. Without a page
    // control only the wish is kept, and InsertPage acts on it later.
    tabVisible_ = value;
    ShowTab(value);
}

void TTabSheet::ShowTab(bool show) {
    if (!pageControl_) return;
    TStrings& tabs = *pageControl_->GetTabs();
    if (show && !tabShowing_) {
        // GetTabIndex answers -1 for a sheet whose tab is not showing, so the flag is set before
        // the position is asked for; on removal the position is read before the flag is cleared.
        tabShowing_ = true;
        tabs.InsertObject(GetTabIndex(), GetCaption(), this);
    } else if (!show && tabShowing_) {
        const int32_t index = GetTabIndex();
        tabShowing_ = false;
        tabs.Delete(index);
        // A deleted selected tab leaves none selected: its neighbour takes over.
        if (pageControl_->HandleAllocated() && pageControl_->GetTabIndex() < 0 && tabs.GetCount() > 0) {
            // The tab that moved into the gap is chosen, or the new last one: removing tab 2 of
            // three leaves two, so tab 1 is selected.
            pageControl_->SetTabIndex(index < tabs.GetCount() ? index : tabs.GetCount() - 1);
        }
    } else {
        return;
    }
    // Adding or removing a tab can change which one is selected, so the shown sheet is matched to
    // it again.
    if (pageControl_->HandleAllocated()) pageControl_->ChangeActivePage(pageControl_->SheetOfTab(pageControl_->GetTabIndex()));
}

void TTabSheet::Dispatch(TMessage& m) {
    switch (m.msg) {
        case FM_TEXTCHANGED:
            // The tab carries the sheet's caption and has to follow it; the message still goes on
            // to TWinControl.
            if (tabShowing_ && pageControl_) pageControl_->GetTabs()->Put(GetTabIndex(), GetCaption());
            break;
        case WM_ERASEBKGND:
            // Each themed child draws its parent's background: the pane is drawn once, then copied.
            if (m.wParam && HandleAllocated() && Parent() && (ControlStyle() & csParentBackground) &&
                ThemeServices().IsEnabled()) {
                PaintCachedBackground(reinterpret_cast<HDC>(m.wParam));
                m.result = 1;
                return;
            }
            break;
        case WM_SIZE:
        case WM_THEMECHANGED:
        case FM_SYSCOLORCHANGE:
            // The kept bitmap depends on the size, the theme and the system colours, so it is
            // dropped here and drawn afresh at the next erase.
            ForgetBackground();
            break;
    }
    TWinControl::Dispatch(m);
}
