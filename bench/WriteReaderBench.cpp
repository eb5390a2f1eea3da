// Benchmark of the Windows Write reader: a 1 MB file of 10,000 paragraphs, each with a plain and a bold run,
// crafted here with full property pages.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/doc/WriteReader.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"

namespace {

// Runs as (fcLim, property block or empty for the defaults), 20 to a page.
std::string Pages(const std::vector<std::pair<uint32_t, std::string>>& runs, uint32_t firstFc) {
    std::string out;
    // File position where the next run begins. It carries over from page to page, so a page opens
    // with the limit of the last run on the page before.
    uint32_t fc = firstFc;
    for (size_t i = 0; i < runs.size(); i += 20) {
        std::string page(128, '\0');
        Put32(page, 0, fc);
        size_t top = 127;
        // The last page may hold fewer than 20 runs; the count goes into the page's last byte.
        const size_t n = std::min<size_t>(20, runs.size() - i);
        for (size_t k = 0; k < n; ++k) {
            const auto& run = runs[i + k];
            // Stays 0xFFFF for a run without a property block, which stands for the defaults.
            uint16_t bfprop = 0xFFFF;
            if (!run.second.empty()) {
                top -= run.second.size() + 1;
                page[top] = static_cast<char>(run.second.size());
                std::memcpy(&page[top + 1], run.second.data(), run.second.size());
                // Offsets count from byte 4, where the run entries start: a two-byte block that
                // comes first on its page has its length byte at 124 and is stored as 120.
                bfprop = static_cast<uint16_t>(top - 4);
            }
            Put32(page, 4 + 6 * k, run.first);
            Put16(page, 8 + 6 * k, bfprop);
            fc = run.first;
        }
        page[127] = static_cast<char>(n);
        out += page;
    }
    return out;
}

std::string MakeWrite(int paragraphs) {
    std::string text;
    std::vector<std::pair<uint32_t, std::string>> chars, pars;
    const std::string bold("\x01\x01", 2);
    for (int i = 0; i < paragraphs; ++i) {
        text += "Paragraph " + std::to_string(i) + " of the long letter, written on an old machine, ";
        // Limits are file positions just past the run's last byte; 128 is the header page ahead of
        // the text. Each paragraph gives two character runs and one paragraph run, which ends
        // where the bold one does.
        chars.emplace_back(128 + static_cast<uint32_t>(text.size()), std::string());
        text += "in bold words that go on for a while.\r\n";
        chars.emplace_back(128 + static_cast<uint32_t>(text.size()), bold);
        pars.emplace_back(128 + static_cast<uint32_t>(text.size()), std::string(1, static_cast<char>(61)) + "\x01");
    }
    // Taken before the padding, so the zeros that fill the last text page do not count as text.
    const uint32_t fcMac = 128 + static_cast<uint32_t>(text.size());
    // Rounds up to whole pages of 128 bytes: 130 becomes 256, and 256 stays as it is.
    text.resize((text.size() + 127) / 128 * 128, '\0');
    const std::string charPages = Pages(chars, 128), parPages = Pages(pars, 128);
    // Page numbers count from the header as page 0, so the text starts on page 1: with 256 bytes
    // of padded text the character pages start at page 3.
    const uint32_t pnChar = static_cast<uint32_t>(1 + text.size() / 128);
    const uint32_t pnPara = pnChar + static_cast<uint32_t>(charPages.size() / 128);
    const uint32_t pnFfntb = pnPara + static_cast<uint32_t>(parPages.size() / 128);
    std::string fonts(128, '\0');
    Put16(fonts, 0, 1);
    // The 7 covers bytes 4 to 10: one byte left zero, then "Arial" and its closing zero.
    Put16(fonts, 2, 7);
    std::memcpy(&fonts[5], "Arial", 5);
    const uint32_t pnMac = pnFfntb + 1;
    std::string header(128, '\0');
    Put16(header, 0, 0xBE31);
    Put16(header, 4, 0xAB00);
    Put32(header, 14, fcMac);
    // Page numbers go into 16-bit fields, which end at 65,535 pages, about 8 MB; 10,000 paragraphs
    // take about 9,400. The character pages get no field here: they start at the first page
    // boundary at or after fcMac.
    Put16(header, 18, pnPara);
    Put16(header, 28, pnFfntb);
    Put16(header, 96, pnMac);
    // The parts must follow in the order in which the page numbers were added up.
    return header + text + charPages + parPages + fonts;
}

void RunWriteReaderBenchmarks() {
    InstallWriteReader();
    const std::string bytes = MakeWrite(10000);
    const std::string path = GetUniqueTempFileName(".wri");
    SaveStringToFile(path, bytes);
    std::printf("  (%.2f MB of Write)\n", static_cast<double>(bytes.size()) / 1048576.0);
    Bench("Read a 1 MB Write file (per document)", 1, [&] {
        TDoc doc(true);
        TDocOpeningOptions options;
        options.FormatId = ffWrite;
        options.FileName = path;
        gBenchSink = doc.Open(options);
        doc.CloseFile();
    });
    {
        // One more read, untimed, to print whether the file opened and how many paragraphs came
        // out; a failed read would still give a time above.
        TDoc doc(true);
        TDocOpeningOptions options;
        options.FormatId = ffWrite;
        options.FileName = path;
        const bool ok = doc.Open(options);
        doc.CloseFile();
        std::printf("  (%s, %d paragraphs)\n", ok ? "read" : "not read", doc.GetParCount());
    }
    DeleteFileA(path.c_str());
}

}  // namespace

VELMORAN_BENCH_GROUP("write", RunWriteReaderBenchmarks);
