// Menus bound to commands, without windows: binding's captions and click handlers, the refresh rules read from a
// snapshot of facts, accelerator clashes and the click path with its pop-up flag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/menus/MenuBinding.h"
#include "foundation/Seam.h"
#include "framework/menus/Menu.h"

namespace menubindingtest {

namespace {

using TBindingScope = TSeamScope<TMenuBindingServices>;

// The two lists grow together in Execute: entry i of gPopupFlagDuringRun is the state of the
// pop-up flag while command gExecuted[i] ran.
std::vector<int32_t> gExecuted;
std::vector<bool> gPopupFlagDuringRun;
bool gPopupFlag = false;

// An empty text means that the command has no hot key. The range from 90100 to 90120 covers the
// numbered window items as well as "O&ther...", so a numbered item without a key in its caption
// was left out by the binding and not by this answer.
std::string HotKey(int32_t id) {
    if (id == 180) return "Ctrl+S";
    if (id >= 90100 && id <= 90120) return "Ctrl+F6";
    return "";
}
void Execute(int32_t id) {
    gExecuted.push_back(id);
    // The flag is sampled here, inside the command, because by the time Click returns it has been
    // cleared again.
    gPopupFlagDuringRun.push_back(gPopupFlag);
}
void SetPopupFlag(bool on) {
    gPopupFlag = on;
}

TMenuItem* NewItem(TComponent* owner, const std::string& caption, int32_t tag = 0) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    item->SetTag(tag);
    return item;
}

class MenuBindingTest : public testing::Test {
protected:
    // Only three services are set. Tests that need isEnabled copy the installed answers, add it
    // and install the result in a scope of their own.
    void SetUp() override {
        gExecuted.clear();
        gPopupFlagDuringRun.clear();
        gPopupFlag = false;
        TMenuBindingServices s;
        s.hotKeyText = HotKey;
        s.execute = Execute;
        s.setPopupCommand = SetPopupFlag;
        scope_ = std::make_unique<TBindingScope>(s);
    }
    void TearDown() override { scope_.reset(); }
    // Reads the top level only; captions inside sub-menus are not included.
    std::vector<std::string> Captions(TMenu& menu) const {
        std::vector<std::string> out;
        TMenuItem* root = menu.Items();
        for (int i = 0; i < root->GetCount(); ++i) out.push_back(root->GetItem(i)->Caption());
        return out;
    }

private:
    std::unique_ptr<TBindingScope> scope_;
};

TEST_F(MenuBindingTest, BindingTwiceGivesTheSameCaptions) {
    TPopupMenu menu(nullptr);
    // The key after the tab is out of date on purpose: binding must replace "Ctrl+Q" with
    // "Ctrl+S", and the second binding must not append another one.
    menu.Items()->Add(NewItem(&menu, "&Save\tCtrl+Q", 180));
    menu.Items()->Add(NewItem(&menu, "&Open...", 120));
    menu.Items()->Add(NewItem(&menu, "Plain text", 0));
    BindMenu(&menu);
    const std::vector<std::string> once = Captions(menu);
    EXPECT_EQ((std::vector<std::string>{"&Save\tCtrl+S", "&Open...", "Plain text"}), once);
    BindMenu(&menu);
    EXPECT_EQ(once, Captions(menu));
}

TEST_F(MenuBindingTest, NumberedWindowItemsShowNoHotKey) {
    // Nine identifiers, one for each numbered window. The text after the tab is cut off and
    // nothing takes its place, although HotKey answers "Ctrl+F6" for each of them.
    for (int32_t id = 90105; id <= 90113; ++id) {
        TPopupMenu menu(nullptr);
        menu.Items()->Add(NewItem(&menu, "&1 Report.rtf\told", id));
        BindMenu(&menu);
        EXPECT_EQ("&1 Report.rtf", menu.Items()->GetItem(0)->Caption()) << id;
    }
    TPopupMenu menu(nullptr);
    menu.Items()->Add(NewItem(&menu, "O&ther...", 90100));
    BindMenu(&menu);
    EXPECT_EQ("O&ther...\tCtrl+F6", menu.Items()->GetItem(0)->Caption()) << "the other items keep theirs";
}

TEST_F(MenuBindingTest, AnItemsOwnClickHandlerIsKept) {
    TPopupMenu menu(nullptr);
    TMenuItem* own = NewItem(&menu, "Own", 500);
    int ownClicks = 0;
    // The counter is captured by reference, so it must outlive the item's last click. A handler
    // set before BindMenu stays, which is why command 500 never reaches gExecuted.
    own->OnClick = [&](TObject*) { ++ownClicks; };
    TMenuItem* plain = NewItem(&menu, "Plain", 501);
    menu.Items()->Add(own);
    menu.Items()->Add(plain);
    BindMenu(&menu);
    own->Click();
    plain->Click();
    EXPECT_EQ(1, ownClicks);
    EXPECT_EQ(std::vector<int32_t>{501}, gExecuted);
}

// Whether the flag is set depends on the kind of menu the item belongs to. The main menu's item
// sits one level down, so this also shows that binding reaches sub-menus.
TEST_F(MenuBindingTest, APopupClickRunsWithThePopupFlagAndClearsIt) {
    TPopupMenu popup(nullptr);
    TMainMenu main(nullptr);
    TMenuItem* inPopup = NewItem(&popup, "Cut", 3420);
    TMenuItem* top = NewItem(&main, "&Edit");
    TMenuItem* inMain = NewItem(&main, "Copy", 3340);
    popup.Items()->Add(inPopup);
    main.Items()->Add(top);
    top->Add(inMain);
    BindMenu(&popup);
    BindMenu(&main);
    inPopup->Click();
    inMain->Click();
    EXPECT_EQ((std::vector<int32_t>{3420, 3340}), gExecuted);
    EXPECT_EQ((std::vector<bool>{true, false}), gPopupFlagDuringRun);
    // Checked apart from the recorded values: a flag left on would make the next command look as
    // if it came from a pop-up.
    EXPECT_FALSE(gPopupFlag);
}

TEST_F(MenuBindingTest, AcceleratorsOfCaptions) {
    // A pair of ampersands is one literal character and is skipped as a pair: in "&&&x" the first
    // two make the pair and the third marks x, giving 'X'. An ampersand at the very end marks
    // nothing. The letter is returned in upper case.
    const struct {
        const char* caption;
        char accelerator;
    } cases[] = {{"&File", 'F'}, {"F&ormat", 'O'}, {"Save && Close", 0}, {"A&&B &c", 'C'},
                 {"Trailing&", 0}, {"", 0}, {"&&&x", 'X'}};
    for (const auto& c : cases) EXPECT_EQ(c.accelerator, AcceleratorOf(c.caption)) << c.caption;
}

TEST_F(MenuBindingTest, AClashingAcceleratorMovesToTheFirstUnusedLetter) {
    // The later item of a clash gives way. In "&Format" F is taken, so the first free letter is o.
    // In "&Fox" o is wanted by the "&Of" that follows, which leaves x. In the second "&Ab" both
    // letters are taken by its siblings, so the ampersand is dropped.
    const struct {
        std::vector<std::string> captions;
        std::vector<std::string> expected;
    } cases[] = {
        {{"&File", "&Edit", "&Format"}, {"&File", "&Edit", "F&ormat"}},
        {{"&File", "&Fox", "&Of"}, {"&File", "Fo&x", "&Of"}},         // it avoids the siblings after it too
        {{"&Ab", "&Ba", "&Ab"}, {"&Ab", "&Ba", "Ab"}},                  // no free letter: no accelerator
        {{"&File", "Save && Close"}, {"&File", "Save && Close"}},      // no accelerator, nothing to move
        {{"&File", "&F && G"}, {"&File", "F && &G"}},                   // a literal ampersand is passed over
    };
    for (const auto& c : cases) {
        TMainMenu menu(nullptr);
        // The items have tag 0, so no command changes their captions and the accelerators are the
        // only thing that can move.
        for (const std::string& caption : c.captions) menu.Items()->Add(NewItem(&menu, caption));
        UpdateMenuCommands(&menu);
        EXPECT_EQ(c.expected, Captions(menu)) << c.captions[1];
    }
}

TEST_F(MenuBindingTest, CountedCaptions) {
    // For pictures, one is the singular without a number, while zero takes the plural with "(0)".
    // The footnote caption shows no number at all and turns plural only from two.
    const struct {
        int32_t id;
        int32_t count;
        const char* expected;
    } cases[] = {
        {150200, 0, "Pic&tures (0)"}, {150200, 1, "Pic&ture"}, {150200, 3, "Pic&tures (3)"},
        {150222, 2, "&Hyperlinks (2)"}, {150350, 1, "Heading"},
        {5063, 0, "&Delete Footnote"}, {5063, 1, "&Delete Footnote"}, {5063, 2, "&Delete Footnotes"},
    };
    for (const auto& c : cases) {
        TPopupMenu menu(nullptr);
        TMenuItem* item = NewItem(&menu, "resource caption", c.id);
        menu.Items()->Add(item);
        TMenuFacts facts;
        // All four counts get the same value, because the item's identifier decides which of them
        // is read.
        facts.pictures = facts.hyperlinks = facts.headings = facts.footnotes = c.count;
        UpdateMenuItemState(item, facts, false);
        EXPECT_EQ(c.expected, item->Caption()) << c.id << " with " << c.count;
    }
}

TEST_F(MenuBindingTest, TheDefaultNewDocumentFormatIsBoldOnlyInPopups) {
    for (const bool main : {false, true}) {
        TPopupMenu menu(nullptr);
        std::vector<TMenuItem*> items;
        for (int32_t id : {1000, 1001, 1002}) {
            items.push_back(NewItem(&menu, "format", id));
            menu.Items()->Add(items.back());
        }
        TMenuFacts facts;
        // Format 1 belongs to command 1001, the second of the three items, so only that one may be
        // bold, and only when the last argument says the menu is not the main one.
        facts.defaultDocFormat = 1;
        for (TMenuItem* item : items) UpdateMenuItemState(item, facts, main);
        EXPECT_EQ((std::vector<bool>{false, !main, false}),
                  (std::vector<bool>{items[0]->Default(), items[1]->Default(), items[2]->Default()}))
            << (main ? "main menu" : "pop-up");
    }
}

TEST_F(MenuBindingTest, SideBySideCaptionFollowsTheOpenDocuments) {
    // The other document is named only when exactly two are open, since with three there is no
    // single other one. When the two are already side by side, the caption offers to close the
    // view instead.
    const struct {
        int32_t open;
        bool sideBySide;
        const char* expected;
    } cases[] = {{1, false, "View Side by Side With ..."}, {3, false, "View Side by Side With ..."},
                 {2, false, "View Side by Side With \"R&&D.rtf\""}, {2, true, "Close Side by Side"}};
    for (const auto& c : cases) {
        TPopupMenu menu(nullptr);
        TMenuItem* item = NewItem(&menu, "x", 90400);
        menu.Items()->Add(item);
        TMenuFacts facts;
        facts.openDocs = c.open;
        facts.sideBySide = c.sideBySide;
        facts.otherDocName = "R&D.rtf";
        UpdateMenuItemState(item, facts, false);
        EXPECT_EQ(c.expected, item->Caption()) << c.open;
    }
}

TEST_F(MenuBindingTest, ListMarkersStayHiddenAndDisabledItemsFollowTheManager) {
    TPopupMenu menu(nullptr);
    TMenuItem* marker = NewItem(&menu, "-", 1300);
    TMenuItem* paste = NewItem(&menu, "kind", 3382);
    menu.Items()->Add(marker);
    menu.Items()->Add(paste);
    // Starts from the installed answers so that the fixture's functions stay in force and only
    // isEnabled changes, for the length of this test.
    TMenuBindingServices s = Answers<TMenuBindingServices>();
    s.isEnabled = [](int32_t id) { return id != 3382; };
    TBindingScope scope(s);
    UpdateMenuCommands(&menu);
    EXPECT_FALSE(marker->Visible());
    EXPECT_FALSE(paste->Enabled());
    EXPECT_FALSE(paste->Visible()) << "a table paste kind shows only when it can run";
}

}  // namespace

