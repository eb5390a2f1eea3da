// Benchmarks of the Word binary reader: the 1,000-page document (the RTF benchmark's lists-and-tables document
// converted by LibreOffice, kept in the build cache by scripts/make-doc-bench.sh) read from its file and
// paginated; and Word files made here with 5,000 to 20,000 bookmarks and fields, whose read time must grow
// linearly (boundaries and field types are looked up through sorted lists walked by cursors).
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "RtfDocumentBuilder.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "formats/doc/DocReader.h"
#include "formats/rtf/RtfWriter.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/TempFiles.h"
#include "layout/view/DocView.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"

namespace {

// Both timed reads go through this one path, so their figures cover the same work: a document
// made, the file opened as ffWord and closed again. A failed open gives null, which the callers
// turn into counts of zero.
std::unique_ptr<TDoc> OpenDocFile(const std::string& path) {
    auto doc = std::make_unique<TDoc>(true);
    TDocOpeningOptions options;
    options.FormatId = ffWord;
    options.FileName = path;
    if (!doc->Open(options)) return nullptr;
    doc->CloseFile();
    return doc;
}

void PeakLine() {
    PrintPeakWorkingSet();
}

// A Word 97 file of n paragraphs "{PAGE}1 wN", each field marked special, and n bookmarks, one per word.
std::string MakeFieldsAndBookmarks(int n) {
    // Offsets in word are file offsets: 0x600 bytes of header, then the text at one byte a
    // character, so character position cp lies at 0x600 + cp. The text must therefore follow the
    // header directly, before any character page is appended.
    std::string word(0x600, '\0'), table;
    Put16(word, 0, 0xA5EC);
    Put16(word, 2, 0x00C1);
    // Bit 0x0200 sends a reader to the stream called 1Table, the name the table gets below.
    Put16(word, 0x0A, 0x0204);
    std::string text;
    std::vector<uint32_t> runs;  // CP boundaries; even runs plain, odd ones special
    std::vector<uint32_t> bkf, bkl;
    // Each paragraph gives four runs: the field's start with its code, the result, the end mark,
    // and the word with its paragraph mark. For i = 0 they start at 0, 7, 8 and 9; the bookmark
    // skips the space and spans 10 to 12, and the next paragraph starts at 13.
    for (int i = 0; i < n; ++i) {
        runs.push_back(static_cast<uint32_t>(text.size()));
        text += "\x13PAGE \x14";
        runs.push_back(static_cast<uint32_t>(text.size()));
        text += "1";
        runs.push_back(static_cast<uint32_t>(text.size()));
        text += "\x15";
        runs.push_back(static_cast<uint32_t>(text.size()));
        bkf.push_back(static_cast<uint32_t>(text.size() + 1));
        text += " w" + std::to_string(i);
        bkl.push_back(static_cast<uint32_t>(text.size()));
        text += "\r";
    }
    // The end of the text closes the last run, so n paragraphs give 4n runs and 4n + 1 boundaries.
    runs.push_back(static_cast<uint32_t>(text.size()));
    word += text;
    const uint32_t ccp = static_cast<uint32_t>(text.size());
    Put32(word, 0x4C, ccp);
    // Character pages: up to 90 runs each; the special runs point at one block holding sprmCFSpec.
    std::vector<uint32_t> binFc, binPn;
    size_t r = 0;
    while (r + 1 < runs.size()) {
        // Ninety runs take 91 four-byte boundaries and 90 one-byte offsets, 454 bytes in all,
        // which stays clear of the property block at 0x1E0 (480) and of the count in byte 511.
        const size_t count = std::min<size_t>(90, runs.size() - 1 - r);
        word.resize((word.size() + 511) / 512 * 512, '\0');
        const size_t page = word.size();
        word.resize(page + 512, '\0');
        for (size_t k = 0; k <= count; ++k) Put32(word, page + 4 * k, 0x600 + runs[r + k]);
        // The first and third of each four runs hold the field marks and get 0xF0, an offset in
        // two-byte words that means byte 0x1E0; zero means no properties. The test uses r + k
        // because 90 is not a multiple of four: the second page begins at run 90, a third run.
        for (size_t k = 0; k < count; ++k)
            word[page + 4 * (count + 1) + k] = static_cast<char>(((r + k) % 4 == 0 || (r + k) % 4 == 2) ? 0xF0 : 0);
        word[page + 0x1E0] = 3;
        word[page + 0x1E1] = 0x55;
        word[page + 0x1E2] = 0x08;
        word[page + 0x1E3] = 1;
        word[page + 511] = static_cast<char>(count);
        binFc.push_back(0x600 + runs[r]);
        binPn.push_back(static_cast<uint32_t>(page / 512));
        // The next page repeats this page's last boundary as its first, so no text falls between
        // pages. 5,000 paragraphs make 20,000 runs on 223 pages.
        r += count;
    }
    binFc.push_back(0x600 + ccp);
    auto placeTable = [&](size_t fibAt, const std::string& bytes) {
        // The offset is the table's size before the append, so it has to be stored first.
        Put32(word, fibAt, static_cast<uint32_t>(table.size()));
        Put32(word, fibAt + 4, static_cast<uint32_t>(bytes.size()));
        table += bytes;
    };
    std::string bte;
    for (uint32_t fc : binFc) Put32(bte, bte.size(), fc);
    for (uint32_t pn : binPn) Put32(bte, bte.size(), pn);
    placeTable(0xFA, bte);
    std::string clx(1, '\x02');
    Put32(clx, 1, 16);
    Put32(clx, 5, 0);
    Put32(clx, 9, ccp);
    Put32(clx, 13, 0);
    // The text's offset is stored doubled, with bit 0x40000000 marking one-byte characters. This
    // write overlaps the last two bytes of the zero written at 13, so it must come after it.
    Put32(clx, 15, 0x40000000u | (0x600 * 2));
    Put16(clx, 19, 0);
    placeTable(0x1A2, clx);
    std::string names;
    // 0xFFFF announces two-byte characters, hence the widening of each name below. Name i belongs
    // to the i-th start position.
    Put16(names, 0, 0xFFFF);
    Put16(names, 2, static_cast<uint32_t>(n));
    Put16(names, 4, 0);
    for (int i = 0; i < n; ++i) {
        const std::string name = "b" + std::to_string(i);
        Put16(names, names.size(), static_cast<uint32_t>(name.size()));
        for (char ch : name) Put16(names, names.size(), static_cast<uint8_t>(ch));
    }
    placeTable(0x142, names);
    std::string plcBkf, plcBkl;
    for (uint32_t cp : bkf) Put32(plcBkf, plcBkf.size(), cp);
    Put32(plcBkf, plcBkf.size(), ccp);
    // The low half of each record is the index of the matching end; the high half stays zero while
    // n is below 65,536.
    for (int i = 0; i < n; ++i) Put32(plcBkf, plcBkf.size(), static_cast<uint32_t>(i));
    for (uint32_t cp : bkl) Put32(plcBkl, plcBkl.size(), cp);
    Put32(plcBkl, plcBkl.size(), ccp);
    placeTable(0x14A, plcBkf);
    placeTable(0x152, plcBkl);
    table.resize(table.size() + 16, '\0');
    const std::string path = GetUniqueTempFileName("-" + std::to_string(GetCurrentProcessId()) + ".doc");
    const std::wstring wide(path.begin(), path.end());
    IStorage* storage = nullptr;
    if (SUCCEEDED(StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage))) {
        for (const auto& [name, content] : {std::make_pair(L"WordDocument", &word), std::make_pair(L"1Table", &table)}) {
            IStream* stream = nullptr;
            if (SUCCEEDED(storage->CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream))) {
                ULONG written = 0;
                stream->Write(content->data(), static_cast<ULONG>(content->size()), &written);
                stream->Release();
            }
        }
        storage->Commit(STGC_DEFAULT);
        storage->Release();
    }
    return path;
}

