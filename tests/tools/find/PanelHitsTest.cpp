// The find pane's search of a document: its hits, the slices that resume where they stopped, the stories it
// covers, the restart after the hits were dropped, the context lines and the pane's pattern messages.
#include <gtest/gtest.h>

#include <string>

#include "document/TextDocSupport.h"
#include "document/ViewDocSupport.h"
#include "editing/UndoTestSupport.h"
#include "layout/view/DocView.h"
#include "layout/view/FindHighlight.h"
#include "tools/find/FindSession.h"
#include "tools/find/PanelHits.h"

using doctest::DocOf;

namespace {

TPattern Compiled(const std::wstring& text, bool wildcards = false) {
    TPattern p;
    std::wstring error;
    EXPECT_TRUE(CompileFindWhat(text, {.wildcards = wildcards}, p, error)) << error;
    return p;
}

// Slices until the document is done; the number of slices it took.
int CollectAll(TDoc& doc, TPattern& p, TPanelHits& hits, uint64_t deadline, TFindOptions options = {}) {
    int slices = 0;
    while (!CollectPanelHits(doc, p, options, nullptr, hits, deadline)) {
        if (++slices > 100000) break;
    }
    return slices + 1;
}

std::wstring Plain(std::wstring line) {
    // The markup's grey and bold codes out, to compare the text.
    std::erase_if(line, [](wchar_t c) { return c == 15 || c == 12; });
    return line;
}

class PanelHits : public testing::Test {
protected:
    void TearDown() override {
        if (doc) ForgetPanelHits(*doc);
    }
    std::unique_ptr<TDoc> doc;
};

}  // namespace

TEST_F(PanelHits, EveryHitInDocumentOrderWithItsWholeMatchAndContext) {
    doc = DocOf({"the cat sat{2}", "no match{2}", "Cat and cat{2}"});
    TPattern p = Compiled(L"cat");
    TPanelHits& hits = PanelHitsOf(*doc);
    EXPECT_EQ(CollectAll(*doc, p, hits, 0), 1);
    ASSERT_EQ(hits.Count(), 3);
    ASSERT_EQ(hits.list->GetCount(), 3);
    ASSERT_EQ(hits.contexts.size(), 3u);
    const TDocRangeRec expected[] = {viewtest::Range(0, 4, 0, 7), viewtest::Range(2, 0, 2, 3),
                                     viewtest::Range(2, 8, 2, 11)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(DocRangesEqual(*hits.list->GetRange(i), expected[i])) << i;
        EXPECT_TRUE(DocRangesEqual(hits.whole[static_cast<size_t>(i)], expected[i])) << i;
    }
    EXPECT_EQ(hits.contexts[0], L"\x0Fthe \x0F\x0C" L"cat\x0C\x0F sat\x0F");
    EXPECT_TRUE(hits.Done());
    // The painter shows this list.
    EXPECT_EQ(doc->View().FindMatches, hits.list.get());
    EXPECT_TRUE(PanelHitsCurrent(*doc));
}

// One paragraph far longer than a slice can search: the matcher stops inside it and the next slice goes on from
// the same place, so typing is never held up and no hit is lost or found twice.
TEST_F(PanelHits, ALongParagraphIsSearchedInSlicesThatResumeInsideIt) {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += i % 10 == 3 ? "harbour " : "water ";
    doc = DocOf({text + "{2}", "harbour{2}"});
    TPattern p = Compiled(L"harbour");
    TPanelHits& whole = PanelHitsOf(*doc);
    CollectAll(*doc, p, whole, 0);
    const int32_t expected = whole.Count();
    EXPECT_EQ(expected, 401);
    std::vector<TDocRangeRec> once;
    for (int i = 0; i < whole.list->GetCount(); ++i) once.push_back(*whole.list->GetRange(i));

    RestartPanelHits(*doc, whole);
    // A deadline long past: each slice gives up as soon as the engine looks at the clock.
    EXPECT_FALSE(CollectPanelHits(*doc, p, {}, nullptr, whole, 1));
    EXPECT_EQ(whole.resume.par, 0) << "stopped inside the long paragraph";
    EXPECT_GT(whole.resume.chr, 0);
    const int slices = CollectAll(*doc, p, whole, 1) + 1;
    EXPECT_GT(slices, 2);
    ASSERT_EQ(whole.Count(), expected);
    for (int i = 0; i < expected; ++i) EXPECT_TRUE(DocRangesEqual(*whole.list->GetRange(i), once[static_cast<size_t>(i)])) << i;
}

