// The index pane: the document's index entries (XE fields) in the document's index-entry order, in which the user
// finds an entry by typing, sees its place in the text under the mouse, goes to it, edits it in "Modify Index
// Entry" or deletes the selected ones. The current entry and the top row live in the document's pane record, so
// they survive the Control Board's refills and a change of document.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/strings/StringList.h"
#include "dialogs/panes/BookmarkPanel.h"
#include "framework/application/HintWindow.h"
#include "framework/panels/ListBoxEx.h"

class TDoc;
class TField;
struct TDocRangeRec;

// The row shown when the document has no index entries.
extern const wchar_t* const kNoIndexEntriesRow;

// The hint over a row too wide for the pane: the row's text in place, drawn as the bookmarks pane draws its own.
class TIndexPanelHintWindow : public TBookmarkPanelHintWindow {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TIndexPanelHintWindow(TComponent* owner) : TBookmarkPanelHintWindow(owner) {}
};

class TIndexPanel : public TNonFlickListBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TIndexPanel(TComponent* owner);
    ~TIndexPanel() override;

    void Dispatch(TMessage& message) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;

    // The Control Board's refill (nil: no document). The rows are rebuilt only when the entries changed; the
    // document's current entry is selected. No entries: the single disabled row "<No index entries in document>".
    void Fill(TDoc* doc);
    TDoc* Doc() const { return doc_; }

    // The pane's commands: go to the highlighted entry (also a double click), edit it in "Modify Index Entry",
    // delete the selected ones (also the Delete key) in one undo step.
    void GoToSelected();
    void EditSelected();
    void DeleteSelected();
    void ClearIncrementalSearch();

    int32_t SelectedCount();
    int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
    // The row's text as drawn (its carriage return as a space).
    std::wstring RowText(int32_t row) const;
    const std::wstring& SearchText() const { return search_; }
    TIndexPanelHintWindow* Hint() const { return hint_; }

    // An entry's display text: the entry alone, or the entry, a carriage return and "(description)", where the
    // description names the cross-reference or the page-range bookmark and then "bold", "italic" or both.
    static std::wstring DisplayText(const std::wstring& instruction);
    // The range the hover highlight shows for an entry: one position more on each side, the start only when it
    // does not begin its line, the end only when it is before its paragraph's mark.
    static TDocRangeRec HoverRange(const TDocRangeRec& entry, bool atLineStart, int32_t parLength);

    // Set by the owner: the document window takes the focus; the Control Board takes it (the pane emptied by its
    // own Delete key); a pending interface refresh is carried out now; an interface refresh is requested.
    std::function<void()> OnFocusDocument;
    std::function<void()> OnFocusBoard;
    std::function<void()> OnFlushRefresh;
    std::function<void()> OnRequestRefresh;

private:
    void Rebuild();
    void SelectCurrent();
    void Remember();
    int32_t HighlightedRow();
    void SelectOnly(int32_t row);
    void HoverAt(int32_t x, int32_t y);
    void EndHover();
    void ShowHintFor(int32_t row);
    TField* EntryAt(int32_t row);

    TDoc* doc_ = nullptr;
    // A row as last filled: the handle is read at the refill, so a row whose field went since is never read.
    struct TEntryRow {
        std::wstring instruction;
        TField* field;
        uint32_t handle;
        bool operator==(const TEntryRow&) const = default;
    };
    std::vector<TEntryRow> entries_;
    TWideStringList displays_;                               // one display text per entry
    std::wstring search_;
    int32_t hoverRow_ = -1;
    int32_t hintRow_ = -1;
    bool hovering_ = false;        // a highlight was started from the pane
    bool tracking_ = false;        // the mouse-leave notice is requested
    bool ready_ = false;           // the lists are filled and clicks may act
    bool deletedByKey_ = false;    // the last deletion came from the pane's own Delete key
    TIndexPanelHintWindow* hint_ = nullptr;
};

// The pane as a child of owner (the Control Board's host).
TIndexPanel* CreateIndexPanel(TComponent* owner);
