// The pop-up string list without its window: when it scrolls, the memory of the last list, selecting, the
// scroll buttons, the keys and the type-ahead search.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "dialogs/browse/BrowseListState.h"
#include "foundation/strings/StringList.h"

namespace {

// "item 0", "item 1", ...
struct TNumbered : TStringList {
    explicit TNumbered(int count) {
        for (int i = 0; i < count; ++i) Add("item " + std::to_string(i));
    }
};

}  // namespace

// Items 20 high on a 600-pixel screen: 450 pixels of room, so 22 items fit (22 x 20 + 6 = 446) and a 23rd
// switches to scrolling with (450 - 6) / 20 = 22 rows, two of them the buttons'.
TEST(BrowseListState, ScrollsOnlyWhenTallerThanThreeQuartersOfTheScreen) {
    struct {
        int count;
        bool scrolling;
        int32_t rows, height;
    } const cases[] = {{0, false, 0, 6}, {1, false, 1, 26}, {22, false, 22, 446}, {23, true, 20, 446}, {500, true, 20, 446}};
    for (const auto& c : cases) {
        const TBrowseListState s(TNumbered(c.count), 20, 600, {});
        EXPECT_EQ(s.Scrolling(), c.scrolling) << c.count;
        EXPECT_EQ(s.Rows(), c.rows) << c.count;
        EXPECT_EQ(s.FormHeight(), c.height) << c.count;
    }
}

TEST(BrowseListState, ReopeningKeepsTopAndSelectionWhereTheirStringsAreUnchanged) {
    TBrowseListMemory memory;
    {
        TBrowseListState s(TNumbered(100), 20, 600, {});
        s.Select(57);
        EXPECT_EQ(s.Top(), 38);  // the last visible row
        memory = s.Memory();
    }
    const TBrowseListState same(TNumbered(100), 20, 600, memory);
    EXPECT_EQ(same.Top(), 38);
    EXPECT_EQ(same.Selected(), 57);

    TNumbered changed(100);
    changed.Delete(50);  // the selected string moved up one place; the top's did not
    const TBrowseListState moved(changed, 20, 600, memory);
    EXPECT_EQ(moved.Top(), 38);
    EXPECT_EQ(moved.Selected(), 38);  // falls back to the top

    const TBrowseListState shorter(TNumbered(45), 20, 600, memory);  // 38 + 20 rows is past the end
    EXPECT_EQ(shorter.Top(), 0);
    EXPECT_EQ(shorter.Selected(), 0);
}

TEST(BrowseListState, ScrollButtonsAndKeys) {
    TBrowseListState s(TNumbered(50), 20, 600, {});
    EXPECT_FALSE(s.ButtonEnabled(bbLineUp));
    EXPECT_TRUE(s.ButtonEnabled(bbLast));
    s.Scroll(bbPageDown);
    EXPECT_EQ(s.Top(), 19);
    s.Scroll(bbLast);
    EXPECT_EQ(s.Top(), 30);
    EXPECT_FALSE(s.ButtonEnabled(bbLineDown));
    s.Scroll(bbLineDown);
    EXPECT_EQ(s.Top(), 30);
    s.Scroll(bbPageUp);
    EXPECT_EQ(s.Top(), 11);
    s.Scroll(bbFirst);
    EXPECT_EQ(s.Top(), 0);

    struct {
        uint16_t key;
        TBrowseKeyResult result;
        int32_t selected;
    } const keys[] = {
        {VK_DOWN, bkHandled, 1}, {VK_NEXT, bkHandled, 20}, {VK_END, bkHandled, 49}, {VK_DOWN, bkHandled, 49},
        {VK_PRIOR, bkHandled, 30}, {VK_HOME, bkHandled, 0}, {VK_UP, bkHandled, 0}, {VK_RETURN, bkChoose, 0},
        {VK_ESCAPE, bkClose, 0}, {'A', bkNone, 0},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(s.Key(k.key), k.result) << k.key;
        EXPECT_EQ(s.Selected(), k.selected) << k.key;
        EXPECT_GE(s.Selected(), s.Top());
        EXPECT_LT(s.Selected(), s.Top() + s.Rows());
    }
}

TEST(BrowseListState, TypeAheadSelectsAndAPrefixMatchingNothingStartsAfresh) {
    TStringList list;
    for (const char* name : {"alpha", "Beta", "bravo", "charlie"}) list.Add(name);
    TBrowseListState s(list, 20, 600, {});
    EXPECT_TRUE(s.Type('b'));
    EXPECT_EQ(s.Selected(), 1);
    EXPECT_TRUE(s.Type('r'));
    EXPECT_EQ(s.Selected(), 2);
    EXPECT_EQ(s.Prefix(), "br");
    EXPECT_FALSE(s.Type('x'));  // the caller beeps
    EXPECT_EQ(s.Prefix(), "");
    EXPECT_EQ(s.Selected(), 2);
    EXPECT_TRUE(s.Type('c'));
    EXPECT_EQ(s.Selected(), 3);
    s.Key(VK_UP);  // "bravo" does not begin with "c": the prefix goes
    EXPECT_EQ(s.Prefix(), "");
    EXPECT_TRUE(s.Type('B'));  // case does not matter; the selection already begins with it
    EXPECT_EQ(s.Selected(), 2);
}
