// Hidden bookmarks: overtype over a multiple selection (code 83) and fast-navigation marks (code 84).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/List.h"
#include "foundation/Seam.h"

using undotest::Snapshot;

namespace {

using TTextServicesScope = TSeamScope<TTextCommandServices>;

TList gSlotList;
int32_t gSlotAsked = -1;
TDoc* gSlotDoc = nullptr;

// Emptying the list on each request means that what a test finds in it afterwards was put there by
// the command that asked last.
TList* SlotOf(TDoc& doc, int32_t slot) {
    gSlotAsked = slot;
    gSlotDoc = &doc;
    gSlotList.Clear();
    return &gSlotList;
}

class HiddenBookmarksTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gSlotList.Clear();
        gSlotAsked = -1;
        gSlotDoc = nullptr;
    }
    // Both commands run through the dispatcher with the same one-item argument list. The item is
    // the address of the parameter, which lives until ExecuteOperation has returned.
    void Run(uint8_t code, int32_t slot = 0) {
        void* const items[] = {&slot};
        doc->ExecuteOperation(code, MakeOperationArgs(items));
    }
    std::vector<TField*> Bookmarks() const {
        std::vector<TField*> found;
        for (int i = 0; i < doc->Fields.Count(); ++i) {
            auto* field = static_cast<TField*>(doc->Fields[i]);
            if (field->Kind == fkBookmark) found.push_back(field);
        }
        return found;
    }
    // The comparison is exact, case included, so a test that finds its bookmark here has also
    // checked the spelling of the name. Null when no bookmark has it.
    TField* Named(const std::wstring& name) const {
        for (TField* field : Bookmarks())
            if (field->Instruction == name) return field;
        return nullptr;
    }
    std::string Chars(int32_t par) const { return doctest::Classes(*doc->GetPar(par)); }
};

// Follows one command through the text it leaves, the marks it makes, the mark it removes, and the
// overtype flag, which is checked apart from the snapshots.
TEST_F(HiddenBookmarksTest, OvertypingAMultipleSelectionLeavesABookmarkAtEachRangeAndUndoRestoresAll) {
    TField* earlier = NewField(fkBookmark);
    earlier->Flags = 6;
    // The literal is split because a hex escape takes every hex digit that follows it: written in
    // one piece, \x017 would be the single character 0x17.
    earlier->Instruction = L"\x01" L"7";
    // Bookmark marks take up no character index, so "three" stands at 8 to 13 just as it would in
    // plain "one two three".
    Add("one [" + H(earlier) + "]" + H(earlier) + "two three{2}");
    Add("four five{2}");
    // The document stops being headless only once its text is built. The building steps are thus
    // kept out of the undo list, and the count of 1 below is the command's own.
    doc->SetStateFlag(sfHeadless, false);
    doc->Selection->SetSingleRange(0, 0, 0, 3);
    TDocRangeRec range{};
    SetDocRange(0, 8, 0, 13, range);
    doc->Selection->Add(range);
    SetDocRange(1, 5, 1, 9, range);
    doc->Selection->Add(range);
    // Set before the snapshot is taken, yet clear after undo while the snapshots must still be
    // equal: the flag is no part of a snapshot and needs its own checks.
    doc->SetStateFlag(ufOvertypeMulSelection, true);
    const std::string before = Snapshot(*doc);

    doc->UndoHistory().SetNameOverride(15);
    Run(eoSelectionToBookmarks);
    // The removal of three ranges, the three new bookmarks and the loss of the earlier one make a
    // single undo step.
    ASSERT_EQ(1, doc->UndoHistory().Count());
    EXPECT_EQ(" two {2}", Chars(0));
    EXPECT_EQ("four {2}", Chars(1));
    EXPECT_FALSE(doc->Fields.Contains(earlier));  // a bookmark of an earlier multiple selection goes
    struct Expected {
        std::wstring name;
        int32_t par, chr;
    };
    // Positions are those after the deletion. The second range began at 8, and the three
    // characters of "one" before it are gone, so its mark stands at 5. The third keeps its 5, as
    // nothing before it in its paragraph went.
    const std::vector<Expected> expected = {{L"\x01" L"0", 0, 0}, {L"\x01" L"1", 0, 5}, {L"\x01" L"2", 1, 5}};
    EXPECT_EQ(expected.size(), Bookmarks().size());
    for (const Expected& e : expected) {
        TField* mark = Named(e.name);
        ASSERT_NE(nullptr, mark);
        EXPECT_EQ(6, mark->Flags);
        TDocRangeRec at{};
        ASSERT_TRUE(doc->GetFieldRange(mark, at));
        EXPECT_EQ(e.par, at.StartPos.ParIndex);
        EXPECT_EQ(e.chr, at.StartPos.CharIndex);
        // The text of the range is gone, so its bookmark has shrunk to a point that marks where
        // typing goes in.
        EXPECT_EQ(0, CompareDocPos(at.StartPos, at.EndPos));
    }
    const std::string after = Snapshot(*doc);
    EXPECT_TRUE(doc->GetStateFlag(ufOvertypeMulSelection));  // typing goes on over the bookmarks

    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
    EXPECT_FALSE(doc->GetStateFlag(ufOvertypeMulSelection));  // undo leaves the overtype mode
    doc->Redo();
    EXPECT_EQ(after, Snapshot(*doc));
}

