// Format detection: byte signatures, the Word binary test through a real compound file, ZIP packages unpacked
// once, and the inputs too large to read.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "FormatsTestSupport.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/DocFormat.h"
#include "formats/FormatDetection.h"
#include "foundation/zip/Zip.h"

using namespace formatstest;

namespace {

// What NoteContainers last saw. The reader has no other way to report to the test, and nothing
// clears these by itself, so each round resets what it is going to check before opening.
bool gHadStorage = false;
bool gHadPackage = false;
std::string gPackageFolder;

// Serves as the reader for every format here. It notes which containers detection left open in the
// context, then adds a paragraph so that the load succeeds.
bool NoteContainers(TDocOpenContext& ctx) {
    gHadStorage = ctx.Storage != nullptr && ctx.WordStream != nullptr && ctx.WordTestState == 1;
    gHadPackage = ctx.Package != nullptr;
    // Copied out of the context, because the test looks for the folder after loading has ended.
    gPackageFolder = ctx.PackageFolder;
    ctx.CurPar->AppendText("x");
    ctx.CurPar->AppendParEnd();
    return true;
}

// Detect's answer when the open frame refused the file: a container or a known binary no reader takes is never
// read as text.
constexpr int32_t kRefused = -2;

// Opens the file with the format left open and gives the format found. Any failed open gives
// kRefused, also one where the format was known but had no reader, so callers that expect such a
// format must look at the document instead.
int32_t Detect(const std::string& path) {
    TDoc doc(true);
    TDocOpeningOptions options;
    options.FileName = path;
    options.FormatId = kFormatDetect;
    if (!doc.Open(options)) return kRefused;
    return options.FormatId;
}

// A compound file with a "WordDocument" stream that starts with the identifier and nFib, of the bytes given.
void WriteCompoundFile(const std::string& path, bool withStream, uint16_t ident, uint16_t nFib, ULONG bytes = 1536) {
    // Widens byte by byte, which is right only for paths in plain ASCII.
    std::wstring wide(path.begin(), path.end());
    IStorage* storage = nullptr;
    // An ASSERT that fails leaves this function only; the calling test goes on with whatever file
    // there is.
    ASSERT_EQ(StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage), S_OK);
    IStream* stream = nullptr;
    const wchar_t* name = withStream ? L"WordDocument" : L"Other";
    ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
    uint8_t fib[1536] = {};
    std::memcpy(fib, &ident, 2);
    std::memcpy(fib + 2, &nFib, 2);
    ULONG written = 0;
    // Writes no more than the buffer holds. A count under 4 cuts the header short: 3 bytes keep
    // the identifier and half of nFib.
    stream->Write(fib, std::min<ULONG>(bytes, sizeof(fib)), &written);
    // The stream goes first, then the storage. The file was opened for exclusive use, so it must
    // be let go before a document can open it.
    stream->Release();
    storage->Commit(STGC_DEFAULT);
    storage->Release();
}

// AddFile takes a file and not bytes, so the content makes a detour through a temporary one, which
// is deleted only after the archive is closed. The path is returned so that a call can be used in
// place of it.
std::string MakeZip(const std::string& path, const std::string& entry, const std::string& content) {
    const std::string source = GetUniqueTempFileName(".txt");
    SaveStringToFile(source, content);
    TZipFile zip;
    EXPECT_TRUE(zip.Open(path));
    EXPECT_TRUE(zip.AddFile(source, entry));
    EXPECT_TRUE(zip.Close());
    DeleteFileA(source.c_str());
    return path;
}

}  // namespace

