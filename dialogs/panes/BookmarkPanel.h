// The bookmarks pane: the active document's bookmarks in the shared order, in which the user goes to, renames,
// deletes and links to bookmarks, with type-ahead, a hover highlight of the bookmark in the document and a hint
// for names wider than the pane. The highlighted bookmark and the top row live in the document's pane record, so
// they survive the Control Board's refills and a change of document.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/application/HintWindow.h"
#include "framework/panels/ListBoxEx.h"

class TDoc;
class TField;
struct TDocRangeRec;

// The hint over a row whose name the pane cannot show whole: Arial in the system's tooltip colours.
class TBookmarkPanelHintWindow : public THintWindow {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBookmarkPanelHintWindow(TComponent* owner);
    int32_t FontHeight = 0;  // the pane's font size (pixels, negative as fonts take it)

protected:
    void Paint() override;
};

class TBookmarkPanel : public TNonFlickListBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBookmarkPanel(TComponent* owner);
    ~TBookmarkPanel() override;

    void Dispatch(TMessage& message) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;

    // The Control Board's refill (nil: no document). The rows are rebuilt only when the bookmarks or their order
    // changed; the document's remembered bookmark (else the last one at or before the caret) is selected.
    void Fill(TDoc* doc);
    TDoc* Doc() const { return doc_; }

    // The pane's commands: go to (also a double click or Enter), rename, delete (also the Delete key), and make
    // the document's selection a hyperlink to the highlighted bookmark.
    void GoToSelected();
    void RenameSelected();
    void DeleteSelected();
    void InsertLinkToSelected();

    std::vector<std::string> SelectedNames();
    const std::string& TypedPrefix() const { return prefix_; }
    TBookmarkPanelHintWindow* Hint() const { return hint_; }

    // After a delete: the first unselected row after the first selected one, else the last unselected row
    // before it, else none (-1).
    static int32_t RowAfterDelete(const std::vector<bool>& selected);
    // The range the hover highlight shows for a bookmark: an empty one is widened to the character before it
    // (unless it starts its line) and the one after it (unless it ends its paragraph).
    static TDocRangeRec HoverRange(const TDocRangeRec& bookmark, bool atLineStart, int32_t parLength);

    // Set by the owner: the document window takes the focus; a pending interface refresh is carried out now;
    // an interface refresh is requested.
    std::function<void()> OnFocusDocument;
    std::function<void()> OnFlushRefresh;
    std::function<void()> OnRequestRefresh;

private:
    void Rebuild();
    void SelectRemembered();
    void Remember();
    int32_t HighlightedRow();
    void SelectOnly(int32_t row);
    void ClearPrefix();
    void HoverAt(int32_t x, int32_t y);
    void EndHover();
    void ShowHintFor(int32_t row);
    TField* BookmarkAt(int32_t row);

    TDoc* doc_ = nullptr;
    std::vector<std::pair<std::string, void*>> shown_;  // the rows as last filled
    std::string prefix_;
    int32_t hoverRow_ = -1;
    int32_t hintRow_ = -1;
    bool hovering_ = false;  // a highlight was started from the pane
    bool tracking_ = false;  // the mouse-leave notice is requested
    bool ready_ = false;
    TBookmarkPanelHintWindow* hint_ = nullptr;
};

// The pane as a child of owner (the Control Board's host).
TBookmarkPanel* CreateBookmarkPanel(TComponent* owner);
