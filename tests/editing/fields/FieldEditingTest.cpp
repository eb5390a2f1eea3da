// Fields as commands: a table of contents removed with its entries' links but not the headings' bookmarks, style
// references, instruction edits, and the check for links to bookmarks that no longer exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/fields/FieldIndex.h"
#include "document/fields/FieldInstr.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/DispatchFlags.h"
#include "editing/DispatchServices.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/UndoTestSupport.h"
#include "editing/fields/FieldUpdate.h"
#include "editing/fields/Hyperlinks.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

using undotest::Snapshot;

namespace {

// Runs field commands on small documents and reads back instructions, results, the selection and
// the undo history. Each test creates its fields first, puts their handles into the text it adds,
// and marks the fields dirty before the first command. Questions to the user go to hooks installed
// for the scope of a test. Those hooks are lambdas without captures, so the answer to give and the
// record of what was asked pass through the shared gAnswers, which SetUp resets.
struct TAnswers {
    bool yes = false;
    int asked = 0;
    std::string text;
};
TAnswers gAnswers;

class FieldEditingTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        gAnswers = TAnswers{};
    }
    // Creates the field without a place in the text. The caller still has to write its handle
    // twice, after the opening and after the closing bracket.
    TField* Named(uint8_t kind, uint8_t type, const std::wstring& text) {
        TField* f = NewField(kind, type);
        f->Instruction = text;
        return f;
    }
    // Gives an empty string when the field has no range, so an empty result and an unplaced field
    // look the same to the caller.
    std::wstring Result(TField* f) {
        TDocRangeRec r;
        std::wstring text;
        if (doc->GetFieldRange(f, r)) doc->GetRangeTextW(r, 0, text);
        return text;
    }
};

TEST_F(FieldEditingTest, RemovingATableOfContentsKeepsTheHeadingBookmarksWhenTheUserSaysSo) {
    TDispatchServices hooks = Answers<TDispatchServices>();
    hooks.msgBoxOptional = [](const std::string&, int32_t) {
        ++gAnswers.asked;
        return gAnswers.yes;
    };
    // Installed once for both rounds, because the hook reads gAnswers.yes only when it is called.
    TSeamScope<TDispatchServices> scope(hooks);
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        SetUp();
        // Has to follow SetUp, which clears gAnswers and would turn the answer back to no.
        gAnswers.yes = yes;
        TField* toc = Named(fkField, 13, L"TOC \\o \"1-3\"");
        TField* link = Named(fkField, ftHyperlink, L"HYPERLINK \\l \"_Toc1\"");
        TField* pageRef = Named(fkField, 37, L"PAGEREF _Toc1 \\h");
        TField* heading = Named(fkBookmark, 0, L"_Toc1");
        TField* other = Named(fkBookmark, 0, L"Kept");
        // One entry of the table: a link around the text, holding a page reference of its own. The
        // table's field closes only in the next paragraph, so its range spans two.
        Add("[" + H(toc) + "[" + H(link) + "Intro{9}[" + H(pageRef) + "<2=0>1]" + H(pageRef) + "]" + H(link) + "{2}");
        Add("]" + H(toc) + "{2}");
        Add("[" + H(heading) + "Intro]" + H(heading) + " [" + H(other) + "x]" + H(other) + "{2}");
        doc->MarkFieldsDirty();
        // The operation gets empty arguments, so the caret inside "Intro" is what points at the
        // table to remove.
        SetDocPos(0, 2, doc->CaretPos);
        doc->ExecuteOperation(eoRemoveTOC, TOperationArgs{});
        EXPECT_EQ(1, gAnswers.asked);
        EXPECT_FALSE(doc->Fields.Contains(toc));
        EXPECT_FALSE(doc->Fields.Contains(link));
        EXPECT_FALSE(doc->Fields.Contains(pageRef));
        // Only the bookmark that the entry links to depends on the answer. "Kept" is named by no
        // entry and survives both rounds.
        EXPECT_EQ(!yes, doc->Fields.Contains(heading));
        EXPECT_TRUE(doc->Fields.Contains(other));
        doc->Undo(true);  // the bookmarks' removal and the table's go back as one
        EXPECT_TRUE(doc->Fields.Contains(heading));
        if (yes) {
            doc->Undo(true);
        }
        EXPECT_TRUE(doc->Fields.Contains(toc));
    }
}

