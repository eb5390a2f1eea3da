// The typed front doors of the edit operations: a record initialised by name only, whose array reaches the
// code's routine with every argument where the operation table puts it and reads back equal; the entry's own
// argument for the index build; and records running the engine's own routines.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "document/sections/PageParams.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/shapes/ShapeCommands.h"
#include "editing/tables/TableStructure.h"
#include "foundation/List.h"
#include "foundation/Seam.h"

namespace {

// ---- What does not compile: records of two or more arguments are filled by name, in the table's order, and a
// kind takes only its own family's values.
template <class A, class... T>
concept Positional = requires(T... values) { A{values...}; };
// Because A is a template parameter, an initialiser that does not compile only makes the concept
// false; the build goes on and the static_asserts below can test for it.
template <class A>
concept ParagraphsByName = requires { A{.firstPar = 1, .lastPar = 2}; };
// C++20 wants designators in the order the fields are declared, so this is false where firstPar is
// declared before lastPar.
template <class A>
concept ParagraphsSwapped = requires { A{.lastPar = 2, .firstPar = 1}; };
// Both sides are TSection pointers, so the types would not reveal a swap; only the order of the
// names can.
template <class A>
concept SectionsSwapped = requires(TSection* a, TSection* b) { A{.source = a, .target = b}; };
template <class A, class K>
concept KindFrom = requires(K kind) { A{.kind = kind}; };

static_assert(ParagraphsByName<TJoinParagraphsArgs> && ParagraphsByName<TSortParagraphsArgs>);
// The line above shows that the join and sort records do have both names, so for these two it is
// the order that is refused here.
static_assert(!ParagraphsSwapped<TJoinParagraphsArgs> && !ParagraphsSwapped<TSplitParagraphsArgs> &&
              !ParagraphsSwapped<TSortParagraphsArgs>);
static_assert(!SectionsSwapped<TAssignSectionFormatArgs>);
static_assert(!Positional<TJoinParagraphsArgs, int32_t, int32_t>);
static_assert(!Positional<TAssignSectionFormatArgs, TSection*, TSection*>);
// The types stand in the order start, end, text, flags, the one the wire test below expects, so a
// refusal is not owed to arguments in the wrong places.
static_assert(!Positional<TReplaceRangeArgs, const TDocPosRec*, const TDocPosRec*, const TMemory*, int32_t>);
static_assert(!Positional<TEnvelopeArgs, const char*, const char*, uint8_t>);
static_assert(!Positional<TTypeTextArgs, const TMemory*, int32_t>);
static_assert(Positional<TPasteArgs, const TPasteData*>);  // one argument: nothing to swap
static_assert(KindFrom<TDeleteTablePartsArgs, TDeleteTableKind>);
// The same field takes TDeleteTableKind in the line above, so what is refused here is the foreign
// enum or the bare byte, not the name.
static_assert(!KindFrom<TDeleteTablePartsArgs, TTableSelType> && !KindFrom<TDeleteTablePartsArgs, uint8_t>);
static_assert(KindFrom<TFormatShapesArgs, TShapeFormatKind> && !KindFrom<TFormatShapesArgs, TShapeStacking>);

// ---- What the code's routine saw.
struct TSeen {
    int calls = 0;
    // Copies of the element pointers, not of the values: what they point to must still exist when
    // ExpectElement reads it after the run.
    std::vector<void*> items;
};
// A registered routine receives only the document and the arguments, so the spy reports through
// this global. Each test that uses the spy resets it before the run.
TSeen gSeen;

// The static gives one slot per record type, which keeps its last value between runs. It speaks
// for the current run only once the call count has been checked.
template <class A>
A& ReadBack() {
    static A read;
    return read;
}

// Stands in for the routine of A's code: it keeps the raw elements for the order check and the
// decoded record for the comparison, and leaves the document alone.
template <class A>
intptr_t Spy(TDoc&, const TOperationArgs& args) {
    ++gSeen.calls;
    gSeen.items.assign(args.Items, args.Items + args.Count());
    ReadBack<A>() = A::Read(args);
    return 0;
}

// One element of the array as the operation table describes it.
struct TElement {
    // With kAddress the element is the pointer itself. With kInt and kByte it points to a
    // four-byte or one-byte value, and with kText to a variable that holds the character pointer,
    // one level further away.
    enum TKind { kNil, kAddress, kInt, kByte, kText } kind;
    const void* address = nullptr;
    int32_t value = 0;
};
TElement Nil() { return {TElement::kNil}; }
TElement Address(const void* p) { return {TElement::kAddress, p}; }
TElement Int(int32_t v) { return {TElement::kInt, nullptr, v}; }
TElement Byte(uint8_t v) { return {TElement::kByte, nullptr, v}; }
TElement TextPointer(const char* text) { return {TElement::kText, text}; }

// A failed ASSERT returns from this helper, so a nil element where a value is expected is reported
// and never dereferenced.
void ExpectElement(const TElement& expected, void* item) {
    switch (expected.kind) {
    case TElement::kNil: EXPECT_EQ(nullptr, item); break;
    case TElement::kAddress: EXPECT_EQ(expected.address, item); break;
    case TElement::kInt:
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(expected.value, *static_cast<const int32_t*>(item));
        break;
    case TElement::kByte:
        ASSERT_NE(nullptr, item);
        // Only one byte is read, since the bytes after it need not belong to the argument.
        EXPECT_EQ(expected.value, *static_cast<const uint8_t*>(item));
        break;
    case TElement::kText:
        ASSERT_NE(nullptr, item);
        // Compares the pointers, not the characters: the very string given to the record must
        // arrive, not an equal copy.
        EXPECT_EQ(expected.address, *static_cast<const char* const*>(item));
        break;
    }
}

class EditOperationArgsTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        Add("abc{2}");
    }

    // Runs the record through the dispatcher with a spy for its code: the array must hold the elements in
    // order, and the spy's reading must give the record back.
    template <class A>
    void ExpectWire(const A& args, std::initializer_list<TElement> elements) {
        SCOPED_TRACE(testing::Message() << "code " << int(A::kCode));
        // Registering returns the routine it replaces, which is kept to be put back after the run.
        const TEditRoutine saved = RegisterEditRoutine(A::kCode, Spy<A>);
        gSeen = TSeen{};
        RunOperation(*doc, args);
        // Restored before the first ASSERT: a failure there leaves the function, and the spy would
        // stay registered for the tests that follow.
        RegisterEditRoutine(A::kCode, saved);
        ASSERT_EQ(1, gSeen.calls);
        // The loop below indexes the seen items by the expected ones, so the two counts must agree
        // first.
        ASSERT_EQ(elements.size(), gSeen.items.size());
        size_t i = 0;
        for (const TElement& element : elements) {
            // i is raised only in the call below, so the trace still names the current element: A0
            // for the first.
            SCOPED_TRACE(testing::Message() << "A" << i);
            ExpectElement(element, gSeen.items[i++]);
        }
        // Catches a Read that puts a correct element into the wrong field, which the element
        // checks above cannot see.
        EXPECT_TRUE(ReadBack<A>() == args);
    }
};

