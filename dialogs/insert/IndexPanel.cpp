// The index pane. Its rows are the document's index-entry list as the Control Board's refill finds it; what is
// current and where the list stands are written to the document's pane record whenever they are drawn, so every
// refill (run on each interface update) puts them back.
#include "dialogs/insert/IndexPanel.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "dialogs/insert/XEForm.h"
#include "dialogs/panes/PaneMemory.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/fields/Bookmarks.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "framework/components/ClassRegistry.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/HighlightMode.h"

const wchar_t* const kNoIndexEntriesRow = L"<No index entries in document>";

namespace indexpanel {

bool BeginsWith(const std::wstring& row, const std::wstring& search) {
    if (search.empty() || row.size() < search.size()) return false;
    return LocaleUpperCaseW(std::wstring_view(row).substr(0, search.size())) == LocaleUpperCaseW(search);
}

// A typed character reaches the list as a byte of the keyboard layout's code page.
wchar_t TypedChar(char key) {
    char digits[8] = {};
    const LCID locale = MAKELCID(LOWORD(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0))), SORT_DEFAULT);
    UINT codePage = CP_ACP;
    if (GetLocaleInfoA(locale, LOCALE_IDEFAULTANSICODEPAGE, digits, sizeof digits) > 0) {
        const UINT read = static_cast<UINT>(strtoul(digits, nullptr, 10));
        if (read != 0) codePage = read;
    }
    wchar_t wide = 0;
    if (MultiByteToWideChar(codePage, 0, &key, 1, &wide, 1) != 1) wide = static_cast<unsigned char>(key);
    return wide;
}

std::wstring Flattened(std::wstring text) {
    std::replace(text.begin(), text.end(), L'\r', L' ');
    return text;
}

}  // namespace indexpanel

using namespace indexpanel;

const TClassInfo& TIndexPanelHintWindow::StaticClass() {
    static const TClassInfo info("TIndexPanelHintWindow", &TPaneHintWindow::StaticClass(),
                                 ClassCreator<TIndexPanelHintWindow>());
    return info;
}

const TClassInfo& TIndexPanel::StaticClass() {
    static const TClassInfo info("TIndexPanel", &TDocItemPanel::StaticClass(), ClassCreator<TIndexPanel>());
    return info;
}

TIndexPanel::TIndexPanel(TComponent* owner) : TDocItemPanel(owner) {
    hint_ = new TIndexPanelHintWindow(this);
    hintReshowMs_ = 100;  // the hint follows the row under the pointer
}

std::wstring TIndexPanel::DisplayText(const std::wstring& instruction) {
    const TXEOptions xe = ParseIndexEntryInstr(instruction);
    std::wstring description;
    if (!xe.SeeText.empty())
        description = L"cross-reference: \"" + xe.SeeText + L"\"";
    else if (!xe.Bookmark.empty())
        description = L"page range - bookmark \"" + CodePageToWide(xe.Bookmark, DefaultCodePage()) + L"\"";
    if (xe.Bold || xe.Italic) {
        if (!description.empty()) description += L", ";
        description += xe.Bold && xe.Italic ? L"bold & italic" : xe.Bold ? L"bold" : L"italic";
    }
    if (description.empty()) return xe.Entry;
    return xe.Entry + L"\r(" + description + L")";
}

TField* TIndexPanel::EntryAt(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(entries_.size())) return nullptr;
    return entries_[static_cast<size_t>(row)].field;
}

std::wstring TIndexPanel::RowText(int32_t row) const {
    if (entries_.empty()) return row == 0 ? std::wstring(kNoIndexEntriesRow) : std::wstring();
    if (row < 0 || row >= displays_.Count()) return std::wstring();
    return Flattened(displays_[row]);
}

void TIndexPanel::Fill(TDoc* doc) {
    bool changed = doc != doc_ || !ready_;
    if (doc != doc_ && hovering_ && doc_) EndHover();
    doc_ = doc;
    std::vector<TEntryRow> rows;
    if (doc_) {
        const TList& list = BuildIndexEntryList(*doc_);
        rows.reserve(static_cast<size_t>(list.Count()));
        for (int i = 0; i < list.Count(); ++i) {
            auto* field = static_cast<TField*>(list[i]);
            rows.push_back(TEntryRow{field->Instruction, field, field->Handle()});
        }
    }
    changed = changed || rows != entries_;
    if (!changed) {
        // The same rows: only a request to bring the current entry into view is answered.
        if (doc_ && PaneMemoryOf(*doc_).indexListTop < 0) SelectCurrent();
        return;
    }
    entries_ = std::move(rows);
    Rebuild();
}

