// TRichViewer: a short read-only text in Arial with inline two-character codes ("^b" bold, "^i" italic,
// "^u" underline, "^s" strike-out, "^A" "^R" "^B" "^G" "^C" "^F" colours, "^d" default, "^p" line end),
// wrapped to its width and painted line by line through the shared off-screen bitmap.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/CustomControl.h"

// The format in effect while a viewer lays out or paints; one record shared by all viewers.
struct TRichTextFormat {
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t underline = 0;
    int32_t strikeOut = 0;
    int32_t colorCode = 5;  // 5 TextColor, 6 red, 7 blue, 8 green, 9 light blue, 10 magenta
    int32_t reserved[5] = {};
    bool operator==(const TRichTextFormat&) const = default;
};

struct TMessageLine {
    TRichTextFormat startFormat;  // the format in effect where the line starts
    int32_t start = 0;            // offset of the line's first byte in Text
    int32_t length = 0;           // bytes, codes included; invariant: >= 1
};

class TRichViewer : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TRichViewer(TComponent* owner);

    void Dispatch(TMessage& message) override;

    // Stores the text, wraps it to the width and paints it at once. Set Margin, the colours, FontSize
    // and the width first; then LineCount() * LineHeight() + 2 * Margin is the height it needs.
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    bool HasText() const { return hasText_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    const TMessageLine& Line(int index) const { return lines_[index]; }
    int32_t LineHeight() const { return lineHeight_; }

    int32_t Margin = 0;
    TColorValue TextColor = kColorWindowText;
    TColorValue BackColor = kColorWindow;
    int32_t FontSize = 8;
    TRichTextFormat DefaultFormat;

protected:
    void Paint() override;

private:
    void BuildLine(TMessageLine& line);

    std::string text_;
    bool hasText_ = false;
    int32_t lineHeight_ = 0;
    std::vector<TMessageLine> lines_;
};
