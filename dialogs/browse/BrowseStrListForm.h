// TBrowseStrListForm: the borderless pop-up list of strings (the document's bookmarks) chosen by mouse or keys,
// with type-ahead and its own caret; a list taller than three quarters of the screen shows rows of scroll
// buttons instead of a scroll bar. It frees itself when it closes; a choice is handed to the callback.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/browse/BrowseListState.h"
#include "foundation/program/WinAdditions.h"
#include "framework/dialogs/PopupForms.h"

class TStringList;

using TBrowseChoice = std::function<void(int32_t index)>;

// The point's x that centres the list on the main window.
constexpr int32_t kBrowseListCentred = INT32_MIN;

class TBrowseStrListForm : public TPopupStayOnTopForm {
    VELMORAN_COMPONENT_CLASS()
public:
    TBrowseStrListForm(const TStringList& strings, TPoint32 point, TBrowseChoice onChoose);
    ~TBrowseStrListForm() override;

    void Dispatch(TMessage& message) override;
    void Paint() override;

    const TBrowseListState& State() const { return *state_; }
    int32_t ItemHeight() const { return itemHeight_; }
    // The item's rectangle in client coordinates (visible or not), and the scroll button's.
    TRect ItemRect(int32_t index) const;
    TRect ButtonRect(TBrowseButton button) const { return buttons_[button]; }
    // Enter: the callback gets the selection and the list closes. Esc closes it without a choice.
    void Choose();
    void CloseList();
    void SetPreviousFocus(HWND window) { previousFocus_ = window; }

private:
    void Place(TPoint32 point);
    void MakeButtonStrip();
    void PlaceCaret();
    int32_t ItemAt(int32_t x, int32_t y) const;
    TBrowseButton ButtonAt(int32_t x, int32_t y) const;
    void KeyDown(uint16_t key);
    void Character(char c);
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp(int32_t x, int32_t y);
    void RepeatTick();

    std::unique_ptr<TBrowseListState> state_;
    TBrowseChoice onChoose_;
    int32_t itemHeight_ = 0;
    int32_t textWidth_ = 0;
    TRect list_{};
    TRect buttons_[6]{};
    TBrowseButton pressed_ = bbNone;
    bool mouseDownInside_ = false;
    int32_t repeatCount_ = 0;
    HBITMAP strip_ = nullptr;  // six glyphs: enabled above, disabled below
    int32_t glyphWidth_ = 0;
    int32_t glyphHeight_ = 0;
    bool closing_ = false;
    HWND previousFocus_ = nullptr;  // gets the keys back when the list closes by a key or a choice
};

// The list for the strings at the point (x kBrowseListCentred: centred on the main window); nothing for an empty
// list (nil then). The form frees itself.
TBrowseStrListForm* ShowBrowseList(const TStringList& strings, TPoint32 point, TBrowseChoice onChoose);
// The list shown now, nil when none.
TBrowseStrListForm* OpenBrowseList();
