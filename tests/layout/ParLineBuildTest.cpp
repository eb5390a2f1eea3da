// A paragraph's lines built through the line builder's seam: offsets and characters chained, the line of a
// character, a builder that stalls, placements kept across a relayout, saved content and line indents.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/DocPos.h"
#include "document/DocTestSupport.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInvariants.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Heap.h"
#include "foundation/List.h"
#include "foundation/numbers/Units.h"

using doctest::Append;
using doctest::Classes;
using doctest::Dump;

namespace {

// A line builder that breaks after every third character and after a line break.
void BuildThree(TLine& line, TStreamCursor& cursor, TBandContext*) {
    int32_t off = 0, chars = 0;
    while (off < cursor.remaining && chars < 3) {
        if (cursor.p[off] != 0) {
            ++off;
            ++chars;
            continue;
        }
        const uint8_t kind = cursor.p[off + 1];
        off += kRecordSize;
        if (IsCharacterKind(kind)) {
            ++chars;
            if (kind == ckSpecialChar && cursor.p[off - 5] == scLineBreak) break;
        }
    }
    while (off < cursor.remaining && cursor.p[off] == 0 && IsZeroWidthKind(cursor.p[off + 1])) off += kRecordSize;
    line.CharCount = chars;
    line.StreamLength = off;
    cursor.p += off;
    cursor.remaining -= off;
}

class LineBuilderFixture : public testing::Test {
protected:
    void SetUp() override {
        TLineBuilderServices b;
        b.build = BuildThree;
        b.calcHeight = [](TLine& line) { line.Height = 240; };
        old_ = Install<TLineBuilderServices>(b);
    }
    void TearDown() override { Install<TLineBuilderServices>(old_); }

    TLineBuilderServices old_;
};

}  // namespace

TEST_F(LineBuilderFixture, LinesChainTheirOffsetsAndCharacters) {
    TPar par(nullptr);
    Append(par, "ab{7}<2=1>cdefg{2}");
    par.ResetLayout(true, 9000);
    EXPECT_TRUE(par.Flags & pfLaidOut);
    EXPECT_STREQ(BrokenLineChainInvariant(par), nullptr);
    ASSERT_EQ(par.GetLineCount(), 3);
    for (int i = 0; i < par.GetLineCount(); ++i) {
        const TLine* line = par.GetLine(i);
        EXPECT_EQ(line->Index, i);
        EXPECT_EQ(line->Height, 240);
        EXPECT_EQ(line->Width, 9000);
        if (i > 0) {
            const TLine* prev = par.GetLine(i - 1);
            EXPECT_EQ(line->StreamOffset, prev->StreamOffset + prev->StreamLength);
            EXPECT_EQ(line->FirstChar, prev->FirstChar + prev->CharCount);
        }
    }
    const TLine* last = par.GetLine(2);
    EXPECT_EQ(last->StreamOffset + last->StreamLength, par.Content.Length());
    EXPECT_EQ(last->FirstChar + last->CharCount, par.GetCharCount());
    // Laying out again from line 1 keeps line 0 and returns the others to the pool.
    TLine* first = par.GetLine(0);
    const int pooled = PooledLineCount();
    par.BuildLines(1, 9000, nullptr);
    EXPECT_STREQ(BrokenLineChainInvariant(par), nullptr);
    EXPECT_EQ(par.GetLine(0), first);
    EXPECT_EQ(par.GetLineCount(), 3);
    EXPECT_EQ(PooledLineCount(), pooled);  // two released, two taken again
    par.ResetLayout(false, 0);
    EXPECT_STREQ(BrokenLineChainInvariant(par), nullptr);
    EXPECT_EQ(par.GetLineCount(), 0);
    EXPECT_FALSE(par.Flags & (pfLaidOut | pfNormalized));
}