TEST_F(FieldEditingTest, AnEditedInstructionIsUndone) {
    TField* f = Named(fkField, 15, L"TITLE");
    Add("[" + H(f) + "x]" + H(f) + "{2}");
    doc->MarkFieldsDirty();
    std::wstring instruction = L"TITLE \\* Upper";
    void* const items[] = {f, &instruction};
    doc->ExecuteOperation(eoEditField, MakeOperationArgs(items));
    EXPECT_EQ(instruction, f->Instruction);
    doc->Undo(true);
    EXPECT_EQ(L"TITLE", f->Instruction);
}

TEST_F(FieldEditingTest, AStyleReferenceFindsTheNearestParagraphOrSaysWhyNot) {
    TStyleList& styles = doc->GetStyles();
    auto* heading = new TStyle(&styles);
    heading->Name = heading->DisplayName = "Heading 1";
    // Paragraph formats refer to a style by its index in the list, so the style must be added
    // before the format can be filled in.
    const int index = styles.AddStyle(heading);
    TParFormatRec styled = DefaultParFormat;
    styled.StyleIndex = static_cast<int16_t>(index);
    TField* ref = Named(fkField, 10, L"STYLEREF \"Heading 1\"");
    // The \n switch asks for the paragraph's number instead of its text. The heading has none,
    // which leads to the first of the two messages below.
    TField* number = Named(fkField, 10, L"STYLEREF \"Heading 1\" \\n");
    TField* unknown = Named(fkField, 10, L"STYLEREF \"Nothing\"");
    Add("Chapter one{2}", stMain, styled);
    Add("See [" + H(ref) + "x]" + H(ref) + " and [" + H(number) + "x]" + H(number) + " and [" + H(unknown) + "x]" +
        H(unknown) + "{2}");
    doc->MarkFieldsDirty();
    // Limits the update to the type number that the three fields above were created with.
    TFieldTypeSet types{10};
    const int32_t last = doc->GetParCount() - 1;
    TDocRangeRec all{};
    SetDocRange(0, 0, last, doc->GetPar(last)->GetCharCount(), all);
    void* const items[] = {nullptr, &all, &types};
    doc->ExecuteOperation(eoUpdateFields, MakeOperationArgs(items));
    EXPECT_EQ(L"Chapter one", Result(ref));
    EXPECT_EQ(L"The closest paragraph with style \"Heading 1\" doesn't include numbering!", Result(number));
    EXPECT_EQ(L"No paragraph with style \"Nothing\" could be found!", Result(unknown));
}

TEST_F(FieldEditingTest, LinksToVanishedBookmarksAreOfferedForSelection) {
    TAskUserServices ask;
    ask.msgBox = [](const std::string& text, TMsgKind, uint16_t) {
        ++gAnswers.asked;
        gAnswers.text = text;
        // Yes accepts the offer, and without it the selection checked below could not be expected.
        return static_cast<int>(mrYes);
    };
    TSeamScope<TAskUserServices> scope(ask);
    TField* kept = Named(fkBookmark, 0, L"Here");
    TField* good = Named(fkField, ftHyperlink, BuildHyperlinkInstr(L"", L"Here", L""));
    TField* broken = Named(fkField, ftHyperlink, BuildHyperlinkInstr(L"", L"Gone", L""));
    // This link has an address and no bookmark name, so it must not count as broken.
    TField* web = Named(fkField, ftHyperlink, BuildHyperlinkInstr(L"http://a.b", L"", L""));
    Add("[" + H(kept) + "x]" + H(kept) + " [" + H(good) + "a]" + H(good) + " [" + H(broken) + "bb]" + H(broken) +
        " [" + H(web) + "c]" + H(web) + "{2}");
    doc->MarkFieldsDirty();
    EXPECT_EQ(1, SelectBrokenHyperlinks(*doc));
    EXPECT_EQ(1, gAnswers.asked);
    EXPECT_EQ(0u, gAnswers.text.find("One or several hyperlinks in this document are referring to bookmarks"));
    ASSERT_EQ(1, doc->Selection->GetCount());
    // Brackets and handles take up no character positions. The paragraph reads "x a bb c", which
    // puts "bb" at 4 to 6.
    EXPECT_EQ(4, doc->Selection->GetRange(0)->StartPos.CharIndex);  // "bb"
    EXPECT_EQ(6, doc->Selection->GetRange(0)->EndPos.CharIndex);
}

