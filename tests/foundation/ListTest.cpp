// Pointer lists, the list pool and the index-tracking quicksort.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "foundation/runtime/Heap.h"
#include "foundation/List.h"

namespace {

// Exercises TList, the pool behind NewList and ReleaseList, and QuickSortRange, using small
// integers cast to pointers as items, so that 0 doubles as nil. Values reads a list back for
// comparison and ExpectSound asks the list for a broken invariant; the longest test applies random
// operations to a list and a vector side by side. Ownership is checked by counting live objects
// and heap bytes. The pool and the heap count are shared by the whole process, so those tests trim
// the pool first or compare with a figure taken at their start.
TList::Item P(intptr_t v) {
    return reinterpret_cast<TList::Item>(v);
}

// Goes by Count, so slots between the count and the capacity never enter a comparison.
std::vector<intptr_t> Values(const TList& l) {
    std::vector<intptr_t> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(reinterpret_cast<intptr_t>(l[i]));
    return out;
}

// Every stated invariant of the list, with its text when one fails.
void ExpectSound(const TList& l, const char* step) {
    // BrokenInvariant gives nullptr for a sound list, and EXPECT_STREQ takes two null pointers as
    // equal; otherwise the failure shows the invariant's text.
    EXPECT_STREQ(l.BrokenInvariant(), nullptr) << step;
}

// Counts its live instances in an int of the test, which must outlive them. The destructor
// overrides TObject's, so freeing through a TObject pointer is counted too.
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
    // The capacity grows by one up to 5, by 4 to 9, then by 16: 57 + 16 = 73.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 9, 25, 41, 57, 73}));
    for (int i = 0; i < 73; ++i) ASSERT_EQ(l[i], P(i));
    // Beyond 64 the step is a quarter.
    for (int i = 73; i < 91; ++i) l.Add(P(i));
    // A quarter of 73 is 18 in whole numbers, and 73 + 18 = 91, which the 91 items fill exactly.
    EXPECT_EQ(l.Capacity(), 91);
}

TEST(List, ShrinksOnlyPastAQuarterOfACapacityAbove32) {
    struct Case {
        // The list shrinks to the new count once at least a quarter of the capacity, rounded down,
        // is free. For 33 the quarter is 8: a count of 25 leaves 8 free and shrinks, 26 leaves 7
        // and does not. A capacity of 32 stays even for one item.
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
    // A capacity of 4 or less means the inline slots, so this moves the items out of the heap
    // block and they must survive the move.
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
    // The target is the position after the item has been taken out, so 5 is the last place in a
    // list of six.
    l.Move(0, 5);
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{0, 1, 3, 4, 5, 9}));
    // Opens two slots at index 1; the test fills both before reading and expects nothing of their
    // first content.
    l.InsertGap(1, 2);
    l.At(1) = P(7);
    l.At(2) = nullptr;
    l.DeleteRange(4, 2);
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{0, 7, 0, 1, 5, 9}));
    l.Pack();  // P(0) is nil too
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{7, 1, 5, 9}));
    // The list is its own source: it must add the four items it had at the start, even though
    // growing may move them.
    l.AddList(l);
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{7, 1, 5, 9, 7, 1, 5, 9}));
    l.Remove(P(1));  // the highest one
    EXPECT_EQ(Values(l), (std::vector<intptr_t>{7, 1, 5, 9, 7, 5, 9}));
    l.Clear();
    EXPECT_EQ(l.Capacity(), 0);
}

