// Bookmark names suggested from text and bookmarks inserted over selections, as recorded, undoable steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/UndoTestSupport.h"
#include "document/fields/FieldIndex.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/strings/StringList.h"

using undotest::Snapshot;

namespace {

// Checks how bookmark names are derived and kept unique, and how commands that put bookmarks or
// index entries into the text behave when undone or repeated. Paragraphs are built from strings in
// which a field's opening and closing marks are written around its handle, so a field has to exist
// before the text that carries it. The insertion and marking commands run through ExecuteOperation
// with an array of pointers to their arguments, while name suggestion and jumps are called
// directly. Results are read back from the bookmark list, the caret or a snapshot of the document.
class BookmarksTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        // Undo has to be on here, because the tests call ExecuteOperation themselves and then
        // expect Undo to restore the earlier snapshot.
        doc->SetStateFlag(dsfKeepsNoUndo, false);
    }
    TField* Bookmark(const std::wstring& name) {
        TField* field = NewField(fkBookmark);
        field->Instruction = name;
        return field;
    }
    TDocRangeRec Range(int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
        TDocRangeRec r{};
        SetDocRange(sp, sc, ep, ec, r);
        return r;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        const TStringList& list = doc->GetBookmarkList();
        for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
        return names;
    }
};

TEST_F(BookmarksTest, SuggestedNamesAreCleanedAndFree) {
    struct Case {
        const char* name;
        std::string text;  // paragraph 0
        TDocRangeRec range;
        std::vector<std::wstring> existing;
        std::string expected;
    };
    auto R = [](int32_t sc, int32_t ec) {
        TDocRangeRec r{};
        SetDocRange(0, sc, 0, ec, r);
        return r;
    };
    // In the quotes case the space and the quote after "say" give two underscores and the quote,
    // space and quote after "hi" give three, while the closing quote is dropped. In the last case
    // the suffix counts towards the limit of 40: 38 letters plus "_1".
    const Case cases[] = {
        {"plain words: separators become _", "Hello big world{2}", R(0, 15), {}, "Hello_big_world"},
        {"a leading digit gets _ in front", "2024 report{2}", R(0, 11), {}, "_2024_report"},
        {"quotes become _ and no _ is left at the end", "say \"hi\" 'now'{2}", R(0, 14), {}, "say__hi___now"},
        {"angle quotes are quotes too", "\xABnous\xBB ici{2}", R(0, 10), {}, "_nous__ici"},
        {"a taken name gets the first free number", "Intro{2}", R(0, 5), {L"Intro", L"intro_1"}, "Intro_2"},
        {"nothing usable gives Bookmark_N", "... !{2}", R(0, 5), {L"Bookmark_1", L"Bookmark_2"}, "Bookmark_3"},
        {"cut at 40 characters", std::string(60, 'a') + "{2}", R(0, 60), {}, std::string(40, 'a')},
        {"a taken 40-character name keeps room for its number", std::string(45, 'b') + "{2}", R(0, 45),
         {std::wstring(40, L'b')}, std::string(38, 'b') + "_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case addresses paragraph 0 and counts on its own set of taken names, so each
        // starts from a fresh document.
        SetUp();
        std::string extra;
        for (const std::wstring& name : c.existing) {
            TField* b = Bookmark(name);
            extra += "[" + H(b) + "]" + H(b);
        }
        Add(c.text);
        // The taken names sit in paragraph 1, which leaves the offsets of the case's range in
        // paragraph 0 as written.
        Add(extra + "x{2}");
        doc->MarkFieldsDirty();
        EXPECT_EQ(c.expected, SuggestBookmarkName(*doc, c.range));
    }
}

TEST_F(BookmarksTest, AnEmptyRangeNamesTheSentenceFromTheCaretOn) {
    Add("First one. Second sentence here. Third.{2}");
    // Offset 11 is the "S" of "Second". The sentence's full stop would become a trailing
    // underscore and is therefore missing from the name.
    TDocRangeRec at = Range(0, 11, 0, 11);
    EXPECT_EQ("Second_sentence_here", SuggestBookmarkName(*doc, at));
}

TEST_F(BookmarksTest, OneNameOverSeveralRangesSkipsNumbersInUse) {
    TField* used = Bookmark(L"Note_2");
    Add("alpha beta gamma delta{2}");
    Add("[" + H(used) + "x]" + H(used) + "{2}");
    doc->MarkFieldsDirty();
    doc->Selection->SetSingleRange(0, 0, 0, 5);
    doc->Selection->Add(Range(0, 6, 0, 10));
    doc->Selection->Add(Range(0, 11, 0, 16));
    const std::string before = Snapshot(*doc);
    std::string name = "Note";
    void* const items[] = {&name};
    doc->ExecuteOperation(eoInsertBookmark, MakeOperationArgs(items));
    // The first range gets the bare name. The second would be Note_2, which is taken, so numbering
    // goes on with 3 and 4. The list follows the text, hence Note_2 from paragraph 1 comes last.
    EXPECT_EQ((std::vector<std::string>{"Note", "Note_3", "Note_4", "Note_2"}), Names());
    EXPECT_TRUE(HasBookmark(*doc, "NOTE"));  // names ignore case
    // One undo takes back all three bookmarks, since the command is a single step.
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
    EXPECT_EQ((std::vector<std::string>{"Note_2"}), Names());
}

TEST_F(BookmarksTest, ACaretGetsAnEmptyBookmarkAndLongNamesAreCut) {
    Add("text{2}");
    SetDocPos(0, 2, doc->CaretPos);
    std::string name(50, 'n');
    void* const items[] = {&name};
    doc->ExecuteOperation(eoInsertBookmark, MakeOperationArgs(items));
    ASSERT_EQ(1, doc->GetBookmarkList().Count());
    EXPECT_EQ(std::string(40, 'n'), doc->GetBookmarkList()[0]);
    // The command created this field itself, so its handle, needed for the expected text, comes
    // from the list entry's object.
    auto* field = static_cast<TField*>(doc->GetBookmarkList().GetObject(0));
    EXPECT_EQ("te[" + H(field) + "]" + H(field) + "xt{2}", Text(0));
}

TEST_F(BookmarksTest, PreviousAndNextWrapRound) {
    TField* a = Bookmark(L"A");
    TField* b = Bookmark(L"B");
    // Field marks take up no character offset: in "one two three four five" A starts at 4 and B at
    // 14.
    Add("one [" + H(a) + "two]" + H(a) + " three [" + H(b) + "four]" + H(b) + " five{2}");
    doc->MarkFieldsDirty();
    SetDocPos(0, 0, doc->CaretPos);
    GoToPrevBookmark(*doc);  // nothing before the first: the last
    EXPECT_EQ(14, doc->CaretPos.CharIndex);
    // Offset 22 lies within "five", behind both bookmarks.
    SetDocPos(0, 22, doc->CaretPos);
    GoToNextBookmark(*doc);  // nothing after the last: the first
    EXPECT_EQ(4, doc->CaretPos.CharIndex);
    GoToNextBookmark(*doc);
    EXPECT_EQ(14, doc->CaretPos.CharIndex);
    EXPECT_EQ(b->Handle(), doc->LastBookmarkJumped);
}

TEST_F(BookmarksTest, MarkingAllOccurrencesMarksWholeWordsOncePerParagraph) {
    Add("cat catalog cat{2}");
    Add("concat{2}");
    Add("the cat{2}");
    doc->MarkFieldsDirty();
    // The two vectors run in parallel: each text to find has its field instruction at the same
    // index.
    std::vector<std::wstring> texts{L"cat"};
    std::vector<std::wstring> instructions{L"XE \"cat\""};
    void* const items[] = {&texts, &instructions};
    doc->ExecuteOperation(eoMarkIndexEntries, MakeOperationArgs(items));
    EXPECT_EQ(2, BuildIndexEntryList(*doc).Count());
    const std::string once = Snapshot(*doc);
    doc->ExecuteOperation(eoMarkIndexEntries, MakeOperationArgs(items));
    EXPECT_EQ(once, Snapshot(*doc));  // a second run adds nothing
    TList fields;
    // The end offset 8 is the 7 characters of "the cat" plus the paragraph's end.
    TDocRangeRec all = Range(0, 0, 2, 8);
    doc->CollectFieldsInRange(all, fields);
    std::vector<std::pair<int32_t, int32_t>> places;
    for (int i = 0; i < fields.Count(); ++i) {
        TDocRangeRec r;
        doc->GetFieldRange(static_cast<TField*>(fields[i]), r);
        places.emplace_back(r.StartPos.ParIndex, r.StartPos.CharIndex);
    }
    // Paragraph 0 has its entry at the first "cat" only, "concat" gets none, and in "the cat" the
    // word starts at 4.
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {2, 4}}), places);
}

}  // namespace
