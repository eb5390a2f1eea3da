// Paragraph commands: the change rules and list toggles without windows, then the commands on a real document.
#include "commands/procedures/ProceduresHooks.h"
#include "commands/executors/ParagraphCommands.h"

#include "commands/FormatCommandsTestSupport.h"
#include "dialogs/format/BorderFormSteps.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/PickColor.h"
#include "foundation/CommandIds.h"
#include "document/lists/AutoList.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/formatting/BorderSet.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/TabTable.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"

using fmtcmdtest::FormatCommandFixture;

namespace {
// Starts from the wholly undefined format, so just the listed properties carry a value. An
// undefined property stands for two things in these tests: a mixed value when the format describes
// a selection, and "leave alone" when it describes a change. Par({{2, 240}, {3, 1}}) therefore
// defines properties 2 and 3 and nothing else, and Par({}) defines nothing.
TParFormatRec Par(std::initializer_list<std::pair<int, int32_t>> props) {
    TParFormatRec f = UndefinedParFormat;
    for (auto [prop, value] : props) SetParProp(f, prop, value);
    return f;
}
}  // namespace

// The rule turns a command id, the format in force and the brush flag into a set of property
// changes, with no document involved. A case checks just the properties it lists; a value written
// to another property would go unnoticed here.
TEST(ParagraphChangeRule, EachCommandFromTheCurrentFormatWithAndWithoutTheBrush) {
    struct Case {
        int32_t id;
        TParFormatRec current;
        bool brush;
        std::vector<std::pair<int, int32_t>> expected;  // kUndefined: the property is removed
    };
    // The brush matters when the current format already has what the command sets. 9081 with
    // property 5 at 1 writes 1 again without the brush and removes the property with it. 9180 with
    // the brush removes 2 and 3 when both match (240 and 1), yet writes both when 3 is 0. The
    // spacing toggles go off from exactly 240: 9240 turns 240 into 0 but 120 into 240, and 9246
    // needs both sides at 240 before it clears them. 9170 clears a positive indent and gives 720
    // for zero or a negative one.
    const Case cases[] = {
        {9081, Par({{5, 0}}), false, {{5, 1}}},
        {9081, Par({{5, 1}}), true, {{5, kUndefined}}},        // the brush drops centred alignment
        {9081, Par({{5, 1}}), false, {{5, 1}}},
        {9083, Par({{5, 1}}), true, {{5, 3}}},
        {9200, Par({{2, 240}, {3, 1}}), false, {{2, 360}, {3, 1}}},
        {9180, Par({{2, 240}, {3, 1}}), true, {{2, kUndefined}, {3, kUndefined}}},
        {9180, Par({{2, 240}, {3, 0}}), true, {{2, 240}, {3, 1}}},
        {9270, Par({}), false, {{6, 1}}},                      // mixed: all kept with the next
        {9270, Par({{6, 1}}), false, {{6, 0}}},
        {9272, Par({{8, 0}}), true, {{8, kUndefined}}},
        {9274, Par({{13, 0}}), false, {{13, 1}}},
        {9240, Par({{11, 240}}), false, {{11, 0}}},
        {9240, Par({{11, 120}}), false, {{11, 240}}},
        {9243, Par({{12, 240}}), false, {{12, 0}}},
        {9246, Par({{11, 240}, {12, 0}}), false, {{11, 240}, {12, 240}}},
        {9246, Par({{11, 240}, {12, 240}}), false, {{11, 0}, {12, 0}}},
        {9170, Par({{0, 0}}), false, {{0, 720}}},
        {9170, Par({{0, -360}}), false, {{0, 720}}},
        {9170, Par({{0, 360}}), false, {{0, 0}}},
    };
    for (const Case& c : cases) {
        TParFormatRec change = UndefinedParFormat;
        // The result says whether the id belongs to this rule. ASSERT ends the test at the first
        // id that is refused, because the change would then hold nothing worth comparing.
        ASSERT_TRUE(FillParagraphChange(c.id, c.current, c.brush, change)) << c.id;
        for (auto [prop, value] : c.expected) EXPECT_EQ(value, GetParProp(change, prop)) << c.id << " prop " << prop;
    }
    // 9100 is a relative step, which NudgeOfCommand answers for. A refused id must also leave the
    // change clear, so that a caller who applies it anyway alters no property.
    TParFormatRec change = UndefinedParFormat;
    EXPECT_FALSE(FillParagraphChange(9100, Par({}), false, change));
    EXPECT_TRUE(IsParFormatClear(change));
}

