// The Tabs dialog's stop list: the 50-stop limit, moving a stop with its kind and leader, the leader a
// bar stop keeps, and the interned table handed back.
#include <gtest/gtest.h>

#include "dialogs/format/EditTabsState.h"
#include "document/formatting/TabTable.h"

namespace {

TTabStop Selected(const TEditTabsState& s) {
    return UnpackTabStop(s.StopAt(s.Selected()));
}

}  // namespace

TEST(EditTabsState, TheFiftyFirstStopIsRefused) {
    TEditTabsState s(0);
    for (int i = 1; i <= 50; ++i) ASSERT_EQ(s.Add(i * 100), TTabAddResult::added) << i;
    EXPECT_EQ(s.Add(6000), TTabAddResult::tooMany);
    EXPECT_EQ(s.Count(), 50);
    EXPECT_EQ(s.Add(100), TTabAddResult::tooMany);  // the limit is checked before anything else
}

TEST(EditTabsState, AddingAtAnExistingPositionOnlySelectsIt) {
    TEditTabsState s(0);
    s.Add(2000);
    s.Add(500);
    s.SetKindAndLeader(tkRight, 2);
    s.Add(2000);
    EXPECT_EQ(s.Add(500), TTabAddResult::existing);
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Selected(), 0);
    EXPECT_EQ(Selected(s).kind, tkRight);
    EXPECT_EQ(Selected(s).leader, 2);
}

TEST(EditTabsState, MovingACentreStopWithDotsKeepsBoth) {
    TEditTabsState s(0);
    s.Add(720);
    s.Add(1440);
    s.Select(0);
    s.SetKindAndLeader(tkCenter, 1);
    s.Modify(3000);
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(Selected(s).position, 3000);
    EXPECT_EQ(Selected(s).kind, tkCenter);
    EXPECT_EQ(Selected(s).leader, 1);
    EXPECT_EQ(s.Selected(), 1);  // sorted after 1440

    s.Modify(1440);  // onto an existing stop: the existing one stays, the edited one is gone
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(Selected(s).kind, tkLeft);
}

TEST(EditTabsState, BarThenLeftRestoresTheOldLeader) {
    TEditTabsState s(0);
    s.Add(1000);
    s.SetKindAndLeader(tkLeft, 3);
    s.SetKindAndLeader(tkBar, 3);
    EXPECT_FALSE(s.LeaderEnabled());
    EXPECT_EQ(s.CheckedLeader(), -1);
    s.SetKindAndLeader(tkLeft, 0);  // the leader buttons show none while the stop is a bar
    EXPECT_EQ(Selected(s).kind, tkLeft);
    EXPECT_EQ(s.CheckedLeader(), 3);
}

TEST(EditTabsState, DeletingTheLastStopUnchecksEverythingAndStoresNoTable) {
    TEditTabsState s(0);
    s.Add(10);  // below the smallest position: kept at 15
    EXPECT_EQ(Selected(s).position, kMinTabPosition);
    const int index = s.TableIndex();
    EXPECT_GT(index, 0);
    TEditTabsState copy(index);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.TableIndex(), index);
    copy.Delete();
    EXPECT_EQ(copy.Selected(), -1);
    EXPECT_FALSE(copy.AlignmentEnabled());
    EXPECT_EQ(copy.CheckedKind(), -1);
    EXPECT_EQ(copy.CheckedLeader(), -1);
    EXPECT_EQ(copy.TableIndex(), 0);
}