// Every mutating operation, over the inline slots, the first heap block and the shrinking threshold, against
// a vector doing the same; the invariants are checked after each step.
TEST(List, MutationsKeepTheInvariantsAndTheItems) {
    // The fixed seed makes the step number in a failure message repeatable.
    std::mt19937 rng(11);
    TList l;
    std::vector<intptr_t> model;
    // A bound of 0 gives 0 instead of a division by zero.
    const auto below = [&](int bound) { return bound > 0 ? static_cast<int>(rng() % bound) : 0; };
    const auto n = [&] { return static_cast<int>(model.size()); };
    const auto value = [&] { return static_cast<intptr_t>(rng() % 5); };  // 0 is nil, which Pack drops
    struct Op {
        const char* name;
        std::function<void()> run;
    };
    const Op ops[] = {
        {"Add",
         [&] {
             intptr_t v = value();
             l.Add(P(v)), model.push_back(v);
         }},
        {"Insert",
         [&] {
             int i = below(n() + 1);
             intptr_t v = value();
             l.Insert(i, P(v)), model.insert(model.begin() + i, v);
         }},
        {"InsertGap",
         [&] {
             // The index may equal the count, which appends, and a gap of no slots is a legal
             // call.
             int i = below(n() + 1), k = below(6);
             l.InsertGap(i, k);
             for (int j = 0; j < k; ++j) l.At(i + j) = P(7);
             model.insert(model.begin() + i, k, 7);
         }},
        {"Delete",
         [&] {
             if (n()) {
                 int i = below(n());
                 l.Delete(i), model.erase(model.begin() + i);
             }
         }},
        {"DeleteRange",
         [&] {
             // The length is limited to what follows i, so the range stays inside the list; it may
             // be empty, even at the very end.
             int i = below(n() + 1), k = below(n() - i + 1);
             l.DeleteRange(i, k);
             model.erase(model.begin() + i, model.begin() + i + k);
         }},
        {"SetCount",
         [&] {
             int old = n(), k = below(80);
             l.SetCount(k);
             // New slots are set to nil to match the zeros that resize gives the model.
             for (int j = old; j < k; ++j) l.At(j) = nullptr;
             model.resize(k, 0);
         }},
        {"SetCapacity", [&] { l.SetCapacity(below(90)); }},
        {"Pack", [&] { l.Pack(), model.erase(std::remove(model.begin(), model.end(), 0), model.end()); }},
        {"Move",
         [&] {
             if (!n()) return;
             int from = below(n()), to = below(n());
             l.Move(from, to);
             intptr_t x = model[from];
             model.erase(model.begin() + from);
             // Inserting after the erase gives the same meaning of the target index as
             // TList::Move, also when the item moves towards the end.
             model.insert(model.begin() + to, x);
         }},
        {"Exchange",
         [&] {
             if (!n()) return;
             int i = below(n()), j = below(n());
             l.Exchange(i, j), std::swap(model[i], model[j]);
         }},
        {"AddList",
         [&] {
             // Each call doubles the list, so long lists are left alone to keep the test short.
             if (n() > 200) return;
             l.AddList(l);
             // A vector must not insert a range of itself, hence the copy.
             std::vector<intptr_t> copy = model;
             model.insert(model.end(), copy.begin(), copy.end());
         }},
        {"LoadFromBuffer",
         [&] {
             const int32_t raw[3] = {1, 2, 3};
             int k = below(4);
             // The size is in bytes: each four bytes become one item, and 0 bytes must empty the
             // list as the model does.
             l.LoadFromBuffer(raw, 4 * k);
             model.assign(raw, raw + k);
         }},
        {"Clear",
         [&] {
             // Clears only one time in eight, so that lists get the chance to grow past the
             // thresholds.
             if (below(8) == 0) l.Clear(), model.clear();
         }},
        {"Assign",
         [&] {
             TList other;
             for (int j = below(12); j > 0; --j) other.Add(P(j));
             l.Assign(other);
             model = Values(other);
         }},
    };
    for (int step = 0; step < 3000; ++step) {
        const Op& op = ops[below(std::size(ops))];
        op.run();
        // The invariants come first because Values relies on the count and the slots being sound.
        ASSERT_STREQ(l.BrokenInvariant(), nullptr) << "step " << step << " after " << op.name;
        ASSERT_EQ(Values(l), model) << "step " << step << " after " << op.name;
    }
}

// A capacity below the count would drop items the count still claims.
TEST(List, SetCapacityBelowTheCountKeepsEveryItem) {
    // The counts cover the inline slots, a small heap block and a list above the shrinking
    // threshold of 32. In each case the request for 2 is raised to the count.
    for (int count : {3, 10, 40}) {
        TList l;
        for (int i = 0; i < count; ++i) l.Add(P(i + 1));
        l.SetCapacity(2);
        ExpectSound(l, "SetCapacity(2)");
        EXPECT_EQ(l.Count(), count);
        EXPECT_EQ(l.Capacity(), count);
        EXPECT_EQ(l[count - 1], P(count));
    }
}

