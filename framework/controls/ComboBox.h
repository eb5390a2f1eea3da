// The combo box on the system's "COMBOBOX" class: its items as a string list that talks to the window,
// a drop-down list as wide as its widest item, owner-drawn items, and the item reached with the
// arrow keys kept when the drop-down is closed by a click elsewhere.
//
// Files: ComboBox.cpp (the control, its items and notifications), ComboBoxParts.cpp (the edit part's
// messages), ComboBoxW.cpp (the UTF-16 combo box).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/strings/StringList.h"
#include "framework/base/WinControl.h"
#include "framework/controls/ListBox.h"

class TComboBox;

enum TComboBoxStyle : uint8_t {
    csDropDown = 0,
    csSimple = 1,
    csDropDownList = 2,
    csOwnerDrawFixed = 3,
    csOwnerDrawVariable = 4,
};

// GetObject under its own name whatever <windows.h> did before (StringList.h says why).
#pragma push_macro("GetObject")
#undef GetObject
class TComboBoxStrings : public TStrings {
public:
    explicit TComboBoxStrings(TComboBox* comboBox) : comboBox_(comboBox) {}
    const std::string& Get(int index) const override;
    int GetCount() const override;
    void* GetObject(int index) const override;
    void PutObject(int index, void* obj) override;
    int Add(const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    // Keeps the text of the edit part.
    void Clear() override;
    void SetUpdateState(bool updating) override;

private:
    TComboBox* comboBox_;
    mutable std::string item_;
};
#pragma pop_macro("GetObject")

class TComboBox : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void AfterFormLoad() override;
    bool IsEditLike() override { return style_ == csDropDown || style_ == csSimple; }

    // The messages of the edit part, with the part's previous procedure.
    virtual intptr_t ComboWndProc(TMessage& message, HWND part, void* previous);
    virtual void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state);
    virtual void MeasureItem(int32_t index, int32_t& height);
    virtual void SetStyle(TComboBoxStyle value);
    // The change notice, then OnChange.
    void Change();

    TStrings& Items() const { return *items_; }
    TStrings* ItemsObject() const { return items_.get(); }
    void SetItems(TStrings* items);
    TControlCanvas& Canvas() const { return *canvas_; }

    int32_t GetItemIndex();
    void SetItemIndex(int32_t index);
    std::string GetSelectedText();
    void* GetSelectedObject();
    bool GetDroppedDown();
    void SetDroppedDown(bool value);
    void SetSelLength(int32_t n);
    void SetSelText(const std::string& text);
    // Empties the text and the items.
    void Clear();

    TComboBoxStyle Style() const { return style_; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    // The owner-drawn height, or the window's own item height for the other styles.
    int32_t GetItemHeight();
    void SetItemHeight(int32_t value);
    int32_t DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int32_t value) { dropDownCount_ = value; }
    int32_t DroppedWidth() const { return droppedWidth_; }
    bool HasFocus() const { return hasFocus_; }
    HWND EditHandle() const { return editHandle_; }

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TNotifyEvent OnPaste;

protected:
    // The drop-down list's width, then OnDropDown.
    virtual void DropDown();

private:
    friend intptr_t __stdcall ComboEditProcedure(HWND, uint32_t, uintptr_t, intptr_t);
    void SubclassEdit();
    void DropDownNotified();
    void WMDrawItem(TMessage& m);

    std::unique_ptr<TStrings> items_;
    std::unique_ptr<TControlCanvas> canvas_;
    bool sorted_ = false;
    TComboBoxStyle style_ = csDropDown;
    int32_t itemHeight_ = 16;
    int32_t dropDownCount_ = 30;
    bool hasFocus_ = false;
    bool focusChanged_ = false;
    bool keyboardSelecting_ = false;
    int32_t savedIndex_ = -1;
    std::unique_ptr<TStringList> savedItems_;
    HWND editHandle_ = nullptr;
    void* editPrevious_ = nullptr;
    int32_t droppedWidth_ = 0;
};

// A combo box whose window and edit part are UTF-16 ones: items and text outside the ANSI code page
// survive, also the window's re-creation; a typed character above 255 reaches the edit part while the
// framework's key-press handlers see 255.
class TComboBoxW : public TComboBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TComboBoxW(TComponent* owner);
    ~TComboBoxW() override;

    void CreateWindowHandle(const TWindowParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    intptr_t ComboWndProc(TMessage& message, HWND part, void* previous) override;

    std::wstring GetTextW();
    // An equal text is not set again.
    void SetTextW(const std::wstring& text);
    // Replaces the selection of the edit part.
    void SetSelTextW(const std::wstring& text);
    // The items as the window keeps them, with their objects.
    void GetItemsW(TWideStringList& items);
    // Replaces every item, inside one update, with the UTF-16 strings and their objects; the text stays.
    void SetItemsW(const TWideStringList& items);
    // Takes the other's items unless the two already have the same joined text.
    void AssignItemsW(TComboBoxW& other);

private:
    std::unique_ptr<TWideStringList> savedItemsW_;  // the items while the window is made again
};
