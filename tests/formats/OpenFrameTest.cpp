// The open frame: block fills of the read buffer, the reader table, detection from the first block.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FormatsTestSupport.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/FormatDetection.h"
#include "layout/view/DocView.h"

using namespace formatstest;

namespace {

// Tests set this to 1 before an open, because the first block is already in the buffer when the
// reader starts; the reader adds only the fills it asks for.
int gFills = 0;
std::string gRead;
bool gReaderCalled = false;

// Reads every byte through the buffer, counting the fills the probing one included.
bool CountingReader(TDocOpenContext& ctx) {
    gReaderCalled = true;
    for (;;) {
        gRead.append(reinterpret_cast<const char*>(ctx.Input.Cur), ctx.Input.End - ctx.Input.Cur);
        // The whole block is marked as consumed before the next fill. AtEnd is tested after the
        // append, so the bytes of the last block are collected too.
        ctx.Input.Cur = ctx.Input.End;
        if (ctx.Input.AtEnd) break;
        FillBuffer(ctx);
        ++gFills;
    }
    // One finished paragraph is added whatever the input, so even a file of zero bytes gives a
    // document with content.
    ctx.CurPar->AppendText("x");
    ctx.CurPar->AppendParEnd();
    return true;
}

// The options are copied out after Open because Open writes to them: the tests read back the
// detected format, or kFormatRefused. They are copied on failure as well.
bool OpenFile(TDoc& doc, const std::string& path, int32_t id, TDocOpeningOptions* out = nullptr) {
    TDocOpeningOptions options;
    options.FileName = path;
    options.FormatId = id;
    bool ok = doc.Open(options);
    if (out) *out = options;
    return ok;
}

// Counts the temporary copies now in the temp folder. FindFirstFileA already delivers the first
// match, hence the do loop; with no match it returns INVALID_HANDLE_VALUE and the count stays 0.
int TempCopies() {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((GetTempFolder() + "~Vrq*.tmp").c_str(), &data);
    int n = 0;
    if (find != INVALID_HANDLE_VALUE) {
        do ++n;
        while (FindNextFileA(find, &data));
        FindClose(find);
    }
    return n;
}

// The pattern repeats every 26 bytes, and 65536 leaves a remainder of 16 when divided by 26. A
// block that is lost or read twice therefore shifts the letters and shows in the comparison.
std::string Bytes(size_t n) {
    std::string s(n, 'a');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

}  // namespace

TEST(OpenFrame, FillsAreBlocksOf64KWithTheLastOneWhole) {
    TReaderScope plain(ffPlainText, CountingReader);
    TMessageCapture messages;
    struct Case {
        size_t size;
        int fills;
    } cases[] = {{0, 1}, {100, 1}, {65568, 1}, {65569, 2}, {65536 * 2 + 40, 3}, {300000, 5}};
    // The last fill may exceed 64K by up to 32 bytes: 65568 is 65536 + 32 and comes in one fill,
    // one byte more needs two. For 131112 bytes, 65576 remain after the first block, too many for
    // a last fill, so a second block and then 40 bytes follow, three fills in all.
    for (const Case& c : cases) {
        const std::string data = Bytes(c.size);
        TTempFile file(data);
        TDoc doc(true);
        gFills = 1;  // the probing fill
        gRead.clear();
        TDocOpeningOptions options;
        ASSERT_TRUE(OpenFile(doc, file.Path(), ffPlainText, &options)) << c.size;
        EXPECT_EQ(gFills, c.fills) << c.size;
        EXPECT_EQ(gRead, data) << c.size;
        EXPECT_EQ(doc.LoadedFileSize, static_cast<int32_t>(c.size));
    }
    EXPECT_TRUE(messages.Texts().empty());
}

// As a file, 70,000 bytes would take two fills. From memory the reader gets them all at once, so
// the count stays at the 1 set beforehand.
TEST(OpenFrame, AMemorySourceIsNeitherRefilledNorTested) {
    TReaderScope plain(ffPlainText, CountingReader);
    const std::string data = Bytes(70000);
    TDoc doc(true);
    gFills = 1;
    gRead.clear();
    TDocOpeningOptions options;
    options.Source = 1;
    options.Memory = reinterpret_cast<const uint8_t*>(data.data());
    options.MemoryLength = static_cast<int32_t>(data.size());
    options.FormatId = ffPlainText;
    ASSERT_TRUE(doc.Open(options));
    EXPECT_EQ(gFills, 1);
    EXPECT_EQ(gRead, data);
}

TEST(OpenFrame, AnIdWithoutAReaderFailsWithTheMessage) {
    // A null reader leaves the format's entry empty while the scope lives. The file is valid RTF,
    // so the failure comes from the missing reader and not from the content.
    TReaderScope rtf(ffRtf, nullptr);
    TMessageCapture messages;
    TTempFile file("{\\rtf1 hello}");
    TDoc doc(true);
    EXPECT_FALSE(OpenFile(doc, file.Path(), ffRtf));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Error opening document \"" + file.Path() + "\".");
    // A failed open must not keep the file held.
    EXPECT_EQ(doc.FileHandle, nullptr);
}

