// The document map's headings without its window: the current heading under collapsed ancestors, the shown rows,
// the marks, the copied outline, level shifts and the moves of a move drag, and the list built from a document.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "docwindow/panels/DocMapItems.h"
#include "document/Doc.h"
#include "document/lists/AutoList.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "foundation/runtime/Memory.h"
#include "layout/PaginationTestSupport.h"

namespace {

// Items from levels (0 = level 1); text "h<index>".
TDocMapItems ListOf(std::initializer_list<int32_t> levels) {
    TDocMapItems list;
    int32_t i = 0;
    for (int32_t level : levels) {
        TDocMapItem item;
        item.Text = L"h" + std::to_wstring(i);
        // Headings sit on even paragraphs, leaving an odd one between neighbours, so a test can
        // ask for the heading of a paragraph that is none itself: paragraph 5 belongs to the
        // heading at 4.
        item.ParIndex = i * 2;
        item.Level = item.NewLevel = level;
        list.items.push_back(item);
        ++i;
    }
    return list;
}

// The second argument is the heading wanted as current and the third the deepest level shown,
// counted from 0, so 8 shows all nine. Current is worked out from that argument on each call, not
// from its earlier value, which is why expanding an ancestor can move it deeper again.
TEST(DocMapItems, ACollapsedAncestorBecomesCurrentAndHidesItsDescendants) {
    //                      0  1  2  3  4  5
    TDocMapItems list = ListOf({0, 1, 2, 2, 1, 0});
    std::vector<int32_t> rows;
    RebuildMapRows(list, 3, 8, rows);
    EXPECT_EQ(list.Current, 3);
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    list.items[1].Collapsed = true;
    RebuildMapRows(list, 3, 8, rows);
    EXPECT_EQ(list.Current, 1) << "the collapsed parent of the current heading";
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 4, 5}));
    // Items 0 and 1 are now both collapsed, and both are ancestors of item 3. The outer one has to
    // win, because item 1 has no row of its own any more.
    list.items[0].Collapsed = true;
    RebuildMapRows(list, 3, 8, rows);
    EXPECT_EQ(list.Current, 0) << "the outermost collapsed ancestor";
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 5}));
    list.items[0].Collapsed = false;
    // Item 1 is still collapsed here. Item 4 has the same level and comes after it, so it ends
    // item 1's subtree instead of belonging to it.
    RebuildMapRows(list, 4, 8, rows);
    EXPECT_EQ(list.Current, 4) << "a collapsed sibling is no ancestor";
    RebuildMapRows(list, 40, 8, rows);
    EXPECT_EQ(list.Current, 5) << "an index past the end takes the last heading";
    TDocMapItems empty;
    RebuildMapRows(empty, 0, 8, rows);
    EXPECT_EQ(empty.Current, -1);
    EXPECT_TRUE(rows.empty());
}

// The heading of a paragraph is the last one at or before it whose level is shown. For paragraph 5
// the candidates are items 0 to 2: with level 0 only, item 1 is left; with every level, item 2 at
// paragraph 4 is nearer.
TEST(DocMapItems, ShownLevelsFilterRowsAndTheCaretsHeading) {
    TDocMapItems list = ListOf({2, 0, 1, 3, 0});  // paragraphs 0, 2, 4, 6, 8
    std::vector<int32_t> rows;
    RebuildMapRows(list, 0, 0, rows);
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 4})) << "\"1 only\"";
    EXPECT_EQ(list.FindHeadingOfPar(5, 0), 1);
    EXPECT_EQ(list.FindHeadingOfPar(5, 8), 2);
    EXPECT_EQ(list.FindHeadingOfPar(100, 8), 4);
    // Paragraph 0 is the level-3 heading itself, which is filtered out. The search does not run
    // forward to item 1, although that one is shown.
    EXPECT_EQ(list.FindHeadingOfPar(0, 0), -1) << "the first heading is deeper than the shown levels";
    TDocMapItems shallow = ListOf({0, 1});
    // Moves the headings to paragraphs 3 and 5, so that paragraph 1 lies before both of them.
    for (TDocMapItem& item : shallow.items) item.ParIndex += 3;
    EXPECT_EQ(shallow.FindHeadingOfPar(1, 8), 0) << "before every heading, the first one is shown";
    EXPECT_EQ(TDocMapItems{}.FindHeadingOfPar(1, 8), -1);
}

