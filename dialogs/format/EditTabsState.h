// The Tabs dialog's private copy of a tab-stop table with its selected stop, apart from the window.
#pragma once
#include <cstdint>

#include "foundation/List.h"

// What "&Add..." found.
enum class TTabAddResult : uint8_t { added, existing, tooMany };

class TEditTabsState {
public:
    // A copy of the interned table (none for index 0); the first stop selected.
    explicit TEditTabsState(int tableIndex);

    int Count() const { return stops_.Count(); }
    int32_t StopAt(int i) const { return stops_.IntAt(i); }
    int Selected() const { return selected_; }  // -1 with an empty list
    void Select(int i);

    // A left stop without leader at the position unless one is there; that stop is selected either way.
    TTabAddResult Add(int32_t position);
    // The selected stop moves with its kind and leader, unless a stop holds the new position already.
    void Modify(int32_t position);
    void Delete();
    // The alignment and leader buttons: a bar stop keeps the leader it had, so leaving the bar restores it.
    void SetKindAndLeader(int kind, int leader);

    // Radio-button states.
    bool AlignmentEnabled() const { return Count() > 0; }
    bool LeaderEnabled() const;
    int CheckedKind() const;    // -1 none
    int CheckedLeader() const;  // -1 none

    // The interned index of the edited list (0 when empty).
    int TableIndex() const;

private:
    void SelectPosition(int32_t position);

    TList stops_;  // packed stops, sorted by position
    int selected_ = -1;
};
