// Drag and drop inside a document (code 18): moves and copies give the right text and formats, carry the right
// fields, and are undone and redone exactly; a move onto itself does nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/Seam.h"

using undotest::Snapshot;

namespace {

// Paragraph and character both count from 0; a character position names the gap before that
// character.
TDocPosRec Pos(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

// Holds three plain paragraphs, numbered 0 to 2. Tests that need other text call the base SetUp
// again, which starts from an empty document, and then clear sfHeadless themselves if they drop
// through the dispatcher.
class DragDropTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        Add("one two three{2}");
        Add("four five{2}");
        Add("six{2}");
        doc->SetStateFlag(sfHeadless, false);
    }
    // Through the dispatcher, as the window drops.
    void Drop(const TCompoundFragment* list, TDocPosRec start, TDocPosRec end, TDocPosRec target, int32_t flags) {
        // The order of the slots is what the drag and drop routine reads: list, start, end,
        // target, flags. A null list means that start and end give the source. The pointers lead
        // to this call's own parameters, which live until the command returns.
        void* const items[] = {const_cast<TCompoundFragment*>(list), &start, &end, &target, &flags};
        doc->ExecuteOperation(eoDragDrop, MakeOperationArgs(items));
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (int32_t p = 0; p < doc->GetParCount(); ++p) texts.push_back(doctest::Classes(*doc->GetPar(p)));
        return texts;
    }
    int32_t Bold(int32_t par, int32_t chr) {
        TCharFormatRec format;
        // The format is asked for at the position behind the character, so character 0 is read at
        // 1.
        doc->GetCharFormatInPar(par, chr + 1, format);  // the format of the character
        return format[cpBold];
    }
    std::vector<TField*> FieldsOf(uint8_t kind) const {
        std::vector<TField*> found;
        for (int i = 0; i < doc->Fields.Count(); ++i) {
            auto* field = static_cast<TField*>(doc->Fields[i]);
            if (field->Kind == kind) found.push_back(field);
        }
        return found;
    }
    std::string TextOf(const TDocRangeRec& range) const {
        // Works for a range within one paragraph that has no mark before its end: a mark such as
        // {2} is one position in the document but three characters in this string.
        const std::string chars = doctest::Classes(*doc->GetPar(range.StartPos.ParIndex));
        return chars.substr(range.StartPos.CharIndex, range.EndPos.CharIndex - range.StartPos.CharIndex);
    }
};

TEST_F(DragDropTest, MovesAndCopiesGiveTheTextAndAreUndoneAndRedoneExactly) {
    struct Case {
        const char* name;
        TDocPosRec start, end, target;
        int32_t flags;
        std::vector<std::string> expected;
    };
    // Targets are given in the text as it is before the drop. In "one two three" 4 to 8 is "two ".
    // Moving "one" (0 to 3) to 13 gives " two threeone", although the removal shortens the text by
    // three. A move over a paragraph end joins what is left: "one two " and " five" become one
    // paragraph.
    const std::vector<Case> cases = {
        {"copy into another paragraph", Pos(0, 4), Pos(0, 8), Pos(1, 5), 0,
         {"one two three{2}", "four two five{2}", "six{2}"}},
        {"move into another paragraph", Pos(0, 4), Pos(0, 8), Pos(1, 5), ddMove,
         {"one three{2}", "four two five{2}", "six{2}"}},
        {"move before the source", Pos(0, 8), Pos(0, 13), Pos(0, 0), ddMove,
         {"threeone two {2}", "four five{2}", "six{2}"}},
        {"move after the source", Pos(0, 0), Pos(0, 3), Pos(0, 13), ddMove,
         {" two threeone{2}", "four five{2}", "six{2}"}},
        {"copy into the source itself", Pos(0, 4), Pos(0, 8), Pos(0, 6), 0,
         {"one twtwo o three{2}", "four five{2}", "six{2}"}},
        {"move across a paragraph end", Pos(0, 8), Pos(1, 4), Pos(2, 0), ddMove,
         {"one two  five{2}", "three{2}", "foursix{2}"}},
        {"copy of a whole paragraph", Pos(1, 0), Pos(2, 0), Pos(0, 0), 0,
         {"four five{2}", "one two three{2}", "four five{2}", "six{2}"}},
        {"move of a whole paragraph down", Pos(0, 0), Pos(1, 0), Pos(2, 0), ddMove,
         {"four five{2}", "one two three{2}", "six{2}"}},
        {"copy with a trailing space to a paragraph end", Pos(0, 4), Pos(0, 8), Pos(1, 9), 0,
         {"one two three{2}", "four fivetwo {2}", "six{2}"}},
        {"move with a trailing space to a paragraph end", Pos(0, 4), Pos(0, 8), Pos(2, 3), ddMove,
         {"one three{2}", "four five{2}", "sixtwo {2}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, since the targets and texts all assume the three starting
        // paragraphs.
        SetUp();
        const std::string before = Snapshot(*doc);
        Drop(nullptr, c.start, c.end, c.target, c.flags);
        EXPECT_EQ(c.expected, Texts());
        // A move inserts and deletes, yet it must be a single step, so that one undo restores both
        // places.
        ASSERT_EQ(1, doc->UndoHistory().Count());
        const std::string after = Snapshot(*doc);
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc)) << "undo";
        doc->Redo();
        EXPECT_EQ(after, Snapshot(*doc)) << "redo";
        EXPECT_EQ(c.expected, Texts());
    }
}

