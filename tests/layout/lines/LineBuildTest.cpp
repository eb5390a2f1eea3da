// Line breaking: measuring, word wrap, over-long words, hanging spaces, marks and breaks, special characters,
// inline objects, kerning, small capitals and the measuring state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/LineTestSupport.h"
#include "document/paragraphs/ContentStream.h"
#include "document/fields/Field.h"
#include "document/paragraphs/LineServices.h"
#include "document/paragraphs/ParInvariants.h"
#include "document/services/ModelLayoutServices.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Heap.h"
#include "layout/lines/LineEngine.h"

using namespace linetest;

namespace {

// Lays out small paragraphs written in a compact notation and compares the lines with widths
// computed separately from the font's width table. In the notation {n} is the character with code
// n, {2} being the paragraph mark, and <p=v> is a format record giving property p the value v.
// LaidOut builds and lays out in one step; AddPar followed by LayOut leaves room to change the
// paragraph before it is measured. Layout widths are in twips but a line's X values are in finer
// units, so checks convert with Twips or Units. Views and options are read during layout, so a
// change needs a new layout to show.
class LineBuild : public LineFixture {
protected:
    // Every line continues the previous one and the lines hold every byte and character of the paragraph.
    static void ExpectChained(const TPar& par) {
        // Two running totals are kept because they drift apart: a format record takes bytes in the
        // stream but is not a character.
        int32_t offset = 0, chars = 0;
        for (int i = 0; i < par.GetLineCount(); ++i) {
            const TLine* line = par.GetLine(i);
            EXPECT_EQ(line->StreamOffset, offset) << i;
            EXPECT_EQ(line->FirstChar, chars) << i;
            // A line holding nothing would still satisfy the two chain checks above, so progress
            // in bytes and in characters is required separately.
            EXPECT_GT(line->StreamLength, 0) << i;
            EXPECT_GT(line->CharCount, 0) << i;
            offset += line->StreamLength;
            chars += line->CharCount;
        }
        // The checks in the loop cannot see text left over after the last line; these totals do.
        EXPECT_EQ(offset, par.Content.Length());
        EXPECT_EQ(chars, par.GetCharCount());
    }
};

TEST_F(LineBuild, AParagraphMarkAloneIsOneLineWithTheFontsMetrics) {
    const TPar* par = LaidOut("{2}", 9000);
    ASSERT_EQ(par->GetLineCount(), 1);
    const TLine* line = par->GetLine(0);
    EXPECT_EQ(line->CharCount, 1);
    EXPECT_EQ(line->StreamLength, par->Content.Length());
    // X(k) is the left edge of character k and X(CharCount) the end of the line, so a line of one
    // character has two positions.
    EXPECT_EQ(line->X(0), 0);
    EXPECT_EQ(line->X(1), Widths()[182]);  // the pilcrow's width
    EXPECT_EQ(line->Ascent, FontAscent());
    EXPECT_EQ(line->PlainAscent, FontAscent());
    EXPECT_EQ(line->Descent, FontDescent());
    // The sum is converted to twips once. Converting ascent and descent separately could round to
    // a different height.
    EXPECT_EQ(line->Height, Twips(FontAscent() + FontDescent()));
}

TEST_F(LineBuild, TextIsMeasuredWithTheWidthTable) {
    const TPar* par = LaidOut("Wave to{2}", 9000);
    ASSERT_EQ(par->GetLineCount(), 1);
    const TLine* line = par->GetLine(0);
    const int32_t* w = Widths();
    int32_t x = 0;
    const std::string text = "Wave to";
    for (size_t k = 0; k < text.size(); ++k) {
        // The table is indexed by byte value; the cast keeps a signed char from giving a negative
        // index. The plain sum is right only because the default format does not kern.
        x += w[static_cast<uint8_t>(text[k])];
        EXPECT_EQ(line->X(static_cast<int32_t>(k) + 1), x) << k;
    }
    // A line keeps its start format as an index of an interned record, so the test interns the
    // record it expects and compares indexes. The size has to be converted first, because the
    // comparison is of whole records.
    EXPECT_EQ(line->FormatIndex, doc->InternCharFormat([] {
        TCharFormatRec f = DefaultCharFormat;
        f[cpSize] = PixelsToDocUnits(f[cpSize], nullptr);
        return f;
    }()));
}

TEST_F(LineBuild, WordsWrapAndSpacesHangPastTheEdge) {
    // Two twips of slack keep rounding between units and twips from pushing the second word off
    // the line.
    const int32_t width = Twips(TextWidth("word word")) + 2;
    const TPar* par = LaidOut("word word    word{2}", width);
    EXPECT_EQ(LinesOf(*par), "word word    |word{2}");
    const TLine* first = par->GetLine(0);
    EXPECT_GT(Twips(first->X(first->CharCount)), width);  // the spaces stand beyond the right edge
    // "word word" has nine characters, so X(9) is the end of the last visible letter. The four
    // hanging spaces lie between X(9) and X(13).
    EXPECT_LE(Twips(first->X(9)), width);
    ExpectChained(*par);
}

TEST_F(LineBuild, AnOverLongWordIsCutBeforeTheFirstCharacterThatDoesNotFit) {
    const std::string word(60, 'm');
    const int32_t width = 1500;
    const TPar* par = LaidOut("ab " + word + "{2}", width);
    ASSERT_GE(par->GetLineCount(), 3);
    EXPECT_EQ(LineText(*par->GetLine(0)), "ab ");  // the word moves to the next line whole first
    const TLine* cut = par->GetLine(1);
    const int32_t m = Widths()['m'];
    EXPECT_LE(Twips(cut->X(cut->CharCount)), width);
    EXPECT_GT(Twips(cut->X(cut->CharCount) + m), width);  // one more would not have fitted
    // The line holds nothing but m's and starts at 0, so its end divided by one width is the
    // number of letters.
    EXPECT_EQ(cut->CharCount, cut->X(cut->CharCount) / m);
    ExpectChained(*par);
}

TEST_F(LineBuild, EveryLineTakesACharacterEvenWhenNoneFits) {
    // One twip is narrower than any of the letters. If a line could stay empty when nothing fits,
    // the breaker would never advance. The paragraph mark does not fit either, yet it stays with
    // the c and gets no line of its own.
    const TPar* par = LaidOut("abc{2}", 1);
    EXPECT_EQ(LinesOf(*par), "a|b|c{2}");
    ExpectChained(*par);
}

TEST_F(LineBuild, LongProseBreaksIntoChainedLinesWithinTheWidth) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "lantern harbour quietly remember, ";
    const int32_t width = 9360;
    const TPar* par = LaidOut(text + "end.{2}", width);
    // Makes sure the loop below has enough lines to look at.
    ASSERT_GT(par->GetLineCount(), 10);
    ExpectChained(*par);
    // The last line is left out: it ends with the paragraph mark, not a space, and has no next
    // line to compare with.
    for (int i = 0; i + 1 < par->GetLineCount(); ++i) {
        const TLine* line = par->GetLine(i);
        // Steps back over the trailing spaces, since those may hang past the edge and only the
        // visible text must fit.
        int32_t end = line->CharCount;
        while (end > 0 && par->GetCharClass(line->FirstChar + end - 1) == ' ') --end;
        EXPECT_LE(Twips(line->X(end)), width) << i;
        EXPECT_EQ(par->GetCharClass(line->FirstChar + line->CharCount - 1), ' ') << i;  // breaks after a space
        // The next word would not have fitted.
        const TLine* next = par->GetLine(i + 1);
        // Counts the letters of the next line's first word. Its width, taken as a difference of X
        // values, is added to the end of this line including the space; the sum must overflow, or
        // the line was broken too early.
        int32_t word = 0;
        while (par->GetCharClass(next->FirstChar + word) != ' ' && word < next->CharCount) ++word;
        EXPECT_GT(Twips(line->X(line->CharCount) + (next->X(word) - next->X(0))), width) << i;
    }
}

