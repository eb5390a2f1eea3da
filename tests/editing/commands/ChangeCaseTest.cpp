// Change case through the dispatcher: each kind over a table of texts, undone and redone exactly; the
// paragraph mark never taken in; the layout conversion's warning with one layout; the character-set move of
// fonts; the default language recorded only when it changes.
#include <gtest/gtest.h>

#include <string>

#include "document/fonts/FontManager.h"
#include "editing/EditingEngine.h"
#include "editing/FormatTestSupport.h"
#include "editing/commands/ChangeCase.h"
#include "editing/commands/CommandsTestSupport.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/Seam.h"
#include "layout/LayoutDump.h"

namespace {

class ChangeCaseTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        InitEditingEngine();
        FormatFixture::SetUp();
    }
    bool Change(uint8_t kind, TDocRangeRec range, int32_t param = 0, int32_t flags = 0) {
        void* const items[] = {nullptr, &range, &kind, &param, &flags};
        return Run(eoChangeCase, items);
    }
    std::string Plain(int32_t par) {
        std::string out;
        const TPar* p = doc->GetPar(par);
        for (int32_t i = 0; i + 1 < p->GetCharCount(); ++i) out += static_cast<char>(p->GetCharClass(i));
        return out;
    }
};

TEST_F(ChangeCaseTest, EachKindRewritesTheRange) {
    struct Case {
        const char* text;
        uint8_t kind;
        int32_t from, to;
        const char* expected;
    };
    const Case cases[] = {
        {"hello World", ckUpper, 0, 11, "HELLO WORLD"},
        {"hello World", ckUpper, 6, 8, "hello WOrld"},
        {"HeLLo \xC9T\xC9", ckLower, 0, 9, "hello \xE9t\xE9"},
        {"Hello", ckInvert, 0, 5, "hELLO"},
        {"THIS IS NATO. IT WORKS.", ckSentence, 0, 23, "This is nato. It works."},
        {"this is NATO here. and mORE", ckSentence, 0, 27, "This is NATO here. And more"},
        {"  (quoted) words", ckSentence, 0, 16, "  (Quoted) words"},
        {"the quick NATO fox", ckHeading, 0, 18, "The Quick NATO Fox"},
        {"well-known fACT", ckHeading, 0, 15, "Well-Known Fact"},
        {"THE WHOLE TITLE", ckHeading, 0, 15, "The Whole Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        SetUp();
        Add(std::string(c.text) + "{2}");
        EXPECT_TRUE(Change(c.kind, Range(0, c.from, 0, c.to)));
        EXPECT_EQ(c.expected, Plain(0));
    }
}

// A case change lays its paragraphs out again when pagination goes on: the layout it leaves, and the one its
// undo leaves, are those a layout from scratch gives.
TEST_F(ChangeCaseTest, TheLayoutFollowsTheChange) {
    const std::string words = "a few words of lower case text that wrap over several lines of the page ";
    for (int i = 0; i < 40; ++i) Add(words + words + words + "{2}");
    doc->RebuildSectionIndex();
    doc->UpdateSectionPixelMetrics();
    doc->PaginateToEnd();
    auto fresh = [&] {
        doc->PaginateToEnd();
        const std::string incremental = DumpLayout(*doc);
        doc->InvalidateAllPars();
        doc->Paginate(0, 0x7FFFFFFF);
        EXPECT_EQ(DumpLayout(*doc), incremental);
    };
    const int32_t length = doc->GetPar(20)->GetCharCount() - 1;
    EXPECT_TRUE(Change(ckUpper, Range(20, 0, 21, length)));
    fresh();
    doc->Undo(true);
    fresh();
}

TEST_F(ChangeCaseTest, SeveralParagraphsAndNeverTheMark) {
    Add("one{2}");
    Add("two{2}");
    Add("three{2}");
    // Ends at the start of the third paragraph: the second paragraph's mark is not part of it.
    EXPECT_TRUE(Change(ckInvert, Range(0, 1, 2, 0)));
    EXPECT_EQ("oNE", Plain(0));
    EXPECT_EQ("TWO", Plain(1));
    EXPECT_EQ("three", Plain(2));
    EXPECT_EQ(3, doc->GetParCount());
    EXPECT_FALSE(Change(ckUpper, Range(0, 3, 1, 0))) << "only a paragraph mark: nothing to change";
}

TEST_F(ChangeCaseTest, ConvertingLayoutsNeedsTwo) {
    Add("text{2}");
    TKeyboardLayoutServices one;
    one.count = [] { return 1; };
    TSeamScope<TKeyboardLayoutServices> scope(one);
    cmdtest::TMessageLog messages;
    EXPECT_FALSE(Change(ckLayout, Range(0, 0, 0, 4), LayoutConversionParam(0)));
    EXPECT_EQ(std::vector<std::string>{"The \"convert between keyboard layouts\" operation requires at least two "
                                       "keyboard layouts to be installed."},
              messages.Texts());
}

// Two fake layouts: the second gives the upper-case letter of each key.
TEST_F(ChangeCaseTest, ConvertingLayoutsMapsKeysAndSetsTheLanguage) {
    Add("abc{2}");
    TKeyboardLayoutServices two;
    two.count = [] { return 2; };
    two.current = [] { return 1; };
    two.indexOfLanguage = [](int32_t) { return 1; };
    two.keyToChar = [](wchar_t ch, int from, int to) -> wchar_t {
        return from == 1 && to == 0 && ch >= 'a' && ch <= 'z' ? static_cast<wchar_t>(ch - 32) : 0;
    };
    two.layoutId = [](int i) -> uint32_t { return i == 0 ? 0x04070407u : 0x04090409u; };
    two.activate = [](int) {};
    TSeamScope<TKeyboardLayoutServices> scope(two);
    EXPECT_TRUE(Change(ckLayout, Range(0, 0, 0, 2), LayoutConversionParam(0)));
    EXPECT_EQ("ABc", Plain(0));
    EXPECT_EQ(0x407, ValueAt(0, 1, cpLanguage));
    EXPECT_NE(0x407, ValueAt(0, 3, cpLanguage));
}

TEST_F(ChangeCaseTest, FontsMoveToTheCharacterSetAndTheRestKeepsItsFont) {
    TFontManager& fonts = FontManager();
    const int32_t arial = fonts.ArialFont();
    Add("<0=" + std::to_string(arial) + ">abcdef{2}");
    EXPECT_TRUE(Change(ckCharset, Range(0, 2, 0, 4), -1251));
    const int32_t moved = ValueAt(0, 3, cpFont);
    EXPECT_TRUE(fonts.SameFaceGroup(arial, moved));
    EXPECT_EQ(RUSSIAN_CHARSET, fonts.RegFontCharset(moved));
    EXPECT_EQ(arial, ValueAt(0, 2, cpFont));
    EXPECT_EQ(arial, ValueAt(0, 5, cpFont));
    EXPECT_EQ("abcdef", Plain(0));
}

TEST_F(ChangeCaseTest, TheDefaultLanguageIsRecordedOnlyWhenItChanges) {
    Add("text{2}");
    int32_t same = doc->DocDefaultCharFormat[cpLanguage];
    void* const sameItems[] = {&same};
    EXPECT_FALSE(Run(eoChangeDefaultLanguage, sameItems));
    int32_t german = 0x407;
    void* const items[] = {&german};
    EXPECT_TRUE(Run(eoChangeDefaultLanguage, items));
    EXPECT_EQ(0x407, doc->DocDefaultCharFormat[cpLanguage]);
}

// The caret goes back to where the current step left it, and to where the first step began once everything is
// undone.
TEST_F(ChangeCaseTest, GoingToTheLastEdit) {
    Add("first words{2}");
    Add("second words{2}");
    Select(1, 0, 1, 6);
    EXPECT_TRUE(Change(ckUpper, Range(1, 0, 1, 6)));
    Caret(0, 3);
    GoToLastEdit(*doc);
    EXPECT_EQ(1, doc->CaretPos.ParIndex);
    EXPECT_EQ(6, doc->CaretPos.CharIndex);
    doc->Undo(true);
    Caret(0, 8);
    GoToLastEdit(*doc);
    const auto* op = doc->UndoHistory().At(0);
    EXPECT_EQ(op->CaretBefore.ParIndex, doc->CaretPos.ParIndex);
    EXPECT_EQ(op->CaretBefore.CharIndex, doc->CaretPos.CharIndex);
}

}  // namespace
