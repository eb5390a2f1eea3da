// Typing and deleting in a paginated paragraph through the dispatcher: the paragraph stays placed on its pages,
// the lines before the edit keep their places, and the lines come out as a fresh pagination lays them out, also
// after undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationArgs.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/Operation.h"
#include "editing/undo/ParRecords.h"
#include "editing/undo/UndoHistory.h"
#include "layout/PaginationTestSupport.h"

namespace {

struct TLineShape {
    int32_t firstChar, charCount, streamOffset, streamLength, height;
    bool placed;
    bool operator==(const TLineShape&) const = default;
};

std::vector<TLineShape> ShapeOf(const TPar& par) {
    std::vector<TLineShape> shape;
    for (int i = 0; i < par.GetLineCount(); ++i) {
        const TLine* l = par.GetLine(i);
        shape.push_back({l->FirstChar, l->CharCount, l->StreamOffset, l->StreamLength, l->Height,
                         l->Box != nullptr && l->Box->GetLine(l->BoxIndex) == l});
    }
    return shape;
}

std::string Describe(const std::vector<TLineShape>& shape) {
    std::string out;
    for (const TLineShape& s : shape)
        out += std::to_string(s.firstChar) + "+" + std::to_string(s.charCount) + (s.placed ? "" : "?") + " ";
    return out;
}

class TypingRelayoutTest : public pagetest::PageFixture {
protected:
    static constexpr int32_t kTarget = 4;

    void SetUp() override {
        PageFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);  // the dispatcher ends commands only for a document with undo
        for (int i = 0; i < kTarget; ++i) Add(pagetest::Words(3));
        Add(pagetest::Words(40));
        for (int i = 0; i < 30; ++i) Add(pagetest::Words(3));
        Paginate();
        doc->PostActions[0]->Reset();
    }

    TPar& Target() const { return *doc->GetPar(kTarget); }
    int32_t LineStart(int line) const { return Target().GetLine(line)->FirstChar; }

    void TypeAt(int32_t charIndex, char c) {
        SetDocPos(kTarget, charIndex, doc->CaretPos);
        TMemory text;
        text.AppendByte(static_cast<uint8_t>(c));
        int32_t flags = 0;
        void* const items[] = {&text, &flags};
        doc->ExecuteOperation(eoTypeText, MakeOperationArgs(items));
        MarkTypingStep(*doc, static_cast<uint8_t>(c), ogTyping);
    }

    void DeleteAt(int32_t charIndex, int32_t count) {
        TDocPosRec start{}, end{};
        SetDocPos(kTarget, charIndex, start);
        SetDocPos(kTarget, charIndex + count, end);
        int32_t flags = dfFinalParRules;
        void* const items[] = {nullptr, &start, &end, &flags};
        doc->ExecuteOperation(eoDeleteText, MakeOperationArgs(items));
    }

    // The lines as a pagination from scratch builds them.
    std::vector<TLineShape> FreshShape() {
        doc->InvalidateAllPars();
        doc->ClearPages();
        Paginate();
        return ShapeOf(Target());
    }
};

