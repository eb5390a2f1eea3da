// Benchmarks of the compressed containers: deflate and inflate through the stream adapters, the
// CRC-32, writing and extracting a 20 MB Zip package, and reading and writing a large XML document.
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "foundation/streams/BlockStream.h"
#include "foundation/zip/Compression.h"
#include "foundation/zip/Crc32.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/streams/Stream.h"
#include "foundation/strings/StringList.h"
#include "foundation/files/TempFiles.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

namespace {

// Like Bench, best of three after a warm-up, reported as throughput over the bytes given.
void BenchBytes(const char* name, double bytes, const std::function<void()>& body) {
    // The untimed call also fills state that later steps read, such as the compressed data. With
    // the three timed calls, body runs four times in all, so it must be repeatable.
    body();
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        const double t0 = Seconds();
        body();
        // The smallest time is kept because outside disturbance can only lengthen a round.
        best = std::min(best, Seconds() - t0);
    }
    // Megabytes here are millions of bytes, while the inputs are sized in powers of two: 16 << 20
    // is 16,777,216 bytes and prints as 16.8 MB.
    std::printf("%-52s %7.1f MB %9.1f ms %8.1f MB/s\n", name, bytes / 1e6, best * 1e3, bytes / 1e6 / best);
    std::fflush(stdout);
}

// The same n and seed give the same text, so runs can be compared. Whole words are appended until
// n is reached, then the excess is cut, so the last word may be broken. The longest word has 10
// characters, so the 16 spare bytes keep the string from reallocating.
std::string Prose(size_t n, uint32_t seed) {
    static const char* const kWords[] = {"the ",   "document ", "paragraph ", "of ",     "and ",   "style ",
                                         "table ", "with ",     "section ",   "words, ", "page. ", "Velmoran "};
    std::string s;
    s.reserve(n + 16);
    while (s.size() < n) {
        seed = seed * 1103515245 + 12345;
        // The upper bits choose the word, because the low bits of such a generator repeat after
        // short cycles. The remainder must match the number of words in the table.
        s += kWords[(seed >> 16) % 12];
    }
    s.resize(n);
    return s;
}

// Each byte is the top eight bits of the next generator state, which leaves deflate almost no
// repeats to use. Equal seeds give equal bytes.
std::string Noise(size_t n, uint32_t seed) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1664525 + 1013904223;
        c = static_cast<char>(seed >> 24);
    }
    return s;
}

