// Benchmarks of the Word Open XML reader: a package of about 1,000 Letter pages (the long document's 525,000
// words of prose in bold and italic runs, two fonts, a heading style, a numbered list, a table every ten pages)
// made here as plain WordprocessingML, opened from memory to a loaded document (the post-load steps in,
// pagination out), and apart from that the parsing of its main part alone. Peak memory is the process's peak
// working set (earlier groups included) and the heap the read document takes.
#include <windows.h>


#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/docx/DocxReader.h"
#include "formats/rtf/RtfReader.h"
#include "formats/rtf/RtfWriter.h"
#include "foundation/runtime/Heap.h"
#include "foundation/runtime/Memory.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"
#include "foundation/ZipBuilder.h"
#include "layout/LayoutEngine.h"
#include "layout/view/DocView.h"

namespace {

constexpr int kWordsPerParagraph = 45;

uint32_t Next(uint32_t& x) {
    x = x * 1664525u + 1013904223u;
    return x >> 8;
}

const char kNs[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

std::string Run(const std::string& text, const char* props) {
    return std::string("<w:r>") + (props[0] ? std::string("<w:rPr>") + props + "</w:rPr>" : std::string()) +
           "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// paragraphs: how many of the body's paragraphs to write; none leaves the styles and numbering alone.
std::string BuildPackage(long& words, int paragraphs = kThousandPageParagraphs) {
    static const char* const kWords[] = {
        "the", "of", "and", "a", "to", "in", "is", "you", "that", "it", "he", "was", "for", "on", "are", "as",
        "with", "his", "they", "at", "be", "this", "have", "from", "or", "one", "had", "by", "word", "but",
        "harbour", "lantern", "weather", "quietly", "remember", "distance", "orchard", "midnight", "river"};
    constexpr int kWordCount = static_cast<int>(sizeof kWords / sizeof kWords[0]);
    uint32_t x = 1;
    words = 0;
    std::string body;
    body.reserve(60u << 20);
    for (int p = 0; p < paragraphs; ++p) {
        if (p % 115 == 114) {
            body += "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/><w:tblW w:w=\"5000\" w:type=\"pct\"/></w:tblPr>"
                    "<w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
            for (int row = 0; row < 4; ++row) {
                body += "<w:tr>";
                for (int cell = 0; cell < 3; ++cell) {
                    body += "<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr><w:p>" +
                            Run(std::string(kWords[Next(x) % kWordCount]) + " " + kWords[Next(x) % kWordCount], "") +
                            "</w:p></w:tc>";
                    words += 2;
                }
                body += "</w:tr>";
            }
            body += "</w:tbl>";
            continue;
        }
        const bool heading = p % 40 == 0;
        const bool listed = !heading && p % 17 < 3;
        body += "<w:p><w:pPr>";
        if (heading) body += "<w:pStyle w:val=\"Heading1\"/>";
        if (listed) body += "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>";
        body += "<w:spacing w:after=\"120\"/></w:pPr>";
        const int count = heading ? 6 : kWordsPerParagraph;
        std::string plain;
        for (int w = 0; w < count; ++w) {
            const uint32_t r = Next(x) % 20;
            const std::string word = std::string(kWords[Next(x) % kWordCount]) + (w + 1 < count ? " " : "");
            ++words;
            if (r < 2) {
                if (!plain.empty()) body += Run(plain, "");
                plain.clear();
                body += Run(word, r == 0 ? "<w:b/>" : "<w:i/><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/>");
            } else {
                plain += word;
            }
        }
        if (!plain.empty()) body += Run(plain, "");
        body += "</w:p>";
    }
    const std::string document = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document ") +
        kNs + "><w:body>" + body +
        "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
        "w:left=\"1440\" w:header=\"720\" w:footer=\"720\"/></w:sectPr></w:body></w:document>";
    const std::string styles = std::string("<w:styles ") + kNs +
        "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\"/>"
        "<w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:next w:val=\"Normal\"/><w:pPr><w:keepNext/><w:spacing w:before=\"240\"/><w:outlineLvl w:val=\"0\"/></w:pPr>"
        "<w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Table Grid\"/><w:tblPr><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"4\"/><w:left w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" w:sz=\"4\"/>"
        "<w:right w:val=\"single\" w:sz=\"4\"/><w:insideH w:val=\"single\" w:sz=\"4\"/><w:insideV w:val=\"single\" "
        "w:sz=\"4\"/></w:tblBorders></w:tblPr></w:style></w:styles>";
    const std::string numbering = std::string("<w:numbering ") + kNs +
        "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
        "<w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
    const std::string prefix = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    const std::string types =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"" + prefix + "document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"" + prefix + "styles+xml\"/>"
        "<Override PartName=\"/word/numbering.xml\" ContentType=\"" + prefix + "numbering+xml\"/></Types>";
    TZipBuilder zip;
    zip.Deflated("[Content_Types].xml", types);
    zip.Deflated("word/document.xml", document);
    zip.Deflated("word/styles.xml", styles);
    zip.Deflated("word/numbering.xml", numbering);
    return zip.Build();
}

double gReadSeconds = 0;
double gReadCpuMs = 0;  // the reader's processor time in the last open

// The reader alone, timed inside the open frame.
bool TimedReadDocx(TDocOpenContext& ctx) {
    LARGE_INTEGER a, b, f;
    const double cpu = ThreadCpuMs();
    QueryPerformanceCounter(&a);
    const bool ok = ReadDocx(ctx);
    QueryPerformanceCounter(&b);
    gReadCpuMs = ThreadCpuMs() - cpu;
    QueryPerformanceFrequency(&f);
    gReadSeconds = static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
    return ok;
}

void RunDocxBenchmarks() {
    InitLayoutEngine();
    RegisterDocReader(ffWordXml, TimedReadDocx);
    RegisterDocReader(ffRtf, ReadRtf);
    InstallRtfWriter();
    long words = 0;
    const std::string package = BuildPackage(words);
    std::string documentXml;
    {
        TUnpackedZip zip(package, "C:\\bench\\");
        zip.ExtractToMemory("C:\\bench\\word\\document.xml", documentXml);
    }
    std::printf("  (package: %d paragraphs, %ld words, %.1f MB zipped, main part %.1f MB)\n", kThousandPageParagraphs,
                words, Megabytes(static_cast<int64_t>(package.size())),
                Megabytes(static_cast<int64_t>(documentXml.size())));
    if (!PrintOpenedOnce(package)) return;
    double read = 1e30;  // the reader inside the open's best round
    const double open = Bench("DOCX open to a loaded document (whole, per document)", 1, [&] {
        std::unique_ptr<TDoc> doc = OpenFromMemory(package);
        gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
        read = std::min(read, gReadSeconds);
    });
    const double inflate = Bench("DOCX main part: inflate only (per document)", 1, [&] {
        std::string bytes;
        TUnpackedZip zip(package, "C:\\bench\\");
        zip.ExtractToMemory("C:\\bench\\word\\document.xml", bytes);
        gBenchSink = bytes.size();
    });
    const double parse = Bench("DOCX main part: inflate and parse only (per document)", 1, [&] {
        std::string bytes;
        TUnpackedZip zip(package, "C:\\bench\\");
        zip.ExtractToMemory("C:\\bench\\word\\document.xml", bytes);
        TXMLAttributesScope attributes;
        TXMLSwitchesScope switches;
        XMLSwitches().trimText = true;
        TXML* root = ParseXML(bytes);
        gBenchSink = static_cast<uintptr_t>(root->Count());
        ReleaseXMLTree(root);
    });
    {
        // What the read tree of the main part takes while it lives: its elements, and the heap under them.
        TXMLAttributesScope attributes;
        TXMLSwitchesScope switches;
        XMLSwitches().trimText = true;
        const int64_t before = HeapAllocatedBytes();
        TXML* root = ParseXML(documentXml);
        const int64_t bytes = HeapAllocatedBytes() - before;
        long elements = 0;
        std::vector<const TXML*> stack{root};
        while (!stack.empty()) {
            const TXML* e = stack.back();
            stack.pop_back();
            ++elements;
            for (int i = 0; i < e->Count(); ++i) stack.push_back(e->Child(i));
        }
        std::printf("  (main part read: %ld elements of %zu bytes; the tree takes %.1f MB, %.0f bytes per element)\n",
                    elements, sizeof(TXML), Megabytes(bytes), static_cast<double>(bytes) / static_cast<double>(elements));
        ReleaseXMLTree(root);
    }
    const double openAndPaginate =
        Bench("DOCX open and paginate (per document)", 1, [&] {
            std::unique_ptr<TDoc> doc = OpenFromMemory(package);
            if (doc) doc->PaginateToEnd();
            gBenchSink = static_cast<uintptr_t>(doc ? doc->GetPageCount() : 0);
        });
    std::printf("  (the reader inside the open: %.1f ms)\n", read * 1000.0);
    // The same package without its body: what the frame, the settings, styles and numbering cost alone.
    long noWords = 0;
    const std::string bodiless = BuildPackage(noWords, 0);
    double bodilessRead = 1e30;
    const double bodilessOpen = Bench("DOCX open without the body (per document)", 1, [&] {
        std::unique_ptr<TDoc> doc = OpenFromMemory(bodiless);
        gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
        bodilessRead = std::min(bodilessRead, gReadSeconds);
    });
    // Pagination alone, of the document as read and of the same document written as RTF and read back: the same
    // text in the same pages, so what differs is how the reader left the model.
    std::string rtf;
    {
        std::unique_ptr<TDoc> readDoc = OpenFromMemory(package);
        TMemory bytes;
        if (readDoc && SaveToMemory(*readDoc, ffRtf, bytes))
            rtf.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
    // The same text read from RTF, against the DOCX open above: the figure the reader is held to.
    if (!rtf.empty()) {
        const double rtfOpen = Bench("DOCX text through RTF: open to a loaded document (per document)", 1, [&] {
            std::unique_ptr<TDoc> doc = OpenFromMemory(rtf);
            gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
        });
        const double rtfOpenAndPaginate =
            Bench("DOCX text through RTF: open and paginate (per document)", 1, [&] {
                std::unique_ptr<TDoc> doc = OpenFromMemory(rtf);
                if (doc) doc->PaginateToEnd();
                gBenchSink = static_cast<uintptr_t>(doc ? doc->GetPageCount() : 0);
            });
        if (rtfOpen > 0) std::printf("  (DOCX open / RTF open of the same text: %.2f)\n", open / rtfOpen);
        // The same comparisons in processor time, the two formats in alternate rounds: on a shared machine the
        // wall clock of one round says more about the other processes than about the reader. The stages of the
        // DOCX open are timed in the same rounds, so that all of them meet the same load.
        constexpr int kCpuRounds = 12;
        double cpu[2][2] = {};  // [DOCX, RTF][open, open and paginate]
        enum { csInflate, csParse, csReader, csBodiless, csBodilessReader, kCpuStages };
        double stage[kCpuStages] = {};
        const auto cpuOf = [](const auto& step) {
            const double t0 = ThreadCpuMs();
            step();
            return ThreadCpuMs() - t0;
        };
        for (int round = 0; round < kCpuRounds; ++round) {
            stage[csInflate] += cpuOf([&] {
                std::string bytes;
                TUnpackedZip zip(package, "C:\\bench\\");
                zip.ExtractToMemory("C:\\bench\\word\\document.xml", bytes);
                gBenchSink = bytes.size();
            });
            stage[csParse] += cpuOf([&] {
                std::string bytes;
                TUnpackedZip zip(package, "C:\\bench\\");
                zip.ExtractToMemory("C:\\bench\\word\\document.xml", bytes);
                TXMLAttributesScope attributes;
                TXMLSwitchesScope switches;
                XMLSwitches().trimText = true;
                TXML* root = ParseXML(bytes);
                gBenchSink = static_cast<uintptr_t>(root->Count());
                ReleaseXMLTree(root);
            });
            stage[csBodiless] += cpuOf([&] {
                std::unique_ptr<TDoc> doc = OpenFromMemory(bodiless);
                gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
            });
            stage[csBodilessReader] += gReadCpuMs;
            for (int format = 0; format < 2; ++format) {
                const std::string& bytes = format == 0 ? package : rtf;
                for (int paginate = 0; paginate < 2; ++paginate) {
                    const double t0 = ThreadCpuMs();
                    std::unique_ptr<TDoc> doc = OpenFromMemory(bytes);
                    if (doc && paginate) doc->PaginateToEnd();
                    gBenchSink = static_cast<uintptr_t>(doc ? doc->GetParCount() : 0);
                    doc.reset();
                    cpu[format][paginate] += ThreadCpuMs() - t0;
                    if (format == 0 && !paginate) stage[csReader] += gReadCpuMs;
                }
            }
        }
        for (double& t : stage) t /= kCpuRounds;
        const double docxOpen = cpu[0][0] / kCpuRounds, docxPaginated = cpu[0][1] / kCpuRounds;
        std::printf("  stages of the open and paginate in processor time (ms, mean of %d rounds):\n", kCpuRounds);
        std::printf("    %-46s %8.1f\n", "unzip (the main part inflated)", stage[csInflate]);
        std::printf("    %-46s %8.1f\n", "XML parse of the main part", stage[csParse] - stage[csInflate]);
        std::printf("    %-46s %8.1f\n", "frame, settings, styles, numbering (no body)", stage[csBodiless]);
        std::printf("    %-46s %8.1f\n", "body conversion (XML tree to the model)",
                    stage[csReader] - stage[csParse] - stage[csBodilessReader]);
        std::printf("    %-46s %8.1f\n", "post-load steps (open less the reader)", docxOpen - stage[csReader]);
        std::printf("    %-46s %8.1f\n", "pagination (open and paginate less open)", docxPaginated - docxOpen);
        for (int paginate = 0; paginate < 2; ++paginate) {
            const double docx = cpu[0][paginate] / kCpuRounds, rtfCpu = cpu[1][paginate] / kCpuRounds;
            std::printf("  (processor time per %s, mean of %d rounds: DOCX %.1f ms, RTF %.1f ms, ratio %.2f)\n",
                        paginate ? "open and paginate" : "open", kCpuRounds, docx, rtfCpu,
                        rtfCpu > 0 ? docx / rtfCpu : 0.0);
            NoteFigure(paginate ? "DOCX open and paginate, processor time" : "DOCX open, processor time", docx);
        }
        std::printf("  (peak heap of an open: DOCX %.1f MB, RTF %.1f MB)\n", PeakHeapOfOpenMb(package),
                    PeakHeapOfOpenMb(rtf));
        if (rtfOpenAndPaginate > 0)
            std::printf("  (DOCX open and paginate / RTF open and paginate of the same text: %.2f)\n",
                        openAndPaginate / rtfOpenAndPaginate);
    }
    const int32_t pages = BenchPaginateOnly("DOCX paginate only (per page)", [&] { return OpenFromMemory(package); });
    const int32_t rtfPages =
        rtf.empty() ? 0 : BenchPaginateOnly("DOCX text through RTF: paginate only (per page)", [&] {
            return OpenFromMemory(rtf);
        });
    std::printf("  (%d pages as read, %d through RTF)\n", pages, rtfPages);
    // Where an open and paginate goes, stage by stage; each stage is the difference of two best rounds, so the
    // stages add up to the whole only roughly.
    const double body = read - parse - bodilessRead;
    std::printf("  stages of the open and paginate (ms, wall clock of best rounds):\n");
    std::printf("    %-46s %8.1f\n", "unzip (the main part inflated)", inflate * 1000.0);
    std::printf("    %-46s %8.1f\n", "XML parse of the main part", (parse - inflate) * 1000.0);
    std::printf("    %-46s %8.1f\n", "frame, settings, styles, numbering (no body)", bodilessOpen * 1000.0);
    std::printf("    %-46s %8.1f\n", "  of which the reader", bodilessRead * 1000.0);
    std::printf("    %-46s %8.1f\n", "body conversion (XML tree to the model)", body * 1000.0);
    std::printf("    %-46s %8.1f\n", "post-load steps (open less the reader)", (open - read) * 1000.0);
    std::printf("    %-46s %8.1f\n", "pagination (open and paginate less open)", (openAndPaginate - open) * 1000.0);
    PrintPeakWorkingSet();
}

}  // namespace

VELMORAN_BENCH_GROUP("docx", RunDocxBenchmarks);
