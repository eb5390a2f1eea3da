// The list commands: paragraphs join and leave lists by their indents, typed markers go, labels turn into text,
// label sizes step within their bounds; each command undone and redone gives back both states exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/lists/ListCommandsServices.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/Resources.h"
#include "foundation/Seam.h"

namespace listcommandstest {

using undotest::Snapshot;

namespace {

// Builds lists and indented paragraphs in a document with undo, and runs each command so that undo
// and redo are checked along with its result. Paragraphs name their list by its handle, with 0 for
// no list.
class ListCommandsTest : public undotest::UndoFixture {
protected:
    // A nine-level list: "1." at level 0, "a" at level 1, "i" at level 2, decimal below.
    TAutoList* NumberedList() {
        auto* list = new TAutoList;
        for (int level = 0; level < kListLevelCount; ++level) {
            TListLevel& l = list->Levels[level];
            l.NumberFormat = 0;
            // The character whose code is the level stands for that level's number. For level 0 it
            // is the null character, so the string is built by count: a literal would end at it
            // and leave only the dot.
            l.LevelText = std::wstring(1, static_cast<wchar_t>(level)) + L".";
            l.ParFormat.FirstIndent = -360;
            // Each level lies 720 further in than the one above, up to 6480 at the ninth, which
            // still fits the 16-bit field. Tests tell from the indent which level a paragraph was
            // given.
            l.ParFormat.LeftIndent = static_cast<int16_t>(720 * (level + 1));
        }
        list->Levels[1].NumberFormat = 4;
        // Levels 1 and 2 have the placeholder alone, without a dot, so their labels begin with the
        // bare "a" and "i".
        list->Levels[1].LevelText = std::wstring(1, L'\x01');
        list->Levels[2].NumberFormat = 2;
        list->Levels[2].LevelText = std::wstring(1, L'\x02');
        doc->AutoLists.Add(list);
        return list;
    }
    TAutoList* BulletList() {
        auto* list = new TAutoList;
        // A simple list uses one level. Its level text is the bullet itself with no placeholder,
        // so its items carry the same label whatever their place in the list.
        list->Simple = 1;
        list->Levels[0].NumberFormat = 23;
        list->Levels[0].LevelText = L"\x2022";
        doc->AutoLists.Add(list);
        return list;
    }
    TPar* AddIndented(const std::string& text, int16_t left, TAutoList* list = nullptr, int8_t level = 0) {
        TParFormatRec format = DefaultParFormat;
        format.LeftIndent = left;
        format.AutoList = list ? static_cast<int32_t>(list->Handle()) : 0;
        format.ListLevel = level;
        return Add(text, stMain, format);
    }
    // Selects from the start of the first paragraph through the last one's full character count,
    // then puts the caret at the start of the last.
    void SelectPars(int32_t first, int32_t last) {
        doc->Selection->SetSingleRange(first, 0, last, doc->GetPar(last)->GetCharCount());
        doc->CaretPos.ParIndex = last;
        doc->CaretPos.CharIndex = 0;
    }
    // Runs the command as one operation, checks that undo and redo give back both states exactly, and renumbers
    // as end-of-command processing would.
    void RunListCommand(const std::function<void()>& command) {
        // Renumbering comes after the undo and redo check, so that check compares what the command
        // itself changed. Tests that read labels rely on the renumbering done here.
        RunUndoable(command, 58);
        doc->RenumberLists();
    }
    int32_t ListOf(int32_t par) const { return doc->GetPar(par)->Format.AutoList; }
    int Level(int32_t par) const { return doc->GetPar(par)->Format.ListLevel; }
    // A paragraph without a label gives an empty string, so a test can ask about any paragraph, in
    // a list or not.
    std::wstring Label(int32_t par) const {
        if (!doc->GetPar(par)->ListLabel) return L"";
        std::wstring text;
        doc->GetPar(par)->GetListLabelText(text);
        return text;
    }
};

// The three different indents 0, 720 and 1440 are ranked from smallest to largest and become
// levels 0, 1 and 2. The paragraphs then take the indents of those levels, 720, 1440 and 2160,
// instead of their own.
TEST_F(ListCommandsTest, IndentsBecomeLevelsAndLabelsFollowTheLevelFormats) {
    AddIndented("One{2}", 0);
    AddIndented("Two{2}", 720);
    AddIndented("Three{2}", 1440);
    TAutoList* list = NumberedList();
    SelectPars(0, 2);
    RunListCommand([&] { doc->ApplyList(list); });
    for (int32_t p = 0; p < 3; ++p) {
        EXPECT_EQ(static_cast<int32_t>(list->Handle()), ListOf(p));
        EXPECT_EQ(p, Level(p));
        EXPECT_EQ(720 * (p + 1), doc->GetPar(p)->Format.LeftIndent);  // the level's indents
    }
    EXPECT_EQ(0, doc->ListsRenumberPending);
    // Labels are compared by their beginning only, so whatever follows the number in the label
    // text does not matter.
    EXPECT_EQ(L"1.", Label(0).substr(0, 2));
    EXPECT_EQ(L"a", Label(1).substr(0, 1));
    EXPECT_EQ(L"i", Label(2).substr(0, 1));
}

// Through the dispatcher: one undo step named "Lists" each, and the labels are up to date when the command ends.
TEST_F(ListCommandsTest, TheDispatcherRunsTheCommandsAndRenumbersAtTheirEnd) {
    AddIndented("One{2}", 0);
    AddIndented("Two{2}", 720);
    AddIndented("Three{2}", 1440);
    TAutoList* list = NumberedList();
    // A known starting size, so that one step up from 20 to 24 can be checked below.
    list->Levels[0].CharFormat[cpSize] = 20;
    doc->SetStateFlag(dsfKeepsNoUndo, false);
    SelectPars(0, 2);
    const std::string before = Snapshot(*doc);
    // The list goes into the arguments as the pointer itself, while the two bytes of the size
    // command further down go by address; the second of them is where the command writes its
    // answer.
    void* const apply[] = {list};
    doc->ExecuteOperation(eoApplyList, MakeOperationArgs(apply));
    ASSERT_EQ(1, doc->UndoHistory().Count());
    EXPECT_EQ(58, doc->UndoHistory().Last()->NameIndex);
    EXPECT_EQ(L"1.", Label(0).substr(0, 2));
    EXPECT_EQ(L"a", Label(1).substr(0, 1));
    EXPECT_EQ(L"i", Label(2).substr(0, 1));

    uint8_t grow = 1, changed = 0;
    void* const size[] = {&grow, &changed};
    doc->ExecuteOperation(eoFormatListLevel, MakeOperationArgs(size));
    EXPECT_EQ(1, changed);
    EXPECT_EQ(24, list->Levels[0].CharFormat[cpSize]);
    EXPECT_EQ(2, doc->UndoHistory().Count());

    // Undo runs backwards: the first call takes back the label size, the second the list itself,
    // which must lead to the state before either command.
    doc->Undo(true);
    EXPECT_EQ(20, list->Levels[0].CharFormat[cpSize]);
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

// Nine different indents, 0 to 800, would fit nine levels, but past eight the indents are no
// longer read as levels. The paragraphs still join the list, all at level 0.
TEST_F(ListCommandsTest, MoreThanEightDistinctIndentsLeaveEveryParagraphAtLevelZero) {
    for (int i = 0; i < 9; ++i) AddIndented("P" + std::to_string(i) + "{2}", static_cast<int16_t>(100 * i));
    TAutoList* list = NumberedList();
    SelectPars(0, 8);
    RunListCommand([&] { doc->ApplyList(list); });
    for (int32_t p = 0; p < 9; ++p) {
        EXPECT_EQ(static_cast<int32_t>(list->Handle()), ListOf(p));
        EXPECT_EQ(0, Level(p));
    }
}

// One run of ApplyList over typed text. The flag picks the bullet list or the numbered one, and
// the texts are in the fixture's notation, where {9} is a tab and {2} the paragraph's end.
struct TMarkerCase {
    const char* name;
    bool bullets;
    std::vector<std::string> pars;
    std::vector<std::string> expected;
};

// The cases pair markers that go with near misses that stay: "- " goes only before a word, so "-
// -x" keeps its hyphen, and thirteen digits are too long to count as a typed number.
const TMarkerCase kMarkerCases[] = {
    {"typed numbers and their spaces", false, {"1. First{2}", "2. Second{2}"}, {"First{2}", "Second{2}"}},
    {"a hyphen and a tab before a word", true, {"-{9}word{2}"}, {"word{2}"}},
    {"an asterisk before a space and a word", true, {"* item{2}"}, {"item{2}"}},
    {"a hyphen before a space and no word stays", true, {"- -x{2}"}, {"- -x{2}"}},
    {"a typed number longer than twelve characters stays", false, {"1234567890123. x{2}"}, {"1234567890123. x{2}"}},
    {"plain text stays", false, {"Hello world{2}"}, {"Hello world{2}"}},
    {"an en dash special character and a tab", true, {"{14}{9}word{2}"}, {"word{2}"}},
};

TEST_F(ListCommandsTest, TypedMarkersAtParagraphStartsAreRemoved) {
    for (const TMarkerCase& c : kMarkerCases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so paragraph numbers start at 0 again and no list of an
        // earlier case is around.
        SetUp();
        for (const std::string& par : c.pars) AddIndented(par, 0);
        TAutoList* list = c.bullets ? BulletList() : NumberedList();
        SelectPars(0, static_cast<int32_t>(c.pars.size()) - 1);
        RunListCommand([&] { doc->ApplyList(list); });
        for (size_t p = 0; p < c.expected.size(); ++p) {
            EXPECT_EQ(c.expected[p], Text(static_cast<int32_t>(p)));
            // Checked for the cases whose text stays as well: a marker that is not recognised does
            // not keep its paragraph out of the list.
            EXPECT_EQ(static_cast<int32_t>(list->Handle()), ListOf(static_cast<int32_t>(p)));
        }
    }
}

// A typed marker after a mark at the paragraph's start (a bookmark's, a header's, a note's) goes alone: the mark
// stays where it stood, its field whole.
TEST_F(ListCommandsTest, TypedMarkersGoButTheMarksBeforeThemStay) {
    TField* bookmark = NewField(fkBookmark);
    bookmark->Instruction = L"here";
    // The bookmark opens before the hyphen and closes after "word". Removing the hyphen and the
    // tab must leave the opening mark in place, so that the bookmark still encloses exactly the
    // word.
    AddIndented("[" + H(bookmark) + "-{9}word]" + H(bookmark) + " more{2}", 0);
    TAutoList* list = BulletList();
    SelectPars(0, 0);
    RunListCommand([&] { doc->ApplyList(list); });
    EXPECT_EQ("[" + H(bookmark) + "word]" + H(bookmark) + " more{2}", Text(0));
    EXPECT_TRUE(doc->Fields.Contains(bookmark));
}

// Among paragraphs with text an empty one is passed over, taken here as a spacer. The next test
// has the other side of the rule: a selection with nothing but empty paragraphs joins.
TEST_F(ListCommandsTest, EmptyParagraphsAmongTextStayOutOfTheList) {
    AddIndented("Text{2}", 0);
    AddIndented("{2}", 0);
    AddIndented("More{2}", 0);
    TAutoList* list = BulletList();
    SelectPars(0, 2);
    RunListCommand([&] { doc->ApplyList(list); });
    EXPECT_NE(0, ListOf(0));
    EXPECT_EQ(0, ListOf(1));
    EXPECT_NE(0, ListOf(2));
}

TEST_F(ListCommandsTest, EmptyCellsJoinTheListButTheRowEndDoesNot) {
    // Two empty cells make paragraphs 0 and 1, and the row end is paragraph 2. It lies inside the
    // selection but must never carry a list.
    AddRow({"", ""}, {2000, 4000});
    Add("after{2}");
    TAutoList* list = BulletList();
    SelectPars(0, 2);  // all empty: empty paragraphs join
    RunListCommand([&] { doc->ApplyList(list); });
    EXPECT_NE(0, ListOf(0));
    EXPECT_NE(0, ListOf(1));
    EXPECT_EQ(0, ListOf(2));
}

// Paragraph 1 above the removed items is itself still in the list, so the search goes on up to
// paragraph 0 and takes its indent of 300 in place of the items' 720. The items on both sides of
// the removed ones stay in the list.
TEST_F(ListCommandsTest, RemovingMiddleItemsGivesThemTheIndentsOfThePlainParagraphAbove) {
    TAutoList* list = BulletList();
    AddIndented("Plain{2}", 300);
    for (int i = 0; i < 5; ++i) AddIndented("Item{2}", 720, list);
    SelectPars(2, 4);
    RunListCommand([&] { doc->RemoveList(); });
    for (int32_t p = 2; p <= 4; ++p) {
        EXPECT_EQ(0, ListOf(p));
        EXPECT_EQ(300, doc->GetPar(p)->Format.LeftIndent);
    }
    EXPECT_NE(0, ListOf(1));
    EXPECT_NE(0, ListOf(5));
}

TEST_F(ListCommandsTest, ListNumbersBecomeTextAndTheListIsGone) {
    TAutoList* list = NumberedList();
    AddIndented("Alpha{2}", 720, list);
    AddIndented("Beta{2}", 720, list);
    // The labels must exist before they can become text, and it is renumbering that brings them up
    // to date.
    doc->RenumberLists();
    RunListCommand([&] { doc->ListNumbersToText(list); });
    EXPECT_EQ(0, ListOf(0));
    EXPECT_EQ(0, ListOf(1));
    EXPECT_NE(std::string::npos, Text(0).find("1."));
    // Beta keeps the number 2 although Alpha leaves the list in the same command: the text comes
    // from the labels as they stood, not from a count made on the way.
    EXPECT_NE(std::string::npos, Text(1).find("2."));
    EXPECT_NE(std::string::npos, Text(1).find("Beta"));
    EXPECT_EQ(720, doc->GetPar(0)->Format.LeftIndent);  // indents stay while numbers become text
}

// The label's own format (bold here) stays on the label's characters; the text after it keeps its format, also
// where the label's base format (that of the paragraph's end) differs from it, and undo gives back its records
// exactly.
TEST_F(ListCommandsTest, ListNumbersAsTextLeaveTheFormatOfTheTextAfterThem) {
    TAutoList* list = NumberedList();
    list->Levels[0].CharFormat[cpBold] = 1;
    // The highlight is on the level only. The last check below shows that it does not run on into
    // the paragraph's own text.
    list->Levels[0].CharFormat[cpHighlight] = 0x00FFFF;
    // The italic starts at "beta" and takes in the paragraph's end, so the end differs from
    // "Alpha". A label inserted with the end's format must not pass its italic to the first
    // letters.
    AddIndented("Alpha <3=1><16=0>beta{2}", 720, list);
    doc->RenumberLists();
    // Measured before the command, since afterwards the paragraph has no label. Used as an index
    // later, it points at the first character of the original text, just behind the inserted
    // label.
    const int32_t labelChars = static_cast<int32_t>(Label(0).size());
    // With an empty label both format queries below would read the same character and prove
    // nothing.
    ASSERT_GT(labelChars, 0);
    RunListCommand([&] { doc->ListNumbersToText(list); });
    TCharFormatRec label, text;
    doc->GetPar(0)->GetFormatOfChar(0, label);
    doc->GetPar(0)->GetFormatOfChar(labelChars, text);
    EXPECT_EQ(1, label[cpBold]);
    EXPECT_EQ(0, text[cpBold]);
    EXPECT_EQ(0, text[cpItalic]);
    EXPECT_EQ(DefaultCharFormat[cpHighlight], text[cpHighlight]);
}

// The empty paragraph a notes story keeps when its last note went holds no note: its label, if it is in the
// list, does not become text there.
TEST_F(ListCommandsTest, ListNumbersBecomeTextOnlyWhereANoteOrTheTextHoldsThem) {
    TAutoList* list = NumberedList();
    AddIndented("Alpha{2}", 720, list);
    TParFormatRec listed = DefaultParFormat;
    listed.AutoList = static_cast<int32_t>(list->Handle());
    // The footnote paragraph comes after the main text and so has index 1. It is in the same list
    // as "Alpha", so only its lack of a note keeps its label from becoming text.
    Add("{2}", stFootnotes, listed);
    doc->RenumberLists();
    RunListCommand([&] { doc->ListNumbersToText(list); });
    EXPECT_NE(std::string::npos, Text(0).find("1."));
    EXPECT_EQ("{2}", Text(1));
}

// One step of the label size: the size before, the direction, whether a step is possible, and the
// size after.
struct TSizeCase {
    int32_t size;
    bool grow;
    bool changed;
    int32_t expected;
};

// The bounds are 8 and 144. At a bound, a step outwards is refused and the size stays. A size of
// 400 must not be pulled down to 144 by growing, nor a 4 raised to 8 by shrinking.
const TSizeCase kSizeCases[] = {
    {20, true, true, 24},
    {10, false, true, 8},
    {8, false, false, 8},
    {140, true, true, 144},
    {144, true, false, 144},
    // Sizes from files beyond the bounds are not stepped the wrong way.
    {400, true, false, 400},
    {4, false, false, 4},
};

TEST_F(ListCommandsTest, LabelSizeStepsWithinItsBounds) {
    for (const TSizeCase& c : kSizeCases) {
        SCOPED_TRACE(std::to_string(c.size) + (c.grow ? " grow" : " shrink"));
        SetUp();
        TAutoList* list = NumberedList();
        list->Levels[0].CharFormat[cpSize] = c.size;
        AddIndented("Item{2}", 720, list);
        SelectPars(0, 0);
        // Starts as true, so that a case expecting false passes only if the call really writes its
        // answer.
        bool changed = true;
        // With the last argument false the call only tells whether a step is possible; with true,
        // further down, it makes the step.
        doc->FormatListLevel(c.grow, changed, false);
        EXPECT_EQ(c.changed, changed);
        EXPECT_EQ(c.size, list->Levels[0].CharFormat[cpSize]);  // asking changes nothing
        // Run also where no step is possible: the command must then leave the size alone and still
        // go through undo and redo without a difference.
        RunListCommand([&] { doc->FormatListLevel(c.grow, changed, true); });
        EXPECT_EQ(c.expected, list->Levels[0].CharFormat[cpSize]);
    }
}

// One list goes through its life in three commands, each undone and redone before the next begins,
// so every later command works on objects that have already been taken away and brought back.
TEST_F(ListCommandsTest, CopyChangeAndDeleteUndoAndRedoExactly) {
    TAutoList* list = NumberedList();
    // The indent of 700 and the bold on the paragraph ends differ from the list's own definition,
    // which has 720 and no bold. This shows that the copy takes its level formats from the
    // paragraphs that use the list.
    AddIndented("One<2=1>{2}", 700, list);
    AddIndented("Two<2=1>{2}", 700, list);
    AddIndented("Plain{2}", 0);
    SelectPars(0, 2);
    TAutoList* copy = nullptr;
    RunListCommand([&] { copy = doc->ApplyListCopy(list); });
    ASSERT_NE(nullptr, copy);
    // The original list stays in the document beside its copy, even though all three paragraphs
    // now name the copy.
    EXPECT_EQ(2, doc->AutoLists.Count());
    for (int32_t p = 0; p < 3; ++p) EXPECT_EQ(static_cast<int32_t>(copy->Handle()), ListOf(p));
    // The plain paragraph takes the copied list's level formats: its indent and its mark's bold.
    EXPECT_EQ(700, doc->GetPar(2)->Format.LeftIndent);
    TCharFormatRec mark, text;
    // "Plain" fills 0 to 4, so 5 is the paragraph's end. Only this mark takes the bold; the
    // letters keep their own format.
    doc->GetPar(2)->GetFormatOfChar(5, mark);
    doc->GetPar(2)->GetFormatOfChar(0, text);
    EXPECT_EQ(1, mark[cpBold]);
    EXPECT_EQ(0, text[cpBold]);

    // A scratch definition that never joins the document. Starting from the current list means
    // that the left indent is the only difference ChangeList has to apply.
    TAutoList definition;
    definition.Assign(*copy);
    definition.Levels[0].ParFormat.LeftIndent = 1000;
    RunListCommand([&] { doc->ChangeList(copy, definition); });
    EXPECT_EQ(1000, copy->Levels[0].ParFormat.LeftIndent);
    // Changing a level also brings the paragraphs on it to the new indent, not only the list's
    // definition.
    EXPECT_EQ(1000, doc->GetPar(0)->Format.LeftIndent);

    RunListCommand([&] { doc->DeleteList(copy); });
    EXPECT_EQ(0, ListOf(0));
    EXPECT_EQ(0, ListOf(1));
    // Both paragraphs now have 0 as their list, and two paragraphs without a list do not count as
    // being in the same one.
    EXPECT_FALSE(doc->AreParsInSameList(0, 1));
}

TEST_F(ListCommandsTest, QueriesAnswerForTheListsParagraphs) {
    TAutoList* list = NumberedList();
    AddIndented("One{2}", 720, list, 0);
    AddIndented("Two{2}", 1440, list, 1);
    AddIndented("Plain{2}", 0);
    EXPECT_TRUE(doc->AreParsInSameList(0, 1));
    EXPECT_FALSE(doc->AreParsInSameList(1, 2));
    // A paragraph number past the end is answered with false, so callers need not check the range
    // first.
    EXPECT_FALSE(doc->AreParsInSameList(0, 99));
    SelectPars(1, 1);
    // Asked for level 1, the selected paragraph is all there is and the answer is yes. Asked for
    // the whole list with kUndefined, paragraph 0 lies outside the selection and the answer turns
    // to no.
    EXPECT_TRUE(doc->SelectionCoversList(list, 1));
    EXPECT_FALSE(doc->SelectionCoversList(list, kUndefined));
    SelectPars(0, 2);
    // The selection also holds the plain paragraph: text outside the list does not spoil the
    // answer as long as the list's paragraphs are all in it.
    EXPECT_TRUE(doc->SelectionCoversList(list, kUndefined));
    // The caller owns the returned ranges, hence the releaser. Level -1 takes in every level, and
    // the two list paragraphs come back as two ranges.
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> ranges(doc->GetListRanges(list, -1));
    EXPECT_EQ(2, ranges->GetCount());
    TParFormatRec pars[kListLevelCount];
    TCharFormatRec chars[kListLevelCount];
    doc->GetListLevelFormats(list, pars, chars);
    EXPECT_EQ(720, pars[0].LeftIndent);
    EXPECT_EQ(1440, pars[1].LeftIndent);
}

// A mark format counts where it differs from the paragraph's text; levels intersect over their paragraphs.
TEST_F(ListCommandsTest, LevelFormatsKeepWhatTheMarksAddToTheirText) {
    // The formats are gathered from the paragraphs' end marks, not from the list's definition,
    // which has no bold at all. An array entry left at kUndefined means that the paragraphs do not
    // agree on a value or have none to add.
    TAutoList* list = NumberedList();
    AddIndented("One<2=1>{2}", 720, list, 0);
    AddIndented("T<3=1>w<3=0>o<2=1><3=1>{2}", 720, list, 0);
    AddIndented("<2=1>Three{2}", 1440, list, 1);
    TParFormatRec pars[kListLevelCount];
    TCharFormatRec chars[kListLevelCount];
    doc->GetListLevelFormats(list, pars, chars);
    // Both marks of level 0 are bold while the text before them is not, so bold survives the
    // intersection.
    EXPECT_EQ(1, chars[0][cpBold]);
    EXPECT_EQ(kUndefined, chars[0][cpItalic]);  // the second mark's italic is not on the first
    EXPECT_EQ(kUndefined, chars[1][cpBold]);    // as bold as its text
    EXPECT_EQ(kUndefined, pars[0].AutoList);
    EXPECT_EQ(kUndefined, chars[2][cpBold]);  // an unused level
}

// Lists and levels read from files may name anything: the commands neither crash nor touch unrelated state.
TEST_F(ListCommandsTest, OutOfRangeListValuesFromFilesAreHarmless) {
    TAutoList* list = NumberedList();
    TParFormatRec bad = DefaultParFormat;
    bad.AutoList = 0x7FFFFF01;  // a handle naming no list
    bad.ListLevel = 77;
    Add("Dangling{2}", stMain, bad);
    bad.AutoList = static_cast<int32_t>(list->Handle());
    bad.ListLevel = -5;
    Add("Negative{2}", stMain, bad);
    bad.ListLevel = 100;
    Add("Huge{2}", stMain, bad);
    SelectPars(0, 2);
    bool changed = false;
    RunListCommand([&] { doc->FormatListLevel(true, changed, true); });
    TParFormatRec pars[kListLevelCount];
    TCharFormatRec chars[kListLevelCount];
    // Both arrays have kListLevelCount entries, so levels such as -5 or 100 used directly as an
    // index would write outside them.
    doc->GetListLevelFormats(list, pars, chars);
    TAutoList foreign;  // not the document's: paragraphs must not come to name it
    const std::string before = Snapshot(*doc);
    // The operation is opened and closed by hand so that its content can be looked at: applying a
    // list that the document does not hold must record nothing, not merely end in the same state.
    auto* op = new TOperation(doc.get(), 58);
    doc->BeginOperation(op);
    doc->ApplyList(&foreign);
    // Read before the operation is committed, since the test hands the pointer over there and does
    // not use it again.
    EXPECT_EQ(0, op->Count());
    doc->EndOperation();
    doc->CommitOperation(op);
    EXPECT_EQ(before, Snapshot(*doc));
    RunListCommand([&] { doc->RemoveList(); });
    for (int32_t p = 0; p < 3; ++p) EXPECT_EQ(0, ListOf(p));  // the dangling handle goes too
    RunListCommand([&] { doc->ApplyList(list); });
    for (int32_t p = 0; p < 3; ++p) EXPECT_EQ(static_cast<int32_t>(list->Handle()), ListOf(p));
    RunListCommand([&] { doc->RemoveList(); });
    for (int32_t p = 0; p < 3; ++p) EXPECT_EQ(0, ListOf(p));
}

// A style with a list: its paragraphs are left alone by the direct commands, and the user is offered the
// style's list format instead; the dialog's choice becomes the style's list in one undoable change.
int gAnswer = mrNo;
int gAsked = 0;
TAutoList* gChosen = nullptr;
std::string gCaption;
int32_t gLevel = -1;

// The paragraph's list matches the one its style carries, which puts the list under the style's
// control. The test then goes through the refusals, the change through the dialog, both inside and
// outside a command, and the way back to direct formatting.
TEST_F(ListCommandsTest, StyleControlledListsAreEditedThroughTheStyle) {
    TAutoList* list = NumberedList();
    TAutoList* other = BulletList();
    // Added first so that it becomes style 0, the style without a list that the last check goes
    // back to.
    auto* normal = new TStyle(&doc->GetStyles());
    normal->Name = normal->DisplayName = "Normal";
    doc->GetStyles().AddStyle(normal);
    auto* listed = new TStyle(&doc->GetStyles());
    listed->Name = listed->DisplayName = "Listed";
    listed->ParFormat.AutoList = static_cast<int32_t>(list->Handle());
    listed->ParFormat.ListLevel = 2;
    const int index = doc->GetStyles().AddStyle(listed);
    TParFormatRec format = DefaultParFormat;
    // The paragraph names the style and also the style's list directly. Without this match it
    // would count as a paragraph with a list of its own.
    format.StyleIndex = static_cast<int16_t>(index);
    format.AutoList = static_cast<int32_t>(list->Handle());
    Add("Styled{2}", stMain, format);
    SelectPars(0, 0);

    TSeamScope<TAskUserServices> ask({[](const std::string& text, TMsgKind, uint16_t) {
        ++gAsked;
        EXPECT_NE(std::string::npos, text.find("associated \"Listed\" style"));
        return gAnswer;
    }});
    TSeamScope<TListDialogServices> dialog(
        {[](TDoc&, const std::string& caption, const std::string&, int32_t level, TListDialogResult& result) {
            gCaption = caption;
            gLevel = level;
            result.List = gChosen;
            result.Level = 0;
            return true;
        }});
    // A direct command passes over the paragraph in silence: the count of questions is still 1
    // after the next call, so none was asked here.
    RunListCommand([&] { doc->ApplyList(other); });
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), ListOf(0));  // the style's list stays

