// The File and Edit executors: which identifiers they handle (built, hooked, or left disabled), that they work on
// the current document, and that option commands and hooks run without one.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <optional>

#include "commands/state/CommandContext.h"
#include "commands/CommandExecution.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/EditCommands.h"
#include "commands/menus/MenuBinding.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/TextDocSupport.h"
#include "editing/OperationNames.h"
#include "editing/commands/Calculator.h"
#include "editing/UndoTestSupport.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuServices.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"
#include "tests/document/ActiveDocScope.h"

namespace {

// Hooks are plain functions that receive just the identifier, so the calls are collected here.
// SetUp empties the list for each test.
std::vector<int32_t> gHooked;
void RecordHook(int32_t id) {
    gHooked.push_back(id);
}

class EditExecutorTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gHooked.clear();
        doc->SetStateFlag(sfHeadless, false);
    }
};

TEST_F(EditExecutorTest, BuiltHookedAndBridgedIdentifiers) {
    // The edit flag chooses which of the two executors is asked. An identifier marked as not
    // handled has neither a built command nor, at this point, a hook.
    const struct {
        int32_t id;
        bool edit;
        bool handled;
    } cases[] = {
        {3000, true, true},  {3025, true, true},  {3083, true, true},  {3200, true, true},  {3511, true, true},
        {3840, true, true},  {3936, true, true},  {4231, true, true},  {3340, true, false}, {3420, true, false},
        {3440, true, false}, {4545, true, false}, {3028, true, false}, {290, false, true},  {180, false, false},
        {1260, false, false}, {2999, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.handled, c.edit ? EditCommandHandles(c.id) : FileCommandHandles(c.id)) << c.id;
    // A hook makes a bridged command available; removing it disables the command again.
    ASSERT_EQ(nullptr, SetCommandHook(3340, RecordHook));
    EXPECT_TRUE(EditCommandHandles(3340));
    // Hooks a whole span of identifiers at once; 200 lies inside it and becomes available without
    // a call of its own.
    SetCommandHooks(180, 205, RecordHook);
    EXPECT_TRUE(FileCommandHandles(200));
    ExecuteFileCommand(200, nullptr);
    ExecuteEditCommand(3340, nullptr);
    EXPECT_EQ((std::vector<int32_t>{200, 3340}), gHooked);
    // Hooks are kept outside the fixture, and its SetUp clears just the record of calls, so the
    // test has to remove them itself.
    SetCommandHook(3340, nullptr);
    SetCommandHooks(180, 205, nullptr);
    EXPECT_FALSE(EditCommandHandles(3340));
    EXPECT_FALSE(FileCommandHandles(200));
    // The File range begins at 100, so 99 belongs to neither executor. The hook is dropped, which
    // the lookup on the next line confirms.
    EXPECT_EQ(nullptr, SetCommandHook(99, RecordHook)) << "outside the executors' ranges nothing is kept";
    EXPECT_EQ(nullptr, CommandHook(99));
}

TEST_F(EditExecutorTest, TypingRunsOnTheCurrentDocument) {
    Add("ab{2}");
    doc->MoveCaretTo(0, 1, 0, cpfClearSelection);
    {
        // ExecuteEditCommand takes no document and works on the current one. The inner block ends
        // this scope early so that the last call of the test runs without a current document.
        TCurrentDocScope current(doc.get());
        ExecuteEditCommand(3004, nullptr);
        ExecuteEditCommand(3003, nullptr);
    }
    // The caret stood behind "a" and moved on with each typed character: 3004 put in \xA9, then
    // 3003 the character shown as {9}. In this literal the brace also ends the hex escape; a hex
    // digit such as "b" directly after \xA9 would be read as part of it.
    EXPECT_EQ("a\xA9{9}b{2}", doctest::Classes(*doc->GetPar(0)));
    ExecuteEditCommand(3004, nullptr);  // no current document: nothing to type into
    EXPECT_EQ("a\xA9{9}b{2}", doctest::Classes(*doc->GetPar(0)));
}

TEST_F(EditExecutorTest, OptionCommandsNeedNoDocument) {
    TOptionsScope options;
    const uint32_t savedFlags = Options().optionFlags;
    ExecuteEditCommand(3486, nullptr);
    // The command flips bit 9, so the expectation is an exclusive or with the saved word. It holds
    // whether the option was on or off at the start, and the second run brings the saved word
    // back.
    EXPECT_EQ(savedFlags ^ (1u << 9), Options().optionFlags);
    ExecuteEditCommand(3486, nullptr);
    EXPECT_EQ(savedFlags, Options().optionFlags);
    // Unlike 3486, this is a pair: 4534 sets bit 17 and 4535 clears it, so the result does not
    // depend on the state before.
    ExecuteEditCommand(4534, nullptr);
    EXPECT_TRUE(Options().internal.flags & (1u << 17));
    ExecuteEditCommand(4535, nullptr);
    EXPECT_FALSE(Options().internal.flags & (1u << 17));
    // The index pane sorts by the engine's switch, which the stored word takes when the options are written.
    ExecuteEditCommand(5315, nullptr);
    EXPECT_TRUE(Options().indexEntrySort);
    ExecuteEditCommand(5316, nullptr);
    EXPECT_FALSE(Options().indexEntrySort);
    ExecuteEditCommand(4242, nullptr);
    EXPECT_EQ(12, Options().internal.navObjType);
}

}  // namespace

