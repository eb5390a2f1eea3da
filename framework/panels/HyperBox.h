// THyperBox: a read-only panel of word-wrapped UTF-16 lines with clickable inline links, small glyphs,
// bold and coloured runs, separators and line backgrounds, all written into its text as control
// characters (see HyperBoxMarkup below). Its owner writes the markup, lays the box out for a width
// and reacts to its events. It scrolls by whole lines with its own bar.
//
// Files: HyperBox.cpp (life, mouse, timer, hints), HyperBoxLayout.cpp (lines, links, hit tests),
// HyperBoxPaint.cpp (painting).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/CustomControl.h"

class TScrollBarEx;
class THyperBox;
struct THintInfo;

// The markup codes.
namespace HyperCode {
constexpr wchar_t kLink = 1, kHeadStart = 2, kHeadEnd = 3, kHint = 4, kDisabledLink = 5, kExpanded = 6,
                  kCollapsed = 7, kCheck = 8, kChecked = 9, kIndentCell = 11, kBold = 12, kLineBreak = 13,
                  kTextColor = 14, kGrey = 15, kBackground = 16, kSeparator = 17, kIcon = 18, kSwatch = 19,
                  kIndent1 = 20, kIndent2 = 21, kCentre = 22, kNoBreakSpace = 0xA0;
}

// Other programs (the scenario tests) ask a box where a shown link is, to click it as a user would: the
// message's wParam is the link's identifier, the answer its centre in client coordinates (MAKELONG), -1 when
// the link is not in view.
constexpr const char* kHyperBoxLinkCentreMessage = "VelmoranHyperBoxLinkCentre";

// An enabled link around text: code 1, code 2, the identifier, code 3, the text, code 1.
std::wstring MakeLinkMarkup(int32_t id, const std::wstring& text);
std::wstring MakeLinkPairMarkup(int32_t id, int32_t id2, const std::wstring& text);

class THyperBoxHLink : public TObject {
public:
    uint8_t Disabled = 0;    // opened by code 5
    int32_t MarkStart = 0;   // positions count from 1
    int32_t MarkEnd = 0;
    int32_t LinkId = 0;      // 0 when absent
    int32_t LinkId2 = 0;
    std::string Hint;
};

// The formatting state that carries from line to line while laying out and painting.
struct THyperState {
    uint8_t bold = 0;
    uint8_t indent1 = 0;
    uint8_t indent2 = 0;
    uint8_t centred = 0;
    TColorValue textColor = 0;
    TColorValue backColor = 0;
};

class THyperBoxLine : public TObject {
public:
    THyperBox* Box = nullptr;
    int32_t Start = 1;   // position of its first character
    int32_t Length = 0;  // characters, codes included
    std::vector<int32_t> Widths;  // one per character, 0 for codes; invariant: size() == Length
    int32_t Width = 0;   // the indent it started with plus its widths
    uint8_t Bold = 0;
    uint8_t Indent1 = 0;
    uint8_t Indent2 = 0;
    uint8_t Centred = 0;
    TColorValue StartTextColor = 0;
    TColorValue StartBackColor = 0;
};

using THyperLinkClickEvent = std::function<void(THyperBoxHLink* link, TPoint32 point, bool doubleClick)>;
using THyperGetCursorEvent = std::function<int32_t(int32_t linkId)>;
using THyperLinkColorEvent = std::function<void(THyperBoxHLink* link, TColorValue& color)>;
using THyperLinkHintEvent = std::function<void(THintInfo& hint, int32_t linkId, int32_t linkId2)>;
using THyperDragMoveEvent = std::function<void(THyperBox* box, int32_t& cursor)>;
using THyperBoxEvent = std::function<void(THyperBox* box)>;

