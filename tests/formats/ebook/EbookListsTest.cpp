// Lists in books: plain numbered lists and symbol bullets are HTML lists whose items take their list style from
// the style sheet, a shaded item carries its shading itself (nothing but items may stand in a list), and every
// other list, or every list when manual lists are forced, keeps its label as text.
#include <gtest/gtest.h>

#include "EbookPackageSupport.h"
#include "document/Doc.h"
#include "formats/RtfReaderSupport.h"
#include "formats/ebook/EbookExport.h"
#include "foundation/files/TempFiles.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"

using namespace ebooktest;

namespace {

// A one-level list definition: number format, level text (RTF escapes) and the paragraphs that use it.
std::string ListRtf(int format, const std::string& levelText, const std::string& pars,
                    const std::string& levelExtra = "") {
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fcharset2 Symbol;}}"
           "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green200\\blue255;}"
           "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc" +
           std::to_string(format) + "\\levelstartat1{\\leveltext" + levelText +
           ";}{\\levelnumbers\\'01;}" + levelExtra + "\\fi-360\\li720}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
           "\\pard\\plain\\fs24 Before.\\par" +
           pars + "\\pard\\plain\\fs24 After.\\par}";
}

TEST(EbookLists, ListsThatReadTheSameAsHtmlListsAreWrittenAsThem) {
    const std::string items = "\\pard\\plain\\ls1\\fi-360\\li720\\fs24 first\\par second\\par";
    struct TCase {
        const char* name;
        std::string rtf;
        bool forceManual;
        std::vector<std::string> order;  // in this order in the chapter
        std::vector<std::string> css;    // in the style sheet
        std::vector<std::string> absent;
    } const cases[] = {
        {"decimal", ListRtf(0, "\\'02\\'00.", items), false,
         {">Before.</p>", "<ol>", "<li class=\"li0\">first</li>", "<li class=\"li0\">second</li>", "</ol>",
          ">After.</p>"},
         {"ol,ul{margin:0}", ".linone{list-style-type:none}", ".li0{list-style-type:decimal"},
         {">1.", ">2."}},
        {"lower-roman", ListRtf(2, "\\'02\\'00.", items), false, {"<ol>", "second</li>", "</ol>"},
         {".li0{list-style-type:lower-roman"}, {">ii."}},
        {"brackets-stay-text", ListRtf(0, "\\'03(\\'00)", items), false, {">(1)", "first</p>", ">(2)", "second</p>"},
         {}, {"<ol>", "<li "}},
        {"forced-manual", ListRtf(0, "\\'02\\'00.", items), true, {">1.", "first</p>", ">2.", "second</p>"}, {},
         {"<ol>", "<li "}},
        {"symbol-bullet", ListRtf(23, "\\'01\\u-3913 ?", "\\pard\\plain\\ls1\\fi-360\\li720\\fs24 dot\\par", "\\f1"), false,
         {"<ul>", "<li class=\"li0\">dot</li>", "</ul>"}, {".li0{list-style-type:disc"}, {"<ol>"}},
        {"shaded-item",
         ListRtf(0, "\\'02\\'00.", "\\pard\\plain\\ls1\\fi-360\\li720\\cbpat2\\fs24 shaded\\par"), false,
         {"<ol>", "<li class=\"li0\" style=\"background:", ">shaded</li>", "</ol>"}, {".li0{list-style-type:decimal"},
         {"<div"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TOptionsScope options;  // back however the case ends
        Options().loadSave.ebookForceManualLists = c.forceManual;
        rtftest::TReadResult r = rtftest::ReadRtfText(c.rtf);
        ASSERT_TRUE(r.Ok);
        TSaveDocAsEbook_Options meta;
        meta[TSaveDocAsEbook_Options::Title] = L"Lists";
        const std::string path = GetUniqueTempFileName(".epub");
        const bool ok = ExportEbook(*r.Doc, path, meta);
        ASSERT_TRUE(ok);
        const std::string book = ReadBytes(path);
        DeleteFileA(path.c_str());
        KeepForChecks(std::string("lists-") + c.name, book);
        const std::string chapter = Entry(book, "Ops/001.html"), css = Entry(book, "Ops/style.css");
        size_t at = 0;
        for (const std::string& part : c.order) {
            const size_t found = chapter.find(part, at);
            ASSERT_NE(found, std::string::npos) << part << "\n" << chapter;
            at = found + part.size();
        }
        for (const std::string& rule : c.css) EXPECT_NE(css.find(rule), std::string::npos) << rule << "\n" << css;
        for (const std::string& text : c.absent) {
            EXPECT_EQ(chapter.find(text), std::string::npos) << text << "\n" << chapter;
        }
        if (c.css.empty()) {
            EXPECT_EQ(css.find("ol,ul{"), std::string::npos) << css;
        }
    }
}

}  // namespace