// These commands move a value by an amount, or name an operation by its kind alone, so they cannot
// be written as a fixed property value. Opposite directions share a kind and differ in sign: 9100
// is kind 0 with 360, 9120 is kind 0 with -360. From kind 2 upwards the amount is 0, and two ids
// may share one kind, as 9340 and 9342 share kind 6.
TEST(ParagraphChangeRule, NudgesByCommand) {
    struct Case {
        int32_t id;
        uint8_t kind;
        int32_t amount;
    };
    const Case cases[] = {{9100, 0, 360}, {9120, 0, -360}, {9140, 1, 360}, {9160, 1, -360}, {9250, 2, 0},
                          {9251, 3, 0},   {9255, 4, 0},    {9256, 5, 0},   {9340, 6, 0},    {9342, 6, 0},
                          {9341, 7, 0},   {9343, 7, 0}};
    for (const Case& c : cases) {
        // No case expects 99, so a call that returns true without writing its outputs fails even
        // where the expected kind or amount is 0.
        uint8_t kind = 99;
        int32_t amount = 99;
        ASSERT_TRUE(NudgeOfCommand(c.id, kind, amount)) << c.id;
        EXPECT_EQ(c.kind, kind) << c.id;
        EXPECT_EQ(c.amount, amount) << c.id;
    }
    uint8_t kind = 0;
    int32_t amount = 0;
    // 9170 sets an absolute indent through FillParagraphChange, so the nudge rule has to refuse
    // it; otherwise one command would have two meanings.
    EXPECT_FALSE(NudgeOfCommand(9170, kind, amount));
}