class THyperBox : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit THyperBox(TComponent* owner);
    ~THyperBox() override;

    void Dispatch(TMessage& message) override;
    void DestroyWindowHandle() override;
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

    // Rebuilds lines, links and the scroll bar; width 0: the control's width. topLine: the owner's
    // first-line variable, kept across rebuilds; nil: the box's own.
    void Layout(int32_t width, int32_t* topLine);
    int32_t GetLineHeight();
    // The whole lines the box's height holds between its top and bottom margins, at least 1.
    int32_t LinesThatFit();
    THyperBoxHLink* LinkAt(int32_t x, int32_t y);
    THyperBoxHLink* LinkAtPosition(int32_t position);
    // The centre of the first shown character of the first link with the identifier; {-1, -1} when none shows.
    TPoint32 LinkCentre(int32_t linkId);
    void ApplyColorScheme();
    int32_t FirstVisibleLine() const { return topLineRef_ ? *topLineRef_ : 0; }

    const std::vector<std::unique_ptr<THyperBoxLine>>& Lines() const { return lines_; }
    const std::vector<std::unique_ptr<THyperBoxHLink>>& Links() const { return links_; }

    // The layout sizes, scaled once to the screen.
    static int32_t LeftMargin();
    static int32_t Indent1Size();
    static int32_t Indent2Size();
    static int32_t ExpandBoxSize();
    static int32_t CheckBoxSize();

    uint8_t ScrollSync = 0;
    uint8_t TimerOn = 0;
    TScrollBarEx* ScrollBar = nullptr;  // owned (as a child component)
    int32_t OwnTopLine = 0;
    int32_t TextHeight = 0;
    int32_t LineHeight = 0;
    int32_t LayoutWidth = 0;
    int32_t WidestLine = 0;
    int32_t PressX = 0;
    int32_t PressY = 0;
    std::wstring Text;
    int32_t TopMargin;
    // The background is the control's Color.
    TColorValue TextColor = 0;
    TColorValue LinkColor = 0x00FF0000;
    TColorValue HotColor = 0x000000FF;
    TColorValue GreyColor = 0x00A0A0A0;
    uint8_t HighlightLinks = 1;
    uint8_t Framed = 1;
    uint8_t InvertIconsWhenDark = 0;
    uint8_t DragEnabled = 0;
    int32_t LeftOffset = 0;  // 0 or negative
    THyperBoxHLink* HotLink = nullptr;
    THyperBoxHLink* PressedLink = nullptr;
    uint8_t Updating = 0;
    // Lines that fit, set by the owner before a layout (0x7FFFFFFF: never scroll). An owner that leaves it at 0
    // gets the lines the box's own height holds, counted again whenever the height changes.
    int32_t VisibleLines = 0;
    uint8_t Dragging = 0;

    THyperLinkClickEvent OnLinkClick;
    THyperGetCursorEvent OnGetCursor;
    THyperLinkColorEvent OnGetLinkColor;
    THyperLinkHintEvent OnGetLinkHint;
    TNotifyEvent OnHotChange;
    THyperDragMoveEvent OnDragMove;
    THyperBoxEvent OnDragEnd;

protected:
    void Paint() override;

private:
    friend class THyperLayout;
    friend class THyperPainter;
    void BuildLines(int32_t width);
    void RebuildLinks();
    void UpdateHot();
    void ScrollBarChanged();
    void StopTimer();
    void MeasureText();
    void MouseMoveAt(int32_t x, int32_t y);
    void ButtonUp(int32_t x, int32_t y);
    void DoubleClickAt(int32_t x, int32_t y);
    void TimerTick();
    void HintShow(TMessage& m);
    bool LinkActive(const THyperBoxHLink* link) const;
    // The font of the box, bold or not, underlined or not; kept until the font changes.
    HFONT BoxFont(bool bold, bool underline);
    void FreeFonts();

    std::vector<std::unique_ptr<THyperBoxLine>> lines_;
    std::vector<std::unique_ptr<THyperBoxHLink>> links_;
    int32_t* topLineRef_ = nullptr;
    int32_t layoutWidth_ = 0;         // the width the last layout was asked for (0: the control's)
    bool visibleFromHeight_ = false;  // VisibleLines is the box's own count, not its owner's
    int32_t ownVisibleLines_ = 0;     // the count it made last
    HFONT fonts_[4] = {};
    bool startingDrag_ = false;  // the drag's first click is running: a layout then keeps the press going
};