TEST_F(DragDropTest, AMoveOntoItselfDoesNothing) {
    TPooledFragment two;
    // The list holds two ranges, "one" in paragraph 0 and "five" in paragraph 1.
    two->SetSingleRange(0, 0, 0, 3);
    TDocRangeRec second{};
    SetDocRange(1, 5, 1, 9, second);
    two->Add(second);
    struct Case {
        const char* name;
        const TCompoundFragment* list;
        TDocPosRec target;
    };
    // Both edges count as inside: for the source 4 to 8, the targets 4 and 8 do nothing, just like
    // 6. The last row aims at the end of the second range in the list, which lies outside start
    // and end, so the list has to be looked at.
    const std::vector<Case> cases = {
        {"at the start", nullptr, Pos(0, 4)},
        {"inside", nullptr, Pos(0, 6)},
        {"at the end", nullptr, Pos(0, 8)},
        {"inside the second range of a list", two.get(), Pos(1, 9)},
    };
    const std::string before = Snapshot(*doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop(c.list, Pos(0, 4), Pos(0, 8), c.target, ddMove);
        EXPECT_EQ(0, doc->UndoHistory().Count());
        EXPECT_EQ(before, Snapshot(*doc));
    }
    // The same drop as a copy does copy.
    Drop(nullptr, Pos(0, 4), Pos(0, 8), Pos(0, 8), 0);
    // "two " is inserted at 8, directly behind itself.
    EXPECT_EQ("one two two three{2}", Texts()[0]);
}

TEST_F(DragDropTest, TheCopyKeepsItsFormatAndTheTextAroundTheTargetKeepsItsOwn) {
    UndoFixture::SetUp();
    // The paragraph reads "abold c", so 1 to 5 is the bold word and 6 to 7 the plain "c".
    Add("a<2=1>bold<2=0> c{2}");
    Add("<2=1>xy<2=0>z{2}");
    // "bold" into plain text, then the plain "c" into bold text.
    doc->DragDropFragment(nullptr, Pos(0, 1), Pos(0, 5), Pos(1, 3), 0);
    // Goes between the bold x and y. The first drop was appended at 3 and does not shift this
    // position.
    doc->DragDropFragment(nullptr, Pos(0, 6), Pos(0, 7), Pos(1, 1), 0);
    ASSERT_EQ("xcyzbold{2}", doctest::Classes(*doc->GetPar(1)));
    // One entry for each position of "xcyzbold" and the last for the paragraph mark. The plain "c"
    // stays plain between two bold letters, and "bold" stays bold after the plain z.
    const std::vector<int32_t> expected = {1, 0, 1, 0, 1, 1, 1, 1, 0};
    for (int32_t c = 0; c < 9; ++c) EXPECT_EQ(expected[c], Bold(1, c) > 0 ? 1 : 0) << c;
}