// The rule decides between putting a list on and taking it off, from facts already gathered about
// the selection. Each set of facts below differs from a neighbour in one or two flags, so that a
// changed answer can be traced to its flag.
TEST(ListToggleRule, AppliesOrRemoves) {
    TListToggleFacts none;  // no list yet
    TListToggleFacts bullets;
    bullets.hasList = bullets.levelIsBullet = bullets.singleLevel = true;
    TListToggleFacts numbered;
    numbered.hasList = numbered.levelIsNumbering = numbered.singleLevel = true;
    TListToggleFacts outline;
    outline.hasList = outline.levelIsNumbering = true;
    // Differs from none in listDefined alone: the paragraphs do not agree on a list. That is
    // enough to turn the answer for 9320 from applying to removing.
    TListToggleFacts mixed;
    mixed.listDefined = false;
    TListToggleFacts chosen = numbered;
    chosen.fromGallery = true;
    TListToggleFacts noLevel = bullets;
    noLevel.levelDefined = false;
    struct Case {
        int32_t id;
        TListToggleFacts facts;
        int32_t index;
        bool galleryHasKind;
        bool applies;
    };
    // A toggle removes the list when the level is already of its own kind: 9320 on bullets and
    // 9321 on numbered both give false, while the other kind is replaced. A choice from the
    // gallery applies even on the same kind, as chosen shows. 9322 tells numbered from outline by
    // singleLevel. With index -1, or with a gallery that lacks the kind, there is nothing to apply
    // and the answer is false.
    const Case cases[] = {
        {9320, none, 0, true, true},      {9320, bullets, 0, true, false},  {9320, numbered, 0, true, true},
        {9321, numbered, 0, true, false}, {9321, bullets, 2, true, true},   {9321, chosen, 0, true, true},
        {9322, numbered, 0, true, true},  {9322, outline, 0, true, false},  {9320, mixed, 0, true, false},
        {9320, none, -1, true, false},    {9320, none, 0, false, false},    {9320, noLevel, 0, true, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The case number goes into the message because several cases share an id.
        EXPECT_EQ(c.applies, ListToggleApplies(c.id, c.facts, c.index, c.galleryHasKind)) << "case " << i;
    }
}

class ParagraphCommandsTest : public FormatCommandFixture {};

// Paragraph 0 has the property and the other two do not, so the selection's value is undefined,
// and the change rule turns undefined into 1 instead of toggling it off.
TEST_F(ParagraphCommandsTest, KeepWithNextOnAMixedSelectionSetsItOnAllInOneStep) {
    TParFormatRec kept = DefaultParFormat;
    kept.KeepWithNext = 1;
    Add("One{0}", stMain, kept);
    Add("Two{0}");
    Add("Three{0}");
    Select(0, 0, 2, 2);
    Run(9270);
    for (int32_t p : {0, 1, 2}) EXPECT_EQ(1, doc->GetPar(p)->Format.KeepWithNext) << p;
    EXPECT_EQ(1, Steps());
    // One undo must give each paragraph its own old value back, 1 for the first and 0 for the
    // second. A step that kept a single old value for the whole selection would fail here.
    doc->Undo(true);
    EXPECT_EQ(1, doc->GetPar(0)->Format.KeepWithNext);
    EXPECT_EQ(0, doc->GetPar(1)->Format.KeepWithNext);
}

TEST_F(ParagraphCommandsTest, SpacingBeforeAndAfterAtTheCaretsParagraph) {
    TParFormatRec spaced = DefaultParFormat;
    spaced.SpaceBefore = 240;
    spaced.SpaceAfter = 0;
    Add("One{0}", stMain, spaced);
    Add("Two{0}");
    Caret(0, 1);
    // The first run finds 240 before and 0 after, which is not yet the full pair, so both become
    // 240. The second run finds the pair complete and clears it. The two runs together show both
    // directions of the toggle.
    Run(9246);
    EXPECT_EQ(240, doc->GetPar(0)->Format.SpaceBefore);
    EXPECT_EQ(240, doc->GetPar(0)->Format.SpaceAfter);
    // With a caret and no selection just the caret's paragraph changes; its neighbour keeps its
    // own spacing.
    EXPECT_NE(240, doc->GetPar(1)->Format.SpaceAfter);
    EXPECT_EQ(1, Steps());
    Run(9246);
    EXPECT_EQ(0, doc->GetPar(0)->Format.SpaceBefore);
    EXPECT_EQ(2, Steps());
}

TEST_F(ParagraphCommandsTest, CentredWithTheBrushHoldingCentredLeavesTheTextAlone) {
    Add("One{0}");
    Caret(0, 1);
    // The brush holds centred alignment and a space of 120. The second property is there to show
    // that dropping the first leaves the rest of the brush as it was.
    FormatBrushState().ParFormat = Par({{5, 1}, {11, 120}});
    UseBrush(true);
    const std::string before = State();
    Run(9081);
    // With the brush in use the command edits the held format: property 5 goes, 11 stays at 120,
    // and the paragraph clipboard shows the same 120 afterwards. The document's state and step
    // count must not move.
    EXPECT_TRUE(IsParPropUndefined(FormatBrushState().ParFormat, 5));
    EXPECT_EQ(120, GetParProp(FormatBrushState().ParFormat, 11));
    EXPECT_EQ(120, GetParProp(ParFormatClipboard().parFormat, 11));
    EXPECT_EQ(before, State());
    EXPECT_EQ(0, Steps());
    // The same command with the brush off works on the caret's paragraph again and records a step.
    UseBrush(false);
    Run(9081);
    EXPECT_EQ(1, doc->GetPar(0)->Format.Alignment);
    EXPECT_EQ(1, Steps());
    EXPECT_FALSE(doc->GetStateFlag(36));
}

TEST_F(ParagraphCommandsTest, IndentStepsAndTheSameFormatTwice) {
    Add("One{0}");
    Caret(0, 1);
    // The starting indent is read, not assumed, so the test holds whatever indent a new paragraph
    // gets. 9100 adds 360 to it and 9120 takes the same 360 away, which must land exactly on the
    // start.
    const int16_t left = doc->GetPar(0)->Format.LeftIndent;
    Run(9100);
    EXPECT_EQ(left + 360, doc->GetPar(0)->Format.LeftIndent);
    EXPECT_EQ(1, Steps());
    Run(9080);  // left aligned already: nothing to record
    EXPECT_EQ(1, Steps());
    Run(9120);
    EXPECT_EQ(left, doc->GetPar(0)->Format.LeftIndent);
}

TEST_F(ParagraphCommandsTest, CopiedParagraphFormatPastesWithoutTheStyle) {
    TParFormatRec centred = DefaultParFormat;
    centred.Alignment = 2;
    centred.SpaceAfter = 480;
    Add("One{0}", stMain, centred);
    Add("Two{0}");
    Caret(0, 1);
    // Copying reads the paragraph and records no step. The format has to be held outside the
    // caret's paragraph, because the paste that follows works from another one.
    Run(9020);
    EXPECT_EQ(0, Steps());
    Caret(1, 1);
    Run(9040);
    EXPECT_EQ(2, doc->GetPar(1)->Format.Alignment);
    EXPECT_EQ(480, doc->GetPar(1)->Format.SpaceAfter);
    EXPECT_EQ(1, Steps());
}

TEST_F(ParagraphCommandsTest, CommandsWaitingForDialogsAndPanesStayDisabled) {
    Add("One{0}");
    for (int32_t id : {9060, 9600, 9235}) {
        // The context is dropped before each query so that the state is worked out anew for this
        // id. DisabledReason is not indexed by command, so it is read straight after the query it
        // belongs to.
        InvalidateCommandContext();
        EXPECT_FALSE(CommandManager().IsCommandEnabled(id)) << id;
        EXPECT_EQ(kReasonNotAvailableYet, CommandManager().DisabledReason[0]) << id;
    }
    const std::string before = State();
    Run(9999);  // no case: the frame only
    EXPECT_EQ(before, State());
    EXPECT_EQ(0, Steps());
}

// Format > Tabs edits the caret paragraph's stops and the document's interval as one step; Cancel changes nothing.
TEST_F(ParagraphCommandsTest, TheTabsDialogAppliesItsStopsInOneStep) {
    TOptionsScope options;
    // Text typed into the dialog is read in the current unit. With inches, the "1" typed below
    // becomes position 1440.
    Options().measurementUnit = muInches;
    Add("One{0}");
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdTabs));
    const std::string before = State();
    // Cancel goes first, on a document nobody has changed, and OK then repeats the same actions.
    // The single step counted at the end therefore belongs to OK alone.
    for (const char* closing : {"Cancel", "OK"}) {
        // Add opens a second dialog on top of this one. Its click is posted, so the driver is not
        // held until that dialog closes, and the next two actions can work inside "Tab position".
        // The kind is chosen after the stop exists, because it applies to that stop.
        TModalDriver driver("Tabs", {TModalDriver::PostClickOn("&Add..."),
                                     TModalDriver::Within("Tab position", TModalDriver::TypeInto("TabStopUpDnEdt", "1")),
                                     TModalDriver::Within("Tab position", TModalDriver::ClickOn("OK")),
                                     TModalDriver::ClickOn("&center"), TModalDriver::ClickOn(closing)});
        Run(kCmdTabs);
        EXPECT_TRUE(driver.Finished()) << closing;
        if (std::string(closing) == "Cancel") {
            EXPECT_EQ(before, State());
            EXPECT_EQ(0, Steps());
        }
    }
    // The paragraph stores a handle to a shared table, not the stops themselves. The table is
    // checked for null and the handle for 0 before anything is read through them.
    const TTabTable* table = TabManager().GetTable(doc->GetPar(0)->Format.TabTable);
    ASSERT_TRUE(table && doc->GetPar(0)->Format.TabTable != 0);
    ASSERT_EQ(1, table->Count());
    // A stop is kept packed in one integer; position and kind can be compared after unpacking.
    const TTabStop stop = UnpackTabStop(table->IntAt(0));
    EXPECT_EQ(1440, stop.position);
    EXPECT_EQ(tkCenter, stop.kind);
    EXPECT_EQ(1, Steps());
}

