// The list box on the system's "LISTBOX" class, its items as a string list that talks to the window,
// the check list box with a check box per position, and the UTF-16 list boxes.
//
// Files: ListBox.cpp (the list box and its strings), ListBoxItems.cpp (reading whole items from list and
// combo windows), CheckListBox.cpp, ListBoxW.cpp, CheckListBoxW.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/strings/StringList.h"
#include "framework/base/WinControl.h"
#include "framework/controls/Edit.h"

class TControlCanvas;
struct TTypeInfo;
class TList;
class TListBox;

enum TListBoxStyle : uint8_t { lbStandard = 0, lbOwnerDrawFixed = 1, lbOwnerDrawVariable = 2 };

// Bits of an owner-drawn item's state (ODS_ values).
using TOwnerDrawState = uint32_t;
using TDrawItemEvent = std::function<void(TObject* sender, int32_t index, const TRect& rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TObject* sender, int32_t index, int32_t& height)>;

// Owner drawing shared by the list and combo boxes: the canvas takes the item's context with the
// control's font and brush (the highlight colours for a selected item); draw paints an item, a negative
// index gets the background alone; a focused item gets its focus rectangle when focusRect is on.
void PaintOwnerDrawnItem(TWinControl& control, TControlCanvas& canvas, const void* drawItem,
                         const std::function<void(int32_t index, const TRect& rect, TOwnerDrawState state)>& draw,
                         bool focusRect);
// The published types of the item events.
const TTypeInfo* DrawItemEventType();
const TTypeInfo* MeasureItemEventType();

// The whole text of an item of a list or combo window, however long: its length is read first.
// lengthMessage/textMessage: LB_GETTEXTLEN and LB_GETTEXT, or CB_GETLBTEXTLEN and CB_GETLBTEXT. Empty for
// an index the window does not have.
std::string ReadWindowItem(HWND window, uint32_t lengthMessage, uint32_t textMessage, int32_t index);

// GetObject under its own name whatever <windows.h> did before (StringList.h says why).
#pragma push_macro("GetObject")
#undef GetObject
class TListBoxStrings : public TStrings {
public:
    explicit TListBoxStrings(TListBox* listBox) : listBox_(listBox) {}
    const std::string& Get(int index) const override;
    int GetCount() const override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* obj) override;
    // Replaces the string and keeps the selected index.
    void Put(int index, const std::string& s) override;
    int Add(const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    // WM_SETREDRAW; the list repaints when the update ends.
    void SetUpdateState(bool updating) override;

private:
    TListBox* listBox_;
    mutable std::string item_;  // the last item read
};
#pragma pop_macro("GetObject")

class TListBox : public TWinControl, public ICompanionItems {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TListBox(TComponent* owner);
    ~TListBox() override;

    // As an edit's companion list: its items compare with their case when its strings do.
    bool ItemsCaseSensitive() const override { return items_->CaseSensitive(); }

    void Dispatch(TMessage& message) override;
    void WindowProcedure(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void AfterFormLoad() override;
    bool IsEditLike() override { return true; }

    virtual void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state);
    virtual void MeasureItem(int32_t index, int32_t& height);
    // The item data of the window (LB_GETITEMDATA and LB_SETITEMDATA) and its deletion.
    virtual void* GetItemData(int32_t index);
    virtual void SetItemData(int32_t index, void* data);
    virtual void DeleteString(int32_t index);

    TStrings& Items() const { return *items_; }
    TStrings* ItemsObject() const { return items_.get(); }
    void SetItems(TStrings* items);
    TControlCanvas& Canvas() const { return *canvas_; }

    int32_t GetItemIndex();
    void SetItemIndex(int32_t index);
    int32_t GetSelCount();
    bool GetSelected(int32_t index);
    void SetSelected(int32_t index, bool value);
    int32_t GetTopIndex();
    void SetTopIndex(int32_t index);
    std::string GetSelectedText();
    void* GetSelectedObject();
    // -1 outside the client rectangle or past the items.
    int32_t ItemAtPos(TPoint32 point);
    TRect ItemRect(int32_t index);
    // The top index that keeps the item in view.
    int32_t TopIndexFor(int32_t index);

    int32_t Columns() const { return columns_; }
    void SetColumns(int32_t value);
    // The height of the first item for a standard list with a window, else the stored value.
    int32_t GetItemHeight();
    void SetItemHeight(int32_t value);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle value);
    bool IntegralHeight() const { return integralHeight_; }
    void SetIntegralHeight(bool value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool value);

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    bool SelectAllOnCtrlA = false;
    bool EnterAsDblClick = false;
    bool NoFocusRect = false;

