// The Tabs dialog from its resource, driven by clicks, list choices and positions typed into the nested
// "Tab position" dialog: the stops and interval handed back, the 50-stop limit, an empty position refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/EditTabsForm.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/RecordedBoxes.h"
#include "document/formatting/TabTable.h"
#include "foundation/FormatRec.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"

namespace edittabsformtest {

namespace {

using D = TModalDriver;

// A reference, not a copy: texts recorded while a dialog runs appear here at once, and clearing it
// empties the recorder's own list.
std::vector<std::string>& gBoxes = TRecordedBoxes::texts;

// Packs each stop's position, kind and leader into one integer and asks the table manager for the
// index of that list. StopsOf is the way back.
int TableOf(const std::vector<TTabStop>& stops) {
    // Index 0 stands for "no stops", so an empty list never reaches the table manager.
    if (stops.empty()) return 0;
    TList list;
    for (const TTabStop& s : stops) list.Add(TList::FromInt(PackTabStop(s.position, s.kind, s.leader)));
    return TabManager().GetTableIndex(list);
}

// Unpacks a table into stops. Index 0 and an index without a table both give an empty list, which
// is why a caller that cares about the difference must look at the index itself.
std::vector<TTabStop> StopsOf(int index) {
    std::vector<TTabStop> out;
    if (const TTabTable* table = TabManager().GetTable(index); table && index != 0)
        for (int i = 0; i < table->Count(); ++i) out.push_back(UnpackTabStop(table->IntAt(i)));
    return out;
}

// Flattens stops to position/kind/leader groups, so that one string comparison covers order, count
// and all three fields, and a failure prints readable values.
std::string Text(const std::vector<TTabStop>& stops) {
    std::string s;
    for (const TTabStop& t : stops)
        s += std::to_string(t.position) + "/" + std::to_string(t.kind) + "/" + std::to_string(t.leader) + " ";
    return s;
}

// Picks a line of the stop list the way a click reports it to the dialog.
D::TStep PickStop(int item) {
    // The step runs later, inside the dialog's modal loop, so the item number is captured by
    // value.
    return [item](HWND d) {
        HWND list = D::Control(d, "TabStopLstBx");
        SendMessageA(list, LB_SETCURSEL, item, 0);
        // LB_SETCURSEL moves the selection without notifying the parent. Without this hand-sent
        // LBN_SELCHANGE the dialog would go on working with the stop selected before.
        SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
}

// The nested dialog: a position typed, then OK.
std::vector<D::TStep> EnterPosition(const char* button, const char* position) {
    // The opening click goes through PostClickOn because the nested dialog runs its own modal
    // loop: a click that waited for its handler would hold back the steps meant for that dialog.
    // Those are wrapped in Within, with its caption.
    return {D::PostClickOn(button), D::Within("Tab position", D::TypeInto("TabStopUpDnEdt", position)),
            D::Within("Tab position", D::ClickOn("OK"))};
}

std::vector<D::TStep> Then(std::vector<D::TStep> a, std::vector<D::TStep> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class EditTabsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The typed positions, the listed texts and the range message in these tests are all in
        // inches, so the unit must be fixed before a dialog opens.
        Options().measurementUnit = muInches;
        gBoxes.clear();
    }
    // Shows the dialog modally with the steps queued and returns whether it was accepted: true
    // after OK, false after Cancel. The record is changed in place.
    bool Run(TTabsRec& rec, std::vector<D::TStep> steps, bool hideDefault = false) {
        // The driver has to exist before the dialog is shown, since the call below returns only
        // once the dialog has closed.
        D driver("Tabs", std::move(steps));
        const bool ok = ShowTabsDialog(rec, kUndefined, hideDefault);
        // Catches a dialog that closed before the last step ran; the results would otherwise be
        // judged on a half-played script.
        EXPECT_TRUE(driver.Finished());
        return ok;
    }
    TOptionsScope options_;
    TRecordedBoxes boxes_;
};

}  // namespace

// Each case interns its starting stops, plays the steps and compares the table handed back.
// Positions are stored at 1440 to the inch: "1" gives 1440, "2" gives 2880 and an interval of
// "0.75" gives 1080.
TEST_F(EditTabsFormTest, StopsEditedThroughTheDialogComeBackAsATable) {
    struct Case {
        const char* name;
        std::vector<TTabStop> before;
        std::vector<D::TStep> steps;
        std::vector<TTabStop> after;
        int32_t defaultTab;
    };
    const Case cases[] = {
        {"a new stop at 1 in", {}, Then(EnterPosition("&Add...", "1"), {D::ClickOn("OK")}), {{1440, tkLeft, 0}}, 720},
        {"adding where a stop is only selects it",
         {{720, tkCenter, 1}, {1440, tkLeft, 0}},
         Then(EnterPosition("&Add...", "1"), {D::ClickOn("&right"), D::ClickOn("OK")}),
         {{720, tkCenter, 1}, {1440, tkRight, 0}},
         720},
        {"a centre stop with dots moved keeps both",
         {{720, tkCenter, 1}},
         Then(EnterPosition("&Modify...", "2"), {D::ClickOn("OK")}),
         {{2880, tkCenter, 1}},
         720},
        {"bar then left gives the leader back",
         {{360, tkLeft, 0}, {720, tkLeft, 1}},
         {PickStop(1), D::ClickOn("&bar"), D::ClickOn("&left"), D::ClickOn("OK")},
         {{360, tkLeft, 0}, {720, tkLeft, 1}},
         720},
        {"hyphens on the second stop",
         {{360, tkLeft, 0}, {720, tkLeft, 0}},
         {PickStop(1), D::ClickOn("&3 ----------"), D::ClickOn("OK")},
         {{360, tkLeft, 0}, {720, tkLeft, 2}},
         720},
        {"the last stop deleted", {{720, tkRight, 3}}, {D::ClickOn("&Delete"), D::ClickOn("OK")}, {}, 720},
        {"a default interval of 0.75 in",
         {},
         {D::TypeInto("DefTabStopUpDnEdt", "0.75"), D::ClickOn("OK")},
         {},
         1080},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, not once per case, so the recorder is emptied here.
        gBoxes.clear();
        TTabsRec rec{.defaultTab = 720, .tableIndex = TableOf(c.before)};
        EXPECT_TRUE(Run(rec, c.steps)) << c.name;
        EXPECT_EQ(Text(StopsOf(rec.tableIndex)), Text(c.after)) << c.name;
        // StopsOf also returns nothing for an unknown index, so the text comparison alone would
        // not prove that the index went back to 0.
        if (c.after.empty()) EXPECT_EQ(rec.tableIndex, 0) << c.name;
        EXPECT_EQ(rec.defaultTab, c.defaultTab) << c.name;
        EXPECT_TRUE(gBoxes.empty()) << c.name;
    }
}

TEST_F(EditTabsFormTest, TheListShowsPositionsAndAnEmptyListDisablesTheButtons) {
    TTabsRec rec{.defaultTab = 720, .tableIndex = TableOf({{720, tkCenter, 1}, {2160, tkBar, 0}})};
    std::vector<std::string> lines;
    std::vector<bool> states;  // enabled, checked of centre, dots, then of left, none after the delete
    // Appends two values per control, enabled then checked, so the order of the names fixes the
    // layout of the expected list below.
    auto look = [&](HWND d, std::vector<const char*> names) {
        for (const char* name : names) {
            HWND b = D::Control(d, name);
            states.push_back(IsWindowEnabled(b));
            states.push_back(SendMessageA(b, BM_GETCHECK, 0, 0) == BST_CHECKED);
        }
    };
    // The first look comes before any pick and so shows the stop selected on opening. Two deletes
    // then empty the two-stop list, and Cancel makes the result false.
    EXPECT_FALSE(Run(rec, {[&](HWND d) {
                               HWND list = D::Control(d, "TabStopLstBx");
                               for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
                                   char text[64] = {};
                                   SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                                   lines.push_back(text);
                               }
                               look(d, {"CenterAlignRadBtn", "DotsLeaderRadBtn"});
                           },
                           PickStop(1), [&](HWND d) { look(d, {"BarAlignRadBtn", "NoneLeaderRadBtn"}); },
                           D::ClickOn("&Delete"), D::ClickOn("&Delete"),
                           [&](HWND d) {
                               look(d, {"LeftAlignRadBtn", "NoneLeaderRadBtn"});
                               states.push_back(IsWindowEnabled(D::Control(d, "EditTabStopBtn")));
                           },
                           D::ClickOn("Cancel")}));
    EXPECT_EQ(lines, (std::vector<std::string>{"0.5\"", "1.5\""}));
    // Three looks at two buttons with two values each, plus the enabled state of the edit button:
    // 13 entries.
    EXPECT_EQ(states, (std::vector<bool>{true, true, true, true,     // centre with dots
                                         true, true, false, false,   // a bar stop: no leader
                                         false, false, false, false, // nothing left
                                         false}));
    EXPECT_EQ(Text(StopsOf(rec.tableIndex)), Text({{720, tkCenter, 1}, {2160, tkBar, 0}}));  // Cancel
}