TEST_F(DragDropTest, FieldsWhollyInsideTravelBookmarksOnlyWithAMove) {
    struct Case {
        int32_t flags;
        size_t hyperlinks;
    };
    // A copy leaves the first link in place and adds a second, which makes 2; a move ends with 1.
    for (const Case c : {Case{0, 2}, Case{ddMove, 1}}) {
        SCOPED_TRACE(c.flags);
        UndoFixture::SetUp();
        doc->SetStateFlag(sfHeadless, false);
        TField* link = NewField(fkField, ftHyperlink);
        link->Instruction = L"HYPERLINK \"x\"";
        TField* mark = NewField(fkBookmark);
        mark->Instruction = L"place";
        TField* half = NewField(fkField, 0);
        // The third field opens here and closes in the next paragraph, so the source can take in
        // its beginning without its end.
        Add("a[" + H(link) + "link]" + H(link) + " [" + H(mark) + "mark]" + H(mark) + " [" + H(half) + "half{2}");
        Add("text]" + H(half) + "{2}");
        Add("target{2}");
        const std::string before = Snapshot(*doc);
        // Field marks take no position, so 0 to 12 is "alink mark h": both short fields whole and
        // one letter of the third.
        Drop(nullptr, Pos(0, 0), Pos(0, 12), Pos(2, 6), c.flags);
        ASSERT_EQ(1, doc->UndoHistory().Count());
        EXPECT_EQ("targetalink mark h{2}", doctest::Classes(*doc->GetPar(2)));
        // Brings the field positions up to date before the ranges are read below.
        doc->ReindexFields();
        EXPECT_EQ(c.hyperlinks, FieldsOf(fkField).size() - 1);  // the half-copied field is not copied
        const std::vector<TField*> bookmarks = FieldsOf(fkBookmark);
        // One bookmark in both cases, since a second one would carry the same name. After a copy
        // it still stands in paragraph 0, after a move in paragraph 2.
        ASSERT_EQ(1u, bookmarks.size());
        TDocRangeRec range{};
        ASSERT_TRUE(doc->GetFieldRange(bookmarks[0], range));
        EXPECT_EQ(L"place", bookmarks[0]->Instruction);
        EXPECT_EQ(c.flags & ddMove ? 2 : 0, range.StartPos.ParIndex);
        EXPECT_EQ("mark", TextOf(range));
        for (TField* field : FieldsOf(fkField)) {
            // Passes over the field that is not a link, and over a link that has no range in the
            // text.
            if (field->Type != ftHyperlink || !doc->GetFieldRange(field, range)) continue;
            EXPECT_EQ("link", TextOf(range));
            EXPECT_EQ(L"HYPERLINK \"x\"", field->Instruction);
        }
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
        doc->Redo();
        EXPECT_EQ("targetalink mark h{2}", doctest::Classes(*doc->GetPar(2)));
    }
}

TEST_F(DragDropTest, AMoveKeepsASourceWithANoteReferenceAndACopyLeavesTheNoteOut) {
    UndoFixture::SetUp();
    doc->SetStateFlag(sfHeadless, false);
    TField* reference = NewField(fkNoteReference);
    // The reference stands between b and c without text of its own, so 1 to 3 is "bc" with the
    // reference inside.
    Add("ab[" + H(reference) + "]" + H(reference) + "cd{2}");
    Add("x{2}");
    const std::string before = Snapshot(*doc);
    Drop(nullptr, Pos(0, 1), Pos(0, 3), Pos(1, 0), ddMove);
    // The whole move is refused, not just the reference: no step and no change to the text.
    EXPECT_EQ(0, doc->UndoHistory().Count());
    EXPECT_EQ(before, Snapshot(*doc));
    Drop(nullptr, Pos(0, 1), Pos(0, 3), Pos(1, 0), 0);
    EXPECT_EQ("bcx{2}", doctest::Classes(*doc->GetPar(1)));
    // The original reference is still the one field; the copied "bc" brought none along.
    EXPECT_EQ(1, doc->Fields.Count());
}