void RunDocBenchmarks() {
    InitLayoutEngine();
    InstallPaginationServices();
    // The reader is registered before the first open, which asks for ffWord.
    RegisterDocReader(ffWord, ReadDoc);
    const char* path = std::getenv("VELMORAN_DOC_BENCH");
    if (path && *path) {
        int32_t paragraphs = 0, pages = 0;
        Bench("Word binary read, 1,000-page document (per read)", 1, [&] {
            std::unique_ptr<TDoc> doc = OpenDocFile(path);
            paragraphs = doc ? doc->GetParCount() : 0;
            gBenchSink = static_cast<uintptr_t>(paragraphs);
        });
        // Opened once more outside the timing, so that pagination stays out of the read figure.
        std::unique_ptr<TDoc> doc = OpenDocFile(path);
        if (doc) {
            doc->PaginateToEnd();
            pages = doc->GetPageCount();
        }
        std::printf("  (%d paragraphs, %d pages, %ld words)\n", paragraphs, pages, doc ? CountWords(*doc) : 0L);
        PeakLine();
    } else {
        std::printf("  (set VELMORAN_DOC_BENCH to the converted 1,000-page .doc: scripts/make-doc-bench.sh)\n");
    }
    for (int n : {5000, 10000, 20000}) {
        const std::string file = MakeFieldsAndBookmarks(n);
        int32_t fields = 0;
        const std::string name = "Word binary read, " + std::to_string(n) + " bookmarks and fields (per field)";
        // Dividing by n makes growth visible: linear reading keeps the figure about level from
        // 5,000 to 20,000, while quadratic lookups would double it at each step.
        Bench(name.c_str(), n, [&] {
            std::unique_ptr<TDoc> doc = OpenDocFile(file);
            fields = doc ? doc->Fields.Count() : 0;
            gBenchSink = static_cast<uintptr_t>(fields);
        });
        std::printf("  (%d field objects read)\n", fields);
        DeleteFileA(file.c_str());
    }
}

// Writes the RTF benchmark's 1,000-page lists-and-tables document to VELMORAN_DOC_OUT\thousand.rtf, for the
// conversion to .doc (scripts/make-doc-bench.sh).
void WriteDocSource() {
    const char* out = std::getenv("VELMORAN_DOC_OUT");
    if (!out || !*out) {
        std::printf("  (set VELMORAN_DOC_OUT to a folder)\n");
        return;
    }
    InstallRtfWriter();
    TDoc doc(true);
    doc.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
    docbench::BuildStructuredDocument(doc, 11560);
    TMemory rtf;
    TDocSavingOptions options;
    options.FormatId = ffRtf;
    options.Target = 1;
    options.Memory = &rtf;
    doc.GetMainTextRange(options.Range);
    // Save returns zero on success, and only then is the memory written out as a file.
    if (doc.Save(options) == 0) rtf.SaveToFile(std::string(out) + "\\thousand.rtf");
}

}  // namespace

VELMORAN_BENCH_GROUP("doc", RunDocBenchmarks);
static TBenchRegistration gDocSource("doc-source", WriteDocSource, true);
