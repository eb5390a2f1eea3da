// TAdvComboBox: the UTF-16 combo box of toolbars and previews: opening its list sounds, the arrow keys
// open the list, and changes made while the list is open or undone by cancelling it raise no change.
// TComboBoxHint: the pop-up beside an open list that previews the item under the mouse, painted by
// its owner and following the list through the application's idle handler.
//
// Files: AdvComboBox.cpp, ComboBoxHint.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/application/HintWindow.h"
#include "framework/controls/ComboBox.h"

class TAdvComboBox : public TComboBoxW {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TAdvComboBox(TComponent* owner);

    void Dispatch(TMessage& message) override;
    intptr_t ComboWndProc(TMessage& message, HWND part, void* previous) override;

    uint8_t CancelPending = 0;  // the list was cancelled: its next selection and text change are swallowed
    TNotifyEvent OnCloseUp;

protected:
    // Sound event 410, then the inherited drop-down handling.
    void DropDown() override;

private:
    // Up or Down on a closed list opens it; true when the key was taken.
    bool OpenOnArrow(const TMessage& m);
    void RestoreDroppedState();

    bool listOpen_ = false;      // from the list's opening to its closing
    int32_t droppedIndex_ = -1;  // the selection and text when the list last opened
    std::wstring droppedText_;
};

class TComboBoxHint : public THintWindow {
    VELMORAN_COMPONENT_CLASS()
public:
    // Owned by combo, whose drop-down and close-up it takes over.
    TComboBoxHint(TAdvComboBox* combo, TNotifyEvent paintHint, int32_t height, int32_t width);
    // Gives the idle handler back when the list is still open, and lets go of the combo box's events.
    ~TComboBoxHint() override;

    void ShowPreview();
    void HidePreview();
    // The idle step while the list is open: a new highlighted item repaints at once.
    void IdleCheck();
    // True between ShowPreview and HidePreview.
    bool BorrowsIdle() const { return borrowed_; }

    TNotifyEvent SavedIdle;
    TNotifyEvent OnPaintHint;
    int32_t ShownIndex = -1;
    int32_t HintWidth;
    int32_t HintHeight;
    TAdvComboBox* Combo;

protected:
    void Paint() override;

private:
    // The application's idle handler is given back only while it is still this hint's.
    void RestoreIdle();
    bool borrowed_ = false;
};
