// The bookmarks pane. It holds no bookmark state of its own beyond the rows it shows: what is highlighted and
// where the list stands are written to the document's pane record whenever they change or are drawn, so every
// refill (which the board runs on each interface update) puts them back.
#include "dialogs/panes/BookmarkPanel.h"

#include <windows.h>

#include <algorithm>

#include "dialogs/StrEditForm.h"
#include "dialogs/navigate/BookmarkEdits.h"
#include "dialogs/navigate/BookmarkNames.h"
#include "dialogs/navigate/BookmarkOrder.h"
#include "dialogs/panes/PaneMemory.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "layout/view/HighlightMode.h"

namespace bookmarkpanel {

constexpr const char* kNoBookmarksText = "<No bookmark in document>";

// The rename check has no room for context: the document and the name being renamed are set around the editor.
TDoc* gRenameDoc = nullptr;
std::string gRenameCurrent;

// The check works on a copy, so anything the validator changes in the name does not reach the
// editor; RenameSelected makes the stored form itself. Outside a rename there is no document and
// every text is refused.
bool CheckRename(const std::string& text) {
    if (!gRenameDoc) return false;
    std::string name = text;
    return ValidateNewBookmarkName(*gRenameDoc, name, gRenameCurrent);
}

// An empty prefix matches nothing, so no row counts as typed before the first key.
bool BeginsWith(const std::string& name, const std::string& prefix) {
    return !prefix.empty() && name.size() >= prefix.size() && SameTextLoc(name.substr(0, prefix.size()), prefix);
}

}  // namespace bookmarkpanel

using namespace bookmarkpanel;

const TClassInfo& TBookmarkPanelHintWindow::StaticClass() {
    static const TClassInfo info("TBookmarkPanelHintWindow", &TPaneHintWindow::StaticClass(),
                                 ClassCreator<TBookmarkPanelHintWindow>());
    return info;
}

const TClassInfo& TBookmarkPanel::StaticClass() {
    static const TClassInfo info("TBookmarkPanel", &TDocItemPanel::StaticClass(), ClassCreator<TBookmarkPanel>());
    return info;
}

TBookmarkPanel::TBookmarkPanel(TComponent* owner) : TDocItemPanel(owner) {
    EnterAsDblClick = true;
    hint_ = new TBookmarkPanelHintWindow(this);
}

// The placeholder row for a document without bookmarks is in Items but not in shown_, so it gives
// null like any row out of range.
TField* TBookmarkPanel::BookmarkAt(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(shown_.size())) return nullptr;
    return static_cast<TField*>(shown_[static_cast<size_t>(row)].second);
}

// Compares names, field pointers and their order with the rows on show and rebuilds only on a
// difference, so a refill at each interface update costs no redraw. Without a document the rows
// are empty, hence shown_ is empty whenever doc_ is null.
void TBookmarkPanel::Fill(TDoc* doc) {
    bool changed = doc != doc_;
    // Has to happen while doc_ still points to the document the hover began in.
    if (changed && hovering_ && doc_) EndHover();
    doc_ = doc;
    std::vector<std::pair<std::string, void*>> rows;
    if (doc_) {
        const TStringList& bookmarks = BookmarksInChosenOrder(*doc_);
        rows.reserve(static_cast<size_t>(bookmarks.Count()));
        for (int i = 0; i < bookmarks.Count(); ++i) rows.emplace_back(bookmarks[i], bookmarks.GetObject(i));
    }
    changed = changed || rows != shown_;
    if (!changed) return;
    shown_ = std::move(rows);
    Rebuild();
}

// ready_ stays false until the selection is back. A draw in between would otherwise let Remember
// store a half-built list's highlight over the remembered one, and GoToSelected would act on rows
// being replaced.
void TBookmarkPanel::Rebuild() {
    ready_ = false;
    // A document without bookmarks shows the one greyed row; the focus leaves the disabled list for the board.
    const bool none = doc_ && shown_.empty();
    {
        TUpdateScope update(Items());
        Items().Clear();
        if (none) Items().Add(kNoBookmarksText);
        for (const auto& [name, field] : shown_) Items().AddObject(name, field);
    }
    // The focus moves before the list is disabled, since a disabled window that still holds the
    // focus leaves the keyboard without a target.
    if (none && HandleAllocated() && Focused()) {
        if (Parent() && Parent()->CanFocus())
            Parent()->SetFocus();
        else if (OnFocusDocument)
            OnFocusDocument();
    }
    SetEnabled(!none);
    SelectRemembered();
    ready_ = true;
    Invalidate();
    // The pane's commands are enabled by what it highlights: their states are asked again once.
    if (OnRequestRefresh) OnRequestRefresh();
}

