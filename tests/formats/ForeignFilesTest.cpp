// Files no reader takes: refused with a message naming what they are, never opened as text of their bytes; and
// the containers the readers do take although they look unusual (a tail after the last sector, Word 95's magic,
// macro-enabled packages).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocCraft.h"
#include "DocWriterSupport.h"
#include "DocxReaderSupport.h"
#include "FormatsTestSupport.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/doc/DocReader.h"
#include "foundation/ZipBuilder.h"

using namespace formatstest;

namespace {

// Takes any input and puts the same words into the document, so an open succeeds whenever
// detection hands the file to the plain text reader, whatever its bytes are.
bool ReadAsText(TDocOpenContext& ctx) {
    ctx.CurPar->AppendText("as text");
    ctx.CurPar->AppendParEnd();
    return true;
}

// Builds the archive in memory, with the entries in the order given.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    TZipBuilder zip;
    for (const auto& [name, content] : entries) zip.Deflated(name, content);
    return zip.Build();
}

// Fills the head up to a size at which a file is more than its signature. The filler is a control
// byte, so a file whose signature is missed does not look like text. A head longer than the size
// would be cut.
std::string Padded(std::string head, size_t size = 700) {
    head.resize(size, '\x01');
    return head;
}

// Words each after a two-byte length, the way many older formats keep their text runs.
std::string Records() {
    std::string bytes;
    for (int i = 0; i < 40; ++i) {
        const std::string word = i % 2 ? "Record" : "text";
        // The length goes low byte first: 4 and 0 before "text", 6 and 0 before "Record". The 40
        // words make 280 bytes, 80 of them lengths.
        bytes += static_cast<char>(word.size());
        bytes += '\0';
        bytes += word;
    }
    return bytes;
}

// Text of `size` bytes with `count` bell characters spread through it.
std::string Sprinkled(size_t count, size_t size) {
    std::string text;
    while (text.size() < size) text += "plain words ";
    // The loop adds twelve characters at a time and may overshoot, so the text is cut to the exact
    // size on which the share of control bytes depends.
    text.resize(size);
    // Spreads the bells evenly from the first byte on: 15 in 100 bytes fall at 0, 6, 13, 20 and so
    // on. No two share a place as long as count is not above size.
    for (size_t i = 0; i < count; ++i) text[i * size / count] = '\x07';
    return text;
}

}  // namespace

