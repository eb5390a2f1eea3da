// The bookmarks pane: the active document's bookmarks in the shared order, in which the user goes to, renames,
// deletes and links to bookmarks, with type-ahead, a hover highlight of the bookmark in the document and a hint
// for names wider than the pane. The highlighted bookmark and the top row live in the document's pane record, so
// they survive the Control Board's refills and a change of document.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/panes/DocItemPanel.h"

class TField;

// The hint over a row whose name the pane cannot show whole.
class TBookmarkPanelHintWindow : public TPaneHintWindow {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBookmarkPanelHintWindow(TComponent* owner) : TPaneHintWindow(owner) {}
};

class TBookmarkPanel : public TDocItemPanel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBookmarkPanel(TComponent* owner);

    void KeyPress(char& key) override;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;

    // The Control Board's refill (nil: no document). The rows are rebuilt only when the bookmarks or their order
    // changed; the document's remembered bookmark (else the last one at or before the caret) is selected.
    void Fill(TDoc* doc) override;

    // The pane's commands: go to (also a double click or Enter), rename, delete (also the Delete key), and make
    // the document's selection a hyperlink to the highlighted bookmark.
    void GoToSelected() override;
    void RenameSelected();
    void DeleteSelected();
    void InsertLinkToSelected();

    std::vector<std::string> SelectedNames();
    const std::string& TypedPrefix() const { return prefix_; }
    TBookmarkPanelHintWindow* Hint() const { return static_cast<TBookmarkPanelHintWindow*>(hint_); }

    // After a delete: the first unselected row after the first selected one, else the last unselected row
    // before it, else none (-1).
    static int32_t RowAfterDelete(const std::vector<bool>& selected);
    // The range the hover highlight shows for a bookmark: an empty one is widened to the character before it
    // (unless it starts its line) and the one after it (unless it ends its paragraph).
    static TDocRangeRec HoverRange(const TDocRangeRec& bookmark, bool atLineStart, int32_t parLength);

protected:
    bool HasItems() const override { return !shown_.empty(); }
    void ClearTyped() override;
    void DeleteKey() override { DeleteSelected(); }
    void Remember() override;
    bool ItemRange(int32_t row, TDocRangeRec& range) override;
    TDocRangeRec ShownRange(const TDocRangeRec& range) override;
    std::wstring HintText(int32_t row) override;

private:
    void Rebuild();
    void SelectRemembered();
    TField* BookmarkAt(int32_t row);

    std::vector<std::pair<std::string, void*>> shown_;  // the rows as last filled
    std::string prefix_;
};

// The pane as a child of owner (the Control Board's host).
TBookmarkPanel* CreateBookmarkPanel(TComponent* owner);
