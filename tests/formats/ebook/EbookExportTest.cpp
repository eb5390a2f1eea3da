// Books written from documents: chapters, navigation, markup, the style sheet, the size loop and bad input.
// Every book is kept for epubcheck, xmllint and zipinfo when the test command asks for them.
#include <gtest/gtest.h>

#include "EbookPackageSupport.h"
#include "formats/RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/ebook/EbookExport.h"
#include "formats/rtf/RtfReader.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Options.h"

namespace ebookexporttest {

using namespace ebooktest;

namespace {

using F = TSaveDocAsEbook_Options;

// The outermost group is left open on purpose; Rtf() closes it after the body. A test that builds
// its text without Rtf() would have to add the brace itself.
const char kHead[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green200\\blue255;}"
    "{\\stylesheet{\\s0\\fs24 Normal;}{\\s1\\b\\fs32 heading 1;}{\\s2\\b\\fs28 heading 2;}{\\s3\\fs26 heading 3;}}";

std::string Rtf(const std::string& body) {
    return std::string(kHead) + body + "}";
}

// The "LoadSave" options of one test, put back afterwards.
class TEbookOptionsScope {
public:
    TEbookOptionsScope() : saved_(Options().loadSave) {}
    // Runs on an early return from a failed ASSERT as well, so changed options cannot leak into
    // the next test.
    ~TEbookOptionsScope() { Options().loadSave = saved_; }

private:
    TLoadSaveOptions saved_;
};

// The finished package in memory with the exporter's counters. ok starts false, so the empty book
// returned after a failed read is stopped by the caller's ASSERT_TRUE(book.ok).
struct TBook {
    std::string bytes;
    TEbookExportStats stats;
    bool ok = false;
    // The tests count on an absent entry reading as an empty string, which is how they check that
    // a chapter or notes file was not written.
    std::string Get(const std::string& name) const { return Entry(bytes, name); }
};

// Exports to a temporary file, reads it back whole and deletes it whether or not the export
// worked, so the checks run on bytes alone. A null keep means the book is not stored for the
// outside checkers.
TBook Export(TDoc& doc, const std::wstring& title, const char* keep) {
    TSaveDocAsEbook_Options meta;
    meta[F::Title] = title;
    const std::string path = GetUniqueTempFileName(".epub");
    TBook book;
    book.ok = ExportEbook(doc, path, meta, &book.stats);
    book.bytes = ReadBytes(path);
    DeleteFileA(path.c_str());
    if (book.ok && keep) KeepForChecks(keep, book.bytes);
    return book;
}

TBook ExportRtf(const std::string& body, const char* keep, const std::wstring& title = L"Book") {
    rtftest::TReadResult r = rtftest::ReadRtfText(Rtf(body));
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded
    // with EXPECT and an empty book is returned by hand.
    EXPECT_TRUE(r.Ok);
    if (!r.Ok) return {};
    return Export(*r.Doc, title, keep);
}

// Steps on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The \chftn before the footnote group is the mark in the text, and the one inside it is the
// number at the start of the note. The export turns them into the two ends of a link pair.
const char kFootnote[] = "{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.}";

TEST(EbookExport, ADocumentWithoutHeadingsIsOneChapterAndItsNotes) {
    TEbookOptionsScope options;
    const TBook plain = ExportRtf("\\pard\\plain\\fs24 Just text.\\par Second.\\par", "export-no-headings");
    ASSERT_TRUE(plain.ok);
    EXPECT_NE(plain.Get("Ops/001.html").find("Just text."), std::string::npos);
    // Chapter files are numbered from 001, so an empty 002 shows that the text was not split.
    EXPECT_EQ(plain.Get("Ops/002.html"), "");
    EXPECT_EQ(plain.Get("Ops/notes.html"), "");
    EXPECT_NE(plain.Get("Ops/toc.ncx").find("<navLabel>\r\n<text>Book</text>"), std::string::npos)
        << "one chapter takes the book's title";

    const TBook noted = ExportRtf(std::string("\\pard\\plain\\fs24 Noted") + kFootnote + " text.\\par", "export-notes");
    ASSERT_TRUE(noted.ok);
    const std::string chapter = noted.Get("Ops/001.html");
    const std::string notes = noted.Get("Ops/notes.html");
    EXPECT_EQ(noted.Get("Ops/002.html"), "");
    ASSERT_NE(notes, "");
    // "{1}" links to the note, and the note's own number links back.
    const size_t ref = chapter.find("<a href=\"notes.html#a");
    ASSERT_NE(ref, std::string::npos) << chapter;
    // "{1}</span>" is 10 characters long, so the link's first closing tag must come straight after
    // the number. This shows that the link encloses the mark and nothing beyond it.
    EXPECT_EQ(chapter.find("</a>", ref), chapter.find("{1}</span></a>", ref) + 10) << chapter;
    const size_t back = notes.find("<a href=\"001.html#a");
    ASSERT_NE(back, std::string::npos) << notes;
    EXPECT_EQ(notes.find("</a>", back), notes.find("{1}</span></a>", back) + 10) << notes;
    EXPECT_NE(notes.find("The note."), std::string::npos);
}

TEST(EbookExport, ASubHeadingRightAfterItsHeadingSharesTheFile) {
    TEbookOptionsScope options;
    const TBook book = ExportRtf(
        "\\pard\\plain\\s1\\b\\fs32 Part one\\par\\pard\\plain\\s2\\b\\fs28 Chapter A\\par\\pard\\plain\\fs24 Body.\\par"
        "\\pard\\plain\\s1\\b\\fs32 Part two\\par\\pard\\plain\\fs24 More.\\par",
        "export-nested-headings");
    ASSERT_TRUE(book.ok);
    const std::string ncx = book.Get("Ops/toc.ncx");
    // The sub-heading does not begin its file, so its navigation entry needs an anchor to point
    // at. The next check finds that same anchor right before the heading's text.
    EXPECT_NE(ncx.find("<content src=\"001.html#ncx1\"/>"), std::string::npos) << ncx;
    EXPECT_NE(book.Get("Ops/001.html").find("<a id=\"ncx1\"></a>Chapter A"), std::string::npos)
        << book.Get("Ops/001.html");
    const size_t one = ncx.find("<text>Part one</text>");
    const size_t a = ncx.find("<text>Chapter A</text>");
    const size_t closeOne = ncx.find("</navPoint>", one);
    ASSERT_NE(a, std::string::npos);
    EXPECT_LT(a, ncx.find("</navPoint>", closeOne + 1)) << "the sub-heading nests in its heading";
    EXPECT_NE(ncx.find("<meta name=\"dtb:depth\" content=\"2\"/>"), std::string::npos);
    // A small book with two headings: written once more without a limit.
    EXPECT_EQ(book.stats.passes, 2);
}

TEST(EbookExport, MarkupOfParagraphsRunsAndLinks) {
    TEbookOptionsScope options;
    // The doubled backslashes of \l and \h are RTF escapes: the reader turns them into one literal
    // backslash, which makes them switches of the field instruction instead of RTF control words.
    const TBook book = ExportRtf(
        "\\pard\\plain\\fs24\\par"
        "\\pard\\plain\\fs24 Two  spaces x{\\super 2} "
        "{\\field{\\*\\fldinst HYPERLINK \"a@b.org\"}{\\fldrslt mail}} "
        "{\\field{\\*\\fldinst HYPERLINK \"www.example.org\"}{\\fldrslt web}} "
        "{\\field{\\*\\fldinst HYPERLINK \"http://example.org/?a=1&b=2\"}{\\fldrslt full}} "
        "{\\field{\\*\\fldinst HYPERLINK \\\\l \"there\"}{\\fldrslt inside}} "
        "{\\field{\\*\\fldinst PAGEREF there \\\\h}{\\fldrslt 1}}\\par"
        "\\pard\\plain\\fs24 {\\*\\bkmkstart there}Target{\\*\\bkmkend there} &lt;\\par",
        "export-markup");
    ASSERT_TRUE(book.ok);
    const std::string c = book.Get("Ops/001.html");
    // An empty paragraph gets a no-break space, as an empty p element would collapse to no height
    // in a reader.
    EXPECT_NE(c.find("<p class=\"p0\">&nbsp;</p>"), std::string::npos) << c;
    // HTML folds runs of spaces into one, so the first of the two is written as U+00A0, here in
    // its UTF-8 bytes.
    EXPECT_NE(c.find("Two\xC2\xA0 spaces"), std::string::npos) << c;
    EXPECT_NE(c.find("href=\"mailto:a@b.org\""), std::string::npos) << c;
    EXPECT_NE(c.find("href=\"http://www.example.org\""), std::string::npos);
    EXPECT_NE(c.find("href=\"http://example.org/?a=1&amp;b=2\""), std::string::npos);
    // The two are the HYPERLINK with the \l switch and the PAGEREF with \h; both must lead to the
    // bookmark's anchor.
    EXPECT_EQ(CountOf(c, "href=\"#a"), 2) << c;
    EXPECT_NE(c.find("<a id=\"a"), std::string::npos);
    const std::string css = book.Get("Ops/style.css");
    EXPECT_NE(css.find("vertical-align:super"), std::string::npos) << css;
    // A baseline written after the super would win in CSS and put the raised text back on the
    // line.
    EXPECT_EQ(css.find("vertical-align:super;vertical-align:baseline"), std::string::npos) << css;
}

TEST(EbookExport, TheStyleSheetCountsFormatsPerStyle) {
    TEbookOptionsScope options;
    Options().loadSave.flags |= 1u << 10;
    Options().loadSave.ebookMargL = Options().loadSave.ebookMargR = "0,5";
    Options().loadSave.ebookMargT = Options().loadSave.ebookMargB = "0,5";
    Options().loadSave.ebookMargUnit = 2;
    const TBook book = ExportRtf(
        "\\pard\\plain\\s1\\fs32 Not bold\\par"
        "\\pard\\plain\\fi720\\fs24 Indented body text in twelve points.\\par"
        "\\pard\\plain\\fi120\\fs24 Half an em.\\par"
        "\\pard\\plain\\fs24 Plain {\\ul underlined} and {\\b bold}.\\par",
        "export-styles");
    ASSERT_TRUE(book.ok);
    const std::string css = book.Get("Ops/style.css");
    // rfind with position 0 can match only at the start, so this checks that the sheet begins with
    // the page rule and the body rule.
    EXPECT_EQ(css.rfind("@page{margin:0.5cm 0.5cm 0.5cm 0.5cm}\r\nbody{margin:0}\r\n", 0), 0u) << css;
    EXPECT_NE(css.find("\r\np{"), std::string::npos) << css;
    // Cuts out the body of the p rule, up to its closing brace, so that the size and underline
    // checks cannot be met by a class rule elsewhere in the sheet.
    const size_t p = css.find("\r\np{");
    EXPECT_NE(css.substr(p, css.find('}', p) - p).find("font-size:109%"), std::string::npos) << css;
    // The heading 1 style is bold but this paragraph's text is not, so the difference has to be
    // written out.
    EXPECT_NE(css.find("font-weight:normal"), std::string::npos) << "a heading that is not bold";
    // The em base is the 12-point text: \fi720 is 720 / 240 = 3em, and \fi120 is .5em.
    EXPECT_NE(css.find("text-indent:3em"), std::string::npos) << css;
    EXPECT_NE(css.find("text-indent:.5em"), std::string::npos) << css;
    EXPECT_NE(css.find("text-decoration:underline"), std::string::npos) << css;
    EXPECT_EQ(css.substr(p, css.find('}', p) - p).find("underline"), std::string::npos) << "element rules never underline";
}

TEST(EbookExport, ChapterFilesStaySmallAndTablesWhole) {
    TEbookOptionsScope options;
    std::string body;
    const std::string sentence(95, 'x');
    // About 100 characters a paragraph makes some 700,000 in all, enough to need at least three
    // files at 250,000 bytes each.
    for (int i = 0; i < 7000; ++i) body += "\\pard\\plain\\fs24 " + sentence + " " + std::to_string(i) + "\\par";
    std::string table;
    // The 2800 rows hold 266,000 filler characters before any markup is counted, so the table is
    // too big for one file within the limit.
    for (int r = 0; r < 2800; ++r)
        table += "\\trowd\\cellx3000\\cellx6000\\pard\\plain\\intbl " + sentence + "\\cell\\pard\\plain\\intbl row" +
                 std::to_string(r) + "\\cell\\row";
    const TBook book = ExportRtf(body + table + "\\pard\\plain\\fs24 After.\\par", "export-long");
    ASSERT_TRUE(book.ok);
    EXPECT_GT(book.stats.chapterFiles, 2);
    EXPECT_GT(book.stats.largestBytes, kEbookMaxFileBytes) << "the table alone passes the limit";
    EXPECT_LE(book.stats.passes, 3) << "a table that cannot be cut does not shrink the limit for the rest";
    int withTable = 0;
    for (int k = 1; k <= book.stats.chapterFiles; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Ops/%.3d.html", k);
        const std::string c = book.Get(name);
        // The size limit is checked just for files without a table; the file with the table may
        // exceed it.
        if (c.find("<table") == std::string::npos) {
            EXPECT_LE(c.size(), 250000u) << name;
            continue;
        }
        ++withTable;
        // The "<" after the number makes the match end with the cell's text. Finding the first and
        // the last row in the same file shows that the table was not cut.
        EXPECT_NE(c.find("row0<"), std::string::npos);
        EXPECT_NE(c.find("row2799<"), std::string::npos) << "the table stays in one file";
    }
    EXPECT_EQ(withTable, 1);
}

// Each chapter file holds its own chapter, whole and in order, with the limit (a file per heading) and without
// it (one file).
TEST(EbookExport, EveryChapterFileHoldsItsOwnChapter) {
    std::string body;
    for (int c = 1; c <= 9; ++c) {
        body += "\\pard\\plain\\s1 Chapter " + std::to_string(c) + "\\par";
        for (int i = 0; i < 400; ++i)
            body += "\\pard\\plain\\fs24 c" + std::to_string(c) + "p" + std::to_string(i) + " " + std::string(90, 'w') +
                    "\\par";
    }
    // Both turns use the same text. At about 38,000 characters a chapter stays well under the
    // limit, so one pass is enough in either case.
    for (const bool limit : {true, false}) {
        TEbookOptionsScope options;
        Options().loadSave.ebook300KB = limit;
        const TBook book = ExportRtf(body, limit ? "export-chapters" : nullptr);
        ASSERT_TRUE(book.ok) << limit;
        ASSERT_EQ(book.stats.chapterFiles, limit ? 9 : 1);
        EXPECT_EQ(book.stats.passes, 1) << limit;
        std::string all;
        for (int k = 1; k <= book.stats.chapterFiles; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, "Ops/%.3d.html", k);
            const std::string c = book.Get(name);
            const std::string n = std::to_string(k);
            // Guards the next line: size() is unsigned, so subtracting 16 from a shorter text
            // would wrap around.
            ASSERT_GT(c.size(), 16u) << name;
            // The ending is 16 bytes long: 7 for each closing tag and 2 for the line break. A file
            // cut short or run on into the next would not end with it.
            EXPECT_EQ(c.substr(c.size() - 16), "</body>\r\n</html>") << name;
            if (limit) {
                EXPECT_NE(c.find(">Chapter " + n + "<"), std::string::npos) << name;
                // The space after each marker matters: without it "c1p39" would also match
                // "c1p399".
                EXPECT_NE(c.find("c" + n + "p0 "), std::string::npos) << name;
                EXPECT_NE(c.find("c" + n + "p399 "), std::string::npos) << name;
                // The next chapter's first paragraph must not be here. For the ninth file the
                // search is for c10p0, which is nowhere in the text.
                EXPECT_EQ(c.find("c" + std::to_string(k + 1) + "p0 "), std::string::npos) << name;
            }
            all += c;
        }
        // Each search starts where the last marker was found, so a marker that is missing or out
        // of order in the joined files fails the test. This is the main check of the turn without
        // the limit, where one file holds all nine chapters.
        size_t at = 0;
        for (int c = 1; c <= 9; ++c)
            for (const std::string p : {"p0 ", "p200 ", "p399 "}) {
                const size_t found = all.find("c" + std::to_string(c) + p, at);
                ASSERT_NE(found, std::string::npos) << limit << " c" << c << p;
                at = found;
            }
    }
}

TEST(EbookExport, WithoutTheLimitOnePassWritesOneFile) {
    TEbookOptionsScope options;
    Options().loadSave.ebook300KB = false;
    std::string body;
    // 4000 paragraphs of 95 characters are 380,000 bytes of text, which would be split if the
    // limit were on.
    for (int i = 0; i < 4000; ++i) body += "\\pard\\plain\\fs24 " + std::string(95, 'y') + "\\par";
    const TBook book = ExportRtf(body, nullptr);
    ASSERT_TRUE(book.ok);
    EXPECT_EQ(book.stats.passes, 1);
    EXPECT_EQ(book.stats.chapterFiles, 1);
}

TEST(EbookExport, BadInputStillMakesAValidBook) {
    TEbookOptionsScope options;
    // The title mixes XML markup, the sequence that ends a CDATA section and two control
    // characters that XML 1.0 forbids, and is 2000 letters long besides.
    const std::wstring hostile = std::wstring(L"<&]]>\x01\x1f") + std::wstring(2000, L'T');
    const TBook titled = ExportRtf("\\pard\\plain Text\\par", "export-hostile-title", hostile);
    ASSERT_TRUE(titled.ok);
    // The T's follow the escaped "]]>" directly, so the control characters have been dropped and
    // not replaced.
    EXPECT_NE(titled.Get("Ops/content.opf").find("<dc:title>&lt;&amp;]]&gt;TTTT"), std::string::npos);

    TDoc empty(true);
    const TBook nothing = Export(empty, L"Empty", "export-empty");
    ASSERT_TRUE(nothing.ok);
    // A document without text still gets a chapter file, since a book needs something to read in
    // it.
    EXPECT_NE(nothing.Get("Ops/001.html"), "");

    std::string headings;
    for (int i = 0; i < 10000; ++i) headings += "\\pard\\plain\\s1 H" + std::to_string(i) + "\\par";
    const TBook many = ExportRtf(headings, nullptr);  // epubcheck alone would take minutes
    ASSERT_TRUE(many.ok);
    // The space in the searched text limits the count to opening tags. Headings with no text
    // between them must each keep their own entry.
    EXPECT_EQ(CountOf(many.Get("Ops/toc.ncx"), "<navPoint "), 10000);

    // 5 << 20 is 5,242,880 characters in a single paragraph, far more than a file should hold.
    const TBook huge = ExportRtf("\\pard\\plain " + std::string(5 << 20, 'z') + "\\par", nullptr);
    ASSERT_TRUE(huge.ok);
    EXPECT_EQ(huge.stats.chapterFiles, 1) << "one paragraph is never split";
}

TEST(EbookExport, TheDocumentIsLeftAsItWas) {
    TEbookOptionsScope options;
    rtftest::TReadResult r = rtftest::ReadRtfText(
        Rtf(std::string("\\pard\\plain\\s1 Head\\par\\pard\\plain Body") + kFootnote + "\\par"));
    ASSERT_TRUE(r.Ok);
    std::vector<std::string> before;
    // Dumps each paragraph before and after the export. Comparing the two vectors also compares
    // their lengths, so an added or removed paragraph is noticed too. The footnote is there
    // because its text is written to a file of its own.
    for (int32_t i = 0; i < r.Doc->GetParCount(); ++i) before.push_back(rtftest::Dump(*r.Doc->GetPar(i)));
    ASSERT_TRUE(Export(*r.Doc, L"Same", nullptr).ok);
    std::vector<std::string> after;
    for (int32_t i = 0; i < r.Doc->GetParCount(); ++i) after.push_back(rtftest::Dump(*r.Doc->GetPar(i)));
    EXPECT_EQ(before, after);
}

// A drop cap floats left of the text it drops into, at its distance from the text.
TEST(EbookExport, ADropCapFloatsLeftOfItsParagraph) {
    TEbookOptionsScope options;
    const TBook book =
        ExportRtf("\\pard\\plain\\dropcapli3\\dropcapt1\\dxfrtext240 D\\par\\pard\\plain rop cap text.\\par", "drop-cap");
    ASSERT_TRUE(book.ok);
    const std::string chapter = book.Get("Ops/001.html");
    // The letter and the text are two paragraphs in the RTF. The checks go in order: the floating
    // span opens, the D stands inside it, and the text comes after it closes.
    const size_t span = chapter.find("<span style=\"float:left;margin-right:");
    ASSERT_NE(span, std::string::npos) << chapter;
    const size_t close = chapter.find("</span>", span);
    ASSERT_NE(close, std::string::npos) << chapter;
    EXPECT_NE(chapter.substr(span, close - span).find(">D"), std::string::npos) << chapter;
    EXPECT_NE(chapter.find("rop cap text.", close), std::string::npos) << chapter;
}

}  // namespace

}  // namespace ebookexporttest