TEST(OpenFrame, DetectionOfRtfNeedsSixBytes) {
    TReaderScope rtf(ffRtf, CountingReader);
    TReaderScope plain(ffPlainText, CountingReader);
    struct Case {
        const char* bytes;
        int32_t id;
    } cases[] = {{"{\\rtf", ffPlainText}, {"{\\rtf1", ffRtf}, {"{\\rtx1 ", ffPlainText}, {"", ffPlainText}};
    // The five bytes "{\rtf" fall through to plain text, and a sixth byte makes them RTF. An empty
    // file is plain text too, and the detected id must reach both the options and the document.
    for (const Case& c : cases) {
        TTempFile file(c.bytes);
        TDoc doc(true);
        TDocOpeningOptions options;
        ASSERT_TRUE(OpenFile(doc, file.Path(), kFormatDetect, &options)) << c.bytes;
        EXPECT_EQ(options.FormatId, c.id) << c.bytes;
        EXPECT_EQ(doc.FormatId, c.id) << c.bytes;
    }
}

TEST(OpenFrame, WrongFormatAsksAndQuietRefusalDoesNot) {
    TReaderScope rtf(ffRtf, CountingReader);
    TReaderScope plain(ffPlainText, CountingReader);
    TTempFile file("plain words");
    {
        // Answering No gives up: the open fails and the options carry kFormatRefused, so a caller
        // can tell a refusal from another error.
        TMessageCapture messages(mrNo);
        TDoc doc(true);
        TDocOpeningOptions options;
        EXPECT_FALSE(OpenFile(doc, file.Path(), ffRtf, &options));
        EXPECT_EQ(options.FormatId, kFormatRefused);
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0], "File \"" + file.Path() +
                                           "\" is not a valid file in format \"Rich Text Format\". Attempt to detect "
                                           "real format of the file?");
    }
    {
        // Answering Yes starts detection, which finds plain text and opens the file with that
        // reader.
        TMessageCapture messages(mrYes);
        TDoc doc(true);
        TDocOpeningOptions options;
        EXPECT_TRUE(OpenFile(doc, file.Path(), ffRtf, &options));
        EXPECT_EQ(options.FormatId, ffPlainText);
    }
    {
        TMessageCapture messages(mrYes);
        TDoc doc(true);
        // Flag 110 suppresses the question. The prepared answer is Yes, so a question asked in
        // spite of the flag would let the open succeed and fail this test.
        doc.SetStateFlag(110, true);
        EXPECT_FALSE(OpenFile(doc, file.Path(), ffRtf));
        EXPECT_TRUE(messages.Texts().empty());
    }
}