// Copies the bytes out so that they outlive the stream. The length is passed explicitly because
// compressed data may contain zero bytes.
std::string MemoryBytes(const TMemoryStream& m) {
    return std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

void StreamBenchmarks() {
    const std::string text = Prose(16 << 20, 1);
    const std::string noise = Noise(8 << 20, 2);
    for (const std::string* data : {&text, &noise}) {
        const bool isText = data == &text;
        // Declared outside the timed body so that the last round's output remains for the ratio
        // and for the inflate benchmarks, which must therefore run after the deflate one.
        std::string compressed;
        BenchBytes(isText ? "deflate, level 9 (16 MB of text)" : "deflate, level 9 (8 MB incompressible)",
                   static_cast<double>(data->size()), [&] {
                       TMemoryStream target;
                       // Asks for the input size plus 1/256 and 64 bytes, since noise can come out
                       // slightly larger than it went in: 8,388,608 bytes of input ask for
                       // 8,421,440.
                       target.Reserve(static_cast<int64_t>(data->size() + (data->size() >> 8) + 64));
                       {
                           // The inner block destroys the compressor before target is read, and
                           // target outlives it.
                           TZCompressionStream z(target);
                           for (size_t at = 0; at < data->size(); at += 1 << 20) {
                               const size_t n = std::min<size_t>(1 << 20, data->size() - at);
                               z.Write(data->data() + at, static_cast<int32_t>(n));
                           }
                           // Deflate holds back output until it is told that the data has ended,
                           // so this must come after the last Write and before the copy.
                           z.Finish();
                       }
                       // This copy is inside the timed body; the direct zlib benchmark below has
                       // no such step.
                       compressed = MemoryBytes(target);
                   });
        BenchBytes(isText ? "  zlib's deflate itself, same settings (text)"
                          : "  zlib's deflate itself, same settings (noise)",
                   static_cast<double>(data->size()), [&] {
                       z_stream z{};
                       // The baseline for the adapter: level 9, a 32 KB window (2 to the 15th)
                       // with zlib's header and trailer, and the highest memory level.
                       deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY);
                       // The bound depends on the settings, so it is asked for after the
                       // initialisation. With that much room a single deflate call with Z_FINISH
                       // can complete the stream.
                       std::string out(deflateBound(&z, static_cast<uLong>(data->size())), '\0');
                       z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data->data()));
                       z.avail_in = static_cast<uInt>(data->size());
                       z.next_out = reinterpret_cast<Bytef*>(out.data());
                       z.avail_out = static_cast<uInt>(out.size());
                       deflate(&z, Z_FINISH);
                       gBenchSink = z.total_out;
                       deflateEnd(&z);
                   });
        std::printf("  compressed to %.1f%%\n",
                    100.0 * static_cast<double>(compressed.size()) / static_cast<double>(data->size()));
        BenchBytes(isText ? "inflate (16 MB of text, 64 KB reads)" : "inflate (8 MB incompressible, 64 KB reads)",
                   static_cast<double>(data->size()), [&] {
                       TBlockStream source(compressed.data(), static_cast<int64_t>(compressed.size()));
                       TZDecompressionStream z(source);
                       // new char[] leaves the buffer uninitialised, so no time goes into clearing
                       // it.
                       std::unique_ptr<char[]> buf(new char[65536]);
                       int64_t total = 0;
                       for (int32_t n; (n = z.Read(buf.get(), 65536)) > 0;) total += n;
                       gBenchSink = static_cast<uintptr_t>(total);
                   });
        if (isText)
            BenchBytes("InflateToStream (16 MB of text)", static_cast<double>(data->size()), [&] {
                gBenchSink = static_cast<uintptr_t>(InflateToStream(compressed.data(), compressed.size())->Size());
            });
    }
    BenchBytes("UpdateCrc32 (16 MB)", static_cast<double>(text.size()),
               [&] { gBenchSink = UpdateCrc32(0, text.data(), text.size()); });
}

