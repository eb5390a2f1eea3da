// What a file may become: a few bytes that stand for millions of paragraphs or spaces stop the load with the
// frame's "too large" message; the same kinds of file within the budget open whole.
#include <gtest/gtest.h>

#include <string>

#include "DocxReaderSupport.h"
#include "FormatsTestSupport.h"
#include "OdtReaderSupport.h"
#include "document/BuildBudget.h"

using namespace formatstest;

namespace {

std::string Repeat(const std::string& unit, int n) {
    std::string out;
    out.reserve(unit.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

std::string OdtOf(const std::string& body) {
    return odttest::OdtPackage({{"content.xml", odttest::Content(body)}, {"styles.xml", odttest::Styles("")}});
}

std::string DocxOf(const std::string& body) {
    return docxtest::Package({{"word/document.xml", docxtest::Document(body)},
                              {"_rels/.rels", docxtest::Rels(docxtest::Rel("rId1", "officeDocument", "word/document.xml"))}});
}

}  // namespace

// The loads run under a budget of 2,000 paragraphs and 200,000 characters (the real one, in millions, holds
// the same way); each file is made twice, just within and far past it.
TEST(OpenBudget, FilesThatGrowPastTheBudgetAreRefusedAsTooLarge) {
    struct TCase {
        const char* what;
        const char* ext;
        std::string within, past;
    } cases[] = {
        {"empty lines of text", ".txt", Repeat("\r\n", 1500), Repeat("\r\n", 100000)},
        {"RTF paragraphs", ".rtf", "{\\rtf1 " + Repeat("\\par ", 1500) + "}", "{\\rtf1 " + Repeat("\\par ", 100000) + "}"},
        {"ODT empty paragraphs", ".odt", OdtOf(Repeat("<text:p/>", 1500)), OdtOf(Repeat("<text:p/>", 100000))},
        {"ODT spaces over paragraphs", ".odt", OdtOf(Repeat("<text:p><text:s text:c=\"1000\"/>x</text:p>", 150)),
         OdtOf(Repeat("<text:p><text:s text:c=\"65535\"/>x</text:p>", 1000))},
        {"DOCX empty paragraphs", ".docx", DocxOf(Repeat("<w:p/>", 1500)), DocxOf(Repeat("<w:p/>", 100000))},
    };
    for (const TCase& c : cases) {
        TBuildBudgetScope budget(2000, 200000);
        const TOpenedFile within = OpenFileBytes(c.within, c.ext);
        EXPECT_TRUE(within.ok) << c.what;
        EXPECT_TRUE(within.messages.empty()) << c.what;
        EXPECT_GT(within.paragraphs, 100) << c.what;
        const TOpenedFile past = OpenFileBytes(c.past, c.ext);
        EXPECT_FALSE(past.ok) << c.what;
        ASSERT_EQ(1u, past.messages.size()) << c.what;
        EXPECT_EQ("File \"NAME\" is too large to open.", past.messages[0]) << c.what;
        EXPECT_FALSE(budget.Exceeded()) << c.what;  // each load had its own count
    }
}

// Each space element is capped, and so is their sum in one paragraph: 20,000 elements of 65,535 spaces make
// one paragraph of 65,535, not 1.3 billion.
TEST(OpenBudget, OdtSpacesAreCappedPerParagraphAsWellAsPerElement) {
    const std::string body = "<text:p>a" + Repeat("<text:s text:c=\"65535\"/>", 20000) + "b</text:p><text:p>c" +
                             Repeat("<text:s text:c=\"40000\"/>", 2) + "d</text:p>";
    const TOpenedFile r = OpenFileBytes(OdtOf(body), ".odt");
    ASSERT_TRUE(r.ok);
    const auto read = odttest::OpenOdt(OdtOf(body));
    ASSERT_TRUE(read.Ok);
    const std::string text = docxtest::StoryText(*read.Doc, stMain);
    EXPECT_EQ("a" + std::string(65535, ' ') + "b|c" + std::string(65535, ' ') + "d|", text.substr(0, 2 * 65535 + 6));
}
