// TDocMap: the headings pane of the Control Board. It lists the active document's headings as an indented
// outline, follows the caret, jumps to a heading on a click, expands and collapses sub-headings and copies the
// outline. Each document keeps its own list (collapsed and marked headings, scroll position).
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/DocMapItems.h"
#include "framework/base/CustomControl.h"

// The registered message the map answers with the point on shown row wParam's text (on its visible part when
// scrolled), as MAKELONG(x, y) in client coordinates, or -1 when no such row shows. Programs that drive the map from outside (the scenario harness) use it.
constexpr const char* kDocMapRowPointMessage = "VelmoranDocMapRowPoint";

class TCompoundFragment;
class THintWindow;
class TScrollBarEx;

class TDocMap : public TCustomControl, public TBoardPane {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDocMap(TComponent* owner);
    ~TDocMap() override;

    // TBoardPane
    TWinControl& Control() override { return *this; }
    void Refresh(TDoc* doc) override;
    void ForgetDoc(const TDoc& doc) override;

    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

    // Makes item k current (or the collapsed ancestor hiding it) and fills the shown rows.
    void Rebuild(int32_t k);
    // A click at a client point; double toggles the heading's collapsed state.
    void ClickAt(int32_t x, int32_t y, bool doubleClick, TShiftState shift);
    void ExpandAll();
    void CollapseAll();
    // The shown rows as text, or "<No heading in document>"; and that text put on the clipboard.
    std::wstring OutlineText() const;
    bool CopyOutline();
    // A text put on the clipboard as CF_UNICODETEXT and CF_TEXT; false when the clipboard stayed closed.
    static bool CopyText(const std::wstring& text);
    // Whether every selected heading can move delta levels and stay within the shown levels (promote -1,
    // demote +1).
    bool CanShiftLevels(int32_t delta);
    // Each selected heading delta levels up or down, or all of them made body text, as one undo step; false when
    // nothing changed.
    bool ShiftLevels(int32_t delta);
    bool MakeBodyText();
    // The selected headings' paragraphs, with their body text when asked (the following paragraphs up to the next
    // shown heading level), as normalised ranges.
    void SelectedRanges(bool withBody, TCompoundFragment& ranges) const;
    // The ranges become the document's selection, collapsed headings in them expanded, the caret at their start.
    bool SelectHeadings(bool withBody);
    // The ranges deleted as one undo step.
    bool DeleteHeadings(bool withBody);

    // A drag pressed on a heading's text: up or down moves the selected headings with their body text before the
    // heading of the drop row (as one undo step); left or right changes their levels by whole indents. Whatever
    // takes the mouse away (WM_CANCELMODE, a lost capture) ends it without a change.
    bool Dragging() const { return dragging_; }
    bool LevelDragging() const { return dragging_ && levelDrag_; }
    // With View > Mouse Hover Previews on, the heading under the resting pointer is shown in the document until the
    // pointer leaves its text; a click keeps what it shows.
    bool Previewing() const { return hovering_; }
    // "Level %d" while a level drag of headings of one level shows it, else empty.
    const std::wstring& LevelTipText() const { return levelTipText_; }
    // The row a move drag drops before (the row count: after the last), -1 none.
    int32_t DropRow() const { return dropIndex_ == kNoMapDrop ? -1 : dropIndex_; }
    // The shown headings moved before the heading of the drop row, each with its body text, in one undo step
    // named "Drag & Drop"; false, and nothing changed, when the drop lies inside a moved block.
    bool MoveSelectedTo(int32_t dropRow);

    // The active document's list (nil without one) and the shown rows, for the board's commands and tests.
    TDocMapItems* Items() const { return items_; }
    const std::vector<int32_t>& VisibleItems() const { return rows_; }
    int32_t RowHeight() const { return rowHeight_; }
    // The scroll bars, each shown while the rows do not fit that way.
    TScrollBarEx* VertBar() const { return vertBar_; }
    TScrollBarEx* HorzBar() const { return horzBar_; }
    // Where row j's text starts in client coordinates at level (without scrolling).
    static int32_t TextLeft(int32_t level) {
        return (level + 1) * DocMapIndent() + DocMapTextMargin() - DocMapIndent() / 2;
    }
    // The row under a client y, -1 none.
    int32_t RowAt(int32_t y) const;

protected:
    void Paint() override;

private:
    void MeasureRows();
    int32_t PageRows() const;
    void ScrollBy(int32_t rows);
    int32_t TextWidthOf(const std::wstring& text);
    // The bars' ranges, pages and positions from the rows; each hidden when they fit that way.
    void LayoutScrollBar();
    int32_t ContentWidth();
    // The paragraphs given their levels in one operation; the caret and the selection stay.
    bool ApplyLevels(const std::vector<std::pair<int32_t, int32_t>>& parLevels, int operationName);
    void StartDrag(bool level);
    void LevelDragMove(int32_t x);
    void MoveDragMove(int32_t y);
    void EndDrag();
    void AutoScrollTick();
    void StopAutoScroll();
    bool OnRowText(int32_t row, int32_t x);

    static constexpr int32_t kNoMapDrop = INT32_MIN;
    TPoint32 downPos_{};
    bool pressed_ = false;       // the left button went down on a heading's text
    bool dragging_ = false;
    bool levelDrag_ = false;
    bool ignoreButtonUp_ = false;  // the release a cancel sends does not click
    // A drag selected its heading as a click would; the document takes the focus when the drag ends, not while
    // the map holds the mouse.
    bool holdFocus_ = false;
    bool focusAfterDrag_ = false;
    bool autoScrolling_ = false;   // timer 7 runs
    bool confined_ = false;        // a level drag holds the pointer to one screen row
    int32_t dropIndex_ = kNoMapDrop;
    int32_t levelShift_ = kNoMapDrop;
    bool sameLevelDrag_ = false;          // the shown dragged headings have one level: the tooltip shows
    THintWindow* levelTip_ = nullptr;     // owned as a component while a level drag shows it
    std::wstring levelTipText_;
    void ShowLevelTip();
    void HintShow(TMessage& m);
    void HoverAt(int32_t x, int32_t y);
    void EndPreview(bool keepView);
    bool hovering_ = false;
    int32_t hoverItem_ = -1;
    int32_t hoverCaretPar_ = -1;  // the caret's paragraph when the preview began

    TDoc* doc_ = nullptr;
    TDocMapItems* items_ = nullptr;
    std::unordered_map<const TDoc*, TDocMapItems> lists_;
    std::unordered_map<const TDoc*, int32_t> caretHeading_;  // the caret's heading when last followed
    std::vector<int32_t> rows_;
    int32_t rowHeight_ = 16;
    int fontSize_ = -1;
    int32_t maxLevel_ = 8;
    TScrollBarEx* vertBar_ = nullptr;  // owned as a component
    TScrollBarEx* horzBar_ = nullptr;  // owned as a component
    bool horzShown_ = false;           // the rows are wider than the map: the list is a bar lower
    int32_t contentWidth_ = 0;
    bool scrollSync_ = false;          // the bar's callback is ignored while the map sets it
};

// The map of the board (nil until its tab was first shown).
TDocMap* TheDocMap();
// The pane factory of the headings tab.
TBoardPane* MakeDocMapPane(int tab, TComponent* owner);
// The point sizes of "DocMap_FntSize" 0..4, largest first.
int DocMapFontPoints(int sizeIndex);
