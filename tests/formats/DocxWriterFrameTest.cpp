// The Word Open XML writer's frame: ranges and selections, document properties, repeated saves, and saves that
// fail at every step of the replacement without touching the file the user had.
#include <gtest/gtest.h>

#include "DocxWriterSupport.h"
#include "SaveCommandsSupport.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "formats/DocSave.h"
#include "formats/docx/DocxWriterInternal.h"
#include "foundation/xml/Xml.h"
#include "foundation/files/Files.h"
#include "foundation/streams/SafeFileStream.h"

using namespace docxtest;
using namespace docxwtest;
using namespace savetest;

namespace {

// Each paragraph's text carries its own number, so the paragraphs of a body differ, and a lost or
// repeated one shows when story texts are compared.
std::string Pars(int n) {
    std::string body;
    for (int i = 0; i < n; ++i) body += "<w:p><w:r><w:t>Paragraph " + std::to_string(i) + " of the test.</w:t></w:r></w:p>";
    return body;
}

// Saves the whole main text through TDoc::Save, not by calling the writer, so the replacement of
// the file and the messages of a failure are part of what is tested. WriteDocx is registered for
// the format only while this call runs. The tests take 0 as success and 2 as a save that failed
// and whose message was answered with Cancel.
uint8_t SaveToFile(TDoc& doc) {
    formatstest::TWriterScope writer(ffWordXml, WriteDocx);
    TDocSavingOptions options;
    options.FormatId = ffWordXml;
    doc.GetMainTextRange(options.Range);
    return doc.Save(options);
}

}  // namespace

TEST(DocxWriterFrame, RangesDecideTheClosingParagraphAndSectionProperties) {
    const struct {
        bool selection;
        int32_t endPar, endChar;  // -1: the paragraph's full length
        int paragraphs;           // w:p written
        bool sectPr;
    } cases[] = {
        {false, 2, -1, 3, true},  // the whole text
        {false, 1, -1, 2, false}, // stops inside the section
        {false, 2, 4, 3, false},  // stops inside the last paragraph
        {true, 1, -1, 3, false},  // a selection ending at a paragraph end: one empty paragraph more
        {true, 1, 4, 2, false},
    };
    for (const auto& c : cases) {
        rtftest::TReadResult r = OpenBody(Pars(3));
        ASSERT_TRUE(r.Ok);
        TDoc& doc = *r.Doc;
        // The range starts as the whole main text and only its end is moved, so each case begins
        // at the start of the document.
        TDocRangeRec range{};
        doc.GetMainTextRange(range);
        range.EndPos.ParIndex = c.endPar;
        // A CharIndex equal to the character count stands after the last character, so -1 in the
        // table means the paragraph is taken whole. The count is that of the paragraph the range
        // ends in, not of the last one in the document.
        range.EndPos.CharIndex = c.endChar < 0 ? doc.GetPar(c.endPar)->GetCharCount() : c.endChar;
        // The flag makes the writer treat the range as a selection. It is set around the one write
        // only and cleared before anything is checked.
        doc.SetStateFlag(53, c.selection);
        const std::string zip = WritePackage(doc, 0, &range);
        doc.SetStateFlag(53, false);
        const std::string body = Unpack(zip)["word/document.xml"];
        SCOPED_TRACE(std::to_string(c.endPar) + " " + std::to_string(c.endChar) + " " + std::to_string(c.selection));
        // An empty paragraph may be written as a single closed element, so both forms are counted.
        // For the fourth case paragraphs 0 and 1 are taken whole and an empty one follows them,
        // which makes 3; ending at character 4 of paragraph 1 gives just the 2.
        EXPECT_EQ(Count(body, "<w:p>") + Count(body, "<w:p/>"), c.paragraphs) << body;
        // The properties of the last section stand straight after the last paragraph, and only a
        // range that reaches the end of the whole text may carry them.
        EXPECT_EQ(body.find("</w:p><w:sectPr>") != std::string::npos, c.sectPr) << body;
        const std::string app = Unpack(zip)["docProps/app.xml"];
        EXPECT_EQ(app.find("vmq:tblSelType") != std::string::npos, c.selection) << app;
    }
}

