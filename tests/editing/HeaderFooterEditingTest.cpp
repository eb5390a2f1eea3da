// Header and footer editing in place on a paginated document: entering makes the missing stories in one undo
// step, leaving brings the caret back, and page numbers go into the footers with their alignments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/fields/Field.h"
#include "document/sections/Section.h"
#include "editing/EditOperationCodes.h"
#include "editing/FieldMarkEditing.h"
#include "editing/OperationArgs.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/paint/Painting.h"

namespace {

using TAskScope = TSeamScope<TAskUserServices>;

std::vector<std::string> gMessages;

int RecordMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return 1;
}

class HeaderFooterEditingTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gMessages.clear();
    }
    TSection* Section0() { return static_cast<TSection*>(doc->Sections[0]); }
    void Body(int lines) {
        for (int i = 0; i < lines; ++i) Add("Line of body text number " + std::to_string(i) + "{2}");
        doc->SetStateFlag(sfHeadless, false);  // a scratch document keeps no undo
        doc->GetStyles();  // as every real document has
        doc->RebuildSectionIndex();
        doc->UpdateSectionPixelMetrics();
        doc->PaginateToEnd();
        ASSERT_GT(doc->GetPageCount(), 0);
    }
    static TDocPosRec None() {
        TDocPosRec pos{};
        pos.ParIndex = kNoHeaderFooterPosition;
        return pos;
    }
    // The paragraph format's alignment of the story of the slot's anchor.
    int Alignment(int slot) {
        TDocRangeRec range;
        TField* anchor = Section0()->HeadersFooters[slot];
        if (!anchor || !doc->GetFieldRange(anchor, range)) return -1;
        return doc->GetPar(range.StartPos.ParIndex)->Format.Alignment;
    }
    // The page fields standing in the slot's story.
    int PageFields(int slot) {
        TDocRangeRec range;
        TField* anchor = Section0()->HeadersFooters[slot];
        if (!anchor || !doc->GetFieldRange(anchor, range)) return -1;
        int count = 0;
        for (int i = 0; i < doc->Fields.Count(); ++i) {
            auto* field = static_cast<TField*>(doc->Fields[i]);
            TDocRangeRec at;
            if (field->Kind == fkField && field->Type == 33 && doc->GetFieldRange(field, at) &&
                DocPosInRangeInclusive(at.StartPos, range))
                ++count;
        }
        return count;
    }
};

TEST_F(HeaderFooterEditingTest, EnteringMakesSixStoriesInOneUndoStepAndLeavingBringsTheCaretBack) {
    Body(3);
    doc->CaretPos = TDocPosRec{1, 5, 0, 0};
    const std::string before = undotest::Snapshot(*doc);
    const int32_t steps = doc->UndoHistory().Index();
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    EXPECT_EQ(steps + 1, doc->UndoHistory().Index());
    EXPECT_EQ(51, doc->UndoHistory().Newest()->NameIndex);
    EXPECT_EQ(6, doc->StoryParCounts[stHeadersFooters]);
    for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
        TField* anchor = Section0()->HeadersFooters[slot];
        ASSERT_NE(anchor, nullptr) << slot;
        TDocRangeRec range;
        ASSERT_TRUE(doc->GetFieldRange(anchor, range));
        EXPECT_EQ(range.StartPos.ParIndex, range.EndPos.ParIndex);
        EXPECT_EQ(1, doc->GetParLength(range.StartPos.ParIndex));  // one empty paragraph
    }
    // The header of the caret's page is edited, the caret in it.
    EXPECT_EQ(doc->EditedHeaderFooter, Section0()->HeadersFooters[hfOddHeader]);
    EXPECT_EQ(0, doc->EditedHeaderFooterPage);
    EXPECT_EQ(stHeadersFooters, doc->GetStoryOfPar(doc->CaretPos.ParIndex));
    // Leaving: the caret is back in the body where it was.
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    EXPECT_EQ(doc->EditedHeaderFooter, nullptr);
    EXPECT_EQ(1, doc->CaretPos.ParIndex);
    EXPECT_EQ(5, doc->CaretPos.CharIndex);
    doc->Undo(false);
    EXPECT_EQ(before, undotest::Snapshot(*doc));
}