// Paragraph borders and shading: the dialog opens on the caret paragraph's set, its OK is one step; Cancel
// changes nothing.
TEST_F(ParagraphCommandsTest, TheBordersDialogAppliesItsSetInOneStep) {
    Add("One{0}");
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdParagraphBordersAndShading));
    const std::string before = State();
    for (const char* closing : {"Cancel", "OK"}) {
        // Borders and shading are both set in one visit to the dialog, so the single step at the
        // end has to cover two separate properties of the paragraph.
        TModalDriver driver("Paragraph Borders & Shading",
                            {bordersteps::ClickPreset("AllBtn"), PickColorIn("ShadingCmbBox", 0x0000FF),
                             TModalDriver::ClickOn(closing)});
        Run(kCmdParagraphBordersAndShading);
        EXPECT_TRUE(driver.Finished()) << closing;
        if (std::string(closing) == "Cancel") {
            EXPECT_EQ(before, State());
            EXPECT_EQ(0, Steps());
        }
    }
    // The paragraph refers to its borders by handle, so the set is looked up first. The preset
    // must reach each border in the set, while the shading lands in BackColor with the picked
    // value unchanged.
    const TBorderSetRec* set = GetBorderSet(doc->GetPar(0)->Format.BorderSet);
    for (const TBorderRec& b : set->Borders) EXPECT_EQ(kSingleBorderLine, b.Style);
    EXPECT_EQ(0x0000FF, doc->GetPar(0)->Format.BackColor);
    EXPECT_EQ(1, Steps());
}

