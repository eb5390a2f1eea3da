// The RTF writer: changes-only output, local groups, character words, hot keys, section words, and round trips
// (read, write, read gives the same document) over the fixtures written by other programs.
#include <gtest/gtest.h>

#include <string>

#include "RtfWriterSupport.h"
#include "bench/RtfDocumentBuilder.h"
#include "document/DocInvariants.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "foundation/program/Resources.h"

namespace rtfwritertest {

using namespace rtftest;

namespace {

// Fetches a test document from the program's resources of type RTFFIX as raw bytes.
std::string Fixture(const char* name) {
    return formatstest::ResourceBytes(name, "RTFFIX");
}

// Reads the RTF, writes it, reads that back: both readings must describe the same document.
void ExpectRoundTrip(const std::string& rtf, const char* what) {
    // An ASSERT in this helper returns from the helper alone, so a caller's loop goes on with its
    // next document.
    TReadResult first = ReadRtfText(rtf);
    ASSERT_TRUE(first.Ok) << what;
    const std::string written = WriteRtfText(*first.Doc);
    ASSERT_NE("<failed>", written) << what;
    TReadResult second = ReadRtfText(written);
    ASSERT_TRUE(second.Ok) << what;
    // The comparison is between two readings, not between the input and the output text, so the
    // writer is free to choose other words as long as they read the same. Anything the first
    // reading already lost goes unnoticed here.
    EXPECT_EQ(Describe(*first.Doc), Describe(*second.Doc)) << what << "\n" << written;
    // Null means that no invariant is broken. This catches a damaged structure that Describe does
    // not print.
    EXPECT_EQ(nullptr, BrokenDocInvariant(*second.Doc)) << what;
}

std::string Written(const std::string& rtf) {
    TReadResult r = ReadRtfText(rtf);
    // ASSERT cannot be used in a function that returns a value, so a failed read is recorded here
    // and an empty string is returned to keep the caller going.
    EXPECT_TRUE(r.Ok);
    return r.Ok ? WriteRtfText(*r.Doc) : std::string();
}

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    // The search matches prefixes too: "\qc" would also count a longer word that starts with those
    // letters. It moves on by one character, so overlapping matches are counted.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(RtfWriter, HeaderGeneratorAndTables) {
    const std::string out = Written("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                                    "\\f0\\cf1 red\\par}");
    // Position 0 is demanded, since a reader recognises the format by its opening bytes.
    EXPECT_EQ(0u, out.find("{\\rtf1\\ansi\\deflang")) << out;
    EXPECT_NE(std::string::npos, out.find("{\\*\\generator Velmoran Word Processor 4.1.2.0;}"));
    EXPECT_NE(std::string::npos, out.find("{\\colortbl;\\red255\\green0\\blue0;}")) << out;
    // Both list tables are written even though this document has no lists.
    EXPECT_NE(std::string::npos, out.find("{\\*\\listtable}{\\*\\listoverridetable}")) << out;
    // Nothing may follow the brace that closes the outermost group, not even a line break.
    EXPECT_EQ('}', out.back());
}

TEST(RtfWriter, EqualSecondParagraphWritesNoParagraphWord) {
    const std::string body = BodyOf(Written("{\\rtf1\\ansi\\qc\\li720 one\\par two\\par}"));
    const size_t one = body.find("one\\par");
    ASSERT_NE(std::string::npos, one) << body;
    // Between the two paragraphs only the line break: no \pard, no \qc, no \li.
    EXPECT_NE(std::string::npos, body.find("one\\par\r\ntwo\\par")) << body;
    // The second paragraph is centred too, so a single \qc shows that it relies on the state left
    // by the first.
    EXPECT_EQ(1u, Count(body, "\\qc")) << body;
}

TEST(RtfWriter, BoldOnOneWordIsALocalGroup) {
    const std::string body = BodyOf(Written("{\\rtf1\\ansi plain {\\b word} after\\par}"));
    // The closing brace restores the format that was in force before the group, so no \b0 is
    // needed after the word.
    EXPECT_NE(std::string::npos, body.find("plain {\\b word} after")) << body;
    EXPECT_EQ(std::string::npos, body.find("\\b0")) << body;
}

TEST(RtfWriter, BoldToTheParagraphEndNeedsNoGroup) {
    const std::string body = BodyOf(Written("{\\rtf1\\ansi plain \\b bold\\par\\b0 next\\par}"));
    // Here bold reaches the paragraph end and is written without a group. It therefore stays in
    // force after \par, and the next paragraph has to begin with \b0.
    EXPECT_NE(std::string::npos, body.find("plain \\b bold\\par")) << body;
    EXPECT_NE(std::string::npos, body.find("\\b0 next")) << body;
}

TEST(RtfWriter, CharacterWords) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"\\expndtw7 x", "\\expnd1\\expndtw7 x"},
        {"\\up6 x", "\\up6 x"},
        {"\\dn4 x", "\\dn4 x"},
        {"\\uldb x", "\\uldb x"},
        {"\\striked1 x", "\\striked1 x"},
        {"\\super x", "\\super x"},
        {"\\charscalex150 x", "\\charscalex150 x"},
    };
    for (const Case& c : cases) {
        // The leading "a " leaves the words to take effect inside a paragraph, after text in the
        // default format.
        const std::string body = BodyOf(Written(std::string("{\\rtf1\\ansi a ") + c.in + "\\par}"));
        EXPECT_NE(std::string::npos, body.find(c.out)) << c.in << "\n" << body;
    }
}

