// The save frame: the output buffer, the used colours, and a failed write that keeps the old file.
#include <gtest/gtest.h>

#include <string>

#include "FormatsTestSupport.h"
#include "document/Doc.h"
#include "document/paragraphs/ContentStream.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"

using namespace formatstest;

namespace {

// Filled by ColorWriter, which clears it first, so a test sees the colours of its latest save. It
// is global because the writer gets nothing but the save context and its return value is the
// result code.
std::vector<int32_t> gColors;
// Set before each save with BulkWriter; the resulting file must have exactly this many bytes.
int32_t gBytes = 0;

uint8_t ColorWriter(TDocSaveContext& ctx) {
    gColors.clear();
    for (int i = 0; i < ctx.UsedColors->Count(); ++i) gColors.push_back(ctx.UsedColors->IntAt(i));
    WriteText(ctx, "written");
    return 0;
}

// Writes gBytes bytes in small pieces, so that the buffer is flushed on the way.
uint8_t BulkWriter(TDocSaveContext& ctx) {
    // The letters cycle, so the output starts with "ABC" and byte 26 is "A" again; a shorter run
    // is a prefix of a longer one.
    for (int32_t i = 0; i < gBytes; ++i) WriteByte(ctx, static_cast<uint8_t>('A' + i % 26));
    return 0;
}

// Covers the whole document as RTF and leaves the target alone: tests that want the bytes in
// memory set Target and Memory themselves, the others write to the document's FileName.
TDocSavingOptions FileOptions(TDoc& doc) {
    TDocSavingOptions options;
    options.FormatId = ffRtf;
    doc.GetWholeRange(options.Range);
    return options;
}

std::string FileText(const std::string& path) {
    TMemory m;
    m.LoadFromFile(path);
    return std::string(reinterpret_cast<const char*>(m.Data()), m.Length());
}

}  // namespace

TEST(SaveFrame, NoColoursGiveATableOfAutomaticOnly) {
    TWriterScope rtf(ffRtf, ColorWriter);
    TDoc doc(true);
    doc.SetUpNewDocument();
    TMemory out;
    TDocSavingOptions options = FileOptions(doc);
    options.Target = 1;
    options.Memory = &out;
    ASSERT_EQ(doc.Save(options), 0);
    // The automatic colour 0xFF000000 heads the list even when the text uses no colour. The cast
    // is needed because the list holds signed 32-bit values.
    EXPECT_EQ(gColors, std::vector<int32_t>{static_cast<int32_t>(0xFF000000u)});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Data()), out.Length()), "written");
}

TEST(SaveFrame, UsedColoursFollowAutomaticOnceEach) {
    TWriterScope rtf(ffRtf, ColorWriter);
    TDoc doc(true);
    doc.SetUpNewDocument();
    TPar* par = doc.GetPar(0);
    par->AppendCharProp(cpColor, 0x0000FF);
    par->AppendText("red");
    par->AppendCharProp(cpHighlight, 0x00FF00);
    par->AppendCharProp(cpColor, 0x0000FF);
    par->AppendText("again");
    TMemory out;
    TDocSavingOptions options = FileOptions(doc);
    options.Target = 1;
    options.Memory = &out;
    ASSERT_EQ(doc.Save(options), 0);
    // Text and highlight colours share one list. 0x0000FF is set twice but listed once, so three
    // character properties give two entries after the automatic one.
    EXPECT_EQ(gColors, (std::vector<int32_t>{static_cast<int32_t>(0xFF000000u), 0x0000FF, 0x00FF00}));
}