TEST_F(HeaderFooterEditingTest, EnteringAgainCreatesNothing) {
    Body(2);
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    const int32_t steps = doc->UndoHistory().Index();
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    EXPECT_EQ(steps, doc->UndoHistory().Index());
    EXPECT_EQ(6, doc->StoryParCounts[stHeadersFooters]);
    EXPECT_NE(doc->EditedHeaderFooter, nullptr);
}

struct PageNumberCase {
    const char* name;
    TPageNumberSettings settings;
    std::vector<int> alignments;  // of slots 0 (even header) .. 5 (first footer)
    std::vector<int> fields;      // page fields per slot
    uint8_t oddEven, firstPage;
};

const PageNumberCase kPageNumberCases[] = {
    {"bottom inside", {1, 3, true}, {0, 0, 2, 0, 0, 0}, {0, 0, 1, 1, 0, 0}, 1, 0},
    {"bottom outside", {1, 4, true}, {0, 0, 0, 2, 0, 0}, {0, 0, 1, 1, 0, 0}, 1, 0},
    {"top centre with the first page", {0, 1, true}, {1, 1, 0, 0, 1, 0}, {1, 1, 0, 0, 1, 0}, 0, 0},
    {"bottom right without the first page", {1, 2, false}, {0, 0, 2, 2, 0, 0}, {0, 0, 1, 1, 0, 0}, 0, 1},
};

TEST_F(HeaderFooterEditingTest, PageNumbersGoIntoTheSlotsWithTheirAlignments) {
    for (const PageNumberCase& c : kPageNumberCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Body(3);
        const std::string before = undotest::Snapshot(*doc);
        ASSERT_TRUE(InsertPageNumbers(*doc, c.settings));
        std::vector<int> alignments, fields;
        for (int slot = 0; slot < kHeaderFooterSlots; ++slot) {
            alignments.push_back(Alignment(slot));
            fields.push_back(PageFields(slot));
        }
        EXPECT_EQ(c.alignments, alignments);
        EXPECT_EQ(c.fields, fields);
        EXPECT_EQ(c.oddEven, Section0()->PageParams.DifferentOddEven);
        EXPECT_EQ(c.firstPage, Section0()->PageParams.DifferentFirstPage);
        // Undone as one step with the stories the mode made.
        doc->Undo(false);
        EXPECT_EQ(before, undotest::Snapshot(*doc));
        EXPECT_TRUE(gMessages.empty());
    }
}

TEST_F(HeaderFooterEditingTest, AFooterWithOtherTextBlocksPageNumbers) {
    TAskScope asking({RecordMessage});
    Body(2);
    auto* footer = NewField(fkHeaderFooter);
    const std::string h = H(footer);
    Add("[" + h + "Draft{2}]" + h, stHeadersFooters);
    Section0()->HeadersFooters[hfOddFooter] = footer;
    doc->PaginateToEnd();
    const std::string before = undotest::Snapshot(*doc);
    const int32_t steps = doc->UndoHistory().Index();
    EXPECT_FALSE(InsertPageNumbers(*doc, TPageNumberSettings{1, 2, true}));
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ(0u, gMessages[0].find("This document contains one or more nonempty headers or footers."));
    EXPECT_EQ(steps, doc->UndoHistory().Index());
    EXPECT_EQ(before, undotest::Snapshot(*doc));
    // Headers are another position: they are free; and a header holding only its page number takes new ones.
    EXPECT_TRUE(InsertPageNumbers(*doc, TPageNumberSettings{0, 2, true}));
    EXPECT_TRUE(InsertPageNumbers(*doc, TPageNumberSettings{0, 0, true}));
    EXPECT_EQ(1u, gMessages.size());
    EXPECT_EQ(1, PageFields(hfOddHeader));
    EXPECT_EQ(0, Alignment(hfOddHeader));
}