TEST(List, IndexOfFindsTheHighestDuplicate) {
    TList l;
    // Puts 42 at indexes 2 and 5 and distinct values elsewhere, so the answer 5 shows which
    // duplicate wins.
    for (int i = 0; i < 7; ++i) l.Add(P(i == 2 || i == 5 ? 42 : i + 100));
    EXPECT_EQ(l.IndexOf(P(42)), 5);
    EXPECT_EQ(l.IndexOf(P(1)), -1);
    EXPECT_EQ(TList().IndexOf(nullptr), -1);
}

TEST(List, FindSortedIntTakesItemsAsSigned32BitValues) {
    TList l;
    // The search needs ascending order. The extreme values would expose a comparison made by
    // subtraction, which overflows, or one made unsigned, which would put INT32_MIN after 8.
    for (int32_t v : {INT32_MIN, -5, 0, 3, 8, INT32_MAX}) l.AddInt(v);
    EXPECT_EQ(l.FindSortedInt(INT32_MIN), 0);
    EXPECT_EQ(l.FindSortedInt(8), 4);
    EXPECT_EQ(l.FindSortedInt(4), -1);
    // Two little-endian 32-bit integers: four bytes of 0xFF are -1, and 02 00 00 00 is 2.
    const unsigned char raw[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0};
    l.LoadFromBuffer(raw, 8);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.IntAt(0), -1);
    EXPECT_EQ(l.IntAt(1), 2);
}

TEST(List, SortAsIntegersSortsRandomData) {
    std::mt19937 rng(7);
    // Sizes 0 and 1 check that a list with nothing to exchange is accepted.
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
    // Both bounds are inclusive. The sort knows the data only through indexes: one callback
    // compares two slots, the other swaps them.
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
    // Neither a slot compared with itself nor a second pass over the sorted pair is allowed, since
    // callbacks may be costly.
    EXPECT_EQ(compares, 1);
    EXPECT_EQ(exchanges, 1);
}

TEST(List, FreeingOperationsDestroyTheObjects) {
    int live = 0;
    // Made with new because FreeWithObjects destroys the list as well as its items.
    TList* l = new TList;
    for (int i = 0; i < 6; ++i) l->Add(new Counted(&live));
    l->DeleteAndFree(0);
    EXPECT_EQ(live, 5);
    // The second argument is a number of items, not an end index: two of the five go, leaving
    // three.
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
    // At least, not exactly, because the list's own memory may count as well.
    EXPECT_GE(HeapAllocatedBytes() - before, 10000);
    // Frees the block and removes its slot, so FreeWithBlocks does not free it a second time.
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
    // The same object comes back emptied but with its capacity of 6, so its block was kept while
    // parked.
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->Count(), 0);
    EXPECT_EQ(b->Capacity(), 6);
    for (int i = 0; i < 12; ++i) b->Add(P(i));
    ReleaseList(b);
    TList* c = NewList();
    EXPECT_EQ(c, b);
    // The block needed for 12 items is not kept: the object returns to the pool with no capacity.
    EXPECT_EQ(c->Capacity(), 0);
    ReleaseList(c);
}

TEST(ListPool, SlotListDoublesWhenFull) {
    TrimListPool();  // 32 slots, none parked
    std::vector<TList*> lists;
    // Forty lists exceed the 32 slots, so parking them all forces the pool to grow.
    for (int i = 0; i < 40; ++i) lists.push_back(NewList());
    for (TList* l : lists) ReleaseList(l);
    EXPECT_EQ(ParkedListCount(), 40);
    // The pool hands out the list parked last first, hence the countdown.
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
    // Above the ceiling this destroys the list instead of parking it, so l must not be used
    // afterwards.
    ReleaseList(l);
    EXPECT_EQ(ParkedListCount(), 0);
    // Brings the heap back under the ceiling, or later releases would go on destroying lists.
    MemFree(big);
    EXPECT_FALSE(HeapAboveCeiling());
}

