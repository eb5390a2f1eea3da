// "Status Bar": which items the main window's status bar shows; every check shows at once, Cancel takes the
// items back.
#pragma once
#include <cstdint>

#include "dialogs/format/FormatDlgForm.h"

class TCheckListBox;

constexpr int kStatusBarItemCount = 19;

class TCustomizeStatusBar : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCustomizeStatusBar(TComponent* owner);

    void AfterFormLoad() override;
    void Open(uint32_t items);
    // The items as the boxes show them.
    uint32_t Items();

    TCheckListBox* ChkLstBx = nullptr;
    void (*ShowItems)(uint32_t items) = nullptr;
};

const char* StatusBarItemName(int bit);

// Bit i of items is item i of the list. showItems is given every change and, on Cancel, the items as they were;
// true on OK with the chosen items in items.
bool ShowStatusBarItemsDialog(uint32_t& items, void (*showItems)(uint32_t items));