TEST_F(EditOperationArgsTest, EachRecordReachesItsRoutineInTheTablesOrder) {
    TMemory text;
    TDocPosRec a{}, b{}, c{};
    TDocRangeRec range{};
    TCharFormatRec format = UndefinedCharFormat;
    TParFormatRec parFormat = UndefinedParFormat;
    std::string name = "mark";
    std::wstring instruction = L"HYPERLINK \"x\"", display = L"x";
    TList list;
    TField* made = nullptr;
    uint8_t changed = 0, stacking = ssToBack;
    const char* font = "Symbol";
    const char *to = "To", *from = "From";

    ExpectWire(TTypeTextArgs{.text = &text, .flags = ifUnicode}, {Address(&text), Int(ifUnicode)});
    ExpectWire(TInsertTextArgs{.content = &text, .parBreaks = 2, .flags = 5}, {Address(&text), Int(2), Int(5)});
    // Two kinds of omission in one record: the first argument is left out and goes as nil, while
    // the flags left out go as a pointer to 0.
    ExpectWire(TDeleteTextArgs{.start = &a, .end = &b}, {Nil(), Address(&a), Address(&b), Int(0)});
    ExpectWire(TReplaceRangeArgs{.start = &a, .end = &b, .text = &text, .flags = 3},
               {Address(&a), Address(&b), Address(&text), Int(3)});
    ExpectWire(TDragDropArgs{.ranges = doc->Selection, .start = &a, .end = &b, .target = &c, .flags = 7},
               {Address(doc->Selection), Address(&a), Address(&b), Address(&c), Int(7)});
    ExpectWire(TSortParagraphsArgs{.firstPar = 2, .lastPar = 5, .descending = 1}, {Int(2), Int(5), Byte(1)});
    ExpectWire(TGrowShrinkFontArgs{.property = 1, .step = -2}, {Int(1), Int(-2)});
    ExpectWire(TFontFormatArgs{.range = &range, .format = &format, .options = 1},
               {Nil(), Address(&range), Address(&format), Byte(1)});
    // Here the list is given and the single range is not, so nil takes the second place; in the
    // record above it holds the first.
    ExpectWire(TFormatParagraphArgs{.ranges = doc->Selection, .format = &parFormat},
               {Address(doc->Selection), Nil(), Address(&parFormat)});
    ExpectWire(TNudgeParagraphArgs{.range = &range, .kind = 6, .step = -1},
               {Nil(), Address(&range), Byte(6), Int(-1)});
    ExpectWire(TChangeCaseArgs{.range = &range, .kind = 3, .param = 9, .flags = 2},
               {Nil(), Address(&range), Byte(3), Int(9), Int(2)});
    // 0xF0B7 is 61623, more than a signed 16-bit value can hold, so the character has to travel as
    // a full int32_t.
    ExpectWire(TInsertSymbolArgs{.character = 0xF0B7, .fontName = font, .keyboard = 2},
               {Int(0xF0B7), TextPointer(font), Byte(2)});
    ExpectWire(TEnvelopeArgs{.address = to, .returnAddress = from, .takeOnlySection = 1},
               {TextPointer(to), TextPointer(from), Byte(1)});
    // The field argument is the address of the caller's variable, passed on as it is for a result;
    // the spy writes nothing there.
    ExpectWire(TInsertFieldCodeArgs{.type = 33, .instruction = &name, .field = &made},
               {Byte(33), Address(&name), Address(&made)});
    ExpectWire(TSetHyperlinkArgs{.instruction = &instruction, .displayText = &display},
               {Address(&instruction), Address(&display)});
    ExpectWire(TFormatListLevelArgs{.grow = 1, .changed = &changed}, {Byte(1), Address(&changed)});
    ExpectWire(TFormatShapesArgs{.shapes = &list, .kind = sfkStacking, .data = &stacking},
               {Address(&list), Byte(sfkStacking), Address(&stacking)});
    ExpectWire(TDeleteTablePartsArgs{.kind = dtRows}, {Byte(dtRows)});
    // Of the two arguments not given, the third goes as a pointer to 0 and the fourth as nil.
    ExpectWire(TInsertEmptyTableArgs{.rows = 3, .columns = 4}, {Int(3), Int(4), Int(0), Nil()});
    ExpectWire(TTextToTableArgs{.columns = 2, .rows = 5, .separator = 9}, {Int(2), Int(5), Int(9)});
    ExpectWire(TAutoCorrectTypedArgs{.ch = 32, .pos = &a}, {Byte(32), Address(&a)});
    // A record without arguments gives an empty array, yet the routine must still be called once.
    ExpectWire(TMergeCellsArgs{}, {});
}