// The flag tells whether the mark should follow the caret. With it set, no mark or a single mark
// ends up on Current, while two or more are taken as the user's own choice and stay, even when
// Current is not among them.
TEST(DocMapItems, MarksFollowTheCaretUnlessTheUserMarkedSeveral) {
    TDocMapItems list = ListOf({0, 0, 0, 0});
    list.Current = 2;
    MarkCurrentHeading(list, true);
    EXPECT_EQ(list.CountMarked(), 1);
    EXPECT_TRUE(list.items[2].Marked);
    list.items[0].Marked = true;
    list.Current = 3;
    MarkCurrentHeading(list, true);
    EXPECT_TRUE(list.items[0].Marked && list.items[2].Marked && !list.items[3].Marked);
    list.ClearMarks();
    list.items[0].Marked = true;
    MarkCurrentHeading(list, true);
    EXPECT_TRUE(list.items[3].Marked && !list.items[0].Marked) << "one mark follows the caret";
    list.ClearMarks();
    list.items[0].Marked = true;
    MarkCurrentHeading(list, false);
    EXPECT_TRUE(list.items[0].Marked && !list.items[3].Marked) << "a click keeps the user's mark";
}

// The function returns the top row for a page of the given number of rows and moves it as little
// as needed. Current 8 below a page of 3 becomes the last row, 8 - 3 + 1 = 6; Current 1 above the
// top becomes the first row. Nothing is collapsed, so row and item numbers agree.
TEST(DocMapItems, TheCurrentRowIsScrolledIntoThePage) {
    TDocMapItems list = ListOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::vector<int32_t> rows;
    RebuildMapRows(list, 8, 8, rows);
    list.TopIndex = 0;
    EXPECT_EQ(KeepCurrentVisible(list, rows, 3), 6);
    list.TopIndex = 9;
    list.Current = 1;
    EXPECT_EQ(KeepCurrentVisible(list, rows, 3), 1);
    list.TopIndex = 2;
    list.Current = 3;
    EXPECT_EQ(KeepCurrentVisible(list, rows, 3), 2) << "already on the page";
}

// Item 0 is collapsed, so its mark also stands for items 1 and 2, which have no row to be marked
// on. Item 3 starts a new level-1 block and is left out; item 4 counts by its own mark.
TEST(DocMapItems, SelectionTakesTheHiddenSubheadingsOfACollapsedMark) {
    TDocMapItems list = ListOf({0, 1, 2, 0, 1});
    list.items[0].Marked = list.items[0].Collapsed = true;
    list.items[4].Marked = true;
    EXPECT_EQ(SelectedHeadings(list), (std::vector<int32_t>{0, 1, 2, 4}));
    EXPECT_TRUE(CanShiftLevels(list, 1, 8));
    // The check also writes the planned level into NewLevel. Hidden item 2 goes from 2 to 3, which
    // shows that headings under a collapsed mark shift along with it.
    EXPECT_EQ(list.items[2].NewLevel, 3);
    EXPECT_FALSE(CanShiftLevels(list, -1, 8)) << "level 1 cannot be promoted";
    // One heading out of range refuses the whole shift: item 1 would just fit at 1 + 7 = 8, but
    // item 2 would reach 9.
    EXPECT_FALSE(CanShiftLevels(list, 7, 8));
    EXPECT_FALSE(CanShiftLevels(list, 1, 0)) << "\"1 only\" allows no deeper level";
}

// The text is built from the rows, not the items, so h2 under the collapsed h1 is missing. The
// line break stands between rows only, with none after the last, and an empty map gives a fixed
// text instead of an empty string.
TEST(DocMapItems, OutlineCopyHasATabPerLevelAndCrLfBetweenShownRows) {
    TDocMapItems list = ListOf({0, 1, 2, 0});
    list.items[1].Collapsed = true;
    std::vector<int32_t> rows;
    RebuildMapRows(list, 0, 8, rows);
    EXPECT_EQ(MapOutlineText(list, rows), L"h0\r\n\th1\r\nh3");
    EXPECT_EQ(MapOutlineText(TDocMapItems{}, {}), L"<No heading in document>");
}