TEST(DocxWriterFrame, CoreAndExtendedPropertiesByTheirConditions) {
    const struct {
        const wchar_t* author;
        // Dates are day numbers with the time as a fraction: 45000.5 is noon on 15 March 2023, as
        // the second case expects in the written text. Zero means there is no date, and then
        // neither element is written. A modified date appears only where it differs from the
        // created one.
        double created, revised;
        std::vector<const char*> present, absent;
    } cases[] = {
        {L"", 45000.5, 45001.5, {"dcterms:modified"}, {"dc:creator", "cp:lastModifiedBy"}},
        {L"Ann", 45000.5, 45000.5, {"<dc:creator>Ann</dc:creator>", "xsi:type=\"dcterms:W3CDTF\">2023-03-15T12:00:00Z<"},
         {"dcterms:modified"}},
        {L"Ann", 0, 0, {"<cp:lastModifiedBy>"}, {"dcterms:created", "dcterms:modified"}},
    };
    for (const auto& c : cases) {
        rtftest::TReadResult r = OpenBody(Pars(1));
        ASSERT_TRUE(r.Ok);
        TDoc& doc = *r.Doc;
        doc.DocProps.Author = c.author;
        doc.DocProps.Auto.Created = c.created;
        doc.DocProps.Auto.Revised = c.revised;
        // The caret is put at the default position, and with dsCopy as the flags the extended
        // properties must then have no caret entry.
        doc.CaretPos = TDocPosRec{};
        const TPackage p = Unpack(WritePackage(doc, dsCopy));
        const std::string& core = p["docProps/core.xml"];
        for (const char* s : c.present) EXPECT_NE(core.find(s), std::string::npos) << s << "\n" << core;
        for (const char* s : c.absent) EXPECT_EQ(core.find(s), std::string::npos) << s << "\n" << core;
        EXPECT_EQ(p["docProps/app.xml"].find("vmq:caretPos"), std::string::npos);
    }
}

