// "Customize Toolbars": edits the current style's toolbar layout on the live bars. While it is open every
// command counts as disabled, the main window is maximised, and buttons are dragged between the dialog's
// palette and the bars; each change is applied at once. Cancel puts back both layouts as they were.
#pragma once
#include <cstdint>
#include <memory>

#include "commands/toolbars/ToolbarCustomization.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TCommandBar;
class TGUIColorPalComboBox;
class TLabel;
class TRadioButton;
class TTrackBar;
class TUpDownEdit;
struct HWND__;
struct TBarHit;

// Where a drag of a button began: the bar (-1 the palette) and the item's place in its list.
struct TBarDragSource {
    int32_t bar = -1;
    int32_t listIndex = -1;
    int32_t command = 0;
    bool active = false;
};

class TCustomizeToolbarsForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCustomizeToolbarsForm(TComponent* owner);
    ~TCustomizeToolbarsForm() override;

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;
    void ButtonsClick(TObject* sender) override;

    // Copies the layouts, maximises the main window, fills the dialog and rebuilds the bars.
    void Open();
    // Fills the controls from the layout (changes are ignored meanwhile).
    void Refresh();
    // One control changed: the layout follows, the bars are rebuilt.
    void ControlChange(TObject* sender);
    // A bar clicked while the dialog is open becomes the one edited.
    void FollowClickedButton();
    // The mouse over the bars: a press starts a drag of the button under it, the release drops it there (onto a
    // bar: added or moved; elsewhere: a bar's button is removed). Screen coordinates; false when not a drag.
    bool BeginDragAt(int32_t x, int32_t y);
    bool EndDragAt(int32_t x, int32_t y);
    // The pointer moved with the button held: once past the threshold the cursor says what a release would do
    // (insert, nothing, remove) and the bar that takes the drop shows where. True while a drag is under way.
    bool DragMoveTo(int32_t x, int32_t y);
    // Esc: the drag under way ends without a change, its mark and cursor gone; false when there was none.
    bool CancelDrag();
    bool Dragging() const { return dragging_; }
    // A press on a bar's combo box (its window or a child of it) away from its sizing edge starts the drag in the
    // box's place, which never sees the press: true when taken. The release ends it (true when one was held).
    bool TakeBoxPress(HWND__* target, int32_t x, int32_t y);
    bool HoldsBoxPress();
    bool EndBoxPress();
    // Closes as OK (accepted when the row count is valid) or Cancel.
    void CloseWith(bool ok);
    TCommandBar* Palette() const { return palette_; }
    bool Accepted() const { return accepted_; }

    TRadioButton* BandBtn = nullptr;
    TRadioButton* ClassicBtn = nullptr;
    TLabel* EnabledLbl = nullptr;
    TCheckListBox* EnabledListBox = nullptr;
    TCheckBox* CustomizeContextChkBx = nullptr;
    TLabel* BtnSizeLbl = nullptr;
    TComboBox* BtnSizeCmbBx = nullptr;
    TCheckBox* CompactChkBx = nullptr;
    TCheckBox* CatNamesChkBx = nullptr;
    TCheckBox* ExtHintsChkBx = nullptr;
    TLabel* RowLbl = nullptr;
    TUpDownEdit* RowEdt = nullptr;
    TLabel* BrightnessLbl = nullptr;
    TTrackBar* BrightnessTrackBar = nullptr;
    TLabel* ColorLbl = nullptr;
    TGUIColorPalComboBox* ColorCmbBx = nullptr;
    TLabel* InfoLbl2 = nullptr;
    TLabel* InfoLbl3 = nullptr;
    TLabel* InfoLbl4 = nullptr;
    TLabel* InfoLbl5 = nullptr;
    TLabel* CatLbl = nullptr;
    TComboBox* CatCmbBx = nullptr;
    TLabel* CmdLbl = nullptr;
    TButton* DefBtn = nullptr;

private:
    void FillBarList();
    void FillPalette();
    // The bar being customised shows it (its edges in colour, its boxes by name, its sizing handles).
    void SetMarks();
    int ListedBar(int32_t index);
    void ListChange();
    void DefaultClick();
    void Finish();
    // The band's bar (its number) or the palette (-1) under a screen point, with the item's place in the list
    // where a drop there would put a button; false when the point is on neither.
    bool BarAt(int32_t x, int32_t y, TBarHit& hit);
    // The drop the pointer's place would take, as the cursor shows it: accepted on the bar (or its pop-up), refused
    // over the palette or where it came from, a removal elsewhere.
    int32_t DropEffect(int32_t x, int32_t y, TBarHit& hit);
    void EndDragFeedback();
    void UpdateDraggedBar(int32_t bar);

    TCustomizeSnapshot opening_;
    uint8_t mainState_ = 0;
    bool ready_ = false;
    bool accepted_ = false;
    bool finished_ = false;
    // Left by a bar's own mouse handling for the idle work: the marks to set again, the bars to rebuild.
    bool marksPending_ = false;
    bool rebuildPending_ = false;
    std::vector<int32_t> listedBars_;
    std::vector<bool> listedChecks_;
    TCommandBar* palette_ = nullptr;
    TBarDragSource drag_;
    int32_t dragX_ = 0, dragY_ = 0;
    bool dragging_ = false;  // past the threshold: the cursor and the mark show the drop
    int32_t draggedBar_ = -1;  // whose item shows down while the drag is under way
    HWND__* boxPress_ = nullptr;  // the combo box whose press the dialog took, holding the mouse
};

// The one open dialog, nil when none.
TCustomizeToolbarsForm* OpenCustomizeToolbarsForm();
// Commands 645 and 646: opens the dialog without waiting, or brings the open one to the front.
void ShowCustomizeToolbars(int32_t id);
