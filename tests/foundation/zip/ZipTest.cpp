// Zip archives: the writer's records and names, ZipFolder's conventions, and the reader, which
// must list and extract good archives (ours and Info-ZIP's) and refuse what damaged or hostile
// archives ask of it.
#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/BlackBox.h"
#include "foundation/BoxCatcher.h"
#include "foundation/FileBytes.h"
#include "foundation/TestFolder.h"
#include "foundation/ZipBuilder.h"
#include "foundation/zip/Crc32.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Heap.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/Progress.h"
#include "foundation/streams/Stream.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

namespace {

// An existing file is replaced. The assertion leaves this helper alone when the file cannot be
// created; the calling test goes on.
void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    DWORD done = 0;
    // Empty content skips the write, and the file created above stays with length 0.
    if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(h);
}

// Depends on n and seed alone, so tests call it again for the expected bytes instead of keeping
// them. With the same seed a shorter text is a prefix of a longer one. The word list includes a
// line break, and its repetition makes the text compress well.
std::string Text(size_t n, uint32_t seed = 3) {
    static const char* const kWords[] = {"lorem ", "ipsum ", "dolor ", "sit ", "amet, ", "consectetur\r\n"};
    std::string s;
    while (s.size() < n) {
        seed = seed * 1103515245 + 12345;
        s += kWords[(seed >> 16) % 6];
    }
    s.resize(n);
    return s;
}

// Gives bytes that deflate can hardly shrink, the same for the same n and seed. Different seeds
// serve where two files must not be equal.
std::string Noise(size_t n, uint32_t seed = 11) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1664525 + 1013904223;
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

// Reads a little-endian number. The casts keep bytes from 0x80 up from being sign-extended: FF 00
// gives 255, where a signed char would turn it into a number with all upper bits set.
uint32_t Get16(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8;
}

// Joins two halves, low half first: the bytes 50 4B 05 06 give 0x4B50 and 0x0605, so 0x06054B50,
// the signature of the end record.
uint32_t Get32(const std::string& s, size_t at) {
    return Get16(s, at) | Get16(s, at + 2) << 16;
}

// The records of an archive as its bytes say, parsed independently of the reader under test.
struct TRecord {
    std::string name;
    // These come from the central directory; the next line holds the copies from the entry's local
    // header, kept apart so that tests can compare the two.
    uint32_t flags, method, crc, compressedSize, uncompressedSize, attributes, localOffset;
    uint32_t localFlags, localMethod, localCrc, localCompressed, localUncompressed;
};

// Walks from the end record to the directory and from each directory entry to its local header,
// checking signatures and agreement on the way. It uses EXPECT because a function that returns a
// value cannot use ASSERT, so after a failure it still goes on reading. It is meant for the
// writer's archives, not for arbitrary ones.
std::vector<TRecord> ParseArchive(const std::string& z) {
    std::vector<TRecord> out;
    // The end record is 22 bytes long without a comment, so it is looked for at exactly that
    // distance from the end. An archive with a comment cannot be parsed here.
    const size_t end = z.size() - 22;
    EXPECT_EQ(Get32(z, end), 0x06054B50u);
    const uint32_t count = Get16(z, end + 10);
    // The count for this disk and the total count must agree, as the archive is a single file.
    EXPECT_EQ(Get16(z, end + 8), count);
    size_t p = Get32(z, end + 16);
    // Offset plus size of the directory must lead exactly to the end record, with no gap between
    // them.
    EXPECT_EQ(p + Get32(z, end + 12), end);
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(Get32(z, p), 0x02014B50u);
        // 20 stands for version 2.0, and the zero high byte names the DOS host, which is why the
        // attributes can be read as Windows file attributes.
        EXPECT_EQ(Get16(z, p + 4), 20u);  // made by
        EXPECT_EQ(Get16(z, p + 6), 20u);  // needed
        TRecord r;
        r.flags = Get16(z, p + 8);
        r.method = Get16(z, p + 10);
        r.crc = Get32(z, p + 16);
        r.compressedSize = Get32(z, p + 20);
        r.uncompressedSize = Get32(z, p + 24);
        const uint32_t nameLen = Get16(z, p + 28);
        // Both lengths are unsigned, so a sum of 0 means that both are 0. The step to the next
        // record relies on this.
        EXPECT_EQ(Get16(z, p + 30) + Get16(z, p + 32), 0u);  // no extra field, no comment
        r.attributes = Get32(z, p + 38);
        r.localOffset = Get32(z, p + 42);
        r.name = z.substr(p + 46, nameLen);
        // The local header is found through the recorded offset, so a wrong offset shows up at the
        // signature check.
        const size_t l = r.localOffset;
        EXPECT_EQ(Get32(z, l), 0x04034B50u);
        EXPECT_EQ(Get16(z, l + 4), 20u);
        r.localFlags = Get16(z, l + 6);
        r.localMethod = Get16(z, l + 8);
        // Time and date are two neighbouring 16-bit fields, compared here as one 32-bit value.
        EXPECT_EQ(Get32(z, l + 10), Get32(z, p + 12));  // time and date
        r.localCrc = Get32(z, l + 14);
        r.localCompressed = Get32(z, l + 18);
        r.localUncompressed = Get32(z, l + 22);
        EXPECT_EQ(z.substr(l + 30, Get16(z, l + 26)), r.name);
        out.push_back(r);
        // A directory entry is 46 fixed bytes plus its name, given that it has no extra field and
        // no comment.
        p += 46 + nameLen;
    }
    return out;
}

// The handle goes to the constructor even when opening failed, so the reader's handling of an
// invalid handle is exercised too. It is closed right after construction, so the returned object
// must be able to list and extract without it.
std::unique_ptr<TUnpackedZip> OpenArchive(const std::string& path, const std::string& base) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    auto zip = std::make_unique<TUnpackedZip>(h, base);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return zip;
}

// Collects the full paths, each made of the base and the entry's name, in the reader's order.
// Comparing the list therefore also checks that order.
std::vector<std::string> Listed(const TUnpackedZip& zip) {
    std::vector<std::string> out;
    for (int i = 0; i < zip.Count(); ++i) out.push_back(zip[i]);
    return out;
}

// Resource type 10 is RT_RCDATA, raw bytes stored in the program file. The explicit size keeps the
// zero bytes of an archive.
std::string Resource(const char* name) {
    TResourceStream r(name, MAKEINTRESOURCEA(10));
    return std::string(static_cast<const char*>(r.Memory()), static_cast<size_t>(r.Size()));
}

}  // namespace

// ---------------------------------------------------------------- writing

TEST(ZipWriter, RepeatedNamesGetNumbersBeforeTheExtension) {
    TestFolder dir;
    WriteBytes(dir.Path("src.txt"), "x");
    TZipFile zip;
    ASSERT_TRUE(zip.Open(dir.Path("out.zip")));
    // The same source is added under names that collide. Names are compared without case, so A.TXT
    // is the fourth of its kind, yet it keeps its own spelling.
    const char* const adds[] = {"a.txt", "a.txt", "a.txt", "README", "README", "dir.d/file", "dir.d/file", "A.TXT"};
    for (const char* name : adds) ASSERT_TRUE(zip.AddFile(dir.Path("src.txt"), name)) << name;
    ASSERT_TRUE(zip.Close());
    std::vector<std::string> names;
    for (const TRecord& r : ParseArchive(ReadBytes(dir.Path("out.zip")))) names.push_back(r.name);
    // The number goes before the extension, or at the end when there is none. In dir.d/file the
    // dot belongs to the folder, so the result is dir.d/file (2) and not a name split inside the
    // folder.
    const std::vector<std::string> expected = {"a.txt",     "a (2).txt",      "a (3).txt",          "README",
                                               "README (2)", "dir.d/file", "dir.d/file (2)", "A (4).TXT"};
    EXPECT_EQ(names, expected);
}