// A package like a large word-processing file: 1,500 parts of text and 24 pictures that do not
// compress, about 20 MB in all.
void ZipBenchmarks() {
    // Paths below are appended to this name directly, so it has to end in a backslash. Without a
    // folder the group is skipped.
    const std::string work = CreateTempSubfolder();
    if (work.empty()) return;
    const std::string src = work + "package\\";
    ForceFolder(src + "word\\media\\");
    double total = 0;
    for (int i = 0; i < 1500; ++i) {
        // Sizes run from 8,000 to 15,999 bytes: part 216 gets 15,992 and part 217 wraps round to
        // 8,029. The differing seeds give the parts different text.
        const std::string part = Prose(8000 + (i * 37) % 8000, static_cast<uint32_t>(i + 10));
        SaveStringToFile(src + "word\\part" + std::to_string(i) + ".xml", part);
        total += static_cast<double>(part.size());
    }
    for (int i = 0; i < 24; ++i) {
        const std::string picture = Noise(100000, static_cast<uint32_t>(i));
        SaveStringToFile(src + "word\\media\\image" + std::to_string(i) + ".png", picture);
        total += 100000;
    }
    const std::string archive = work + "package.zip";
    // The options are shared state, so they are copied here and put back once the archive is
    // written.
    TZipOptions saved = ZipOptions();
    ZipOptions().storePictures = true;
    ZipOptions().showProgress = false;
    ZipOptions().mimetype = "application/x-velmoran-test";
    // Every round writes the same archive path, and the file left by the last one is what the
    // reading benchmarks open.
    BenchBytes("ZipFolder (20 MB package, 1524 files)", total, [&] { ZipFolder(src, archive); });
    ZipOptions() = saved;
    std::printf("  archive: %.1f MB\n", static_cast<double>(GetFileSizeByName(archive)) / 1e6);

    BenchBytes("TUnpackedZip: read and list the package", total, [&] {
        HANDLE h = CreateFileA(archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        TUnpackedZip zip(h, work + "out\\");
        // The handle is closed before any entry is used, so the constructor must already have
        // taken in all that counting and extracting need.
        CloseHandle(h);
        gBenchSink = static_cast<uintptr_t>(zip.Count());
    });
    BenchBytes("TUnpackedZip: read, extract every entry to memory", total, [&] {
        HANDLE h = CreateFileA(archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        TUnpackedZip zip(h, work + "out\\");
        CloseHandle(h);
        // One string serves all the entries, so its storage can be reused from one to the next.
        std::string out;
        size_t sum = 0;
        for (int i = 0; i < zip.Count(); ++i) {
            zip.ExtractToMemory(zip[i], out);
            sum += out.size();
        }
        gBenchSink = sum;
    });
    int round = 0;  // a fresh folder each round: files are created, not replaced
    BenchBytes("TUnpackedZip: read, extract every entry to new files", total, [&] {
        HANDLE h = CreateFileA(archive.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // The counter lives outside the body, so the warm-up and the three timed rounds use out0
        // to out3.
        TUnpackedZip zip(h, work + "out" + std::to_string(round++) + "\\");
        CloseHandle(h);
        for (int i = 0; i < zip.Count(); ++i) zip.ExtractToFile(zip[i]);
    });
    // Removes the source, the archive and the extracted files together, after the benchmarks that
    // read them.
    DeleteFolderTree(work);
}

// A document.xml of about 12 MB: paragraphs with properties, runs, text with entities.
std::string LargeDocument() {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<w:document "
                    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    uint32_t seed = 5;
    // The size is tested before each paragraph, so the text ends slightly past 12,582,912 bytes
    // with its last paragraph whole.
    for (int p = 0; s.size() < (12u << 20); ++p) {
        s += "<w:p w:rsidR=\"00A1B2C3\" w:rsidRDefault=\"00D4E5F6\"><w:pPr><w:pStyle w:val=\"Normal\"/>"
             "<w:spacing w:after=\"120\" w:line=\"276\" w:lineRule=\"auto\"/><w:jc w:val=\"both\"/></w:pPr>";
        for (int r = 0; r < 4; ++r) {
            seed = seed * 1103515245 + 12345;
            s += "<w:r><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:b/><w:sz w:val=\"24\"/></w:rPr>"
                 "<w:t xml:space=\"preserve\">";
            // Each run gets 60 to 119 characters. Prose takes the seed by value, so the sequence
            // here advances only by its own step; its words hold no markup characters and need no
            // escaping.
            s += Prose(60 + (seed >> 20) % 60, seed);
            // The third run of each paragraph carries two-byte UTF-8 letters and entities, so the
            // parser has to decode them.
            s += r == 2 ? " caf\xC3\xA9 &amp; th\xC3\xA9 &lt;&gt; </w:t></w:r>" : " </w:t></w:r>";
        }
        s += "</w:p>\r\n";
    }
    s += "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr></w:body></w:document>";
    return s;
}

void XmlBenchmarks() {
    TXMLAttributesScope attributes;
    TXMLSwitchesScope switches;
    XMLSwitches().trimText = true;
    const std::string doc = LargeDocument();
    BenchBytes("ParseXML + ReleaseXMLTree (12 MB document.xml)", static_cast<double>(doc.size()), [&] {
        TXMLAttributesScope perRound;  // the lists are freed with each tree, as a format does
        TXML* root = ParseXML(doc);
        gBenchSink = static_cast<uintptr_t>(root->Count());
        ReleaseXMLTree(root);
    });
    // Parsed outside the timing, so the next figure covers writing alone. The tree must stay alive
    // until the last round has written it.
    TXML* root = ParseXML(doc);
    std::string written;
    BenchBytes("WriteXML (the same tree)", static_cast<double>(doc.size()),
               [&] { written = WriteXML(root, "", doc.size()); });
    std::printf("  %zu bytes written\n", written.size());
    ReleaseXMLTree(root);
    // Comes after the last tree has been released.
    ClearXMLPool();
}

// Each group builds its own input, so none depends on another having run first.
void RunContainersBenchmarks() {
    StreamBenchmarks();
    ZipBenchmarks();
    XmlBenchmarks();
}

}  // namespace

VELMORAN_BENCH_GROUP("containers", RunContainersBenchmarks);
