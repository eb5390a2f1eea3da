// The hint over a frequency-list entry too long for the list: the whole text and the count, drawn as the list draws
// them, placed exactly over the item.
#pragma once
#include <cstdint>
#include <string>

#include "framework/application/HintWindow.h"

struct TFrequencyEntry;

// Where the hinted item is (screen coordinates), the list's font and the entry; set by the list before the hint
// shows. The entry is the hint's data.
struct TOverusedHintPlace {
    TRect item{};
    int32_t fontHeight = 0;  // pixels; 0 the hint window's own
    uint8_t charset = 1;     // DEFAULT_CHARSET
};
TOverusedHintPlace& OverusedHintPlace();

class TOverusedWordsLstBxHintWindow : public THintWindow {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TOverusedWordsLstBxHintWindow(TComponent* owner);

    void ActivateHint(TRect rect, const std::wstring& text) override;
    TRect CalcHintRect(int32_t maxWidth, std::wstring& text, void* data) override;

protected:
    void Paint() override;

private:
    const TFrequencyEntry* entry_ = nullptr;
};

// The widths the list and the hint lay out with: the text in the normal font, the count in bold.
int32_t EntryTextWidth(HDC dc, const std::string& text);
int32_t EntryCountWidth(HDC dc, int32_t count);
