// The style sheet a book's formats give: small capitals written as capitals with the lower-case ones smaller,
// list labels written as text counted with the text, and paragraph classes that say only what differs from
// the default paragraph.
#include <gtest/gtest.h>

#include "EbookPackageSupport.h"
#include "document/Doc.h"
#include "formats/RtfReaderSupport.h"
#include "formats/ebook/EbookExport.h"
#include "foundation/files/TempFiles.h"

using namespace ebooktest;

namespace {

const char kHead[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}";

struct TStyledBook {
    std::string chapter, css;
};

TStyledBook ExportStyled(const std::string& rtf, const std::string& keep) {
    rtftest::TReadResult r = rtftest::ReadRtfText(rtf);
    EXPECT_TRUE(r.Ok);
    if (!r.Ok) return {};
    TSaveDocAsEbook_Options meta;
    meta[TSaveDocAsEbook_Options::Title] = L"Styles";
    const std::string path = GetUniqueTempFileName(".epub");
    const bool ok = ExportEbook(*r.Doc, path, meta);
    EXPECT_TRUE(ok);
    const std::string bytes = ReadBytes(path);
    DeleteFileA(path.c_str());
    if (!ok) return {};
    KeepForChecks(keep, bytes);
    return {Entry(bytes, "Ops/001.html"), Entry(bytes, "Ops/style.css")};
}

// The declarations of one rule ("p", ".p1"); empty when the sheet has none.
std::string Rule(const std::string& css, const std::string& selector) {
    const std::string start = selector + "{";
    size_t at = css.rfind("\n" + start);
    at = at == std::string::npos ? (css.compare(0, start.size(), start) == 0 ? 0 : std::string::npos) : at + 1;
    if (at == std::string::npos) return {};
    const size_t from = at + start.size();
    return css.substr(from, css.find('}', from) - from);
}

TEST(EbookStyles, SmallCapitalsAreCapitalsWithTheLowerCaseOnesAtEightyPercent) {
    const TStyledBook book =
        ExportStyled(std::string(kHead) + "\\pard\\plain\\fs24 Normal words, then {\\scaps Small Caps}.\\par}",
                  "styles-small-caps");
    // 24 half-points at 80 % are 19: 190 twips as em of the 12-point base.
    EXPECT_NE(book.chapter.find("then S<span class=\"t0\">MALL</span> C<span class=\"t0\">APS</span>."),
              std::string::npos)
        << book.chapter;
    EXPECT_EQ(Rule(book.css, ".t0"), "font-size:.792em") << book.css;
}

TEST(EbookStyles, TheLowerCaseSizeOfSmallCapitalsCountsForTheElementRule) {
    // 5 characters at 9.5 points and 7 in small capitals at 12 points (as many at 9.5 points) outweigh 10 at 10
    // points: the body text is 9.5-point text, 86 % of 11 points.
    const TStyledBook book = ExportStyled(std::string(kHead) +
                                           "\\pard\\plain\\fs19 abcd\\par\\pard\\plain\\fs24\\scaps abcdef\\par"
                                           "\\pard\\plain\\fs20 abcdefghi\\par}",
                                       "styles-small-caps-count");
    EXPECT_NE(Rule(book.css, "p").find("font-size:86%"), std::string::npos) << book.css;
}

// Ten items of one letter whose labels "(n)" are set in 16 points: the labels are most of the text.
std::string LabelledList() {
    std::string items;
    for (int i = 0; i < 10; ++i) items += "\\pard\\plain\\ls1\\fi-360\\li720\\fs24 x\\par";
    return std::string(kHead) +
           "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'03(\\'00);}"
           "{\\levelnumbers\\'02;}\\fs32\\fi-360\\li720}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}" +
           items + "}";
}

TEST(EbookStyles, ListLabelsWrittenAsTextAreCountedWithTheirFormats) {
    const TStyledBook book = ExportStyled(LabelledList(), "styles-label-count");
    // The labels' 16 points are the body text's size (145 % of 11 points), the items' 12 points a class.
    EXPECT_NE(Rule(book.css, "p").find("font-size:145%"), std::string::npos) << book.css;
    EXPECT_NE(book.chapter.find(">(1) <span class=\"t"), std::string::npos) << book.chapter;
    EXPECT_NE(book.chapter.find(">(10) <span class=\"t"), std::string::npos) << book.chapter;
    EXPECT_EQ(book.chapter.find("<ol>"), std::string::npos) << book.chapter;
}

TEST(EbookStyles, ParagraphClassesSayOnlyWhatDiffersFromTheDefaultParagraph) {
    const TStyledBook book = ExportStyled(
        std::string(kHead) +
            "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
            "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
            "\\pard\\plain\\fs24 Plain.\\par"
            "\\pard\\plain\\qc\\keepn\\sl360\\slmult1\\fs24 Centred.\\par"
            "\\pard\\plain\\ls1\\fi-360\\li720\\fs24 Item.\\par}",
        "styles-par-classes");
    struct TCase {
        const char* selector;
        std::vector<std::string> present, absent;
    } const cases[] = {
        // The indents, widows and spacing are always said; alignment, line height and keeps only when not default.
        {".p0", {"text-indent:0", "margin-left:0", "margin-right:0", "widows:", "margin-top:", "margin-bottom:"},
         {"text-align", "line-height", "page-break"}},
        {".p1", {"line-height:150%", "text-align:center", "page-break-after:avoid", "margin-top:"},
         {"page-break-inside"}},
        {".li0", {"list-style-type:decimal", "margin-left:", "widows:"},
         {"text-indent", "text-align", "line-height", "page-break"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.selector);
        const std::string rule = Rule(book.css, c.selector);
        ASSERT_FALSE(rule.empty()) << book.css;
        for (const std::string& d : c.present) EXPECT_NE(rule.find(d), std::string::npos) << d << "\n" << rule;
        for (const std::string& d : c.absent) EXPECT_EQ(rule.find(d), std::string::npos) << d << "\n" << rule;
    }
}

TEST(EbookStyles, AutomaticTextOnADarkShadingIsWrittenInAContrastingColour) {
    const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
                             "{\\colortbl;\\red0\\green0\\blue96;\\red240\\green240\\blue200;}";
    struct TCase {
        const char* name;
        std::string body;
        bool contrasting;  // the text gets a class of its own colour
    } const cases[] = {
        {"dark-paragraph", "\\pard\\plain\\cbpat1\\fs24 Dark.\\par", true},
        {"light-paragraph", "\\pard\\plain\\cbpat2\\fs24 Light.\\par", false},
        {"dark-cell",
         "\\trowd\\clcbpat1\\cellx3000\\pard\\plain\\intbl\\fs24 Cell.\\cell\\row\\pard\\plain\\fs24 After.\\par", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TStyledBook book =
            ExportStyled(head + "\\pard\\plain\\fs24 Plain text that sets the base.\\par" + c.body + "}",
                      std::string("styles-contrast-") + c.name);
        const std::string rule = Rule(book.css, ".t0");
        if (c.contrasting) {
            EXPECT_NE(book.chapter.find("<span class=\"t0\">"), std::string::npos) << book.chapter;
            EXPECT_TRUE(rule == "color:white" || rule == "color:#FFFFFF" || rule == "color:#ffffff") << book.css;
        } else {
            EXPECT_EQ(book.chapter.find("<span class="), std::string::npos) << book.chapter;
        }
    }
}

TEST(EbookStyles, FontsOfOneFaceGroupCountAsOne) {
    // Arial in two character sets outweighs Times New Roman only when they count together.
    const TStyledBook book = ExportStyled(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}"
        "{\\f2\\fswiss\\fcharset238 Arial;}}"
        "\\pard\\plain\\fs24 Times text\\par\\pard\\plain\\f1\\fs24 Arial\\par\\pard\\plain\\f2\\fs24 Arial\\par}",
        "styles-face-group");
    EXPECT_NE(Rule(book.css, "p").find("font-family:Arial"), std::string::npos) << book.css;
    EXPECT_EQ(book.chapter.find("<span class=\"t0\">Arial"), std::string::npos) << book.chapter;
}

TEST(EbookStyles, RunsOfAnotherSizeKeepTheirParagraphsMultipleLineSpacing) {
    struct TCase {
        const char* name;
        const char* spacing;  // of the second paragraph
        const char* rule;     // of the larger run's class
    } const cases[] = {
        {"one-and-a-half", "\\sl360\\slmult1", "font-size:1.5em;line-height:150%"},
        {"single-throughout", "", "font-size:1.5em"},
        {"exactly", "\\sl-400\\slmult0", "font-size:1.5em"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TStyledBook book = ExportStyled(std::string(kHead) + "\\pard\\plain\\fs24 Body text sets the base.\\par\\pard\\plain" +
                                               c.spacing + "\\fs24 Then {\\fs36 big} words.\\par}",
                                           std::string("styles-line-height-") + c.name);
        EXPECT_NE(book.chapter.find("<span class=\"t0\">big</span>"), std::string::npos) << book.chapter;
        EXPECT_EQ(Rule(book.css, ".t0"), c.rule) << book.css;
    }
}

}  // namespace