TEST(ForeignFiles, KnownBinariesAreRefusedWithTheirNameAndTextStillOpens) {
    TReaderScope plain(ffPlainText, ReadAsText);
    // The real Word reader, since some rows get as far as looking into a compound file, while text
    // needs only a reader that accepts it.
    TReaderScope word(ffWord, ReadDoc);
    std::string word1(4, '\0'), word2(4, '\0');
    // The first 1000 bytes keep the compound file's signature but lose most of its sectors, so it
    // is known for what it is and yet cannot be read.
    const std::string cutCompound = doccraft::CompoundFile({{L"Other", std::string(5000, 'x')}}).substr(0, 1000);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;  // after the file's name; nil: opened as text
    } cases[] = {
        {"Word 1.0", Padded(std::string("\x9B\xA5\x21\x00", 4)), " is a Word 1.0 document, which Velmoran cannot open."},
        {"Word 2.0", Padded(std::string("\xDB\xA5\x2D\x00", 4)), " is a Word 2.0 document, which Velmoran cannot open."},
        {"WordPerfect", Padded("\xFFWPC\x6E\x0F"), " is a WordPerfect document, which Velmoran cannot open."},
        {"PDF", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n", " is a PDF document, which Velmoran cannot open."},
        {"PNG", Padded("\x89PNG\r\n\x1A\n"), " is a picture, which Velmoran cannot open."},
        {"gzip", Padded("\x1F\x8B\x08"), " is a compressed archive, which Velmoran cannot open."},
        {"encrypted package", doccraft::CompoundFile({{L"EncryptionInfo", std::string(600, 'i')},
                                                      {L"EncryptedPackage", std::string(5000, 'e')}}),
         " is encrypted with a password in a format Velmoran cannot open."},
        {"Excel", doccraft::CompoundFile({{L"Workbook", std::string(5000, 'w')}}),
         " is an Excel workbook, which Velmoran cannot open."},
        {"other compound file", doccraft::CompoundFile({{L"Other", std::string(5000, 'x')}}),
         " is a compound file of another program, which Velmoran cannot open."},
        {"Word stream of no version", doccraft::CompoundFile({{L"WordDocument", std::string(5000, '\x12')}}),
         " is damaged."},
        {"compound file cut short", cutCompound, " is damaged."},
        {"ZIP archive", Zip({{"notes.txt", "hello"}}), " is a ZIP archive, which Velmoran cannot open."},
        {"spreadsheet package",
         Zip({{"[Content_Types].xml",
               "<Types><Override ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet."
               "main+xml\"/></Types>"}}),
         " is an Excel workbook, which Velmoran cannot open."},
        {"OpenDocument spreadsheet", Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}),
         " is an OpenDocument spreadsheet, which Velmoran cannot open."},
        {"package without its main part", Zip({{"[Content_Types].xml", "<Types>wordprocessingml</Types>"}}),
         " is damaged."},
        {"ZIP signature and garbage", Padded("PK\x03\x04"), " is damaged."},
        // No signature: a format of counted records shows control bytes no text holds.
        {"records with length prefixes", Records(), " is a file of another program, which Velmoran cannot open."},
        // Text that happens to start like a signature's first letters is text.
        {"plain text", "Plain words\r\nand more\r\n", nullptr},
        {"MZ text", "MZ is the start of this line\r\n", nullptr},
        {"PK text", "PK means something else\r\n", nullptr},
        {"UTF-16 text", std::string("\xFF\xFEh\0i\0", 6), nullptr},
        {"text padded with zero bytes", "Saved before the crash\r\n" + std::string(400, '\0'), nullptr},
        {"escape sequences, page breaks and an end mark",
         "\x1B[1mBold\x1B[0m line\r\n\fNext page\r\n\vmore\t\tcolumns\r\n\x1A", nullptr},
        {"a few stray control bytes", Sprinkled(15, 100), nullptr},
        {"control bytes fewer than one in twenty", Sprinkled(40, 850), nullptr},
    };
    // The last two rows mark both sides of the control byte limit. 15 bells in 100 bytes are a
    // large share but a small number; 40 in 850 are many, yet fewer than one in twenty, which
    // would be 42.5. Either is enough to count as text.
    for (const Case& c : cases) {
        TTempFile file(c.bytes, ".doc");
        TMessageCapture messages(mrOK);
        TDoc doc(true);
        TDocOpeningOptions options;
        options.FileName = file.Path();
        options.FormatId = kFormatDetect;
        const bool opened = doc.Open(options);
        // Closes the document's hold on the file before the temporary file goes at the end of the
        // round.
        doc.CloseFile();
        if (!c.message) {
            EXPECT_TRUE(opened) << c.what;
            // Open writes the format it settled on back into the options, so the text rows prove
            // which reader was chosen and not just that one was.
            EXPECT_EQ(options.FormatId, ffPlainText) << c.what;
            EXPECT_TRUE(messages.Texts().empty()) << c.what;
            continue;
        }
        EXPECT_FALSE(opened) << c.what;
        // A refusal has a format value of its own, which tells it from a file whose reader was
        // found but failed.
        EXPECT_EQ(options.FormatId, kFormatRefused) << c.what;
        // Exactly one box: a refusal must not be followed by a general message about failed
        // loading. It stops here because the next line reads the first entry.
        ASSERT_EQ(messages.Texts().size(), 1u) << c.what;
        EXPECT_EQ(messages.Texts()[0], "File \"" + file.Path() + "\"" + c.message) << c.what;
    }
}

// Named as Word, a WordPerfect file asks whether to detect; No refuses it without a second message, Yes names it.
TEST(ForeignFiles, TheNameComesOnlyWhenDetectionRefuses) {
    TReaderScope plain(ffPlainText, ReadAsText);
    TTempFile file(Padded("\xFFWPC\x6E\x0F"), ".doc");
    // The same answer goes to every box. With No the only message is the question whether to
    // detect; with Yes the question is followed by the refusal, which is then the second text.
    for (int answer : {mrNo, mrYes}) {
        TMessageCapture messages(answer);
        TDoc doc(true);
        TDocOpeningOptions options;
        options.FileName = file.Path();
        options.FormatId = ffWord;
        EXPECT_FALSE(doc.Open(options));
        ASSERT_EQ(messages.Texts().size(), answer == mrNo ? 1u : 2u);
        if (answer == mrYes)
            EXPECT_EQ(messages.Texts()[1], "File \"" + file.Path() + "\" is a WordPerfect document, which Velmoran "
                                           "cannot open.");
    }
    // A memory block is refused without a box.
    const std::string bytes = Padded("%PDF-1.7");
    // A new capture, so the boxes of the loop above do not count here.
    TMessageCapture messages(mrOK);
    // Goes in as memory with the format left to detection. There is no file name a message could
    // give, and the caller learns of the refusal from the result alone.
    const rtftest::TReadResult r = rtftest::OpenThroughFrame(bytes, kFormatDetect, nullptr);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(messages.Texts().empty());
}