// Pagination lays the header out with its fields brought up to date outside the undo list; the steps of the
// edited header keep its field texts, so a field inserted there, alone or over a selection holding another, is
// undone exactly.
TEST_F(HeaderFooterEditingTest, AFieldInsertedIntoTheEditedHeaderIsUndoneExactly) {
    Body(2);
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    ASSERT_NE(doc->EditedHeaderFooter, nullptr);
    doc->DocProps.Title = L"A title";
    const int32_t entered = doc->UndoHistory().Index();
    const std::string before = undotest::Snapshot(*doc);
    const int32_t par = doc->CaretPos.ParIndex;
    for (int round = 0; round < 2; ++round) {
        if (round == 1) doc->Selection->SetSingleRange(par, 0, par, doc->GetPar(par)->GetCharCount() - 1);
        uint8_t type = 15;
        TField* made = nullptr;
        void* const items[] = {&type, nullptr, &made};
        doc->ExecuteOperation(eoInsertFieldCode, MakeOperationArgs(items));
        ASSERT_NE(nullptr, made);
        doc->PaginateToEnd();
    }
    const std::string after = undotest::Snapshot(*doc);
    while (doc->UndoHistory().Index() > entered) doc->Undo(true);
    EXPECT_EQ(before, undotest::Snapshot(*doc));
    while (doc->UndoHistory().CanRedo()) doc->Redo();
    doc->PaginateToEnd();
    EXPECT_EQ(after, undotest::Snapshot(*doc));
}

}  // namespace

namespace {

TEST_F(HeaderFooterEditingTest, ThePaintersHookLeavesEditingWithTheCaretBack) {
    Body(2);
    doc->CaretPos = TDocPosRec{0, 4, 0, 0};
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    ASSERT_NE(doc->EditedHeaderFooter, nullptr);
    ASSERT_NE(Answers<TDocPaintServices>().leaveHeaderFooterEditing, nullptr);
    Answers<TDocPaintServices>().leaveHeaderFooterEditing(*doc);
    EXPECT_EQ(doc->EditedHeaderFooter, nullptr);
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
    EXPECT_EQ(4, doc->CaretPos.CharIndex);
}

TEST_F(HeaderFooterEditingTest, AFooterIsEditedWhereItIsShownAndEditingEndsWhereItIsNot) {
    Body(2);
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    TField* footer = Section0()->HeadersFooters[hfOddFooter];
    doc->PaginateToEnd();
    ASSERT_EQ(doc->GetPage(0)->FooterField, footer);
    SwitchHeaderFooterMode(*doc, footer, 0, None());
    EXPECT_EQ(doc->EditedHeaderFooter, footer);
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(footer, range));
    EXPECT_TRUE(DocPosInRangeInclusive(doc->CaretPos, range));
    RefreshEditedHeaderFooter(*doc);
    EXPECT_EQ(doc->EditedHeaderFooter, footer);  // still shown on its page
    // The first-page footer is not shown on a section without a different first page.
    doc->EditedHeaderFooter = Section0()->HeadersFooters[hfFirstFooter];
    RefreshEditedHeaderFooter(*doc);
    EXPECT_EQ(doc->EditedHeaderFooter, nullptr);
    EXPECT_EQ(0, GetEditedFooterOffset(*doc));
}

}  // namespace

// Entering takes the typing format in the header, where the caret now stands: the caret is drawn from it, so a
// typing format left from the body would give the caret the body's height (or none after an open).
TEST_F(HeaderFooterEditingTest, EnteringTakesTheTypingFormatInTheHeader) {
    Body(3);
    doc->CaretPos = TDocPosRec{1, 5, 0, 0};
    doc->TypingFormat = DefaultCharFormat;
    doc->TypingFormat[cpSize] = 96;
    SwitchHeaderFooterMode(*doc, nullptr, 0, None());
    ASSERT_EQ(stHeadersFooters, doc->GetStoryOfPar(doc->CaretPos.ParIndex));
    TCharFormatRec atCaret;
    doc->GetCharFormatAtPos(doc->CaretPos, atCaret);
    EXPECT_NE(96, doc->TypingFormat[cpSize]);
    EXPECT_EQ(atCaret[cpSize], doc->TypingFormat[cpSize]);
    EXPECT_EQ(atCaret[cpFont], doc->TypingFormat[cpFont]);
}