TEST_F(LineBuild, ALineBreakEndsTheLineAndIsElevenPixelsWide) {
    const TPar* par = LaidOut("ab{7}cd{2}", 9000);
    EXPECT_EQ(LinesOf(*par), "ab{7}|cd{2}");
    const TLine* line = par->GetLine(0);
    // The break is character 2, between X(2) and X(3). A pixel is 16 units, so its width is 176.
    EXPECT_EQ(line->X(3) - line->X(2), 11 * 16);
    EXPECT_TRUE(line->EndsWithBreak());
}

TEST_F(LineBuild, BreakMarksReachTheRightEdgeInPageLayoutView) {
    // The view is set before the layout because it decides how wide the break mark is measured.
    doc->ViewMode = vmPageLayout;
    TPar* par = LaidOut("ab{6}cd{2}", 9000);
    const TLine* line = par->GetLine(0);
    EXPECT_EQ(LineText(*line), "ab{6}");
    // The mark is stretched: it starts where "ab" ends and finishes at the right edge, whatever
    // the width of the letters.
    EXPECT_EQ(line->X(3), Units(9000));
    doc->ViewMode = vmNormal;
    // Lines already built keep their widths when the view changes; only a new layout applies it.
    // The line pointer is fetched again afterwards because the lines have been rebuilt.
    par->ResetLayout(true, 9000);
    line = par->GetLine(0);
    EXPECT_EQ(line->X(3), line->X(2));  // normal view: no width unless the line is empty
    // An empty line's break mark is measured in every view: to the right edge of a left-aligned or justified
    // paragraph, otherwise (and never less than) 150 pixels.
    struct {
        uint8_t alignment;
        int32_t width, expected;
    } const cases[] = {{0, 9000, Units(9000)}, {3, 9000, Units(9000)}, {1, 9000, 150 * 16},
                       {2, 9000, 150 * 16},    {0, 1000, 150 * 16}};
    // The view is still normal here, where the mark after "ab" had no width. In the last case the
    // right edge, at 1000 twips, is nearer than 150 pixels, so the minimum of 2400 units wins even
    // for alignment 0.
    for (const auto& c : cases) {
        TPar* alone = AddPar("{8}{2}");
        // The alignment must be in place before LayOut, since the width of the mark depends on it.
        alone->Format.Alignment = c.alignment;
        LayOut(alone, c.width);
        ASSERT_EQ(LinesOf(*alone), "{8}|{2}");
        EXPECT_EQ(alone->GetLine(0)->X(1) - alone->GetLine(0)->X(0), c.expected) << int(c.alignment) << " " << c.width;
    }
}