namespace {

// Read by the active-document callback at each call, so the tests of this fixture can be given a
// document or none without installing the scope again.
TDoc* gActive = nullptr;

// The executors, procedures and menus installed for real for one test, everything put back afterwards.
class InstalledExecutorsTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);
        gActive = doc.get();
        // Registering a range without a function returns the executor that held it. Both ranges
        // are emptied before InstallCommandExecutors, so what runs in the test comes from that
        // call.
        savedFile_ = RegisterCommandExecutor({100, 2999, nullptr});
        savedEdit_ = RegisterCommandExecutor({3000, 5999, nullptr});
        // These three answers are copied before InstallCommandExecutors puts its own in place.
        // Taken later, the copies would hold the installed services and TearDown would restore
        // nothing.
        savedProcedures_ = Answers<TProcedureServices>();
        savedBinding_ = Answers<TMenuBindingServices>();
        savedMenus_ = Answers<TMenuServices>();
        TCommandServices shell;
        activeDoc_.emplace([] { return gActive; });
        savedShell_ = Install<TCommandServices>(shell);
        InstallCommandExecutors();
        InvalidateCommandContext();
    }
    void TearDown() override {
        // If no executor was registered before the test, the saved record has no function and its
        // range can't be relied on. An explicit empty record for 100 to 2999 then removes the one
        // installed here.
        RegisterCommandExecutor(savedFile_.execute ? savedFile_ : TCommandExecutor{100, 2999, nullptr});
        RegisterCommandExecutor(savedEdit_.execute ? savedEdit_ : TCommandExecutor{3000, 5999, nullptr});
        Install<TProcedureServices>(savedProcedures_);
        Install<TMenuBindingServices>(savedBinding_);
        Install<TMenuServices>(savedMenus_);
        Install<TCommandServices>(savedShell_);
        activeDoc_.reset();
        // The document is withdrawn and the context invalidated before the base TearDown, so a
        // later query does not work from a context that describes this test's document.
        gActive = nullptr;
        InvalidateCommandContext();
        UndoFixture::TearDown();
    }

private:
    TCommandExecutor savedFile_, savedEdit_;
    TProcedureServices savedProcedures_;
    TMenuBindingServices savedBinding_;
    TMenuServices savedMenus_;
    TCommandServices savedShell_;
    std::optional<TActiveDocScope> activeDoc_;
};

