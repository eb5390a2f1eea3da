// The Control Board's refresh of its keyed list panes (bookmarks, index entries): the list is rebuilt only when
// the document's entries differ from what the pane shows, the remembered entry (else the one at the caret) is
// selected and kept visible, and an empty document shows the pane's disabled empty text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the refresh asks of a list pane; the panes implement it.
class TBoardListPane {
public:
    virtual ~TBoardListPane() = default;
    virtual void SetItems(const std::vector<std::wstring>& texts) = 0;  // enabled, nothing selected
    virtual void ShowEmpty(const char* text) = 0;                        // one disabled item
    virtual void Select(int32_t index) = 0;
    virtual int32_t Selected() const = 0;
    virtual void SetTopIndex(int32_t top) = 0;
    virtual int32_t TopIndex() const = 0;
    virtual int32_t VisibleRows() const = 0;
    virtual bool HasFocus() const = 0;
};

// One listed entry: its object (a bookmark, a field), the text shown and where it stands in the document.
struct TListedEntry {
    const void* object = nullptr;
    std::wstring text;
    int64_t position = 0;  // document order
    bool operator==(const TListedEntry&) const = default;
};

// Where the keyboard goes when the list empties while it had it.
enum TListFocusMove : uint8_t { lfmNone, lfmToBoard, lfmToDocument };

struct TListPaneState {
    enum : uint8_t { nothing, emptyText, items } shows = nothing;
    std::vector<TListedEntry> shown;  // invariant: empty unless shows == items
};

// The first row that keeps item i on a page of rows rows starting at top.
int32_t KeepItemVisible(int32_t i, int32_t top, int32_t rows);
// The entry at the caret: the last at or before it, else the first after it; -1 for none. Entries in list order,
// which need not be document order.
int32_t EntryAtCaret(const std::vector<TListedEntry>& entries, int64_t caret);

// Refreshes a pane from the document's entries. remembered is the document's remembered entry (nil none).
TListFocusMove RefreshKeyedList(TBoardListPane& pane, TListPaneState& state, const std::vector<TListedEntry>& entries,
                                const void* remembered, int64_t caret, const char* emptyText, bool focusToBoard);