TEST_F(LineBuild, APageBreakBeforeTheMarkStaysOnTheMarksLineInPageLayout) {
    doc->ViewMode = vmPageLayout;
    TPar* par = AddPar("abc{8}{2}");
    // Gives par a following paragraph; the last paragraph of the story is treated differently, as
    // shown further down.
    AddPar("next{2}");
    LayOut(par, 9000);
    ASSERT_EQ(par->GetLineCount(), 1);
    EXPECT_TRUE(par->GetLine(0)->Flags & lfBreakBeforeMark);
    // The break is character 3, after "abc". Sharing the line with the paragraph mark, it takes
    // 150 pixels instead of reaching the right edge.
    EXPECT_EQ(par->GetLine(0)->X(4) - par->GetLine(0)->X(3), 150 * 16);
    // Not in the story's last paragraph, not in normal view.
    TPar* last = AddPar("abc{8}{2}");
    LayOut(last, 9000);
    EXPECT_EQ(LinesOf(*last), "abc{8}|{2}");
    doc->ViewMode = vmNormal;
    // par still has paragraphs after it, so the changed view alone is what splits the line now.
    LayOut(par, 9000);
    EXPECT_EQ(LinesOf(*par), "abc{8}|{2}");
}

TEST_F(LineBuild, ASectionBreakEndsTheLineAndIsFlagged) {
    // The section break closes the paragraph itself, so no {2} follows it.
    const TPar* par = LaidOut("ab{3}", 9000);
    ASSERT_EQ(par->GetLineCount(), 1);
    EXPECT_TRUE(par->GetLine(0)->Flags & lfSectionBreak);
}

TEST_F(LineBuild, SpecialCharactersTakeTheirWidths) {
    // Letters separate the special characters, which puts these at the odd indexes: {11} is
    // character 1, {12} is 3, and so on up to {20} at 13.
    const TPar* par = LaidOut("a{11}b{12}c{13}d{14}e{18}f{19}g{20}{2}", 9000);
    const TLine* line = par->GetLine(0);
    const int32_t* w = Widths();
    auto width = [&](int k) { return line->X(k + 1) - line->X(k); };
    EXPECT_EQ(width(1), w[' ']);
    EXPECT_EQ(width(3), w['-']);
    EXPECT_EQ(width(5), w[151]);
    EXPECT_EQ(width(7), w[150]);
    // {19} serves as the yardstick: {18} is half as wide and {20} a quarter. The tolerances absorb
    // rounding to whole units: with 258 units a quarter rounded to 64 gives 256 when multiplied by
    // four, which is 2 off.
    const int32_t em = width(11);
    EXPECT_NEAR(width(9) * 2, em, 1);
    EXPECT_NEAR(width(13) * 4, em, 2);
    // If all three widths were 0, the two comparisons above would pass as well.
    EXPECT_GT(em, 0);
}

TEST_F(LineBuild, ACodeWithoutARuleStillCountsAsACharacter) {
    const TPar* par = LaidOut("a{17}b{2}", 9000);
    ASSERT_EQ(par->GetLineCount(), 1);
    const TLine* line = par->GetLine(0);
    // The two letters, the code {17} and the paragraph mark. Were the code skipped, every later
    // character index in the line would differ from the paragraph's.
    EXPECT_EQ(line->CharCount, 4);  // as many as the paragraph has
    EXPECT_EQ(line->X(2), line->X(1));
}

TEST_F(LineBuild, AnOptionalHyphenHasNoWidthInsideButShowsAtTheLineEnd) {
    const int32_t* w = Widths();
    // Leaves room for "abc" and a hyphen but not for all nine letters, so the line has to break at
    // the optional hyphen.
    const int32_t width = Twips(TextWidth("abcdef")) + 1;
    const TPar* inside = LaidOut("abc{15}def{2}", 9000);
    EXPECT_EQ(inside->GetLine(0)->X(4), inside->GetLine(0)->X(3));
    const TPar* par = LaidOut("abc{15}defghi{2}", width);
    ASSERT_EQ(LinesOf(*par), "abc{15}|defghi{2}");
    const TLine* line = par->GetLine(0);
    // The same character that had no width in the middle of a line now ends one, so the width of a
    // hyphen is added to its right edge.
    EXPECT_EQ(line->X(4), TextWidth("abc") + w['-']);
    EXPECT_FALSE(line->Flags & lfHyphenated);  // not an automatic hyphenation point
}