TEST(ZipWriter, LocalHeadersCarryTheFinalCrcAndSizes) {
    TestFolder dir;
    // AddFile reports its progress in steps of 16384 bytes, so 16384 and 16385 test a file that
    // ends exactly on a step and one that runs a byte over.
    const std::vector<std::string> contents = {Text(100), Text(16384), Text(16385), Noise(100000), Text(300000)};
    TZipFile zip;
    ASSERT_TRUE(zip.Open(dir.Path("out.zip")));
    for (size_t i = 0; i < contents.size(); ++i) {
        const std::string src = dir.Path("f" + std::to_string(i));
        WriteBytes(src, contents[i]);
        // The attributes are set after the content is written, since a read-only file could not be
        // opened for writing. The second file tests that a read-only source can be zipped and that
        // its attribute is recorded.
        SetFileAttributesA(src.c_str(), i == 1 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_ARCHIVE);
        // The setting applies to the entries added after it, so the odd ones are stored and the
        // even ones deflated within the same archive.
        zip.SetStore(i % 2 == 1);
        ASSERT_TRUE(zip.AddFile(src, "f" + std::to_string(i)));
    }
    ASSERT_TRUE(zip.Close());
    const std::string z = ReadBytes(dir.Path("out.zip"));
    const std::vector<TRecord> records = ParseArchive(z);
    ASSERT_EQ(records.size(), contents.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const TRecord& r = records[i];
        const bool stored = i % 2 == 1;
        EXPECT_EQ(r.method, stored ? 0u : 8u);
        // The value 2 is bit 1, which for deflated entries denotes maximum compression. With bit 3
        // clear, no sizes may follow the data, so the local header itself has to hold the final
        // values compared below.
        EXPECT_EQ(r.flags, stored ? 0u : 2u);  // bit 3 (data descriptor) never set
        EXPECT_EQ(r.crc, UpdateCrc32(0, contents[i].data(), contents[i].size()));
        EXPECT_EQ(r.uncompressedSize, contents[i].size());
        if (stored) {
            EXPECT_EQ(r.compressedSize, r.uncompressedSize);
        }
        if (i == 4) {
            // The last file is long repetitive text, so a result above a third of its size would
            // mean that it was not really compressed.
            EXPECT_LT(r.compressedSize, r.uncompressedSize / 3);
        }
        EXPECT_EQ(r.localFlags, r.flags);
        EXPECT_EQ(r.localMethod, r.method);
        EXPECT_EQ(r.localCrc, r.crc);
        EXPECT_EQ(r.localCompressed, r.compressedSize);
        EXPECT_EQ(r.localUncompressed, r.uncompressedSize);
        // The directory must record the attributes the source file has on disk, compared as the
        // whole value.
        EXPECT_EQ(r.attributes, GetFileAttributesA(dir.Path("f" + std::to_string(i)).c_str()));
        EXPECT_EQ((r.attributes & FILE_ATTRIBUTE_READONLY) != 0, i == 1);
        // The data follows its local header directly.
        const size_t data = r.localOffset + 30 + r.name.size();
        // A stored entry can be compared byte for byte in the archive. For the deflated ones the
        // extraction further down does this.
        if (stored) {
            EXPECT_EQ(z.substr(data, r.compressedSize), contents[i]);
        }
    }
    // And our reader gives the bytes back.
    TUnpackedZip back(z, "C:\\base\\");
    // Entries are looked up by the base folder followed by their name, so f0 becomes C:\base\f0.
    // Nothing is written to that folder, because the extraction goes to memory.
    ASSERT_EQ(back.Count(), static_cast<int>(contents.size()));
    for (size_t i = 0; i < contents.size(); ++i) {
        std::string out;
        EXPECT_TRUE(back.ExtractToMemory("C:\\base\\f" + std::to_string(i), out));
        EXPECT_EQ(out, contents[i]);
    }
}

