// Smart spacing at the edges of deletions and insertions: one space between words, two after a sentence end
// only when asked, none after an opening sign or inside a clock time; the classes of quote marks by style.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/DocPos.h"
#include "document/paragraphs/ParInvariants.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/EditingEngine.h"
#include "editing/OperationArgs.h"
#include "editing/UndoTestSupport.h"
#include "editing/commands/SmartSpacing.h"
#include "foundation/runtime/Memory.h"
#include "foundation/Seam.h"

namespace {

bool gTwoSpaces = false;

void TestOptions(int32_t language, TSpacingLangOptions& options) {
    DefaultSpacingOptions(language, options);
    options.TwoSentSpcs = gTwoSpaces ? 1 : 0;
}

class SmartSpacingTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        InitEditingEngine();
        UndoFixture::SetUp();
    }
    std::string TextOf(int32_t par) { return Text(par).substr(0, Text(par).size() - 3); }  // without "{2}"
    TSmartSpacingServices Options() {
        TSmartSpacingServices services;
        services.langOptions = TestOptions;
        return services;
    }
};

TEST_F(SmartSpacingTest, DeletingKeepsOneSpaceBetweenWords) {
    struct Case {
        const char* text;
        int32_t from, to;
        bool twoSpaces;
        const char* expected;
    };
    const Case cases[] = {
        {"one two three", 4, 7, false, "one three"},           // the middle word, its spaces on neither side
        {"one two three", 3, 7, false, "one three"},           // with the space before it
        {"One.  Two three", 6, 9, true, "One.  three"},        // two spaces after a full stop stay
        {"One.  Two three", 6, 9, false, "One. three"},
        {"a word.", 2, 6, false, "a."},                         // no space before the full stop
        {"(inner) x", 1, 6, false, "() x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        gTwoSpaces = c.twoSpaces;
        TSeamScope<TSmartSpacingServices> scope(Options());
        Add(std::string(c.text) + "{2}");
        RunUndoable([&] {
            TDocPosRec from{}, to{};
            SetDocPos(0, c.from, from);
            SetDocPos(0, c.to, to);
            doc->DeleteText(nullptr, from, to, dfSmartSpacing);
        });
        EXPECT_EQ(c.expected, TextOf(0));
    }
    gTwoSpaces = false;
}

// The spaces the spacing takes away before the deletion move the caret back by as many, from where the deletion
// left it: the caret once moved back twice, and a list's earlier range, cut at that caret, was cut at a negative
// offset and left a paragraph with stale class bytes.
TEST_F(SmartSpacingTest, TheCaretEndsWhereTheDeletionAndItsSpacesWere) {
    struct Case {
        const char* name;
        std::vector<std::string> pars;
        std::vector<TDocRangeRec> ranges;
        std::vector<std::string> expected;
        TDocPosRec caret;
    };
    const Case cases[] = {
        {"a word with the spaces before it", {"x  yz"}, {{{0, 3, 0}, {0, 5, 0}}}, {"x"}, {0, 1, 0}},
        {"a word between words", {"one two three"}, {{{0, 4, 0}, {0, 7, 0}}}, {"one three"}, {0, 4, 0}},
        {"an earlier range cut at the later one's caret",
         {"rh", "  ", ""},
         {{{0, 0, 0}, {1, 1, 0}}, {{1, 2, 0}, {1, 3, 0}}},
         {""},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        TSeamScope<TSmartSpacingServices> scope(Options());
        for (const std::string& par : c.pars) Add(par + "{2}");
        const std::string before = undotest::Snapshot(*doc);
        TPooledFragment list;
        const TDocRangeRec& first = c.ranges[0];
        list->SetSingleRange(first.StartPos.ParIndex, first.StartPos.CharIndex, first.EndPos.ParIndex,
                             first.EndPos.CharIndex);
        for (size_t r = 1; r < c.ranges.size(); ++r) list->Add(c.ranges[r]);
        TDocPosRec start = c.ranges[0].StartPos, end = c.ranges[0].EndPos;
        int32_t flags = dfSmartSpacing;
        void* const items[] = {c.ranges.size() > 1 ? list.get() : nullptr, &start, &end, &flags};
        doc->ExecuteOperation(eoDeleteText, MakeOperationArgs(items));
        ASSERT_EQ(static_cast<int32_t>(c.expected.size()), doc->GetParCount());
        for (int32_t i = 0; i < doc->GetParCount(); ++i) {
            EXPECT_EQ(c.expected[i], TextOf(i));
            const char* broken = BrokenParInvariant(*doc->GetPar(i));
            EXPECT_EQ(nullptr, broken) << broken;
        }
        EXPECT_EQ(c.caret.ParIndex, doc->CaretPos.ParIndex);
        EXPECT_EQ(c.caret.CharIndex, doc->CaretPos.CharIndex);
        doc->Undo(true);
        EXPECT_EQ(before, undotest::Snapshot(*doc));
    }
}

TEST_F(SmartSpacingTest, InsertingPutsASpaceBetweenWordsOnly) {
    struct Case {
        const char* text;
        int32_t at;
        const char* inserted;
        const char* expected;
    };
    const Case cases[] = {
        {"word", 4, "next", "word next"},     // after a word
        {"ab", 1, "mid", "a mid b"},          // between two words, at both edges
        {"(", 1, "word", "(word"},            // after an opening bracket
        {"see.", 4, "Next", "see. Next"},     // after a closing sign
        {"12:", 3, "30", "12:30"},            // inside a clock time
        {":30", 0, "12", "12:30"},
        {"x ", 2, "y", "x y"},                // a space already there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SetUp();
        Add(std::string(c.text) + "{2}");
        RunUndoable([&] {
            TDocPosRec at{};
            SetDocPos(0, c.at, at);
            TMemory text;
            text.AppendBuffer(reinterpret_cast<const uint8_t*>(c.inserted), static_cast<int32_t>(std::strlen(c.inserted)));
            doc->GetCharFormatAtPos(at, doc->TypingFormat);
            doc->FormatAfterCaret = doc->TypingFormat;
            doc->InsertText(text, at, ifSmartSpacing);
        });
        EXPECT_EQ(c.expected, TextOf(0));
    }
}

// Quote marks: a straight quote counts as the curly mark it becomes; the quote style moves marks between tables.
TEST_F(SmartSpacingTest, QuoteStylesChangeTheClassOfMarks) {
    struct Case {
        const char* text;
        int32_t at;
        uint8_t quotes;
        uint8_t left, right;
    };
    const Case cases[] = {
        {"a \"b", 3, 0, scOpening, scOther},     // a straight quote after a space opens
        {"a\"b", 2, 0, scClosing, scOther},      // after a letter it closes
        {"a\x93" "b", 2, 0, scOpening, scOther},  // the curly opening mark
        {"a\x93" "b", 2, 2, scClosing, scOther},  // German style: it closes
        {"a\xAB" "b", 2, 0, scOpening, scOther},
        {"a\xAB" "b", 2, 3, scClosing, scOther},  // guillemets style: swapped
        {"x ", 1, 0, scOther, scSpace},
        {"x", 1, 0, scOther, scClosing},          // the paragraph's end
        {"x", 0, 0, scOpening, scOther},          // the paragraph's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        Add(std::string(c.text) + "{2}");
        TSpacingLangOptions options;
        DefaultSpacingOptions(0x409, options);
        options.Quotes = c.quotes;
        TSpacingContext context;
        GetSpacingContext(*doc, 0, c.at, context, &options);
        EXPECT_EQ(c.left, context.LeftClass);
        EXPECT_EQ(c.right, context.RightClass);
    }
}

TEST_F(SmartSpacingTest, FrenchTablesLeaveColonsAndCurrencyOpen) {
    TSpacingLangOptions english, french, canadian;
    DefaultSpacingOptions(0x409, english);
    DefaultSpacingOptions(0x40C, french);
    DefaultSpacingOptions(3084, canadian);
    struct Case {
        uint8_t ch;
        uint8_t englishL, englishR, frenchL, frenchR;
    };
    const Case cases[] = {
        {':', 0, 1, 0, 0}, {'!', 0, 1, 0, 0}, {'$', 1, 0, 0, 0}, {'=', 1, 0, 1, 1},
        {0xAB, 1, 0, 0, 0}, {0xBB, 0, 1, 0, 0}, {' ', 1, 1, 1, 1}, {16, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ch));
        EXPECT_EQ(c.englishL, english.SepL[c.ch]);
        EXPECT_EQ(c.englishR, english.SepR[c.ch]);
        EXPECT_EQ(c.frenchL, french.SepL[c.ch]);
        EXPECT_EQ(c.frenchR, french.SepR[c.ch]);
        EXPECT_EQ(c.englishR, canadian.SepR[c.ch]) << "French Canadian keeps the other languages' tables";
    }
}

TEST_F(SmartSpacingTest, NothingHappensBesideAFieldMark) {
    TField* field = NewField();
    Add(WithMarks("a[A]Ab{2}", field));
    EXPECT_TRUE(IsFieldMarkAt(*doc, 0, 1));
    EXPECT_FALSE(IsFieldMarkAt(*doc, 0, 0));
    EXPECT_FALSE(IsFieldMarkAt(*doc, 0, 2));
    RunUndoable([&] {
        TSmartSpaceResult result;
        TDocPosRec at{};
        SetDocPos(0, 1, at);
        SmartSpaceAfterEdit(*doc, at, result);
        EXPECT_EQ(0, result.Inserted);
    });
    EXPECT_EQ(WithMarks("a[A]Ab{2}", field), Text(0));
}

}  // namespace