TEST_F(LineBuild, FormatRecordsChangeTheFontAndTheNextLineStartsWithTheFormatInEffect) {
    TCharFormatRec bold = DefaultCharFormat;
    bold[cpBold] = 1;
    // Wide enough for the bold word, too narrow for two words.
    const int32_t width = Twips(std::max(TextWidth("aaaa "), TextWidth("bbbb ", bold))) + 2;
    const TPar* par = LaidOut("aaaa <2=1>bbbb cccc<2=0> dddd{2}", width);
    ASSERT_EQ(LinesOf(*par), "aaaa |bbbb |cccc |dddd{2}");
    const TLine* second = par->GetLine(1);
    // The bold record takes no position of its own, so X(4) is still the end of "bbbb", measured
    // in bold from the first letter.
    EXPECT_EQ(second->X(4) - second->X(0), TextWidth("bbbb", bold));
    TCharFormatRec f;
    // A line's format is the one in effect at its first byte, before the records inside the line
    // are applied.
    doc->GetCharFormatByIndex(second->FormatIndex, f);
    EXPECT_EQ(f[cpBold], 0);  // the record starting bold goes with "bbbb", inside the line
    // The first line is the five bytes of "aaaa ". The bold record starts at byte 5 and therefore
    // belongs to the second line.
    EXPECT_EQ(second->StreamOffset, 5);
    doc->GetCharFormatByIndex(par->GetLine(2)->FormatIndex, f);
    EXPECT_EQ(f[cpBold], 1);  // the record ending bold follows "cccc"
    doc->GetCharFormatByIndex(par->GetLine(3)->FormatIndex, f);
    EXPECT_EQ(f[cpBold], 0);
    // Neither record touches the size, so it must come through the line changes as it was.
    EXPECT_EQ(f[cpSize], 24);
}

TEST_F(LineBuild, ACutBackRestoresTheFormatOfTheBreakPoint) {
    // "bbbbbbbbbbbb" starts bold and does not fit: the line goes back to after "aaaa ", before the bold record.
    const int32_t width = Twips(TextWidth("aaaa bb")) + 2;
    // Measuring has already passed both records and several bold letters when the edge is reached.
    // Going back to the space must undo the format changes together with the position.
    const TPar* par = LaidOut("aaaa <2=1><21=2>bbbbbbbbbbbbbbb{2}", width);
    ASSERT_GE(par->GetLineCount(), 2);
    EXPECT_EQ(LineText(*par->GetLine(0)), "aaaa ");
    TCharFormatRec f;
    doc->GetCharFormatByIndex(par->GetLine(0)->FormatIndex, f);
    EXPECT_EQ(f[cpBold], 0);
    EXPECT_EQ(par->GetLine(0)->StreamOffset + par->GetLine(0)->StreamLength, 5);  // records go with the word
    doc->GetCharFormatByIndex(par->GetLine(1)->FormatIndex, f);
    EXPECT_EQ(f[cpBold], 0);  // the line starts before the records
    // The start format is plain, but the records stand at the front of the line and are applied
    // before the first letter, so that letter has the bold width.
    EXPECT_EQ(par->GetLine(1)->X(1) - par->GetLine(1)->X(0), Widths([] {
        TCharFormatRec b = DefaultCharFormat;
        b[cpBold] = 1;
        return b;
    }())['b']);
}

TEST_F(LineBuild, HighlightedTextFlagsTheLine) {
    const TPar* par = LaidOut("ab<16=255>cd<16=-16777216>{2}", 9000);
    // One highlighted stretch is enough to flag the line, even though it starts only after "ab".
    EXPECT_TRUE(par->GetLine(0)->Flags & lfHighlight);
    const TPar* plain = LaidOut("abcd{2}", 9000);
    EXPECT_FALSE(plain->GetLine(0)->Flags & lfHighlight);
}

TEST_F(LineBuild, RaisedTextRaisesTheAscentButNotThePlainAscent) {
    const TPar* par = LaidOut("ab<20=6>cd{2}", 9000);
    const TLine* line = par->GetLine(0);
    const int32_t raise = Units(120);  // 6 points
    // A line has one ascent for all its characters, so raising "cd" raises it for the whole line.
    // PlainAscent leaves the raise out and still gives the height of the unraised text.
    EXPECT_EQ(line->Ascent, FontAscent() + raise);
    EXPECT_EQ(line->PlainAscent, FontAscent());
    EXPECT_EQ(line->Descent, FontDescent());
}

TEST_F(LineBuild, CharacterSpacingWidensEveryCharacter) {
    const TPar* par = LaidOut("<19=30>abc{2}", 9000);
    // The spacing is added to each character, the last one included, and is converted before it is
    // added. That is why 3 * Units(30) is expected and not Units(90), which could round
    // differently.
    EXPECT_EQ(par->GetLine(0)->X(3), TextWidth("abc") + 3 * Units(30));
}

TEST_F(LineBuild, SmallCapitalsMeasureLowerCaseInTheReducedFont) {
    TCharFormatRec small = DefaultCharFormat;
    small[cpSmallCaps] = 1;
    TCharFormatRec full = DefaultCharFormat;
    const TPar* par = LaidOut("<9=1>Ab{2}", 9000);
    const TLine* line = par->GetLine(0);
    EXPECT_EQ(line->X(1) - line->X(0), Widths(full)['A']);   // a capital in the full-size font
    // The letter in the text is a lower-case b, but it is shown as a capital, so its width is
    // found under 'B' in the table of the reduced font.
    EXPECT_EQ(line->X(2) - line->X(1), Widths(small)['B']);  // a lower-case letter as a reduced capital
    // Were both tables equal here, the two checks above could not tell the fonts apart.
    EXPECT_LT(Widths(small)['B'], Widths(full)['B']);
    const TPar* caps = LaidOut("<10=1>ab{2}", 9000);
    // Property 10 also turns lower case into capitals, but in the full-size font, so "ab" is as
    // wide as "AB".
    EXPECT_EQ(caps->GetLine(0)->X(2), TextWidth("AB"));
}

