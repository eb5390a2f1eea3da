// The formatting commands through the dispatcher: one-sided indents keep a hanging first line, exclusive effects,
// a bare caret and its word, row-end paragraphs; each step undone and redone exactly.
#include <gtest/gtest.h>

#include <string>

#include "FormatTestSupport.h"
#include "document/formatting/FormatOps.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/settings/Options.h"

namespace {

// Sends paragraph, character and document property changes through the dispatcher and checks the
// resulting values and the number of undo steps. The two helpers pack their arguments in the order
// the commands expect and go through RunChecked, which undoes and redoes a recorded step, so the
// assertions after them see the redone state. They drop its result, and tests that care about
// recording compare the undo count themselves. The document property test stands apart from the
// fixture and calls Undo and Redo directly, because it changes the document between them.
class FormatCommandsTest : public formattest::FormatFixture {
protected:
    void ParFormat(const TDocRangeRec& range, const TParFormatRec& format) {
        void* const items[] = {nullptr, const_cast<TDocRangeRec*>(&range), const_cast<TParFormatRec*>(&format)};
        RunChecked(eoFormatParagraph, MakeOperationArgs(items));
    }
    // A null range leaves the command to work from the caret. The address of the by-value options
    // goes into the arguments, which is sound because execution, undo and redo all finish before
    // this returns.
    void CharFormat(const TDocRangeRec* range, const TCharFormatRec& format, uint8_t options = 0) {
        void* const items[] = {nullptr, const_cast<TDocRangeRec*>(range), const_cast<TCharFormatRec*>(&format),
                               &options};
        RunChecked(eoFontFormat, MakeOperationArgs(items));
    }
};

TEST_F(FormatCommandsTest, OneSidedIndentsKeepAHangingFirstLine) {
    struct Case {
        int16_t first, left;        // the paragraph's
        int32_t newFirst, newLeft;  // given; kUndefined = not given
        int16_t wantFirst, wantLeft;
    };
    // The first line starts at left plus first. In the first case that is 1080 - 360 = 720; the
    // given 720 is taken as this position, and the hanging 360 is added back for a left indent of
    // 1080. In the fourth, the first line was at 720, so hanging by 360 moves the left indent to
    // 1080. In the fifth, the base is again 720, which becomes the left indent, and the new first
    // line starts at 720 + 360.
    const Case cases[] = {
        {-360, 1080, kUndefined, 720, -360, 1080},  // the first line stays at 720
        {0, 0, kUndefined, 720, 0, 720},
        {360, 0, kUndefined, 720, 360, 720},
        {0, 720, -360, kUndefined, -360, 1080},      // hanging by 360 from where the first line was
        {-360, 1080, 360, kUndefined, 360, 720},     // a positive first line starts at the old first line's base
        {-360, 1080, 100, 200, 100, 200},            // both given: taken as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.left << " given " << c.newFirst << "/" << c.newLeft);
        SetUp();
        TParFormatRec format = DefaultParFormat;
        format.FirstIndent = c.first;
        format.LeftIndent = c.left;
        Add("text{2}", stMain, format);
        // Starts from undefined, not from the defaults, so that the command sees only the indents
        // set here; kUndefined keeps an indent out of the change.
        TParFormatRec change = UndefinedParFormat;
        SetParProp(change, 0, c.newFirst);
        SetParProp(change, 1, c.newLeft);
        TDocRangeRec range;
        SetDocRange(0, 0, 0, 2, range);
        ParFormat(range, change);
        EXPECT_EQ(c.wantFirst, doc->GetPar(0)->Format.FirstIndent);
        EXPECT_EQ(c.wantLeft, doc->GetPar(0)->Format.LeftIndent);
    }
}

TEST_F(FormatCommandsTest, ParagraphFormatRecordsOnlyWhatDiffersAndSparesRowEnds) {
    AddRow({"a", "b"}, {1000, 2000});
    Add("after{2}");
    TParFormatRec change = UndefinedParFormat;
    change.SpaceAfter = 120;
    change.Alignment = 1;
    TDocRangeRec range;
    SetDocRange(0, 0, 3, 2, range);
    ParFormat(range, change);
    // Paragraph 2 is missing from the list because it is the row end, checked separately below.
    for (int32_t p : {0, 1, 3}) {
        EXPECT_EQ(120, doc->GetPar(p)->Format.SpaceAfter) << p;
        EXPECT_EQ(1, doc->GetPar(p)->Format.Alignment) << p;
    }
    EXPECT_EQ(0, doc->GetPar(2)->Format.SpaceAfter) << "the row end keeps its fixed format";
    EXPECT_EQ(1, doc->GetPar(2)->Format.InTable);

    // A second application changes nothing and leaves no undo step.
    const int32_t steps = doc->UndoHistory().Count();
    ParFormat(range, change);
    EXPECT_EQ(steps, doc->UndoHistory().Count());
}

TEST_F(FormatCommandsTest, TurningOneEffectOnTurnsItsExclusivePartnersOff) {
    Add("<5=1><12=1>struck{2}");
    TDocRangeRec range;
    SetDocRange(0, 0, 0, 6, range);
    // The change names strike alone, so the zero expected for double strike has to come from the
    // command's own rule. The same holds for emboss and outline.
    CharFormat(&range, Only(cpStrike, 1));
    EXPECT_EQ(1, ValueAt(0, 3, cpStrike));
    EXPECT_EQ(0, ValueAt(0, 3, cpDoubleStrike));
    CharFormat(&range, Only(cpEmboss, 1));
    EXPECT_EQ(1, ValueAt(0, 3, cpEmboss));
    EXPECT_EQ(0, ValueAt(0, 3, cpOutline));
}

TEST_F(FormatCommandsTest, ABareCaretFormatsItsWordOnlyWithFormatWithoutSelection) {
    struct Case {
        bool option;
        int32_t caret;
        bool wordBold;  // else only CurCharFormat changes
    };
    // Caret 6 lies inside "words", which begins after position 5. Caret 4 is at the end of "some",
    // and touching a word's edge is not enough even with the option on.
    for (const Case c : {Case{true, 6, true}, Case{true, 4, false}, Case{false, 6, false}}) {
        SCOPED_TRACE(testing::Message() << c.option << " at " << c.caret);
        SetUp();
        Add("some words here{2}");
        Options().optionFlags = c.option ? (Options().optionFlags | ofFormatWithoutSelection)
                                         : (Options().optionFlags & ~ofFormatWithoutSelection);
        SetDocPos(0, c.caret, doc->CaretPos);
        // Reset by hand because the caret was set directly, without SelectionChanged; the bold
        // found at the end must come from the command.
        doc->CurCharFormat = DefaultCharFormat;
        const int32_t steps = doc->UndoHistory().Count();
        CharFormat(nullptr, Only(cpBold, 1));
        EXPECT_EQ(c.wordBold ? 1 : 0, ValueAt(0, 7, cpBold));
        EXPECT_EQ(0, ValueAt(0, 4, cpBold)) << "the space before the word";
        // A formatted word is exactly one undo step, while a change to the typing format alone
        // leaves none.
        EXPECT_EQ(c.wordBold ? steps + 1 : steps, doc->UndoHistory().Count());
        if (!c.wordBold) {
            EXPECT_EQ(1, doc->CurCharFormat[cpBold]);
        }
    }
}

TEST_F(FormatCommandsTest, AnEmptyParagraphsMarkTakesTheFormatAtABareCaret) {
    Add("{2}");
    Options().optionFlags |= ofFormatWithoutSelection;
    SetDocPos(0, 0, doc->CaretPos);
    // There is no word around this caret, so the size goes to the paragraph mark, which is
    // character 1 of the empty paragraph.
    CharFormat(nullptr, Only(cpSize, 40));
    EXPECT_EQ(40, ValueAt(0, 1, cpSize));
}

}  // namespace

