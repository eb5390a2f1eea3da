// Sentences: the sentence-start test, sentence bounds and the title a document's first sentence gives.
#include <gtest/gtest.h>

#include <string>

#include "TextDocSupport.h"
#include "document/words/WritingToolsQueries.h"
#include "document/fonts/FontQueries.h"

using doctest::At;
using doctest::DocOf;
using doctest::TextOf;

namespace {

// English text, whatever the user's language.
const std::string kEnglish = "<22=1033>";

bool StartsSentence(const std::string& text, int32_t c) {
    auto doc = DocOf({kEnglish + text});
    return doc->IsSentenceStart(At(0, c));
}

std::string SentenceAt(const std::string& text, int32_t c) {
    auto doc = DocOf({kEnglish + text});
    TDocRangeRec range;
    doc->GetSentenceRange(At(0, c), range);
    EXPECT_EQ(range.StartPos.ParIndex, 0);
    EXPECT_EQ(range.EndPos.ParIndex, 0);
    return TextOf(*doc, range);
}

}  // namespace

TEST(Sentences, SentenceStarts) {
    struct Case {
        const char* text;
        int32_t pos;
        bool start;
    } cases[] = {
        {"Hello. World{2}", 0, true},
        {"Hello. World{2}", 7, true},
        {"Hello. World{2}", 6, false},            // before the space: not after white space
        {"hello world{2}", 6, false},             // no sentence end before
        {"Why? Because{2}", 5, true},
        {"See e.g. this{2}", 9, false},           // an abbreviation of letters and periods
        {"In the U.S.A. today{2}", 14, false},
        {"Ask Mr. Smith{2}", 8, false},           // the language's abbreviation list
        {"Wait... then{2}", 8, false},            // an ellipsis
        {"Wait . . . then{2}", 11, false},        // a spaced ellipsis in English
        {"He said \"Stop!\" and left{2}", 16, false},
        {"He said \"Stop.\" Then{2}", 16, true},
        {"End. \"Quoted{2}", 6, true},            // an opening quote belongs to its sentence
        {"\"Quoted{2}", 1, true},
        {"*{9}Text{2}", 2, true},                 // a bullet
        {"{U+F0B7}{9}Text{2}", 2, true},          // a private-use bullet and a tab
        {"x{9}Text{2}", 2, false},
        {"{16} Text{2}", 2, true},                // the text of a note, after its mark
        {"1) text{2}", 3, true},                  // after a list number
        {"1. Text{2}", 3, true},
        {"Visit www.example.com. Then{2}", 23, true},
    };
    for (const Case& c : cases) EXPECT_EQ(StartsSentence(c.text, c.pos), c.start) << c.text << " at " << c.pos;
}

TEST(Sentences, TheAbbreviationListOfTheLanguageIsAsked) {
    TWritingToolsServices q;
    q.isListedAbbreviation = [](int32_t language, std::string_view word) {
        return (language & 0x3FF) == 7 && word == "bzw.";
    };
    const TWritingToolsServices old = Install<TWritingToolsServices>(q);
    auto doc = DocOf({"<22=1031>Eins bzw. Zwei. Drei{2}"});
    EXPECT_FALSE(doc->IsSentenceStart(At(0, 10)));
    EXPECT_TRUE(doc->IsSentenceStart(At(0, 16)));
    Install<TWritingToolsServices>(old);
    // Not preceded by white space, a listed word does not count.
    EXPECT_TRUE(StartsSentence("x(Mr. Smith{2}", 6));
}

TEST(Sentences, SpanishOpensWithInvertedMarks) {
    auto doc = DocOf({"<22=3082>Hola. \xBFQu\xE9 tal? \xA1S\xED!{2}"});
    EXPECT_TRUE(doc->IsSentenceStart(At(0, 7)));  // after the inverted question mark
    TDocRangeRec range;
    doc->GetSentenceRange(At(0, 9), range);
    EXPECT_EQ(TextOf(*doc, range), "\xBFQu\xE9 tal?");
}

TEST(Sentences, SentenceBounds) {
    struct Case {
        const char* text;
        int32_t pos;
        const char* sentence;
    } cases[] = {
        {"First one. Second one.{2}", 2, "First one."},
        {"First one. Second one.{2}", 12, "Second one."},
        {"First one. Second one.{2}", 10, "Second one."},  // on the space: the next word's sentence
        {"1. Hello world. Next.{2}", 10, "1. Hello world."},  // the list number belongs to it
        {"1. Hello world. Next.{2}", 0, "1. Hello world."},
        {"See e.g. this case. Next{2}", 11, "See e.g. this case."},
        {"\"Quoted sentence.\" After.{2}", 3, "\"Quoted sentence.\""},
        {"Trailing spaces.   {2}", 2, "Trailing spaces."},
        {"Visit www.example.com. Then go.{2}", 8, "Visit www.example.com."},
        {"No end at all{2}", 5, "No end at all"},
        {"{2}", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SentenceAt(c.text, c.pos), c.sentence) << c.text << " at " << c.pos;
}

TEST(Sentences, PositionsOutsideTheDocument) {
    auto doc = DocOf({"One. Two{2}"});
    EXPECT_FALSE(doc->IsSentenceStart(At(4, 0)));
    EXPECT_FALSE(doc->IsSentenceStart(At(0, 99)));  // past the end: after the mark
    TDocRangeRec range;
    doc->GetSentenceRange(At(-2, 1), range);
    EXPECT_TRUE(IsDocRangeEmpty(range));
    doc->GetSentenceRange(At(0, 99), range);
    EXPECT_EQ(TextOf(*doc, range), "Two");
}

TEST(Sentences, TitleFromTheFirstSentence) {
    struct Case {
        std::initializer_list<std::string> pars;
        bool forTitle;
        const char* title;
    } cases[] = {
        {{"{2}", "{2}", "Why not? Later.{2}"}, true, "Why not"},  // paragraphs with only their mark are passed
        {{"Notes: a/b test. More{2}"}, false, "Notes  a b test.rtf"},
        {{"{9}.{2}", "Real title{2}"}, true, "Real title"},  // a sentence of nothing but white space is passed
        {{"{2}"}, true, "Doc01.rtf"},
        {{"?!{2}"}, false, "Doc01.rtf"},
    };
    for (const Case& c : cases) {
        auto doc = DocOf(c.pars);
        std::string title;
        doc->GetTitleFromText("Doc01.rtf", c.forTitle, title);
        EXPECT_EQ(title, c.title) << *c.pars.begin();
    }
}
