// The Tabs dialog's list of stops. Stops are edited as packed values, so the leader bits of a bar stop,
// which draws none, survive until the stop becomes another kind again.
#include "dialogs/format/EditTabsState.h"

#include "document/formatting/TabTable.h"

// Holds an editable copy of a tab table, kept sorted by position, with one stop selected.
// selected_ is -1 exactly while the list is empty, and the methods that work on the selected stop
// test for that first. Add and Modify sort the list and then find their stop again by position,
// because its index may have moved. TableIndex turns the edited list back into a table index.
TEditTabsState::TEditTabsState(int tableIndex) {
    if (const TTabTable* table = TabManager().GetTable(tableIndex)) stops_.Assign(*table);
    SortTabStops(stops_);
    selected_ = stops_.Count() > 0 ? 0 : -1;
}

void TEditTabsState::Select(int i) {
    if (i >= 0 && i < stops_.Count()) selected_ = i;
}

void TEditTabsState::SelectPosition(int32_t position) {
    // Packed and read back, so that the position is compared in the form stored stops have.
    selected_ = IndexOfTabStop(stops_, TabStopPosition(PackTabStop(position, tkLeft, 0)));
    if (selected_ < 0 && stops_.Count() > 0) selected_ = 0;
}

TTabAddResult TEditTabsState::Add(int32_t position) {
    if (stops_.Count() >= kMaxTabStops) return TTabAddResult::tooMany;
    const int32_t packed = PackTabStop(position, tkLeft, 0);
    const bool existing = HasTabStopAt(stops_, TabStopPosition(packed));
    if (!existing) {
        AddTabStop(stops_, packed);
        SortTabStops(stops_);
    }
    SelectPosition(position);
    return existing ? TTabAddResult::existing : TTabAddResult::added;
}

void TEditTabsState::Modify(int32_t position) {
    if (selected_ < 0) return;
    const TTabStop old = UnpackTabStop(stops_.IntAt(selected_));
    // Removed before the duplicate test, or a stop moved to its own position would find itself
    // there.
    stops_.Delete(selected_);
    const int32_t packed = PackTabStop(position, old.kind, old.leader);
    // With stops at 720 and 1440, moving the second to 720 drops it and selects the one already
    // there.
    if (!HasTabStopAt(stops_, TabStopPosition(packed))) AddTabStop(stops_, packed);
    SortTabStops(stops_);
    SelectPosition(position);
}

void TEditTabsState::Delete() {
    if (selected_ < 0) return;
    stops_.Delete(selected_);
    selected_ = stops_.Count() > 0 ? 0 : -1;
}

void TEditTabsState::SetKindAndLeader(int kind, int leader) {
    if (selected_ < 0) return;
    const TTabStop old = UnpackTabStop(stops_.IntAt(selected_));
    // The position does not change, so the order holds and no sort is needed.
    stops_.At(selected_) = TList::FromInt(PackTabStop(old.position, kind, old.kind == tkBar ? old.leader : leader));
}

bool TEditTabsState::LeaderEnabled() const {
    return selected_ >= 0 && UnpackTabStop(stops_.IntAt(selected_)).kind != tkBar;
}

int TEditTabsState::CheckedKind() const {
    return selected_ < 0 ? -1 : UnpackTabStop(stops_.IntAt(selected_)).kind;
}

int TEditTabsState::CheckedLeader() const {
    return LeaderEnabled() ? UnpackTabStop(stops_.IntAt(selected_)).leader : -1;
}

int TEditTabsState::TableIndex() const {
    return stops_.Count() == 0 ? 0 : TabManager().GetTableIndex(stops_);
}
