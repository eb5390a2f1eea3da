// Positions, ranges, range lists and their pool: set operations, edit adjustment, pooling under memory pressure.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "document/DocEngine.h"
#include "document/DocPos.h"
#include "foundation/runtime/Heap.h"

namespace docpostest {

namespace {

// Takes the start's paragraph and character, then the end's. Tests that depend on page or line
// numbers write out a TDocRangeRec instead, whose positions list paragraph, character, page, line.
TDocRangeRec R(int sp, int sc, int ep, int ec) {
    TDocRangeRec r{};
    SetDocRange(sp, sc, ep, ec, r);
    return r;
}

// Page and line are left out of the text, so R(1, 2, 3, 4) gives "[1:2,3:4]" whatever they hold. A
// test that cares about them has to check those fields separately.
std::string RangeText(const TDocRangeRec& r) {
    return "[" + std::to_string(r.StartPos.ParIndex) + ":" + std::to_string(r.StartPos.CharIndex) + "," +
           std::to_string(r.EndPos.ParIndex) + ":" + std::to_string(r.EndPos.CharIndex) + "]";
}

// Joins the ranges in list order with no separator, so one string comparison checks count, order
// and boundaries together. A list with no ranges gives "".
std::string RangeText(const TCompoundFragment& list) {
    std::string s;
    for (int i = 0; i < list.GetCount(); ++i) s += RangeText(*list.GetRange(i));
    return s;
}

// A new list already holds one empty range, so the count is set to 0 first; otherwise [0:0,0:0]
// would stand in front of the given ranges. They are added in the order given, unsorted and
// unmerged, which the sorting tests rely on.
void Fill(TCompoundFragment& list, std::initializer_list<TDocRangeRec> ranges) {
    list.SetCount(0);
    for (const TDocRangeRec& r : ranges) list.Add(r);
}

}  // namespace

TEST(DocPos, ComparisonIgnoresPageAndLine) {
    TDocPosRec a{2, 5, 7, 9}, b{2, 5, 0, kLineToLookUp};
    EXPECT_EQ(CompareDocPos(a, b), 0);
    b.CharIndex = 6;
    EXPECT_EQ(CompareDocPos(a, b), -1);
    // The paragraph outranks the character: 1:100 comes before 2:5 although 100 is larger than 5.
    b = {1, 100, 0, 0};
    EXPECT_EQ(CompareDocPos(a, b), 1);
    EXPECT_TRUE(DocRangesEqual(R(1, 2, 3, 4), TDocRangeRec{{1, 2, 9, 9}, {3, 4, 8, 8}}));
    // Extreme indexes order correctly (no wrapping subtraction).
    EXPECT_LT(CompareDocRanges(R(-2000000000, 0, 0, 0), R(2000000000, 0, 0, 0)), 0);
}

TEST(DocPos, ContainmentIsHalfOpenOrInclusive) {
    const TDocRangeRec r = R(1, 2, 1, 6);
    EXPECT_TRUE(DocPosInRange({1, 2, 0, 0}, r));
    EXPECT_FALSE(DocPosInRange({1, 6, 0, 0}, r));
    EXPECT_TRUE(DocPosInRangeInclusive({1, 6, 0, 0}, r));
    EXPECT_FALSE(DocPosInRangeInclusive({1, 1, 0, 0}, r));
    TCompoundFragment list;
    Fill(list, {R(0, 0, 0, 3), R(1, 2, 1, 6)});
    EXPECT_TRUE(DocPosInFragment({1, 5, 0, 0}, list));
    // 0:3 is the end of the first range, so the half-open test rejects it and the inclusive test
    // on the next line accepts it.
    EXPECT_FALSE(DocPosInFragment({0, 3, 0, 0}, list));
    EXPECT_TRUE(DocPosInFragmentInclusive({0, 3, 0, 0}, list));
}

TEST(DocPos, IntersectionTakesWholeBoundariesAndReportsEmptiness) {
    TDocRangeRec a{{1, 0, 11, 12}, {1, 10, 13, 14}}, b{{1, 0, 21, 22}, {1, 10, 23, 24}}, out{};
    EXPECT_TRUE(IntersectDocRanges(&out, a, b));
    EXPECT_EQ(out.StartPos.PageIndex, 11);  // equal starts: a's
    EXPECT_EQ(out.EndPos.PageIndex, 23);    // equal ends: b's
    // Ranges that only touch have no common text. The later start and the earlier end are both
    // 1:5, which gives the empty range checked next.
    EXPECT_FALSE(IntersectDocRanges(&out, R(1, 0, 1, 5), R(1, 5, 1, 9)));
    EXPECT_EQ(RangeText(out), "[1:5,1:5]");  // written even when empty
    // With a null output the function only answers whether the ranges overlap.
    EXPECT_FALSE(IntersectDocRanges(nullptr, R(1, 0, 1, 5), R(2, 0, 2, 1)));
    // The result may be one of the inputs.
    a = R(1, 0, 1, 8);
    EXPECT_TRUE(IntersectDocRanges(&a, a, R(1, 3, 1, 20)));
    EXPECT_EQ(RangeText(a), "[1:3,1:8]");
}

// The difference is symmetric: it keeps what lies in exactly one of the two ranges. The return
// value says how many of the two outputs are in use, and the pieces come in document order
// whichever argument is first.
TEST(DocPos, DifferenceCases) {
    struct Case {
        TDocRangeRec a, b;
        int count;
        const char* result;
    };
    // In the first case 1:5 to 1:10 is common to both and drops out, leaving 1:0 to 1:5 from a and
    // 1:10 to 1:20 from b. An empty piece is not counted, which is why ranges with a common start
    // or end give 1.
    const Case cases[] = {
        {R(1, 0, 1, 10), R(1, 5, 1, 20), 2, "[1:0,1:5][1:10,1:20]"},  // overlap
        {R(1, 5, 1, 20), R(1, 0, 1, 10), 2, "[1:0,1:5][1:10,1:20]"},  // the same, order of arguments swapped
        {R(1, 0, 1, 5), R(1, 5, 1, 9), 2, "[1:0,1:5][1:5,1:9]"},      // touching: both unchanged
        {R(1, 0, 1, 3), R(2, 0, 2, 4), 2, "[1:0,1:3][2:0,2:4]"},      // apart
        {R(1, 0, 1, 9), R(1, 0, 1, 9), 0, ""},                          // equal
        {R(1, 0, 1, 9), R(1, 0, 1, 4), 1, "[1:4,1:9]"},                 // same start
        {R(1, 0, 1, 4), R(1, 0, 1, 9), 1, "[1:4,1:9]"},
        {R(1, 0, 1, 9), R(1, 3, 1, 9), 1, "[1:0,1:3]"},                 // same end
        {R(1, 0, 3, 0), R(2, 0, 2, 5), 2, "[1:0,2:0][2:5,3:0]"},        // one inside the other
        {R(1, 4, 1, 4), R(1, 4, 1, 4), 0, ""},                          // both empty
        {R(1, 4, 1, 4), R(2, 0, 2, 3), 1, "[2:0,2:3]"},                 // a empty
        {R(2, 0, 2, 3), R(1, 4, 1, 4), 1, "[2:0,2:3]"},                 // b empty
    };
    for (const Case& c : cases) {
        TDocRangeRec first{}, second{};
        const int n = DocRangeDifference(first, second, c.a, c.b);
        // The outputs are read only as far as the count reaches, so the test demands nothing of an
        // unused one.
        std::string got = n >= 1 ? RangeText(first) : "";
        if (n == 2) got += RangeText(second);
        EXPECT_EQ(n, c.count) << RangeText(c.a) << RangeText(c.b);
        EXPECT_EQ(got, c.result) << RangeText(c.a) << RangeText(c.b);
    }
}

TEST(RangeList, CreatedAndClearedAsOneEmptyRange) {
    TCompoundFragment list;
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(RangeText(list), "[0:0,0:0]");
    EXPECT_TRUE(IsFragmentEmpty(&list));
    EXPECT_TRUE(IsFragmentEmpty(nullptr));
    Fill(list, {R(1, 0, 1, 4), R(2, 0, 2, 4)});
    list.IsColumnBlock = 1;
    // The active range is the last one, here index 1 of two.
    EXPECT_EQ(list.ActiveRange(), list.GetRange(1));
    EXPECT_FALSE(IsFragmentEmpty(&list));
    const int32_t capacity = list.Capacity();
    list.Clear();
    EXPECT_EQ(RangeText(list), "[0:0,0:0]");
    EXPECT_EQ(list.IsColumnBlock, 0);
    // Clear resets the contents but keeps the buffer, so a list that is filled again need not
    // allocate at once.
    EXPECT_EQ(list.Capacity(), capacity);
    EXPECT_EQ(list.ActiveRange(), list.GetRange(0));
    list.IsColumnBlock = 1;
    list.SetSingleRange(3, 1, 4, 2);
    EXPECT_EQ(RangeText(list), "[3:1,4:2]");
    // Setting a single range also drops the column block flag, just as Clear does.
    EXPECT_EQ(list.IsColumnBlock, 0);
}

TEST(RangeList, AssignCopiesRangesAndColumnBlock) {
    TCompoundFragment a, b;
    Fill(a, {R(1, 0, 1, 4), R(2, 0, 2, 4), R(5, 0, 6, 1)});
    a.IsColumnBlock = 1;
    b.Assign(a);
    EXPECT_TRUE(b.Equals(a));
    EXPECT_EQ(b.IsColumnBlock, 1);
    EXPECT_EQ(b.ActiveRange()->StartPos.ParIndex, 5);
    // From a plain empty buffer: still one range, never none.
    TMemory empty;
    // The flag copied from a earlier must not survive this call: a source with no ranges also
    // resets it to 0.
    b.Assign(empty);
    EXPECT_EQ(RangeText(b), "[0:0,0:0]");
    EXPECT_EQ(b.IsColumnBlock, 0);
}

TEST(RangeList, InsertDeleteAppendSpanAndContainment) {
    TCompoundFragment list;
    Fill(list, {R(1, 0, 1, 4), R(3, 0, 3, 4)});
    list.Insert(1, R(2, 0, 2, 9));
    // The argument refers into the buffer that Insert is about to shift and may reallocate, so its
    // value has to be taken before anything moves. Index 2 is [3:0,3:4] at this point.
    list.Insert(0, *list.GetRange(2));  // a range of the list itself
    EXPECT_EQ(RangeText(list), "[3:0,3:4][1:0,1:4][2:0,2:9][3:0,3:4]");
    list.Delete(0);
    // Appending a list to itself must fix the number of ranges beforehand: three become six. The
    // SetCount below cuts the copies off again.
    list.AppendRanges(list);
    EXPECT_EQ(list.GetCount(), 6);
    list.SetCount(3);
    TDocRangeRec span{};
    list.GetSpan(span);
    EXPECT_EQ(RangeText(span), "[1:0,3:4]");
    EXPECT_EQ(list.IndexOfContaining(R(2, 3, 2, 9)), 1);
    // 2:3 lies in the second range and 3:0 in the third, but no single range holds both ends, so
    // the result is -1.
    EXPECT_EQ(list.IndexOfContaining(R(2, 3, 3, 0)), -1);
    TCompoundFragment inner;
    Fill(inner, {R(1, 1, 1, 2), R(3, 0, 3, 4)});
    EXPECT_TRUE(list.ContainsAll(inner));
    inner.Add(R(4, 0, 4, 1));
    EXPECT_FALSE(list.ContainsAll(inner));
    // Both lists hold three ranges here, so Equals has to compare the ranges themselves and not
    // just the counts.
    EXPECT_FALSE(list.Equals(inner));
}

TEST(RangeList, SortAndMerge) {
    struct Case {
        std::initializer_list<TDocRangeRec> in;
        const char* out;
    };
    // In the last case the sorted starts are 1:0, 1:8 and 3:1. The first end, 2:0, lies past 1:8,
    // so the range grows to 3:1; that touches the third start, and the range ends at 3:6. Empty
    // ranges are dropped unless nothing else is left, because the list must keep at least one.
    const Case cases[] = {
        {{R(1, 5, 1, 9), R(1, 0, 1, 5)}, "[1:0,1:9]"},                         // touching ranges merge
        {{R(2, 0, 2, 4), R(1, 0, 1, 9), R(1, 3, 1, 5)}, "[1:0,1:9][2:0,2:4]"}, // contained range absorbed
        {{R(1, 4, 1, 4), R(1, 2, 1, 2), R(1, 7, 1, 7)}, "[1:2,1:2]"},          // only empties: the first stays
        {{R(3, 3, 3, 3), R(1, 0, 1, 2), R(5, 1, 5, 1)}, "[1:0,1:2]"},          // empties go
        {{R(1, 0, 2, 0), R(1, 8, 3, 1), R(3, 1, 3, 6)}, "[1:0,3:6]"},          // chain across paragraphs
    };
    for (const Case& c : cases) {
        TCompoundFragment list;
        Fill(list, c.in);
        list.SortAndMerge();
        EXPECT_STREQ(list.BrokenInvariant(), nullptr) << c.out;
        EXPECT_EQ(RangeText(list), c.out);
    }
    // The merged end is the whole later position.
    TCompoundFragment list;
    // The two ends differ in page and line as well as in character. Taking over only the index 1:8
    // would leave it paired with page 0, which belongs to the end at 1:5.
    Fill(list, {TDocRangeRec{{1, 0, 0, 0}, {1, 5, 0, 0}}, TDocRangeRec{{1, 2, 0, 0}, {1, 8, 4, 6}}});
    list.SortAndMerge();
    EXPECT_EQ(list.GetRange(0)->EndPos.PageIndex, 4);
}

TEST(RangeList, Subtract) {
    struct Case {
        std::initializer_list<TDocRangeRec> from, minus;
        const char* out;
    };
    // When everything is removed, one empty range stays at the old end, [1:20,1:20], so the list
    // never runs out of ranges. With several ranges to subtract, each later one must also cut the
    // pieces left by the earlier ones.
    const Case cases[] = {
        {{R(1, 0, 1, 20)}, {R(1, 5, 1, 10)}, "[1:0,1:5][1:10,1:20]"},                  // split, in order
        {{R(1, 0, 1, 20)}, {R(1, 0, 1, 10)}, "[1:10,1:20]"},                            // front
        {{R(1, 0, 1, 20)}, {R(1, 15, 2, 0)}, "[1:0,1:15]"},                             // back
        {{R(1, 0, 1, 20)}, {R(0, 0, 3, 0)}, "[1:20,1:20]"},                             // everything
        {{R(1, 0, 1, 20)}, {R(1, 2, 1, 4), R(1, 8, 1, 9), R(1, 15, 1, 16)},
         "[1:0,1:2][1:4,1:8][1:9,1:15][1:16,1:20]"},                                     // pieces of pieces
        {{R(1, 0, 1, 5), R(2, 0, 2, 5)}, {R(1, 3, 2, 2)}, "[1:0,1:3][2:2,2:5]"},
    };
    for (const Case& c : cases) {
        TCompoundFragment list, other;
        Fill(list, c.from);
        Fill(other, c.minus);
        list.Subtract(other);
        EXPECT_STREQ(list.BrokenInvariant(), nullptr) << c.out;
        EXPECT_EQ(RangeText(list), c.out);
    }
    TCompoundFragment self;
    Fill(self, {R(1, 0, 1, 5), R(2, 0, 2, 5)});
    // Here the list being changed is also the list being read, so the ranges to remove must not
    // vanish halfway through. The outcome is the usual single empty range.
    self.Subtract(self);
    EXPECT_TRUE(IsDocRangeEmpty(*self.GetRange(0)));
    EXPECT_EQ(self.GetCount(), 1);
}

TEST(RangeList, AdjustForEditInsertion) {
    struct Case {
        TDocRangeRec inserted;
        const char* out;
    };
    // A start equal to the insertion position stays and an end equal to it moves, so [3:4,3:8]
    // becomes [3:4,3:10] when two characters go in at either edge. With 3:2 to 5:1 inserted, 3:4
    // lies two characters past the insertion point and lands two past its end, at 5:3.
    const Case cases[] = {
        {R(3, 4, 3, 6), "[3:4,3:10]"},   // at the start: stays outside
        {R(3, 8, 3, 10), "[3:4,3:10]"},  // at the end: joins
        {R(3, 5, 3, 7), "[3:4,3:10]"},   // inside
        {R(3, 9, 3, 12), "[3:4,3:8]"},   // after
        {R(3, 2, 3, 3), "[3:5,3:9]"},    // before, same paragraph
        {R(3, 2, 5, 1), "[5:3,5:7]"},    // a paragraph break inserted before: the range moves down
        {R(1, 0, 2, 0), "[4:4,4:8]"},    // whole paragraphs inserted above
    };
    for (const Case& c : cases) {
        TCompoundFragment list;
        list.SetSingleRange(3, 4, 3, 8);
        TDocRangeRec deleted{};
        // A pure insertion is passed as an edit whose deleted range is empty and sits where the
        // new text begins.
        DocRangeFromPositions(c.inserted.StartPos, c.inserted.StartPos, deleted);
        list.AdjustForEdit(deleted, c.inserted);
        EXPECT_STREQ(list.BrokenInvariant(), nullptr) << RangeText(c.inserted);
        EXPECT_EQ(RangeText(list), c.out) << RangeText(c.inserted);
    }
}

TEST(RangeList, AdjustForEditDeletion) {
    TCompoundFragment list;
    Fill(list, {TDocRangeRec{{2, 1, 0, 0}, {3, 3, 0, 0}}, R(4, 5, 6, 2), R(7, 0, 7, 1)});
    const TDocRangeRec deleted{{3, 1, 17, 4}, {5, 3, 18, 5}};
    TDocRangeRec inserted{};
    DocRangeFromPositions(deleted.StartPos, deleted.StartPos, inserted);
    list.AdjustForEdit(deleted, inserted);
    // 3:3 and 4:5 lie inside: they land at the deletion's start with its page and line; 6:2 and 7:0 move up.
    EXPECT_EQ(RangeText(list), "[2:1,3:1][3:1,4:2][5:0,5:1]");
    EXPECT_EQ(list.GetRange(0)->EndPos.PageIndex, 17);
    EXPECT_EQ(list.GetRange(1)->StartPos.LineIndex, 4);
    // A deletion inside one paragraph pulls later boundaries of that paragraph back.
    list.SetSingleRange(3, 8, 3, 12);
    // Three characters go, so 3:8 becomes 3:5 and 3:12 becomes 3:9.
    list.AdjustForEdit(R(3, 2, 3, 5), R(3, 2, 3, 2));
    EXPECT_EQ(RangeText(list), "[3:5,3:9]");
    // Equal deleted and inserted ranges change nothing.
    list.AdjustForEdit(R(3, 0, 3, 9), R(3, 0, 3, 9));
    EXPECT_EQ(RangeText(list), "[3:5,3:9]");
}

TEST(RangeList, AdjustForReplaceInPar) {
    struct Case {
        int oldLength, newLength;
        const char* out;
    };
    // Ranges [2:1,2:4], [2:6,2:12], [3:0,3:2]; replacement at 2:4.
    const Case cases[] = {
        {3, 3, "[2:1,2:4][2:6,2:12][3:0,3:2]"},  // equal lengths: nothing
        {3, 5, "[2:1,2:4][2:6,2:14][3:0,3:2]"},  // 2:6 is inside and stays; 2:12 shifts
        {3, 1, "[2:1,2:10][3:0,3:2]"},  // shorter: 2:6 goes to the last new character (2:4) and the ranges merge
        {4, 0, "[2:1,2:8][3:0,3:2]"},   // deletion: 2:6 goes to the position
    };
    for (const Case& c : cases) {
        TCompoundFragment list;
        Fill(list, {R(2, 1, 2, 4), R(2, 6, 2, 12), R(3, 0, 3, 2)});
        // The replaced text starts at 2:4, so an end at 2:4 stays. Boundaries behind the old text
        // shift by newLength minus oldLength: with 3 to 5, 2:12 becomes 2:14; with 3 to 1, it
        // becomes 2:10. Paragraph 3 is not touched. Once 2:6 has moved to 2:4 it touches the first
        // range's end, hence the merge.
        list.AdjustForReplaceInPar({2, 4, 0, 0}, c.oldLength, c.newLength);
        EXPECT_STREQ(list.BrokenInvariant(), nullptr) << c.oldLength << "->" << c.newLength;
        EXPECT_EQ(RangeText(list), c.out) << c.oldLength << "->" << c.newLength;
    }
}

// The list's own operations one after another, each leaving it with whole, well-formed ranges and never none.
TEST(RangeList, EveryOperationKeepsTheInvariants) {
    TCompoundFragment list, other;
    Fill(other, {R(1, 2, 1, 6), R(4, 0, 5, 0)});
    // The steps share one list, so each starts from what the one before it left and their order
    // matters. For example, the subtraction leaves boundaries at 1:2 and 1:6 for the replacement
    // at 1:1 to work on, and assign supplies two real ranges for the list to subtract from itself.
    struct Step {
        const char* name;
        void (*run)(TCompoundFragment& list, const TCompoundFragment& other);
    } steps[] = {
        {"created", [](TCompoundFragment&, const TCompoundFragment&) {}},
        {"single range", [](TCompoundFragment& l, const TCompoundFragment&) { l.SetSingleRange(1, 0, 3, 4); }},
        {"insert", [](TCompoundFragment& l, const TCompoundFragment&) { l.Insert(0, R(0, 1, 0, 2)); }},
        {"add", [](TCompoundFragment& l, const TCompoundFragment&) { l.Add(R(6, 0, 6, 9)); }},
        {"append", [](TCompoundFragment& l, const TCompoundFragment& o) { l.AppendRanges(o); }},
        {"append itself", [](TCompoundFragment& l, const TCompoundFragment&) { l.AppendRanges(l); }},
        {"sort and merge", [](TCompoundFragment& l, const TCompoundFragment&) { l.SortAndMerge(); }},
        {"subtract", [](TCompoundFragment& l, const TCompoundFragment& o) { l.Subtract(o); }},
        {"replace in a paragraph",
         [](TCompoundFragment& l, const TCompoundFragment&) {
             // Replaces 1:1 to 1:5 by one character, so the boundary at 1:2 falls inside the old
             // text and the one at 1:6 behind it.
             l.AdjustForReplaceInPar({1, 1, 0, 0}, 4, 1);
         }},
        {"edit", [](TCompoundFragment& l, const TCompoundFragment&) { l.AdjustForEdit(R(0, 0, 2, 0), R(0, 0, 0, 3)); }},
        {"delete",
         [](TCompoundFragment& l, const TCompoundFragment&) {
             // The guard keeps the step from deleting the only range, since a list must hold at
             // least one.
             if (l.GetCount() > 1) l.Delete(0);
         }},
        {"assign", [](TCompoundFragment& l, const TCompoundFragment& o) { l.Assign(o); }},
        {"subtract itself", [](TCompoundFragment& l, const TCompoundFragment&) { l.Subtract(l); }},
        {"clear", [](TCompoundFragment& l, const TCompoundFragment&) { l.Clear(); }},
    };
    for (const Step& step : steps) {
        step.run(list, other);
        EXPECT_STREQ(list.BrokenInvariant(), nullptr) << step.name << " " << RangeText(list);
    }
}

// Each invariant broken through the buffer's public operations is reported.
TEST(RangeList, TheInvariantCheckReportsWhatIsBroken) {
    TCompoundFragment list;
    list.SetCount(0);
    EXPECT_STREQ(list.BrokenInvariant(), "TCompoundFragment: the length is a non-zero multiple of 32");
    list.SetSingleRange(1, 0, 1, 5);
    // One range takes 32 bytes, so the extra byte makes the length 33.
    list.AppendByte(0);
    EXPECT_STREQ(list.BrokenInvariant(), "TCompoundFragment: the length is a non-zero multiple of 32");
    list.SetSingleRange(1, 0, 1, 5);
    // Add stores a range as it is given, even with its end before its start; ordering the
    // boundaries is up to the caller.
    list.Add(R(2, 4, 2, 1));
    EXPECT_STREQ(list.BrokenInvariant(), "TCompoundFragment: every range is well-formed (StartPos <= EndPos)");
    list.Clear();
    EXPECT_STREQ(list.BrokenInvariant(), nullptr);
}

TEST(FragmentPool, ReusesListsAndResetsThem) {
    TCompoundFragment* a = AcquireFragment();
    a->SetSingleRange(1, 2, 3, 4);
    a->IsColumnBlock = 1;
    // The pool is shared with the other tests, so the count is compared with an earlier reading
    // and not with a fixed number.
    const int pooled = PooledFragmentCount();
    ReleaseFragment(a);
    EXPECT_EQ(PooledFragmentCount(), pooled + 1);
    TCompoundFragment* b = AcquireFragment();
    // The list released last is handed out first.
    EXPECT_EQ(b, a);
    EXPECT_EQ(RangeText(*b), "[0:0,0:0]");
    EXPECT_EQ(b->IsColumnBlock, 0);
    // A large buffer is given back before pooling; the list gets a small one again when taken.
    for (int i = 0; i < 20; ++i) b->Add(R(i, 0, i, 1));
    // The list now holds 21 ranges, or 672 bytes, which is more than a pooled list may keep. The
    // list object itself stays in the pool, so its length can still be read and shows that the
    // buffer is gone.
    ReleaseFragment(b);
    EXPECT_EQ(b->Length(), 0);
    TCompoundFragment* c = AcquireFragment();
    EXPECT_EQ(c->GetCount(), 1);
    EXPECT_TRUE(IsFragmentEmpty(c));
    // A clone belongs to the caller and goes back through ReleaseFragment like an acquired list.
    TCompoundFragment* d = CloneFragment(*c);
    EXPECT_TRUE(d->Equals(*c));
    ReleaseFragment(c);
    ReleaseFragment(d);
    ReleaseFragment(nullptr);
}

TEST(FragmentPool, AboveTheHeapCeilingListsAreFreed) {
    TCompoundFragment* a = AcquireFragment();
    const int pooled = PooledFragmentCount();
    // One block larger than the ceiling puts the heap over it whatever else is allocated. The
    // assertion that follows has to hold, or the rest would only test ordinary pooling.
    void* big = MemAlloc(static_cast<size_t>(kHeapCeiling) + 4096);
    ASSERT_TRUE(HeapAboveCeiling());
    ReleaseFragment(a);
    // The count was read while a was in use, so an unchanged count means that a was freed and not
    // pooled.
    EXPECT_EQ(PooledFragmentCount(), pooled);
    MemFree(big);
    TCompoundFragment* b = AcquireFragment();
    EXPECT_EQ(RangeText(*b), "[0:0,0:0]");
    ReleaseFragment(b);
}

TEST(FragmentPool, TrimmingFreesThePooledLists) {
    ReleaseFragment(AcquireFragment());
    // A list made with new may be released too; the pool takes it over and frees it when trimmed.
    ReleaseFragment(new TCompoundFragment);
    EXPECT_GE(PooledFragmentCount(), 1);
    TrimEnginePools();
    EXPECT_EQ(PooledFragmentCount(), 0);
    TCompoundFragment* list = AcquireFragment();  // a new one
    EXPECT_TRUE(IsFragmentEmpty(list));
    ReleaseFragment(list);
    // Exactly one can be expected here because the trim emptied the pool and this list is the only
    // one released since.
    EXPECT_EQ(PooledFragmentCount(), 1);
}

TEST(PostActions, ResetKeepsCaretAndScrollAnchor) {
    TPostActions post;
    EXPECT_EQ(post.FirstDirtyPage, kNoDirtyPage);
    EXPECT_EQ(post.ScrollPointX, kNoScrollPoint);
    post.FirstDirtyPage = 3;
    post.ScrollPointX = 100;
    post.ScrollPointY = 200;
    post.CaretPos = {4, 5, 0, 0};
    post.RepaintRange = R(1, 0, 2, 0);
    // Selection already points to a list after construction, so it can be filled without being
    // acquired first.
    post.Selection->SetSingleRange(1, 0, 1, 3);
    post.Reset();
    EXPECT_EQ(post.FirstDirtyPage, kNoDirtyPage);
    // Only X returns to kNoScrollPoint, while Y keeps its 200. A leftover Y therefore does not
    // mean that a scroll point is set.
    EXPECT_EQ(post.ScrollPointX, kNoScrollPoint);
    EXPECT_EQ(post.ScrollPointY, 200);
    EXPECT_EQ(post.CaretPos.ParIndex, 4);
    EXPECT_EQ(RangeText(post.RepaintRange), "[0:0,0:0]");
    // Reset empties the selection list but leaves it in place, so the pointer can be used again
    // for the next round.
    EXPECT_TRUE(IsFragmentEmpty(post.Selection));
}

}  // namespace docpostest