TEST_F(LineBuild, KerningPairsMoveThePreviousCharactersEnd) {
    TCharFormatRec kerned = DefaultCharFormat;
    kerned[cpKerning] = 2;
    // Called only for its side effect: it makes the font of this format the current one, which
    // CurrentKerningPairs then refers to.
    Widths(kerned);
    const TKerningPairs* pairs = FontManager().CurrentKerningPairs();
    ASSERT_NE(pairs, nullptr);
    const int32_t amount = pairs->GetAmount('A', 'V');
    const TPar* par = LaidOut("<21=2>AVA{2}", 9000);
    const TLine* line = par->GetLine(0);
    const int32_t* w = Widths(kerned);
    // The amount for a pair is added to the end of its first character once the second is known.
    // X(1) thus already holds the correction for A and V, and X(2) that for V and A as well.
    EXPECT_EQ(line->X(1), w['A'] + amount);
    EXPECT_EQ(line->X(2), w['A'] + amount + w['V'] + pairs->GetAmount('V', 'A'));
    const TPar* plain = LaidOut("AVA{2}", 9000);
    EXPECT_EQ(plain->GetLine(0)->X(2), TextWidth("AV"));
    // Below the threshold nothing is kerned.
    const TPar* small = LaidOut("<21=48>AVA{2}", 9000);
    EXPECT_EQ(small->GetLine(0)->X(2), TextWidth("AV"));
}

TEST_F(LineBuild, AUnicodeCharacterIsMeasuredByTheSystem) {
    const TPar* par = LaidOut("a{U+0416}b{2}", 9000);
    const TLine* line = par->GetLine(0);
    // This character has no place in a table indexed by single bytes, and its width depends on the
    // installed fonts, so the test only asks that it has one.
    EXPECT_GT(line->X(2) - line->X(1), 0);
    // The character after it is measured with the table again.
    EXPECT_EQ(line->X(3) - line->X(2), Widths()['b']);
}

TEST_F(LineBuild, AHorizontalLineStandsAloneAndIsItsThicknessPlus100TwipsHigh) {
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    shape->Props->SetProp(spHeightHR, 60);
    shape->Props->SetProp(spPctHR, 500);  // half the line
    const TPar* par = LaidOut("ab{obj:" + std::to_string(shape->Handle()) + "}cd{2}", 9000);
    // A horizontal line shares its line with no text, so the layout breaks both before and after
    // it.
    ASSERT_EQ(LinesOf(*par), "ab|{10}|cd{2}");
    const TLine* line = par->GetLine(1);
    EXPECT_TRUE(line->Flags & lfHorizontalLine);
    EXPECT_EQ(line->Descent, 0);
    // The thickness of 60 plus 100 twips, give or take one for rounding through units.
    EXPECT_NEAR(line->Height, 160, 1);
    // The percentage is in tenths, so 500 of 1000 makes half of the 9000 twips.
    EXPECT_NEAR(Twips(line->X(1) - line->X(0)), 4500, 1);
}

TEST_F(LineBuild, APictureTakesItsScaledSizeAndRaisesTheLine) {
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    shape->Props->NaturalWidth = 1440;
    shape->Props->NaturalHeight = 720;
    shape->Props->ScaleX = 50;
    shape->Props->ScaleY = 200;
    const TPar* par = LaidOut("a{obj:" + std::to_string(shape->Handle()) + "}{2}", 9000);
    const TLine* line = par->GetLine(0);
    // Half of the natural width of 1440 is 720 twips, and 200 percent of the height of 720 is
    // 1440. The picture stands on the baseline, so its whole height becomes the ascent, while
    // PlainAscent stays that of the text.
    EXPECT_EQ(line->X(2) - line->X(1), Units(720));
    EXPECT_EQ(line->Ascent, Units(1440));
    EXPECT_EQ(line->PlainAscent, FontAscent());
}

TEST_F(LineBuild, APictureFittedToThePageIsScaledAndAlone) {
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    shape->Props->NaturalWidth = 14400;  // ten inches wide
    shape->Props->NaturalHeight = 1440;
    shape->Props->FitToPage = 1;
    const TPar* par = LaidOut("x{obj:" + std::to_string(shape->Handle()) + "}{2}", 7200);
    // The picture starts a new line, but the paragraph mark may stay behind it.
    ASSERT_EQ(LinesOf(*par), "x|{10}{2}");
    // 14400 twips have to fit into 7200, which gives 50 percent. The layout writes this scale into
    // the shape itself, so laying out changes the document's data.
    EXPECT_EQ(shape->Props->ScaleX, 50);
    EXPECT_TRUE(par->GetLine(1)->Flags & lfFittedPicture);
    EXPECT_EQ(par->GetLine(1)->X(1) - par->GetLine(1)->X(0), Units(7200));
}