TEST(RtfWriter, HighlightBasicColourOrShading) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue0;\\red200\\green100\\blue0;}a {\\highlight1 y} b "
        "{\\chcbpat2 o} c\\par}";
    const std::string body = BodyOf(Written(rtf));
    // Pure yellow is one of the colours \highlight can name, so it takes that word, with the
    // shading background set to 0 before it. The index after \highlight is not checked.
    EXPECT_NE(std::string::npos, body.find("\\chcbpat0\\highlight")) << body;
    // Red 200, green 100, blue 0 is no basic highlight colour, so it is written as character
    // shading with its colour table index.
    EXPECT_NE(std::string::npos, body.find("\\chshdng0\\chcfpat0\\chcbpat2 o")) << body;
}

TEST(RtfWriter, UnicodeIsWrittenSigned) {
    TReadResult r = ReadRtfText("{\\rtf1\\ansi a\\u-1234? b\\par}");
    ASSERT_TRUE(r.Ok);
    const std::string body = BodyOf(WriteRtfText(*r.Doc));
    // RTF parameters are signed 16-bit numbers, so the code unit 64302 has to go out as 64302 -
    // 65536 = -1234.
    EXPECT_NE(std::string::npos, body.find("\\u-1234?")) << body;
}

TEST(RtfWriter, HotKeyCtrlF5) {
    TReadResult r = ReadRtfText("{\\rtf1\\ansi{\\stylesheet{Normal;}} x\\par}");
    ASSERT_TRUE(r.Ok);
    TStyleList& styles = r.Doc->GetStyles();
    auto* style = new TStyle(&styles);
    style->Name = style->DisplayName = "Quick";
    // The low byte holds the modifier, 4 for Ctrl, and the next byte the Windows virtual key: F1
    // is 112, so 116 is F5. The sum is 4 + 116 * 256 = 29700.
    style->HotKey = 4 | (116 << 8);
    styles.AddStyle(style);
    const std::string out = WriteRtfText(*r.Doc);
    EXPECT_NE(std::string::npos, out.find("{\\*\\keycode \\ctrl \\fn5}")) << out;
    TReadResult back = ReadRtfText(out);
    ASSERT_TRUE(back.Ok);
    // The style is looked up by name because its place in the list may differ after reading. The
    // check that follows keeps a negative index away from GetStyle.
    const int at = back.Doc->GetStyles().IndexOfName("Quick");
    ASSERT_GE(at, 0);
    EXPECT_EQ(4 | (116 << 8), back.Doc->GetStyles().GetStyle(at)->HotKey);
}