// Format > Style: a style made in the dialog and applied with Apply reaches the caret's paragraph in one undo
// step; Esc leaves the document as it was.
TEST_F(ParagraphCommandsTest, TheStyleDialogMakesAStyleAndAppliesItInOneStep) {
    Add("One{0}");
    // The Normal style goes in before the state and the count are taken, so both baselines include
    // it. The list receives the pointer, and the test does not delete it.
    auto* normal = new TStyle(&doc->GetStyles());
    normal->Name = normal->DisplayName = "Normal";
    normal->BuiltInId = bsNormal;
    doc->GetStyles().AddStyle(normal);
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdStyle9300));
    const std::string before = State();
    const int32_t count = doc->GetStyles().Count();
    {
        // The braces end this driver before the next one, which waits for a dialog with the same
        // title, is created.
        TModalDriver driver("Style", {TModalDriver::PostClickOn("&New..."),
                                      TModalDriver::Within("New Style", TModalDriver::TypeInto("NameEdt", "Quote")),
                                      TModalDriver::Within("New Style", TModalDriver::ClickOn("OK")),
                                      [](HWND d) { TModalDriver::PressEscape(d); }});
        Run(kCmdStyle9300);
        EXPECT_TRUE(driver.Finished());
    }
    // The new style was confirmed with OK in its own dialog, yet Esc in the outer one must drop it
    // as well. The unchanged count shows that nothing of it reached the document.
    EXPECT_EQ(before, State());
    EXPECT_EQ(count, doc->GetStyles().Count());
    EXPECT_EQ(0, Steps());
    {
        TModalDriver driver("Style", {TModalDriver::PostClickOn("&New..."),
                                      TModalDriver::Within("New Style", TModalDriver::TypeInto("NameEdt", "Quote")),
                                      TModalDriver::Within("New Style", TModalDriver::ClickOn("OK")),
                                      TModalDriver::ClickOn("Apply")});
        Run(kCmdStyle9300);
        EXPECT_TRUE(driver.Finished());
    }
    // The same name is used again. A count of one more, not two, confirms that the first visit
    // left no "Quote" behind.
    ASSERT_EQ(count + 1, doc->GetStyles().Count());
    const int32_t quote = doc->GetStyles().IndexOfDisplayName("Quote");
    // A paragraph refers to its style by index, so the index has to be a valid one before it is
    // compared with the paragraph's.
    ASSERT_GE(quote, 0);
    EXPECT_EQ(quote, doc->GetPar(0)->Format.StyleIndex);
    EXPECT_EQ(1, Steps());
}

