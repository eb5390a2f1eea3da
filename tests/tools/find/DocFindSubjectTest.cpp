// The engine on a document: the paragraphs' text with special characters as codes, and the pattern notation of
// a document's text searched for again.
#include <gtest/gtest.h>

#include <string>

#include "document/TextDocSupport.h"
#include "document/fonts/FontManager.h"
#include "layout/view/CollapsedOutline.h"
#include "tools/find/DocFindSubject.h"

using doctest::At;
using doctest::DocOf;

namespace {

TFindResult FindInDoc(TDoc& doc, const std::wstring& pattern, TFindOptions options = {}) {
    TPattern p;
    std::wstring error;
    EXPECT_TRUE(CompileFindWhat(pattern, {options.wildcards, options.wholeWords, false}, p, error)) << error;
    TFindEngine engine(p, options);
    TDocFindSubject subject(doc);
    return engine.Search(subject, {});
}

}  // namespace

// Text written in pattern notation finds the same characters again: every special character the notation
// names reads back as itself.
TEST(DocFindSubject, PatternNotationOfTextFindsThatText) {
    const char* notations[] = {"x{9}y", "x{13}y", "x{14}y", "x{7}y", "x^y", "x{obj:1}y"};
    for (const char* notation : notations) {
        auto doc = DocOf({"lead", notation});
        std::wstring pattern;
        doc->GetTextW(TWordRec{At(1, 0), 3}, tfFindPattern, pattern);
        const TFindResult r = FindInDoc(*doc, pattern, {.exactMatch = true});
        ASSERT_TRUE(r.found) << notation << " as " << pattern;
        EXPECT_EQ(r.targetStart, (TFindPos{1, 0})) << notation;
        EXPECT_EQ(r.targetEnd, (TFindPos{1, 3})) << notation;
    }
}

TEST(DocFindSubject, WholeWordsAndParagraphMarks) {
    auto doc = DocOf({"concatenate{2}", "the cat{2}", "end{2}"});
    TFindResult r = FindInDoc(*doc, L"cat", {.wholeWords = true});
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.targetStart, (TFindPos{1, 4}));
    r = FindInDoc(*doc, L"cat^pend");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.targetStart, (TFindPos{1, 4}));
    EXPECT_EQ(r.targetEnd, (TFindPos{2, 3}));
}

// A match that touches the hidden text under a collapsed heading is not found; the next visible one is.
TEST(DocFindSubject, HiddenTextUnderACollapsedHeadingIsNotFound) {
    auto doc = DocOf({"Heading{2}", "cat{2}", "Next{2}", "cat{2}"});
    for (int32_t p = 0; p < doc->GetParCount(); ++p) doc->GetPar(p)->Format.OutlineLevel = 9;
    doc->GetPar(0)->Format.OutlineLevel = 0;
    doc->GetPar(0)->Format.Collapsed = 1;
    doc->GetPar(2)->Format.OutlineLevel = 0;
    MarkCollapsedSpansDirty(*doc);
    TFindResult r = FindInDoc(*doc, L"cat");
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.targetStart, (TFindPos{3, 0}));
    r = FindInDoc(*doc, L"g^pc", {});  // from the heading into its hidden paragraph
    EXPECT_FALSE(r.found);
}

namespace {

TFindResult FindWithFormat(TDoc& doc, const std::wstring& pattern, const TFindFormat& format) {
    TPattern p;
    std::wstring error;
    EXPECT_TRUE(CompileFindWhat(pattern, {.paragraphCriteria = HasParagraphCriteria(format)}, p, error)) << error;
    TFindEngine engine(p, {});
    TDocFindSubject subject(doc);
    subject.SetCriteria(format);
    return engine.Search(subject, {});
}

}  // namespace

// A font criterion names one entry of the font list; the same face in another character set is another entry
// and matches too. Another face does not.
TEST(DocFindSubject, FontCriterionMatchesTheFaceInAnyCharacterSet) {
    TFontManager& fonts = FontManager();
    const int32_t arial = fonts.ArialFont();
    const int32_t arialEastern = fonts.GetFontIndex("Arial", 238, false);
    const int32_t times = fonts.TimesNewRomanFont();
    ASSERT_NE(arial, arialEastern);
    auto doc = DocOf({"<0=" + std::to_string(times) + ">b<0=" + std::to_string(arialEastern) + ">b{2}"});
    TFindFormat format;
    ClearFindFormat(format);
    EXPECT_TRUE(IsFindFormatEmpty(format));
    format.charFormat[cpFont] = arial;
    EXPECT_FALSE(IsFindFormatEmpty(format));
    const TFindResult r = FindWithFormat(*doc, L"b", format);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.targetStart, (TFindPos{0, 1}));
}

// An empty "Find what" with a paragraph criterion finds whole paragraphs whose format matches.
TEST(DocFindSubject, ParagraphCriterionFindsWholeParagraphs) {
    auto doc = DocOf({"left{2}", "centred{2}", "left{2}"});
    doc->GetPar(1)->Format.Alignment = 1;
    TFindFormat format;
    ClearFindFormat(format);
    format.parFormat.Alignment = 1;
    ASSERT_TRUE(HasParagraphCriteria(format));
    const TFindResult r = FindWithFormat(*doc, L"", format);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.targetStart, (TFindPos{1, 0}));
    EXPECT_EQ(r.targetEnd, (TFindPos{1, 8}));
    format.styleName = "No such style";  // a style the document lacks matches nothing
    EXPECT_FALSE(FindWithFormat(*doc, L"", format).found);
}