TEST(RtfWriter, SectionDifferingInTopMarginWritesOnlyMargtsxn) {
    const std::string body = BodyOf(Written("{\\rtf1\\ansi\\margt1440 one\\sect\\sectd\\margtsxn2000 two\\par}"));
    const size_t sect = body.find("\\sect\\sectd");
    ASSERT_NE(std::string::npos, sect) << body;
    // Cutting at the section break keeps the first section's page words, which may be written in
    // full, out of the search.
    const std::string after = body.substr(sect);
    EXPECT_NE(std::string::npos, after.find("\\margtsxn2000")) << after;
    for (const char* word : {"\\pgwsxn", "\\pghsxn", "\\marglsxn", "\\margrsxn", "\\margbsxn", "\\paperw"})
        EXPECT_EQ(std::string::npos, after.find(word)) << word << "\n" << after;
}

// \\linerestart restarts line numbers at each section, \\lineppage on each page (the model's 1 and 0), as other
// programs read and write them; each comes back as it went out.
TEST(RtfWriter, LineNumberRestartWordsMeanWhatOtherProgramsMean) {
    const struct {
        const char* word;
        uint8_t restart;
    } cases[] = {{"\\linerestart", 1}, {"\\lineppage", 0}, {"\\linecont", 2}};
    for (const auto& c : cases) {
        // \linemod5 switches line numbering on; the restart word then says where the count begins
        // again.
        const std::string rtf = std::string("{\\rtf1\\ansi\\linemod5") + c.word + " one\\par}";
        TReadResult r = ReadRtfText(rtf);
        ASSERT_TRUE(r.Ok) << c.word;
        EXPECT_EQ(r.Doc->GetSectionOfPar(0)->PageParams.LineNumbering.Restart, c.restart) << c.word;
        // Reading alone would not show two words swapped in the writer, so the same word must also
        // appear in the output.
        const std::string out = WriteRtfText(*r.Doc);
        EXPECT_NE(out.find(std::string(c.word)), std::string::npos) << c.word << "\n" << out;
    }
}

TEST(RtfWriter, SupercompactWritesHighBytesAndBackslashReturns) {
    TReadResult r = ReadRtfText("{\\rtf1\\ansi \\b caf\\'e9\\par}");
    ASSERT_TRUE(r.Ok);
    // State flag 64 selects the compact form: é goes out as the raw byte e9 and a paragraph ends
    // with a backslash and a carriage return, which the reader takes as \par.
    r.Doc->SetStateFlag(64, true);
    const std::string body = BodyOf(WriteRtfText(*r.Doc));
    EXPECT_NE(std::string::npos, body.find("caf\xe9\\\r")) << body;
    EXPECT_EQ(std::string::npos, body.find("\\'e9")) << body;
    TReadResult back = ReadRtfText(WriteRtfText(*r.Doc));
    ASSERT_TRUE(back.Ok);
    // The compact form must lose nothing: bold, the accented letter and the paragraph count have
    // to come back as they were.
    EXPECT_EQ(Describe(*r.Doc), Describe(*back.Doc));
}

