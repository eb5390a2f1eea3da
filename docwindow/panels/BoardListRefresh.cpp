// The refresh of the board's keyed lists runs on every interface refresh, so an unchanged list costs one
// comparison and touches nothing in the pane.
#include "docwindow/panels/BoardListRefresh.h"

#include <algorithm>

int32_t KeepItemVisible(int32_t i, int32_t top, int32_t rows) {
    if (i < top) return i;
    if (i - rows >= top) return i - rows + 1;
    return top;
}

int32_t EntryAtCaret(const std::vector<TListedEntry>& entries, int64_t caret) {
    int32_t before = -1, after = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) {
        const int64_t at = entries[static_cast<size_t>(i)].position;
        if (at <= caret) {
            if (before < 0 || at >= entries[static_cast<size_t>(before)].position) before = i;
        } else if (after < 0 || at < entries[static_cast<size_t>(after)].position) {
            after = i;
        }
    }
    return before >= 0 ? before : after;
}

TListFocusMove RefreshKeyedList(TBoardListPane& pane, TListPaneState& state, const std::vector<TListedEntry>& entries,
                                const void* remembered, int64_t caret, const char* emptyText, bool focusToBoard) {
    if (entries.empty()) {
        if (state.shows == TListPaneState::emptyText) return lfmNone;
        const bool hadFocus = pane.HasFocus();
        pane.ShowEmpty(emptyText);
        state.shown.clear();
        state.shows = TListPaneState::emptyText;
        if (!hadFocus) return lfmNone;
        return focusToBoard ? lfmToBoard : lfmToDocument;
    }
    int32_t wanted = -1;
    for (int32_t i = 0; remembered && i < static_cast<int32_t>(entries.size()); ++i)
        if (entries[static_cast<size_t>(i)].object == remembered) wanted = i;
    if (wanted < 0) wanted = EntryAtCaret(entries, caret);
    const bool same = state.shows == TListPaneState::items && state.shown == entries;
    const int32_t top = pane.TopIndex();
    const bool visible = wanted >= top && wanted < top + std::max(1, pane.VisibleRows());
    if (same && pane.Selected() == wanted && visible) return lfmNone;
    if (!same) {
        std::vector<std::wstring> texts;
        texts.reserve(entries.size());
        for (const TListedEntry& e : entries) texts.push_back(e.text);
        pane.SetItems(texts);
        state.shown = entries;
        state.shows = TListPaneState::items;
    }
    pane.Select(wanted);
    pane.SetTopIndex(KeepItemVisible(wanted, pane.TopIndex(), std::max(1, pane.VisibleRows())));
    return lfmNone;
}