// A field inserted over a selection types its placeholder over the selected text, then takes its result in a
// linked step that leaves the caret after it; undoing both gives back the selected text and nothing of the field,
// and redo the field again.
TEST_F(FieldEditingTest, AFieldInsertedOverASelectionUndoesWithoutALeftover) {
    struct Case {
        const char* name;
        int32_t startPar, startChar, endPar, endChar;
    };
    // Positions refer to the paragraphs added below: "abcdefg", "hijkl", "Annab" with "Ann" as a
    // field's result, and "end". An end at character 7 of the first stops before its mark, while
    // 1,0 to 2,0 takes the whole second paragraph with its mark. The end at 2,2 cuts the existing
    // result after "An".
    const Case cases[] = {
        {"within a paragraph", 0, 1, 0, 4},
        {"across paragraphs", 0, 3, 1, 2},
        {"to the end of a paragraph", 0, 2, 0, 7},
        {"from a paragraph's start over its mark", 1, 0, 2, 0},
        {"over an existing field", 2, 0, 2, 5},
        {"ending inside an existing field", 1, 3, 2, 2},
        {"one character before a field", 1, 4, 1, 5},
    };
    for (const Case& c : cases) {
        // Seven selections with four field types make 28 rounds, each on a document set up anew.
        for (uint8_t type : {uint8_t{15}, uint8_t{27}, uint8_t{33}, uint8_t{65}}) {
            SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(type));
            SetUp();
            TField* author = Named(fkField, 17, L"AUTHOR");
            Add("abcdefg{2}");
            Add("hijkl{2}");
            Add("[" + H(author) + "Ann]" + H(author) + "ab{2}");
            Add("end{2}");
            doc->MarkFieldsDirty();
            // Written straight into the document and not through a command, so no undo takes it
            // back and it must be there before the snapshot.
            doc->DocProps.Title = L"A title";
            doc->Selection->SetSingleRange(c.startPar, c.startChar, c.endPar, c.endChar);
            SetDocPos(c.endPar, c.endChar, doc->CaretPos);
            const std::string before = Snapshot(*doc);
            // Filled in by the command through the third slot, which is how the test gets hold of
            // the new field.
            TField* made = nullptr;
            void* const items[] = {&type, nullptr, &made};
            doc->ExecuteOperation(eoInsertFieldCode, MakeOperationArgs(items));
            ASSERT_NE(nullptr, made);
            TDocRangeRec result;
            ASSERT_TRUE(doc->GetFieldRange(made, result));
            EXPECT_EQ(result.EndPos.ParIndex, doc->CaretPos.ParIndex);  // the caret ends after the new result
            EXPECT_EQ(result.EndPos.CharIndex, doc->CaretPos.CharIndex);
            // The loops that follow run until the history has nothing left, so the checks do not
            // depend on how many steps the insertion took.
            const std::string after = Snapshot(*doc);
            while (doc->UndoHistory().CanUndo()) doc->Undo(true);
            EXPECT_EQ(before, Snapshot(*doc));
            while (doc->UndoHistory().CanRedo()) doc->Redo();
            EXPECT_EQ(after, Snapshot(*doc));
            while (doc->UndoHistory().CanUndo()) doc->Undo(true);
            // Undoing a second time shows that the redone steps can be taken back as exactly as
            // the first ones.
            EXPECT_EQ(before, Snapshot(*doc));
        }
    }
}

}  // namespace
