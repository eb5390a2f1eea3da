// Tab stops packed into 32-bit values, tab-stop lists, and the tab manager that interns the lists of paragraph
// formats (TParFormatRec::TabTable is an index into it) and builds a paragraph's effective stops for layout.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "foundation/List.h"

class TPar;

// Bits 0-23 position in twips from the paragraph's left edge, 24-27 kind, 28-31 leader (carried for the painter).
enum TTabKind : int { tkLeft = 0, tkCenter = 1, tkRight = 2, tkDecimal = 3, tkBar = 4 };
constexpr int32_t kMinTabPosition = 15;
constexpr int32_t kMaxTabPosition = 0xFFFFFF;
// What FindNextTabStop answers when there is no further stop: position 0xFFFFFF, left, no leader.
constexpr int32_t kNoNextTabStop = kMaxTabPosition;
// The most stops AddTabStop lets a list hold; the effective stops of a paragraph may be more.
constexpr int kMaxTabStops = 50;
// A default tab of 0 or below means this one.
constexpr int32_t kStandardDefaultTab = 720;

struct TTabStop {
    int32_t position;  // twips
    int kind;          // TTabKind (values above 4 are carried as they are)
    int leader;
};

// The position is held to kMinTabPosition..kMaxTabPosition; kind and leader keep their low 4 bits.
int32_t PackTabStop(int32_t position, int kind, int leader);
TTabStop UnpackTabStop(int32_t value);
inline int32_t TabStopPosition(int32_t value) {
    return value & kMaxTabPosition;
}

// The lists below hold packed values as integer items.
// The last index whose position equals; -1 when none.
int IndexOfTabStop(const TList& list, int32_t position);
bool HasTabStopAt(const TList& list, int32_t position);
// Nothing when the list holds kMaxTabStops stops or the identical packed value already; a position below
// kMinTabPosition is raised to it. A stop at an existing position with another kind or leader is added.
void AddTabStop(TList& list, int32_t value);
void RemoveTabStop(TList& list, int32_t position);
// Ascending by position (equal positions by packed value).
void SortTabStops(TList& list);
// The first stop in list order that is not a bar tab and lies after the position (or at it, with atOrAfter);
// kNoNextTabStop when none does.
int32_t FindNextTabStop(const TList& table, int32_t position, bool atOrAfter);

// An interned tab-stop list; never changed once interned.
class TTabTable : public TList {};

// Index 0 is the working table (the effective stops of the last paragraph asked for) and, in a paragraph format,
// "no tab stops of its own"; 1 and up are interned tables, which live as long as the manager, so indexes stored
// in formats stay valid. The list only grows, and never past what a 16-bit TabTable field holds.
class TTabManager : private TList {
public:
    // The largest index a paragraph format can store.
    static constexpr int kMaxTableIndex = 0x7FFF;

    // maxTableIndex below kMaxTableIndex makes a smaller manager (tests of a full table).
    explicit TTabManager(int maxTableIndex = kMaxTableIndex);
    ~TTabManager() override;

    // Item count: the working table plus the interned tables.
    using TList::Count;

    // 0 for an empty list; the index of the interned table with the same packed values in the same order; else a
    // copy is interned and its index returned. When the manager is full a new list is not interned: the answer
    // is 0 (the paragraph keeps only the default stops) and RefusedCount grows.
    int GetTableIndex(const TList& list);
    // The interned table of an index; nil for 0 and for an index that was never handed out (unchecked data).
    const TTabTable* GetTable(int index) const;
    bool IsFull() const { return Count() > maxTableIndex_; }
    int RefusedCount() const { return refused_; }

    // The effective stops of the paragraph into the working table: its own stops (bar tabs left out) up to the
    // limit 31680 - RightIndent (an undefined indent counts as 0), then left stops at the multiples of its
    // document's default tab after the last one (720 without a document, and for a default tab of 0 or below)
    // up to the limit; the first stop is taken even past the limit, no stop past kMaxTabPosition. Nothing is
    // rebuilt when the last call had the same table, default tab and limit.
    void BuildParTabStops(const TPar& par);
    // The same from the values a paragraph gives.
    void BuildTabStops(int32_t tabTable, int32_t defaultTab, int32_t rightIndent);
    const TTabTable& WorkingTable() const { return *working_; }

private:
    int maxTableIndex_;
    TTabTable* working_;  // invariant: the same object as item 0
    bool cacheValid_ = false;  // false after creation: the working table was built for nothing yet
    int32_t cachedTable_ = 0;  // the TabTable, default tab and limit the working table was built for
    int32_t cachedDefaultTab_ = 0;
    int32_t cachedLimit_ = 0;
    int refused_ = 0;
    // The packed values of each interned table (as bytes) to its index; one entry per interned table.
    std::unordered_map<std::string, int> index_;
};

// The process-wide tab manager, made on first use.
TTabManager& TabManager();