// Adds list paragraphs to the common fixture. A test first builds a list, then passes it to
// AddItem, which ties a paragraph to it through the list's handle.
class ParagraphListCommandsTest : public FormatCommandFixture {
protected:
    TAutoList* NumberedList() {
        auto* list = new TAutoList;
        for (int level = 0; level < kListLevelCount; ++level) {
            TListLevel& l = list->Levels[level];
            l.NumberFormat = 0;
            l.LevelText = std::wstring(1, static_cast<wchar_t>(level)) + L".";
            l.ParFormat.FirstIndent = -360;
            l.ParFormat.LeftIndent = static_cast<int16_t>(720 * (level + 1));
        }
        doc->AutoLists.Add(list);
        return list;
    }
    // A null list gives handle 0, which makes a plain paragraph; the level is still written but
    // belongs to no list.
    void AddItem(const std::string& notation, TAutoList* list, int8_t level) {
        TParFormatRec format = DefaultParFormat;
        format.AutoList = list ? static_cast<int32_t>(list->Handle()) : 0;
        format.ListLevel = level;
        Add(notation, stMain, format);
    }
    int32_t ListOf(int32_t p) { return doc->GetPar(p)->Format.AutoList; }
};

TEST_F(ParagraphListCommandsTest, SelectListAndSelectListLevelTakeTheMatchingParagraphs) {
    TAutoList* list = NumberedList();
    AddItem("One{0}", list, 0);
    AddItem("Plain{0}", nullptr, 0);
    AddItem("Two{0}", list, 1);
    AddItem("Three{0}", list, 0);
    Caret(0, 1);
    // 9562 takes the whole list whatever the level: paragraphs 0, 2 and 3. The last two are
    // neighbours and still count as separate ranges, so the total is three and the second range
    // starts at 2.
    Run(9562);
    ASSERT_EQ(3, doc->Selection->GetCount());
    EXPECT_EQ(2, doc->Selection->GetRange(1)->StartPos.ParIndex);
    // The selection has replaced the caret, so it is placed again. 9564 also compares the level,
    // which leaves out paragraph 2 at level 1 and gives paragraphs 0 and 3.
    Caret(0, 1);
    Run(9564);
    ASSERT_EQ(2, doc->Selection->GetCount());
    EXPECT_EQ(0, doc->Selection->GetRange(0)->StartPos.ParIndex);
    EXPECT_EQ(3, doc->Selection->GetRange(1)->StartPos.ParIndex);
    EXPECT_EQ(0, Steps());
}