void TIndexPanel::Rebuild() {
    ready_ = false;
    const bool wasEnabled = Enabled();
    displays_.Clear();
    {
        TUpdateScope update(Items());
        Items().Clear();
        for (const TEntryRow& entry : entries_) {
            const std::wstring display = DisplayText(entry.instruction);
            displays_.AddObject(display, entry.field);
            Items().AddObject(WideToCodePage(Flattened(display), DefaultCodePage()), entry.field);
        }
        if (entries_.empty()) Items().Add(WideToCodePage(kNoIndexEntriesRow, DefaultCodePage()));
    }
    SetEnabled(!entries_.empty());
    if (entries_.empty()) {
        // A disabled pane cannot keep the focus: the board takes it after the pane's own Delete key emptied it.
        if (wasEnabled && HandleAllocated() && GetFocus() == Handle()) {
            if (deletedByKey_ && OnFocusBoard)
                OnFocusBoard();
            else if (OnFocusDocument)
                OnFocusDocument();
        }
    } else {
        SelectCurrent();
    }
    deletedByKey_ = false;
    ready_ = !entries_.empty();
    Invalidate();
    // The pane's commands are enabled by what it highlights: their states are asked again once.
    if (OnRequestRefresh) OnRequestRefresh();
}

// The document's current entry is selected; a stored top row is put back, its complement brings the current
// entry into view instead.
void TIndexPanel::SelectCurrent() {
    if (!doc_ || entries_.empty()) return;
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    int32_t row = -1;
    for (size_t i = 0; i < entries_.size() && row < 0 && memory.currentIndexEntry != 0; ++i)
        if (entries_[i].handle == memory.currentIndexEntry) row = static_cast<int32_t>(i);
    if (row < 0) row = RowAtCaret();
    SelectOnly(row);
    const int32_t last = std::max(0, Items().Count() - 1);
    if (memory.indexListTop < 0) {
        SetTopIndex(std::clamp(~memory.indexListTop, 0, last));
        if (row >= 0) SetTopIndex(TopIndexFor(row));
        memory.indexListTop = GetTopIndex();
    } else {
        SetTopIndex(std::clamp(memory.indexListTop, 0, last));
    }
}

// The latest entry (in document order; the rows are in the index's order) at or before the caret, else the
// earliest after it.
int32_t TIndexPanel::RowAtCaret() const {
    int32_t before = -1, after = -1;
    TDocPosRec beforeAt{}, afterAt{};
    for (size_t i = 0; i < entries_.size(); ++i) {
        TDocRangeRec range{};
        if (!doc_->GetFieldRange(entries_[i].field, range)) continue;
        const int32_t row = static_cast<int32_t>(i);
        if (CompareDocPos(range.StartPos, doc_->CaretPos) <= 0) {
            if (before < 0 || CompareDocPos(range.StartPos, beforeAt) > 0) std::tie(before, beforeAt) = std::tie(row, range.StartPos);
        } else if (after < 0 || CompareDocPos(range.StartPos, afterAt) < 0) {
            std::tie(after, afterAt) = std::tie(row, range.StartPos);
        }
    }
    return before >= 0 ? before : after;
}

void TIndexPanel::Remember() {
    if (!doc_ || entries_.empty()) return;
    TPaneMemory& memory = PaneMemoryOf(*doc_);
    const int32_t row = HighlightedRow();
    if (row >= 0) memory.currentIndexEntry = entries_[static_cast<size_t>(row)].handle;
    memory.indexListTop = GetTopIndex();
}

int32_t TIndexPanel::SelectedCount() {
    if (entries_.empty()) return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < Items().Count(); ++i) count += GetSelected(i) ? 1 : 0;
    return count;
}

void TIndexPanel::GoToSelected() {
    if (!ready_ || !doc_) return;
    const int32_t row = HighlightedRow();
    TField* field = EntryAt(row);
    TDocRangeRec range{};
    if (!field || !doc_->GetFieldRange(field, range)) return;
    TDoc& doc = *doc_;
    hovering_ = false;
    hoverRow_ = -1;
    EndHighlightMode(doc, false);
    LeaveHeaderFooterEditing(doc);
    {
        TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
        doc.MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
    }
    doc.ScrollCaretIntoView(smPlain);
    PaneMemoryOf(doc).currentIndexEntry = field->Handle();
    if (OnFocusDocument) OnFocusDocument();
}

void TIndexPanel::EditSelected() {
    if (!ready_ || !doc_) return;
    if (OnFlushRefresh) OnFlushRefresh();
    if (!ready_ || !doc_) return;
    TField* field = EntryAt(HighlightedRow());
    if (!field) return;
    TDoc& doc = *doc_;
    EndHover();
    std::wstring instruction = field->Instruction;
    if (ShowMarkIndexEntryDialog(doc, instruction, xdmModify) == kXECancel) return;
    TPaneMemory& memory = PaneMemoryOf(doc);
    memory.currentIndexEntry = field->Handle();
    memory.indexListTop = ~std::max(0, GetTopIndex());
    if (instruction != field->Instruction)
        RunOperation(doc, TEditFieldArgs{.field = field, .instruction = &instruction});
    if (OnRequestRefresh) OnRequestRefresh();
}

