// The engine on a document: the paragraphs' text with special characters as codes, and the pattern notation of
// a document's text searched for again.
#include <gtest/gtest.h>

#include <string>

#include "document/TextDocSupport.h"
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