TEST(RtfWriter, RoundTripsSmallDocuments) {
    const char* const cases[] = {
        "{\\rtf1\\ansi plain {\\b bold {\\i both}} \\ul under\\ulnone  end\\par second\\par}",
        "{\\rtf1\\ansi\\qc\\sb120\\sa240\\li360\\fi-360\\keepn head\\par\\pard body\\tab tab\\line line\\par}",
        "{\\rtf1\\ansi\\tqr\\tldot\\tx5000\\tx6000 a\\tab b\\par\\pard\\brdrb\\brdrs\\brdrw10 bordered\\par}",
        "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row\\pard after\\par}",
        "{\\rtf1\\ansi a{\\*\\bkmkstart here}mark{\\*\\bkmkend here} b\\par}",
        "{\\rtf1\\ansi ref{\\super\\chftn{\\footnote\\pard\\plain\\chftn  note text}} after\\par}",
        "{\\rtf1\\ansi {\\field{\\*\\fldinst{ PAGE }}{\\fldrslt{1}}} x\\par}",
        "{\\rtf1\\ansi{\\header\\pard\\plain head\\par} body\\par}",
        "{\\rtf1\\ansi one\\sect\\sectd\\sbkodd\\cols2 two\\par}",
        "{\\rtf1\\ansi {\\info{\\title T\\u1046?tle}{\\author Me}} text \\emdash\\~\\_\\-x\\par}",
        "{\\rtf1\\ansi{\\stylesheet{\\fs20 Normal;}{\\s1\\sbasedon0\\snext0\\b\\fs28\\tx720\\keepn Head A;}"
        "{\\s2\\sbasedon1\\i\\qc Sub B;}{\\*\\cs3\\additive\\b Strong;}}\\s1 head\\par\\pard\\s2 sub\\par}",
        "{\\rtf1\\ansi\\facingp{\\headerl\\pard\\plain left\\par}{\\headerr\\pard\\plain right\\par}"
        "{\\footer\\pard\\plain foot\\par} body\\par}",
        "{\\rtf1\\ansi\\pard\\dropcapli3\\dropcapt1 D\\par\\pard rop cap paragraph\\par}",
    };
    // The source text doubles as the label, so a failure shows which document it came from.
    for (const char* rtf : cases) ExpectRoundTrip(rtf, rtf);
}

TEST(RtfWriter, RoundTripsFixtures) {
    for (const char* name : {"PANDOC_TABLES", "PANDOC_LISTS", "PANDOC_NOTES", "PANDOC_PICTURE"})
        ExpectRoundTrip(Fixture(name), name);
}

// The benchmark's documents: prose, and prose with lists and tables. The document the reader gives back from
// what was written must be written and read again to the same document, with the text unchanged throughout.
TEST(RtfWriter, RoundTripsTheBenchmarkDocuments) {
    for (int structured = 0; structured < 2; ++structured) {
        // A fresh document is built on each pass, so the lists and tables of the structured one
        // cannot mix with the prose.
        TDoc built(true);
        if (structured)
            docbench::BuildStructuredDocument(built, 200);
        else
            docbench::BuildLongDocument(built, 200);
        const std::string once = WriteRtfText(built);
        TReadResult first = ReadRtfText(once);
        ASSERT_TRUE(first.Ok);
        // The built document is compared by text and table row count alone. The full comparison
        // starts from the first reading, which ExpectRoundTrip makes again from the same output.
        EXPECT_EQ(MainText(built), MainText(*first.Doc));
        EXPECT_EQ(built.TableRows.Count(), first.Doc->TableRows.Count());
        ExpectRoundTrip(once, structured ? "structured" : "prose");
    }
}

TEST(RtfWriter, WideTitleUsesUprAndUd) {
    TReadResult r = ReadRtfText("{\\rtf1\\ansi x\\par}");
    ASSERT_TRUE(r.Ok);
    r.Doc->DocProps.Title = L"\u0416ar";
    const std::string out = WriteRtfText(*r.Doc);
    EXPECT_NE(std::string::npos, out.find("{\\upr{\\title ")) << out;
    EXPECT_NE(std::string::npos, out.find("{\\*\\ud{\\title\\u1046?ar}}}")) << out;
    TReadResult back = ReadRtfText(out);
    ASSERT_TRUE(back.Ok);
    EXPECT_EQ(std::wstring(L"\u0416ar"), back.Doc->DocProps.Title);
}