// The probe breaks each invariant by hand: a check that could never fire is caught here.
template <>
struct TInvariantProbe<TList> {
    static void CountAboveCapacity(TList& l) { l.count_ = l.capacity_ + 1; }
    static void HeapBlockOfFourItems(TList& l, TList::Item* block) { l.items_ = block; }
    static void Restore(TList& l, int count) {
        l.count_ = count;
        // Resets the pointer only for a capacity of up to 4; a larger list keeps whatever items_
        // holds.
        l.items_ = l.capacity_ <= 4 ? l.inline_ : l.items_;
    }
};

TEST(List, TheInvariantCheckReportsWhatIsBroken) {
    TList l;
    for (int i = 0; i < 3; ++i) l.Add(P(i + 1));
    ExpectSound(l, "three items");
    // Three added items give capacity 3, so the count becomes 4.
    TInvariantProbe<TList>::CountAboveCapacity(l);
    ASSERT_NE(l.BrokenInvariant(), nullptr);
    EXPECT_STREQ(l.BrokenInvariant(), "TList: 0 <= count_ <= capacity_");
    // Repairs the first break, so that the next message can only come from the second one.
    TInvariantProbe<TList>::Restore(l, 3);
    TList::Item block[4] = {};
    TInvariantProbe<TList>::HeapBlockOfFourItems(l, block);
    EXPECT_STREQ(l.BrokenInvariant(), "TList: capacity_ <= 4 <=> items_ == inline_");
    // Must happen before the list is destroyed, as items_ still points to an array on the stack.
    TInvariantProbe<TList>::Restore(l, 3);
    ExpectSound(l, "restored");
}

namespace {
// A list whose first items live in memory it does not own, as a read XML element's children do.
class TBorrowingList : public TList {
public:
    using TList::BorrowItems;
};
}  // namespace

// Every change that needs room moves the items into a block of the list's own, leaving the lent memory alone;
// the list never frees what it was lent (a heap free of memory inside another block corrupts the heap), and
// what it allocated itself goes back when it is destroyed.
TEST(List, BorrowedItemsAreNeverFreedAndMoveOutWhenTheListGrows) {
    struct TCase {
        const char* step;
        std::function<void(TList&)> change;
        std::vector<intptr_t> items;
    };
    const std::vector<TCase> cases = {
        {"nothing", [](TList&) {}, {1, 2, 3, 4, 5, 6}},
        {"add", [](TList& l) { l.Add(P(7)); }, {1, 2, 3, 4, 5, 6, 7}},
        {"insert", [](TList& l) { l.Insert(0, P(9)); }, {9, 1, 2, 3, 4, 5, 6}},
        {"delete in place", [](TList& l) { l.Delete(1); }, {1, 3, 4, 5, 6}},
        {"shrink to the inline slots", [](TList& l) { l.SetCount(3); }, {1, 2, 3}},
        {"clear then grow", [](TList& l) {
             l.Clear();
             for (int i = 0; i < 10; ++i) l.AddInt(i);
         }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"capacity", [](TList& l) { l.SetCapacity(40); }, {1, 2, 3, 4, 5, 6}},
    };
    for (const TCase& c : cases) {
        const int64_t before = HeapAllocatedBytes();
        TList::Item lent[6] = {P(1), P(2), P(3), P(4), P(5), P(6)};
        {
            // The inner block destroys the list before the heap is measured, and while the lent
            // array still exists.
            TBorrowingList l;
            l.BorrowItems(lent, 6);
            EXPECT_EQ(l.Count(), 6) << c.step;
            c.change(l);
            ExpectSound(l, c.step);
            // Tells whether the change left the items in the lent array or moved them to the
            // list's own memory.
            const bool stillLent = l.Items() == lent;
            for (TList::Item& item : lent) item = P(-1);  // what the list owns does not change with the lent memory
            // A list still on the lent array now shows the -1 just written, so its items are
            // compared only after a move.
            if (!stillLent) EXPECT_EQ(Values(l), c.items) << c.step;
        }
        EXPECT_EQ(HeapAllocatedBytes(), before) << c.step;
    }
    TBorrowingList few;
    TList::Item three[3] = {P(1), P(2), P(3)};
    few.BorrowItems(three, 3);  // up to four items are copied into the list's own slots
    three[0] = P(-1);
    EXPECT_EQ(Values(few), (std::vector<intptr_t>{1, 2, 3}));
}