    // CanFormatListDirectly goes by the document's current paragraph format, which the test sets
    // by hand instead of relying on the selection to update it.
    doc->CurParFormat = doc->GetPar(0)->Format;
    gAnswer = mrNo;
    // Refusing the offer still gives false, so the caller must not go on to format the list
    // directly; the style keeps its list too.
    EXPECT_FALSE(doc->CanFormatListDirectly());
    EXPECT_EQ(1, gAsked);
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), doc->GetStyles().GetStyle(index)->ParFormat.AutoList);

    gAnswer = mrYes;
    gChosen = other;
    // False again after a yes: the change has already been made in the style, and a direct change
    // by the caller would come on top of it.
    RunListCommand([&] { EXPECT_FALSE(doc->CanFormatListDirectly()); });
    EXPECT_EQ("\"Listed\" Style - List Format", gCaption);
    EXPECT_EQ(2, gLevel);  // the style's list level
    EXPECT_EQ(static_cast<int32_t>(other->Handle()), doc->GetStyles().GetStyle(index)->ParFormat.AutoList);

    // Outside a command the change is an undoable operation of its own.
    const int operations = doc->UndoHistory().Count();
    // Goes back to the first list, so the undo below has to bring back the second one and cannot
    // pass by doing nothing.
    gChosen = list;
    EXPECT_FALSE(doc->CanFormatListDirectly());
    EXPECT_EQ(operations + 1, doc->UndoHistory().Count());
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), doc->GetStyles().GetStyle(index)->ParFormat.AutoList);
    doc->Undo(false);
    EXPECT_EQ(static_cast<int32_t>(other->Handle()), doc->GetStyles().GetStyle(index)->ParFormat.AutoList);

    // Style 0 carries no list, so nothing stands in the way of direct formatting.
    doc->CurParFormat.StyleIndex = 0;
    EXPECT_TRUE(doc->CanFormatListDirectly());
}