TEST(SaveFrame, AFileIsReplacedOnlyByACompleteWrite) {
    TWriterScope rtf(ffRtf, BulkWriter);
    TTempFile file("the old content");
    TDoc doc(true);
    doc.SetUpNewDocument();
    doc.FileName = file.Path();
    doc.SetModified(true);
    gBytes = 200000;
    ASSERT_EQ(doc.Save(FileOptions(doc)), 0);
    const std::string written = FileText(file.Path());
    ASSERT_EQ(written.size(), 200000u);
    EXPECT_EQ(written.substr(0, 3), "ABC");
    EXPECT_FALSE(doc.NeedsSaving());

    // A write error answered with Cancel: result 2, the file as it was, the document still modified.
    doc.SetModified(true);
    // A size other than the first save's 200000, so that the length alone tells the old file from
    // the new one.
    gBytes = 150000;
    {
        TMessageCapture messages(mrCancel);
        // One write fails. The answer Cancel ends the save there, so one message is expected.
        InjectSaveWriteFaults(1);
        EXPECT_EQ(doc.Save(FileOptions(doc)), 2);
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0], "Error writing file \"" + file.Path() + "\".");
    }
    // Compares with the whole content of the first save, so even a partly replaced file would be
    // noticed.
    EXPECT_EQ(FileText(file.Path()), written);
    EXPECT_TRUE(doc.NeedsSaving());

    // Retry after one failure completes the write.
    {
        // The document is still modified from the cancelled save. The single fault is used up by
        // the first attempt, so the retried write succeeds after one message.
        TMessageCapture messages(mrRetry);
        InjectSaveWriteFaults(1);
        EXPECT_EQ(doc.Save(FileOptions(doc)), 0);
        EXPECT_EQ(messages.Texts().size(), 1u);
    }
    EXPECT_EQ(FileText(file.Path()).size(), 150000u);
    // The fault count outlives the scopes above, so it is set back to zero for the tests that run
    // later.
    InjectSaveWriteFaults(0);
}

TEST(SaveFrame, AnItemLargerThanTheBufferGrowsItToAnEvenSize) {
    TDoc doc(true);
    doc.SetUpNewDocument();
    TDocSaveContext ctx(doc, FileOptions(doc));
    // The buffer is reached without the context and so is shared between saves. Setting its size
    // first makes the result independent of what ran before.
    SaveBuffer().SetSize(65536);
    ReserveBuffer(ctx, 70001);
    // 70001 exceeds 65536, so the buffer grows to the request rounded up to an even number, 70002.
    EXPECT_EQ(SaveBuffer().Length(), 70002);
}

TEST(SaveFrame, ACopyLeavesTheDocumentsStateAndAnEncryptedSaveNeedsItsFormat) {
    TWriterScope rtf(ffRtf, ColorWriter);
    TTempFile file("old");
    TDoc doc(true);
    doc.SetUpNewDocument();
    doc.FileName = file.Path();
    // Deliberately not the RTF of the save options, so a copy that took over the format it was
    // written in would show up below.
    doc.FormatId = ffWordXml;
    doc.SetModified(true);
    TDocSavingOptions options = FileOptions(doc);
    options.Flags = dsCopy;
    ASSERT_EQ(doc.Save(options), 0);
    EXPECT_EQ(FileText(file.Path()), "written");
    EXPECT_TRUE(doc.NeedsSaving());
    EXPECT_EQ(doc.FormatId, ffWordXml);

    // Without the encrypted format installed nothing is written in the clear.
    TMessageCapture messages;
    // Built afresh and so without dsCopy: this is an ordinary save, refused with result 2 and one
    // message. The file keeps the text the copy wrote.
    TDocSavingOptions encrypted = FileOptions(doc);
    encrypted.FormatId = ffEncrypted;
    EXPECT_EQ(doc.Save(encrypted), 2);
    EXPECT_EQ(FileText(file.Path()), "written");
    EXPECT_EQ(messages.Texts().size(), 1u);
    EXPECT_TRUE(doc.NeedsSaving());
}

TEST(SaveFrame, AHeaderOfOnlyItsMarkIsEmpty) {
    TDoc doc(true);
    doc.SetUpNewDocument();
    // Builds a header/footer field whose one paragraph runs from the start mark through the text
    // and paragraph end to the end mark. Both marks carry the handle of the same field, which ties
    // the paragraph to it.
    auto header = [&](const char* text) {
        TField* f = doc.CreateField(fkHeaderFooter, 0, L"");
        auto* par = new TPar(&doc);
        par->AppendFieldMark(ckFieldStart, f->Handle());
        par->AppendText(text);
        par->AppendParEnd();
        par->AppendFieldMark(ckFieldEnd, f->Handle());
        doc.AppendPar(par, stHeadersFooters);
        return f;
    };
    TField* empty = header("");
    TField* full = header("Title");
    // The paragraphs were put in by hand, so the fields are indexed again before anything asks for
    // their content.
    doc.ReindexFields();
    EXPECT_TRUE(IsEmptyHeaderFooter(doc, empty));
    EXPECT_FALSE(IsEmptyHeaderFooter(doc, full));
    // A missing field does not count as an empty one.
    EXPECT_FALSE(IsEmptyHeaderFooter(doc, nullptr));
}