TEST_F(LineBuild, ADeadObjectHandleIsAnEmptyCharacter) {
    const TPar* par = LaidOut("a{obj:99999}b{2}", 9000);
    const TLine* line = par->GetLine(0);
    // A handle that finds no object must not drop the character: it keeps its index and has equal
    // left and right edges.
    EXPECT_EQ(line->CharCount, 4);
    EXPECT_EQ(line->X(2), line->X(1));
}

TEST_F(LineBuild, NoteReferencesTakeTheirNumbersWidthAndMarkTheLine) {
    auto* note = new TField;
    auto* mark = new TField;
    doc->Fields.Add(note);
    doc->Fields.Add(mark);
    note->Kind = fkNoteReference;
    mark->Kind = fkNoteBody;
    // Reference and note point at each other. The layout starts from the reference and reaches the
    // note's properties through Partner.
    note->Partner = mark;
    mark->Partner = note;
    note->NoteNumberText = "12";
    const std::string h = std::to_string(note->Handle());
    // The field's start and end take no character position, so the reference {16} between them is
    // character 1.
    TPar* par = LaidOut("a[" + h + "{16}]" + h + "b{2}", 9000);
    const TLine* line = par->GetLine(0);
    EXPECT_EQ(line->X(2) - line->X(1), TextWidth("12"));
    EXPECT_EQ(line->FootnoteRef, note);
    EXPECT_EQ(line->EndnoteRef, nullptr);
    // Whether it is an endnote is stored with the note, not with the reference. The line points to
    // its reference by kind, so it takes a new layout for the pointer to change sides.
    mark->Endnote = 1;
    LayOut(par, 9000);
    EXPECT_EQ(par->GetLine(0)->EndnoteRef, note);
    // Without its field a reference reads "?".
    TPar* orphan = LaidOut("a{16}b{2}", 9000);
    EXPECT_EQ(orphan->GetLine(0)->X(2) - orphan->GetLine(0)->X(1), TextWidth("?"));
}

// The character right after a SYMBOL field's start is measured in the field's font; the text after it in its own.
TEST_F(LineBuild, ASymbolFieldMeasuresItsCharacterInItsFont) {
    auto* field = new TField;
    doc->Fields.Add(field);
    field->Kind = fkField;
    field->Type = ftSymbol;
    // 109 is the code of m, the same letter that the text holds inside the field, so both m's
    // differ only in their font.
    field->Instruction = L"SYMBOL 109 \\f \"Courier New\"";
    const std::string h = std::to_string(field->Handle());
    const TPar* par = LaidOut("a[" + h + "m]" + h + "m{2}", 9000);
    const TLine* line = par->GetLine(0);
    TCharFormatRec courier = DefaultCharFormat;
    courier[cpFont] = FontManager().GetFontIndex("Courier New", 1, false);
    EXPECT_EQ(line->X(2) - line->X(1), Widths(courier)['m']);
    EXPECT_EQ(line->X(3) - line->X(2), Widths()['m']);
    // Without a difference between the fonts the two checks above would prove nothing.
    EXPECT_NE(Widths(courier)['m'], Widths()['m']);
}

TEST_F(LineBuild, AListLabelWidensTheFirstLineOnly) {
    TPar* par = AddPar("text text text text text text text text{2}");
    auto* label = new TPar(doc.get());
    label->Flags |= pfAuxiliary;
    label->SourcePar = par;
    doctest::Append(*label, "1.{9}{2}");
    // The label is a paragraph of its own and must have its lines before par is laid out, because
    // its width is read from them.
    label->ResetLayout(true, 9000);
    par->ListLabel = label;
    const int32_t labelWidth = label->GetLine(0)->X(label->GetLine(0)->CharCount) - label->GetLine(0)->X(0);
    // Room for the label and three words. Later lines have no label, so the same width leaves them
    // more room for text.
    LayOut(par, Twips(TextWidth("text text text")) + Twips(labelWidth) + 2);
    ASSERT_GE(par->GetLineCount(), 2);
    // The text of the first line starts to the right of the label; the second starts at the margin
    // again.
    EXPECT_EQ(par->GetLine(0)->X(0), labelWidth);
    EXPECT_EQ(par->GetLine(1)->X(0), 0);
    EXPECT_TRUE(par->GetLine(0)->HasListLabel());
    EXPECT_FALSE(par->GetLine(1)->HasListLabel());
    // The label is detached before it is deleted so that par never holds a pointer to a destroyed
    // paragraph.
    par->ListLabel = nullptr;
    delete label;
}

TEST_F(LineBuild, IndentsMoveTheStartOfTheLines) {
    TPar* par = AddPar("one two three four five six seven eight nine ten{2}");
    par->Format.LeftIndent = 720;
    par->Format.FirstIndent = 360;
    LayOut(par, 3000);
    ASSERT_GE(par->GetLineCount(), 2);
    // The first-line indent is added to the left indent: 720 + 360 = 1080 twips.
    EXPECT_EQ(par->GetLine(0)->X(0), Units(1080));
    EXPECT_EQ(par->GetLine(1)->X(0), Units(720));
    // A hanging indent in normal view moves the whole paragraph right instead of past the margin.
    par->Format.FirstIndent = -1000;
    LayOut(par, 3000);
    EXPECT_EQ(par->GetLine(0)->X(0), Units(0));
    EXPECT_EQ(par->GetLine(1)->X(0), Units(1000));
}

