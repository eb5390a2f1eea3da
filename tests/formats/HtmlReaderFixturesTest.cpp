// Clipboard HTML written by other programs: what the reader makes of it, compared with the text pandoc reads from
// the same pages; hostile inputs and a mutation loop with fixed seeds.
#include <gtest/gtest.h>

#include <string>

#include "HtmlReaderSupport.h"
#include "WordsInOrder.h"
#include "document/lists/AutoList.h"
#include "document/fields/Field.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/Mutate.h"

using namespace htmltest;

namespace {

std::string HtmlFixture(const char* name) {
    return formatstest::ResourceBytes(name, "HTMLFIX");
}

// Each page is paired with the resource that holds its expected plain text, followed by the counts
// the finished document must show. listPars counts paragraphs that belong to a list, not lists.
struct TFixtureCase {
    const char* name;
    const char* plain;
    int links, bookmarks, headings, listPars;
};

const TFixtureCase kFixtures[] = {
    {"HTML_DEBIAN", "HTML_DEBIAN_TXT", 4, 0, 6, 0},  // its anchors are names, not ids
    {"HTML_PANDOC", "HTML_PANDOC_TXT", 2, 2, 2, 9},
    {"HTML_LO", "HTML_LO_TXT", 2, 3, 2, 0},
};

// Kind is tested before Type, so Type 88 counts only on entries of kind fkField. The comparison
// adds 0 or 1 to the count.
int CountLinks(const TDoc& doc) {
    int n = 0;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        const auto* f = static_cast<const TField*>(doc.Fields[i]);
        n += f->Kind == fkField && f->Type == 88;
    }
    return n;
}

}  // namespace

TEST(HtmlFixtures, TextAndStructureAsThePagesHoldThem) {
    for (const TFixtureCase& c : kFixtures) {
        // The checks below do not name the page, so the trace adds it to each failure message.
        SCOPED_TRACE(c.name);
        const auto r = ReadCf(HtmlFixture(c.name));
        ASSERT_TRUE(r.Ok);
        const std::string main = rtftest::MainText(*r.Doc);
        formatstest::ExpectWordsInOrder(HtmlFixture(c.plain), main);
        EXPECT_EQ(CountLinks(*r.Doc), c.links);
        EXPECT_EQ(formatstest::CountFields(*r.Doc, fkBookmark), c.bookmarks);
        int headings = 0, listPars = 0;
        for (int i = 0; i < r.Doc->GetParCount(); ++i) {
            const TPar& par = *r.Doc->GetPar(i);
            // The lookup may give no style for a paragraph's index, so the pointer is tested
            // before IsHeading is called. Such a paragraph simply does not count as a heading.
            const TStyle* style = r.Doc->GetStyles().StyleAt(par.Format.StyleIndex);
            headings += style && style->IsHeading();
            listPars += par.Format.AutoList != 0;
        }
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(listPars, c.listPars);
    }
}

TEST(HtmlFixtures, PandocPageInDetail) {
    const auto r = ReadCf(HtmlFixture("HTML_PANDOC"));
    ASSERT_TRUE(r.Ok);
    TDoc& doc = *r.Doc;
    const int deep = ParStarting(doc, L"deep one");
    // The index is used to fetch the paragraph, so a negative one has to stop the test. The quote
    // further down needs only EXPECT, because nothing is indexed with it.
    ASSERT_GE(deep, 0);
    EXPECT_EQ(doc.GetPar(deep)->Format.ListLevel, 2);
    const int pre = ParStarting(doc, L"preformatted   text");
    ASSERT_GE(pre, 0);
    std::wstring text;
    doc.GetParTextW(pre, text);
    EXPECT_NE(text.find(L"text   keeps its spaces"), std::wstring::npos);  // the line break reads as a space
    // Each hex escape runs as far as hex digits follow. These end at the q and at the blank; a
    // letter from a to f directly after one would be swallowed by it.
    const int quote = ParStarting(doc, L"A quoted paragraph with \x201Cquotes\x201D & ampersands.");
    EXPECT_GE(quote, 0);
}