TEST(DocMapItems, LevelShiftRoundsToWholeIndents) {
    // An indent is 22 wide, and half of one already rounds away from zero, alike in both
    // directions: 10 gives 0, 11 gives 22, 32 still gives 22 and 33 gives 44.
    const struct {
        int32_t dx, shift;
    } cases[] = {{0, 0}, {10, 0}, {11, 22}, {32, 22}, {33, 44}, {-11, -22}, {-10, 0}, {-50, -44}};
    for (const auto& c : cases) EXPECT_EQ(LevelShiftOf(c.dx), c.shift) << c.dx;
}

// Applies the planned moves to paragraph names the way a paragraph move does.
std::string Apply(std::string pars, const std::vector<TParMove>& moves) {
    // The moves run one after another, so each start and target refers to the order that the moves
    // before it left behind.
    for (const TParMove& m : moves) {
        const std::string block = pars.substr(static_cast<size_t>(m.start), static_cast<size_t>(m.count));
        pars.erase(static_cast<size_t>(m.start), static_cast<size_t>(m.count));
        // The target is counted while the block is still in place, so a target behind the block
        // drops by the block's length once it is cut out. For {1, 2} to 5, "abcdefg" shrinks to
        // "adefg" and "bc" goes in at 5 - 2 = 3, giving "adebcfg".
        pars.insert(static_cast<size_t>(m.target > m.start ? m.target - m.count : m.target), block);
    }
    return pars;
}

TEST(DocMapItems, MoveDragPlansBlocksBeforeTheTargetInOrder) {
    const struct {
        const char* name;
        std::vector<TMoveBlock> blocks;
        // The paragraph the blocks land before, counted in the order before any move; 7, one past
        // the last of the seven, means the end.
        int32_t target;
        std::string expected;
    } cases[] = {
        {"down", {{1, 2}}, 5, "adebcfg"},
        {"up", {{4, 2}}, 1, "aefbcdg"},
        {"to the end", {{0, 2}}, 7, "cdefgab"},
        {"onto its own block", {{2, 3}}, 3, "abcdefg"},
        {"right after its own block", {{2, 3}}, 5, "abcdefg"},
        {"two blocks down keep their order", {{0, 1}, {2, 1}}, 5, "bdeacfg"},
        {"two blocks up keep their order", {{3, 1}, {5, 2}}, 1, "adfgbce"},
        {"around the target", {{1, 1}, {4, 1}}, 3, "acbedfg"},
        {"the target inside the first block", {{1, 2}, {5, 1}}, 2, "abcfdeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the resulting order is compared, so the planner is free to choose which moves reach
        // it and in what sequence.
        EXPECT_EQ(Apply("abcdefg", PlanBlockMoves(c.blocks, c.target)), c.expected);
    }
    // The order alone cannot tell a move that changes nothing from no move, so this asks for an
    // empty plan when the target lies inside the only block.
    EXPECT_TRUE(PlanBlockMoves({{2, 3}}, 4).empty());
}

// The first argument is the heading's number, put in front of its text. The paragraph end is
// dropped, and a text of nothing but spaces counts as empty.
TEST(DocMapItems, ItemTextsCutAtTheLimitAndMarkEmptyHeadings) {
    EXPECT_EQ(DocMapItemText(L"", L"Intro\r"), L"Intro");
    EXPECT_EQ(DocMapItemText(L"1. ", L"Intro"), L"1. Intro");
    EXPECT_EQ(DocMapItemText(L"", L""), L"_textless heading_");
    EXPECT_EQ(DocMapItemText(L"", L"   \r"), L"_textless heading_");
    EXPECT_EQ(DocMapItemText(L"", std::wstring(300, L'x')).size(), 128u);
    // Cutting at 128 characters leaves 127 letters and one of the two spaces; that space is then
    // trimmed, so the result is shorter than the limit.
    EXPECT_EQ(DocMapItemText(L"", std::wstring(127, L'x') + L"  tail"), std::wstring(127, L'x')) << "trimmed when cut";
}

class DocMapDocTest : public pagetest::PageFixture {
protected:
    // Levels count from 0 here, so Heading(0) is a level-1 heading. Paragraphs added without this
    // format are body text.
    TParFormatRec Heading(int8_t level) {
        TParFormatRec f = DefaultParFormat;
        f.OutlineLevel = level;
        return f;
    }
};

// The body paragraph at index 1 makes item and paragraph numbers differ, so item 1 must report
// paragraph 2. The footnote's heading has a heading level too, yet must not be counted.
TEST_F(DocMapDocTest, HeadingsComeFromTheMainTextAndARenamedHeadingLosesItsCollapsedState) {
    Add("Intro{2}", stMain, Heading(0));
    Add("body text{2}");
    Add("{2}", stMain, Heading(1));
    Add("Deeper{2}", stMain, Heading(8));
    Add("Note heading{2}", stFootnotes, Heading(0));
    TDocMapItems list = CollectHeadings(*doc);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.items[0].Text, L"Intro");
    EXPECT_EQ(list.items[1].Text, L"_textless heading_");
    EXPECT_EQ(list.items[1].ParIndex, 2);
    EXPECT_EQ(list.items[2].Level, 8);
    list.items[0].Collapsed = list.items[1].Collapsed = true;
    list.TopIndex = 1;

    TDocMapItems renamed = CollectHeadings(*doc);
    // The lists differ in collapsed state and top row at this point. Neither counts as a
    // difference between headings.
    EXPECT_TRUE(SameHeadings(list, renamed));
    // The old list saw heading 0 under another text.
    list.items[0].Text = L"Preface";
    // Both forms of the text are changed, so the old item is consistently another heading.
    list.items[0].RawText = "Preface";
    EXPECT_FALSE(SameHeadings(list, renamed));
    // The state goes from the second list into the first. Heading 0 finds no match and stays
    // expanded, while heading 1 and the scroll position are still taken over.
    TakeOverMapState(renamed, list);
    EXPECT_FALSE(renamed.items[0].Collapsed) << "renamed";
    EXPECT_TRUE(renamed.items[1].Collapsed);
    EXPECT_EQ(renamed.TopIndex, 1);
}

