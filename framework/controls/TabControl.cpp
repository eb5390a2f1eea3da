// TTabControl and its tab strings: the tabs live in the window's items while it exists and in a plain
// list across recreation; every change except an item's object recomputes the tab rows.
#include <windows.h>
#include <commctrl.h>
#undef GetObject  // the tab strings' own GetObject, declared below

#include <vector>

#include "framework/base/ControlCanvas.h"
#include "framework/components/PublishedTypes.h"
#include "framework/controls/TabControls.h"

// ---------------------------------------------------------------- TTabStrings

// Declared here, not in the header: only the tab control makes them.
class TTabStrings : public TStrings {
public:
    // Presents a tab window's items as a string list, and moves them between the window and
    // savedTabs_ as the window comes and goes. Each list method first asks whether the handle
    // exists, which decides which of the two stores it uses. CreateWnd and DestroyWnd move the
    // tabs across, so their order around the base calls matters. Changes end in TabsChanged, which
    // lays out the rows and then the child controls, unless updatingTabs_ holds it back during a
    // batch.
    explicit TTabStrings(TTabControl* control) : control_(control) {}
    const std::string& Get(int index) const override;
    int GetCount() const override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* obj) override;
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    void SetUpdateState(bool updating) override;

private:
    TTabControl* control_;
    mutable std::string got_;  // the answer of the last Get from the window
};

// With a window, the returned reference is to got_ and the next Get overwrites it: copy the text
// before asking for another tab.
const std::string& TTabStrings::Get(int index) const {
    if (!control_->HandleAllocated()) return control_->savedTabs_.Get(index);
    // The length is not known beforehand: grow until the text fits with room to spare.
    std::vector<char> buffer(4096);
    for (;;) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        // If the message fails, the buffer still reads as an empty string.
        buffer[0] = 0;
        SendMessageA(control_->Handle(), TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
        const char* text = item.pszText ? item.pszText : "";
        const size_t length = strnlen(text, buffer.size());
        // A text that fills the buffer may have been cut, so it is accepted only with room to
        // spare: 4094 characters fit in 4096, 4095 cause another round. Sizes go 4096, 16384 and
        // so on, and growth ends at 1 << 24 even if the text is still cut. The control may also
        // answer with a pointer to its own text instead of filling the buffer.
        if (text != buffer.data() || length + 1 < buffer.size() || buffer.size() >= (1u << 24)) {
            got_.assign(text, length);
            return got_;
        }
        buffer.resize(buffer.size() * 4);
    }
}

int TTabStrings::GetCount() const {
    if (!control_->HandleAllocated()) return control_->savedTabs_.GetCount();
    return static_cast<int>(SendMessageA(control_->Handle(), TCM_GETITEMCOUNT, 0, 0));
}

void* TTabStrings::GetObject(int index) const {
    if (!control_->HandleAllocated()) return control_->savedTabs_.GetObject(index);
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    // An index with no tab makes the message fail and gives null.
    if (!SendMessageA(control_->Handle(), TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item))) return nullptr;
    return reinterpret_cast<void*>(item.lParam);
}