TEST(RtfWriter, RevisionTimeEqualToCreationIsLeftOut) {
    TReadResult r = ReadRtfText("{\\rtf1\\ansi x\\par}");
    ASSERT_TRUE(r.Ok);
    // The whole part counts days and the fraction is the time of day, so .5 gives \hr12. The value
    // 45001 used further down is the next day, hence \dy16.
    r.Doc->DocProps.Auto.Created = r.Doc->DocProps.Auto.Revised = 45000.5;
    std::string out = WriteRtfText(*r.Doc);
    EXPECT_NE(std::string::npos, out.find("{\\creatim\\yr2023\\mo3\\dy15\\hr12\\min0\\sec0}")) << out;
    EXPECT_EQ(std::string::npos, out.find("\\revtim")) << out;
    // Once the two times differ, \revtim has to appear.
    r.Doc->DocProps.Auto.Revised = 45001;
    out = WriteRtfText(*r.Doc);
    EXPECT_NE(std::string::npos, out.find("{\\revtim\\yr2023\\mo3\\dy16")) << out;
}

TEST(RtfWriter, EveryListHasOneOverrideWithItsOwnNumber) {
    TDoc doc(true);
    docbench::BuildStructuredDocument(doc, 30);
    TAutoList* third = docbench::AddNumberedList(doc, 2);
    // The paragraph refers to the list by its handle. The lists are renumbered after this so that
    // the change is taken into account before writing.
    doc.GetPar(2)->Format.AutoList = static_cast<int32_t>(third->Handle());
    doc.RenumberLists();
    const std::string out = WriteRtfText(doc);
    // \ls counts from 1, so the third list is \ls3. Its list id, 65538, is 65536 + 2 and has to be
    // the same in the list table and in the override, because the id is what links them.
    EXPECT_NE(std::string::npos, out.find("{\\listoverride\\listid65538\\listoverridecount0\\ls3}")) << out;
    EXPECT_NE(std::string::npos, out.find("\\listid65538}")) << out;
    TReadResult back = ReadRtfText(out);
    ASSERT_TRUE(back.Ok);
    EXPECT_EQ(3, back.Doc->AutoLists.Count());
}

TEST(RtfWriter, SafeCopyNamesItsOriginal) {
    TReadResult r = ReadRtfText("{\\rtf1\\ansi x\\par}");
    ASSERT_TRUE(r.Ok);
    // Flag 77 marks the document as a safe copy. The original's format is taken from the
    // document's FormatId and its name from options.Name, which WriteRtfText does not set, so the
    // save is spelled out here.
    r.Doc->SetStateFlag(77, true);
    r.Doc->FormatId = ffWord;
    formatstest::TWriterScope writer(ffRtf, WriteRtf);
    TMemory out;
    TDocSavingOptions options;
    options.FormatId = ffRtf;
    options.Target = 1;
    options.Memory = &out;
    options.Name = "C:\\a.doc";
    r.Doc->GetMainTextRange(options.Range);
    ASSERT_EQ(0, r.Doc->Save(options));
    const std::string text(reinterpret_cast<const char*>(out.Data()), out.Length());
    // A backslash is special in RTF, so the one in the path is written doubled. The reader undoes
    // this and puts the plain path into FileName.
    EXPECT_NE(std::string::npos, text.find("{\\*\\autosavedorigname C:\\\\a.doc}")) << text;
    EXPECT_NE(std::string::npos, text.find("{\\*\\autosavedorigfmt DOC}")) << text;
    TReadResult back = ReadRtfText(text);
    ASSERT_TRUE(back.Ok);
    EXPECT_EQ("C:\\a.doc", back.Doc->FileName);
}