TEST(FormatDetection, ByteSignaturesOfTheSmallFormats) {
    TReaderScope plain(ffPlainText, NoteContainers);
    TReaderScope rtf(ffRtf, NoteContainers);
    // The ten characters of the signature and 48 more make 58 bytes, still taken for text. With
    // one more byte the file counts as encrypted.
    std::string encrypted58 = "987D Divar" + std::string(48, 'x');
    std::string write(256, '\0');
    // The marks the Write test goes by, with a page count of 1 at byte 96. The copy cut to 200
    // bytes has all of them but is too short to be a Write file.
    write[0] = '\x31', write[1] = '\xBE', write[4] = '\x00', write[5] = '\xAB', write[96] = 1;
    std::string write200 = write.substr(0, 200);
    // A page count left 0: Write when the header's page numbers lie in the file in their order (text to byte
    // 200, paragraph pages from page 2, the font table at page 3 of 3), else not.
    std::string noCount(384, '\0');
    // The file is 384 bytes, three pages of 128. The text ends at byte 200 (0xC8), inside page 1,
    // so page 2 at byte 256 is the first that can hold paragraph data, and page 3 marks the end of
    // the file.
    noCount[0] = '\x31', noCount[1] = '\xBE', noCount[5] = '\xAB', noCount[14] = '\xC8', noCount[18] = 2, noCount[20] = 3;
    std::string noCountPastTheEnd = noCount;
    // Page 9 would start at byte 1152, far beyond the 384 bytes.
    noCountPastTheEnd[18] = 9;
    std::string noCountParsInTheText = noCount;
    // Page 1 starts at byte 128, before the text ends at 200, so the parts would overlap.
    noCountParsInTheText[18] = 1;
    struct Case {
        std::string bytes;
        int32_t id;
    } cases[] = {{encrypted58, ffPlainText},  {encrypted58 + "x", ffEncrypted}, {write, ffWrite},
                 {write200, ffPlainText},     {"{\\rtf1\\ansi}", ffRtf},        {"PK\x03\x04 no zip", kRefused},
                 {noCount, ffWrite},          {noCountPastTheEnd, ffPlainText},  {noCountParsInTheText, ffPlainText}};
    for (const Case& c : cases) {
        TTempFile file(c.bytes);
        TMessageCapture messages;
        const int32_t id = Detect(file.Path());
        // Encrypted and Write have no reader here: the load fails, but only after the format was settled.
        if (c.id == ffEncrypted || c.id == ffWrite) {
            // Detect has given only kRefused for these, so the file is opened once more and the
            // format read from the document, where it stays after the failed load.
            TDoc doc(true);
            TDocOpeningOptions options;
            options.FileName = file.Path();
            options.FormatId = kFormatDetect;
            doc.Open(options);
            EXPECT_EQ(doc.FormatId, c.id) << c.bytes.size();
        } else {
            EXPECT_EQ(id, c.id) << c.bytes.size();
        }
    }
}

// The stream's name, its identifier and its nFib must all fit. With 0xA5EC an nFib of 193 passes
// and one of 100 does not, and a stream of 4 bytes is just long enough to be judged. What fails is
// refused, not read as text.
TEST(FormatDetection, WordBinaryThroughARealCompoundFileKeepsTheStorage) {
    TReaderScope word(ffWord, NoteContainers);
    TReaderScope plain(ffPlainText, NoteContainers);
    struct Case {
        bool stream;
        uint16_t ident, nFib;
        int32_t id;
        ULONG bytes = 1536;  // of the stream: a stream cut inside nFib is no Word document
    } cases[] = {{true, 0xA5EC, 193, ffWord},      {true, 0xA5DC, 101, ffWord},
                 {true, 0xA5EC, 100, kRefused},    {false, 0xA5EC, 193, kRefused},
                 {true, 0x1234, 193, kRefused},    {true, 0xA5EC, 193, ffWord, 4},
                 {true, 0xA5EC, 193, kRefused, 3}, {true, 0xA5EC, 193, kRefused, 0},
                 {true, 0xA699, 104, ffWord}};
    for (const Case& c : cases) {
        const std::string path = GetUniqueTempFileName(".doc");
        WriteCompoundFile(path, c.stream, c.ident, c.nFib, c.bytes);
        gHadStorage = false;
        TMessageCapture messages;
        EXPECT_EQ(Detect(path), c.id) << c.ident << "/" << c.nFib << " in " << c.bytes;
        // The storage and the stream opened for the test must reach the reader, so that it need
        // not open them again.
        if (c.id == ffWord) EXPECT_TRUE(gHadStorage);
        // Nothing keeps the file open afterwards.
        EXPECT_TRUE(DeleteFileA(path.c_str())) << c.nFib;
    }
}

