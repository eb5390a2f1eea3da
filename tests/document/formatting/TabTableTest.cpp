// Packed tab stops, tab-stop lists, interned tab tables and the effective tab stops of a paragraph.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"

namespace {

// A list of integer items written out in place.
class TIntList : public TList {
public:
    TIntList(std::initializer_list<int32_t> values) {
        for (int32_t v : values) AddInt(v);
    }
};

std::vector<int32_t> Positions(const TList& list) {
    std::vector<int32_t> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(TabStopPosition(list.IntAt(i)));
    return out;
}

// The positions a default-tab run gives from first to last in steps of step.
std::vector<int32_t> Steps(int32_t first, int32_t last, int32_t step) {
    std::vector<int32_t> out;
    for (int32_t p = first; p <= last; p += step) out.push_back(p);
    return out;
}

std::vector<int32_t> Concat(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(TabStops, PackingKeepsPositionKindAndLeader) {
    struct Case {
        int32_t position;
        int kind, leader;
        TTabStop stored;
    };
    const Case cases[] = {
        {10, 1, 2, {15, 1, 2}},  // below 15: 15
        {-500, tkRight, 0, {15, tkRight, 0}},
        {1440, tkDecimal, 3, {1440, tkDecimal, 3}},
        {0xFFFFFF, tkBar, 15, {0xFFFFFF, tkBar, 15}},
        {0x1000005, tkLeft, 0, {0xFFFFFF, tkLeft, 0}},  // past 24 bits: held at the largest, not wrapped to 5
        {720, 0x13, 0x21, {720, 3, 1}},                   // kind and leader keep 4 bits
    };
    for (const Case& c : cases) {
        const TTabStop s = UnpackTabStop(PackTabStop(c.position, c.kind, c.leader));
        EXPECT_EQ(s.position, c.stored.position) << c.position;
        EXPECT_EQ(s.kind, c.stored.kind) << c.position;
        EXPECT_EQ(s.leader, c.stored.leader) << c.position;
    }
    EXPECT_EQ(PackTabStop(10, 1, 2), 15 | (1 << 24) | (2 << 28));
}

TEST(TabStops, AddingFindingAndRemoving) {
    TList list;
    AddTabStop(list, PackTabStop(2000, tkLeft, 0));
    AddTabStop(list, PackTabStop(1000, tkCenter, 0));
    AddTabStop(list, PackTabStop(2000, tkLeft, 0));    // identical: not added
    AddTabStop(list, PackTabStop(2000, tkRight, 1));   // same position, other kind: added
    AddTabStop(list, 3 | (tkDecimal << 24));          // a raw position below 15 is raised
    EXPECT_EQ(Positions(list), (std::vector<int32_t>{2000, 1000, 2000, 15}));
    EXPECT_EQ(UnpackTabStop(list.IntAt(3)).kind, tkDecimal);
    EXPECT_EQ(IndexOfTabStop(list, 2000), 2);  // the last one at that position
    EXPECT_EQ(IndexOfTabStop(list, 1500), -1);
    EXPECT_TRUE(HasTabStopAt(list, 1000));
    RemoveTabStop(list, 2000);
    EXPECT_EQ(Positions(list), (std::vector<int32_t>{2000, 1000, 15}));
    RemoveTabStop(list, 1234);  // none there: nothing
    EXPECT_EQ(list.Count(), 3);
    SortTabStops(list);
    EXPECT_EQ(Positions(list), (std::vector<int32_t>{15, 1000, 2000}));
}

TEST(TabStops, AListHoldsAtMostFiftyStops) {
    TList list;
    for (int i = 0; i < 60; ++i) AddTabStop(list, PackTabStop(100 * (i + 1), tkLeft, 0));
    EXPECT_EQ(list.Count(), kMaxTabStops);
    AddTabStop(list, PackTabStop(99999, tkLeft, 0));
    EXPECT_EQ(list.Count(), kMaxTabStops);
    EXPECT_FALSE(HasTabStopAt(list, 99999));
}

TEST(TabStops, NextStopSkipsBarTabs) {
    const TIntList list({PackTabStop(500, tkBar, 0), PackTabStop(1000, tkRight, 1), PackTabStop(800, tkLeft, 0),
                               PackTabStop(2000, tkCenter, 0)});
    struct Case {
        int32_t position;
        bool atOrAfter;
        int32_t found;
    };
    const Case cases[] = {
        {0, false, 1000},       // list order, not position order; the bar tab at 500 is no stop
        {1000, false, 2000},
        {1000, true, 1000},
        {2000, false, 0xFFFFFF},
        {2000, true, 2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabStopPosition(FindNextTabStop(list, c.position, c.atOrAfter)), c.found) << c.position;
    EXPECT_EQ(FindNextTabStop(list, 2000, false), kNoNextTabStop);
    EXPECT_EQ(FindNextTabStop(TList(), 0, true), kNoNextTabStop);
}

TEST(TabManager, EqualListsShareAnIndex) {
    TTabManager manager;
    const TIntList a({PackTabStop(720, tkLeft, 0), PackTabStop(1440, tkRight, 0)});
    const TIntList reversed({PackTabStop(1440, tkRight, 0), PackTabStop(720, tkLeft, 0)});
    EXPECT_EQ(manager.GetTableIndex(TList()), 0);
    const int ia = manager.GetTableIndex(a);
    EXPECT_EQ(ia, 1);
    EXPECT_EQ(manager.GetTableIndex(a), ia);
    EXPECT_EQ(manager.GetTableIndex(reversed), 2);  // same stops, other order: another table
    TList copy;
    copy.Assign(a);
    copy.AddInt(PackTabStop(3000, tkLeft, 0));
    EXPECT_EQ(manager.GetTableIndex(copy), 3);
    // The interned table is a copy: the caller's list may change afterwards.
    copy.Clear();
    ASSERT_NE(manager.GetTable(3), nullptr);
    EXPECT_EQ(manager.GetTable(3)->Count(), 3);
    EXPECT_EQ(manager.GetTable(0), nullptr);
    EXPECT_EQ(manager.GetTable(4), nullptr);
    EXPECT_EQ(manager.GetTable(-32768), nullptr);
}

TEST(TabManager, AFullManagerInternsNothingNew) {
    TTabManager manager(2);  // room for tables 1 and 2
    const TIntList a({PackTabStop(100, tkLeft, 0)});
    const TIntList b({PackTabStop(200, tkLeft, 0)});
    const TIntList c({PackTabStop(300, tkLeft, 0)});
    EXPECT_EQ(manager.GetTableIndex(a), 1);
    EXPECT_EQ(manager.GetTableIndex(b), 2);
    EXPECT_TRUE(manager.IsFull());
    // No index is wrapped onto another table: the new list gets none, the old ones keep theirs.
    EXPECT_EQ(manager.GetTableIndex(c), 0);
    EXPECT_EQ(manager.RefusedCount(), 1);
    EXPECT_EQ(manager.GetTableIndex(a), 1);
    EXPECT_EQ(manager.GetTableIndex(b), 2);
    EXPECT_EQ(manager.Count(), 3);
    EXPECT_EQ(TTabManager::kMaxTableIndex, 0x7FFF);
}

TEST(TabManager, DefaultStopsFollowTheLastExplicitStop) {
    TTabManager manager;
    const int table = manager.GetTableIndex(TIntList({PackTabStop(1000, tkRight, 1)}));
    manager.BuildTabStops(table, 720, 0);
    const std::vector<int32_t> expected = Concat({1000}, Steps(1440, 31680, 720));
    EXPECT_EQ(Positions(manager.WorkingTable()), expected);
    EXPECT_EQ(UnpackTabStop(manager.WorkingTable().IntAt(0)).kind, tkRight);
    EXPECT_EQ(UnpackTabStop(manager.WorkingTable().IntAt(1)).kind, tkLeft);
    EXPECT_EQ(UnpackTabStop(manager.WorkingTable().IntAt(1)).leader, 0);
}

TEST(TabManager, EffectiveStops) {
    TTabManager manager;
    const int barsOnly = manager.GetTableIndex(TIntList({PackTabStop(300, tkBar, 0), PackTabStop(900, tkBar, 0)}));
    const int beyond = manager.GetTableIndex(TIntList({PackTabStop(40000, tkLeft, 0), PackTabStop(50000, tkLeft, 0)}));
    const int mixed = manager.GetTableIndex(
        TIntList({PackTabStop(500, tkLeft, 0), PackTabStop(700, tkBar, 0), PackTabStop(31000, tkLeft, 0)}));
    struct Case {
        int32_t table, defaultTab, rightIndent;
        std::vector<int32_t> positions;
    };
    const Case cases[] = {
        {0, 720, 0, Steps(720, 31680, 720)},
        {barsOnly, 720, 0, Steps(720, 31680, 720)},     // bar tabs are no stops: defaults from 720
        {0, 1000, 1680, Steps(1000, 30000, 1000)},      // the limit is 31680 - right indent
        {0, 0, 0, Steps(720, 31680, 720)},              // no default tab: 720, not a division by zero
        {0, -5, 0, Steps(720, 31680, 720)},
        {beyond, 720, 0, {40000}},                    // one stop past the limit is still taken, no more
        {mixed, 720, 1000, Concat({500}, Steps(720, 30680, 720))},  // 31000 lies past the limit 30680
        {mixed, 720, -1000, Concat({500, 31000}, Steps(31680, 32680, 720))},  // ... not past 32680
        {0, 40000, 0, {40000}},                        // the first default stop even past the limit
        {0, 0x7FFFFFFF, 0, {}},                        // a stop that cannot be stored is not made up
        {12345, 720, 0, Steps(720, 31680, 720)},         // an index never handed out: defaults only
    };
    for (const Case& c : cases) {
        manager.BuildTabStops(c.table, c.defaultTab, c.rightIndent);
        EXPECT_EQ(Positions(manager.WorkingTable()), c.positions) << c.table << " " << c.defaultTab;
    }
}

TEST(TabManager, EffectiveStopsMayExceedTheListLimit) {
    TTabManager manager;
    TList many;
    for (int i = 0; i < kMaxTabStops; ++i) AddTabStop(many, PackTabStop(100 * (i + 1), tkLeft, 0));
    const int table = manager.GetTableIndex(many);
    manager.BuildTabStops(table, 720, 0);
    EXPECT_EQ(manager.WorkingTable().Count(), kMaxTabStops + 31680 / 720 - 6);
    EXPECT_EQ(TabStopPosition(manager.WorkingTable().IntAt(kMaxTabStops)), 5040);
}

TEST(TabManager, ParagraphsUseTheirDocumentsDefaultTab) {
    TTabManager manager;
    const int table = manager.GetTableIndex(TIntList({PackTabStop(1000, tkLeft, 0)}));
    auto doc = std::make_unique<TDoc>(true);
    doc->DefaultTab = 1000;
    TPar* par = doc->GetPar(0);
    par->Format.TabTable = static_cast<int16_t>(table);
    par->Format.RightIndent = 0;
    manager.BuildParTabStops(*par);
    EXPECT_EQ(Positions(manager.WorkingTable()), Steps(1000, 31000, 1000));

    // The same table and default tab with another right indent must not reuse the stops built above.
    TPar other(doc.get());
    other.Format = par->Format;
    other.Format.RightIndent = 10680;
    manager.BuildParTabStops(other);
    EXPECT_EQ(Positions(manager.WorkingTable()), Steps(1000, 21000, 1000));

    // The document's default tab changed: rebuilt.
    doc->DefaultTab = 2000;
    manager.BuildParTabStops(other);
    EXPECT_EQ(Positions(manager.WorkingTable()), Concat({1000}, Steps(2000, 20000, 2000)));

    // Without a document: 720; an undefined right indent counts as none.
    TPar loose(nullptr);
    loose.Format = par->Format;
    loose.Format.RightIndent = static_cast<int16_t>(0x8000);
    manager.BuildParTabStops(loose);
    EXPECT_EQ(Positions(manager.WorkingTable()), Concat({1000}, Steps(1440, 31680, 720)));
}

TEST(TabManager, TheProcessWideManagerStartsWithItsWorkingTable) {
    EXPECT_GE(TabManager().Count(), 1);
    EXPECT_EQ(TabManager().GetTableIndex(TList()), 0);
}