TEST(RtfWriter, EmptyDocumentGivesOneEmptyParagraph) {
    TDoc doc(true);
    doc.SetUpNewDocument();
    ASSERT_EQ(1, doc.GetStyles().Count());  // a new document has Normal
    const std::string out = WriteRtfText(doc);
    EXPECT_NE(std::string::npos, out.find("{\\info")) << out;
    EXPECT_NE(std::string::npos, out.find(" Normal;}")) << out;
    TReadResult back = ReadRtfText(out);
    ASSERT_TRUE(back.Ok);
    EXPECT_EQ(0, back.Doc->GetStoryLastPar(stMain));
    // The paragraph's own end mark counts as a character, so an empty paragraph has a count of 1.
    EXPECT_EQ(1, back.Doc->GetPar(0)->GetCharCount());
    EXPECT_EQ(doc.GetStyles().Count(), back.Doc->GetStyles().Count());
    EXPECT_EQ("Normal", back.Doc->GetStyles().GetStyle(0)->Name);
}

TEST(RtfWriter, NoteFollowsItsReferenceCharacter) {
    const std::string body = BodyOf(Written("{\\rtf1\\ansi ref{\\super\\chftn{\\footnote\\pard\\plain\\chftn  note}} after\\par}"));
    // The note's group must come straight after \chftn, with no text or format word between them,
    // because its position is what ties the note to that reference.
    const size_t ref = body.find("\\chftn{\\footnote");
    EXPECT_NE(std::string::npos, ref) << body;
    EXPECT_NE(std::string::npos, body.find("\\footnote\\pard\\plain")) << body;
}

TEST(RtfWriter, PictureIsWrittenAsPng) {
    const std::string out = Written(Fixture("PANDOC_PICTURE"));
    EXPECT_NE(std::string::npos, out.find("{\\pict")) << out.substr(0, 2000);
    EXPECT_NE(std::string::npos, out.find("\\pngblip")) << out.substr(0, 2000);
    // \picwgoal is in twentieths of a point and \picw in hundredths of a millimetre: 800 / 1440 *
    // 2540 is 1411, and 400 gives 705.6, rounded to 706. The hex digits 89504e47 open a PNG
    // signature.
    EXPECT_NE(std::string::npos, out.find("\\picw1411\\pich706\\picwgoal800\\pichgoal400 89504e47")) << out.substr(0, 4000);
}

// A range from inside a paragraph: a bookmark begun before it writes neither end; the text starts at the range.
TEST(RtfWriter, PartialRangeLeavesOutObjectsBegunBefore) {
    TReadResult r = ReadRtfText("{\\rtf1\\ansi a{\\*\\bkmkstart bm}bc de{\\*\\bkmkend bm}f\\par}");
    ASSERT_TRUE(r.Ok);
    formatstest::TWriterScope writer(ffRtf, WriteRtf);
    TMemory out;
    TDocSavingOptions options;
    options.FormatId = ffRtf;
    options.Target = 1;
    options.Memory = &out;
    // The second number is the character position and the end is exclusive: in "abc def" positions
    // 2 to 6 cover "c de". The bookmark's ends take up no positions.
    options.Range.StartPos = {0, 2, 0, 0};
    options.Range.EndPos = {0, 6, 0, 0};
    ASSERT_EQ(0, r.Doc->Save(options));
    const std::string body = BodyOf(std::string(reinterpret_cast<const char*>(out.Data()), out.Length()));
    EXPECT_EQ(std::string::npos, body.find("bkmk")) << body;
    // The space before "c" ends the control word in front of it. The range stops inside the
    // paragraph, so no \par is written before the final brace.
    EXPECT_NE(std::string::npos, body.find(" c de\r\n}")) << body;
}

