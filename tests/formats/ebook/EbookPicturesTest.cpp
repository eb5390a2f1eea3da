// Pictures in books: their files in the package with manifest items and pixel sizes, the img elements of the
// chapters, duplicates stored once, pictures that cannot be decoded, and the cover picture.
#include <gtest/gtest.h>

#include <functional>

#include "EbookPackageSupport.h"
#include "document/Doc.h"
#include "document/PictureTestSupport.h"
#include "document/shapes/Shape.h"
#include "formats/RtfReaderSupport.h"
#include "formats/ebook/EbookExport.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"

namespace ebookpicturestest {

using namespace ebooktest;

namespace {

using F = TSaveDocAsEbook_Options;

// A picture group of w x h pixels shown at goal twips.
std::string Pict(const char* blip, const picturetest::TBytes& bytes, int w, int h, int goalW, int goalH) {
    // Goal sizes are in twips, 1440 to the inch. At 96 pixels per inch that is 15 twips per pixel,
    // so a 60-pixel picture has its own size at a goal width of 900.
    return std::string("{\\pict\\") + blip + "\\picw" + std::to_string(w) + "\\pich" + std::to_string(h) +
           "\\picwgoal" + std::to_string(goalW) + "\\pichgoal" + std::to_string(goalH) + " " + picturetest::Hex(bytes) + "}";
}

picturetest::TBytes Png(int w, int h, uint32_t ink = 0x2040C0) {
    auto bitmap = picturetest::MakeBitmap(w, h, 0xFFFFFF, {TRect{2, 2, w / 2, h / 2}}, ink);
    return picturetest::PngBytesOf(*bitmap);
}

picturetest::TBytes Jpeg(int w, int h) {
    auto bitmap = picturetest::MakeBitmap(w, h, 0xE0F0FF, {TRect{4, 4, w - 4, h / 3}}, 0x103080);
    return picturetest::JpegBytesOf(*bitmap);
}

struct TBook {
    std::string bytes;
    bool ok = false;
    // A missing entry reads as an empty string, which lets the tests check with the same call that
    // a file was not written.
    std::string Get(const std::string& name) const { return Entry(bytes, name); }
};

// The document read from the body, changed by the caller when asked, written as a book.
TBook ExportRtf(const std::string& body, const char* keep, const std::function<void(TDoc&)>& change = {}) {
    // Every body can use font 1, whose charset 2 marks it as a symbol font, and style 1, whose
    // name makes a paragraph a heading.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fcharset2 Symbol;}}"
        "{\\stylesheet{\\s0\\fs24 Normal;}{\\s1\\b\\fs32 heading 1;}}" +
        body + "}";
    rtftest::TReadResult r = rtftest::ReadRtfText(rtf);
    EXPECT_TRUE(r.Ok);
    // The empty book has ok false, so the ASSERT_TRUE(book.ok) in the calling test ends it there.
    if (!r.Ok) return {};
    // The change has to come before the export. It can set shape properties that the RTF in these
    // tests does not carry.
    if (change) change(*r.Doc);
    TSaveDocAsEbook_Options meta;
    meta[F::Title] = L"Pictures";
    const std::string path = GetUniqueTempFileName(".epub");
    TBook book;
    book.ok = ExportEbook(*r.Doc, path, meta);
    book.bytes = ReadBytes(path);
    DeleteFileA(path.c_str());
    if (book.ok && keep) KeepForChecks(keep, book.bytes);
    return book;
}

bool Has(const std::string& text, const std::string& what) {
    return text.find(what) != std::string::npos;
}

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each hit, not after its end, so overlapping matches
    // would be counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Four pictures are placed but three files are expected: the first PNG is img1, the JPEG img2, the
// repeated PNG uses img1 again, and the metafile becomes img3.
TEST(EbookPictures, PngJpegAndMetafilePicturesAreInThePackageWithTheirSizes) {
    const picturetest::TBytes png = Png(60, 40), jpeg = Jpeg(80, 60);
    const TBook book = ExportRtf("\\pard\\plain\\fs24 A " + Pict("pngblip", png, 60, 40, 900, 600) + " b " +
                                     Pict("jpegblip", jpeg, 80, 60, 2400, 1800) + " c " +
                                     Pict("pngblip", png, 60, 40, 900, 600) + "\\par" + "\\pard\\plain\\fs24 " +
                                     Pict("emfblip", picturetest::EmfBytes(), 96, 48, 1440, 720) + "\\par",
                                 "pictures-png-jpeg-emf");
    ASSERT_TRUE(book.ok);
    const std::string opf = book.Get("Ops/content.opf");
    const std::string chapter = book.Get("Ops/001.html");
    // The files: PNG and JPEG copied as they are, the metafile drawn as PNG; the repeated PNG is stored once.
    EXPECT_EQ(book.Get("Ops/images/img1.png"), std::string(png.begin(), png.end()));
    EXPECT_EQ(book.Get("Ops/images/img2.jpg"), std::string(jpeg.begin(), jpeg.end()));
    const std::string drawn = book.Get("Ops/images/img3.png");
    // The size is checked first because substr throws when its start lies past the end. The
    // signature's letters begin at byte 1, after the 0x89.
    ASSERT_GT(drawn.size(), 8u);
    EXPECT_EQ(drawn.substr(1, 3), "PNG");
    EXPECT_EQ(book.Get("Ops/images/img4.png"), "") << "a duplicate takes no number";
    for (const char* item : {"<item id=\"img1\" href=\"images/img1.png\" media-type=\"image/png\"/>",
                             "<item id=\"img2\" href=\"images/img2.jpg\" media-type=\"image/jpeg\"/>",
                             "<item id=\"img3\" href=\"images/img3.png\" media-type=\"image/png\"/>"})
        EXPECT_TRUE(Has(opf, item)) << item << "\n" << opf;
    // The total count catches an extra image item that the three searches above would not notice.
    EXPECT_EQ(CountOf(opf, "media-type=\"image/"), 3) << opf;
    EXPECT_FALSE(Has(opf, "name=\"cover\"")) << "pictures inside text are no cover";
    // At its own size a picture needs no width; the JPEG is shown at twice its pixels.
    EXPECT_EQ(CountOf(chapter, "<img src=\"images/img1.png\" alt=\"img1.png\"/>"), 2) << chapter;
    // The goal of 2400 by 1800 twips divided by 15 gives 160 by 120 pixels. That differs from the
    // file's 80 by 60, so both attributes must be written.
    EXPECT_TRUE(Has(chapter, "<img src=\"images/img2.jpg\" width=\"160\" height=\"120\" alt=\"img2.jpg\"/>"))
        << chapter;
    EXPECT_TRUE(Has(chapter, "A <img src=\"images/img1.png\"")) << "the picture stands in its line";
    EXPECT_TRUE(Has(chapter, "<img src=\"images/img3.png\"")) << chapter;
}

TEST(EbookPictures, APictureThatCannotBeDecodedKeepsItsPlace) {
    // The first eight bytes are the correct PNG signature and the rest is no valid chunk. The data
    // is thus recognised as PNG but fails when decoded.
    const picturetest::TBytes broken = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 1, 2, 3, 4, 5, 6, 7, 8};
    const TBook book =
        ExportRtf("\\pard\\plain\\fs24 Before " + Pict("pngblip", broken, 50, 50, 750, 750) + " after.\\par",
                  "pictures-undecodable");
    ASSERT_TRUE(book.ok);
    const std::string chapter = book.Get("Ops/001.html");
    // The chapter must still refer to an image here, otherwise the picture's place in the sentence
    // would be lost.
    ASSERT_TRUE(Has(chapter, "<img src=\"images/img1.png\"")) << chapter;
    // A real image stands in for it, so readers and the validator find one.
    const std::string file = book.Get("Ops/images/img1.png");
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(file.substr(1, 3), "PNG");
    EXPECT_TRUE(Has(book.Get("Ops/content.opf"), "href=\"images/img1.png\""));
}

TEST(EbookPictures, TheCoverIsALoneLargePictureAtTheStartOrTheBookmarkedOne) {
    const picturetest::TBytes large = Png(300, 400), small = Png(120, 90);
    // At 15 twips per pixel, 4500 by 6000 twips is exactly 300 by 400 pixels, so the picture is
    // shown at its own size.
    const std::string largePict = Pict("pngblip", large, 300, 400, 4500, 6000);
    const std::string text =
        "\\pard\\plain\\s1\\b\\fs32 One\\par\\pard\\plain\\fs24 Body.\\par"
        "\\pard\\plain\\s1\\b\\fs32 Two\\par\\pard\\plain\\fs24 More.\\par";
    // A cover has to stand alone in its paragraph and be large enough. It is the first paragraph's
    // picture, or the one enclosed by the _ebook_cover bookmark wherever that is. The same
    // bookmark left empty means that no cover is wanted, so the large picture after it stays an
    // ordinary one.
    struct TCase {
        const char* name;
        std::string body;
        bool cover;
    } cases[] = {
        {"first-paragraph", "\\pard\\plain\\fs24 " + largePict + "\\par" + text, true},
        {"bookmarked-later",
         text + "\\pard\\plain\\fs24 {\\*\\bkmkstart _ebook_cover}" + largePict +
             "{\\*\\bkmkend _ebook_cover}\\par\\pard\\plain\\fs24 End.\\par",
         true},
        {"none-chosen",
         "\\pard\\plain\\fs24 {\\*\\bkmkstart _ebook_cover}{\\*\\bkmkend _ebook_cover}" + largePict + "\\par" + text,
         false},
        {"too-small", "\\pard\\plain\\fs24 " + Pict("pngblip", small, 120, 90, 1800, 1350) + "\\par" + text, false},
        {"inside-text", "\\pard\\plain\\fs24 See " + largePict + "\\par" + text, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TBook book = ExportRtf(c.body, (std::string("pictures-cover-") + c.name).c_str());
        ASSERT_TRUE(book.ok);
        const std::string opf = book.Get("Ops/content.opf");
        EXPECT_EQ(Has(opf, "<meta name=\"cover\" content=\"cover\"/>"), c.cover) << opf;
        EXPECT_EQ(Has(opf, "<item id=\"cover\" href=\"images/cover.jpg\" media-type=\"image/jpeg\"/>"), c.cover);
        const std::string cover = book.Get("Ops/images/cover.jpg");
        // The source is a PNG, so finding the JPEG start bytes FF D8 shows that the cover was
        // converted and not just renamed. The size test comes first to keep the indexing in range
        // when the entry is missing.
        EXPECT_EQ(cover.size() > 2 && cover[0] == '\xFF' && cover[1] == '\xD8', c.cover) << "the cover is a JPEG";
        // The small style sheet belongs to the cover page and must not be left in a book without
        // one.
        EXPECT_EQ(book.Get("Ops/cover.css").empty(), !c.cover);
        // The remaining checks look at the cover page, which the cases without a cover do not
        // have.
        if (!c.cover) continue;
        // The cover page: a file of its own with the tiny sheet, out of the reading order, named in the guide.
        std::string page;
        // The cover page's number depends on the place of the picture: the bookmarked one comes
        // after both chapters. Names beyond the last file read as empty and do not match.
        for (const char* name : {"Ops/001.html", "Ops/002.html", "Ops/003.html", "Ops/004.html"})
            if (Has(book.Get(name), "images/cover.jpg")) page = name;
        ASSERT_FALSE(page.empty());
        // Dropping the four characters of "Ops/" turns "Ops/001.html" into "001.html", the form
        // used in the guide. Its first three digits give the spine id, id001.
        const std::string file = page.substr(4);
        const std::string html = book.Get(page);
        EXPECT_TRUE(Has(html, "href=\"cover.css\"")) << html;
        EXPECT_TRUE(Has(html, "<p class=\"p0\">")) << html;
        EXPECT_TRUE(
            Has(html, "<img src=\"images/cover.jpg\" style=\"height:100%;max-width:100%\" alt=\"cover.jpg\"/></p>"))
            << html;
        // Text on the same page would vanish from the reading order together with the cover, so
        // the neighbouring paragraphs must be in other files.
        EXPECT_FALSE(Has(html, "Body.") || Has(html, "End.")) << "the cover page holds the cover alone";
        EXPECT_TRUE(Has(opf, "<itemref idref=\"id" + file.substr(0, 3) + "\" linear=\"no\"/>")) << opf;
        EXPECT_TRUE(Has(opf, "<reference type=\"cover\" title=\"Cover\" href=\"" + file + "\"/>")) << opf;
    }
}

// The letter a occurs twice in the plain symbol font, once alone and once before b, and shares
// img2. The b gets img3 and the bold a img4, because formatting is part of what makes two glyphs
// equal.
TEST(EbookPictures, SymbolFontCharactersArePicturesSharedByEqualCharacters) {
    const picturetest::TBytes png = Png(40, 30);
    const TBook book = ExportRtf("\\pard\\plain\\fs24 " + Pict("pngblip", png, 40, 30, 600, 450) +
                                     " Greek {\\f1 a} and {\\f1 ab} and {\\f1\\b a}.\\par",
                                 "pictures-symbol-glyphs");
    ASSERT_TRUE(book.ok);
    const std::string chapter = book.Get("Ops/001.html");
    const std::string opf = book.Get("Ops/content.opf");
    // The picture counter is shared: the picture is img1, the glyphs follow.
    EXPECT_TRUE(Has(chapter, "<img src=\"images/img1.png\" alt=\"img1.png\"/>")) << chapter;
    EXPECT_EQ(CountOf(chapter, "<img src=\"images/img2.png\" alt=\"img2.png\"/>"), 2) << "one picture per glyph";
    EXPECT_EQ(CountOf(chapter, "<img src=\"images/img3.png\" alt=\"img3.png\"/>"), 1) << chapter;
    EXPECT_EQ(CountOf(chapter, "<img src=\"images/img4.png\" alt=\"img4.png\"/>"), 1) << "bold is another glyph";
    // In a symbol font the code of "a" stands for another sign, so writing it as text would show
    // the reader a wrong letter.
    EXPECT_FALSE(Has(chapter, "Greek a")) << "the byte is not written as text";
    for (const char* name : {"img2", "img3", "img4"}) {
        EXPECT_TRUE(Has(
            opf, std::string("<item id=\"") + name + "\" href=\"images/" + name + ".png\" media-type=\"image/png\"/>"))
            << opf;
        // The manifest alone does not prove that a file exists, so each glyph's picture is also
        // read from the archive.
        const std::string file = book.Get(std::string("Ops/images/") + name + ".png");
        ASSERT_GT(file.size(), 8u) << name;
        EXPECT_EQ(file.substr(1, 3), "PNG");
    }
}

TEST(EbookPictures, AHorizontalLineIsARuleWithItsClassInTheStyleSheet) {
    // Lengths in em of the 12-point body text; the fill colour as it is (white unless set).
    const picturetest::TBytes png = Png(20, 20);
    // Percentages are in tenths: 500 is 50%, and centring leaves (100 - 50) / 2 = 25% on each
    // side. With a percentage of 0 the width in twips counts: 2400 / 240 = 10em, as 12 points are
    // 240 twips, and a height of 44 gives 44 / 240 = .183em. The colour 255 has its red byte
    // lowest.
    struct TCase {
        std::vector<std::pair<int32_t, int32_t>> props;
        const char* rule;
    } const cases[] = {
        {{{spPctHR, 500}, {spAlignHR, 1}, {spFillColor, 255}},
         ".hr0{width:50%;margin-left:25%;margin-right:25%;height:.125em;background:red;border:0;margin-top:0"},
        {{{spPctHR, 0}, {spWidthHR, 2400}, {spAlignHR, 2}, {spHeightHR, 44}},
         ".hr0{width:10em;height:.183em;background:white;border:0;text-align:right;margin-right:0;margin-top:0"},
    };
    // A running number gives each case a file of its own among the kept books.
    int serial = 0;
    for (const TCase& c : cases) {
        const std::string tag = "pictures-rule-" + std::to_string(++serial);
        const TBook book = ExportRtf("\\pard\\plain\\fs24 Above\\par\\pard\\plain\\fs24 {\\*\\bkmkstart line}" +
                                         Pict("pngblip", png, 20, 20, 300, 300) +
                                         "{\\*\\bkmkend line}\\par\\pard\\plain\\fs24 Below\\par",
                                     tag.c_str(), [&c](TDoc& doc) {
                                         // ASSERT_EQ needs a function returning void, which this
                                         // lambda is. A failure leaves the lambda alone; the
                                         // export after it still runs.
                                         ASSERT_EQ(doc.Shapes.Count(), 1);
                                         auto* shape = static_cast<TShape*>(doc.Shapes[0]);
                                         // A nonzero percentage or the width property turns the
                                         // picture into a rule. The PNG in the RTF merely provides
                                         // a shape to set them on.
                                         for (const auto& [id, value] : c.props) shape->Props->SetProp(id, value);
                                     });
        ASSERT_TRUE(book.ok);
        const std::string chapter = book.Get("Ops/001.html");
        // The rule stands between the paragraphs with its bookmark before it, and no picture is written.
        const size_t above = chapter.find("Above</p>"), rule = chapter.find("\r\n<hr class=\"hr0\"/>\r\n");
        ASSERT_NE(rule, std::string::npos) << chapter;
        // If the text above were missing, find would give npos, the largest value, and this
        // comparison would fail as it should.
        EXPECT_LT(above, rule);
        EXPECT_LT(rule, chapter.find("Below</p>"));
        EXPECT_NE(chapter.find("<div id=\"a"), std::string::npos) << chapter;
        EXPECT_EQ(chapter.find("<img"), std::string::npos);
        // A shape written as a rule must not leave an unreferenced picture file in the package.
        EXPECT_EQ(book.Get("Ops/images/img1.png"), "");
        const std::string css = book.Get("Ops/style.css");
        // The class is compared from its selector up to the top margin; what follows in the rule
        // is left open.
        EXPECT_NE(css.find(c.rule), std::string::npos) << css;
    }
}

}  // namespace

}  // namespace ebookpicturestest