TEST_F(PanelHits, MainTextAndNotesAreSearchedNotHeadersAndFooters) {
    doc = std::make_unique<TDoc>(true);
    bool first = false;
    doctest::AddParagraph(*doc, first, "cat{2}", stMain, {});
    doctest::AddParagraph(*doc, first, "note cat{2}", stFootnotes, {});
    doctest::AddParagraph(*doc, first, "header cat{2}", stHeadersFooters, {});
    TPattern p = Compiled(L"cat");
    TPanelHits& hits = PanelHitsOf(*doc);
    CollectAll(*doc, p, hits, 0);
    ASSERT_EQ(hits.Count(), 2);
    EXPECT_EQ(doc->GetStoryOfPar(hits.list->GetRange(1)->StartPos.ParIndex), stFootnotes);
}

// Dropping the painter's copy (what an edit or a new pattern does) makes the hits stale; the next slice starts
// over from the top and finds what the document holds now.
TEST_F(PanelHits, DroppedHitsStartOverWithTheDocumentsNewText) {
    doc = DocOf({"cat{2}", "dog{2}"});
    TPattern p = Compiled(L"dog");
    TPanelHits& hits = PanelHitsOf(*doc);
    CollectAll(*doc, p, hits, 0);
    ASSERT_EQ(hits.Count(), 1);
    ClearFindHighlight(*doc);
    EXPECT_FALSE(PanelHitsCurrent(*doc));
    doctest::Append(*doc->GetPar(0), " dog");
    RestartPanelHits(*doc, hits);
    CollectAll(*doc, p, hits, 0);
    EXPECT_EQ(hits.Count(), 2);
    EXPECT_TRUE(PanelHitsCurrent(*doc));
}

TEST_F(PanelHits, ADocumentAtTheSameAddressLaterHasItsOwnHits) {
    doc = DocOf({"cat{2}"});
    TPattern p = Compiled(L"cat");
    CollectAll(*doc, p, PanelHitsOf(*doc), 0);
    ASSERT_NE(FindPanelHits(*doc), nullptr);
    ++doc->SerialNumber;  // as a new document made where the old one was
    EXPECT_EQ(FindPanelHits(*doc), nullptr);
}

TEST_F(PanelHits, ContextLines) {
    struct Case {
        const char* what;
        std::initializer_list<std::string> pars;
        const wchar_t* pattern;
        bool wildcards;
        const wchar_t* line;  // without the grey and bold codes
    } cases[] = {
        {"a hit at a paragraph's start shows the end of the one before", {"  the end{2}", "cat here{2}"}, L"cat",
         false, L"the end\rcat here"},
        {"a hit at a paragraph's end shows the next paragraph", {"a cat{2}", "next one{2}"}, L"cat", false,
         L"a cat\rnext one"},
        {"a hit over two paragraphs shows the second one's start", {"big cat{2}", "dog  {2}"}, L"cat^pdog", false,
         L"big cat\rdog  "},
        {"tabs do not reach the box's markup", {"a{9}cat{9}b{2}"}, L"cat", false, L"a cat b"},
        {"special characters show as what they are", {"x{11}cat{13}y{15}z{2}"}, L"cat", false,
         L"x\u00A0cat\u2014yz"},
    };
    for (const Case& c : cases) {
        doc = DocOf(c.pars);
        TPattern p = Compiled(c.pattern, c.wildcards);
        TPanelHits& hits = PanelHitsOf(*doc);
        CollectAll(*doc, p, hits, 0);
        ASSERT_GE(hits.Count(), 1) << c.what;
        EXPECT_EQ(Plain(hits.contexts[0]), c.line) << c.what;
        ForgetPanelHits(*doc);
    }
}

