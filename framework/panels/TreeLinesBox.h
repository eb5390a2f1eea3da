// TTreeLinesBox: the panel that shows the tree view's lines from their markup (line breaks, indent
// cells, expand boxes, links with identifiers, bold, text and background colours), one line per node
// and no wrapping, scrolled by whole lines from the first-line variable. It reports a click on a link
// with the link's identifier. It stands in for the hyperlink box, whose markup it reads.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/CustomControl.h"

using TTreeLinkClickEvent = std::function<void(int32_t linkId, TPoint32 point, bool doubleClick)>;

class TTreeLinesBox : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTreeLinesBox(TComponent* owner);
    ~TTreeLinesBox() override;

    void Dispatch(TMessage& message) override;

    // Rebuilds the lines from Text; topLine is the first visible line's variable (nil: its own).
    void Layout(int32_t width, int32_t* topLine);
    int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
    int32_t GetLineHeight();
    // The link under a client point: true with its identifier.
    bool LinkAt(int32_t x, int32_t y, int32_t& linkId);
    int32_t FirstVisibleLine() const { return topLineRef_ ? *topLineRef_ : 0; }

    std::wstring Text;
    int32_t VisibleLines = 0x7FFFFFFF;
    int32_t TopMargin;
    int32_t LeftOffset = 0;  // 0 or negative
    int32_t WidestLine = 0;
    // The horizontal space before the lines: 8 pixels at 96 dots per inch.
    static int32_t LeftMargin();
    TTreeLinkClickEvent OnLinkClick;

protected:
    void Paint() override;

public:
    // A piece of a line: text of one format, or a cell (indent, expanded or collapsed box).
    struct TPiece {
        std::wstring text;  // empty for a cell
        wchar_t cell = 0;   // 6, 7 or 11 for a cell
        int32_t x = 0;      // from the line's start
        int32_t width = 0;
        int32_t linkId = 0;
        bool inLink = false;
        bool bold = false;
        uint32_t color = 0;
    };
    struct TLine {
        std::vector<TPiece> pieces;
        uint32_t background = 0;
        int32_t width = 0;
    };
    const std::vector<TLine>& Lines() const { return lines_; }

private:
    std::vector<TLine> lines_;
    int32_t* topLineRef_ = nullptr;
    int32_t ownTopLine_ = 0;
    int32_t lineHeight_ = 0;
    int32_t pressedLink_ = 0;
    bool pressed_ = false;
};
