// Counting uses of fixed-size records.
#include <gtest/gtest.h>

#include "foundation/runtime/FrequencyList.h"
#include "foundation/List.h"

namespace {

// Feeds small records to the counting list and follows the index of the most used one, then
// damages the list's state by hand to see each broken rule named. An index is the order in which a
// record was first added; adding an equal record raises its count instead of making a new entry.
struct TRec {
    int32_t a, b;
};

}  // namespace

TEST(FrequencyList, CountsUsesAndKnowsTheMostUsed) {
    int parked = 0;
    {
        TFrequencyMemList list(sizeof(TRec));
        // Read after the list is made, so that its two inner lists have already left the pool and
        // their return shows as exactly two more.
        parked = ParkedListCount();
        EXPECT_EQ(list.MostUsedIndex(), -1);
        const TRec x{1, 2}, y{1, 3}, z{9, 9};
        list.AddCount(&x, 2);
        list.AddCount(&y, 1);
        list.AddCount(&y, 3);
        list.AddCount(&z, 4);  // equals y's count, does not exceed it
        EXPECT_STREQ(list.BrokenInvariant(), nullptr);
        EXPECT_EQ(list.Count(), 3);
        EXPECT_EQ(list.IndexOf(&y), 1);
        EXPECT_EQ(list.CountOf(1), 4);
        EXPECT_EQ(list.HighestCount(), 4);
        EXPECT_EQ(list.MostUsedIndex(), 1);
        list.AddCount(&z, 1);
        // With 5 uses z now exceeds y's 4, and only then does the lead move.
        EXPECT_EQ(list.MostUsedIndex(), 2);
        const TRec other{7, 7};
        EXPECT_EQ(list.IndexOf(&other), -1);
        // The list holds copies.
        TRec changing{5, 5};
        list.AddCount(&changing, 1);
        changing.a = 6;
        EXPECT_EQ(static_cast<const TRec*>(list.Record(3))->a, 5);
        // Counts are held at the largest int32 rather than wrapping.
        list.AddCount(&x, INT32_MAX);
        EXPECT_STREQ(list.BrokenInvariant(), nullptr);
        // x already had 2, and 2 + 2147483647 would wrap to -2147483647.
        EXPECT_EQ(list.CountOf(0), INT32_MAX);
        EXPECT_EQ(list.MostUsedIndex(), 0);
    }
    EXPECT_EQ(ParkedListCount(), parked + 2);  // both lists back in the pool
}

TEST(FrequencyList, RecordsOfNoSize) {
    // A negative size is taken as 0. With no bytes to compare, every record equals every other, so
    // both additions land on entry 0.
    TFrequencyMemList list(-4);
    EXPECT_EQ(list.RecordSize(), 0);
    const int dummy = 0;
    list.AddCount(&dummy, 1);
    list.AddCount(&dummy, 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.CountOf(0), 2);
}

template <>
struct TInvariantProbe<TFrequencyMemList> {
    static TList& Counts(TFrequencyMemList& l) { return *l.counts_; }
    static void SetMostUsed(TFrequencyMemList& l, int i) { l.mostUsed_ = i; }
};

// Each invariant broken by hand is reported; put back, the list is sound again.
TEST(FrequencyList, TheInvariantCheckReportsWhatIsBroken) {
    TFrequencyMemList list(sizeof(TRec));
    // Index 0 names no entry while the list is empty.
    TInvariantProbe<TFrequencyMemList>::SetMostUsed(list, 0);
    EXPECT_STREQ(list.BrokenInvariant(), "TFrequencyMemList: mostUsed_ indexes an entry, -1 while empty");
    TInvariantProbe<TFrequencyMemList>::SetMostUsed(list, -1);
    const TRec x{1, 2};
    list.AddCount(&x, 1);
    // Leaves two counts beside one record; taking the extra count away again makes the check
    // return null.
    TInvariantProbe<TFrequencyMemList>::Counts(list).AddInt(3);
    EXPECT_STREQ(list.BrokenInvariant(), "TFrequencyMemList: counts_->Count() == records_->Count()");
    TInvariantProbe<TFrequencyMemList>::Counts(list).DeleteLast();
    EXPECT_STREQ(list.BrokenInvariant(), nullptr);
}
