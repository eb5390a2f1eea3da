// The sections pane's list of sections: a list box that tells its owner which row the pointer rests on, so
// that the pane can highlight that section's text in the document while the pointer stays there.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/panels/ListBoxEx.h"

class TSectionListBox : public TListBoxEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSectionListBox(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void MouseMove(TShiftState shift, int x, int y) override;

    // The row under the pointer after each move; -1 over no row and when the pointer left the list.
    std::function<void(int32_t row)> OnHoverRow;

private:
    bool tracking_ = false;  // a leave notice was asked for
};
