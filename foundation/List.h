// TList: the pointer list used everywhere, also as a stack; the pool of recycled lists;
// the index-based quicksort.
#pragma once
#include <cstdint>

#include "foundation/runtime/FunctionRef.h"
#include "foundation/runtime/Invariants.h"
#include "foundation/Object.h"

// compare(i, j) < 0, = 0, > 0 when item i sorts before, with or after item j.
using TIndexCompare = FunctionRef<int(int, int)>;
using TIndexExchange = FunctionRef<void(int, int)>;

// Sorts the items low..high of whatever container the callbacks address. The pivot is
// followed by index, so the callbacks always see the slot the pivot element lies in.
void QuickSortRange(int low, int high, TIndexCompare compare, TIndexExchange exchange);

class TList : public TObject {
public:
    using Item = void*;

    TList() = default;
    ~TList() override;

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    Item operator[](int i) const { return items_[i]; }
    Item& At(int i) { return items_[i]; }
    Item* Items() { return items_; }
    // Items holding plain integers keep them in their low 32 bits.
    int32_t IntAt(int i) const { return static_cast<int32_t>(reinterpret_cast<intptr_t>(items_[i])); }
    static Item FromInt(int32_t v) { return reinterpret_cast<Item>(static_cast<intptr_t>(v)); }

    void SetCount(int n);
    // n below the count is raised to the count.
    void SetCapacity(int n);

    int Add(Item p);
    int AddInt(int32_t v) { return Add(FromInt(v)); }
    void Insert(int i, Item p);
    void InsertGap(int i, int n);
    void Delete(int i);
    void DeleteRange(int i, int n);
    void DeleteLast() { SetCount(count_ - 1); }
    Item Last() const { return items_[count_ - 1]; }
    void Remove(Item p);
    void Pack();
    void Exchange(int i, int j);
    void Move(int from, int to);
    void Clear();
    void Assign(const TList& src);
    void AddList(const TList& src);
    // bytes / 4 signed 32-bit values from buf.
    void LoadFromBuffer(const void* buf, int bytes);

    int IndexOf(Item p) const;
    bool Contains(Item p) const { return IndexOf(p) != -1; }
    int FindSortedInt(int32_t v) const;

    void Sort(TIndexCompare compare);
    void SortAsIntegers();

    // The items are live TObject instances; nil items are not allowed.
    void DeleteAndFree(int i);
    void FreeMixedObjects();
    void FreeObjects();
    void DeleteRangeAndFree(int i, int n);
    static void FreeWithObjects(TList* list);
    // The items are raw blocks from MemAlloc.
    void DeleteBlock(int i);
    void FreeBlocks();
    static void FreeWithBlocks(TList* list);

    const char* BrokenInvariant() const;  // Invariants.h

protected:
    // Takes count items that live in memory the list does not own (a block that outlives it); the list's
    // own items go. The first change that needs more room copies them into a block of its own.
    void BorrowItems(Item* items, int count);

private:
    friend struct TInvariantProbe<TList>;
    void Reallocate(int n);  // the capacity n, count or not
    // Borrowed items are marked in the unused first inline slot, so the list keeps its size.
    bool Borrowed() const;
    bool OwnsBlock() const { return capacity_ > 4 && !Borrowed(); }

    // invariant: capacity_ <= 4 <=> items_ == inline_ (or capacity_ == 0); else items_ is an owned heap block,
    // or a borrowed one (BorrowItems).
    Item inline_[4] = {};
    int capacity_ = 0;
    int count_ = 0;  // invariant: 0 <= count_ <= capacity_
    Item* items_ = inline_;
};

// The pool of recycled temporary lists.
void InitListPool();
TList* NewList();
void ReleaseList(TList* list);
void TrimListPool();
int ParkedListCount();

// A pooled list for the length of a scope.
class TPooledList {
public:
    TPooledList() : list_(NewList()) {}
    ~TPooledList() { ReleaseList(list_); }
    TPooledList(const TPooledList&) = delete;
    TPooledList& operator=(const TPooledList&) = delete;
    TList* operator->() const { return list_; }
    TList& operator*() const { return *list_; }
    TList* get() const { return list_; }

private:
    TList* list_;
};