// After each edit the refreshed list shows what a list read afresh would, and only a heading whose own text
// changed is measured again (the others keep their widths).
TEST_F(DocMapDocTest, ARefreshAfterAnEditShowsWhatAFreshListWouldAndMeasuresOnlyTheChangedHeading) {
    Add("Alpha{2}", stMain, Heading(0));
    Add("body{2}");
    Add("Beta{2}", stMain, Heading(1));
    Add("Gamma{2}", stMain, Heading(0));
    const auto setText = [&](int32_t p, const std::string& text) {
        // The new content is put together in a paragraph outside the document, with its own
        // paragraph end, and then handed to the real one as data and length.
        TPar line(nullptr);
        line.AppendText(text);
        line.AppendParEnd();
        TPar* par = doc->GetPar(p);
        par->SetContent(line.Content.Data(), line.Content.Length());
        par->ContentChanged();
    };
    struct TCase {
        const char* name;
        std::function<void()> edit;
        // These are positions in the list after the edit, not before it.
        std::vector<int32_t> remeasured;  // items whose width is unknown afterwards
    };
    // The edits build on each other, so their order matters. The list starts with paragraphs 0, 2
    // and 3; the third edit inserts paragraph 1 as item 1, and the last removes paragraph 0 from
    // the front.
    const TCase cases[] = {
        {"a heading renamed", [&] { setText(2, "Better"); }, {1}},
        {"a heading's level changed", [&] { doc->GetPar(3)->Format.OutlineLevel = 2; }, {}},
        {"body text made a heading", [&] { doc->GetPar(1)->Format.OutlineLevel = 1; }, {1}},
        {"a heading made body text", [&] { doc->GetPar(0)->Format.OutlineLevel = kBodyTextLevel; }, {}},
    };
    TDocMapItems list;
    RefreshMapHeadings(*doc, list);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.WidthFontSize = 2;
        // Each width carries its paragraph number, which these edits never change. A width left at
        // a list position instead of moving with its heading would show: paragraph 2 goes from
        // item 1 to item 2 and must still have 102.
        for (size_t i = 0; i < list.items.size(); ++i) list.items[i].Width = 100 + list.items[i].ParIndex;
        c.edit();
        EXPECT_TRUE(RefreshMapHeadings(*doc, list));
        const TDocMapItems fresh = CollectHeadings(*doc);
        ASSERT_EQ(list.Count(), fresh.Count());
        for (size_t i = 0; i < fresh.items.size(); ++i) {
            EXPECT_EQ(list.items[i].Text, fresh.items[i].Text) << i;
            EXPECT_EQ(list.items[i].Level, fresh.items[i].Level) << i;
            EXPECT_EQ(list.items[i].ParIndex, fresh.items[i].ParIndex) << i;
            const bool remeasured = std::find(c.remeasured.begin(), c.remeasured.end(), static_cast<int32_t>(i)) !=
                                    c.remeasured.end();
            // A width of -1 means not measured yet.
            EXPECT_EQ(list.items[i].Width, remeasured ? -1 : 100 + list.items[i].ParIndex) << i;
        }
        EXPECT_EQ(list.WidthFontSize, 2);
        EXPECT_FALSE(RefreshMapHeadings(*doc, list)) << "nothing more to read";
    }
}