// The list is used in three places: a style that no paragraph has, a paragraph of the main text
// and one in a header. Deletion must reach all three, and undo must bring them back.
TEST_F(ListCommandsTest, DeletingAListTakesItFromStylesAndParagraphs) {
    TAutoList* list = NumberedList();
    // The paragraphs stay in style 0, which carries no list: they use the list directly.
    auto* normal = new TStyle(&doc->GetStyles());
    normal->Name = normal->DisplayName = "Normal";
    doc->GetStyles().AddStyle(normal);
    auto* listed = new TStyle(&doc->GetStyles());
    listed->Name = listed->DisplayName = "Listed";
    listed->ParFormat.AutoList = static_cast<int32_t>(list->Handle());
    const int index = doc->GetStyles().AddStyle(listed);
    AddIndented("Plain{2}", 0);
    AddIndented("Item{2}", 720, list);
    // The third paragraph, index 2, takes the format of the list item, so it is in the list
    // although it lies outside the main text.
    Add("Header item{2}", stHeadersFooters, doc->GetPar(1)->Format);
    // The caret starts outside the list, so finding it at paragraph 1 later shows that the command
    // moved it.
    doc->CaretPos.ParIndex = 0;
    RunListCommand([&] {
        doc->DeleteList(list);
        // Read inside the command, where the new caret position still waits among the post
        // actions.
        EXPECT_EQ(1, doc->GetPostActions().CaretPos.ParIndex);  // the list's first paragraph of the main text
    });
    EXPECT_EQ(0, doc->GetStyles().GetStyle(index)->ParFormat.AutoList);
    EXPECT_EQ(0, ListOf(1));
    EXPECT_EQ(0, ListOf(2));
    EXPECT_EQ(0, doc->GetPar(1)->Format.LeftIndent);  // as the plain paragraph above
    doc->Undo(false);
    // RunListCommand leaves the command redone, so this single undo takes back the deletion, in
    // the style as well as in the header.
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), doc->GetStyles().GetStyle(index)->ParFormat.AutoList);
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), ListOf(2));
}