// A value the routine tells apart from 0 by its absence goes as a nil element, and comes back absent.
TEST_F(EditOperationArgsTest, AnArgumentNotGivenIsANilElement) {
    ExpectWire(TNextCellArgs{}, {Nil()});
    EXPECT_FALSE(ReadBack<TNextCellArgs>().par.has_value());
    ExpectWire(TNextCellArgs{.par = 0}, {Int(0)});
    // An absent optional does not equal 0, so this also shows that the value came back present.
    EXPECT_EQ(0, ReadBack<TNextCellArgs>().par);
    ExpectWire(TTableToTextArgs{}, {Nil()});
    ExpectWire(TChangeSectionBreakArgs{.par = 0, .kind = sbOddPage}, {Int(0), Byte(sbOddPage)});
    // The nil keeps the first place occupied, so the kind stays second and is not read as the
    // paragraph.
    ExpectWire(TChangeSectionBreakArgs{.kind = sbNewPage}, {Nil(), Byte(sbNewPage)});
    ExpectWire(TNoteSeparatorArgs{.separator = 0}, {Byte(0)});
}

// An array shorter than the record, as older callers and saved macros pass it, reads the missing arguments as nil.
TEST_F(EditOperationArgsTest, AShortArrayReadsTheMissingArgumentsAsNotGiven) {
    int32_t first = 4;
    void* const items[] = {&first};
    // Read is called directly, without the dispatcher, on one element for a record of three: plain
    // fields fall back to 0, and the optional ones further down stay absent.
    const TSortParagraphsArgs sort = TSortParagraphsArgs::Read(MakeOperationArgs(items));
    EXPECT_EQ(4, sort.firstPar);
    EXPECT_EQ(0, sort.lastPar);
    EXPECT_EQ(0, sort.descending);
    const TChangeSectionBreakArgs change = TChangeSectionBreakArgs::Read(TOperationArgs{});
    EXPECT_FALSE(change.par.has_value());
    EXPECT_FALSE(change.kind.has_value());
}

