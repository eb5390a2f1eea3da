// The shape commands through the dispatcher: stacking, inline and floating changes, anchor moves and fixed
// positions, and shapes deleted with their anchors; each undone and redone to the exact states around it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/fields/Field.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationArgs.h"
#include "editing/shapes/ShapeCommands.h"
#include "editing/undo/UndoHistory.h"

namespace {

// Value-initialised first, so whatever SetDocPos does not write stays zero; SetDocPos takes its
// target as the last argument.
TDocPosRec P(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

// The tests share one pattern: make the shapes, Add paragraphs that carry their marks, take
// State(), run one command, check the result, then hand the earlier state to ExpectUndoRedo. Run
// and Format go through the dispatcher.
class ShapeCommandsTest : public undotest::UndoFixture {
protected:
    // The links are cleared before the base teardown runs, so by then no field in the list refers
    // to a shape.
    void TearDown() override {
        for (TField* field : anchors) LinkAnchorField(field, nullptr);
        UndoFixture::TearDown();
    }

    // A floating shape; "{S}" in the paragraph's notation stands for its anchor's marks.
    TShape* Floating(int32_t z, uint8_t layer = 0) {
        // The caller picks the stacking number freely; nothing here checks that it is unused. The
        // text is not touched either: a test must put Marks(shape) into a paragraph itself, or the
        // anchor stands nowhere.
        auto* shape = new TShape(doc.get());
        shape->Props->LayoutKind = lkSquare;
        shape->Props->ZOrder = z;
        // A square of 1440 by 1440: 1540 - 100 wide and 1640 - 200 high.
        shape->Props->FloatRect = TRect{100, 200, 1540, 1640};
        shape->Layer = layer;
        doc->AddShape(shape);
        TField* anchor = NewField(fkObjectAnchor);
        LinkAnchorField(anchor, shape);
        anchors.push_back(anchor);
        return shape;
    }
    // The anchor encloses no text, so its closing mark follows the opening one at once. A shape
    // without a field in the list, such as one from Inline(), gives an empty string.
    std::string Marks(const TShape* shape) const {
        for (TField* field : anchors)
            if (ShapeOfAnchorField(field) == shape) return "[" + H(field) + "]" + H(field);
        return {};
    }
    // The layout kind stays as the constructor sets it and no anchor field is made; the shape
    // reaches the text through Obj(shape).
    TShape* Inline() {
        auto* shape = new TShape(doc.get());
        doc->AddShape(shape);
        return shape;
    }
    // Unlike an anchor's marks, this object is a character of its own and moves the positions
    // after it by one.
    static std::string Obj(const TShape* shape) { return "{obj:" + std::to_string(shape->Handle()) + "}"; }

    // The undo snapshot with everything of the shapes a command changes, and the selected shapes.
    std::string State() {
        // Two states are compared as text, so the order of the document's shape list and of its
        // selected shapes counts too. Of ExtraData only the length is written: changed bytes of
        // the same length would not show.
        std::ostringstream out;
        out << undotest::Snapshot(*doc);
        for (int i = 0; i < doc->Shapes.Count(); ++i) {
            const auto* s = static_cast<const TShape*>(doc->Shapes[i]);
            const TRect& r = s->Props->FloatRect;
            out << "shape " << s->Handle() << " layer " << int(s->Layer) << " rect " << r.left << "," << r.top << ","
                << r.right << "," << r.bottom << " extra " << s->Props->ExtraData.Length() << " props "
                << s->Props->ToRtfText() << "\n";
        }
        out << "selected";
        for (int i = 0; i < doc->SelectedShapes.Count(); ++i)
            out << " " << static_cast<const TShape*>(doc->SelectedShapes[i])->Handle();
        return out.str() + "\n";
    }

    // The flag is cleared on every run, so a test that calls SetUp again for each case needs no
    // step of its own for it.
    void Run(uint8_t code, const TOperationArgs& args) {
        doc->SetStateFlag(sfHeadless, false);  // a scratch document keeps no undo
        doc->ExecuteOperation(code, args);
    }
    // What data points to depends on kind: one direction byte for sfkStacking, a TList of
    // TShapeProps for sfkProperties, a TShapeAnchorMove for sfkMove and sfkMoveAnchor, null for
    // sfkFixPosition.
    void Format(const std::vector<TShape*>& shapes, uint8_t kind, const void* data) {
        // The list is a member used again by each call, so shapes of an earlier Format must go
        // first.
        list.Clear();
        for (TShape* shape : shapes) list.Add(shape);
        void* items[] = {&list, &kind, const_cast<void*>(data)};
        Run(eoFormatShapes, MakeOperationArgs(items));
    }
    // Undo gives back the state before, redo the state after.
    void ExpectUndoRedo(const std::string& before) {
        // The state after the command is taken here, so the call must follow the command before
        // anything else changes the document. It ends redone, and a test may go on from the
        // command's result.
        const std::string after = State();
        const int32_t index = doc->UndoHistory().Index();
        // Below 0 there would be no step to undo and the comparisons would say nothing. The
        // assertion leaves only this helper, not the test.
        ASSERT_GE(index, 0);
        doc->Undo(false);
        EXPECT_EQ(before, State()) << "undo";
        doc->Redo();
        EXPECT_EQ(after, State()) << "redo";
        // One undo and one redo must end on the same history entry, so neither may add or skip a
        // step.
        EXPECT_EQ(index, doc->UndoHistory().Index());
    }
    int32_t Z(const TShape* shape) const { return shape->Props->ZOrder; }

    // Only the fields made by Floating are in here. An anchor that a command creates is not, and
    // its test must unlink it itself.
    std::vector<TField*> anchors;
    TList list;
};

// Six shapes stacked 0 to 5 and one of the header layer; the shape at stack[from] is moved.
struct StackingCase {
    const char* name;
    // An index into the test's stack; since the shapes are made with numbers 0 to 5 in order, it
    // is also the shape's number before the command.
    int from;
    uint8_t direction;
    std::vector<int32_t> expected;  // the numbers of the six shapes after the command
};

// The expected lists are indexed by shape, not by place in the stack. To front from 2: shape 2
// gets 5, and shapes 3, 4 and 5 drop to 2, 3 and 4. To back from 3: shape 3 gets 0, and shapes 0,
// 1 and 2 rise to 1, 2 and 3. One step forward from 2 swaps the numbers of shapes 2 and 3.
const StackingCase kStackingCases[] = {
    {"to front from 2: the top is 5", 2, ssToFront, {0, 1, 5, 2, 3, 4}},
    {"to back from 3", 3, ssToBack, {1, 2, 3, 0, 4, 5}},
    {"forward from 2", 2, ssForward, {0, 1, 3, 2, 4, 5}},
    {"backward from 2", 2, ssBackward, {0, 2, 1, 3, 4, 5}},
    {"forward from the top changes nothing", 5, ssForward, {0, 1, 2, 3, 4, 5}},
    {"backward from the bottom changes nothing", 0, ssBackward, {0, 1, 2, 3, 4, 5}},
    {"to front from the top changes nothing", 5, ssToFront, {0, 1, 2, 3, 4, 5}},
};

// The header shape has number 0, as the lowest shape of the stack does, so renumbering across
// layers would show in it.
TEST_F(ShapeCommandsTest, StackingRenumbersTheLayerAndUndoesExactly) {
    for (const StackingCase& c : kStackingCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The fields of the case before must leave the list, because Marks and TearDown walk all
        // of it.
        anchors.clear();
        std::vector<TShape*> stack;
        for (int32_t z = 0; z < 6; ++z) stack.push_back(Floating(z));
        TShape* header = Floating(0, kHeaderFooterLayer);
        std::string text = "ab";
        for (TShape* shape : stack) text += Marks(shape);
        Add(text + "cd{2}");
        Add(Marks(header) + "ef{2}");
        // Selected beforehand, so that the state before holds the selection and the check after
        // the command has something to lose.
        doc->SelectedShapes.Add(stack[c.from]);
        const std::string before = State();
        Format({stack[c.from]}, sfkStacking, &c.direction);
        std::vector<int32_t> numbers;
        for (TShape* shape : stack) numbers.push_back(Z(shape));
        EXPECT_EQ(c.expected, numbers);
        EXPECT_EQ(0, Z(header));  // the other layer keeps its own numbers
        EXPECT_TRUE(doc->SelectedShapes.Contains(stack[c.from]));  // kept past the end of the command
        // For the cases that change nothing both states are equal, yet the history must still have
        // a current entry.
        ExpectUndoRedo(before);
    }
}

// Several shapes brought to the front keep their order among themselves.
TEST_F(ShapeCommandsTest, ShapesBroughtToFrontTogetherKeepTheirOrder) {
    std::vector<TShape*> stack;
    for (int32_t z = 0; z < 4; ++z) stack.push_back(Floating(z));
    std::string text;
    for (TShape* shape : stack) text += Marks(shape);
    Add(text + "x{2}");
    const std::string before = State();
    const uint8_t front = ssToFront;
    // Handed over with the upper shape first. Shape 0 still ends at 2 and shape 1 at 3, so their
    // stacking numbers decide the order and not the list; shapes 2 and 3 drop to 0 and 1.
    Format({stack[1], stack[0]}, sfkStacking, &front);
    EXPECT_EQ((std::vector<int32_t>{2, 3, 0, 1}), (std::vector<int32_t>{Z(stack[0]), Z(stack[1]), Z(stack[2]),
                                                                          Z(stack[3])}));
    ExpectUndoRedo(before);
}

// The change replaces the anchor's marks with an object character at the same place, takes the
// shape out of the stack and turns the shape selection into a text selection.
TEST_F(ShapeCommandsTest, AFloatingPictureMadeInlineStandsSelectedAtItsAnchor) {
    TShape* below = Floating(0);
    TShape* shape = Floating(1);
    TShape* above = Floating(2);
    Add("ab" + Marks(below) + Marks(shape) + "cd" + Marks(above) + "e{2}");
    Add("fg{2}");
    doc->SelectedShapes.Add(shape);
    // Field marks take no character position: a, b, c and d are 0 to 3 whatever anchors stand
    // between them.
    doc->Selection->SetSingleRange(0, 3, 0, 4);  // "d"
    const std::string before = State();
    // The command gets a full set of properties, so the test copies the shape's own and changes
    // just what should differ.
    TShapeProps props;
    props.Assign(*shape->Props);
    props.LayoutKind = lkInline;
    // All four sides are undefined, so the new properties name no floating place.
    props.FloatRect = TRect{kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue};
    TList lists;
    lists.Add(&props);
    Format({shape}, sfkProperties, &lists);
    EXPECT_EQ(lkInline, shape->Props->LayoutKind);
    // Only the changed shape's marks are gone; the anchor of the shape below still stands before
    // the new character.
    EXPECT_EQ("ab" + Marks(below) + Obj(shape) + "cd" + Marks(above) + "e{2}", Text(0));
    // Position 2, right after "ab", since the marks of the lower anchor do not count.
    EXPECT_EQ(shape, doc->GetShapeAt(P(0, 2)));
    EXPECT_EQ(1, Z(above));  // the stack closed over it
    EXPECT_FALSE(doc->SelectedShapes.Contains(shape));
    // The text selection moved with its text, and the new character is selected with it.
    const TCompoundFragment& sel = *doc->Selection;
    // Two flags gathered over all ranges, so the test does not depend on how many ranges there are
    // or on their order.
    bool objectSelected = false, textKept = false;
    for (int k = 0; k < sel.GetCount(); ++k) {
        const TDocRangeRec& r = *sel.GetRange(k);
        objectSelected |= r.StartPos.CharIndex <= 2 && r.EndPos.CharIndex >= 3 && r.StartPos.ParIndex == 0;
        // The object character came in at 2, so "d" moved from 3..4 to 4..5.
        textKept |= r.StartPos.CharIndex <= 4 && r.EndPos.CharIndex >= 5 && r.EndPos.ParIndex == 0;
    }
    EXPECT_TRUE(objectSelected);
    EXPECT_TRUE(textKept);
    ExpectUndoRedo(before);
}

// The reverse change: the object character gives way to an anchor's marks, and the selection
// passes from the text to the shape. The other shape has number 4, so the top of the stack is 5.
TEST_F(ShapeCommandsTest, AnInlinePictureMadeFloatingGetsAnAnchorOnTopOfTheStack) {
    TShape* other = Floating(4);
    TShape* shape = Inline();
    Add("ab" + Obj(shape) + "cd" + Marks(other) + "{2}");
    doc->Selection->SetSingleRange(0, 2, 0, 3);
    const std::string before = State();
    TShapeProps props;
    props.Assign(*shape->Props);
    props.LayoutKind = lkSquare;
    props.FloatRect = TRect{0, 0, 1440, 1440};
    props.ExtraData.SetSize(24);  // only tight and through wrapping keep a polygon
    TList lists;
    lists.Add(&props);
    Format({shape}, sfkProperties, &lists);
    EXPECT_EQ(lkSquare, shape->Props->LayoutKind);
    EXPECT_EQ(0, shape->Props->ExtraData.Length());
    EXPECT_EQ(5, Z(shape));
    // The command creates this field, so it has to be looked up in the document by kind and by the
    // shape it is linked to.
    TField* anchor = nullptr;
    for (int i = 0; i < doc->Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(doc->Fields[i]);
        if (field->Kind == fkObjectAnchor && ShapeOfAnchorField(field) == shape) anchor = field;
    }
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ("ab[" + H(anchor) + "]" + H(anchor) + "cd" + Marks(other) + "{2}", Text(0));
    EXPECT_TRUE(doc->SelectedShapes.Contains(shape));
    EXPECT_FALSE(doc->HasSelection());
    ExpectUndoRedo(before);
    doc->UndoAll();
    doc->ClearUndo();
    // This field is not in anchors, so TearDown would pass it by; its link is cleared by hand.
    LinkAnchorField(anchor, nullptr);
}

// Floating is asked for and refused: the kind, the note's text and the empty field list stay as
// they were, so no anchor was made on the way.
TEST_F(ShapeCommandsTest, AnInlinePictureInAFootnoteStaysInline) {
    Add("a{2}");
    TShape* shape = Inline();
    Add("n" + Obj(shape) + "{2}", stFootnotes);
    const std::string text = Text(1);
    TShapeProps props;
    props.Assign(*shape->Props);
    props.LayoutKind = lkSquare;
    TList lists;
    lists.Add(&props);
    Format({shape}, sfkProperties, &lists);
    EXPECT_EQ(lkInline, shape->Props->LayoutKind);
    EXPECT_EQ(text, Text(1));
    EXPECT_EQ(0, doc->Fields.Count());
}

// The references start at 2 and 1, both different from 0, so the reset shows.
TEST_F(ShapeCommandsTest, MovingAShapeMovesItsAnchorAndResetsItsReferences) {
    TShape* shape = Floating(0);
    Add("ab" + Marks(shape) + "cd{2}");
    Add("efgh{2}");
    shape->Props->SetProp(spPosH, 2);
    shape->Props->SetProp(spPosV, 1);
    doc->ViewMode = vmPageLayout;
    const std::string before = State();
    TShapeAnchorMove move;
    move.AnchorPar = 1;
    // Before the "h" of "efgh", which is character 3.
    move.AnchorChar = 3;
    Format({shape}, sfkMove, &move);
    EXPECT_EQ("abcd{2}", Text(0));
    EXPECT_EQ("efg" + Marks(shape) + "h{2}", Text(1));
    EXPECT_EQ(0, shape->Props->GetProp(spPosH));
    EXPECT_EQ(0, shape->Props->GetProp(spPosV));
    ExpectUndoRedo(before);
    // Past the paragraph's mark the anchor stops before it.
    move.AnchorPar = 0;
    // The paragraph holds four characters and its mark, so 99 is cut to 4 and the anchor lands
    // between "d" and the mark.
    move.AnchorChar = 99;
    Format({shape}, sfkMoveAnchor, &move);
    EXPECT_EQ("abcd" + Marks(shape) + "{2}", Text(0));
    EXPECT_EQ("efgh{2}", Text(1));
}

TEST_F(ShapeCommandsTest, FixingThePositionInNormalViewTakesTheLaidOutRectangle) {
    TShape* shape = Floating(0);
    Add(Marks(shape) + "ab{2}");
    doc->ViewMode = vmNormal;
    // This rectangle differs from the FloatRect set by Floating, so the result tells which of the
    // two was used. Left and right are taken as they are; the top becomes 0 and the bottom the
    // height, 1500 - 900 = 600.
    shape->Rect = TRect{300, 900, 1300, 1500};
    const std::string before = State();
    Format({shape}, sfkFixPosition, nullptr);
    const TRect& r = shape->Props->FloatRect;
    EXPECT_EQ((std::vector<int32_t>{300, 0, 1300, 600}), (std::vector<int32_t>{r.left, r.top, r.right, r.bottom}));
    EXPECT_EQ(1, shape->Props->GetProp(spPosH));
    ExpectUndoRedo(before);
}

// A deletion that removes a paragraph whole takes its shapes out of the stack; the others close the gap.
TEST_F(ShapeCommandsTest, DeletingAParagraphTakesItsShapesOutOfTheStack) {
    TShape* low = Floating(0);
    TShape* gone = Floating(1);
    TShape* high = Floating(2);
    Add("a" + Marks(low) + "{2}");
    Add("b" + Marks(gone) + "{2}");
    Add("c" + Marks(high) + "{2}");
    const std::string before = State();
    // From the start of paragraph 1 to the start of paragraph 2, so the paragraph's mark is in the
    // range and the paragraph goes as a whole.
    TDocPosRec start = P(1, 0), end = P(2, 0);
    int32_t flags = 0;
    void* items[] = {nullptr, &start, &end, &flags};
    Run(eoDeleteText, MakeOperationArgs(items));
    EXPECT_EQ(2, doc->GetParCount());
    // The shape object can still be read after the deletion; it is flagged, not destroyed, and
    // undo has something to bring back.
    EXPECT_TRUE(gone->Flags & shfRemoved);
    EXPECT_EQ(0, Z(low));
    EXPECT_EQ(1, Z(high));
    ExpectUndoRedo(before);
}

TEST_F(ShapeCommandsTest, DeletingTheSelectedShapesRemovesTheirAnchorsAndSelectsThemAgainOnUndo) {
    TShape* low = Floating(0);
    TShape* gone = Floating(1);
    TShape* high = Floating(2);
    Add("a" + Marks(low) + "b" + Marks(gone) + "c" + Marks(high) + "{2}");
    doc->SelectedShapes.Add(gone);
    const std::string before = State();
    // Start and end are the same position, so the range holds no text. The flag dfSelectedShapes
    // makes the selected shape the target, and "b" and "c" stay.
    TDocPosRec caret = P(0, 1);
    int32_t flags = dfSelectedShapes;
    void* items[] = {nullptr, &caret, &caret, &flags};
    Run(eoDeleteText, MakeOperationArgs(items));
    EXPECT_EQ("a" + Marks(low) + "bc" + Marks(high) + "{2}", Text(0));
    EXPECT_TRUE(gone->Flags & shfRemoved);
    EXPECT_EQ(1, Z(high));
    EXPECT_EQ(0, doc->SelectedShapes.Count());
    ExpectUndoRedo(before);
    // ExpectUndoRedo left the deletion redone, so one more undo is needed to see the selection
    // come back.
    doc->Undo(false);
    EXPECT_TRUE(doc->SelectedShapes.Contains(gone));
}

}  // namespace

namespace {

// A paragraph move carries a floating shape's anchor with its character: it stays where it stood in the text.
TEST_F(ShapeCommandsTest, AMovedParagraphKeepsItsAnchorsInPlace) {
    TShape* shape = Floating(0);
    Add("first{2}");
    Add("Pic" + Marks(shape) + "here{2}");
    Add("last{2}");
    // Built before the move with the anchor's handle in it, so the moved paragraph must carry the
    // same field and not a new one.
    const std::string moved = "Pic" + Marks(shape) + "here{2}";
    // The block is paragraph 1 alone, and it ends up as paragraph 0.
    RunUndoable([&] { doc->MoveParagraphBlock(1, 1, 0); });
    EXPECT_EQ(moved, Text(0));
    EXPECT_EQ(0, shape->Flags & shfRemoved);
}

}  // namespace
