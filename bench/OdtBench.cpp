// Benchmarks of the OpenDocument reader: a package of about 1,000 Letter pages (the long document's prose in
// bold and italic runs, each formatted span with an automatic style of its own as LibreOffice writes them, a
// heading every twenty paragraphs, numbered lists, a table every ten pages) made here as content.xml and
// styles.xml, opened from memory to a loaded document (the post-load steps in, pagination out), and apart from
// that the parsing of its two parts alone. Peak memory is the process's peak working set (earlier groups
// included) and the heap the read document takes.
#include <windows.h>


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/odt/OdtReader.h"
#include "formats/rtf/RtfReader.h"
#include "formats/rtf/RtfWriter.h"
#include "foundation/runtime/Memory.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"
#include "foundation/ZipBuilder.h"
#include "layout/LayoutEngine.h"

namespace {

// Generates an OpenDocument text package and measures what opening it costs. RunOdtBenchmarks
// registers TimedReadOdt as the reader, so an open by any of the benchmarks also refreshes the
// reader's last time and the best time of each step. ReadOdt reports its steps through
// gOdtStepProbe, which is therefore set before the first open. Unzipping and parsing are timed
// apart as well, and subtraction then splits the whole open into stages. BenchOdtProcessorTime
// repeats the work in processor time beside an RTF copy of the same document.
constexpr int kWordsPerParagraph = 45;

// A linear congruential generator modulo 2^32: unsigned overflow wraps by definition, so a given
// seed yields the same sequence everywhere. The low bits of such a generator repeat after short
// periods and callers take small remainders, so the lowest eight are dropped and 24 bits are
// returned.
uint32_t NextRandom(uint32_t& x) {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
}

// Goes into the root tag of both parts. It stops before the closing bracket, which each part adds
// itself.
const char kNs[] =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.3\"";

// The two parts are kept uncompressed beside the zip that holds their deflated copies; the size of
// content is printed with the package's figures.
struct TPackage {
    std::string zip, content, styles;
    long words = 0;
};

// The generator starts from 1 on each call, so every run measures the same text. Two strings grow
// side by side: body takes the paragraphs and autos the style of each formatted span. They are
// joined only at the end, because content.xml puts the automatic styles before the body that
// refers to them.
TPackage BuildOdtPackage() {
    static const char* const kWords[] = {
        "the", "of", "and", "a", "to", "in", "is", "you", "that", "it", "he", "was", "for", "on", "are", "as",
        "with", "his", "they", "at", "be", "this", "have", "from", "or", "one", "had", "by", "word", "but",
        "harbour", "lantern", "weather", "quietly", "remember", "distance", "orchard", "midnight", "river"};
    constexpr int kWordCount = static_cast<int>(sizeof kWords / sizeof kWords[0]);
    TPackage out;
    uint32_t x = 1;
    std::string autos, body;
    // Reserved up front, 40 MB and 8 MB, to spare the many small appends repeated regrowth and
    // copying.
    body.reserve(40u << 20);
    autos.reserve(8u << 20);
    int spans = 0;
    bool inList = false;
    for (int p = 0; p < kThousandPageParagraphs; ++p) {
        // Paragraphs are listed in runs of three, such as 17, 18 and 19. A multiple of 40 is a
        // heading and cuts a run: 119 and 121 are listed, 120 is not.
        const bool listed = p % 40 != 0 && p % 17 < 3;
        // The list element is opened or closed only where the state changes, so neighbouring items
        // share one list.
        if (listed != inList) {
            body += listed ? "<text:list text:style-name=\"L1\" text:continue-numbering=\"true\">" : "</text:list>";
            inList = listed;
        }
        // A table takes the place of paragraph 114, 229, 344 and so on. Where that paragraph is a
        // list item, as 459 is, the table is left out and the item written, which keeps tables out
        // of an open list.
        if (p % 115 == 114 && !inList) {
            body += "<table:table table:name=\"T" + std::to_string(p) + "\" table:style-name=\"Tbl\">"
                    "<table:table-column table:number-columns-repeated=\"3\"/>";
            for (int row = 0; row < 4; ++row) {
                body += "<table:table-row>";
                for (int cell = 0; cell < 3; ++cell) {
                    body += std::string("<table:table-cell office:value-type=\"string\"><text:p>") +
                            kWords[NextRandom(x) % kWordCount] + " " + kWords[NextRandom(x) % kWordCount] +
                            "</text:p></table:table-cell>";
                    out.words += 2;
                }
                body += "</table:table-row>";
            }
            body += "</table:table>";
            continue;
        }
        // Headings fall on paragraphs 0, 40, 80 and so on; they have six words and close with a
        // different tag from body text.
        const bool heading = p % 40 == 0;
        if (listed) body += "<text:list-item>";
        body += heading ? "<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">"
                        : "<text:p text:style-name=\"Text_20_body\">";
        const int count = heading ? 6 : kWordsPerParagraph;
        for (int w = 0; w < count; ++w) {
            // Of the 20 values, 0 makes the word bold and 1 makes it italic in Arial, so about one
            // word in ten gets a span. The word itself is a second draw, made whether or not there
            // is a span.
            const uint32_t r = NextRandom(x) % 20;
            // The space belongs to the word before it and so falls inside that word's span; the
            // last word of a paragraph has none.
            const std::string word = std::string(kWords[NextRandom(x) % kWordCount]) + (w + 1 < count ? " " : "");
            ++out.words;
            if (r < 2) {
                // Numbered over the whole document, so no two spans share a style and the reader
                // meets as many automatic styles as there are spans.
                const std::string name = "T" + std::to_string(++spans);
                autos += "<style:style style:name=\"" + name + "\" style:family=\"text\"><style:text-properties " +
                         (r == 0 ? "fo:font-weight=\"bold\"" : "fo:font-style=\"italic\" style:font-name=\"Arial\"") +
                         "/></style:style>";
                body += "<text:span text:style-name=\"" + name + "\">" + word + "</text:span>";
            } else {
                body += word;
            }
        }
        body += heading ? "</text:h>" : "</text:p>";
        if (listed) body += "</text:list-item>";
    }
    // Needed when the last paragraph was a list item: the loop closes a list only on reaching a
    // paragraph outside it.
    if (inList) body += "</text:list>";
    // Declares what the body refers to by name: the font Arial, used by the italic spans, and the
    // list style L1.
    out.content = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ") + kNs +
        "><office:font-face-decls><style:font-face style:name=\"Arial\" svg:font-family=\"Arial\"/>"
        "</office:font-face-decls><office:automatic-styles><text:list-style style:name=\"L1\">"
        "<text:list-level-style-number text:level=\"1\" style:num-suffix=\".\" style:num-format=\"1\">"
        "<style:list-level-properties text:list-level-position-and-space-mode=\"label-alignment\">"
        "<style:list-level-label-alignment text:label-followed-by=\"listtab\" fo:text-indent=\"-0.25in\" "
        "fo:margin-left=\"0.5in\"/></style:list-level-properties></text:list-level-style-number></text:list-style>" +
        autos + "</office:automatic-styles><office:body><office:text>" + body +
        "</office:text></office:body></office:document-content>";
    // In these style names _20_ is the encoded form of a space, and the body's paragraphs must use
    // exactly that spelling. The master page gives Letter paper with one-inch margins.
    out.styles = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-styles ") + kNs +
        "><office:styles><style:default-style style:family=\"paragraph\"><style:text-properties "
        "style:font-name=\"Times New Roman\" fo:font-size=\"12pt\"/></style:default-style>"
        "<style:style style:name=\"Standard\" style:family=\"paragraph\"/>"
        "<style:style style:name=\"Text_20_body\" style:display-name=\"Text body\" style:family=\"paragraph\" "
        "style:parent-style-name=\"Standard\"><style:paragraph-properties fo:margin-bottom=\"0.0835in\"/></style:style>"
        "<style:style style:name=\"Heading_20_1\" style:display-name=\"Heading 1\" style:family=\"paragraph\" "
        "style:parent-style-name=\"Standard\" style:default-outline-level=\"1\"><style:paragraph-properties "
        "fo:margin-top=\"0.1665in\" fo:keep-with-next=\"always\"/><style:text-properties fo:font-size=\"16pt\" "
        "fo:font-weight=\"bold\"/></style:style></office:styles><office:automatic-styles>"
        "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"8.5in\" "
        "fo:page-height=\"11in\" fo:margin-top=\"1in\" fo:margin-bottom=\"1in\" fo:margin-left=\"1in\" "
        "fo:margin-right=\"1in\"/></style:page-layout></office:automatic-styles><office:master-styles>"
        "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/></office:master-styles>"
        "</office:document-styles>";
    TZipBuilder zip;
    // OpenDocument wants the mimetype entry first in the package and uncompressed, so that the
    // type can be recognised without unzipping.
    zip.Stored("mimetype", "application/vnd.oasis.opendocument.text");
    zip.Deflated("content.xml", out.content);
    zip.Deflated("styles.xml", out.styles);
    out.zip = zip.Build();
    return out;
}

// Holds the latest open only, while gStepBest keeps minimums, so the steps printed need not add up
// to it.
double gReadSeconds = 0;

// The reader's steps: the best time of each over the opens so far.
// "release": the reader's trees and working state let go, after its last step.
const char* const kSteps[] = {"parts", "styles", "body", "rest", "release"};
// Has to match both kSteps and the starting values below: a step left without one would start at
// 0, and no time could beat that.
constexpr int kStepCount = 5;
double gStepBest[kStepCount] = {1e9, 1e9, 1e9, 1e9, 1e9};
// The moment the previous step ended, which is where the next one starts.
LARGE_INTEGER gStepMark;

// Also hands the clock reading back through now, so that the caller can start its next interval at
// that same instant and lose nothing in between.
double SecondsSince(const LARGE_INTEGER& from, LARGE_INTEGER& now) {
    LARGE_INTEGER f;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&f);
    return static_cast<double>(now.QuadPart - from.QuadPart) / static_cast<double>(f.QuadPart);
}

