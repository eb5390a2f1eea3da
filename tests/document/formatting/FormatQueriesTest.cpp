// Formatting queries: the format at a position with its field and drop-cap adjustments, the common formats of
// ranges, the typing format and the formats beside the caret, the range getters.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/TextDocSupport.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/FormatQueries.h"
#include "document/fonts/FontQueries.h"

namespace formatqueriestest {

using doctest::At;
using doctest::DocOf;

namespace {

std::string H(const TField& field) {
    return std::to_string(field.Handle());
}

TDocRangeRec Range(int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
    TDocRangeRec r;
    SetDocRange(sp, sc, ep, ec, r);
    return r;
}

std::string RangeText(const TDocRangeRec& r) {
    return std::to_string(r.StartPos.ParIndex) + ":" + std::to_string(r.StartPos.CharIndex) + "-" +
           std::to_string(r.EndPos.ParIndex) + ":" + std::to_string(r.EndPos.CharIndex);
}

TCharFormatRec FormatAt(TDoc& doc, int32_t par, int32_t c) {
    TCharFormatRec f;
    doc.GetCharFormatInPar(par, c, f);
    return f;
}

// Restores the main window's modes after a test.
class TypingModesFixture : public testing::Test {
protected:
    void SetUp() override { saved_ = TypingModeState(); }
    void TearDown() override { TypingModeState() = saved_; }