TEST_F(DragDropTest, ACellCopiedOutOfATableBecomesAParagraphAndAMovedCellStays) {
    UndoFixture::SetUp();
    doc->SetStateFlag(sfHeadless, false);
    AddRow({"abc", "def"}, {1000, 2000});
    Add("after{2}");
    // The row takes three paragraphs, the two cells and the row end, so the text behind it is
    // number 3.
    const int32_t after = 3;
    ASSERT_EQ("after{2}", doctest::Classes(*doc->GetPar(after)));
    const std::string before = Snapshot(*doc);
    // 0 to 4 is "abc" with its cell mark. The text leaves, but the emptied cell remains as "{4}"
    // and the table keeps its shape.
    Drop(nullptr, Pos(0, 0), Pos(0, 4), Pos(after, 0), ddMove);
    ASSERT_EQ(1, doc->UndoHistory().Count());
    EXPECT_EQ("{4}", doctest::Classes(*doc->GetPar(0)));
    EXPECT_EQ("def{4}", doctest::Classes(*doc->GetPar(1)));
    EXPECT_EQ("abc{2}", doctest::Classes(*doc->GetPar(after)));
    // The cell mark turned into a paragraph mark, and the table property must go with it, or the
    // paragraph would still count as part of a table.
    EXPECT_EQ(0, doc->GetPar(after)->Format.InTable);
    EXPECT_EQ("after{2}", doctest::Classes(*doc->GetPar(after + 1)));
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(DragDropTest, WithTheSelectFlagTheDroppedTextIsSelected) {
    Drop(nullptr, Pos(0, 4), Pos(0, 8), Pos(1, 5), ddSelectInserted);
    ASSERT_EQ(1, doc->Selection->GetCount());
    const TDocRangeRec selected = *doc->Selection->GetRange(0);
    EXPECT_EQ(1, selected.StartPos.ParIndex);
    // Four characters, "two ", dropped at 5 cover 5 to 9.
    EXPECT_EQ(5, selected.StartPos.CharIndex);
    EXPECT_EQ(9, selected.EndPos.CharIndex);
}

// The kind that the stub was called with, or -1 if it was not called.
int gTableKind = -1;

TEST_F(DragDropTest, AMovedTableCellSelectionGoesThroughTheTableCommands) {
    UndoFixture::SetUp();
    AddRow({"abc", "def"}, {1000, 2000});
    Add("after{2}");
    doc->Selection->SetSingleRange(0, 0, 0, 4);
    const int kind = doc->GetTableSelType();
    // The test makes sense only if the selection counts as cells; otherwise the move would take
    // the path for plain text.
    ASSERT_GE(kind, tsCells);
    TTextCommandServices services = Answers<TTextCommandServices>();
    services.deleteTableParts = [](TDoc&, uint8_t k) { gTableKind = k; };
    TSeamScope<TTextCommandServices> scope(services);
    gTableKind = -1;
    // The fragment call is made without the dispatcher, so the test opens the operation that
    // collects the records, undoes it directly and deletes it.
    auto* op = new TOperation(doc.get(), 0);
    doc->BeginOperation(op);
    // Start and end are the same empty position: the source is the selection passed as the list.
    doc->DragDropFragment(doc->Selection, Pos(0, 0), Pos(0, 0), Pos(3, 5), ddMove);
    doc->EndOperation();
    EXPECT_EQ(kind, gTableKind);
    EXPECT_EQ("abc{4}", doctest::Classes(*doc->GetPar(0)));  // left to the table command, here a stub
    // The cell mark arrives as a paragraph mark and splits the target: "after" takes "abc", and
    // the old mark stays behind as an empty paragraph.
    EXPECT_EQ("afterabc{2}", doctest::Classes(*doc->GetPar(3)));
    EXPECT_EQ("{2}", doctest::Classes(*doc->GetPar(4)));
    op->Undo();
    EXPECT_EQ("after{2}", doctest::Classes(*doc->GetPar(3)));
    delete op;
}

TEST_F(DragDropTest, SectionBreaksAndPicturesAreCopiedAsObjectsOfTheirOwn) {
    UndoFixture::SetUp();
    doc->SetStateFlag(sfHeadless, false);
    auto* section = new TSection(doc.get());
    section->SetDefaults();
    section->PageParams.LeftMargin = 2000;
    doc->Sections.Insert(0, section);
    auto* picture = new TShape(doc.get());
    doc->AddShape(picture);
    // The text refers to the picture and the section by their handles, so a true copy needs new
    // objects and new handles in the copied text.
    Add("a{obj:" + std::to_string(picture->Handle()) + "}b{sect:" + std::to_string(section->Handle()) + "}");
    Add("second{2}");
    doc->SetStateFlag(29, true);
    doc->RebuildSectionIndex();
    // Copies the whole first paragraph, with its section mark, in front of "second".
    Drop(nullptr, Pos(0, 0), Pos(1, 0), Pos(1, 0), 0);
    ASSERT_EQ(3, doc->GetParCount());
    EXPECT_EQ("a{10}b{3}", doctest::Classes(*doc->GetPar(1)));
    // One more than before the drop; the undo below has to bring the count back to 2.
    ASSERT_EQ(3, doc->Sections.Count());
    TSection* copy = doc->GetSectionOfPar(1);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(section, copy);
    // The copy takes over the page settings, here the margin set to 2000 above, while the first
    // paragraph keeps its own section object.
    EXPECT_EQ(2000, copy->PageParams.LeftMargin);
    EXPECT_EQ(section, doc->GetSectionOfPar(0));
    ASSERT_EQ(2, doc->Shapes.Count());
    auto* pictureCopy = static_cast<TShape*>(doc->Shapes[1]);
    EXPECT_NE(picture, pictureCopy);
    EXPECT_EQ(0, pictureCopy->Flags & shfRemoved);
    EXPECT_NE(std::string::npos, doctest::Dump(*doc->GetPar(1)).find("{obj:" + std::to_string(pictureCopy->Handle())));
    doc->Undo(true);
    EXPECT_EQ(2, doc->Sections.Count());
    EXPECT_NE(0, pictureCopy->Flags & shfRemoved);  // the record holds it until it is freed
    EXPECT_EQ(0, picture->Flags & shfRemoved);
    EXPECT_EQ("a{10}b{3}", doctest::Classes(*doc->GetPar(0)));
    EXPECT_EQ("second{2}", doctest::Classes(*doc->GetPar(1)));
}

}  // namespace