// Paragraphs of every kind of character laid out by the installed engine at widths from a few characters to
// the whole line, then again from a middle line, then moved aside and back: the line records chain through the
// stream after each step, and the paragraph stays sound.
TEST(ParLines, LineChainsHoldForEveryKindOfParagraph) {
    const char* paragraphs[] = {"{2}",
                                "one two three four five six seven eight nine ten{2}",
                                "a{9}b{9}c{7}d e f{U+263A}{U+0416} g<2=1>h<2=0>{2}",
                                "<1=40>big <1=16>small text{cell}",
                                "word{8}after the break{2}",
                                "x{sect:1}"};
    for (const char* notation : paragraphs) {
        for (int32_t width : {300, 1440, 9000}) {
            TPar par(nullptr);
            Append(par, notation);
            par.ResetLayout(true, width);
            ASSERT_STREQ(BrokenParInvariant(par), nullptr) << notation << " @" << width;
            ASSERT_STREQ(BrokenLineChainInvariant(par), nullptr) << notation << " @" << width;
            par.BuildLines(par.GetLineCount() / 2, width, nullptr);
            EXPECT_STREQ(BrokenLineChainInvariant(par), nullptr) << notation << " @" << width << " rebuilt";
            TParSavedContent saved;
            par.SaveContent(saved);
            EXPECT_STREQ(BrokenLineChainInvariant(par), nullptr) << notation << " saved";
            par.RestoreContent(saved);
            EXPECT_STREQ(BrokenParInvariant(par), nullptr) << notation << " restored";
            EXPECT_STREQ(BrokenLineChainInvariant(par), nullptr) << notation << " restored";
        }
    }
}

// Each invariant of the chain broken through the lines' public fields is reported; put back, the chain is sound.
TEST_F(LineBuilderFixture, TheLineChainCheckReportsWhatIsBroken) {
    struct Case {
        const char* what;
        void (*breakIt)(TPar& par);
        const char* expected;
    } cases[] = {
        {"an offset off the chain", [](TPar& par) { par.GetLine(1)->StreamOffset += 1; },
         "TLine chain: StreamOffset == the previous line's StreamOffset + StreamLength"},
        {"a first character off the chain", [](TPar& par) { par.GetLine(2)->FirstChar -= 1; },
         "TLine chain: FirstChar == the previous line's FirstChar + CharCount"},
        {"a line of another paragraph", [](TPar& par) { par.GetLine(1)->Par = nullptr; },
         "TLine chain: a line's Par and Index name its place"},
        {"a wrong index", [](TPar& par) { par.GetLine(0)->Index = 2; },
         "TLine chain: a line's Par and Index name its place"},
        {"a count that is not the stream's", [](TPar& par) { par.GetLine(2)->CharCount += 1; },
         "TLine chain: CharCount counts the characters of the line's stream"},
        {"a line past the stream", [](TPar& par) { par.GetLine(2)->StreamLength += 7; },
         "TLine chain: each line lies within the content stream"},
        {"the last line short of the end", [](TPar& par) { par.GetLine(2)->StreamLength -= 7; },
         "TLine chain: CharCount counts the characters of the line's stream"},
        {"a laid-out paragraph missing its last line",
         [](TPar& par) {
             ReleaseLine(par.GetLine(2));
             par.Lines->DeleteLast();
         },
         "TLine chain: the lines of a laid-out paragraph reach the end of its stream"},
        {"too little room for the positions",
         [](TPar& par) {
             TLine& line = *par.GetLine(0);
             line.Positions = static_cast<int32_t*>(MemAlloc(8));
             line.Positions[0] = 4;
         },
         "TLine chain: Positions[0] >= 4 * (CharCount + 1) once built"},
        {"too little room for the packed positions",
         [](TPar& par) {
             TLine& line = *par.GetLine(0);
             line.Positions = static_cast<int32_t*>(MemAlloc(12));
             line.Positions[0] = -4;  // two 16-bit offsets for three characters and the end
             line.Positions[1] = 0;
         },
         "TLine chain: -Positions[0] >= 2 * (CharCount + 1) when packed"},
        {"a nil entry", [](TPar& par) { par.Lines->Add(nullptr); }, "TLine chain: every entry of Lines is a line"},
    };
    for (const Case& c : cases) {
        TPar par(nullptr);
        Append(par, "ab{7}<2=1>cdefg{2}");  // lines "ab{7}", "cde", "fg{2}"
        par.ResetLayout(true, 9000);
        ASSERT_STREQ(BrokenLineChainInvariant(par), nullptr);
        c.breakIt(par);
        EXPECT_STREQ(BrokenLineChainInvariant(par), c.expected) << c.what;
        par.ResetLayout(false, 0);  // the lines go back to the pool, whatever was done to them
    }
}

TEST(ParLines, WithoutTheEngineTheWholeParagraphIsOneLine) {
    TPar par(nullptr);
    Append(par, "abc<2=1>def{2}");
    par.ResetLayout(true, 5000);
    ASSERT_EQ(par.GetLineCount(), 1);
    EXPECT_EQ(par.GetLine(0)->CharCount, 7);
    EXPECT_EQ(par.GetLine(0)->StreamLength, par.Content.Length());
    EXPECT_FALSE(par.IsPlaced());  // no box yet
}