TEST_F(ParagraphListCommandsTest, StartNewListFromTheCaretOnIsOneStep) {
    TAutoList* list = NumberedList();
    for (const char* text : {"One{0}", "Two{0}", "Three{0}"}) AddItem(text, list, 0);
    // The handle is kept as a number so that it can be compared with what the paragraphs store.
    const int32_t old = static_cast<int32_t>(list->Handle());
    Caret(1, 1);
    Run(9350);
    EXPECT_EQ(old, ListOf(0));
    // The new handle must differ from the old one and also from 0, since 0 would mean that the
    // paragraph had lost its list. Paragraph 2 has to follow paragraph 1 into the same new list.
    EXPECT_NE(old, ListOf(1));
    EXPECT_NE(0, ListOf(1));
    EXPECT_EQ(ListOf(1), ListOf(2));
    EXPECT_EQ(1, Steps());
    EXPECT_EQ(1, doc->CaretPos.ParIndex);
    doc->Undo(true);
    for (int32_t p : {0, 1, 2}) EXPECT_EQ(old, ListOf(p)) << p;
    // Resuming takes the earlier list back.
    Run(9350);
    // The split just above ran where undo had left the caret. The caret now goes to the last
    // paragraph, and still paragraph 1 must return to the old list: resuming moves the whole
    // split-off list, not the caret's paragraph alone.
    Caret(2, 0);
    Run(9351);
    for (int32_t p : {0, 1, 2}) EXPECT_EQ(old, ListOf(p)) << p;
}

// The paragraph dialog's choices reach the selected paragraphs as one step; Cancel changes nothing.
TEST_F(ParagraphCommandsTest, TheParagraphDialogAppliesWhatTheUserChangedInOneStep) {
    Add("One{0}");
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdParagraphFormat));
    const std::string before = State();
    for (const char* closing : {"Cancel", "OK"}) {
        TModalDriver driver("Paragraph Format",
                            {TModalDriver::ChooseIn("AlignBx", 2), TModalDriver::ChooseIn("FIBx", 2),
                             TModalDriver::ClickOn(closing)});
        Run(kCmdParagraphFormat);
        EXPECT_TRUE(driver.Finished()) << closing;
        if (std::string(closing) == "Cancel") {
            EXPECT_EQ(before, State());
            EXPECT_EQ(0, Steps());
        }
    }
    EXPECT_EQ(2, doc->GetPar(0)->Format.Alignment);
    EXPECT_EQ(-720, doc->GetPar(0)->Format.FirstIndent);
    // The test chose just the kind of first-line indent. A first line at -720 goes with a left
    // indent of 720, so the first line starts at 0 and the lines below it at 720.
    EXPECT_EQ(720, doc->GetPar(0)->Format.LeftIndent);
    EXPECT_EQ(1, Steps());
}

// The style criteria wait for the style-name dialog: disabled until its hook is in, then enabled and run by it.
TEST_F(ParagraphCommandsTest, TheStyleCriteriaRunTheirHookOnceInstalled) {
    Add("One{0}");
    // Static, so that the hook can reach it without capturing anything. It outlives one run of the
    // test and is therefore cleared at the start.
    static std::vector<int32_t> ran;
    ran.clear();
    InvalidateCommandContext();
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdFindStyle));
    // Installing the hook is what makes the command available. The context is invalidated after
    // each change of hook, since otherwise the earlier answer could be given again.
    SetCommandHook(kCmdFindStyle, [](int32_t id) { ran.push_back(id); });
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdFindStyle));
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdReplaceStyle)) << "only the hooked one";
    const std::string before = State();
    Run(kCmdFindStyle);
    EXPECT_EQ(ran, std::vector<int32_t>{kCmdFindStyle});
    EXPECT_EQ(before, State());
    // The hook is set through a free function and not on the document, so the fixture's document
    // does not take it away. Removing it here keeps later tests from finding the command enabled.
    SetCommandHook(kCmdFindStyle, nullptr);
    InvalidateCommandContext();
    EXPECT_FALSE(CommandManager().IsCommandEnabled(kCmdFindStyle));
}