void TIndexPanel::DeleteSelected() {
    if (!doc_) return;
    if (OnFlushRefresh) OnFlushRefresh();
    if (!ready_ || !doc_) return;
    const int32_t count = static_cast<int32_t>(entries_.size());
    std::vector<bool> selected;
    for (int32_t i = 0; i < count; ++i) selected.push_back(GetSelected(i));
    const auto first = std::find(selected.begin(), selected.end(), true);
    if (first == selected.end()) return;
    // The entry kept current: the first unselected row after the first selected one, else the last one before it.
    int32_t kept = -1;
    for (auto it = first; it != selected.end() && kept < 0; ++it)
        if (!*it) kept = static_cast<int32_t>(it - selected.begin());
    for (auto it = first; it != selected.begin() && kept < 0;) {
        --it;
        if (!*it) kept = static_cast<int32_t>(it - selected.begin());
    }
    TList fields;
    for (int32_t i = 0; i < count; ++i)
        if (selected[static_cast<size_t>(i)]) fields.Add(entries_[static_cast<size_t>(i)].field);
    TDoc& doc = *doc_;
    EndHover();
    TPaneMemory& memory = PaneMemoryOf(doc);
    memory.currentIndexEntry = kept >= 0 ? entries_[static_cast<size_t>(kept)].handle : 0;
    memory.indexListTop = ~std::max(0, GetTopIndex());
    TUndoHistory& history = doc.UndoHistory();
    history.SetNameOverride(onIndex);
    RunOperation(doc, TRemoveFieldsArgs{.fields = &fields});
    history.SetNameOverride(kNoNameOverride);
    if (doc_ == &doc) Fill(&doc);
    if (OnRequestRefresh) OnRequestRefresh();
}

void TIndexPanel::ClearIncrementalSearch() {
    if (search_.empty()) return;
    search_.clear();
    if (HandleAllocated()) Invalidate();
}

void TIndexPanel::DeleteKey() {
    deletedByKey_ = true;
    DeleteSelected();
    deletedByKey_ = false;
}

// Type-ahead: the typed text selects the first row that begins with it, unless the selected row already does.
void TIndexPanel::KeyPress(char& key) {
    if (static_cast<uint8_t>(key) <= ' ' || entries_.empty()) {
        TNonFlickListBox::KeyPress(key);
        return;
    }
    const wchar_t typed = TypedChar(key);
    search_ += typed;
    int found = FindByPrefixW(displays_, search_, false);
    if (found < 0) {
        search_ = std::wstring(1, typed);
        found = FindByPrefixW(displays_, search_, false);
    }
    if (found >= 0) {
        const int32_t row = HighlightedRow();
        if (row < 0 || !BeginsWith(displays_[row], search_)) SelectTyped(found);
    }
    Invalidate();
    key = 0;
}

TDocRangeRec TIndexPanel::HoverRange(const TDocRangeRec& entry, bool atLineStart, int32_t parLength) {
    TDocRangeRec range = entry;
    if (!atLineStart && range.StartPos.CharIndex > 0) --range.StartPos.CharIndex;
    // The paragraph's mark is its last character: a position before it ends the paragraph.
    if (range.EndPos.CharIndex < parLength - 1) ++range.EndPos.CharIndex;
    return range;
}

bool TIndexPanel::ItemRange(int32_t row, TDocRangeRec& range) {
    TField* field = EntryAt(row);
    return field && doc_->GetFieldRange(field, range) && !IsDocRangeEmpty(range);
}

// The line start is judged by the paragraph start: the pane lays nothing out.
TDocRangeRec TIndexPanel::ShownRange(const TDocRangeRec& range) {
    return HoverRange(range, range.StartPos.CharIndex == 0, doc_->GetParLength(range.EndPos.ParIndex));
}

std::wstring TIndexPanel::HintText(int32_t row) {
    if (entries_.empty() || row >= displays_.Count()) return std::wstring();
    if (OnFlushRefresh) OnFlushRefresh();
    if (row >= displays_.Count()) return std::wstring();
    return RowText(row);
}

void TIndexPanel::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) {
    const bool valid = index >= 0 && index < Items().Count();
    const std::wstring text = valid ? RowText(index) : std::wstring();
    const size_t typed = valid && !entries_.empty() && BeginsWith(text, search_) ? search_.size() : 0;
    const bool selected = DrawRow(rect, state, text, typed);
    // The drawn selection is what the document remembers; asking the list for its selected rows here would cost
    // a message per row for every row drawn.
    if (ready_ && doc_ && selected && valid && index < static_cast<int32_t>(entries_.size())) {
        TPaneMemory& memory = PaneMemoryOf(*doc_);
        const int32_t caret = static_cast<int32_t>(SendMessageA(Handle(), LB_GETCARETINDEX, 0, 0));
        if (caret < 0 || caret == index || !GetSelected(caret))
            memory.currentIndexEntry = entries_[static_cast<size_t>(index)].handle;
        if (memory.indexListTop >= 0) memory.indexListTop = GetTopIndex();
    }
}

TIndexPanel* CreateIndexPanel(TComponent* owner) {
    auto* panel = new TIndexPanel(owner);
    if (auto* parent = dynamic_cast<TWinControl*>(owner)) panel->SetParent(parent);
    return panel;
}