// Describes a document of 25 paragraphs by the places of an existing list and one pasted
// paragraph, and whether the pasted list should merge into the existing one.
struct TNeighbourCase {
    const char* name;
    std::vector<int32_t> listPars;  // paragraphs of the existing list
    int32_t pastedPar;
    bool sameDefinition;
    bool continues;
};

// The permitted distance grows with the spread of the list. Paragraphs 0, 4 and 8 have an average
// gap of 4, so twice that is 8: paragraph 15 is 7 below the last item and joins, 17 is 9 below and
// does not. A list of one paragraph has no gap to measure, so a fixed limit of ten applies.
const TNeighbourCase kNeighbourCases[] = {
    {"directly below an identical list", {0, 1, 2}, 3, true, true},
    {"twenty paragraphs below a compact list", {0, 1, 2}, 22, true, false},
    {"within ten paragraphs of a one-paragraph list", {0}, 9, true, true},
    {"eleven paragraphs from a one-paragraph list", {0}, 12, true, false},
    {"within twice the average gap of a spread list", {0, 4, 8}, 15, true, true},
    {"beyond twice the average gap of a spread list", {0, 4, 8}, 17, true, false},
    {"by a list of another definition", {0, 1, 2}, 3, false, false},
};

TEST_F(ListCommandsTest, PastedListsJoinCloseListsOfTheSameDefinition) {
    for (const TNeighbourCase& c : kNeighbourCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TAutoList* existing = NumberedList();
        // Built by the same helper, so the two definitions are equal while the handles differ. The
        // handle found in the paragraph then tells whether the lists were merged.
        TAutoList* pasted = NumberedList();
        if (!c.sameDefinition) pasted->Levels[0].NumberFormat = 4;
        for (int32_t p = 0; p < 25; ++p) {
            const bool inList = std::find(c.listPars.begin(), c.listPars.end(), p) != c.listPars.end();
            // Paragraphs in neither list have the same indent, so only list membership and
            // distance can decide the outcome.
            AddIndented("P{2}", 720, inList ? existing : (p == c.pastedPar ? pasted : nullptr));
        }
        doc->PastedLists.Add(pasted);
        RunListCommand([&] { doc->MergePastedLists(); });
        const TAutoList* expected = c.continues ? existing : pasted;
        EXPECT_EQ(static_cast<int32_t>(expected->Handle()), ListOf(c.pastedPar));
        // The record of pasted lists is emptied whether or not the list was merged, so a later
        // paste does not look at it again.
        EXPECT_EQ(0, doc->PastedLists.Count());
    }
}