namespace {

TEST(DocPropsCommandTest, UndoBringsBackTheUserPropertiesButNeverTheCounts) {
    TDoc doc(true);
    // This test has no fixture to do it, and a headless document would keep no undo step to check.
    doc.SetStateFlag(sfHeadless, false);
    bool firstUsed = false;
    doctest::AddParagraph(doc, firstUsed, "text{2}", stMain, DefaultParFormat);
    doc.DocProps.Title = L"Old title";
    doc.DocProps.Author = L"Ann";
    doc.DocProps.Auto.Words = 10;
    // A copy of the current properties, so the author, which is not altered here, goes in and
    // comes back as "Ann".
    TDocProps given = doc.DocProps;
    given.Title = L"New title";
    given.Comments = L"Notes";
    given.Auto.Words = 999;  // the program's counts are not the user's to set
    void* const items[] = {&given};
    doc.ExecuteOperation(eoDocProperties, MakeOperationArgs(items));
    EXPECT_EQ(L"New title", doc.DocProps.Title);
    EXPECT_EQ(L"Notes", doc.DocProps.Comments);
    EXPECT_EQ(10, doc.DocProps.Auto.Words);
    ASSERT_EQ(1, doc.UndoHistory().Count());

    // Differs from both the 10 at the time of the command and the 999 that was given, so an undo
    // or redo that restored a stored count would show.
    doc.DocProps.Auto.Words = 25;  // counted again meanwhile
    doc.Undo(true);
    EXPECT_EQ(L"Old title", doc.DocProps.Title);
    EXPECT_EQ(L"", doc.DocProps.Comments);
    EXPECT_EQ(L"Ann", doc.DocProps.Author);
    EXPECT_EQ(25, doc.DocProps.Auto.Words);
    doc.Redo();
    EXPECT_EQ(L"New title", doc.DocProps.Title);
    EXPECT_EQ(25, doc.DocProps.Auto.Words);
}

}  // namespace