// Compound files whose size is not a whole number of sectors, and one whose Word stream starts
// with 0xA699, must still be detected and read by the real Word reader.
TEST(ForeignFiles, WordFilesWithATailOrWord95sMagicOpenAsWord) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"one byte after the last sector", doccraft::Word6("Tail kept\r") + "x"},
        {"a partial sector after the last", doccraft::Word6("Tail kept\r") + std::string(300, '\0')},
        {"Word 95 magic", doccraft::Word6("Tail kept\r", 0x300, 0xA699, 104)},
    };
    for (const Case& c : cases) {
        TTempFile file(c.bytes, ".doc");
        // No plain text reader is set up here, so a file that detection failed to see as Word
        // could not pass by way of the text.
        TReaderScope word(ffWord, ReadDoc);
        TMessageCapture messages(mrOK);
        TDoc doc(true);
        TDocOpeningOptions options;
        options.FileName = file.Path();
        options.FormatId = kFormatDetect;
        ASSERT_TRUE(doc.Open(options)) << c.what;
        doc.CloseFile();
        EXPECT_EQ(options.FormatId, ffWord) << c.what;
        // MainText shows the end of a paragraph as "|", so this is one paragraph with nothing of
        // the tail in it.
        EXPECT_EQ(rtftest::MainText(doc), "Tail kept|") << c.what;
        EXPECT_TRUE(messages.Texts().empty()) << c.what;
    }
    // LibreOffice's file with a tail reads as the file without it.
    const std::string lo = ResourceBytes("LO_TEXT", "DOCFIX");
    // The same bytes with and without four more at the end. Both must load, and they are compared
    // with each other, so the test needs no copy of the text.
    const std::unique_ptr<TDoc> whole = docwrite::ReadDocBytes(lo), tailed = docwrite::ReadDocBytes(lo + "tail");
    ASSERT_TRUE(whole && tailed);
    EXPECT_EQ(rtftest::MainText(*whole), rtftest::MainText(*tailed));
}

TEST(ForeignFiles, MacroEnabledPackagesOpenAsDocumentsAndSaySoOnce) {
    using namespace docxtest;
    // Two paragraphs, so that the check of the text also shows that reading goes on after the
    // first.
    const std::string body = Document("<w:p><w:r><w:t>Macro text</w:t></w:r></w:p><w:p><w:r><w:t>Two</w:t></w:r></w:p>");
    struct Case {
        const char* type;
        bool project;  // the package holds the macros' part
        bool told;
    } cases[] = {
        {"application/vnd.ms-word.document.macroEnabled.main+xml", true, true},
        {"application/vnd.ms-word.template.macroEnabledTemplate.main+xml", true, true},
        {"application/vnd.ms-word.document.macroEnabled.main+xml", false, false},  // nothing to lose
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml", false, false},
    };
    for (const Case& c : cases) {
        // The list of types names the macros' part in every case, even where the package doesn't
        // hold it. The third row therefore proves that the message depends on the part being
        // there, not on its being listed or on the main part's type.
        const std::string types =
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Override PartName=\"/word/document.xml\" ContentType=\"" + std::string(c.type) + "\"/>"
            "<Override PartName=\"/word/vbaProject.bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
            "</Types>";
        std::map<std::string, std::string> parts = {{"[Content_Types].xml", types}, {"word/document.xml", body}};
        // The part's content is filler, not a real project: its presence alone has to bring the
        // message.
        if (c.project) parts["word/vbaProject.bin"] = std::string(64, '\x01');
        const std::string package = Package(parts);
        std::vector<std::string> messages;
        const rtftest::TReadResult r = OpenDocx(package, true, &messages);
        ASSERT_TRUE(r.Ok) << c.type;
        // Templates and macro-enabled files all count as the one Word XML format.
        EXPECT_EQ(r.Doc->FormatId, ffWordXml) << c.type;
        EXPECT_EQ(StoryText(*r.Doc, stMain), "Macro text|Two|") << c.type;
        // One message at most for a package, and none where no macros would be lost.
        ASSERT_EQ(messages.size(), c.told ? 1u : 0u) << c.type;
        if (c.told) EXPECT_NE(messages[0].find("contains macros"), std::string::npos) << messages[0];
    }
}