TEST_F(InstalledExecutorsTest, TypingCommandsRunThroughTheManager) {
    Add("abcdef{2}");
    doc->MoveCaretTo(0, 3, 0, cpfClearSelection);
    CommandManager().ExecuteCommand(3002);
    // With the caret behind "c", 3002 ends the first paragraph after "abc" and puts the character
    // shown as {8} into a paragraph of its own. It counts as one undo step, so a single 3840 gives
    // "abcdef" back.
    EXPECT_EQ("abc{2}", doctest::Classes(*doc->GetPar(0)));
    EXPECT_EQ("{8}{2}", doctest::Classes(*doc->GetPar(1)));
    CommandManager().ExecuteCommand(3840);
    EXPECT_EQ("abcdef{2}", doctest::Classes(*doc->GetPar(0))) << "undo through the manager";
    // A bridged command is disabled with the reason of a missing executor and runs nothing.
    doc->Select(0, 0, 0, 3);
    InvalidateCommandContext();
    EXPECT_FALSE(CommandManager().IsCommandEnabled(3340));
    EXPECT_EQ(kReasonNotAvailableYet, CommandManager().DisabledReason[0]);
}

std::string gCalculated;

// Go back to the last edit, calculate and centre the page run their procedures once a document is open; the
// keyboard-layout conversion waits for a selection like the case commands.
TEST_F(InstalledExecutorsTest, LastEditCalculateAndCentreRunTheirProcedures) {
    Add("2*-3 abcdef{2}");
    // Position 8 lies between "c" and "d", because the expression and the blank take positions 0
    // to 4. Typing there leaves the expression at 0 to 4 untouched for the calculation below.
    doc->MoveCaretTo(0, 8, 0, cpfClearSelection);
    InvalidateCommandContext();
    for (const int32_t id : {3820, 4120, 4220}) {
        EXPECT_TRUE(CommandManager().IsCommandEnabled(id)) << id;
        EXPECT_NE(kReasonNotAvailableYet, CommandManager().DisabledReason[0]) << id;
    }
    EXPECT_FALSE(CommandManager().IsCommandEnabled(3940)) << "no selection to convert";

    // The last edit: typed at 8, the caret moved away, F5's command brings it back after the typed character.
    CommandManager().ExecuteCommand(3004);
    doc->MoveCaretTo(0, 1, 0, cpfClearSelection);
    CommandManager().ExecuteCommand(3820);
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
    // One character was typed at position 8, so the edit ends at 9, and that is where the command
    // puts the caret.
    EXPECT_EQ(9, doc->CaretPos.CharIndex);

    // The calculator puts the selected expression's value on the clipboard and leaves the text alone.
    TCalculatorServices calculator;
    // Takes the place of the clipboard: the result text lands in gCalculated, and true reports
    // success to the calculator.
    calculator.putResult = [](const std::string& text) {
        gCalculated = text;
        return true;
    };
    TSeamScope<TCalculatorServices> calculatorScope(calculator);
    // Positions 0 to 4 cover "2*-3", which gives -6. The minus behind the operator has to be read
    // as a sign.
    doc->Select(0, 0, 0, 4);
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(3940)) << "a selection to convert";
    const std::string before = doctest::Classes(*doc->GetPar(0));
    CommandManager().ExecuteCommand(4120);
    EXPECT_EQ("-6", gCalculated);
    EXPECT_EQ(before, doctest::Classes(*doc->GetPar(0)));

    // Centring scrolls by half of what the view is wider than the window, and to 0 when it is narrower.
    TLayoutWindowServices window = Answers<TLayoutWindowServices>();
    window.clientSize = [](TDoc&, bool, int32_t& width, int32_t& height) {
        width = 400;
        height = 300;
        return true;
    };
    TSeamScope<TLayoutWindowServices> windowScope(window);
    // With a window 400 wide, a view of 1000 gives (1000 - 400) / 2 = 300. A view of 401 leaves
    // one unit, which halves to 0 in whole numbers, and 300 would give a negative offset and is
    // held at 0.
    const struct {
        int32_t docWidth, scrollX;
    } cases[] = {{1000, 300}, {401, 0}, {300, 0}};
    for (const auto& c : cases) {
        doc->View().DocWidth = c.docWidth;
        // A starting value that no case expects shows that the command really wrote the offset,
        // even where the result is 0.
        doc->View().ScrollX = 77;
        CommandManager().ExecuteCommand(4220);
        EXPECT_EQ(c.scrollX, doc->View().ScrollX) << c.docWidth;
    }
}