namespace {

// A floating picture with a wrap polygon of four points and the given wrap mode and side.
std::string FloatingPictureRtf(int wrapMode, int wrapSide = 0) {
    const std::string fixture = Fixture("PANDOC_PICTURE");
    const size_t at = fixture.find("89504e47");
    // The picture data runs from the PNG signature to the brace that closes its group. If the
    // signature is not found, the shape is built with no data.
    const std::string hex = at == std::string::npos ? std::string() : fixture.substr(at, fixture.find('}', at) - at);
    return "{\\rtf1\\ansi before {\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1900\\shpbottom1100\\shpwr" +
           std::to_string(wrapMode) +
           "\\shpwrk" + std::to_string(wrapSide) +
           "\\shpz3{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pWrapPolygonVertices}"
           "{\\sv 8;4;(0,0);(21600,0);(21600,21600);(0,21600)}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal800"
           "\\pichgoal400 " + hex + "}}}}} after\\par}";
}

}  // namespace

// Tight wrapping keeps its polygon, written closed (8;5, the first point again), read back as the same shape.
TEST(RtfWriter, FloatingPictureWithWrapPolygon) {
    const std::string rtf = FloatingPictureRtf(4);
    TReadResult first = ReadRtfText(rtf);
    ASSERT_TRUE(first.Ok);
    ASSERT_EQ(1, first.Doc->Shapes.Count());
    const std::string out = WriteRtfText(*first.Doc);
    // In the list "8;4" the second number counts the points. Closing the polygon repeats (0,0) at
    // the end, which makes it five.
    EXPECT_NE(std::string::npos, out.find("{\\sv 8;5;(0,0);(21600,0);(21600,21600);(0,21600);(0,0)}")) << out.substr(0, 3000);
    EXPECT_NE(std::string::npos, out.find("{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright1900\\shpbottom1100"))
        << out.substr(0, 3000);
    // The shape read back must have four points again. If the reader kept the repeated point, the
    // polygon would grow with each save.
    ExpectRoundTrip(rtf, "floating picture");
}

// Square wrapping has no use for a polygon: the load drops it, so nothing of it is written.
TEST(RtfWriter, SquareWrappedPictureWritesNoPolygon) {
    const std::string rtf = FloatingPictureRtf(2);
    TReadResult first = ReadRtfText(rtf);
    ASSERT_TRUE(first.Ok);
    ASSERT_EQ(1, first.Doc->Shapes.Count());
    const std::string out = WriteRtfText(*first.Doc);
    EXPECT_EQ(std::string::npos, out.find("pWrapPolygonVertices")) << out.substr(0, 3000);
    EXPECT_NE(std::string::npos, out.find("\\shpwr2")) << out.substr(0, 3000);
    ExpectRoundTrip(rtf, "square-wrapped picture");
}

// The wrap side goes out in RTF's own numbers, which other programs read: both sides 0, left only 1, right only
// 2, the largest side 3; a number RTF does not have reads as both sides.
TEST(RtfWriter, TheWrapSideIsWrittenInRtfsNumbers) {
    // The 7 is the case outside RTF's range: it is read as both sides and so comes out as 0.
    const struct {
        int read, written;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 0}};
    for (const auto& c : cases) {
        TReadResult first = ReadRtfText(FloatingPictureRtf(2, c.read));
        ASSERT_TRUE(first.Ok) << c.read;
        const std::string out = WriteRtfText(*first.Doc);
        // The backslash after the number keeps \shpwrk1 from matching a longer number such as
        // \shpwrk12.
        EXPECT_NE(std::string::npos, out.find("\\shpwrk" + std::to_string(c.written) + "\\"))
            << c.read << ": " << out.substr(0, 1500);
    }
}

TEST(RtfWriter, SymbolResultIsLeftToTheInstruction) {
    const std::string rtf = "{\\rtf1\\ansi a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\"}{\\fldrslt }} b\\par}";
    TReadResult first = ReadRtfText(rtf);
    ASSERT_TRUE(first.Ok);
    const std::string body = BodyOf(WriteRtfText(*first.Doc));
    EXPECT_NE(std::string::npos, body.find("SYMBOL 183")) << body;
    // 183 is b7 in hex, so \'b7 in the body would mean that the symbol was also written as the
    // field's result.
    EXPECT_EQ(std::string::npos, body.find("\\'b7")) << body;
    ExpectRoundTrip(rtf, "symbol");
}