// Raw deflate by zlib itself with the settings given: what the zip writer's entries must equal.
std::string ZlibRawDeflate(const std::string& s, int level, int memoryLevel) {
    z_stream z{};
    // The window size of -15 asks for bare deflate data, which is what a zip entry contains: its
    // CRC and sizes stand in the headers, not in the data.
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, memoryLevel, Z_DEFAULT_STRATEGY), Z_OK);
    // Sized for the worst case after initialization, so that the one deflate call below can
    // finish.
    std::string out(deflateBound(&z, static_cast<uLong>(s.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    z.avail_in = static_cast<uInt>(s.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// An entry's data is zlib's at the level asked, with the smaller hash table at the fast levels (the DOCX writer's
// level 1), where moving the table along the window cost a third of the time; the larger one at the others.
TEST(ZipWriter, DeflatedDataIsZlibsAtTheLevelWithItsMemoryLevel) {
    // Text on both sides of noise gives 720000 bytes, many times the 32 KiB window, so differences
    // in block cutting and table handling have room to show.
    const std::string data = Text(400000, 7) + Noise(20000) + Text(300000, 8);
    const struct {
        // The other memory level is a control: the output must not equal it, which proves that
        // this data can tell the two settings apart.
        int level, memoryLevel, otherMemoryLevel;
    } cases[] = {{1, 8, 9}, {3, 8, 9}, {6, 9, 8}, {9, 9, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        TZipOptionsScope options;
        // Set before the deflater is created, so that the data is deflated at this level from its
        // first byte.
        ZipOptions().deflateLevel = c.level;
        TBackgroundDeflater deflater;
        // The reference gets the data in one call, so the cut at 250000 must leave no trace in the
        // deflated bytes.
        deflater.Append(data.substr(0, 250000));
        deflater.Append(data.substr(250000));
        ASSERT_TRUE(deflater.Finish());
        // Comparing inside EXPECT_TRUE keeps gtest from printing hundreds of kilobytes of binary
        // data when the check fails.
        EXPECT_TRUE(deflater.Deflated() == ZlibRawDeflate(data, c.level, c.memoryLevel));
        EXPECT_FALSE(deflater.Deflated() == ZlibRawDeflate(data, c.level, c.otherMemoryLevel));
    }
}

// Entries deflated on a worker while their bytes still come: whatever the pieces, the archive records the CRC
// and size of their concatenation and gives it back; a deflater left unfinished stops without hanging.
TEST(ZipWriter, BackgroundDeflatedEntriesHoldTheirPiecesInOrder) {
    TestFolder dir;
    // The first case never calls Append and the second appends an empty piece; both must give a
    // valid empty entry. The fourth has an empty piece between large ones, and the last has pieces
    // of one to three bytes.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {Text(10)},
        {Text(400000, 5), "", Noise(70000), Text(3), Text(300000, 9)},
        {Noise(1), Noise(2, 4), Noise(3, 5)},
    };
    TZipFile zip;
    ASSERT_TRUE(zip.Open(dir.Path("out.zip")));
    std::vector<std::string> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        TBackgroundDeflater deflater;
        std::string all;
        for (const std::string& piece : cases[i]) {
            all += piece;
            deflater.Append(piece);
        }
        // Finish has to come before the size is read and the entry is added, since until then the
        // worker may still be deflating.
        ASSERT_TRUE(deflater.Finish()) << i;
        deflater.Append(Text(100));           // too late: not taken
        EXPECT_TRUE(deflater.Finish()) << i;  // again: the same result
        // The 100 late bytes must not be counted, in the size here or in the CRC and content
        // checked after the archive is closed.
        EXPECT_EQ(deflater.Size(), static_cast<int64_t>(all.size())) << i;
        ASSERT_TRUE(zip.AddDeflated(deflater, "e" + std::to_string(i))) << i;
        expected.push_back(all);
    }
    ASSERT_TRUE(zip.Close());
    const std::string z = ReadBytes(dir.Path("out.zip"));
    const std::vector<TRecord> records = ParseArchive(z);
    ASSERT_EQ(records.size(), cases.size());
    TUnpackedZip back(z, "C:\\base\\");
    for (size_t i = 0; i < records.size(); ++i) {
        const TRecord& r = records[i];
        // Entries from a deflater are recorded as deflated even when they are empty.
        EXPECT_EQ(r.method, 8u) << i;
        EXPECT_EQ(r.crc, UpdateCrc32(0, expected[i].data(), expected[i].size())) << i;
        EXPECT_EQ(r.uncompressedSize, expected[i].size()) << i;
        EXPECT_EQ(r.localCrc, r.crc) << i;
        EXPECT_EQ(r.localCompressed, r.compressedSize) << i;
        EXPECT_EQ(r.localUncompressed, r.uncompressedSize) << i;
        std::string out;
        // The reader does not list empty entries, so extracting one by its path would fail. For
        // those the record checks above have to do.
        if (!expected[i].empty()) {
            EXPECT_TRUE(back.ExtractToMemory("C:\\base\\e" + std::to_string(i), out)) << i;
            EXPECT_TRUE(out == expected[i]) << i;
        }
    }
    {
        // The scope ends without Finish while up to 1 MiB may still be waiting, so the destructor
        // must stop the worker by itself. A hang here would stop the whole test run.
        TBackgroundDeflater unfinished;
        unfinished.Append(Text(1 << 20));
    }
}

TEST(ZipWriter, AnUnreadableSourceFailsAndLeavesNoArchive) {
    TestFolder dir;
    TBoxCatcher boxes;
    WriteBytes(dir.Path("ok.txt"), "fine");
    WriteBytes(dir.Path("old.zip"), "the previous archive");
    TZipFile zip;
    // A single TZipFile serves three archives in this test, so each Open must clear the failure
    // left by the previous one.
    ASSERT_TRUE(zip.Open(dir.Path("new.zip")));
    EXPECT_TRUE(zip.AddFile(dir.Path("ok.txt"), "ok.txt"));
    EXPECT_FALSE(zip.AddFile(dir.Path("missing.txt"), "missing.txt"));
    // One failed entry spoils the archive: the failure is remembered, Close returns false, and the
    // entry that had worked is given up too.
    EXPECT_TRUE(zip.Failed());
    EXPECT_FALSE(zip.Close());
    EXPECT_FALSE(PathExists(dir.Path("new.zip")));
    // The user sees one message for the failure. Close must not add a second one.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Cannot open file \"" + dir.Path("missing.txt") + "\".");

    // A failed rewrite keeps the archive that was there; nothing temporary stays behind.
    ASSERT_TRUE(zip.Open(dir.Path("old.zip")));
    EXPECT_FALSE(zip.AddFile(dir.Path("missing.txt"), "m"));
    EXPECT_FALSE(zip.Close());
    EXPECT_EQ(ReadBytes(dir.Path("old.zip")), "the previous archive");
    // A good one replaces it.
    ASSERT_TRUE(zip.Open(dir.Path("old.zip")));
    EXPECT_TRUE(zip.AddFile(dir.Path("ok.txt"), "ok.txt"));
    EXPECT_TRUE(zip.Close());
    EXPECT_EQ(ParseArchive(ReadBytes(dir.Path("old.zip"))).size(), 1u);
    WIN32_FIND_DATAA fd;
    // Temporary archives would match this pattern in the target folder. An invalid handle from
    // FindFirstFileA means that no such file was found.
    HANDLE h = FindFirstFileA(dir.Path("~Vr*").c_str(), &fd);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    // Open itself fails when the target folder does not exist, before anything is added.
    EXPECT_FALSE(TZipFile().Open(dir.Path("no such folder\\x.zip")));
}

TEST(ZipWriter, AnArchiveThatIsNotClosedIsDiscarded) {
    TestFolder dir;
    WriteBytes(dir.Path("a"), "a");
    {
        TZipFile zip;
        ASSERT_TRUE(zip.Open(dir.Path("x.zip")));
        // Close is left out on purpose: the destructor at the end of this scope must drop the
        // finished entry along with the archive.
        ASSERT_TRUE(zip.AddFile(dir.Path("a"), "a"));
    }
    EXPECT_FALSE(PathExists(dir.Path("x.zip")));
    // Without Open, both calls simply return false.
    TZipFile notOpen;
    EXPECT_FALSE(notOpen.AddFile(dir.Path("a"), "a"));
    EXPECT_FALSE(notOpen.Close());
}

namespace {

// Records what the zip code reports to the progress seam.
struct TProgressLog {
    // Begin and end messages go to one list and positions to the other, so a test can check the
    // texts and the steps separately.
    std::vector<std::string> log;
    std::vector<int64_t> positions;
};
// The lambdas below capture nothing and reach the log through this pointer. It has to point to a
// living log while they are installed.
TProgressLog* gProgressLog = nullptr;

// In order, these shorten a path for display, begin, report a position and end. The first keeps
// the last five characters, so a path must have at least five, or substr throws.
const TProgressServices kRecordingProgress = {
    [](const std::string& path) { return "..." + path.substr(path.size() - 5); },
    [](int64_t maximum, const std::string& message) {
        gProgressLog->log.push_back("begin " + std::to_string(maximum) + " " + message);
    },
    [](int64_t position) { gProgressLog->positions.push_back(position); },
    [] { gProgressLog->log.push_back("end"); },
};

}  // namespace

TEST(ZipWriter, ShowsProgressWhileZippingAFile) {
    TestFolder dir;
    TZipOptionsScope options;
    TProgressLog progress;
    gProgressLog = &progress;
    // Install returns the services that were active before; they are put back below, before the
    // local log goes out of scope.
    const TProgressServices old = Install<TProgressServices>(kRecordingProgress);
    WriteBytes(dir.Path("big"), Text(40000));
    TZipFile zip;
    ASSERT_TRUE(zip.Open(dir.Path("p.zip")));
    ASSERT_TRUE(zip.AddFile(dir.Path("big"), "folder/document.xml"));
    // With the option off, the second file of the same size must add nothing to either list.
    ZipOptions().showProgress = false;
    ASSERT_TRUE(zip.AddFile(dir.Path("big"), "quiet.xml"));
    ASSERT_TRUE(zip.Close());
    Install<TProgressServices>(old);
    gProgressLog = nullptr;
    // The message uses the name inside the archive, shortened by the first lambda:
    // folder/document.xml becomes ...t.xml. The maximum is the size of the source file.
    const std::vector<std::string> expected = {"begin 40000 Zipping file \"...t.xml\" ...", "end"};
    EXPECT_EQ(progress.log, expected);
    // A position follows each block of 16384 bytes, and the last block has the remaining 7232, so
    // the final value is the full size of 40000.
    const std::vector<int64_t> positions = {16384, 32768, 40000};
    EXPECT_EQ(progress.positions, positions);
}

TEST(ZipFolder, MimetypeFirstThenTheSortedFilesWithSlashNames) {
    TestFolder dir;
    TZipOptionsScope options;
    const std::string root = dir.Path("book");
    ForceFolder(root + "\\OEBPS\\Images");
    ForceFolder(root + "\\META-INF");
    // The files and folders below are chosen for their order and extensions: capitals against
    // small letters, and pictures ending in .PNG and .jpeg.
    WriteBytes(root + "\\OEBPS\\content.opf", Text(2000));
    WriteBytes(root + "\\OEBPS\\Images\\cover.PNG", Noise(3000));
    WriteBytes(root + "\\OEBPS\\Images\\photo.jpeg", Noise(3000, 5));
    WriteBytes(root + "\\META-INF\\container.xml", Text(500));
    WriteBytes(root + "\\zeta.txt", "original");
    WriteBytes(dir.Path("replacement.txt"), "replaced content");
    TStringList from, to;
    to.Add(dir.Path("replacement.txt"));
    // The object slot of the entry carries the number 0, which is the index of replacement.txt in
    // the other list. ZipFolder is to read that file but keep the name zeta.txt.
    from.AddObject(root + "\\zeta.txt", reinterpret_cast<void*>(intptr_t(0)));
    ZipOptions().mimetype = "application/epub+zip";
    ZipOptions().storePictures = true;
    ZipOptions().mappedFrom = &from;
    ZipOptions().mappedTo = &to;
    ASSERT_TRUE(ZipFolder(root, dir.Path("book.epub")));

    const std::string z = ReadBytes(dir.Path("book.epub"));
    // A local header is 30 bytes, so the name mimetype fills bytes 30 to 37 and the 20 characters
    // of the type start at 38. This works only if there is no extra field and the content is
    // stored, which lets a program recognise the format by fixed offsets.
    EXPECT_EQ(z.substr(30, 8), "mimetype");
    EXPECT_EQ(z.substr(38, 20), "application/epub+zip");  // stored, right after its header
    const std::vector<TRecord> records = ParseArchive(z);
    std::vector<std::string> names;
    for (const TRecord& r : records) names.push_back(r.name);
    const std::vector<std::string> expected = {"mimetype", "META-INF/container.xml", "OEBPS/content.opf",
                                               "OEBPS/Images/cover.PNG", "OEBPS/Images/photo.jpeg", "zeta.txt"};
    EXPECT_EQ(names, expected);
    // 0 is stored and 8 deflated. The mimetype and both pictures are stored, and .PNG shows that
    // the extension is matched without case.
    const uint32_t methods[] = {0, 8, 8, 0, 0, 8};
    // The two bounds keep the loop inside both arrays when the name check above has already
    // failed.
    for (size_t i = 0; i < records.size() && i < 6; ++i) EXPECT_EQ(records[i].method, methods[i]) << names[i];

    // With an empty base the paths are the entry names alone, but with backslashes in place of the
    // slashes.
    TUnpackedZip back(z, "");
    std::string out;
    EXPECT_TRUE(back.ExtractToMemory("zeta.txt", out));
    EXPECT_EQ(out, "replaced content");
    EXPECT_TRUE(back.ExtractToMemory("OEBPS\\Images\\cover.PNG", out));
    EXPECT_EQ(out, Noise(3000));
}

// Entries that never went to disk take the places their paths give them among the folder's files: raw bytes
// deflated (or stored, for the mimetype) as they are written, deflated data as it is.
TEST(ZipFolder, ReadyEntriesSortAmongTheFilesAsIfTheyWereThere) {
    TestFolder dir;
    TZipOptionsScope options;
    const std::string root = dir.Path("book");
    ForceFolder(root + "\\Ops\\images");
    // Two files on disk, b.html and p.png, are to end up between and before entries that exist
    // only in memory.
    WriteBytes(root + "\\Ops\\b.html", Text(3000, 7));
    WriteBytes(root + "\\Ops\\images\\p.png", Noise(500));
    const std::string big = Text(700000, 2), small = Text(40, 8), picture = Noise(30, 3), empty;
    TBackgroundDeflater deflater;
    deflater.Append(big.substr(0, 300000));
    deflater.Append(big.substr(300000));
    // The deflated bytes, the CRC and the size read below are final only after this call.
    ASSERT_TRUE(deflater.Finish());
    // The first entry is already deflated, so it brings its CRC and original size, which cannot be
    // read off the compressed bytes without inflating them. The others give just a name and raw
    // bytes. They are listed out of order, so the sorting is up to ZipFolder.
    const std::vector<TZipReadyEntry> ready = {
        {"Ops/c.html", deflater.Deflated(), true, deflater.Crc(), deflater.Size()},
        {"Ops/a.html", small},
        {"META-INF/container.xml", empty},
        {"Ops/images/q.png", picture},
    };
    ZipOptions().mimetype = "application/epub+zip";
    ASSERT_TRUE(ZipFolder(root, dir.Path("book.epub"), ready));

    const std::string z = ReadBytes(dir.Path("book.epub"));
    // The name of 8 characters and the type of 20 stand side by side, which shows that mimetype is
    // stored without an extra field.
    EXPECT_EQ(z.substr(30, 28), "mimetypeapplication/epub+zip");
    const std::vector<TRecord> records = ParseArchive(z);
    std::vector<std::string> names;
    for (const TRecord& r : records) names.push_back(r.name);
    // a.html and c.html come from memory and b.html from disk, yet they are sorted as one folder.
    // The same holds for p.png and q.png.
    const std::vector<std::string> expected = {"mimetype",   "META-INF/container.xml", "Ops/a.html",
                                               "Ops/b.html", "Ops/c.html",             "Ops/images/p.png",
                                               "Ops/images/q.png"};
    EXPECT_EQ(names, expected);
    // container.xml is left out of this list because the reader does not list empty entries; its
    // record is checked at the end.
    const std::pair<const char*, std::string> contents[] = {
        {"Ops\\a.html", small}, {"Ops\\b.html", Text(3000, 7)}, {"Ops\\c.html", big}, {"Ops\\images\\q.png", picture}};
    TUnpackedZip back(z, "");
    for (const auto& [name, bytes] : contents) {
        std::string out;
        EXPECT_TRUE(back.ExtractToMemory(name, out)) << name;
        EXPECT_TRUE(out == bytes) << name;
    }
    // Record 0 is the mimetype, so record 1 is container.xml, which must be present although it
    // has no content.
    EXPECT_EQ(records[1].uncompressedSize, 0u);
}

TEST(ZipFolder, AnArchiveInsideItsFolderLeavesItselfOut) {
    TestFolder dir;
    TZipOptionsScope options;
    WriteBytes(dir.Path("a.txt"), "a");
    // The target lies in the folder being zipped, so the walk through the files must not pick up
    // the archive that is just being written.
    ASSERT_TRUE(ZipFolder(dir.Dir(), dir.Path("self.zip")));
    EXPECT_EQ(Listed(TUnpackedZip(ReadBytes(dir.Path("self.zip")), "")), std::vector<std::string>{"a.txt"});
    // This time self.zip exists beforehand and is packed like any other file, as it was before the
    // replacement. The old archive must therefore stay readable until the new one is complete.
    ASSERT_TRUE(ZipFolder(dir.Dir(), dir.Path("self.zip")));  // now replacing the archive of the first run
    EXPECT_EQ(Listed(TUnpackedZip(ReadBytes(dir.Path("self.zip")), "")),
              (std::vector<std::string>{"a.txt", "self.zip"}));
}

TEST(ZipFolder, FailureLeavesNoArchive) {
    TestFolder dir;
    TZipOptionsScope options;
    TBoxCatcher boxes;
    ForceFolder(dir.Path("src"));
    WriteBytes(dir.Path("src\\a.txt"), "a");
    WriteBytes(dir.Path("src\\b.txt"), "b");
    // b.txt is locked against readers while the folder is zipped.
    HANDLE lock = CreateFileA(dir.Path("src\\b.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The handle was opened with share mode 0, so any other attempt to open b.txt fails until it
    // is closed.
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    // a.txt can be read, but a folder with one unreadable file gives no archive at all, rather
    // than an incomplete one.
    EXPECT_FALSE(ZipFolder(dir.Path("src"), dir.Path("out.zip")));
    CloseHandle(lock);
    EXPECT_FALSE(PathExists(dir.Path("out.zip")));
    EXPECT_EQ(boxes.texts.size(), 1u);
    // Here both sources are readable again, and the failure comes from the target folder, which
    // does not exist.
    EXPECT_FALSE(ZipFolder(dir.Path("src"), dir.Path("missing folder\\out.zip")));
}

TEST(ZipFolder, TakesTheInMemoryFileThatTheXmlWriterLeft) {
    TestFolder dir;
    TZipOptionsScope options;
    TXMLAttributesScope attributes;
    TXML* root = NewXMLElement();
    root->SetName("w:document");
    root->AddChild("w:body")->AddChild("w:t")->SetText(L"in memory");
    // The path puts the document where ZipFolder will meet it, as word/document.xml below the docx
    // folder.
    root->SetFileName(dir.Path("docx\\word\\document.xml"));
    root->SaveToFile("<?xml version=\"1.0\"?>", 0, true);
    // The tree is released before the zipping, so the text kept in memory must not depend on the
    // elements.
    ReleaseXMLTree(root);
    EXPECT_EQ(ReadBytes(dir.Path("docx\\word\\document.xml")), "");  // an empty file stands in for it
    // The zip code remembers one path for which it holds the content. When ZipFolder meets the
    // empty file at this path, it packs the text from memory in its place.
    EXPECT_EQ(ZipMemoryFilePath(), dir.Path("docx\\word\\document.xml"));
    ASSERT_TRUE(ZipFolder(dir.Path("docx"), dir.Path("out.docx")));
    EXPECT_EQ(ZipMemoryFilePath(), "");  // taken, and forgotten

    TUnpackedZip back(ReadBytes(dir.Path("out.docx")), "");
    std::string out;
    ASSERT_TRUE(back.ExtractToMemory("word\\document.xml", out));
    // The content has to be the saved text, header included, and not the zero bytes that are on
    // disk.
    EXPECT_EQ(out, "<?xml version=\"1.0\"?><w:document><w:body><w:t>in memory</w:t></w:body></w:document>");
}

// ---------------------------------------------------------------- reading

TEST(ZipReader, EmptyFilesAndFoldersAreNotListed) {
    TZipBuilder b;
    // A name that ends in a slash is how an archive records a folder.
    b.Stored("folder/", "");
    b.Stored("empty.txt", "");
    b.Deflated("folder/full.txt", Text(1000));
    TUnpackedZip zip(b.Build(), "C:\\x\\");
    // The listed path is the base plus the name with its slashes turned into backslashes.
    EXPECT_EQ(Listed(zip), std::vector<std::string>{"C:\\x\\folder\\full.txt"});
    // -1 means that no damage was found. Leaving out folders and empty files is no fault.
    EXPECT_EQ(zip.FaultOffset(), -1);
}

TEST(ZipReader, AnEncryptedEntryEndsTheListing) {
    TZipBuilder b;
    b.Stored("1.txt", "one");
    b.Deflated("2.txt", Text(500));
    // Flag bit 0 marks an encrypted entry. Stored returns a reference to the entry, so its fields
    // can be altered before Build writes them.
    b.Stored("3.txt", "three").flags = 1;
    b.Stored("4.txt", "four");
    TUnpackedZip zip(b.Build(), "");
    // 4.txt is sound but comes after the encrypted entry, so it is not listed either; what came
    // before stays usable.
    EXPECT_EQ(Listed(zip), (std::vector<std::string>{"1.txt", "2.txt"}));
    TZipBuilder m;  // so does an unknown method
    m.Stored("1.txt", "one");
    m.Stored("2.txt", "two").method = 12;
    EXPECT_EQ(Listed(TUnpackedZip(m.Build(), "")), std::vector<std::string>{"1.txt"});
}

TEST(ZipReader, ExtractsToItsOwnPathOnceOrToATarget) {
    TestFolder dir;
    TZipBuilder b;
    b.Deflated("sub/deeper/a.txt", Text(5000));
    b.Stored("b.bin", Noise(100));
    const std::string archive = dir.Path("in.zip");
    WriteBytes(archive, b.Build());
    auto zip = OpenArchive(archive, dir.Path("out\\"));
    ASSERT_EQ(zip->Count(), 2);
    // OpenArchive has closed its handle by now, so the extractions below run on what the
    // constructor took over.
    const std::string own = dir.Path("out\\sub\\deeper\\a.txt");
    // The folders sub and deeper do not exist yet, so the extraction has to create them.
    EXPECT_TRUE(zip->ExtractToFile(own));
    EXPECT_EQ(ReadBytes(own), Text(5000));
    DeleteFileA(own.c_str());
    // The reader remembers that it has written this entry to its own path and returns true without
    // looking at the disk, so the deleted file does not come back.
    EXPECT_TRUE(zip->ExtractToFile(own));  // already written once: not again
    EXPECT_FALSE(PathExists(own));
    // An explicit target is written even though the entry was extracted before, and its folder is
    // created as well.
    EXPECT_TRUE(zip->ExtractToFile(own, dir.Path("elsewhere\\copy.txt")));
    EXPECT_EQ(ReadBytes(dir.Path("elsewhere\\copy.txt")), Text(5000));
    EXPECT_TRUE(zip->ExtractToFile(dir.Path("OUT\\B.BIN")));  // paths compare without case
    EXPECT_EQ(ReadBytes(dir.Path("out\\b.bin")), Noise(100));
    // A path that is not in the listing gives false without an exception.
    EXPECT_FALSE(zip->ExtractToFile(dir.Path("out\\missing")));
    WriteBytes(dir.Path("target"), "old");  // an existing target is replaced
    EXPECT_TRUE(zip->ExtractToFile(dir.Path("out\\b.bin"), dir.Path("target")));
    EXPECT_EQ(ReadBytes(dir.Path("target")), Noise(100));
    // An entry that exists but whose target cannot be created raises. This relies on there being
    // no drive Q.
    EXPECT_THROW(zip->ExtractToFile(dir.Path("out\\b.bin"), "Q:\\no\\such\\drive\\x"), EAbort);
}

TEST(ZipReader, FindsTheEndRecordBeforeAComment) {
    TZipBuilder b;
    b.Deflated("a.txt", Text(3000));
    b.Stored("b.txt", "bee");
    // 65535 is the longest comment its 16-bit length field allows, so the end record lies as far
    // from the end as it can. The third comment holds a false end signature with 43 bytes from
    // there to the end, more than the 22 of a whole record, so the signature and the room behind
    // it are not enough to accept it.
    const std::string comments[] = {"short", std::string(65535, 'c'),
                                    "a comment that holds PK\x05\x06 and more" + std::string(30, '\0')};
    for (const std::string& comment : comments) {
        TUnpackedZip zip(b.Build(comment), "");
        EXPECT_EQ(Listed(zip), (std::vector<std::string>{"a.txt", "b.txt"})) << comment.size();
        std::string out;
        EXPECT_TRUE(zip.ExtractToMemory("a.txt", out));
    }
    // Junk after the end record that no comment length accounts for is tolerated too.
    TUnpackedZip junk(b.Build() + "trailing junk", "");
    // The comment length says 0 here although 13 bytes follow, so the record is accepted without
    // reaching exactly to the end of the data.
    EXPECT_EQ(junk.Count(), 2);
}

TEST(ZipReader, ReadsDataDescriptorArchivesBySizesFromTheDirectory) {
    TZipBuilder b;
    // With a data descriptor the sizes follow the data, so the local header cannot be relied on
    // for them. For the stored entry below, the data itself does not show where it ends either;
    // the directory is the one place left to ask.
    b.Deflated("streamed.txt", Text(20000)).descriptor = true;
    b.Stored("plain.txt", "plain").descriptor = true;
    TUnpackedZip zip(b.Build(), "");
    ASSERT_EQ(zip.Count(), 2);
    std::string out;
    EXPECT_TRUE(zip.ExtractToMemory("streamed.txt", out));
    EXPECT_EQ(out, Text(20000));
    EXPECT_TRUE(zip.ExtractToMemory("plain.txt", out));
    EXPECT_EQ(out, "plain");
}

TEST(ZipReader, ReadsArchivesMadeByInfoZip) {
    TUnpackedZip zip(Resource("INFOZIP_ZIP"), "C:\\r\\");  // a comment, a folder entry, an empty file
    // The folder entry and the empty file are in the archive but not in this list.
    EXPECT_EQ(Listed(zip), (std::vector<std::string>{"C:\\r\\hello.txt", "C:\\r\\sub\\words.txt"}));
    std::string out;
    EXPECT_TRUE(zip.ExtractToMemory("C:\\r\\hello.txt", out));
    EXPECT_EQ(out, "Hello from Info-ZIP.\r\n");
    EXPECT_TRUE(zip.ExtractToMemory("C:\\r\\sub\\words.txt", out));
    // The size is enough here, since extraction succeeds only when the CRC of the content matches.
    EXPECT_EQ(out.size(), 17266u);
    TUnpackedZip streamed(Resource("INFOZIP_STREAM_ZIP"), "");  // data descriptor, Zip64 extra field
    ASSERT_EQ(streamed.Count(), 1);
    // Info-ZIP names an entry that it read from standard input with a single hyphen.
    EXPECT_TRUE(streamed.ExtractToMemory("-", out));
    EXPECT_EQ(out, "streamed data via stdin\n");
}

// Names that could put a file anywhere but inside the base folder are refused, and extraction
// writes nothing outside it.
TEST(ZipReader, RefusesNamesThatLeaveTheBaseFolder) {
    TestFolder dir;
    // Besides parent steps and absolute paths, these use spellings that Windows treats specially:
    // C:abs.txt is relative to the current folder of a drive, a:stream names an alternate data
    // stream, and CON, nul.txt and com1.log reach devices even with a folder or an extension.
    // Windows drops trailing spaces and dots, so a component such as two dots and a space cannot
    // be taken for an ordinary name.
    const char* const unsafe[] = {"../evil.txt",   "a/../../evil.txt", "..\\evil.txt", "/abs.txt",
                                  "\\abs.txt",     "C:/abs.txt",       "C:abs.txt",    "\\\\server\\share\\x",
                                  "a/./../x",      "a/.../x",          "a/.. /x",      "dir/CON",
                                  "nul.txt",       "com1.log",         "a:stream",     "a\x01.txt",
                                  "a*.txt",        "a//b.txt",         "..",           "a/.."};
    TZipBuilder b;
    // Each bad name gets real content, because an empty entry would be left out anyway and prove
    // nothing.
    for (const char* name : unsafe) b.Stored(name, "bad");
    b.Stored("good/fine.txt", "good");
    b.Stored("cone.d/x..y/file..txt", "also fine");  // dots inside names are harmless
    const std::string archive = dir.Path("evil.zip");
    WriteBytes(archive, b.Build());
    auto zip = OpenArchive(archive, dir.Path("base\\"));
    // The listing is sorted: cone.d comes first although it was added last.
    EXPECT_EQ(Listed(*zip), (std::vector<std::string>{dir.Path("base\\cone.d\\x..y\\file..txt"),
                                                      dir.Path("base\\good\\fine.txt")}));
    // Refused names are counted and passed over, unlike an encrypted entry, which ends the
    // listing. So the count equals the length of the array, and the good entries behind them are
    // still found.
    EXPECT_EQ(zip->RefusedCount(), static_cast<int>(sizeof unsafe / sizeof unsafe[0]));
    for (int i = 0; i < zip->Count(); ++i) EXPECT_TRUE(zip->ExtractToFile((*zip)[i]));
    // This is where ../evil.txt would land, one level above the base folder; the next line names
    // the same place by way of the base.
    EXPECT_FALSE(PathExists(dir.Path("evil.txt")));
    EXPECT_FALSE(PathExists(dir.Path("base\\..\\evil.txt")));
    EXPECT_EQ(ReadBytes(dir.Path("base\\good\\fine.txt")), "good");
}

TEST(ZipReader, DamagedEntriesAreNotExtracted) {
    const std::string content = Text(50000);
    // Each damage changes one entry after its data was compressed and before Build writes the
    // archive, so directory and data can be made to disagree in exactly one respect.
    struct Case {
        const char* what;
        void (*damage)(TRawZipEntry&);
    } cases[] = {
        {"CRC", [](TRawZipEntry& e) { e.crc ^= 1; }},
        {"uncompressed size too large", [](TRawZipEntry& e) { e.uncompressedSize += 1; }},
        {"uncompressed size too small", [](TRawZipEntry& e) { e.uncompressedSize -= 1; }},
        {"deflate data", [](TRawZipEntry& e) { e.data[e.data.size() / 2] ^= 0x5A; }},
        {"deflate data cut short", [](TRawZipEntry& e) {
             // The recorded size is adjusted to the shortened data, so the archive is consistent
             // and the fault lies in the deflate data alone, which ends without its end mark.
             e.data.resize(e.data.size() - 20);
             e.compressedSize = static_cast<uint32_t>(e.data.size());
         }},
        {"compressed size short of the end mark", [](TRawZipEntry& e) { e.compressedSize -= 3; }},
    };
    for (const Case& c : cases) {
        TZipBuilder b;
        // The entry is damaged through the returned reference at once, before another entry is
        // added.
        c.damage(b.Deflated("bad.txt", content));
        b.Stored("good.txt", "good");
        TUnpackedZip zip(b.Build(), "");
        // The old content shows that a failed extraction clears the string: the caller gets
        // neither the previous value nor the part that was inflated before the fault.
        std::string out = "untouched";
        EXPECT_FALSE(zip.ExtractToMemory("bad.txt", out)) << c.what;
        EXPECT_EQ(out, "") << c.what;
        // Damage to one entry must not spoil its neighbour.
        EXPECT_TRUE(zip.ExtractToMemory("good.txt", out)) << c.what;
    }
    // A stored entry with a wrong CRC, written to a file: false, and no file.
    TestFolder dir;
    TZipBuilder b;
    // Flipping one bit of the CRC is enough, and a stored entry has no deflate data that could
    // fail first.
    b.Stored("s.txt", "stored").crc ^= 0x80000000;
    TUnpackedZip zip(b.Build(), dir.Dir());
    ASSERT_EQ(zip.Count(), 1);
    EXPECT_FALSE(zip.ExtractToFile(dir.Path("s.txt")));
    // A file that turns out wrong must not remain on disk, since it could be taken for a good one.
    EXPECT_FALSE(PathExists(dir.Path("s.txt")));
}

// Read a piece at a time, an entry gives what ExtractToMemory gives, and is intact exactly when that succeeds;
// a damaged one never gives more than its recorded size.
TEST(ZipReader, AnEntryReadInPiecesIsIntactExactlyWhenItCouldBeExtracted) {
    const std::string content = Text(50000);
    // These cases add a sound entry and an exaggerated size to the kinds of damage used above.
    // Deflate reaches a ratio of about 1032 to 1 at most, so a claim of 1000 to 1 cannot be
    // refused from the headers and is found out only by reading.
    struct Case {
        const char* what;
        void (*damage)(TRawZipEntry&);
    } cases[] = {
        {"deflated, sound", [](TRawZipEntry&) {}},
        {"CRC", [](TRawZipEntry& e) { e.crc ^= 1; }},
        {"uncompressed size too large", [](TRawZipEntry& e) { e.uncompressedSize += 1; }},
        {"uncompressed size too small", [](TRawZipEntry& e) { e.uncompressedSize -= 1; }},
        {"uncompressed size a lie within deflate's ratio",
         [](TRawZipEntry& e) { e.uncompressedSize = e.compressedSize * 1000; }},
        {"deflate data", [](TRawZipEntry& e) { e.data[e.data.size() / 2] ^= 0x5A; }},
        {"deflate data cut short",
         [](TRawZipEntry& e) {
             // Size and data are shortened together, so the loss shows only when the deflate data
             // stops before its end mark.
             e.data.resize(e.data.size() - 20);
             e.compressedSize = static_cast<uint32_t>(e.data.size());
         }},
        {"compressed size short of the end mark", [](TRawZipEntry& e) { e.compressedSize -= 3; }},
    };
    // Extracts the entry as a whole and then reads it in pieces from the same archive, and demands
    // the same verdict from both ways. ExtractToMemory serves as the measure, so the cases need no
    // expected result of their own.
    const auto check = [](const std::string& archive, const char* what) {
        TUnpackedZip zip(archive, "");
        std::string extracted;
        // The count is checked first, since an entry may be refused already when the archive is
        // listed.
        const bool extracts = zip.Count() == 1 && zip.ExtractToMemory("part.xml", extracted);
        const std::unique_ptr<TZipEntryReader> reader = zip.OpenEntry("part.xml");
        // OpenEntry may refuse an entry outright. That is accepted only if the extraction failed
        // as well.
        if (!reader) {
            EXPECT_FALSE(extracts) << what;
            return;
        }
        std::string pieces;
        char piece[1000];
        // Read returns 0 both at the end and when it cannot go on, so the loop cannot tell a sound
        // entry from a broken one. That is what Intact is asked for afterwards.
        for (size_t n; (n = reader->Read(piece, sizeof piece)) > 0;) pieces.append(piece, n);
        // Whatever the data would inflate to, the reader stops at the recorded size, so a caller
        // can plan its memory by Size.
        EXPECT_LE(static_cast<int64_t>(pieces.size()), reader->Size()) << what;
        EXPECT_EQ(extracts, reader->Intact()) << what;
        // The pieces of a damaged entry are not compared, as they may hold the part that came
        // before the fault.
        if (extracts) EXPECT_EQ(extracted, pieces) << what;
    };
    for (const Case& c : cases) {
        TZipBuilder b;
        c.damage(b.Deflated("part.xml", content));
        check(b.Build(), c.what);
    }
    for (bool damaged : {false, true}) {  // a stored entry's CRC is checked before anything is read
        TZipBuilder b;
        // The conditional is evaluated first, so the CRC is xored with 1 or with 0, and the latter
        // leaves it unchanged.
        b.Stored("part.xml", content).crc ^= damaged ? 1 : 0;
        check(b.Build(), damaged ? "stored, CRC" : "stored, sound");
    }
    TZipBuilder b;
    b.Deflated("part.xml", content);
    TUnpackedZip zip(b.Build(), "");
    // An unknown name gives a null reader, not an exception.
    EXPECT_EQ(nullptr, zip.OpenEntry("other.xml"));
    // Left unread, its end is still checked.
    EXPECT_TRUE(zip.OpenEntry("part.xml")->Intact());
}

TEST(ZipReader, OffsetsSizesAndCountsOutsideTheArchiveAreRefused) {
    // Each case spoils one of two entries, numbered 0 for a.txt and 1 for b.txt, and one must
    // remain listed. So a bad entry is passed over and does not end the listing.
    struct Case {
        const char* what;
        void (*damage)(TZipBuilder&);
        int listed;
    } cases[] = {
        {"local header offset beyond the archive",
         [](TZipBuilder& b) { b.Entries()[0].localOffsetOverride = 0x7FFFFFF0; }, 1},
        {"local header offset at no local header", [](TZipBuilder& b) { b.Entries()[0].localOffsetOverride = 1; }, 1},
        {"compressed size beyond the archive", [](TZipBuilder& b) { b.Entries()[0].compressedSize = 0xFFFFFFF0; }, 1},
        {"stored sizes that differ", [](TZipBuilder& b) { b.Entries()[1].uncompressedSize = 100000; }, 1},
        {"a ratio no deflate data can reach", [](TZipBuilder& b) { b.Entries()[0].uncompressedSize = 0xFFFFFFFF; }, 1},
        {"local name longer than the archive", [](TZipBuilder& b) { b.Entries()[0].localName.clear(); }, 1},
    };
    for (const Case& c : cases) {
        TZipBuilder b;
        b.Deflated("a.txt", Text(2000));
        b.Stored("b.txt", "bee");
        c.damage(b);
        std::string z = b.Build();
        // The first local header starts at offset 0 and has its name length at bytes 26 and 27. FF
        // FF makes that 65535, far more than the archive holds. This is patched in the finished
        // bytes, because the field belongs to the local header alone.
        if (std::string(c.what) == "local name longer than the archive") z[26] = '\xFF', z[27] = '\xFF';
        TUnpackedZip zip(z, "");
        EXPECT_EQ(zip.Count(), c.listed) << c.what;
        // In contrast to skipped empty entries, a refused one is damage, so an offset of 0 or more
        // must be noted.
        EXPECT_GE(zip.FaultOffset(), 0) << c.what;
        for (int i = 0; i < zip.Count(); ++i) {
            std::string out;
            // The entry that is left must still be extracted completely.
            EXPECT_TRUE(zip.ExtractToMemory(zip[i], out)) << c.what;
        }
    }
    TZipBuilder b;
    b.Stored("a.txt", "a");
    b.Stored("b.txt", "b");
    // The end record claims 60000 entries where two exist, so the listing has to stop where the
    // directory ends and not trust the count.
    EXPECT_EQ(TUnpackedZip(b.Build({}, 60000), "").Count(), 2);  // a count beyond the directory
    // A count that is too small is followed as it stands, and the second entry is not looked for.
    EXPECT_EQ(TUnpackedZip(b.Build({}, 1), "").Count(), 1);
    std::string z = b.Build();
    // The end record fills the last 22 bytes and its directory offset takes bytes 16 to 19, so the
    // third byte from the end is the highest of the offset. 0x7F there makes it at least
    // 0x7F000000.
    z[z.size() - 3] = '\x7F';  // the directory offset beyond the archive
    EXPECT_EQ(TUnpackedZip(z, "").Count(), 0);
}

TEST(ZipReader, NotAZipListsNothing) {
    TZipBuilder b;
    b.Stored("a.txt", "a");
    const std::string good = b.Build();
    // Sixteen bytes of text in front of a good archive shift everything, so the recorded offsets
    // no longer lead to the directory. The other pieces lack a complete end record.
    const std::string cases[] = {"", "PK", "PK\x03\x04", good.substr(0, good.size() - 1), "not a zip at all" + good,
                                 good.substr(0, 40)};
    for (const std::string& c : cases) EXPECT_EQ(TUnpackedZip(c, "").Count(), 0) << c.size();
    TestFolder dir;
    WriteBytes(dir.Path("empty.zip"), "");
    // A file of length 0 opens successfully but cannot be mapped on Windows, so it is a case apart
    // from the next line, where the handle itself is invalid.
    EXPECT_EQ(OpenArchive(dir.Path("empty.zip"), "")->Count(), 0);
    EXPECT_EQ(OpenArchive(dir.Path("missing.zip"), "")->Count(), 0);
}

// Cut at any byte, an archive lists nothing; once it starts like one, the fault lies where its data ended.
TEST(ZipReader, EveryCutListsNothingAndNotesWhereTheDataEnded) {
    TZipBuilder b;
    b.Stored("a.txt", "alpha");
    b.Deflated("b.txt", Text(300));
    const std::string good = b.Build();
    // Stops one short of the full length, so even the longest piece has an end record that lacks
    // its last byte.
    for (size_t n = 0; n < good.size(); ++n) {
        const TUnpackedZip zip(good.substr(0, n), "");
        EXPECT_EQ(zip.Count(), 0) << n;
        // The signature PK 03 04 takes four bytes, so with fewer the data cannot be recognised as
        // an archive and no fault is noted. A cut at 3 gives -1, a cut at 40 gives 40.
        EXPECT_EQ(zip.FaultOffset(), n < 4 ? -1 : static_cast<int64_t>(n)) << n;
    }
}

// A header may claim gigabytes; memory follows what inflate really produces.
TEST(ZipReader, ClaimedSizesDoNotDecideAllocations) {
    TZipBuilder b;
    // Four million equal bytes shrink to a few kilobytes, so the size claimed on the next line
    // means a ratio far beyond the roughly 1032 to 1 that deflate can reach.
    TRawZipEntry& e = b.Deflated("bomb.txt", std::string(4000000, 'a'));
    e.uncompressedSize = 0xF0000000;  // within deflate's ratio of the compressed size? no: refused
    TUnpackedZip refused(b.Build(), "");
    EXPECT_EQ(refused.Count(), 0);

    TZipBuilder b2;
    const std::string content(8000000, 'a');
    TRawZipEntry& e2 = b2.Deflated("big.txt", content);
    // A ratio of 1000 to 1 stays under the limit of deflate, so the entry is listed and the false
    // size is noticed during extraction.
    e2.uncompressedSize = e2.compressedSize * 1000;  // plausible, and a lie
    TUnpackedZip zip(b2.Build(), "");
    ASSERT_EQ(zip.Count(), 1);
    const int64_t before = HeapAllocatedBytes();
    std::string out;
    EXPECT_FALSE(zip.ExtractToMemory("big.txt", out));
    // The heap is compared after the failed call, so what was inflated on the way must have been
    // released, apart from less than 1 MiB.
    EXPECT_LT(HeapAllocatedBytes() - before, 1 << 20);
}

// Info-ZIP's unzip checks every CRC of an archive of ours; CTest runs it after this test.
TEST(ZipWriter, WritesArchivesForTheBlackBoxCheck) {
    TestFolder dir;
    TZipOptionsScope options;
    const std::string archive = BlackBoxPath("velmoran-test.zip");
    const std::string folderArchive = BlackBoxPath("velmoran-folder.zip");
    // When no path for the outside check is given, the archives go to the test folder, and the
    // checks at the end of this test run all the same.
    const std::string target = archive.empty() ? dir.Path("velmoran-test.zip") : archive;
    const std::string folderTarget = folderArchive.empty() ? dir.Path("velmoran-folder.zip") : folderArchive;
    WriteBytes(dir.Path("text"), Text(200000));
    WriteBytes(dir.Path("noise"), Noise(70000));
    WriteBytes(dir.Path("empty"), "");
    TZipFile zip;
    ASSERT_TRUE(zip.Open(target));
    EXPECT_TRUE(zip.AddFile(dir.Path("text"), "docs/text.txt"));
    // The second addition of the same name produces docs/text (2).txt, which is extracted further
    // down.
    EXPECT_TRUE(zip.AddFile(dir.Path("text"), "docs/text.txt"));
    // The noise is added once stored and once deflated, so the outside check sees both methods on
    // the same content. The switch must be turned back, as it lasts for the entries that follow.
    zip.SetStore(true);
    EXPECT_TRUE(zip.AddFile(dir.Path("noise"), "noise.bin"));
    zip.SetStore(false);
    EXPECT_TRUE(zip.AddFile(dir.Path("noise"), "noise-deflated.bin"));
    EXPECT_TRUE(zip.AddFile(dir.Path("empty"), "empty.txt"));
    EXPECT_TRUE(zip.AddFile(dir.Path("text"), "caf\xE9 na\xEFve.txt"));  // stored in the OEM code page
    {
        TBackgroundDeflater deflater;  // deflated on a worker, in pieces
        deflater.Append(Text(100000));
        deflater.Append(Text(100000, 7));
        // The deflater is finished before its entry is added, and its scope ends before the
        // archive is closed, so the archive must not need it any longer.
        ASSERT_TRUE(deflater.Finish());
        EXPECT_TRUE(zip.AddDeflated(deflater, "docs/pieces.txt"));
    }
    ASSERT_TRUE(zip.Close());

    ForceFolder(dir.Path("tree\\sub"));
    // The picture is stored and the XML file deflated, behind a stored mimetype, so the second
    // archive also mixes both methods.
    WriteBytes(dir.Path("tree\\sub\\a.png"), Noise(5000));
    WriteBytes(dir.Path("tree\\b.xml"), Text(9000));
    ZipOptions().mimetype = "application/vnd.oasis.opendocument.text";
    ZipOptions().storePictures = true;
    ASSERT_TRUE(ZipFolder(dir.Path("tree"), folderTarget));

    TUnpackedZip back(ReadBytes(target), "");
    // Seven entries were added; the empty one is the seventh that the reader leaves out.
    EXPECT_EQ(back.Count(), 6);  // the empty entry is not listed
    std::string out;
    EXPECT_TRUE(back.ExtractToMemory("docs\\pieces.txt", out));
    // The two pieces use different seeds, so a swap of their order would be noticed.
    EXPECT_TRUE(out == Text(100000) + Text(100000, 7));
    EXPECT_TRUE(back.ExtractToMemory("docs\\text (2).txt", out));
    EXPECT_EQ(out, Text(200000));
}
