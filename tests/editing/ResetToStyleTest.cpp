// Reset to the style (code 7): each part of the target takes its own paragraphs' style formats again, the
// character or the paragraph format; each step undone and redone exactly.
#include <gtest/gtest.h>

#include "FormatTestSupport.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"

namespace {

// Runs eoResetToStyle over paragraphs whose own formatting differs from their style's, and checks
// values before, inside and after the target. SetUp adds Normal at index 0 and Heading at index 1,
// then four paragraphs that name those indices. The tests go through Reset, where kind 1 restores
// character formats and kind 0 paragraph formats. Its result tells whether there was anything to
// change.
class ResetToStyleTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        TStyleList& styles = doc->GetStyles();
        auto* normal = new TStyle(&styles);
        normal->DisplayName = "Normal";
        styles.AddStyle(normal);
        auto* heading = new TStyle(&styles);
        heading->DisplayName = "Heading";
        heading->CharFormat[cpBold] = 1;
        heading->CharFormat[cpSize] = 32;
        heading->ParFormat.SpaceAfter = 240;
        heading->ParFormat.Alignment = 1;
        styles.AddStyle(heading);
        AddStyled("<2=1>bold<1=40>big{2}", 0);
        AddStyled("<1=20>small head{2}", 1).Format.Alignment = 2;
        AddStyled("head two<3=1>it{2}", 1);
        AddStyled("<2=1>tail{2}", 0).Format.SpaceAfter = 120;
    }
    TPar& AddStyled(const std::string& text, int16_t style) {
        TParFormatRec format = DefaultParFormat;
        format.StyleIndex = style;
        // The format names the style but does not copy its values, so paragraph 2 starts with
        // default spacing and gets Heading's 240 only from a reset.
        return *Add(text, stMain, format);
    }
    bool Reset(TDocRangeRec* range, uint8_t kind) {
        void* const items[] = {nullptr, range, &kind};
        return Run(eoResetToStyle, items);
    }
};

TEST_F(ResetToStyleTest, EachParagraphsCharactersTakeTheirOwnStyle) {
    TDocRangeRec range = Range(0, 2, 3, 2);
    EXPECT_TRUE(Reset(&range, 1));
    // ValueAt reads the character before the given position: with the range starting at 2,
    // position 2 still shows the old bold and position 3 the first reset character.
    EXPECT_EQ(1, ValueAt(0, 2, cpBold)) << "before the range";
    EXPECT_EQ(0, ValueAt(0, 3, cpBold));
    EXPECT_EQ(DefaultCharFormat[cpSize], ValueAt(0, 6, cpSize));
    EXPECT_EQ(1, ValueAt(1, 1, cpBold));
    EXPECT_EQ(32, ValueAt(1, 1, cpSize));
    EXPECT_EQ(0, ValueAt(2, 10, cpItalic));
    EXPECT_EQ(32, ValueAt(2, 10, cpSize));
    EXPECT_EQ(0, ValueAt(3, 2, cpBold));
    EXPECT_EQ(1, ValueAt(3, 3, cpBold)) << "after the range";
    EXPECT_EQ(2, doc->GetPar(1)->Format.Alignment) << "the paragraph format stays";
}

TEST_F(ResetToStyleTest, EachParagraphTakesItsOwnStylesParagraphFormat) {
    TDocRangeRec range = Range(0, 1, 3, 1);
    EXPECT_TRUE(Reset(&range, 0));
    EXPECT_EQ(0, doc->GetPar(0)->Format.SpaceAfter);
    EXPECT_EQ(1, doc->GetPar(1)->Format.Alignment);
    EXPECT_EQ(240, doc->GetPar(1)->Format.SpaceAfter);
    EXPECT_EQ(240, doc->GetPar(2)->Format.SpaceAfter);
    EXPECT_EQ(0, doc->GetPar(3)->Format.SpaceAfter);
    EXPECT_EQ(1, doc->GetPar(1)->Format.StyleIndex);
    EXPECT_EQ(1, ValueAt(0, 1, cpBold)) << "the characters stay";
    EXPECT_FALSE(Reset(&range, 0)) << "nothing left to reset";
}

TEST_F(ResetToStyleTest, ABareCaretResetsItsParagraph) {
    Caret(1, 3);
    EXPECT_TRUE(Reset(nullptr, 0));
    EXPECT_EQ(1, doc->GetPar(1)->Format.Alignment);
    // Paragraph 3 keeps its own 120, so a missing range means just the caret's paragraph.
    EXPECT_EQ(120, doc->GetPar(3)->Format.SpaceAfter);
}

}  // namespace
