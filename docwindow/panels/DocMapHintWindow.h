// TDocMapHintWindow: the hint that shows a heading's whole text exactly over its row in the headings map, when the
// map is too narrow for it (or has scrolled its start out of sight).
#pragma once
#include <cstdint>
#include <string>

#include "framework/application/HintWindow.h"

// Where the next hint goes: the screen rectangle of the row's text (its left edge where the map draws the text),
// set by the map before it answers the hint query.
struct TDocMapHintPlace {
    int32_t textLeft = 0;  // screen x where the map draws the text
    int32_t rowTop = 0;    // screen y of the row's top
    int32_t rowHeight = 0;
    int32_t textWidth = 0;
};
TDocMapHintPlace& DocMapHintPlace();

class TDocMapHintWindow : public THintWindow {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDocMapHintWindow(TComponent* owner);

    // Over the row: the text's own left edge and the row's height, kept on the screen by moving it left.
    TRect CalcHintRect(int32_t maxWidth, std::wstring& text, void* data) override;
    // Exactly where it was measured, topmost and not activated.
    void ActivateHint(TRect rect, const std::wstring& text) override;

protected:
    void Paint() override;

private:
    std::wstring text_;
};