TEST_F(LineBuild, TheForcedBreakEndsTheLineAtItsCharacter) {
    TPar* par = AddPar("abcdefgh{2}");
    // The forced break is global state tied to one paragraph and index. It is set just before the
    // layout and cleared right after, so that no later layout sees it.
    SetForcedLineBreak(par, 3);
    LayOut(par, 9000);
    SetForcedLineBreak(nullptr, 0);
    EXPECT_EQ(LinesOf(*par), "abc|defgh{2}");
    // Only the line that crosses the index ends there; the lines after it wrap as usual.
    TPar* wrapped = AddPar("one two three four five six{2}");
    const int32_t width = Twips(TextWidth("one two ")) + 2;
    LayOut(wrapped, width);
    const std::string usual = LinesOf(*wrapped);
    ASSERT_EQ(usual.substr(0, 9), "one two |");
    // "one two " fills characters 0 to 7, so index 10 is the r of "three". The first line ends
    // before it and wraps as usual; the second is cut after "th".
    SetForcedLineBreak(wrapped, 10);  // inside "three"
    LayOut(wrapped, width);
    SetForcedLineBreak(nullptr, 0);
    ASSERT_GE(wrapped->GetLineCount(), 3);
    EXPECT_EQ(LineText(*wrapped->GetLine(1)), "th");
    EXPECT_EQ(LineText(*wrapped->GetLine(2)).substr(0, 4), "ree ");
    // More than "ree " shows that the break acted once and this line went on to the next word.
    EXPECT_GT(wrapped->GetLine(2)->CharCount, 4);
    ExpectChained(*wrapped);
}

TEST_F(LineBuild, ParagraphsLaidOutInTurnKeepTheirOwnStartFormats) {
    TPar* a = AddPar("<2=1>aaaa aaaa aaaa aaaa aaaa aaaa{2}");
    TPar* b = AddPar("bbbb bbbb bbbb bbbb bbbb bbbb{2}");
    const int32_t width = 1200;
    LayOut(a, width);
    LayOut(b, width);
    const std::string linesB = LinesOf(*b);
    // Each paragraph is rebuilt from its second line on, right after the other was measured. The
    // start format must come from the paragraph's own first line: if the bold left over from a
    // were still in force, b's lines would be measured too wide.
    a->BuildLines(1, width, nullptr);  // the measuring state must follow the paragraph
    b->BuildLines(1, width, nullptr);
    EXPECT_EQ(LinesOf(*b), linesB);
    TCharFormatRec f;
    doc->GetCharFormatByIndex(a->GetLine(1)->FormatIndex, f);
    EXPECT_EQ(f[cpBold], 1);
    doc->GetCharFormatByIndex(b->GetLine(1)->FormatIndex, f);
    EXPECT_EQ(f[cpBold], 0);
}

TEST_F(LineBuild, AParagraphOutsideADocumentIsMeasuredToo) {
    // With no document to ask, measuring and breaking must cope with a null pointer all the way
    // through.
    TPar par(nullptr);
    doctest::Append(par, "alpha beta gamma delta epsilon{2}");
    par.ResetLayout(true, 1500);
    EXPECT_GT(par.GetLineCount(), 1);
    ExpectChained(par);
}

TEST_F(LineBuild, ThePositionBlockGrowsForLongLines) {
    // The width is far beyond what 300 narrow letters need, so they all stay on one line.
    const TPar* par = LaidOut(std::string(300, 'i') + "{2}", 31680 * 4);
    ASSERT_EQ(par->GetLineCount(), 1);
    const TLine* line = par->GetLine(0);
    EXPECT_EQ(line->CharCount, 301);
    // 301 characters need 302 positions, one more for the end of the line. At 4 bytes each that
    // makes 1208, and together with the multiple of 32 checked next at least 1216.
    EXPECT_GE(line->Positions[0], 302 * 4);
    EXPECT_EQ(line->Positions[0] % 32, 0);
    EXPECT_EQ(line->X(300), 300 * Widths()['i']);
}