// Charges the time since the last mark to the named step if it beats that step's best. A name not
// in kSteps is not recorded but still moves the mark, so its time is not added to the step after
// it.
void StepDone(const char* step) {
    LARGE_INTEGER now;
    const double s = SecondsSince(gStepMark, now);
    for (int i = 0; i < kStepCount; ++i)
        if (!std::strcmp(step, kSteps[i]) && s < gStepBest[i]) gStepBest[i] = s;
    gStepMark = now;
}

// The reader alone, timed inside the open frame.
bool TimedReadOdt(TDocOpenContext& ctx) {
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    // The first step is measured from here; without this it would count from the end of the
    // previous open.
    gStepMark = a;
    const bool ok = ReadOdt(ctx);
    StepDone("release");
    gReadSeconds = SecondsSince(a, b);
    return ok;
}

// Processor time of the open, its unzip and parse, and of the open and paginate, against the same text read from
// RTF; all in alternate rounds, so that a shared machine's load falls on each alike.
void BenchOdtProcessorTime(const std::string& zip, const std::function<void(bool)>& unpack) {
    std::string rtf;
    {
        // The RTF is saved from the opened package itself, so both formats carry the same
        // document.
        std::unique_ptr<TDoc> doc = OpenFromMemory(zip);
        TMemory bytes;
        if (doc && SaveToMemory(*doc, ffRtf, bytes))
            rtf.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
    // If the open or the save failed there is nothing to compare with, and the processor times are
    // left out.
    if (rtf.empty()) return;
    const auto cpuOf = [](const auto& step) {
        const double t0 = ThreadCpuMs();
        step();
        return ThreadCpuMs() - t0;
    };
    constexpr int kRounds = 12;
    double inflate = 0, parse = 0;
    double cpu[2][2] = {};  // [ODT, RTF][open, open and paginate]
    for (int round = 0; round < kRounds; ++round) {
        inflate += cpuOf([&] { unpack(false); });
        // This run unzips again before it parses, so the unzip time is subtracted when the parse
        // time is printed.
        parse += cpuOf([&] { unpack(true); });
        for (int format = 0; format < 2; ++format)
            for (int paginate = 0; paginate < 2; ++paginate)
                cpu[format][paginate] += cpuOf([&] {
                    // The document is destroyed inside the measured step, so freeing it is part of
                    // the cost in both formats.
                    std::unique_ptr<TDoc> doc = OpenFromMemory(format == 0 ? zip : rtf);
                    if (doc && paginate) doc->PaginateToEnd();
                    gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
                });
    }
    std::printf("  (processor time, mean of %d rounds: unzip %.1f ms, XML parse %.1f ms)\n", kRounds, inflate / kRounds,
                (parse - inflate) / kRounds);
    for (int paginate = 0; paginate < 2; ++paginate) {
        // A ratio above 1 means that the ODT costs more than the RTF: 600 ms against 400 ms prints
        // as 1.50.
        const double odt = cpu[0][paginate] / kRounds, rtfCpu = cpu[1][paginate] / kRounds;
        std::printf("  (processor time per %s, mean of %d rounds: ODT %.1f ms, RTF %.1f ms, ratio %.2f)\n",
                    paginate ? "open and paginate" : "open", kRounds, odt, rtfCpu, rtfCpu > 0 ? odt / rtfCpu : 0.0);
        NoteFigure(paginate ? "ODT open and paginate, processor time" : "ODT open, processor time", odt);
    }
    std::printf("  (peak heap of an open: ODT %.1f MB, RTF %.1f MB)\n", PeakHeapOfOpenMb(zip), PeakHeapOfOpenMb(rtf));
}

void RunOdtBenchmarks() {
    InitLayoutEngine();
    RegisterDocReader(ffOpenDocument, TimedReadOdt);
    RegisterDocReader(ffRtf, ReadRtf);
    InstallRtfWriter();
    gOdtStepProbe = StepDone;
    const TPackage package = BuildOdtPackage();
    std::printf("  (package: %d paragraphs, %ld words, %.1f MB zipped, content.xml %.1f MB)\n", kThousandPageParagraphs,
                package.words, Megabytes(static_cast<int64_t>(package.zip.size())),
                Megabytes(static_cast<int64_t>(package.content.size())));
    // A package that does not open would give meaningless times, so the whole group ends here.
    if (!PrintOpenedOnce(package.zip)) return;
    const double open = Bench("ODT open to a loaded document (whole, per document)", 1, [&] {
        std::unique_ptr<TDoc> doc = OpenFromMemory(package.zip);
        gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
    });
    const auto unpack = [&](bool parse) {
        // Each part is asked for by this prefix plus its name in the zip, and its bytes go to a
        // string, not to disk.
        TUnpackedZip zip(package.zip, "C:\\bench\\");
        for (const char* part : {"C:\\bench\\content.xml", "C:\\bench\\styles.xml"}) {
            std::string bytes;
            zip.ExtractToMemory(part, bytes);
            gBenchSink = gBenchSink + bytes.size();
            if (!parse) continue;
            // Both scopes are declared ahead of the switch changes and end with each part, after
            // its tree has been released.
            TXMLAttributesScope attributes;
            TXMLSwitchesScope switches;
            XMLSwitches().openDocument = true;
            XMLSwitches().contentChildren = true;
            TXML* root = ParseXML(bytes);
            gBenchSink = gBenchSink + static_cast<uintptr_t>(root->Count());
            // Released inside the timed step, so the parse figure covers freeing the tree as well
            // as building it.
            ReleaseXMLTree(root);
        }
    };
    const double inflate = Bench("ODT parts: inflate only (per document)", 1, [&] { unpack(false); });
    const double parse = Bench("ODT parts: inflate and parse only (per document)", 1, [&] { unpack(true); });
    BenchOpenAndPaginate("ODT open and paginate (per document)", package.zip);
    std::printf("  (the reader inside the last open: %.1f ms; its steps, best of the opens:", gReadSeconds * 1000.0);
    for (int i = 0; i < kStepCount; ++i) std::printf(" %s %.1f", kSteps[i], gStepBest[i] * 1000.0);
    std::printf(" ms)\n");
    // Bench's results are treated as seconds, hence the factor 1000. With an open of 0.9, an unzip
    // of 0.1 and an unzip with parse of 0.4, parsing alone is 300 ms and the rest of the open 500
    // ms.
    std::printf("  (parsing alone: %.1f ms; conversion into the model and the post-load steps: %.1f ms)\n",
                (parse - inflate) * 1000.0, (open - parse) * 1000.0);
    BenchOdtProcessorTime(package.zip, unpack);
    // VELMORAN_ODT_BENCH names packages another program wrote (e.g. LibreOffice's conversion of the
    // 1,000-page RTF), separated by ';', opened the same way.
    if (const char* others = std::getenv("VELMORAN_ODT_BENCH")) {
        std::string list = others;
        for (size_t from = 0; from < list.size();) {
            size_t to = list.find(';', from);
            // The last path has no separator after it and runs to the end of the list.
            if (to == std::string::npos) to = list.size();
            const std::string path = list.substr(from, to - from);
            // Moved on before the file is touched, so that the continue statements below go to the
            // next path instead of repeating this one.
            from = to + 1;
            TMemory file;
            // A file that cannot be loaded is reported and skipped; the remaining paths are still
            // measured.
            try {
                file.LoadFromFile(path);
            } catch (...) {
                std::printf("  (cannot read %s)\n", path.c_str());
                continue;
            }
            const std::string bytes(reinterpret_cast<const char*>(file.Data()), static_cast<size_t>(file.Length()));
            if (!PrintOpenedOnce(bytes)) continue;
            Bench(("ODT open " + path + " (per document)").c_str(), 1, [&] {
                std::unique_ptr<TDoc> doc = OpenFromMemory(bytes);
                gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
            });
        }
        PrintPeakWorkingSet();
    }
    // From here on, ODT opens by other groups no longer report to StepDone.
    gOdtStepProbe = nullptr;
}

}  // namespace

VELMORAN_BENCH_GROUP("odt", RunOdtBenchmarks);
