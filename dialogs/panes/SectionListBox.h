// The sections pane's list of sections: owner-drawn rows in the Control Board's colours, and a list that tells
// its owner which row the pointer rests on, so that the pane can highlight that section's text in the document
// while the pointer stays there.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/panels/ListBoxEx.h"

// The rows' height before scaling for a large system font.
constexpr int32_t kSectionRowHeight = 18;

class TSectionListBox : public TListBoxEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSectionListBox(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;

    // The row under the pointer after each move; -1 over no row and when the pointer left the list.
    std::function<void(int32_t row)> OnHoverRow;
    // A row was painted, selected or not: the owner learns the list's top row and its selected row from it.
    std::function<void(int32_t row, bool selected)> OnRowPainted;

private:
    bool tracking_ = false;  // a leave notice was asked for
};