void TTabStrings::PutObject(int index, void* obj) {
    if (!control_->HandleAllocated()) {
        control_->savedTabs_.PutObject(index, obj);
        return;
    }
    TCITEMA item{};
    item.mask = TCIF_PARAM;
    item.lParam = reinterpret_cast<LPARAM>(obj);
    SendMessageA(control_->Handle(), TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
}

void TTabStrings::Put(int index, const std::string& s) {
    if (!control_->HandleAllocated()) {
        control_->savedTabs_.Put(index, s);
    } else {
        TCITEMA item{};
        // Only the text is masked in, so the tab keeps its object. The const_cast is needed
        // because the same structure also serves for reading; here the control only reads the
        // text.
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(s.c_str());
        SendMessageA(control_->Handle(), TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
    }
    control_->TabsChanged();
}

void TTabStrings::Insert(int index, const std::string& s) {
    if (!control_->HandleAllocated()) {
        control_->savedTabs_.Insert(index, s);
    } else {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(s.c_str());
        SendMessageA(control_->Handle(), TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
    }
    // Does nothing without a window; the rows are then laid out when CreateWnd inserts the kept
    // tabs.
    control_->TabsChanged();
}

void TTabStrings::Delete(int index) {
    if (!control_->HandleAllocated()) {
        control_->savedTabs_.Delete(index);
    } else {
        SendMessageA(control_->Handle(), TCM_DELETEITEM, index, 0);
    }
    control_->TabsChanged();
}

void TTabStrings::Clear() {
    if (!control_->HandleAllocated()) {
        control_->savedTabs_.Clear();
    } else {
        SendMessageA(control_->Handle(), TCM_DELETEALLITEMS, 0, 0);
    }
    control_->TabsChanged();
}

void TTabStrings::SetUpdateState(bool updating) {
    // Set before TabsChanged is called below, which returns at once while the flag is on. Ten
    // inserts in one update thus cost a single layout. The flag is kept even without a window,
    // where there is no redrawing to stop.
    control_->updatingTabs_ = updating;
    if (!control_->HandleAllocated()) return;
    SendMessageA(control_->Handle(), WM_SETREDRAW, updating ? FALSE : TRUE, 0);
    if (!updating) {
        control_->Invalidate();
        control_->TabsChanged();
    }
}

// ---------------------------------------------------------------- TTabControl

const TClassInfo& TTabControl::StaticClass() {
    static const TClassInfo info("TTabControl", &TWinControl::StaticClass(), ClassCreator<TTabControl>(),
                                 {Published<&TTabControl::GetTabs, &TTabControl::SetTabs>("Tabs", StringsType()),
                                  Published<&TTabControl::OnChange>("OnChange", NotifyEventType())});
    return info;
}

TTabControl::TTabControl(TComponent* owner)
    : TWinControl(owner), tabs_(std::make_unique<TTabStrings>(this)), canvas_(std::make_unique<TControlCanvas>(this)) {
    SetControlStyle(csAcceptsControls | csDoubleClicks);
    SetBounds(Left(), Top(), 289, 193);
    SetTabStop(true);
}

TTabControl::~TTabControl() = default;

void TTabControl::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, WC_TABCONTROLA);
    // WS_CLIPCHILDREN keeps the tab window from painting over its child controls. TCS_MULTILINE
    // lets tabs wrap into rows, so adding or renaming one can change the space left for the
    // children.
    params.style |= WS_CLIPCHILDREN | TCS_FOCUSNEVER | TCS_MULTILINE | TCS_HOTTRACK;
    params.windowClass.style = (params.windowClass.style & ~(CS_HREDRAW | CS_VREDRAW)) | CS_DBLCLKS;
}

void TTabControl::CreateWnd() {
    TWinControl::CreateWnd();
    if (savedTabs_.GetCount() == 0) return;
    // The window is empty: give it the kept tabs, then forget them.
    TStringList kept;
    kept.Assign(&savedTabs_);
    savedTabs_.Clear();
    updatingTabs_ = true;
    // The handle exists by now, so these inserts go to the window's items and not back into
    // savedTabs_. The flag around the loop spares a layout for each tab.
    for (int i = 0; i < kept.GetCount(); ++i) tabs_->InsertObject(i, kept.Get(i), kept.GetObject(i));
    updatingTabs_ = false;
    TabsChanged();
}

void TTabControl::DestroyWnd() {
    // The items leave with the window: keep them for the next one.
    TStringList kept;
    // Must run before the base call: once the handle is gone, tabs_ reads savedTabs_ instead of
    // the items. The copy is stored only afterwards.
    for (int i = 0; i < tabs_->GetCount(); ++i) kept.AddObject(tabs_->Get(i), tabs_->GetObject(i));
    TWinControl::DestroyWnd();
    savedTabs_.Assign(&kept);
}

TStrings* TTabControl::GetTabs() const {
    return tabs_.get();
}

int32_t TTabControl::GetTabIndex() {
    // The window gives the same -1 when no tab is selected.
    if (!HandleAllocated()) return -1;
    return static_cast<int32_t>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0));
}

void TTabControl::SetTabIndex(int32_t index) {
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so selecting a tab from code does not raise OnChange.
    SendMessageA(GetHandle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TTabControl::SetTabs(TStrings* tabs) {
    // Copies the contents, so the list returned by GetTabs stays the same object; null leaves the
    // tabs alone.
    if (tabs) tabs_->Assign(tabs);
}

void TTabControl::TabsChanged() {
    if (updatingTabs_ || !HandleAllocated()) return;
    // Nothing is resized: sending the current size makes the control arrange its rows again.
    // Realign comes second because AlignControls asks for the display area, which depends on those
    // rows.
    SendMessageA(Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(), Height()));
    Realign();
}

void TTabControl::AlignControls(TControl* control, TRect rect) {
    if (HandleAllocated()) {
        RECT r = {rect.left, rect.top, rect.right, rect.bottom};
        // FALSE turns the window's rectangle into the display area below the tabs. The top is then
        // raised by 2 pixels, so an answer of 24 places children from 22. Without a window the
        // rectangle passes unchanged.
        SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
        rect = {r.left, r.top - 2, r.right, r.bottom};
    }
    TWinControl::AlignControls(control, rect);
}

void TTabControl::Change() {
    if (OnChange) OnChange(this);
}

void TTabControl::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_SIZE:
            TWinControl::Dispatch(m);
            // The class has no redraw-on-size styles, so the whole window is invalidated here
            // after the base has handled the size.
            if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
            return;
        case FM_FONTCHANGED:
            TWinControl::Dispatch(m);
            // A new font changes the height of the tabs, so the rows are arranged again once the
            // base has dealt with the font.
            if (HandleAllocated()) SendMessageA(Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(), Height()));
            return;
        case FM_SYSCOLORCHANGE:
            // The system sends WM_SYSCOLORCHANGE only to top-level windows, so it is passed on to
            // the tab window by hand.
            if (!IsLoading() && HandleAllocated()) SendMessageA(Handle(), WM_SYSCOLORCHANGE, 0, 0);
            TWinControl::Dispatch(m);
            return;
        case WM_DESTROY: {
            // A focus inside a window going away would be left on nothing.
            HWND focus = ::GetFocus();
            // IsChild covers descendants at any depth. The break lets the base class handle the
            // destruction as well.
            if (focus && (focus == Handle() || IsChild(Handle(), focus))) ::SetFocus(nullptr);
            break;
        }
        case RM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(m.lParam);
            // TCN_SELCHANGE arrives after the selection has moved, so an OnChange handler reads
            // the new tab from GetTabIndex. Other notifications go on to the base class.
            if (header && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
                Change();
                m.result = 0;
                return;
            }
            break;
        }
    }
    TWinControl::Dispatch(m);
}