// Each archive holds a single entry, enough for detection to decide by. The reader must be given
// the unpacked package, and the folder it was unpacked to must be gone once loading is over.
TEST(FormatDetection, PackagesAreUnpackedOnceForTheirReader) {
    TReaderScope docx(ffWordXml, NoteContainers);
    TReaderScope odt(ffOpenDocument, NoteContainers);
    TReaderScope plain(ffPlainText, NoteContainers);
    struct Case {
        const char* entry;
        std::string content;
        int32_t id;
    } cases[] = {
        {"[Content_Types].xml",
         "<Types><Override ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document."
         "main+xml\"/></Types>",
         ffWordXml},
        {"[Content_Types].xml",
         "<Types ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/>",
         ffWordXml},
        {"mimetype", "application/vnd.oasis.opendocument.text", ffOpenDocument},
        // A package that is neither is refused: read as text and saved, it would be lost.
        {"mimetype", "application/vnd.oasis.opendocument.texts", kRefused},
        {"other.txt", "hello", kRefused},
    };
    for (const Case& c : cases) {
        const std::string path = MakeZip(GetUniqueTempFileName(".zip"), c.entry, c.content);
        gHadPackage = false;
        gPackageFolder.clear();
        TMessageCapture messages;
        EXPECT_EQ(Detect(path), c.id) << c.entry;
        // A refused package is explained in one message; an accepted one opens silently.
        EXPECT_EQ(messages.Texts().size(), c.id == kRefused ? 1u : 0u) << c.entry;
        if (c.id != kRefused) {
            EXPECT_TRUE(gHadPackage);
            // An empty name would make the next check pass without having looked at any folder.
            ASSERT_FALSE(gPackageFolder.empty());
            EXPECT_FALSE(PathExists(gPackageFolder)) << "the package folder goes after loading";
        }
        DeleteFileA(path.c_str());
    }
    // Two tests in a row unpack the archive once.
    const std::string path = MakeZip(GetUniqueTempFileName(".zip"), "mimetype", "x");
    {
        TDoc doc(true);
        TDocOpeningOptions options;
        options.Source = 1;
        std::string bytes;
        {
            TMemory m;
            m.LoadFromFile(path);
            // The bytes are copied because the options hold a bare pointer to them: the TMemory
            // ends with this block, while the string lives as long as the context.
            bytes.assign(reinterpret_cast<const char*>(m.Data()), m.Length());
        }
        options.Memory = reinterpret_cast<const uint8_t*>(bytes.data());
        options.MemoryLength = static_cast<int32_t>(bytes.size());
        // Built by hand, without the open frame, so that the two tests can be called one after the
        // other on the same context. The input bounds which they read from must then be set here
        // as well.
        TDocOpenContext ctx(doc, options);
        ctx.Input.Cur = options.Memory;
        ctx.Input.End = options.Memory + options.MemoryLength;
        EXPECT_FALSE(IsOdt(ctx));
        // The archive was unpacked although the answer was no, and it stays in the context for the
        // next test.
        TUnpackedZip* first = ctx.Package;
        const std::string folder = ctx.PackageFolder;
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(IsDocx(ctx));
        // The same object and the same folder show that the second test used what the first had
        // unpacked.
        EXPECT_EQ(ctx.Package, first);
        EXPECT_EQ(ctx.PackageFolder, folder);
    }
    // Comes after the inner block, when the context and its package are gone.
    DeleteFileA(path.c_str());
}

TEST(FormatDetection, FilesOfTwoGigabytesAreRefused) {
    const std::string path = GetUniqueTempFileName(".txt");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    // 2147483648 bytes, one more than a signed 32-bit length can hold.
    size.QuadPart = 0x80000000LL;
    // Moving the end of the file sets its size without writing the data, so the test stays quick.
    // It can fail where the disk or the file system does not allow the size, and then the test is
    // skipped.
    const bool sized = SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    // The handle was opened without sharing, so the document could not open the file before this.
    CloseHandle(h);
    if (!sized) {
        DeleteFileA(path.c_str());
        GTEST_SKIP() << "no sparse 2 GB file here";
    }
    TReaderScope plain(ffPlainText, NoteContainers);
    TMessageCapture messages;
    TDoc doc(true);
    TDocOpeningOptions options;
    options.FileName = path;
    // A named format, so the refusal must come from the size and not from detection.
    options.FormatId = ffPlainText;
    EXPECT_FALSE(doc.Open(options));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "File \"" + path + "\" is too large to open.");
    // The refusal must also close the file it had opened; with a handle left, the deletion below
    // could fail.
    EXPECT_EQ(doc.FileHandle, nullptr);
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}