TEST_F(EditTabsFormTest, TheFiftyFirstStopAndAnEmptyPositionAreRefused) {
    std::vector<TTabStop> fifty;
    // Distinct positions 100, 200, 300 and so on fill the list exactly to its limit, so the next
    // Add is the first one over it.
    for (int i = 1; i <= kMaxTabStops; ++i) fifty.push_back({i * 100, tkLeft, 0});
    TTabsRec rec{.defaultTab = 720, .tableIndex = TableOf(fifty)};
    const TTabsRec before = rec;
    EXPECT_FALSE(Run(rec, {D::ClickOn("&Add..."), D::ClickOn("Cancel")}));
    EXPECT_EQ(gBoxes, (std::vector<std::string>{"Too many tab stops."}));
    EXPECT_EQ(rec.tableIndex, before.tableIndex);

    gBoxes.clear();
    rec = TTabsRec{.defaultTab = 720, .tableIndex = 0};
    // OK on the empty position records the first box and leaves the nested dialog open; 23 inches,
    // over the 22 inch limit, records the second. Cancel then returns to the Tabs dialog, whose
    // own OK still succeeds with no stop added.
    EXPECT_TRUE(Run(rec, {D::PostClickOn("&Add..."), D::Within("Tab position", D::ClickOn("OK")),
                          D::Within("Tab position", D::TypeInto("TabStopUpDnEdt", "23")),
                          D::Within("Tab position", D::ClickOn("OK")),
                          D::Within("Tab position", D::ClickOn("Cancel")), D::ClickOn("OK")}));
    // An assertion that stops the test, because the next line reads the second element.
    ASSERT_EQ(gBoxes.size(), 2u);
    EXPECT_EQ(gBoxes[1], "The number must be between 0.01\" and 22\".");
    EXPECT_EQ(rec.tableIndex, 0);  // the position dialog was cancelled
}

TEST_F(EditTabsFormTest, HiddenIntervalIsNeitherShownNorChanged) {
    TTabsRec rec{.defaultTab = 500, .tableIndex = 0};
    // Starts as the opposite of the expected value, so a step that never ran cannot pass for a
    // hidden edit.
    bool visible = true;
    EXPECT_TRUE(Run(rec,
                    {[&](HWND d) { visible = IsWindowVisible(D::Control(d, "DefTabStopUpDnEdt")); },
                     D::ClickOn("OK")},
                    true));
    EXPECT_FALSE(visible);
    EXPECT_EQ(rec.defaultTab, 500);
}

}  // namespace edittabsformtest