TEST_F(TypingRelayoutTest, EditsLeaveTheParagraphPlacedAsAFreshPaginationWould) {
    struct Case {
        const char* name;
        int line;    // the edit is made relative to the start of this line
        int offset;  // characters after that start (negative: before it)
        int deleted;  // 0: the character is typed
        char typed;
    };
    const Case cases[] = {
        {"a letter in the last line", 6, 2, 0, 'x'},
        {"a letter in a middle line", 3, 2, 0, 'x'},
        {"a space splitting the first word of a line", 4, 1, 0, ' '},
        {"a long word typed at a line start", 5, 0, 0, 'W'},
        {"the space before a line deleted: two words join", 4, -1, 1, 0},
        {"the first letters of a line deleted", 4, 0, 2, 0},
        {"a letter in the first line", 0, 1, 0, 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_GT(Target().GetLineCount(), c.line) << Describe(ShapeOf(Target()));
        const std::vector<TLineShape> before = ShapeOf(Target());
        const int32_t at = LineStart(c.line) + c.offset;
        const int keptLines = std::max(c.line - 2, 0);
        std::vector<TLine*> kept;
        for (int i = 0; i < keptLines; ++i) kept.push_back(Target().GetLine(i));
        if (c.deleted > 0) {
            DeleteAt(at, c.deleted);
        } else {
            TypeAt(at, c.typed);
            if (c.typed == 'W')
                for (char k : std::string("IDEWORDTHATDOESNOTFIT")) TypeAt(doc->CaretPos.CharIndex, k);
        }
        const std::vector<TLineShape> after = ShapeOf(Target());
        for (const TLineShape& line : after) EXPECT_TRUE(line.placed) << Describe(after);
        for (int i = 0; i < keptLines; ++i) EXPECT_EQ(kept[i], Target().GetLine(i)) << "line " << i;
        EXPECT_EQ(Describe(FreshShape()), Describe(after));

        while (doc->UndoHistory().CanUndo()) doc->Undo(true);
        const std::vector<TLineShape> undone = ShapeOf(Target());
        for (const TLineShape& line : undone) EXPECT_TRUE(line.placed) << Describe(undone);
        EXPECT_EQ(Describe(before), Describe(undone));
        EXPECT_EQ(Describe(FreshShape()), Describe(undone));
        TearDown();
    }
}

}  // namespace

namespace {

// Taking a page break out of a paragraph marks the page to paginate before the paragraph's lines go, so the
// paragraph is laid out again where it now stands; putting it back by undo does the same.
TEST_F(TypingRelayoutTest, ADeletedPageBreakLeavesTheParagraphPlaced) {
    TPar& target = *doc->GetPar(kTarget);
    target.SetContent(nullptr, 0);
    doctest::Append(target, "w1 w2 w3{8}w4 w5{2}");
    doc->InvalidateAllPars();
    doc->ClearPages();
    Paginate();
    const std::vector<TLineShape> before = ShapeOf(target);
    DeleteAt(8, 1);
    ASSERT_EQ("w1 w2 w3w4 w5{2}", doctest::Dump(target));
    const std::vector<TLineShape> after = ShapeOf(target);
    ASSERT_FALSE(after.empty());
    for (const TLineShape& line : after) EXPECT_TRUE(line.placed) << Describe(after);
    EXPECT_EQ(Describe(FreshShape()), Describe(after));
    doc->Undo(true);
    const std::vector<TLineShape> undone = ShapeOf(target);
    ASSERT_FALSE(undone.empty());
    for (const TLineShape& line : undone) EXPECT_TRUE(line.placed) << Describe(undone);
    EXPECT_EQ(Describe(before), Describe(undone));
}

}  // namespace

namespace {

// Bytes exchanged in place (as case changes and field updates do) that change the line count: the paragraph's
// page is paginated again and its lines come out placed, also when the record is undone.
TEST_F(TypingRelayoutTest, TextReplacedInPlaceThatMovesLinesLeavesTheParagraphPlaced) {
    TPar& target = *doc->GetPar(kTarget);
    const std::vector<TLineShape> before = ShapeOf(target);
    // The record exchanges the bytes both ways; it is applied inside an open operation, as a command applies it,
    // and stays with the test.
    TFastReplaceTextOperation record(doc.get());
    record.ParIndex = kTarget;
    record.CharIndex = 0;
    record.Text = std::string(60, 'M');
    auto exchange = [&] {
        TOperation op(doc.get(), 0);
        doc->BeginOperation(&op);
        record.Undo();
        doc->EndOperation();
        doc->ProcessPostActions();
    };
    exchange();
    const std::vector<TLineShape> after = ShapeOf(target);
    ASSERT_NE(before.size(), after.size()) << Describe(after);
    for (const TLineShape& line : after) EXPECT_TRUE(line.placed) << Describe(after);
    EXPECT_EQ(Describe(FreshShape()), Describe(ShapeOf(target)));
    exchange();
    const std::vector<TLineShape> back = ShapeOf(target);
    for (const TLineShape& line : back) EXPECT_TRUE(line.placed) << Describe(back);
    EXPECT_EQ(Describe(before), Describe(back));
}

}  // namespace