namespace {

TEST_F(MenuBindingTest, UndoNamesTheOperationWithItsAmpersandsDoubled) {
    const struct {
        bool enabled;
        const char* expected;
    } cases[] = {{true, "&Undo cut && paste"}, {false, "&Undo"}};
    for (const auto& c : cases) {
        TMenuBindingServices s = Answers<TMenuBindingServices>();
        // Lambdas without captures convert to plain function pointers, which gives both branches
        // one common type. For the same reason the case's value cannot be captured inside a single
        // lambda.
        s.isEnabled = c.enabled ? [](int32_t) { return true; } : [](int32_t) { return false; };
        TBindingScope scope(s);
        TPopupMenu menu(nullptr);
        TMenuItem* undo = NewItem(&menu, "&Undo", 3840);
        menu.Items()->Add(undo);
        TMenuFacts facts;
        // The ampersand has to be doubled when the name goes into the caption. While undo is
        // disabled the name is left out, even though the facts still carry it.
        facts.undoName = "cut & paste";
        UpdateMenuItemState(undo, facts, false);
        EXPECT_EQ(c.expected, undo->Caption());
        EXPECT_EQ(c.enabled, undo->Enabled());
    }
}

TEST_F(MenuBindingTest, TheCellAlignmentGridChecksTheCommonAlignment) {
    TPopupMenu menu(nullptr);
    std::vector<TMenuItem*> grid;
    // The identifiers run row by row, so grid[i] has identifier 16120 + i and stands for row i / 3
    // and column i % 3.
    for (int32_t id = 16120; id <= 16128; ++id) {
        grid.push_back(NewItem(&menu, "cell", id));
        menu.Items()->Add(grid.back());
    }
    const struct {
        int32_t vertical, horizontal;
        int checked;  // -1: none
    } cases[] = {{1, 2, 5}, {0, 0, 0}, {static_cast<int32_t>(0x80000000u), 1, -1}, {-1, -1, -1}};
    // The checked item is vertical * 3 + horizontal: 1 and 2 give 1 * 3 + 2 = 5. A vertical value
    // outside 0 to 2 checks nothing, even when the horizontal one is valid, as in the third case.
    for (const auto& c : cases) {
        TMenuFacts facts;
        facts.cellVertical = c.vertical;
        facts.cellHorizontal = c.horizontal;
        for (TMenuItem* item : grid) UpdateMenuItemState(item, facts, false);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(i == c.checked, grid[i]->Checked()) << c.vertical << "," << c.horizontal << " item " << i;
            EXPECT_EQ("", grid[i]->Caption());
            // The conditional binds more loosely than the two comparisons, so this expects 2 for
            // items 1 and 2 and 0 for the rest.
            EXPECT_EQ(i == 1 || i == 2 ? 2 : 0, grid[i]->Break()) << i;
        }
    }
}

}  // namespace

}  // namespace menubindingtest