// The search resumes one character after each hit, so overlapping hits would count too; the words
// searched for here cannot overlap themselves.
size_t CountOf(const std::string& text, const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(ListGalleryTest, TheGalleryHoldsFifteenSingleLevelAndFiveNineLevelLists) {
    const TResourceBlock block = LoadRawResource("LSTGAL", "LSTGAL");
    ASSERT_TRUE(block.Found());
    const std::string rtf(reinterpret_cast<const char*>(block.data), block.size);
    // A reverse search limited to position 0 looks at the start alone, which makes this a test for
    // the prefix.
    EXPECT_EQ(0u, rtf.rfind("{\\rtf1", 0));
    // The closing backslash in the search word keeps out longer RTF words that begin the same way,
    // such as \listtable or \listlevel. The override count below uses it likewise to leave out
    // \listoverridetable.
    EXPECT_EQ(20u, CountOf(rtf, "{\\list\\"));
    EXPECT_EQ(15u, CountOf(rtf, "\\listsimple1"));
    // One level for each simple list and nine for each of the others: 15 + 5 * 9 = 60.
    EXPECT_EQ(15u + 5u * kListLevelCount, CountOf(rtf, "{\\listlevel"));
    EXPECT_EQ(20u, CountOf(rtf, "{\\listoverride\\"));
}

// The reader stands in with a simple list, a numbered nine-level list and a bulleted one.
bool FakeGalleryReader(TDoc& doc, const uint8_t* data, uint32_t size) {
    // The length is tested first, so that six bytes can be read. The check also makes sure that
    // the reader is handed the gallery's RTF and not something else.
    if (size < 6 || std::string(reinterpret_cast<const char*>(data), 6) != "{\\rtf1") return false;
    for (int kind = 0; kind < 3; ++kind) {
        auto* list = new TAutoList;
        // Kind 0 is simple, 1 numbered and 2 bulleted, and the start numbers 10, 11 and 12 let the
        // test see which list was picked.
        list->Simple = kind == 0;
        for (TListLevel& level : list->Levels) level.NumberFormat = kind == 2 ? 23 : 0;
        list->Levels[0].StartNumber = 10 + kind;
        doc.AutoLists.Add(list);
    }
    return true;
}

TEST(ListGalleryTest, GalleryListsAreCopiesOfTheFirstNineLevelListOfTheKind) {
    TDoc doc(true);
    EXPECT_EQ(nullptr, doc.GetGalleryList(0));  // no reader yet
    TSeamScope<TListGalleryServices> reader({FakeGalleryReader});
    // The caller owns the list it gets, so it is held in a unique_ptr.
    std::unique_ptr<TAutoList> numbered(doc.GetGalleryList(0));
    std::unique_ptr<TAutoList> bullets(doc.GetGalleryList(1));
    ASSERT_NE(nullptr, numbered);
    ASSERT_NE(nullptr, bullets);
    // 11 and not 10: the simple list has the same number format and comes first, but is passed
    // over because it has no nine levels.
    EXPECT_EQ(11, numbered->Levels[0].StartNumber);
    EXPECT_EQ(12, bullets->Levels[0].StartNumber);
    // The three lists that the reader adds to the document it is given do not end up in this one.
    EXPECT_EQ(0, doc.AutoLists.Count());
}

}  // namespace

}  // namespace listcommandstest