TEST_F(LineBuilderFixture, LineOfACharacterAtALineStart) {
    TPar par(nullptr);
    Append(par, "ab{7}cdefg{2}");  // lines: "ab{7}" (ends with a break), "cde", "fg{2}"
    par.ResetLayout(true, 9000);
    ASSERT_EQ(par.GetLineCount(), 3);
    struct Case {
        int32_t c, hint;
        bool preferPrevious;
        int line;
    };
    const Case cases[] = {
        {1, 0, false, 0},
        {3, kLineToLookUp, false, 1},  // the largest hint never selects the previous line
        {3, 0, false, 1},              // the previous line ends with a break
        {3, 0, true, 0},               // unless the caller prefers it
        {6, 0, false, 1},              // the end of a wrapped line
        {6, kLineToLookUp, false, 2},
        {6, 2, false, 2},              // the hint is not before the line
        {7, 0, false, 2},
        {50, 0, false, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(par.GetLineOfChar(c.c, c.hint, c.preferPrevious), c.line) << c.c;
    TPar unlaid(nullptr);
    EXPECT_EQ(unlaid.GetLineOfChar(0, 0, false), -1);
}

TEST(ParLines, ABuilderThatTakesNothingCannotStallTheLayout) {
    TLineBuilderServices b;
    b.build = [](TLine&, TStreamCursor&, TBandContext*) {};
    const TLineBuilderServices old = Install<TLineBuilderServices>(b);
    TPar par(nullptr);
    Append(par, "abc{2}");
    par.ResetLayout(true, 5000);
    Install<TLineBuilderServices>(old);
    ASSERT_EQ(par.GetLineCount(), 1);  // the rest went into one line
    EXPECT_EQ(par.GetLine(0)->CharCount, 4);
}

TEST(ParLines, PaginatedLineInfoKeepsThePlacement) {
    TLine line;
    line.Box = reinterpret_cast<TBox*>(0x1000);
    line.Top = 480;
    line.BoxIndex = 3;
    line.Flags = 0x10 | 0x200 | 0x400 | 0x1;
    line.Height = 300;
    line.LineNumber = 12;
    const TPaginatedLineInfo info(line);
    TLine rebuilt;
    rebuilt.Flags = lfFresh;
    rebuilt.Height = 100;
    info.RestoreLine(rebuilt);
    EXPECT_EQ(rebuilt.Box, line.Box);
    EXPECT_EQ(rebuilt.Top, 480);
    EXPECT_EQ(rebuilt.BoxIndex, 3);
    EXPECT_EQ(rebuilt.LineNumber, 12);
    EXPECT_EQ(rebuilt.Flags, lfFresh | 0x200u | 0x400u);  // only the placement bits come back
    EXPECT_EQ(rebuilt.Height, 100);
    rebuilt.Box = nullptr;
    line.Box = nullptr;  // no real box: a destroyed line looks into its box
}

TEST(ParLines, SaveAndRestoreContent) {
    TPar par(nullptr);
    Append(par, "abc{2}");
    par.ResetLayout(true, 5000);
    const std::string original = Dump(par);
    TParSavedContent saved;
    par.SaveContent(saved);
    EXPECT_EQ(par.GetLineCount(), 0);
    EXPECT_FALSE(par.Flags & pfLaidOut);
    par.Content.Clear();
    par.Classes.Clear();
    Append(par, "xyz<2=1>w{2}");
    par.UpdateWideText();
    par.RestoreContent(saved);
    EXPECT_STREQ(BrokenParInvariant(par), nullptr);
    EXPECT_STREQ(BrokenLineChainInvariant(par), nullptr);
    EXPECT_EQ(Dump(par), original);
    EXPECT_EQ(Classes(par), "abc{2}");
    EXPECT_EQ(par.GetLineCount(), 1);
    EXPECT_TRUE(par.Flags & pfLaidOut);
    par.UpdateWideText();
    EXPECT_EQ(par.GetWideText(), L"abc\x02");  // not the tentative content's
}

TEST(ParLines, IndentOfALine) {
    TPar par(nullptr);
    Append(par, "{8}abc{2}");
    par.Format.LeftIndent = 1440;
    par.Format.FirstIndent = -720;
    EXPECT_EQ(par.GetLineIndentPixels(0), TwipsToPixels(720));
    EXPECT_EQ(par.GetLineIndentPixels(1), TwipsToPixels(720));  // only a page break before
    EXPECT_EQ(par.GetLineIndentPixels(2), TwipsToPixels(1440));
}

// ---------------------------------------------------------------- spell-check cache