TEST_F(HiddenBookmarksTest, WholeCellsAreEmptiedAndKeepTheirCellEnds) {
    AddRow({"abc", "def", "ghi"}, {1000, 2000, 3000});
    Add("after{2}");
    doc->SetStateFlag(sfHeadless, false);
    // The range 0 to 4 takes the three letters and the cell end as fourth character, which makes
    // it a whole cell. Only the first and third cells are selected, so "def" must come through
    // unchanged.
    doc->Selection->SetSingleRange(0, 0, 0, 4);
    TDocRangeRec range{};
    SetDocRange(2, 0, 2, 4, range);
    doc->Selection->Add(range);
    const std::string before = Snapshot(*doc);
    Run(eoSelectionToBookmarks);
    EXPECT_EQ("{4}", Chars(0));
    EXPECT_EQ("def{4}", Chars(1));
    EXPECT_EQ("{4}", Chars(2));
    EXPECT_EQ(2u, Bookmarks().size());
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

// Whole cells among ranges of text (no table-cell selection) are emptied too, their cell ends kept.
TEST_F(HiddenBookmarksTest, WholeCellsBesideTextRangesKeepTheirCellEnds) {
    Add("one two{2}");
    AddRow({"abc", "def"}, {1000, 2000});
    Add("after{2}");
    doc->SetStateFlag(sfHeadless, false);
    doc->Selection->SetSingleRange(0, 0, 0, 3);
    TDocRangeRec range{};
    SetDocRange(1, 0, 2, 4, range);  // both cells of the row
    doc->Selection->Add(range);
    const std::string before = Snapshot(*doc);
    Run(eoSelectionToBookmarks);
    EXPECT_EQ(" two{2}", Chars(0));
    EXPECT_EQ("{4}", Chars(1));
    EXPECT_EQ("{4}", Chars(2));
    // The text paragraph, two cells, the row end and "after": nothing was merged although one
    // range ran across a cell boundary.
    EXPECT_EQ(5, doc->GetParCount());
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(HiddenBookmarksTest, AFastNavigationMarkTakesTheSmallestFreeNumber) {
    struct Case {
        std::vector<int> existing;
        std::wstring expected;
    };
    const std::vector<Case> cases = {
        {{}, L"__fastnav1"},
        {{1}, L"__fastnav2"},
        {{1, 3}, L"__fastnav2"},  // a gap is filled
        {{2, 1}, L"__fastnav3"},
    };
    // Starts from the services in force and replaces one entry, so the other text services keep
    // answering as before.
    TTextCommandServices services = Answers<TTextCommandServices>();
    services.fastNavSlot = SlotOf;
    TTextServicesScope scope(services);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SetUp();
        std::string text;
        for (int n : c.existing) {
            TField* mark = NewField(fkBookmark);
            // The same flags the command gives its own marks, as checked below, so these stand for
            // marks made by earlier runs.
            mark->Flags = 10;
            mark->Instruction = L"__FastNav" + std::to_wstring(n);  // names compare without case
            text += "[" + H(mark) + "]" + H(mark);
        }
        Add("ab" + text + "cd{2}");
        doc->SetStateFlag(sfHeadless, false);
        // Between "c" and "d" in every case: the marks in between have no character index, so
        // index 3 does not depend on how many there are.
        SetDocPos(0, 3, doc->CaretPos);
        const std::string before = Snapshot(*doc);
        Run(eoFastNavMarks, 4);
        EXPECT_EQ(4, gSlotAsked);
        EXPECT_EQ(doc.get(), gSlotDoc);
        ASSERT_EQ(1, gSlotList.Count());
        auto* mark = static_cast<TField*>(gSlotList[0]);
        EXPECT_EQ(c.expected, mark->Instruction);
        EXPECT_EQ(10, mark->Flags);
        TDocRangeRec at{};
        ASSERT_TRUE(doc->GetFieldRange(mark, at));
        // Nothing is selected, so the mark is empty and stands at the caret.
        EXPECT_EQ(3, at.StartPos.CharIndex);
        EXPECT_EQ(3, at.EndPos.CharIndex);
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
    }
}

// No slot service is put in place here: the marks must be made and numbered in the order of the
// ranges all the same, each spanning its range without touching the text.
TEST_F(HiddenBookmarksTest, EachSelectedRangeGetsAMarkAndTheMarksAreMadeWithoutASlot) {
    Add("one two three{2}");
    doc->Selection->SetSingleRange(0, 0, 0, 3);
    TDocRangeRec range{};
    SetDocRange(0, 8, 0, 13, range);
    doc->Selection->Add(range);
    doc->SetStateFlag(sfHeadless, false);
    Run(eoFastNavMarks, 1);
    ASSERT_EQ(1, doc->UndoHistory().Count());
    doc->ReindexFields();
    struct Expected {
        std::wstring name;
        int32_t start, end;
    };
    for (const Expected& e : {Expected{L"__fastnav1", 0, 3}, Expected{L"__fastnav2", 8, 13}}) {
        TField* mark = Named(e.name);
        ASSERT_NE(nullptr, mark);
        TDocRangeRec at{};
        ASSERT_TRUE(doc->GetFieldRange(mark, at));
        EXPECT_EQ(e.start, at.StartPos.CharIndex);
        EXPECT_EQ(e.end, at.EndPos.CharIndex);
    }
    EXPECT_EQ(0, doc->GetBookmarkList().Count());  // hidden from the bookmark list
    EXPECT_EQ("one two three{2}", Chars(0));
    EXPECT_EQ(2, doc->Selection->GetCount());  // the selection stays
}

TEST_F(HiddenBookmarksTest, LeavingOvertypeOverAMultipleSelectionClearsItsFlag) {
    Add("x{2}");
    doc->SetStateFlag(ufOvertypeMulSelection, true);
    // The second call below meets a flag that is already clear and must leave it so, which lets
    // callers leave the mode without asking first.
    doc->DeactivateOvertypeMulSelection();
    EXPECT_FALSE(doc->GetStateFlag(ufOvertypeMulSelection));
    doc->DeactivateOvertypeMulSelection();
    EXPECT_FALSE(doc->GetStateFlag(ufOvertypeMulSelection));
}

}  // namespace