// The remembered name, else the last bookmark (in document order) that starts at or before the caret, else the
// first one.
void TBookmarkPanel::SelectRemembered() {
    if (!doc_ || shown_.empty()) return;
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    int32_t row = -1;
    for (size_t i = 0; i < shown_.size() && row < 0 && !memory.highlightedBookmark.empty(); ++i)
        if (SameTextLoc(shown_[i].first, memory.highlightedBookmark)) row = static_cast<int32_t>(i);
    // GetBookmarkList runs in document order, so the search stops at the first bookmark past the
    // caret. With bookmarks in paragraphs 2, 5 and 9 and the caret in 6, the one in 5 is taken;
    // with the caret in 1, the one in 2 serves as the fallback. Fields without a range are passed
    // over.
    if (row < 0) {
        const TStringList& order = doc_->GetBookmarkList();
        const void* before = nullptr;
        const void* first = nullptr;
        for (int i = 0; i < order.Count(); ++i) {
            TDocRangeRec range{};
            if (!doc_->GetFieldRange(static_cast<const TField*>(order.GetObject(i)), range)) continue;
            if (!first) first = order.GetObject(i);
            if (CompareDocPos(range.StartPos, doc_->CaretPos) > 0) break;
            before = order.GetObject(i);
        }
        if (!before) before = first;
        // Matched by field pointer, because the pane may list the bookmarks in another order than
        // the document's.
        for (size_t i = 0; i < shown_.size() && row < 0; ++i)
            if (shown_[i].second == before) row = static_cast<int32_t>(i);
    }
    SelectOnly(row);
    // The list may have become shorter since the position was stored: a top row of 12 with five
    // rows left becomes 4.
    SetTopIndex(std::clamp(memory.bookmarkListTop, 0, std::max(0, Items().Count() - 1)));
    if (row >= 0) SetTopIndex(TopIndexFor(row));
}

// Without a highlighted row the earlier name is kept, so a later refill can still find it; the
// scroll position is stored either way.
void TBookmarkPanel::Remember() {
    if (!doc_) return;
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    const int32_t row = HighlightedRow();
    if (row >= 0) memory.highlightedBookmark = Items()[row];
    memory.bookmarkListTop = GetTopIndex();
}

std::vector<std::string> TBookmarkPanel::SelectedNames() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Items().Count(); ++i)
        if (GetSelected(i)) names.push_back(Items()[i]);
    return names;
}

void TBookmarkPanel::GoToSelected() {
    if (!ready_ || !doc_) return;
    const std::vector<std::string> names = SelectedNames();
    if (names.empty()) return;
    // With several rows selected the highlighted one is the target. Its name is copied before the
    // calls below, which may lead to a refill of the list.
    const std::string name = Items()[HighlightedRow()];
    EndHover();
    CancelHighlightMode(*doc_);
    GoToBookmark(*doc_, name, false, nullptr);
    if (OnFocusDocument) OnFocusDocument();
}

void TBookmarkPanel::RenameSelected() {
    if (!doc_) return;
    // Runs before the selection is read, so the name comes from the rows as they stand afterwards.
    if (OnFlushRefresh) OnFlushRefresh();
    const std::vector<std::string> names = SelectedNames();
    if (names.size() != 1) return;
    const std::string old = names.front();
    std::string name = old;
    // Both globals are needed only while the editor is open and are reset before any return,
    // whether the name was accepted or not.
    gRenameDoc = doc_;
    gRenameCurrent = old;
    const bool accepted = EditString("Rename bookmark", name, kMaxBookmarkName, CheckRename);
    gRenameDoc = nullptr;
    gRenameCurrent.clear();
    if (!accepted || name == old) return;
    const std::string stored = BookmarkNameWithUnderscores(name);
    TDoc& doc = *doc_;
    // Stored before the rename, so that a refill during it already looks for the new name. With
    // the old one SelectRemembered would find no match and fall back to the caret.
    PaneMemoryOf(doc).highlightedBookmark = stored;
    RenameBookmark(doc, old, stored);
    // The pane may have turned to another document meanwhile, so it is refilled only if it still
    // shows this one.
    if (doc_ == &doc) Fill(&doc);
    if (OnRequestRefresh) OnRequestRefresh();
}

// Picks the first unselected row after the first selected one, else the nearest unselected row
// before it, else -1. With rows 1 and 3 of four selected the answer is 2; with only the last of
// three selected it is 1. The index counts in the rows before the deletion.
int32_t TBookmarkPanel::RowAfterDelete(const std::vector<bool>& selected) {
    const auto first = std::find(selected.begin(), selected.end(), true);
    if (first == selected.end()) return -1;
    for (auto it = first; it != selected.end(); ++it)
        if (!*it) return static_cast<int32_t>(it - selected.begin());
    for (auto it = first; it != selected.begin();) {
        --it;
        if (!*it) return static_cast<int32_t>(it - selected.begin());
    }
    return -1;
}