TEST(DocxWriterFrame, TwoSavesInARowKeepTheFileHeldAndReadable) {
    TDocFile file("an older version", ".docx");
    rtftest::TReadResult r = OpenBody(Pars(4));
    ASSERT_TRUE(r.Ok);
    TDoc& doc = *r.Doc;
    doc.FileName = file.Path();
    // The document holds its file open for reading and writing and lets others only read, so the
    // save has to replace a file that its own document is holding.
    doc.FileHandle = OpenFileSequential(file.Path(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    // The second round starts from the handle the first save left behind. It would fail if the
    // first had left the document without its file or with a handle that blocks the next
    // replacement.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(SaveToFile(doc), 0) << k;
        EXPECT_NE(doc.FileHandle, nullptr) << k;
    }
    doc.CloseFile();
    rtftest::TReadResult back = ReadBack(FileBytes(file.Path()));
    ASSERT_TRUE(back.Ok);
    EXPECT_EQ(StoryText(*back.Doc, stMain), StoryText(doc, stMain));
}

TEST(DocxWriterFrame, EveryFailedStepLeavesTheOldFileAsItWas) {
    TDocFile file("the only copy", ".docx");
    rtftest::TReadResult r = OpenBody(Pars(200));
    ASSERT_TRUE(r.Ok);
    TDoc& doc = *r.Doc;
    doc.FileName = file.Path();
    doc.FileHandle = OpenFileSequential(file.Path(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    // An occurrence of 0 asks for no fault, since occurrences are counted from 1. The save that
    // follows therefore runs to its end, and its steps can be counted.
    InjectSafeFileFault(sfsCreate, 0);
    {
        // The counting save goes to a file of its own, because it succeeds and would otherwise
        // overwrite the text that the failing saves must leave alone. The handle on the real file
        // is closed first; the name is put back after the save and the file opened again below.
        TDocFile probe("-", ".docx");
        TDoc& d = doc;
        const std::string saved = d.FileName;
        d.FileName = probe.Path();
        d.CloseFile();
        ASSERT_EQ(SaveToFile(d), 0);
        d.FileName = saved;
    }
    // The array is indexed by the step's enum value, here and in the cast inside the loop, so its
    // order and that of the names must follow the enum: create, write, flush, replace.
    const int counts[4] = {SafeFileStepCount(sfsCreate), SafeFileStepCount(sfsWrite), SafeFileStepCount(sfsFlush),
                           SafeFileStepCount(sfsReplace)};
    // With no write counted the inner loop for that step would not run at all, and the test would
    // pass without having tried it.
    ASSERT_GE(counts[sfsWrite], 1);
    doc.FileHandle = OpenFileSequential(file.Path(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    const char* const names[4] = {"create", "write", "flush", "replace"};
    // Every occurrence of every step fails once. If the counting save made three writes, for
    // example, three saves follow that fail at the first, the second and the third write.
    for (int step = 0; step < 4; ++step)
        for (int k = 1; k <= counts[step]; ++k) {
            SCOPED_TRACE(std::string(names[step]) + " " + std::to_string(k));
            // The mark is set anew before each save, so finding it still set afterwards says
            // something about this save and not about an earlier one.
            doc.SetModified(true);
            formatstest::TMessageCapture answers(mrCancel);
            InjectSafeFileFault(static_cast<TSafeFileStep>(step), k);
            EXPECT_EQ(SaveToFile(doc), 2);
            // The fault is taken away before the checks, so the good save after the loops runs
            // with none set.
            InjectSafeFileFault(sfsCreate, 0);
            EXPECT_EQ(FileBytes(file.Path()), "the only copy");
            EXPECT_FALSE(answers.Texts().empty());
            EXPECT_TRUE(doc.Modified);
            // The document must hold its file again after a failure, since the next round and the
            // user's next save start from that state.
            EXPECT_NE(doc.FileHandle, nullptr);
        }
    // The same document must still save after all those failures, which shows that none of them
    // left it in a state that blocks a later save.
    doc.SetModified(true);
    EXPECT_EQ(SaveToFile(doc), 0);
    EXPECT_FALSE(doc.Modified);
    doc.CloseFile();
    EXPECT_TRUE(ReadBack(FileBytes(file.Path())).Ok);
}

TEST(DocxWriterFrame, ALockedTargetIsReportedAndKept) {
    TDocFile file("locked by another program", ".docx");
    rtftest::TReadResult r = OpenBody(Pars(3));
    ASSERT_TRUE(r.Ok);
    TDoc& doc = *r.Doc;
    doc.FileName = file.Path();
    doc.SetModified(true);
    // A share mode of 0 refuses every other open of the file until the handle is closed. The lock
    // must therefore be released before the bytes are read back below.
    HANDLE lock = CreateFileA(file.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    formatstest::TMessageCapture answers(mrCancel);
    EXPECT_EQ(SaveToFile(doc), 2);
    CloseHandle(lock);
    EXPECT_EQ(FileBytes(file.Path()), "locked by another program");
    ASSERT_FALSE(answers.Texts().empty());
    EXPECT_NE(answers.Texts()[0].find(file.Path()), std::string::npos) << answers.Texts()[0];
    EXPECT_TRUE(doc.Modified);
}

// A picture whose file is gone by the time the package is zipped (the document holds its pictures' files open,
// so this is the zip step's own check): the save says which file it could not open, makes no package, and the
// file the user had stays as it was.
namespace {
// The path the writer below spoiled. The writer is handed over as a plain function, so it passes
// the path to the test through this variable; the test clears it before the save.
std::string gVanished;
// A writer that runs the steps itself so that it can step in between them: Build collects the
// pictures' source paths, then the paths are changed, then Package tries to open them.
uint8_t SaveWithVanishedPicture(TDocSaveContext& ctx) {
    TXMLAttributesScope attributes;
    TDocxWriteState state(ctx);
    state.DeflateMain = true;
    state.Build();
    // Entries without a source path are left alone. The path is changed in the entry itself and
    // then copied out; with several pictures the last one's would remain, but this test has one.
    for (TDocxWriteState::TMedia& m : state.Media)
        if (!m.Source.empty()) gVanished = m.Source += ".gone";
    const bool ok = state.Package(ctx.Doc->FileName);
    // A failed package must have reported its source already, otherwise the user would see a
    // failed save without the name of the file that caused it.
    EXPECT_TRUE(ok || state.SourceReported);
    return ok ? 0 : 2;
}
}  // namespace

TEST(DocxWriterFrame, APictureWhoseFileVanishedFailsClearlyAndKeepsTheOldFile) {
    const std::string drawing =
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"457200\" cy=\"457200\"/><a:graphic><a:graphicData><pic:pic>"
        "<pic:blipFill><a:blip r:embed=\"rIdP\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
        "</w:drawing></w:r>";
    rtftest::TReadResult r = OpenBody(Pars(3) + "<w:p>" + drawing + "</w:p>" + Pars(2),
                                      {{"word/media/a.png", WhitePng()},
                                       {"word/_rels/document.xml.rels", Rels(Rel("rIdP", "image", "media/a.png"))}});
    ASSERT_TRUE(r.Ok);
    TDoc& doc = *r.Doc;
    ASSERT_EQ(doc.Shapes.Count(), 1);
    TDocGraphic& picture = *static_cast<TShape*>(doc.Shapes[0])->Picture;
    ASSERT_TRUE(picture.HasFile());
    const std::string kept = FileBytes(picture.GetFileName());
    TDocFile file("-", ".docx");
    doc.FileName = file.Path();
    // This save sets the baseline: it proves the picture is written when its file is there, and
    // gives the bytes that the failing save must leave untouched.
    ASSERT_EQ(SaveToFile(doc), 0);  // the first save has its picture
    const std::string before = FileBytes(file.Path());
    ASSERT_TRUE(Unpack(before)["word/media/image1.png"] == kept);

    // Cleared here so that a path found in it later proves the substitute writer really ran and
    // found a picture to spoil.
    gVanished.clear();
    {
        // SaveToFile cannot be used in this block, because it registers WriteDocx itself. The same
        // save is therefore spelled out with the other writer.
        formatstest::TWriterScope writer(ffWordXml, SaveWithVanishedPicture);
        formatstest::TMessageCapture answers(mrCancel);
        TDocSavingOptions options;
        options.FormatId = ffWordXml;
        doc.GetMainTextRange(options.Range);
        doc.SetModified(true);
        EXPECT_EQ(doc.Save(options), 2);
        ASSERT_FALSE(gVanished.empty());
        ASSERT_EQ(answers.Texts().size(), 1u);  // one message, naming the file
        EXPECT_NE(answers.Texts()[0].find("Cannot open file"), std::string::npos) << answers.Texts()[0];
        EXPECT_NE(answers.Texts()[0].find(gVanished), std::string::npos) << answers.Texts()[0];
    }
    EXPECT_TRUE(FileBytes(file.Path()) == before);
    EXPECT_TRUE(doc.Modified);

    // With the file there the save goes through and the package is whole.
    EXPECT_EQ(SaveToFile(doc), 0);
    EXPECT_FALSE(doc.Modified);
    doc.CloseFile();
    EXPECT_TRUE(Unpack(FileBytes(file.Path()))["word/media/image1.png"] == kept);
    EXPECT_TRUE(ReadBack(FileBytes(file.Path())).Ok);
}