// A finished line keeps its positions in a block of their size: 16-bit offsets from the smallest x where they
// fit, 32-bit values where they span more (spaces hang past the edge without limit), each read back unchanged.
TEST_F(LineBuild, AFinishedLineKeepsItsPositionsInABlockOfTheirSize) {
    const int32_t space = Widths()[' '];
    // The division rounds down, so a few spaces are added to be sure the span passes 16 bits. With
    // a space of 64 units it gives 1024 + 8 spaces, or 66048 units.
    const int32_t manySpaces = 0x10000 / space + 8;
    struct Case {
        const char* name;
        std::string text;
        int16_t leftIndent;
        bool packed;
    };
    const Case cases[] = {
        {"an ordinary line", "Wave to the shore{2}", 0, true},
        {"a line starting left of the margin", "Wave to the shore{2}", -720, true},
        {"spaces hanging 64K units past the start", "Wave" + std::string(static_cast<size_t>(manySpaces), ' ') + "{2}",
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->ViewMode = c.leftIndent < 0 ? vmPageLayout : vmNormal;  // normal view starts no text left of the margin
        TPar* par = AddPar(c.text);
        par->Format.LeftIndent = c.leftIndent;
        LayOut(par, 9000);
        doc->ViewMode = vmNormal;
        ASSERT_EQ(par->GetLineCount(), 1);
        TLine* line = par->GetLine(0);
        EXPECT_EQ(line->IsPacked(), c.packed);
        const int32_t n = line->CharCount + 1;
        // For "Wave to the shore" with its mark, n is 19, so the packed block may take at most 8 +
        // 38 + 2 = 48 bytes. The 32-bit form rounds 76 bytes up to 96 and adds 4, which makes 100.
        EXPECT_LE(line->PositionBytes(), c.packed ? 8 + 2 * n + 2 : 4 + (4 * n + 31) / 32 * 32);
        EXPECT_EQ(line->X(0), Units(c.leftIndent));
        int32_t x = line->X(0);
        // Adds the four letters of "Wave", with which each text begins, to the start of the line.
        for (int32_t k = 0; k < 4; ++k) x += Widths()[static_cast<uint8_t>(c.text[static_cast<size_t>(k)])];
        EXPECT_EQ(line->X(4), x);
        // The index CharCount - 1 is the left edge of the paragraph mark, which is where the last
        // space ends.
        if (!c.packed) EXPECT_EQ(line->X(line->CharCount - 1), x + manySpaces * space);

        // Written again as 32-bit values and packed once more, the positions stay the same.
        std::vector<int32_t> before;
        for (int32_t k = 0; k < n; ++k) before.push_back(line->X(k));
        // Asking for the whole array turns a packed line back into 32-bit values, so the positions
        // are copied beforehand.
        const int32_t* xs = line->Xs();
        EXPECT_FALSE(line->IsPacked());
        for (int32_t k = 0; k < n; ++k) EXPECT_EQ(xs[k], before[static_cast<size_t>(k)]) << k;
        line->Pack();
        // Packing again must reach the same decision: the line that spans too much stays in 32-bit
        // form.
        EXPECT_EQ(line->IsPacked(), c.packed);
        for (int32_t k = 0; k < n; ++k) EXPECT_EQ(line->X(k), before[static_cast<size_t>(k)]) << k;
        // The check returns a null pointer when nothing is broken, otherwise a text naming the
        // problem.
        EXPECT_STREQ(BrokenLineChainInvariant(*par), nullptr);
    }
}

// A line leaving for the pool, or destroyed, clears its entry in its box's line list.
TBox* gClearedBox = nullptr;
// The callback below captures nothing, so it reports through these globals. -1 is no slot, which
// shows whether it ran.
int gClearedIndex = -1;
TEST_F(LineBuild, ALineLeavingItsBoxClearsItsSlot) {
    // Only the query under test is replaced in the set of services; the rest is installed again as
    // it was.
    TModelLayoutServices boxes = Answers<TModelLayoutServices>();
    boxes.clearBoxSlot = [](TBox& box, int index) {
        gClearedBox = &box;
        gClearedIndex = index;
    };
    Install<TModelLayoutServices>(boxes);
    TPar* par = LaidOut("abc def{2}", 9000);
    auto* box = reinterpret_cast<TBox*>(par);  // only handed back to the query
    TLine* line = par->GetLine(0);
    line->Box = box;
    line->BoxIndex = 7;
    par->ResetLayout(false, 0);
    EXPECT_EQ(gClearedBox, box);
    EXPECT_EQ(gClearedIndex, 7);
    // The line may still be read here because ResetLayout hands it to the pool instead of deleting
    // it.
    EXPECT_EQ(line->Box, nullptr);
    // Reset so that the second half cannot pass on the value left by the first.
    gClearedBox = nullptr;
    // This line never joins the paragraph's list, so the test deletes it itself and exercises the
    // destructor instead of the pool.
    TLine* lone = AcquireLine(*par);
    lone->Box = box;
    lone->BoxIndex = 3;
    delete lone;
    EXPECT_EQ(gClearedBox, box);
    EXPECT_EQ(gClearedIndex, 3);
}

TEST_F(LineBuild, ALineReleasedToThePoolLosesItsPositions) {
    TPar* par = LaidOut("abc def{2}", 9000);
    const int pooled = PooledLineCount();
    par->ResetLayout(false, 0);
    // The paragraph had a single line, so the pool grows by exactly one.
    EXPECT_EQ(PooledLineCount(), pooled + 1);
    LayOut(par, 9000);
    // The new layout takes its line from the pool and not from the heap, so the count is back
    // where it began. The reused line must have new positions and start again as number 0.
    EXPECT_EQ(PooledLineCount(), pooled);
    EXPECT_NE(par->GetLine(0)->Positions, nullptr);
    EXPECT_EQ(par->GetLine(0)->LineNumber, 0);
}

}  // namespace
