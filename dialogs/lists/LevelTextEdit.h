// The one-line editor of a numbered level's label pattern: the level-number placeholders (characters 0 to 8)
// show as boxes in their level's colour holding the number they produce; every other character is literal.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/base/CustomControl.h"

constexpr size_t kMaxLevelText = 255;

// The box colours of the placeholders of levels 1 to 9 (0x00BBGGRR).
extern const uint32_t kLevelNumberColors[9];

class TLevelTextEdit : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TLevelTextEdit(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;

    // The characters; the dialog sets them with the caret and calls Relayout(0).
    std::wstring Chars;
    size_t CaretIndex = 0;
    size_t FirstVisible = 0;
    // For a placeholder: the text to show and its box colour.
    std::function<std::wstring(wchar_t placeholder, uint32_t& color)> GetDisplay;
    TNotifyEvent OnChange;

    // Measures every character, scrolls the caret into view, repaints and places the caret.
    void Relayout(size_t firstVisible);
    // Inserts at the caret what the clipboard's text holds up to its first control character, within the limit.
    void Paste();
    // The caret position nearest x (client pixels): a character is passed once x reaches its middle.
    size_t IndexAt(int32_t x) const;

protected:
    void Paint() override;

private:
    std::wstring DisplayOf(wchar_t c, uint32_t* color) const;
    void Measure();
    void PlaceCaret();
    void Edited();
    void Insert(const std::wstring& text);
    std::vector<int32_t> widths_;
    bool caret_ = false;
    int32_t fontHeight_ = 14;
};