// A symbol font named in another script comes back by its whole name.
TEST(RtfWriter, SymbolFontOfAnyScriptSurvivesTheRoundTrip) {
    const std::wstring font = L"\x0410\x043A\x0430\x0434\x0435\x043C\x0438\x044F \x660E\x671D";
    TReadResult first = ReadRtfText(
        "{\\rtf1\\ansi a{\\field{\\*\\fldinst SYMBOL 183 \\\\f \"\\u1040?\\u1082?\\u1072?\\u1076?"
        "\\u1077?\\u1084?\\u1080?\\u1103? \\u26126?\\u26397?\"}{\\fldrslt }} b\\par}");
    ASSERT_TRUE(first.Ok);
    TReadResult second = ReadRtfText(WriteRtfText(*first.Doc));
    ASSERT_TRUE(second.Ok);
    const TField* symbol = nullptr;
    for (int i = 0; i < second.Doc->Fields.Count(); ++i)
        if (const auto* f = static_cast<const TField*>(second.Doc->Fields[i]); f->Kind == fkField) symbol = f;
    ASSERT_NE(nullptr, symbol);
    // The font is parsed out of the instruction text, so a character lost or replaced anywhere in
    // the quoted name shows up here.
    EXPECT_EQ(font, ParseSymbolInstr(symbol->Instruction).Font);
}

// Other readers know a heading only by its style's outline level: each heading style's definition names its
// level, its paragraphs do not repeat it, and our own reading of the file is unchanged.
TEST(RtfWriter, HeadingStyleDefinitionsNameTheirOutlineLevel) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\stylesheet{Normal;}{\\s1\\sbasedon0\\b\\fs32 heading 1;}{\\s3\\sbasedon0\\i heading 3;}"
        "{\\s5\\sbasedon0\\outlinelevel4 Outlined;}{\\s6\\sbasedon0 Plain;}}"
        "\\s1 Title\\par\\pard\\s3 Section\\par\\pard\\s5 outlined\\par\\pard\\s6 body\\par}";
    const std::string out = Written(rtf);
    auto definition = [&](const std::string& name) {
        // A definition ends with its style name and ";}", so the search finds that end first and
        // then goes back to the nearest "{\s", where the same definition begins.
        const size_t end = out.find(" " + name + ";}");
        if (end == std::string::npos) return std::string("<missing>");
        const size_t begin = out.rfind("{\\s", end);
        return out.substr(begin, end - begin);
    };
    struct Case {
        const char* style;
        const char* level;  // nullptr: no outline level in the definition
    };
    const Case cases[] = {{"heading 1", "\\outlinelevel0"}, {"heading 3", "\\outlinelevel2"},
                          {"Outlined", "\\outlinelevel4"}, {"Plain", nullptr}};
    for (const Case& c : cases) {
        const std::string def = definition(c.style);
        // The style's effective words come before a starred subgroup, if there is one, and the
        // level must stand among them exactly once. Without a subgroup find gives npos and the
        // whole definition is kept.
        const std::string resolved = def.substr(0, def.find("{\\*"));
        if (c.level)
            EXPECT_EQ(1u, Count(resolved, c.level)) << c.style << ": " << def;
        else
            EXPECT_EQ(0u, Count(def, "\\outlinelevel")) << c.style << ": " << def;
    }
    // The paragraphs take their levels from their styles and repeat none.
    EXPECT_EQ(0u, Count(BodyOf(out), "\\outlinelevel")) << BodyOf(out);
    // The heading definitions now carry a level that the source did not state, and reading them
    // must still describe the same document.
    ExpectRoundTrip(rtf, "headings");
}

}  // namespace rtfwritertest