// With the browse object Repetition, Ctrl+PgDn's command selects the next repeated pair; with Overlong Sentence,
// the next sentence of SentSize words.
TEST_F(InstalledExecutorsTest, BrowsingFindsRepetitionsAndOverlongSentences) {
    Add("<22=1033>A dog saw a cat. The cat ran off at once, far away from here.{2}");
    TOptionsScope options;
    doc->MoveCaretTo(0, 0, 0, cpfClearSelection);
    Options().internal.navObjType = 10;  // repetition
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdNextBrowseObject));
    CommandManager().ExecuteCommand(kCmdNextBrowseObject);
    // The word "cat" stands once in each sentence. Both occurrences are selected together as two
    // ranges, not one after the other.
    ASSERT_EQ(doc->Selection->GetCount(), 2);
    EXPECT_EQ(doctest::TextOf(*doc, *doc->Selection->GetRange(0)), "cat");
    EXPECT_EQ(doctest::TextOf(*doc, *doc->Selection->GetRange(1)), "cat");

    Options().internal.navObjType = 11;  // overlong sentence
    // The first sentence has 5 words and the second 10, so with a limit of 8 the search passes
    // over the first and stops at the second.
    Options().misc.sentSize = 8;
    // The search starts from the caret, so the caret goes back to the start and the two ranges of
    // the previous search are dropped.
    doc->MoveCaretTo(0, 0, 0, cpfClearSelection);
    InvalidateCommandContext();
    ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdNextBrowseObject));
    CommandManager().ExecuteCommand(kCmdNextBrowseObject);
    // rfind with position 0 can match at the very beginning and nowhere else, so this tests a
    // prefix and leaves open where the selection ends.
    EXPECT_EQ(doctest::TextOf(*doc, *doc->Selection->GetRange(0)).rfind("The cat ran off", 0), 0u);
}

TEST_F(InstalledExecutorsTest, EnterAtATablesStartOpensAParagraphAboveIt) {
    AddRow({"a", "b"}, {1000, 2000});
    doc->MoveCaretTo(0, 0, 0, cpfClearSelection);
    // Counted beforehand because the table contributes several paragraphs. One more afterwards,
    // with the first cell moved from index 0 to 1, shows that the cell itself was not split.
    const int32_t pars = doc->GetParCount();
    CommandManager().ExecuteCommand(3000);
    ASSERT_EQ(pars + 1, doc->GetParCount());
    EXPECT_EQ(0, doc->GetPar(0)->Format.InTable) << "the new paragraph stands before the table";
    EXPECT_EQ("a{4}", doctest::Classes(*doc->GetPar(1)));
}

TEST_F(InstalledExecutorsTest, BoundMenusShowTheTablesHotKeys) {
    TPopupMenu menu(nullptr);
    auto* save = new TMenuItem(&menu);
    save->SetCaption("&Save");
    // The tag carries the command identifier. BindMenu uses it to find the hot key and appends the
    // key's name to the caption behind a tab.
    save->SetTag(180);
    menu.Items()->Add(save);
    ::BindMenu(menu);
    EXPECT_EQ("&Save\tCtrl+S", save->Caption());
}

}  // namespace

namespace {

TEST_F(EditExecutorTest, ALanguageItemGivesTheSelectionItsLanguageInOneStep) {
    Add("abc def{2}");
    doc->Select(0, 0, 0, 3);
    TPopupMenu menu(nullptr);
    auto* item = new TMenuItem(&menu);
    item->SetCaption("German");
    // A language item carries its language identifier negated in the tag, so -1031 stands for
    // 1031, the value read back from the text below.
    item->SetTag(-1031);
    item->OnClick = LanguageItemClick;
    menu.Items()->Add(item);
    {
        // The click handler is given no document, so the one to change has to be the current one
        // while Click runs.
        TCurrentDocScope current(doc.get());
        item->Click();
    }
    EXPECT_EQ(1031, doc->GetLanguageAt(0, 1));
    EXPECT_NE(1031, doc->GetLanguageAt(0, 5)) << "outside the selection nothing changes";
    // Index 0 is the first entry of the history, so the change of language took a single step that
    // one undo can take back.
    ASSERT_EQ(0, doc->UndoHistory().Index());
    EXPECT_STREQ("change language", OperationName(doc->UndoHistory().At(0)->NameIndex));
}

}  // namespace