// The index build's second argument is the entry's own: the entries it collected before the routine ran.
TEST_F(EditOperationArgsTest, TheIndexBuildGetsTheEntriesTheDispatcherCollected) {
    TDispatchServices hooks = Answers<TDispatchServices>();
    hooks.collectIndexEntries = [](TDoc&, std::vector<TIndexEntryPlace>& entries) {
        entries.push_back(TIndexEntryPlace{7, {0, 1, 0, 0}});
    };
    // The hooks must be in place before RunOperation, which has the entries collected ahead of the
    // routine.
    TSeamScope<TDispatchServices> scope(hooks);
    const TEditRoutine saved = RegisterEditRoutine(eoBuildIndex, Spy<TBuildIndexArgs>);
    gSeen = TSeen{};
    const std::wstring instruction = L"INDEX \\c \"2\"";
    // places is left out on purpose and must come back filled. The record read therefore differs
    // from the one given, and ExpectWire, which demands equality, cannot serve here.
    RunOperation(*doc, TBuildIndexArgs{.instruction = &instruction});
    RegisterEditRoutine(eoBuildIndex, saved);
    ASSERT_EQ(1, gSeen.calls);
    const TBuildIndexArgs& read = ReadBack<TBuildIndexArgs>();
    EXPECT_EQ(&instruction, read.instruction);
    ASSERT_NE(nullptr, read.places);
    ASSERT_EQ(1u, read.places->size());
    EXPECT_EQ(7, read.places->front().Id);
}

// The records run the routines the editing engine's start-up registered.
class TypedOperationsTest : public formattest::FormatFixture {
protected:
    template <class A>
    bool Run(const A& args) {
        // The wire array is a temporary that lives until the full expression ends, so it lasts for
        // the whole RunChecked call.
        return RunChecked(A::kCode, args.Wire());
    }
};

TEST_F(TypedOperationsTest, RecordsRunTheEnginesOwnRoutines) {
    // The order b, c, a is sorted neither way, so the descending sort has to move paragraphs to
    // reach c, b, a.
    Add("b{2}");
    Add("c{2}");
    Add("a{2}");
    ASSERT_TRUE(Run(TSortParagraphsArgs{.firstPar = 0, .lastPar = 2, .descending = 1}));
    EXPECT_EQ("c{2}", Text(0));
    EXPECT_EQ("b{2}", Text(1));
    EXPECT_EQ("a{2}", Text(2));
    // With descending left out the sort is ascending, and it covers paragraphs 0 and 1 only: c, b
    // becomes b, c, while the a in paragraph 2 stays last.
    ASSERT_TRUE(Run(TSortParagraphsArgs{.firstPar = 0, .lastPar = 1}));
    EXPECT_EQ("b{2}", Text(0));
    EXPECT_EQ("c{2}", Text(1));

    TMemory x;
    x.AppendString("x");
    TDocPosRec start{}, end{};
    SetDocPos(2, 0, start);
    SetDocPos(2, 1, end);
    ASSERT_TRUE(Run(TReplaceRangeArgs{.start = &start, .end = &end, .text = &x}));
    EXPECT_EQ("x{2}", Text(2));
    // One character replaced another, so the same two positions now enclose the x and the deletion
    // leaves only the paragraph's mark.
    ASSERT_TRUE(Run(TDeleteTextArgs{.start = &start, .end = &end}));
    EXPECT_EQ("{2}", Text(2));
}

}  // namespace