    TTypingModeState saved_;
};

}  // namespace

TEST(FormatQueries, TheFormatAtAPositionIsThatOfTheCharacterBeforeIt) {
    auto doc = DocOf({"<2=1>abcd<2=0>efg{2}"});
    struct Case {
        int32_t pos;
        int32_t bold;
    } cases[] = {{0, 1}, {1, 1}, {4, 1}, {5, 0}, {8, 0}, {99, 0}};
    for (const Case& c : cases) EXPECT_EQ(FormatAt(*doc, 0, c.pos)[cpBold], c.bold) << c.pos;
    EXPECT_EQ(FormatAt(*doc, 5, 0)[cpBold], DefaultCharFormat[cpBold]);  // no such paragraph
    EXPECT_EQ(doc->GetLanguageAt(0, 0), DefaultCharFormat[cpLanguage]);
}

TEST(FormatQueries, AfterAHyperlinkTheTextBeforeItGivesUnderlineAndColour) {
    TField link;
    link.Type = ftHyperlink;
    auto doc = DocOf({"ab[" + H(link) + "<6=1><15=255><2=1>link]" + H(link) + "<6=0><15=0>cd{2}"});
    const TCharFormatRec after = FormatAt(*doc, 0, 6);
    EXPECT_EQ(after[cpUnderline], DefaultCharFormat[cpUnderline]);
    EXPECT_EQ(after[cpColor], DefaultCharFormat[cpColor]);
    EXPECT_EQ(after[cpBold], 1);  // only underline and colour follow the text outside
    EXPECT_EQ(FormatAt(*doc, 0, 5)[cpUnderline], 1);  // inside the link nothing changes
    {
        TStateFlagScope ignore(*doc, sfIgnoreFieldBounds, true);
        EXPECT_EQ(FormatAt(*doc, 0, 6)[cpUnderline], 1);
        EXPECT_EQ(FormatAt(*doc, 0, 6)[cpColor], 255);
    }
}

TEST(FormatQueries, ALinkAtTheParagraphStartTakesTheTextAfterIt) {
    TField link;
    link.Type = ftHyperlink;
    auto doc = DocOf({"[" + H(link) + "<6=1>link]" + H(link) + "<6=2>cd{2}"});
    EXPECT_EQ(FormatAt(*doc, 0, 0)[cpUnderline], 2);
    EXPECT_EQ(FormatAt(*doc, 0, 4)[cpUnderline], 2);
}

TEST(FormatQueries, NestedFieldsAdjustToTheOutermost) {
    TField outer, link;
    link.Type = ftHyperlink;
    auto doc = DocOf({"<15=7>x[" + H(outer) + "<15=9>y[" + H(link) + "<15=255>link]" + H(link) + "]" + H(outer) +
                      "<15=3>z{2}"});
    // Both end at once: the walk goes back over the enclosing field to the text before the outermost, "x".
    EXPECT_EQ(FormatAt(*doc, 0, 6)[cpColor], 7);
    // After the link alone (the outer field goes on) the text before the outer field counts as well.
    auto inner = DocOf({"<15=7>x[" + H(outer) + "<15=9>y[" + H(link) + "<15=255>link]" + H(link) + "<15=9>w]" +
                        H(outer) + "z{2}"});
    EXPECT_EQ(FormatAt(*inner, 0, 6)[cpColor], 7);
}

TEST(FormatQueries, AfterANoteReferenceTheTextIsNotRaised) {
    TField ref;
    ref.Kind = fkNoteReference;
    auto doc = DocOf({"word[" + H(ref) + "<17=1>{16}]" + H(ref) + "<17=0> more{2}"});
    EXPECT_EQ(FormatAt(*doc, 0, 5)[cpVertPos], DefaultCharFormat[cpVertPos]);
    TStateFlagScope ignore(*doc, sfIgnoreFieldBounds, true);
    EXPECT_EQ(FormatAt(*doc, 0, 5)[cpVertPos], 1);
}

TEST(FormatQueries, AfterASymbolFieldTheFontIsThatOfTheTextBefore) {
    TField symbol;
    symbol.Type = ftSymbol;
    auto doc = DocOf({"<0=3>a[" + H(symbol) + "<0=8>x]" + H(symbol) + "b{2}"});
    EXPECT_EQ(FormatAt(*doc, 0, 2)[cpFont], 3);
}

TEST(FormatQueries, AfterADropCapTheTextAfterItCounts) {
    TField dropCap;
    dropCap.Kind = fkDropCap;
    auto doc = DocOf({"[" + H(dropCap) + "<1=96>B]" + H(dropCap) + "<1=24>ig{2}"});
    EXPECT_EQ(FormatAt(*doc, 0, 1)[cpSize], 24);
    EXPECT_EQ(FormatAt(*doc, 0, 0)[cpSize], 96);
}

TEST(FormatQueries, DamagedFieldMarksLeaveTheFormatAlone) {
    TField link;
    link.Type = ftHyperlink;
    // An end mark whose field is gone, and a start mark never closed.
    auto doc = DocOf({"ab<6=1>cd]999999<6=0>e[" + H(link) + "<6=1>f{2}"});
    EXPECT_EQ(FormatAt(*doc, 0, 4)[cpUnderline], 1);
    EXPECT_EQ(FormatAt(*doc, 0, 6)[cpUnderline], 1);
    TParFormatRec pf;
    doc->GetCommonParFormat(nullptr, Range(-3, 0, 40, 0), pf);  // ends outside the document are clamped
    EXPECT_TRUE(ParFormatsEqual(pf, doc->GetPar(0)->Format));
}

TEST(FormatQueries, CommonParagraphFormat) {
    auto doc = DocOf({"a{2}", "b{2}", "{row:1}", "{row:1}"});
    doc->GetPar(1)->Format.Alignment = 2;
    doc->GetPar(2)->Format = DefaultTableParFormat;
    doc->GetPar(3)->Format = DefaultTableParFormat;
    TParFormatRec f;
    doc->GetCommonParFormat(nullptr, Range(0, 0, 0, 1), f);
    EXPECT_EQ(f.Alignment, DefaultParFormat.Alignment);
    doc->GetCommonParFormat(nullptr, Range(0, 0, 1, 1), f);
    EXPECT_TRUE(IsParPropUndefined(f, 5));
    EXPECT_EQ(f.LeftIndent, DefaultParFormat.LeftIndent);
    // Only row-end paragraphs: the default format of table paragraphs.
    doc->GetCommonParFormat(nullptr, Range(2, 0, 3, 1), f);
    EXPECT_TRUE(ParFormatsEqual(f, DefaultTableParFormat));
    // A range list: each range counts, the one range argument does not.
    TPooledFragment list;
    list->SetSingleRange(1, 0, 1, 1);
    list->Add(Range(2, 0, 2, 1));
    doc->GetCommonParFormat(list.get(), Range(0, 0, 0, 1), f);
    EXPECT_EQ(f.Alignment, 2);
}

TEST(FormatQueries, CommonCharacterFormat) {
    struct Case {
        const char* text;
        int32_t start, end;  // in paragraph 0
        int prop;
        int32_t expected;
    } cases[] = {
        {"ab<2=1>cd<2=0>ef{2}", 0, 6, cpBold, kUndefined},  // bold and not bold
        {"ab<2=1>cd<2=0>ef{2}", 2, 4, cpBold, 1},
        {"ab<2=1>cd<2=0>ef{2}", 0, 2, cpBold, 0},
        {"ab<2=1>cd<2=0>ef{2}", 4, 5, cpBold, 0},
        {"ab<2=1>cd<2=0>ef{2}", 3, 3, cpBold, 1},           // empty: the format of the character at the start
        {"a<2=1>b<2=0>c{2}", 0, 3, cpBold, kUndefined},     // on and off again inside: ends alike, still mixed
        {"a<2=1>b<2=0>c{2}", 2, 3, cpBold, 0},
        {"<0=10>ab<0=11>cd{2}", 0, 4, cpFont, 10},          // one face for two character sets
        {"<0=10>ab<0=20>cd{2}", 0, 4, cpFont, kUndefined},
        {"<0=11>ab<0=10>cd{2}", 1, 4, cpFont, 11},
    };
    TFontServices q;
    q.sameFaceGroup = [](int32_t a, int32_t b) { return a / 10 == b / 10; };
    const TFontServices old = Install<TFontServices>(q);
    for (const Case& c : cases) {
        auto doc = DocOf({c.text});
        TCharFormatRec f;
        doc->GetCommonCharFormat(nullptr, Range(0, c.start, 0, c.end), f);
        EXPECT_EQ(f[c.prop], c.expected) << c.text << " " << c.start << "-" << c.end;
    }
    Install<TFontServices>(old);
}

TEST(FormatQueries, CommonCharacterFormatOverParagraphsAndRanges) {
    auto doc = DocOf({"<3=1>ab{2}", "<3=1>cd{2}", "ef{2}", "{row:1}"});
    doc->GetPar(3)->Format = DefaultTableParFormat;
    TCharFormatRec f;
    doc->GetCommonCharFormat(nullptr, Range(0, 0, 1, 3), f);
    EXPECT_EQ(f[cpItalic], 1);
    doc->GetCommonCharFormat(nullptr, Range(0, 1, 2, 1), f);
    EXPECT_EQ(f[cpItalic], kUndefined);
    doc->GetCommonCharFormat(nullptr, Range(3, 0, 3, 1), f);  // only a row end: the default format
    EXPECT_EQ(f[cpItalic], DefaultCharFormat[cpItalic]);
    EXPECT_EQ(f[cpSize], DefaultCharFormat[cpSize]);
    TPooledFragment list;
    list->SetSingleRange(0, 0, 0, 2);
    list->Add(Range(1, 0, 1, 2));
    doc->GetCommonCharFormat(list.get(), Range(2, 0, 2, 2), f);
    EXPECT_EQ(f[cpItalic], 1);
}

TEST_F(TypingModesFixture, TheTypingFormatAtANewPosition) {
    auto doc = DocOf({"ab<16=65280>cd<16=-16777216>e{2}"});
    doc->UpdateTypingFormat(At(0, 3), true);
    EXPECT_EQ(doc->TypingFormat[cpHighlight], 65280);  // inside highlighted text
    EXPECT_EQ(doc->FormatBeforeCaret[cpHighlight], 65280);
    doc->UpdateTypingFormat(At(0, 4), true);
    EXPECT_EQ(doc->FormatBeforeCaret[cpHighlight], 65280);  // the character before: "d"
    EXPECT_EQ(doc->TypingFormat[cpHighlight], kAutoColorValue);  // the character at the position: "e"
}

TEST_F(TypingModesFixture, TheHighlightModeColoursTypingWhateverTheText) {
    auto doc = DocOf({"plain text{2}"});
    TypingModeState().mouseMode = mmHighlight;
    TypingModeState().highlightColor = 0x00FF00;
    doc->UpdateTypingFormat(At(0, 3), true);
    EXPECT_EQ(doc->TypingFormat[cpHighlight], 0x00FF00);
    TypingModeState().mouseMode = mmFontColor;
    TypingModeState().fontColor = 0x0000FF;
    doc->UpdateTypingFormat(At(0, 3), true);
    EXPECT_EQ(doc->TypingFormat[cpColor], 0x0000FF);
    EXPECT_EQ(doc->TypingFormat[cpHighlight], kAutoColorValue);
    TypingModeState().mouseMode = mmFormatBrush;
    TypingModeState().brushCharFormat[cpBold] = 1;
    doc->UpdateTypingFormat(At(0, 3), true);
    EXPECT_EQ(doc->TypingFormat[cpBold], 1);
    EXPECT_EQ(doc->TypingFormat[cpSize], DefaultCharFormat[cpSize]);  // undefined brush properties keep theirs
}

TEST_F(TypingModesFixture, WithASelection) {
    auto doc = DocOf({"ab<2=1>cd<2=0>ef{2}", "<3=1>gh{2}"});
    doc->Selection->SetSingleRange(0, 2, 0, 4);
    doc->CurCharFormat[cpHighlight] = kUndefined;
    doc->UpdateTypingFormat(doc->CaretPos, false);
    EXPECT_EQ(doc->TypingFormat[cpBold], 0);  // at the range start: the format of "b"
    EXPECT_EQ(doc->FormatBeforeCaret[cpBold], 0);
    EXPECT_EQ(doc->FormatAfterCaret[cpBold], 0);  // after the character after the range: "e"
    EXPECT_EQ(doc->TypingFormat[cpHighlight], kAutoColorValue);
    // A range ending at its paragraph's length: after it comes the next paragraph.
    doc->Selection->SetSingleRange(0, 0, 0, 7);
    doc->UpdateTypingFormat(doc->CaretPos, false);
    EXPECT_EQ(doc->FormatAfterCaret[cpItalic], 1);
    EXPECT_TRUE(std::equal(doc->FormatBeforeCaret.v, doc->FormatBeforeCaret.v + kCharPropCount,
                           DefaultCharFormat.v));
}

TEST_F(TypingModesFixture, AtTheCaret) {
    auto doc = DocOf({"ab<16=255>cd<16=-16777216>{2}"});
    SetDocPos(0, 3, doc->CaretPos);
    doc->CurCharFormat = DefaultCharFormat;
    doc->CurCharFormat[cpBold] = 1;
    doc->CurCharFormat[cpHighlight] = 255;
    doc->UpdateTypingFormat(doc->CaretPos, false);
    EXPECT_EQ(doc->TypingFormat[cpBold], 1);  // the current format, kept while the caret stays
    EXPECT_EQ(doc->TypingFormat[cpHighlight], 255);  // "d" after the caret is highlighted
    EXPECT_EQ(doc->FormatBeforeCaret[cpBold], 1);
    EXPECT_EQ(doc->FormatAfterCaret[cpHighlight], 255);
    SetDocPos(0, 4, doc->CaretPos);  // before the mark: the highlight ends
    doc->UpdateTypingFormat(doc->CaretPos, false);
    EXPECT_EQ(doc->TypingFormat[cpHighlight], kAutoColorValue);
    // A formatting command changed the typing format: both sides are the text's.
    doc->SetStateFlag(sfTypingFormatChanged, true);
    doc->UpdateTypingFormat(doc->CaretPos, false);
    EXPECT_EQ(doc->FormatBeforeCaret[cpBold], 0);
    // Typing takes the format of the paragraph's end.
    doc->SetStateFlag(sfTypeParEndFormat, true);
    doc->UpdateTypingFormat(doc->CaretPos, false);
    EXPECT_EQ(doc->TypingFormat[cpBold], 0);
}

TEST_F(TypingModesFixture, AtTheCaretAfterAFieldEnd) {
    TField link;
    link.Type = ftHyperlink;
    auto doc = DocOf({"a[" + H(link) + "<6=1>bc]" + H(link) + "<6=0>d{2}"});
    SetDocPos(0, 3, doc->CaretPos);
    doc->UpdateTypingFormat(doc->CaretPos, false);
    EXPECT_EQ(doc->FormatBeforeCaret[cpUnderline], 1);  // field bounds ignored: "c" and "d"
    EXPECT_EQ(doc->FormatAfterCaret[cpUnderline], 0);
    SetDocPos(0, 1, doc->CaretPos);  // before the field's start
    doc->UpdateTypingFormat(doc->CaretPos, false);
    EXPECT_EQ(doc->FormatAfterCaret[cpUnderline], 1);
    EXPECT_EQ(doc->FormatBeforeCaret[cpUnderline], 0);
}

TEST(FormatQueries, RangeEdgeFormats) {
    auto doc = DocOf({"a<2=1>b<2=0>cd{2}"});
    doc->UpdateRangeEdgeFormats(Range(0, 1, 0, 2));
    EXPECT_EQ(doc->RangeStartFormat[cpBold], 1);
    EXPECT_EQ(doc->RangeEndFormat[cpBold], 0);
}

TEST(RangeGetters, StoriesAndTheWholeDocument) {
    auto doc = DocOf({"main{2}", "text{2}"});
    TDocRangeRec r;
    doc->GetWholeRange(r);
    EXPECT_EQ(RangeText(r), "0:0-1:5");
    TPooledFragment list;
    doc->GetAllStoryRanges(*list);
    ASSERT_EQ(list->GetCount(), 1);  // no notes: one range
    EXPECT_EQ(RangeText(*list->GetRange(0)), "0:0-1:5");

    auto* note = new TPar(doc.get());
    doctest::Append(*note, "note{2}");
    doc->AppendPar(note, stFootnotes);
    auto* header = new TPar(doc.get());
    doctest::Append(*header, "head{2}");
    doc->AppendPar(header, stHeadersFooters);
    doc->GetAllStoryRanges(*list);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(RangeText(*list->GetRange(1)), "2:0-2:5");
    doc->GetWholeRange(r);
    EXPECT_EQ(RangeText(r), "0:0-3:5");
    doc->GetMainTextRange(r);
    EXPECT_EQ(RangeText(r), "0:0-1:5");
    doc->GetEditableTextRange(r);
    EXPECT_EQ(RangeText(r), "0:0-2:5");
    SetDocPos(2, 1, doc->CaretPos);
    doc->GetCurrentStoryRange(r);
    EXPECT_EQ(RangeText(r), "2:0-2:5");
    EXPECT_EQ(doc->GetSelectionStartPar(), 2);
    TCompoundFragment* caretPar = doc->GetSelectionOrCaretPar();
    EXPECT_EQ(RangeText(*caretPar->GetRange(0)), "2:0-2:5");
    ReleaseFragment(caretPar);
    doc->Selection->SetSingleRange(0, 1, 1, 2);
    caretPar = doc->GetSelectionOrCaretPar();
    EXPECT_EQ(RangeText(*caretPar->GetRange(0)), "0:1-1:2");
    ReleaseFragment(caretPar);
    EXPECT_EQ(doc->GetSelectionStartPar(), 0);
}

TEST(RangeGetters, AHeaderEditedInPlace) {
    auto doc = DocOf({"main{2}"});
    auto* anchor = new TField;
    anchor->Kind = fkHeaderFooter;
    doc->Fields.Add(anchor);
    auto* first = new TPar(doc.get());
    doctest::Append(*first, "[" + H(*anchor) + "head{2}");
    doc->AppendPar(first, stHeadersFooters);
    auto* second = new TPar(doc.get());
    doctest::Append(*second, "er]" + H(*anchor) + "{2}");
    doc->AppendPar(second, stHeadersFooters);
    doc->EditedHeaderFooter = anchor;
    TDocRangeRec r;
    doc->GetCurrentStoryRange(r);
    EXPECT_EQ(RangeText(r), "1:0-2:2");
    doc->GetEditableTextRange(r);
    EXPECT_EQ(RangeText(r), "1:0-2:2");
    TPooledFragment list;
    doc->GetAllStoryRanges(*list);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(RangeText(*list->GetRange(0)), "1:0-2:2");
    doc->EditedHeaderFooter = nullptr;
}

}  // namespace formatqueriestest
