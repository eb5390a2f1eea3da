// Embedded fonts: with "Save and embed" the font files of the families and styles the book uses are copied into
// the package once, named in the manifest and given @font-face rules; exceptions and the other choices copy none.
// The test prefix's fonts folder holds the Liberation families.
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

bool Has(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

TEST(EbookFonts, SaveAndEmbedCopiesTheFilesOfTheUsedFamiliesAndStyles) {
    // Three combinations of family and style are in use: plain serif, bold serif and italic sans.
    // Bold sans and italic serif do not occur, so their files must stay out of the package.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}{\\f1\\fswiss Liberation Sans;}}"
        "{\\stylesheet{\\s0\\f0\\fs24 Normal;}}"
        "\\pard\\plain\\f0\\fs24 Plain serif text, {\\b bold serif} and {\\f1\\i italic sans}.\\par}";
    // One export for each setting. Of the values tried, an fontSave of 2 embeds fonts, while 1 and
    // 0 must leave no font file and no rule.
    struct TCase {
        const char* name;
        uint8_t fontSave;
        // Family names that are not to be embedded, separated by "||". "Other" is not used in the
        // book and must not stop the name after it from being applied.
        const char* exceptions;
        std::vector<std::string> files;  // under Ops/fonts/
        // Texts looked for in the style sheet. They may be part of a rule, as in the second case,
        // which gives just the end of one.
        std::vector<std::string> rules;
    } const cases[] = {
        {"embed",
         2,
         "",
         {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSans-Italic.ttf"},
         {"@font-face{font-family:\"Liberation Serif\";font-style:normal;font-weight:normal;"
          "src:url(fonts/LiberationSerif-Regular.ttf)}",
          "@font-face{font-family:\"Liberation Serif\";font-style:normal;font-weight:bold;"
          "src:url(fonts/LiberationSerif-Bold.ttf)}",
          "@font-face{font-family:\"Liberation Sans\";font-style:italic;font-weight:normal;"
          "src:url(fonts/LiberationSans-Italic.ttf)}"}},
        {"embed-but-sans", 2, "Other||Liberation Sans", {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"},
         {"src:url(fonts/LiberationSerif-Bold.ttf)}"}},
        {"save-only", 1, "", {}, {}},
        {"no-fonts", 0, "", {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TOptionsScope options;  // back however the case ends
        Options().loadSave.ebookFntSave = c.fontSave;
        Options().loadSave.ebookFntEmbedEx = c.exceptions;
        // The document is read anew for each case, so no export works on one that has been
        // exported before.
        rtftest::TReadResult r = rtftest::ReadRtfText(rtf);
        ASSERT_TRUE(r.Ok);
        TSaveDocAsEbook_Options meta;
        meta[TSaveDocAsEbook_Options::Title] = L"Fonts";
        const std::string path = GetUniqueTempFileName(".epub");
        const bool ok = ExportEbook(*r.Doc, path, meta);
        ASSERT_TRUE(ok);
        const std::string book = ReadBytes(path);
        DeleteFileA(path.c_str());
        KeepForChecks(std::string("fonts-") + c.name, book);
        const std::string opf = Entry(book, "Ops/content.opf"), css = Entry(book, "Ops/style.css");
        // Counts the font entries of the manifest. Together with the search for each expected file
        // below, an equal count shows that no other font came along and none is listed twice.
        int items = 0;
        for (size_t at = opf.find("media-type=\"application/vnd.ms-opentype\""); at != std::string::npos;
             at = opf.find("media-type=\"application/vnd.ms-opentype\"", at + 1))
            ++items;
        EXPECT_EQ(items, static_cast<int>(c.files.size())) << opf;
        for (const std::string& file : c.files) {
            // The size check tells a real font from an entry that is absent or empty, which the
            // manifest alone would not show.
            EXPECT_GT(Entry(book, "Ops/fonts/" + file).size(), 1000u) << file;
            EXPECT_TRUE(Has(opf, "href=\"fonts/" + file + "\" media-type=\"application/vnd.ms-opentype\"/>")) << opf;
        }
        for (const std::string& rule : c.rules) EXPECT_TRUE(Has(css, rule)) << rule << "\n" << css;
        // Applies to the two cases that embed nothing: the sheet must then hold no font rule at
        // all.
        if (c.rules.empty()) {
            EXPECT_FALSE(Has(css, "@font-face")) << css;
        }
        if (!c.files.empty()) {
            // Numbering starts at 1. The file name is left open because the order of the fonts is
            // not part of the check.
            EXPECT_TRUE(Has(opf, "<item id=\"idfont1\" href=\"fonts/")) << opf;
        }
        // The lists of expected files and rules can only show what is there, so the excluded
        // family needs a check of its own. The name is made a std::string because == on two char
        // pointers would compare addresses.
        if (std::string(c.name) == "embed-but-sans") {
            EXPECT_FALSE(Has(css, "@font-face{font-family:\"Liberation Sans\"")) << css;
        }
    }
}

}  // namespace