// A document of 20,000 headings, every level in reverse order (9, 8, ... 1, then 9 again) and every thousandth one
// empty: each is listed, the empty ones marked, and collapsing a first-level heading hides the eight deeper ones
// after it, its collapsed self becoming current for a caret among them.
TEST_F(DocMapDocTest, TwentyThousandHeadingsInReverseLevelOrderAreListedAndCollapse) {
    constexpr int32_t kCount = 20000;
    // The level is 8 - i % 9, so item 8 gets level 0 and item 9 starts again at 8. Items 0, 1000,
    // 2000 and so on get no text.
    for (int32_t i = 0; i < kCount; ++i)
        Add((i % 1000 == 0 ? std::string() : "H" + std::to_string(i)) + "{2}", stMain,
            Heading(static_cast<int8_t>(8 - i % 9)));
    TDocMapItems list;
    ASSERT_TRUE(RefreshMapHeadings(*doc, list));
    ASSERT_EQ(list.Count(), kCount);
    EXPECT_EQ(list.items[1000].Text, L"_textless heading_");
    EXPECT_EQ(list.items[1001].Text, L"H1001");
    EXPECT_EQ(list.items[8].Level, 0);
    EXPECT_EQ(list.items[9].Level, 8);
    std::vector<int32_t> rows;
    RebuildMapRows(list, 12, 8, rows);
    EXPECT_EQ(rows.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(list.Current, 12);
    // Item 12 has level 5, and items 9 to 11 before it are deeper, so item 8 is its only ancestor.
    // The next level-1 heading is item 17, which ends the hidden range.
    list.items[8].Collapsed = true;
    RebuildMapRows(list, 12, 8, rows);
    EXPECT_EQ(rows.size(), static_cast<size_t>(kCount - 8)) << "headings 9 to 16 lie under it";
    EXPECT_EQ(list.Current, 8);
    EXPECT_FALSE(RefreshMapHeadings(*doc, list)) << "nothing changed: the list stays";
    EXPECT_TRUE(list.items[8].Collapsed);
}

// The board's refresh keeps the list while only body text changes, and rebuilds it, keeping what the user
// collapsed, when a heading changes.
TEST_F(DocMapDocTest, RefreshKeepsTheListUntilAHeadingChanges) {
    Add("One{2}", stMain, Heading(0));
    Add("body{2}");
    Add("Two{2}", stMain, Heading(1));
    Add("Three{2}", stMain, Heading(0));
    TDocMapItems list;
    EXPECT_TRUE(RefreshMapHeadings(*doc, list));
    ASSERT_EQ(list.Count(), 3);
    list.items[0].Collapsed = true;
    EXPECT_FALSE(RefreshMapHeadings(*doc, list));
    EXPECT_TRUE(list.items[0].Collapsed);
    doc->GetPar(1)->Format.OutlineLevel = 2;
    EXPECT_TRUE(RefreshMapHeadings(*doc, list));
    // Count covers the items, not the rows: the new heading lies under the collapsed first one and
    // is still counted.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.items[1].Text, L"body");
    EXPECT_TRUE(list.items[0].Collapsed) << "the unchanged heading keeps its state";
    doc->GetPar(1)->Format.OutlineLevel = kBodyTextLevel;
    doc->GetPar(2)->Format.OutlineLevel = kBodyTextLevel;
    doc->GetPar(3)->Format.OutlineLevel = kBodyTextLevel;
    doc->GetPar(0)->Format.OutlineLevel = kBodyTextLevel;
    EXPECT_TRUE(RefreshMapHeadings(*doc, list));
    EXPECT_EQ(list.Count(), 0);
    // An empty list that matches a document without headings is up to date, and must not be taken
    // for one that was never filled.
    EXPECT_FALSE(RefreshMapHeadings(*doc, list));
}

// The map trusts a heading it read while nothing wrote to it since, and reads no text to know that; each way a
// heading's text or number changes must still reach the map: typing, its undo and redo, and a renumbering that
// leaves the heading's own text alone.
TEST_F(DocMapDocTest, EveryWayAHeadingChangesReachesTheRefreshedMap) {
    doc->SetStateFlag(sfHeadless, false);  // a headless document keeps no undo list
    auto* numbers = new TAutoList;
    // The null character is the place where the level's number goes, giving "1." here. It is added
    // by count because a plain literal would end at it.
    numbers->Levels[0].LevelText = std::wstring(1, L'\0') + L".";
    numbers->Levels[0].Follow = 1;
    doc->AutoLists.Add(numbers);
    TParFormatRec numbered = Heading(0);
    numbered.AutoList = static_cast<int32_t>(numbers->Handle());
    Add("Alpha{2}", stMain, numbered);
    Add("body{2}");
    Add("Beta{2}", stMain, Heading(1));
    // The paragraphs have to exist before their numbers can be worked out, and the first refresh
    // below already expects "1. Alpha".
    doc->RenumberLists();
    const auto type = [&](int32_t par, int32_t at, const std::string& typed) {
        doc->MoveCaretTo(par, at, 0, 0);
        TMemory text;
        text.AppendString(typed);
        int32_t flags = 0;
        // The operation gets its arguments as pointers to these locals, which stay alive until the
        // call returns.
        void* const items[] = {&text, &flags};
        doc->ExecuteOperation(eoTypeText, MakeOperationArgs(items));
    };
    struct TCase {
        const char* name;
        std::function<void()> edit;
        const wchar_t* first;
        const wchar_t* second;
    };
    // Each edit starts from the state the one before left. The fourth first undoes the redone
    // "zz", so its Z lands in front of "Beta" and not "Bezzta".
    const TCase cases[] = {
        {"typing into a heading", [&] { type(2, 2, "zz"); }, L"1. Alpha", L"Bezzta"},
        {"its undo", [&] { doc->Undo(true); }, L"1. Alpha", L"Beta"},
        {"its redo", [&] { doc->Redo(); }, L"1. Alpha", L"Bezzta"},
        {"undone, then a letter typed at its start", [&] { doc->Undo(true); type(2, 0, "Z"); }, L"1. Alpha", L"ZBeta"},
        {"the list renumbered from 5",
         [&] {
             // This changes only the list, not a paragraph; the new number reaches heading 0
             // through the renumbering on the next line.
             numbers->Levels[0].StartNumber = 5;
             doc->RenumberLists();
         },
         L"5. Alpha", L"ZBeta"},
    };
    TDocMapItems list;
    RefreshMapHeadings(*doc, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.items[0].Text, L"1. Alpha");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit();
        EXPECT_TRUE(RefreshMapHeadings(*doc, list));
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.items[0].Text, c.first);
        EXPECT_EQ(list.items[1].Text, c.second);
        // Reading the list afresh separates the two ways to fail: a wrong text here lies in the
        // document or its reading, a wrong one only above lies in the refresh.
        const TDocMapItems fresh = CollectHeadings(*doc);
        EXPECT_EQ(fresh.items[0].Text, c.first);
        EXPECT_EQ(fresh.items[1].Text, c.second);
        EXPECT_FALSE(RefreshMapHeadings(*doc, list)) << "nothing more to read";
    }
}

}  // namespace
