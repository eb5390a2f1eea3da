// Pointer lists, the list pool and the index-tracking quicksort.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/Heap.h"
#include "foundation/List.h"

namespace {

TList::Item P(intptr_t v) {
    return reinterpret_cast<TList::Item>(v);
}

std::vector<intptr_t> Values(const TList& l) {
    std::vector<intptr_t> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(reinterpret_cast<intptr_t>(l[i]));
    return out;
}

class Counted : public TObject {
public:
    explicit Counted(int* live) : live_(live) { ++*live_; }
    ~Counted() override { --*live_; }

private:
    int* live_;
};

}  // namespace

TEST(List, GrowsThroughTheCapacitySteps) {
    TList l;
    std::vector<int> seen;
    for (int i = 0; i < 73; ++i) {
        int before = l.Capacity();
        l.Add(P(i));
        if (l.Capacity() != before) seen.push_back(l.Capacity());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 9, 25, 41, 57, 73}));
    for (int i = 0; i < 73; ++i) ASSERT_EQ(l[i], P(i));
    // Beyond 64 the step is a quarter.
    for (int i = 73; i < 91; ++i) l.Add(P(i));
    EXPECT_EQ(l.Capacity(), 91);
}

TEST(List, ShrinksOnlyPastAQuarterOfACapacityAbove32) {
    struct Case {
        int capacity, newCount, expectedCapacity;
    } cases[] = {{40, 30, 30}, {40, 31, 40}, {32, 1, 32}, {33, 25, 25}, {33, 26, 33}};
    for (const Case& c : cases) {
        TList l;
        l.SetCapacity(c.capacity);
        l.SetCount(c.capacity);
        l.SetCount(c.newCount);
        EXPECT_EQ(l.Capacity(), c.expectedCapacity) << c.capacity << " -> " << c.newCount;
        EXPECT_EQ(l.Count(), c.newCount);
    }
}

TEST(List, ShrinkingToInlineSlotsKeepsTheItems) {
    TList l;
    for (int i = 0; i < 10; ++i) l.Add(P(100 + i));
    l.SetCount(3);
    EXPECT_EQ(l.Capacity(), 25);  // not above 32: the count alone never shrinks it
    l.SetCapacity(3);
    ASSERT_EQ(l.Capacity(), 3);
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{100, 101, 102}));
}

TEST(List, InsertDeleteMoveAndPack) {
    TList l;
    for (int i = 0; i < 6; ++i) l.Add(P(i));
    l.Insert(0, P(9));
    l.Delete(3);
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{9, 0, 1, 3, 4, 5}));
    l.Move(0, 5);
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{0, 1, 3, 4, 5, 9}));
    l.InsertGap(1, 2);
    l.At(1) = P(7);
    l.At(2) = nullptr;
    l.DeleteRange(4, 2);
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{0, 7, 0, 1, 5, 9}));
    l.Pack();  // P(0) is nil too
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{7, 1, 5, 9}));
    l.AddList(l);
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{7, 1, 5, 9, 7, 1, 5, 9}));
    l.Remove(P(1));  // the highest one
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{7, 1, 5, 9, 7, 5, 9}));
    l.Clear();
    EXPECT_EQ(l.Capacity(), 0);
}

TEST(List, IndexOfFindsTheHighestDuplicate) {
    TList l;
    for (int i = 0; i < 7; ++i) l.Add(P(i == 2 || i == 5 ? 42 : i + 100));
    EXPECT_EQ(l.IndexOf(P(42)), 5);
    EXPECT_EQ(l.IndexOf(P(1)), -1);
    EXPECT_EQ(TList().IndexOf(nullptr), -1);
}

TEST(List, FindSortedIntTakesItemsAsSigned32BitValues) {
    TList l;
    for (int32_t v : {INT32_MIN, -5, 0, 3, 8, INT32_MAX}) l.AddInt(v);
    EXPECT_EQ(l.FindSortedInt(INT32_MIN), 0);
    EXPECT_EQ(l.FindSortedInt(8), 4);
    EXPECT_EQ(l.FindSortedInt(4), -1);
    const unsigned char raw[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0};
    l.LoadFromBuffer(raw, 8);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.IntAt(0), -1);
    EXPECT_EQ(l.IntAt(1), 2);
}

