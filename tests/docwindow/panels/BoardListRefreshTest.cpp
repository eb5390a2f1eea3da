// The board's keyed list refresh against a recording pane: rebuilt only when the entries change, the remembered
// entry or the one at the caret selected and kept visible, the empty text greyed and the focus handed on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docwindow/panels/BoardListRefresh.h"

namespace {

// Checks the list refresh in memory, first its two helpers alone, then whole RefreshKeyedList
// calls. The pane keeps what it is told and counts fills, which tells a refill from a mere change
// of selection. A test passes the same pane and TListPaneState through several calls, because a
// repeat can be recognised only by what the earlier call left behind.
class RecordingPane : public TBoardListPane {
public:
    void SetItems(const std::vector<std::wstring>& texts) override {
        items = texts;
        enabled = true;
        // A fill drops the selection, so an index seen later comes from a Select made after it.
        selected = -1;
        ++fills;
    }
    void ShowEmpty(const char* text) override {
        items = {std::wstring(text, text + std::char_traits<char>::length(text))};
        enabled = false;
        selected = -1;
        // A greyed list loses the focus, so the refresh must ask HasFocus before ShowEmpty; asked
        // later, it would return lfmNone.
        focused = false;
        ++fills;
    }
    void Select(int32_t index) override { selected = index; }
    int32_t Selected() const override { return selected; }
    void SetTopIndex(int32_t t) override { top = t; }
    int32_t TopIndex() const override { return top; }
    int32_t VisibleRows() const override { return rows; }
    bool HasFocus() const override { return focused; }

    std::vector<std::wstring> items;
    bool enabled = false, focused = false;
    int32_t selected = -1, top = 0, rows = 3, fills = 0;
};

// Only the addresses matter, as entry keys; six elements allow at most six positions in Entries.
const int kObjects[6] = {};

// Entry i gets key &kObjects[i] and text "e" plus i, so lists from separate calls share their
// keys.
std::vector<TListedEntry> Entries(std::initializer_list<int64_t> positions) {
    std::vector<TListedEntry> entries;
    int i = 0;
    for (int64_t at : positions) {
        entries.push_back({&kObjects[i], L"e" + std::to_wstring(i), at});
        ++i;
    }
    return entries;
}

TEST(BoardListRefresh, TheCaretBetweenEntriesChoosesTheEarlierOne) {
    const auto entries = Entries({10, 50, 30});  // sorted by name: not document order
    // Positions 10 and 30 lie before 40; 30 is nearer, and its list index is 2.
    EXPECT_EQ(EntryAtCaret(entries, 40), 2);
    EXPECT_EQ(EntryAtCaret(entries, 30), 2) << "at an entry";
    EXPECT_EQ(EntryAtCaret(entries, 99), 1);
    EXPECT_EQ(EntryAtCaret(entries, 5), 0) << "before all: the earliest";
    EXPECT_EQ(EntryAtCaret(Entries({20, 8}), 1), 1);
    EXPECT_EQ(EntryAtCaret({}, 5), -1);
}

TEST(BoardListRefresh, KeepVisibleMovesTheTopOnlyWhenTheItemIsOffThePage) {
    const struct {
        // Rows 5 to 8 show when top is 5 and rows is 4, so item 9 needs top 9 - 4 + 1 = 6. An item
        // above the page becomes the top itself.
        int32_t i, top, rows, expected;
    } cases[] = {{2, 5, 4, 2}, {5, 5, 4, 5}, {8, 5, 4, 5}, {9, 5, 4, 6}, {20, 0, 10, 11}};
    for (const auto& c : cases) EXPECT_EQ(KeepItemVisible(c.i, c.top, c.rows), c.expected) << c.i << " " << c.top;
}

TEST(BoardListRefresh, AnUnchangedListIsNotFilledAgain) {
    RecordingPane pane;
    TListPaneState state;
    auto entries = Entries({10, 20, 30, 40, 50});
    EXPECT_EQ(RefreshKeyedList(pane, state, entries, nullptr, 45, "<none>", true), lfmNone);
    EXPECT_EQ(pane.fills, 1);
    EXPECT_EQ(pane.selected, 3);
    // Caret 45 chooses index 3; with three rows the top is 3 - 3 + 1 = 1.
    EXPECT_EQ(pane.top, 1);
    RefreshKeyedList(pane, state, entries, nullptr, 45, "<none>", true);
    EXPECT_EQ(pane.fills, 1);
    // The given key outranks the caret, which still points at index 3.
    RefreshKeyedList(pane, state, entries, &kObjects[0], 45, "<none>", true);
    EXPECT_EQ(pane.fills, 1) << "a new choice selects without filling";
    EXPECT_EQ(pane.selected, 0);
    EXPECT_EQ(pane.top, 0);
    // Key and position stay the same, so a changed text alone must cause a fill.
    entries[4].text = L"renamed";
    RefreshKeyedList(pane, state, entries, &kObjects[0], 45, "<none>", true);
    EXPECT_EQ(pane.fills, 2);
    EXPECT_EQ(pane.items[4], L"renamed");
    EXPECT_EQ(pane.selected, 0) << "the remembered entry stays chosen";
}

TEST(BoardListRefresh, AnEmptyDocumentGreysTheListAndHandsTheFocusOn) {
    const struct {
        const char* name;
        bool focused, toBoard;
        TListFocusMove expected;
    } cases[] = {
        {"bookmarks with the focus", true, true, lfmToBoard},
        {"lists with the focus", true, false, lfmToDocument},
        {"without the focus", false, true, lfmNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPane pane;
        TListPaneState state;
        // One entry is listed first, so the next call really goes from filled to empty.
        RefreshKeyedList(pane, state, Entries({10}), nullptr, 0, "<No bookmark in document>", c.toBoard);
        pane.focused = c.focused;
        EXPECT_EQ(RefreshKeyedList(pane, state, {}, nullptr, 0, "<No bookmark in document>", c.toBoard), c.expected);
        EXPECT_FALSE(pane.enabled);
        EXPECT_EQ(pane.items, std::vector<std::wstring>{L"<No bookmark in document>"});
        const int32_t fills = pane.fills;
        EXPECT_EQ(RefreshKeyedList(pane, state, {}, nullptr, 0, "<No bookmark in document>", c.toBoard), lfmNone);
        EXPECT_EQ(pane.fills, fills);
    }
}

}  // namespace