void TBookmarkPanel::DeleteSelected() {
    if (!doc_) return;
    if (OnFlushRefresh) OnFlushRefresh();
    std::vector<bool> selected;
    for (int32_t i = 0; i < Items().Count(); ++i) selected.push_back(GetSelected(i));
    const std::vector<std::string> names = SelectedNames();
    if (names.empty()) return;
    const int32_t next = RowAfterDelete(selected);
    TDoc& doc = *doc_;
    EndHover();
    // The name is read while the old rows are still there. An empty name, when every row is
    // deleted, leaves the choice to the caret.
    PaneMemoryOf(doc).highlightedBookmark = next >= 0 ? Items()[next] : std::string();
    DeleteBookmarks(doc, names);
    if (doc_ == &doc) Fill(&doc);
    if (OnRequestRefresh) OnRequestRefresh();
}

void TBookmarkPanel::InsertLinkToSelected() {
    if (!doc_) return;
    const std::vector<std::string> names = SelectedNames();
    if (names.size() != 1) return;
    PaneMemoryOf(*doc_).highlightedBookmark = names.front();
    InsertLinkToBookmark(*doc_, names.front());
    if (OnRequestRefresh) OnRequestRefresh();
}

void TBookmarkPanel::ClearTyped() {
    if (prefix_.empty()) return;
    prefix_.clear();
    if (HandleAllocated()) Invalidate();
}

// Type-ahead: the typed prefix selects the first row that begins with it, unless the selected row already does.
void TBookmarkPanel::KeyPress(char& key) {
    // The cast keeps letters above 127, negative in a signed char, from being taken for control
    // keys. The space goes to the base class too, so a typed prefix never contains one.
    if (static_cast<uint8_t>(key) <= ' ') {
        TNonFlickListBox::KeyPress(key);
        return;
    }
    prefix_ += key;
    // If the longer prefix matches nothing, the search starts over with the new key alone: after
    // "ch", an "x" that finds no "chx" looks for "x". Should that fail too, the selection stays
    // and the prefix remains "x".
    int found = FindByPrefix(Items(), prefix_, false);
    if (found < 0) {
        prefix_ = std::string(1, key);
        found = FindByPrefix(Items(), prefix_, false);
    }
    if (found >= 0) {
        const int32_t row = HighlightedRow();
        if (row < 0 || !BeginsWith(Items()[row], prefix_)) SelectTyped(found);
    }
    Invalidate();
    // Clearing the key keeps the list box from running its own search on the same letter.
    key = 0;
}

// Widens an empty bookmark by one character on each side where it can, so there is something to
// highlight. In a paragraph of length 10, position 5 becomes 4 to 6, position 0 at a line start
// becomes 0 to 1, and position 9 becomes 8 to 9. A bookmark that covers text is returned
// unchanged.
TDocRangeRec TBookmarkPanel::HoverRange(const TDocRangeRec& bookmark, bool atLineStart, int32_t parLength) {
    TDocRangeRec range = bookmark;
    if (!IsDocRangeEmpty(bookmark)) return range;
    if (!atLineStart && range.StartPos.CharIndex > 0) --range.StartPos.CharIndex;
    // The paragraph's mark is its last character: a position before it ends the paragraph.
    if (range.EndPos.CharIndex < parLength - 1) ++range.EndPos.CharIndex;
    return range;
}

bool TBookmarkPanel::ItemRange(int32_t row, TDocRangeRec& range) {
    TField* field = BookmarkAt(row);
    // The test of field also protects doc_, since no row has a field while doc_ is null.
    return field && doc_->GetFieldRange(field, range);
}

// The widened range's line start is judged by its paragraph start: the pane lays nothing out.
TDocRangeRec TBookmarkPanel::ShownRange(const TDocRangeRec& range) {
    return HoverRange(range, range.StartPos.CharIndex == 0, doc_->GetParLength(range.StartPos.ParIndex));
}

std::wstring TBookmarkPanel::HintText(int32_t row) {
    if (row >= Items().Count()) return std::wstring();
    return CodePageToWide(Items()[row], DefaultCodePage());
}

void TBookmarkPanel::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) {
    const bool valid = index >= 0 && index < Items().Count();
    // The typed length is measured after conversion to wide characters, because in a multi-byte
    // code page the bytes of the prefix can outnumber its characters.
    const std::wstring name = valid ? CodePageToWide(Items()[index], DefaultCodePage()) : std::wstring();
    const size_t typed =
        valid && BeginsWith(Items()[index], prefix_) ? CodePageToWide(prefix_, DefaultCodePage()).size() : 0;
    DrawRow(rect, state, name, typed);
    // A moved highlight or a scroll causes rows to be drawn, which makes drawing the point where
    // the pane record is brought up to date.
    if (valid && ready_ && doc_) Remember();
}

TBookmarkPanel* CreateBookmarkPanel(TComponent* owner) {
    auto* panel = new TBookmarkPanel(owner);
    // An owner that is not a windowed control leaves the panel without a parent, which the caller
    // then has to set.
    if (auto* parent = dynamic_cast<TWinControl*>(owner)) panel->SetParent(parent);
    return panel;
}