protected:
    // The window's procedure of its system class is reached through the default handler; a UTF-16
    // list overrides how its items reach the window.
    void ResetContent();
    virtual void WMDrawItem(TMessage& m);
    void SetColumnWidth();

private:
    // Changing a window style makes the window again, items kept.
    void StyleChanged();
    bool AutoDragPress(TMessage& m);

    std::unique_ptr<TStrings> items_;
    std::unique_ptr<TControlCanvas> canvas_;
    int32_t columns_ = 0;
    int32_t itemHeight_ = 16;
    TListBoxStyle style_ = lbStandard;
    bool integralHeight_ = false;
    bool multiSelect_ = false;
    bool sorted_ = false;
    bool extendedSelect_ = true;
    std::unique_ptr<TStringList> savedItems_;
    int32_t savedTopIndex_ = 0;
    int32_t savedItemIndex_ = -1;
};

enum TCheckState : uint8_t { cbsUnchecked = 0, cbsChecked = 1, cbsGrayed = 2 };

// The check states belong to positions: inserting or deleting items leaves them where they are.
class TCheckListBox : public TListBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCheckListBox(TComponent* owner);
    ~TCheckListBox() override;

    void FillWindowParams(TWindowParams& params) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyPress(char& key) override;

    TCheckState GetChecked(int32_t index);
    void SetChecked(int32_t index, TCheckState state);
    // Unchecked becomes checked, anything else unchecked; then OnClickCheck.
    void ToggleCheck(int32_t index);
    int32_t CheckWidth() const { return checkWidth_; }

    TNotifyEvent OnClickCheck;

protected:
    void WMDrawItem(TMessage& m) override;

private:
    // The state entry of a position, the list grown with unchecked entries to reach it.
    void*& StateEntry(int32_t index);

    int32_t checkWidth_;
    int32_t checkHeight_;
    TList* checkStates_;  // from the list pool
};

class TWideStringList;

// Which messages a UTF-16 list window keeps its items by: a list box's, or a combo box's list.
enum TListWindowKind : uint8_t { lwkListBox, lwkComboBox };

// A UTF-16 list window's items: all replaced (with their objects), one read as the window keeps it, or all
// read with their objects.
void FillListWindowW(HWND window, const TWideStringList& items, TListWindowKind kind = lwkListBox);
std::wstring ListWindowItemW(HWND window, int32_t index, TListWindowKind kind = lwkListBox);
void ReadListWindowW(HWND window, TWideStringList& items, TListWindowKind kind = lwkListBox);

// A UTF-16 list window's items across its re-creation: kept before the window goes (not while the control
// itself goes, nor when it holds none); taken back once the new window holds as many items, else nil. The
// kept ones are dropped either way.
void KeepListItemsW(TWinControl& control, TListWindowKind kind, std::unique_ptr<TWideStringList>& kept);
std::unique_ptr<TWideStringList> TakeKeptListItemsW(TWinControl& control, TListWindowKind kind,
                                                    std::unique_ptr<TWideStringList>& kept);

// The UTF-16 list boxes' items: replaced inside one update; after a new window, the kept ones put back with
// the top index and the selection.
void SetListBoxItemsW(TListBox& box, const TWideStringList& items);
void RestoreListBoxItemsW(TListBox& box, std::unique_ptr<TWideStringList>& kept);

// A list box whose window keeps UTF-16 items; they survive the window's re-creation as UTF-16.
class TListBoxW : public TListBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TListBoxW(TComponent* owner);
    ~TListBoxW() override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // Replaces every item, inside one update, with the UTF-16 strings and their objects.
    void SetItemsW(const TWideStringList& items);
    // The item as the window keeps it.
    std::wstring GetItemW(int32_t index);

private:
    std::unique_ptr<TWideStringList> savedItemsW_;  // the items while the window is made again
};

// The check list box in a UTF-16 window: its items, drawn and kept as UTF-16, hold names outside the ANSI code page.
class TCheckListBoxW : public TCheckListBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCheckListBoxW(TComponent* owner);
    ~TCheckListBoxW() override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;
    void SetItemsW(const TWideStringList& items);
    std::wstring GetItemW(int32_t index);

private:
    std::unique_ptr<TWideStringList> savedItemsW_;  // the items while the window is made again
};
