// The Format Palette's pane on the Control Board: the items as samples in a list, "Popup descriptions" and two
// buttons that move the highlighted item. The pane acts on the palette; what reaches the document (commands,
// the Format Brush, the keyboard) goes through the calls its host sets.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "editing/format/FormatBrush.h"
#include "framework/base/CustomControl.h"
#include "framework/controls/ListBox.h"

class TButton;
class TCheckBox;
class TLabel;

// Bit of the "Internal" flags word: the list's items show their description as a hint.
constexpr uint32_t kInternalPalettePopupDescriptions = 0x400;

class TFormatPalManager;

// The list of items; with "Popup descriptions" on, the item under the mouse describes itself as a hint.
class TFormatPalListBox : public TListBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFormatPalListBox(TComponent* owner);
    void MouseMove(TShiftState shift, int x, int y) override;
    TFormatPalManager* Pane = nullptr;
};

class TFormatPalManager : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFormatPalManager(TComponent* owner);
    ~TFormatPalManager() override;

    void Relayout(int32_t width, int32_t height);
    // Refills the list when the palette changed, and repaints it when the brush changed.
    void Refresh();
    // A click on the item: it becomes the highlighted one; with the brush on it is loaded into the brush.
    void ItemClicked(int32_t index);
    void ItemDoubleClicked();
    void MoveClick(int step);
    void PopupDescriptionsClick();
    // The list's hint for the item: its description, with its hot key in parentheses.
    std::string ItemHint(int32_t index) const;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state);

    TLabel* FormatsLbl = nullptr;
    TFormatPalListBox* FormatsLstBx = nullptr;
    TCheckBox* PopupChkBx = nullptr;
    TButton* UpBtn = nullptr;
    TButton* DownBtn = nullptr;

    // Set by the host.
    std::function<void(int32_t id)> OnCommand;
    std::function<bool()> BrushOn;
    std::function<bool()> DocHasSelection;
    std::function<void(int index)> LoadIntoBrush;
    std::function<void()> FocusDocument;
    std::function<std::string(int32_t code)> HotKeyText;

private:
    uint32_t shownGeneration_ = 0;
    bool shownBrush_ = false;
    TFormatBrushState shownBrushState_;
};

// The pane inside owner (a window control): made by the Control Board's host.
TFormatPalManager* CreateFormatPalManager(TComponent* owner);
// The pane while it exists; nil otherwise.
TFormatPalManager* FormatPalManager();
