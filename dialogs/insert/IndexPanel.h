// The index pane: the document's index entries (XE fields) in the document's index-entry order, in which the user
// finds an entry by typing, sees its place in the text under the mouse, goes to it, edits it in "Modify Index
// Entry" or deletes the selected ones. The current entry and the top row live in the document's pane record, so
// they survive the Control Board's refills and a change of document.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/strings/StringList.h"
#include "dialogs/panes/DocItemPanel.h"

class TField;

// The row shown when the document has no index entries.
extern const wchar_t* const kNoIndexEntriesRow;

// The hint over a row too wide for the pane: the row's text in place.
class TIndexPanelHintWindow : public TPaneHintWindow {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TIndexPanelHintWindow(TComponent* owner) : TPaneHintWindow(owner) {}
};

class TIndexPanel : public TDocItemPanel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TIndexPanel(TComponent* owner);

    void KeyPress(char& key) override;
    void DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) override;

    // The Control Board's refill (nil: no document). The rows are rebuilt only when the entries changed; the
    // document's current entry is selected. No entries: the single disabled row "<No index entries in document>".
    void Fill(TDoc* doc) override;

    // The pane's commands: go to the highlighted entry (also a double click), edit it in "Modify Index Entry",
    // delete the selected ones (also the Delete key) in one undo step.
    void GoToSelected() override;
    void EditSelected();
    void DeleteSelected();
    void ClearIncrementalSearch();

    int32_t SelectedCount();
    int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
    // The row's text as drawn (its carriage return as a space).
    std::wstring RowText(int32_t row) const;
    const std::wstring& SearchText() const { return search_; }
    TIndexPanelHintWindow* Hint() const { return static_cast<TIndexPanelHintWindow*>(hint_); }

    // An entry's display text: the entry alone, or the entry, a carriage return and "(description)", where the
    // description names the cross-reference or the page-range bookmark and then "bold", "italic" or both.
    static std::wstring DisplayText(const std::wstring& instruction);
    // The range the hover highlight shows for an entry: one position more on each side, the start only when it
    // does not begin its line, the end only when it is before its paragraph's mark.
    static TDocRangeRec HoverRange(const TDocRangeRec& entry, bool atLineStart, int32_t parLength);

    // Set by the owner: the Control Board takes the focus (the pane emptied by its own Delete key).
    std::function<void()> OnFocusBoard;

protected:
    bool HasItems() const override { return !entries_.empty(); }
    void ClearTyped() override { ClearIncrementalSearch(); }
    void DeleteKey() override;
    void Remember() override;
    bool ItemRange(int32_t row, TDocRangeRec& range) override;
    TDocRangeRec ShownRange(const TDocRangeRec& range) override;
    std::wstring HintText(int32_t row) override;

private:
    void Rebuild();
    void SelectCurrent();
    // The row the caret chooses when the document remembers no entry; -1 without entries.
    int32_t RowAtCaret() const;
    TField* EntryAt(int32_t row);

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
    bool deletedByKey_ = false;  // the last deletion came from the pane's own Delete key
};

// The pane as a child of owner (the Control Board's host).
TIndexPanel* CreateIndexPanel(TComponent* owner);