TEST(PanelContext, LongPartsAreCutWordByWord) {
    struct Case {
        const wchar_t* text;
        bool fromStart;
        const wchar_t* cut;
    } cases[] = {
        {L"short enough", true, L"short enough"},
        {L"exactly thirty-two characters ok", false, L"exactly thirty-two characters ok"},
        // The text before loses words at its start and gets the no-break dots in front.
        {L"one two three four five six seven eight nine", true, L"\u00A0...\u00A0four five six seven eight nine"},
        // The hit and the text after lose words at their end and get " ... " after them.
        {L"one two three four five six seven eight nine", false, L"one two three four five six ... "},
        // A cut that would leave fewer than nine characters is not made.
        {L"abcdefghijklmnopqrstuvwxyzabcdefghijkl mnopq", false, L"abcdefghijklmnopqrstuvwxyzabcdefghijkl ... "},
        {L"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs", true, L"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs"},
    };
    for (const Case& c : cases) {
        const std::wstring cut = ShortenContextText(c.text, c.fromStart);
        EXPECT_EQ(cut, c.cut) << std::string(c.text, c.text + wcslen(c.text));
    }
}

TEST(PanelPatterns, MessagesInsteadOfBoxes) {
    TFindSession session;
    struct Case {
        const wchar_t* find;
        bool longLayout, useFormat;
        const wchar_t* message;
    } cases[] = {
        {L"", false, false, L"Please specify text to find."},
        {L"", true, true,
         L"Please either specify text to find, or use the buttons below the \"Find what\" box to specify a format "
         L"pattern to search for."},
        {L"", true, false,
         L"Please either specify text to find, or check \"Format\" below the \"Find what\" box and specify a format "
         L"pattern to search for."},
        {L"abc^", false, false,
         L"The \"Find what\" pattern is invalid.\r\r\"^\" must be followed by a character to form a valid special "
         L"character."},
        {L"cat", false, false, L""},
    };
    for (const Case& c : cases) {
        session.findText = c.find;
        session.longLayout = c.longLayout;
        session.useFindFormat = c.useFormat;
        const TPanelPatterns p = CompilePanelPatterns(session);
        EXPECT_EQ(p.message, c.message);
        EXPECT_EQ(p.findValid, std::wstring(c.message).empty());
    }
}

// Replace All of the pane: the whole document from its start, without a question, as one undoable step.
class PanelReplaceAllTest : public undotest::UndoFixture {};

TEST_F(PanelReplaceAllTest, ReplacesEveryHitFromTheStartWithoutAsking) {
    Add("cat cat{2}");
    Add("a cat{2}");
    doc->MoveCaretTo(1, 3, 0, 0);  // the caret in the middle does not matter
    TFindSession session;
    int asked = 0;
    session.ui.confirm = [&](int) { return ++asked, true; };
    session.findText = L"cat";
    session.replaceText = L"cats";
    EXPECT_EQ(PanelReplaceAll(*doc, session), 3);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(doctest::TextOf(*doc, viewtest::Range(0, 0, 0, 9)), "cats cats");
    EXPECT_EQ(doctest::TextOf(*doc, viewtest::Range(1, 0, 1, 6)), "a cats");
    doc->Undo(true);
    EXPECT_EQ(doctest::TextOf(*doc, viewtest::Range(0, 0, 0, 7)), "cat cat");
    EXPECT_EQ(doctest::TextOf(*doc, viewtest::Range(1, 0, 1, 5)), "a cat");
}

// Deep in a long paragraph only the text near the hit is read, and the line is as short as near the start.
TEST_F(PanelHits, AHitDeepInALongParagraphGetsAShortContext) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "many words ";
    doc = DocOf({text + "cat and more words after it all the way to the end of the paragraph{2}"});
    TPattern p = Compiled(L"cat");
    TPanelHits& hits = PanelHitsOf(*doc);
    CollectAll(*doc, p, hits, 0);
    ASSERT_EQ(hits.Count(), 1);
    EXPECT_EQ(hits.contexts[0], L"\x0F\u00A0...\u00A0words many words many words \x0F\x0C" L"cat\x0C"
                                L"\x0F and more words after it all the ... \x0F");
}