TEST(OpenFrame, AMissingFileOffersRetryAndCancelGivesUp) {
    // Cancel must end the attempt after one message; a retry would add a second one to the list.
    TMessageCapture messages(mrCancel);
    TDoc doc(true);
    const std::string path = GetUniqueTempFileName(".rtf");
    EXPECT_FALSE(OpenFile(doc, path, ffRtf));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Cannot open file \"" + path + "\".");
}

TEST(OpenFrame, TheFileStaysHeldShareReadAfterALoad) {
    TReaderScope plain(ffPlainText, CountingReader);
    TTempFile file("some text");
    // Held by pointer so that the document can be destroyed in the middle of the test, while the
    // file is still there to be deleted.
    auto doc = std::make_unique<TDoc>(true);
    ASSERT_TRUE(OpenFile(*doc, file.Path(), ffPlainText));
    ASSERT_NE(doc->FileHandle, nullptr);
    // Others may read but not write.
    HANDLE reader = CreateFileA(file.Path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    // This open shares both reading and writing, so the refusal can only come from the share mode
    // of the handle the document holds.
    HANDLE writer = CreateFileA(file.Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // Destroying the document must release its handle; the delete that follows checks that nothing
    // blocks the file any more.
    doc.reset();
    EXPECT_TRUE(DeleteFileA(file.Path().c_str()));
}

TEST(OpenFrame, AFileHeldByAnotherProgramIsReadFromACopy) {
    TReaderScope plain(ffPlainText, CountingReader);
    TTempFile file("held text");
    // The holder has write access. Windows refuses a later open that does not share writing while
    // such a handle exists, which is what leads the load to its question about a copy.
    HANDLE holder = CreateFileA(file.Path().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    {
        TMessageCapture messages(mrNo);
        TDoc doc(true);
        EXPECT_FALSE(OpenFile(doc, file.Path(), ffPlainText));
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0], "File \"" + file.Path() + "\" is used by another program. Make a copy?");
    }
    // Other copies may already lie in the temp folder, so the test compares with this count and
    // does not expect zero.
    const int copiesBefore = TempCopies();
    {
        TMessageCapture messages(mrYes);
        TDoc doc(true);
        gRead.clear();
        ASSERT_TRUE(OpenFile(doc, file.Path(), ffPlainText));
        EXPECT_EQ(gRead, "held text");
        // After a load from a copy the document holds no handle and records no file size, yet it
        // keeps the name of the original and not that of the copy. State flag 1 is set as well.
        EXPECT_EQ(doc.FileHandle, nullptr);
        EXPECT_EQ(doc.LoadedFileSize, 0);
        EXPECT_EQ(doc.FileName, file.Path());
        EXPECT_TRUE(doc.GetStateFlag(1));
        EXPECT_EQ(TempCopies(), copiesBefore) << "the copy is deleted after loading";
    }
    CloseHandle(holder);
}

// The caret's shape comes from the typing format, so an opened document has it taken where the caret stands:
// the caret is as tall as the text there before anything is typed, not a sliver of a format never set.
TEST(OpenFrame, TheTypingFormatIsTheTextsAtTheCaretAfterAnOpen) {
    // \fs counts half-points, so the first line is 24 points and the second 8. Two sizes make a
    // typing format taken from the wrong place visible.
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs48 Big words\\par\\fs16 small\\par}";
    TDoc doc(true);
    TDocOpeningOptions options = RtfInMemory(rtf.data(), rtf.size());
    ASSERT_TRUE(doc.Open(options));
    TCharFormatRec atCaret;
    doc.GetCharFormatAtPos(doc.CaretPos, atCaret);
    EXPECT_EQ(atCaret[cpSize], doc.TypingFormat[cpSize]);
    EXPECT_EQ(atCaret[cpFont], doc.TypingFormat[cpFont]);
    doc.UpdateCaretBitmap();
    // 24 points are 32 pixels at the screen's 96 dots an inch; the font's cell is taller still.
    EXPECT_GE(doc.View().CaretSize.Height, 32);
}
