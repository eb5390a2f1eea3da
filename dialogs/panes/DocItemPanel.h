// The Control Board's lists of a document's items (bookmarks, index entries): an owner-drawn multi-selection list
// whose hovered row highlights its item in the document, whose rows too wide for the pane show whole in a hint over
// the row, and which finds a row by what is typed into it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/application/HintWindow.h"
#include "framework/panels/ListBoxEx.h"

class TDoc;
struct TDocRangeRec;

// The hint over a row the pane cannot show whole: Arial in the system's tooltip colours.
class TPaneHintWindow : public THintWindow {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPaneHintWindow(TComponent* owner);
    int32_t FontHeight = 0;  // the pane's font size (pixels, negative as fonts take it)

protected:
    void Paint() override;
};

class TDocItemPanel : public TNonFlickListBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDocItemPanel(TComponent* owner);
    ~TDocItemPanel() override;

    void Dispatch(TMessage& message) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

    // The Control Board's refill (nil: no document) and the pane's go-to command (also a double click).
    virtual void Fill(TDoc* doc) = 0;
    TDoc* Doc() const { return doc_; }
    virtual void GoToSelected() = 0;

    // Set by the owner: the document window takes the focus; a pending interface refresh is carried out now;
    // an interface refresh is requested.
    std::function<void()> OnFocusDocument;
    std::function<void()> OnFlushRefresh;
    std::function<void()> OnRequestRefresh;

protected:
    // The pane's own parts: whether it lists any item; the typed text forgotten; the Delete key; the highlighted
    // row written to the document's pane record; a row's item range in the document (false: none to show) and the
    // range its hover highlight shows; a row's text for the hint (empty: no hint).
    virtual bool HasItems() const = 0;
    virtual void ClearTyped() = 0;
    virtual void DeleteKey() = 0;
    virtual void Remember() = 0;
    virtual bool ItemRange(int32_t row, TDocRangeRec& range) = 0;
    virtual TDocRangeRec ShownRange(const TDocRangeRec& range) = 0;
    virtual std::wstring HintText(int32_t row) = 0;

    // The row with the focus rectangle when it is selected, else the first selected row; -1 without items.
    int32_t HighlightedRow();
    void SelectOnly(int32_t row);
    // The row the typed text found becomes the only selected one, in view and remembered.
    void SelectTyped(int32_t row);
    void EndHover();
    // A row's background and text, the typed part of it inverted; true when it is drawn selected.
    bool DrawRow(const TRect& rect, TOwnerDrawState state, const std::wstring& text, size_t typed);

    TDoc* doc_ = nullptr;
    bool ready_ = false;     // the rows are filled and clicks may act
    bool hovering_ = false;  // a highlight was started from the pane
    int32_t hoverRow_ = -1;
    TPaneHintWindow* hint_ = nullptr;
    // Above 0: while a hint is up, the pointer moving to another row hides it, and the new row's hint follows
    // after this many milliseconds of the pointer staying there.
    uint32_t hintReshowMs_ = 0;

private:
    void HoverAt(int32_t x, int32_t y);
    void ShowHintFor(int32_t row);
    void ShowHintNow(int32_t row);
    void HideHint();
    void ReshowHint();
    bool HintShown() const;

    int32_t hintRow_ = -1;
    bool tracking_ = false;  // the mouse-leave notice is requested
};