namespace {

std::vector<std::string> gShown;
int RecordShown(const std::string& text, TMsgKind, uint16_t) {
    gShown.push_back(text);
    return mrOK;
}

TEST_F(EditExecutorTest, InstanceHighlightingTellsOnlyWhenSwitchedOff) {
    TAskUserServices ask;
    ask.msgBox = RecordShown;
    TSeamScope<TAskUserServices> scope(ask);
    TOptionsScope options;
    // The option is stored the other way round: true means that highlighting is off. Starting from
    // false, the first run switches highlighting off and shows the message, and the second
    // switches it on silently.
    Options().hideSelInstances = false;
    // SetUp of the fixture does not empty this list, so the test does so before it counts
    // messages.
    gShown.clear();
    TCurrentDocScope current(doc.get());
    ExecuteEditCommand(5800, nullptr);
    EXPECT_TRUE(Options().hideSelInstances);
    ASSERT_EQ(1u, gShown.size());
    // A find result of 0 checks just the beginning of the message; any text behind it may change
    // freely.
    EXPECT_EQ(0u, gShown[0].find("\"Highlight instances of selected text\" is now off."));
    ExecuteEditCommand(5800, nullptr);
    EXPECT_FALSE(Options().hideSelInstances);
    EXPECT_EQ(1u, gShown.size()) << "switching on says nothing";
}

}  // namespace

namespace {

TEST_F(EditExecutorTest, GoingToABookmarkByItsIndex) {
    // Both fields exist before the text is added, because WithMarks needs the field to build the
    // marks around "two" and "five".
    TField* first = NewField(fkBookmark);
    TField* second = NewField(fkBookmark);
    first->Instruction = L"Alpha";
    second->Instruction = L"Beta";
    Add("one " + WithMarks("[Atwo]A", first) + " three{2}");
    Add("four " + WithMarks("[Afive]A", second) + "{2}");
    doc->ReindexFields();
    ASSERT_EQ(2, doc->GetBookmarkList().GetCount());
    TCurrentDocScope current(doc.get());
    // Two bookmarks make 0 and 1 the valid indexes; 2 and -1 lie just outside at either end.
    for (int32_t index : {1, 0, 2, -1}) {
        // The selection makes the outcome visible: a jump clears it and moves the caret to the
        // start of the bookmark, while a refused index leaves it standing.
        doc->Select(0, 0, 0, 2);
        GoToBookmarkByIndex(index);
        if (index < 0 || index > 1) {
            EXPECT_TRUE(doc->HasSelection()) << index << ": nothing moves";
            continue;
        }
        TDocRangeRec range{};
        doc->GetFieldRange(index == 0 ? first : second, range);
        EXPECT_FALSE(doc->HasSelection()) << index;
        EXPECT_EQ(0, CompareDocPos(range.StartPos, doc->CaretPos)) << index;
    }
    // Previous and next from the caret: the bookmark the caret stands on is passed over.
    TDocRangeRec a{}, b{};
    doc->GetFieldRange(first, a);
    doc->GetFieldRange(second, b);
    // The first bookmark begins behind "one ", so from position 0 the steps are first, second, and
    // then no move. Going back from the start of the second reaches the first.
    doc->MoveCaretTo(0, 0, 0, cpfClearSelection);
    ExecuteEditCommand(4511, nullptr);
    EXPECT_EQ(0, CompareDocPos(a.StartPos, doc->CaretPos));
    ExecuteEditCommand(4511, nullptr);
    EXPECT_EQ(0, CompareDocPos(b.StartPos, doc->CaretPos));
    ExecuteEditCommand(4511, nullptr);
    EXPECT_EQ(0, CompareDocPos(b.StartPos, doc->CaretPos)) << "at the last one it stays";
    ExecuteEditCommand(4510, nullptr);
    EXPECT_EQ(0, CompareDocPos(a.StartPos, doc->CaretPos));
}

}  // namespace