TEST(List, SortAsIntegersSortsRandomData) {
    std::mt19937 rng(7);
    for (int n : {0, 1, 2, 3, 17, 1000}) {
        TList l;
        std::vector<int32_t> expect;
        for (int i = 0; i < n; ++i) {
            int32_t v = static_cast<int32_t>(rng() % 50) - 25;  // many duplicates
            l.AddInt(v);
            expect.push_back(v);
        }
        l.SortAsIntegers();
        std::sort(expect.begin(), expect.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(l.IntAt(i), expect[i]) << "n=" << n << " i=" << i;
    }
}

// The compare callback must always see the slot where the pivot element lies; a sort that
// compared against a stale index would misplace items in a container it cannot read by value.
TEST(List, QuickSortFollowsThePivotByIndex) {
    std::vector<int> data = {5, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4};
    std::vector<int> expect = data;
    std::sort(expect.begin(), expect.end());
    QuickSortRange(
        0, static_cast<int>(data.size()) - 1,
        [&](int i, int j) { return data[i] < data[j] ? -1 : data[i] > data[j] ? 1 : 0; },
        [&](int i, int j) { std::swap(data[i], data[j]); });
    EXPECT_EQ(data, expect);
}

TEST(List, SortOfTwoItemsComparesOnce) {
    int compares = 0, exchanges = 0;
    int d[2] = {2, 1};
    QuickSortRange(
        0, 1,
        [&](int i, int j) {
            ++compares;
            return d[i] - d[j];
        },
        [&](int i, int j) {
            ++exchanges;
            std::swap(d[i], d[j]);
        });
    EXPECT_EQ(compares, 1);
    EXPECT_EQ(exchanges, 1);
}

TEST(List, FreeingOperationsDestroyTheObjects) {
    int live = 0;
    TList* l = new TList;
    for (int i = 0; i < 6; ++i) l->Add(new Counted(&live));
    l->DeleteAndFree(0);
    EXPECT_EQ(live, 5);
    l->DeleteRangeAndFree(1, 2);
    EXPECT_EQ(live, 3);
    EXPECT_EQ(l->Count(), 3);
    TList::FreeWithObjects(l);
    EXPECT_EQ(live, 0);
    TList::FreeWithObjects(nullptr);
}

TEST(List, FreeingBlocksReturnsTheirBytesToTheHeap) {
    const int64_t before = HeapAllocatedBytes();
    TList* l = new TList;
    for (int i = 0; i < 10; ++i) l->Add(MemAlloc(1000));
    EXPECT_GE(HeapAllocatedBytes() - before, 10000);
    l->DeleteBlock(0);
    TList::FreeWithBlocks(l);
    EXPECT_EQ(HeapAllocatedBytes(), before);
}

TEST(ListPool, SmallListsComeBackAsTheSameObject) {
    TList* a = NewList();
    for (int i = 0; i < 6; ++i) a->Add(P(i));
    ASSERT_EQ(a->Capacity(), 9);  // 1,2,3,4,5,9
    a->SetCapacity(6);
    ReleaseList(a);
    TList* b = NewList();
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->Count(), 0);
    EXPECT_EQ(b->Capacity(), 6);
    for (int i = 0; i < 12; ++i) b->Add(P(i));
    ReleaseList(b);
    TList* c = NewList();
    EXPECT_EQ(c, b);
    EXPECT_EQ(c->Capacity(), 0);
    ReleaseList(c);
}

TEST(ListPool, SlotListDoublesWhenFull) {
    TrimListPool();  // 32 slots, none parked
    std::vector<TList*> lists;
    for (int i = 0; i < 40; ++i) lists.push_back(NewList());
    for (TList* l : lists) ReleaseList(l);
    EXPECT_EQ(ParkedListCount(), 40);
    for (int i = 39; i >= 0; --i) EXPECT_EQ(NewList(), lists[i]);
    for (TList* l : lists) ReleaseList(l);
    TrimListPool();
    EXPECT_EQ(ParkedListCount(), 0);
}

TEST(ListPool, AboveTheHeapCeilingListsAreDestroyed) {
    TrimListPool();
    // Only address space is taken: the block is never touched.
    void* big = MemAlloc(static_cast<size_t>(kHeapCeiling) + 4096);
    ASSERT_TRUE(HeapAboveCeiling());
    TList* l = NewList();
    ReleaseList(l);
    EXPECT_EQ(ParkedListCount(), 0);
    MemFree(big);
    EXPECT_FALSE(HeapAboveCeiling());
}