TEST(HtmlFixtures, HostileInputs) {
    // The column span is the largest 32-bit signed integer, so adding even 1 to it in int would
    // overflow. The cell's text must still arrive.
    std::string hugeSpan = "<td colspan=2147483647 rowspan=99999999>x</td>";
    std::string manyAttrs = "<p";
    // The counter gives each of the 20000 attributes a different name, so none of them is a
    // duplicate of another.
    for (int i = 0; i < 20000; ++i) manyAttrs += " a" + std::to_string(i) + "=\"v\"";
    manyAttrs += ">text</p>";
    const struct {
        const char* name;
        std::string html;
        // With nullptr the case asks only that the read succeeds, not what it makes of the input.
        const char* wanted;  // a word the result must hold, or nil
    } cases[] = {
        {"unterminated tag", "<p>text</p><p class=\"x", "text"},
        {"unterminated comment", "<p>text</p><!-- and so on", "text"},
        {"unterminated value", "<p>text<a href=\"http://x", "text"},
        {"a huge span", "<table><tr>" + hugeSpan + "</tr></table>", "x"},
        {"many attributes", manyAttrs, "text"},
        {"data without base64", "<p>a<img src=\"data:image/png,xyz\">b</p>", nullptr},
        {"a 0 x 0 picture", "<p>a<img width=0 height=0 src=\"x.png\">b</p>", nullptr},
        {"stray end tags", "</p></div></li></ul></table>text", "text"},
        {"nested links", "<a href=\"http://a\">x<a href=\"http://b\">y</a>z</a>", nullptr},
        {"lists in cells in lists", "<ul><li><table><tr><td><ol><li>deep</ol></td></tr></table></li></ul>", "deep"},
        {"bad css", "<p style=\"color:;font:/;margin:1 2 3 4 5;font-size:-3em;;:;\">text</p>", "text"},
        {"huge lengths", "<p style=\"margin:9999999999in;text-indent:-9999999999in;line-height:99999\">text</p>", "text"},
        {"a style sheet without braces", "<p>text</p>", "text"},
    };
    for (const auto& c : cases) {
        // Every case also gets these two broken sheets: one rule that is never closed, and one
        // with nothing but stray braces. The case named after a style sheet relies on them alone,
        // as its body is plain.
        const auto r = ReadBody(c.html, "<style>p { color: red</style><style>}}{{{</style>");
        ASSERT_TRUE(r.Ok) << c.name;
        if (c.wanted) EXPECT_NE(rtftest::MainText(*r.Doc).find(c.wanted), std::string::npos) << c.name;
    }
}

// Mutated fixtures read to a best-effort document or to nothing, never a crash or a hang; the frame's checks of
// the document's invariants run on every result.
TEST(HtmlFixtures, MutatedPages) {
    for (const TFixtureCase& c : kFixtures) {
        const std::string page = HtmlFixture(c.name);
        // The seed comes from the page's size and the iteration number is added to it, so a
        // reported iteration can be repeated exactly as long as the fixture keeps its size.
        uint32_t seed = 0x5eed0000u + static_cast<uint32_t>(page.size());
        RunIterations(40, [&](int i) {
            TMutator mutator(seed + static_cast<uint32_t>(i));
            std::string bytes = mutator.Mutate(page);
            // Iterations 0, 4, 8 and so on are mutated twice, with the same mutator carrying on,
            // which gives more heavily damaged pages.
            if (i % 4 == 0) bytes = mutator.Mutate(bytes);
            const auto r = ReadCf(bytes);
            // Even a damaged page has to report success. EXPECT lets the remaining iterations run
            // after a failure, and the message names the page and iteration needed to repeat it.
            EXPECT_TRUE(r.Ok) << c.name << " iteration " << i;
        });
    }
}
