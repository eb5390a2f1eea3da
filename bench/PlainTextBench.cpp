// Benchmarks of plain text and encryption: a 10 MB text file opened with encoding detection (a code-page text,
// whose encoding the question confirms, and a UTF-8 one), and 10 MB enciphered and deciphered, with the time of a
// password's key derivation.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include "Bench.h"
#include "document/Doc.h"
#include "document/statistics/DocStatistics.h"
#include "formats/DocFormat.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"
#include "formats/DocDialogs.h"
#include "formats/DocOpen.h"
#include "formats/FormatsEngine.h"
#include "formats/text/PlainText.h"
#include "formats/text/TextEncoding.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"

namespace {

constexpr size_t kTextBytes = 10 * 1000 * 1000;

int32_t AcceptDetected(const std::string&, const uint8_t*, int32_t, int32_t encoding, int32_t) {
    return encoding;
}

// Lines of words, CR LF between them: French in code page 1252, Russian in UTF-8, or UTF-8 that changes script
// every word (a font switch for each).
enum TSampleKind { skFrench1252, skRussianUtf8, skMixedUtf8 };

std::string MakeText(TSampleKind kind) {
    const char* const russian[] = {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\xBC\xD0\xB8\xD1\x80",
                                   "\xD0\xB8", "\xD0\xB4\xD0\xBE\xD0\xBC", "\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0",
                                   "\xD0\xBD\xD0\xB0", "\xD1\x81\xD1\x82\xD0\xBE\xD0\xBB\xD0\xB5", "2024"};
    const char* const words1252[] = {"Le", "c\xE9l\xE8" "bre", "ch\xE2teau", "de", "la", "for\xEAt", "\xE9tait",
                                     "tr\xE8s", "ancien", "et", "les", "gar\xE7ons", "y", "jouaient", "souvent"};
    const char* const wordsUtf8[] = {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "and", "\xD0\xBC\xD0\xB8\xD1\x80",
                                     "Gr\xC3\xBC\xC3\x9F" "e", "text", "\xCE\xB1\xCE\xB2\xCE\xB3", "words", "line"};
    std::string text;
    text.reserve(kTextBytes + 100);
    size_t i = 0, line = 0;
    while (text.size() < kTextBytes) {
        text += kind == skFrench1252   ? words1252[i % std::size(words1252)]
                : kind == skRussianUtf8 ? russian[i % std::size(russian)]
                                        : wordsUtf8[i % std::size(wordsUtf8)];
        ++i;
        if (text.size() - line > 72) {
            text += "\r\n";
            line = text.size();
        } else {
            text += ' ';
        }
    }
    return text;
}

void ReadFile(const char* name, const std::string& text) {
    const std::string path = GetUniqueTempFileName(".txt");
    SaveStringToFile(path, text);
    // The documents are freed after the timing: only the reading counts.
    std::vector<std::unique_ptr<TDoc>> docs;
    const double seconds = Bench(name, 1, [&] {
        RememberedTextEncoding() = TTextEncodingAnswer{};
        docs.push_back(std::make_unique<TDoc>(true));
        TDocOpeningOptions options;
        options.FileName = path;
        options.FormatId = ffPlainText;
        gBenchSink = docs.back()->Open(options) ? static_cast<uintptr_t>(docs.back()->GetParCount()) : 0;
        docs.back()->CloseFile();
    });
    docs.clear();
    std::printf("  (%.1f MB at %.0f MB/s)\n", text.size() / 1e6, text.size() / 1e6 / seconds);
    DeleteFileA(path.c_str());
}

// One line of markup, 1 MB without a line break: opened, paginated and counted as a user's open would, the whole
// of it timed (the layout tests bound the counted work; this is the time it takes).
void OpenOneLongLine() {
    const std::string unit = "<a href=\"http://example.com/a/b?c=d&e=f\">x</a><span class=\"q\">y</span>";
    std::string text;
    while (text.size() < 1024 * 1024) text += unit;
    text.resize(1024 * 1024);
    const std::string path = GetUniqueTempFileName(".txt");
    SaveStringToFile(path, text);
    InitLayoutEngine();
    InstallPaginationServices();
    Bench("plain text 1 MB on one line of markup: open, paginate and count", 1, [&] {
        RememberedTextEncoding() = TTextEncodingAnswer{};
        TDoc doc(true);
        doc.ViewMode = vmPageLayout;
        TDocOpeningOptions options;
        options.FileName = path;
        options.FormatId = kFormatDetect;
        if (!doc.Open(options)) return;
        doc.CloseFile();
        doc.RebuildSectionIndex();
        doc.UpdateSectionPixelMetrics();
        doc.PaginateToEnd();
        TStatisticsRec stats{};
        doc.CollectStatistics(false, stats);
        gBenchSink = static_cast<uintptr_t>(stats.Pages);
    });
    DeleteFileA(path.c_str());
}

// The detection's hit rate on texts the project did not write (translated manual pages and message catalogues,
// converted by iconv into their languages' code pages), per code page: a figure, so it is reported, not asserted.
std::string SampleBytes(const std::string& name) {
    HRSRC found = FindResourceA(nullptr, name.c_str(), "TXTDETECT");
    HGLOBAL data = found ? LoadResource(nullptr, found) : nullptr;
    const char* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
    return bytes ? std::string(bytes, SizeofResource(nullptr, found)) : std::string();
}

void RunDetectionRates() {
    std::istringstream index(SampleBytes("INDEX"));
    std::map<int32_t, std::pair<int, int>> hits;  // encoding: right, all
    std::string line, misses;
    while (std::getline(index, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        int32_t expected = 0;
        fields >> name >> expected;
        std::string id = name;
        for (char& c : id) c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string bytes = SampleBytes(id);
        int32_t mark = 0;
        const int32_t got = DetectTextEncoding(reinterpret_cast<const uint8_t*>(bytes.data()),
                                               static_cast<int32_t>(bytes.size()), 6, mark);
        auto& h = hits[expected];
        ++h.second;
        if (got == expected) ++h.first;
        else misses += " " + name + "->" + std::to_string(got);
    }
    int right = 0, all = 0;
    for (const auto& [encoding, h] : hits) {
        right += h.first;
        all += h.second;
        std::printf("Detection of code page %d: %d of %d samples\n", 1246 + encoding, h.first, h.second);
    }
    std::printf("Detection overall: %d of %d samples (%.0f %%); misses:%s\n", right, all,
                all ? 100.0 * right / all : 0.0, misses.c_str());
}

void RunPlainTextBenchmarks() {
    InitFormatsEngine();
    TDocDialogServices dialogs;
    dialogs.chooseTextEncoding = AcceptDetected;
    const TDocDialogServices old = Install<TDocDialogServices>(dialogs);
    ReadFile("plain text 10 MB, code page 1252, detected", MakeText(skFrench1252));
    ReadFile("plain text 10 MB, Russian UTF-8, detected", MakeText(skRussianUtf8));
    ReadFile("plain text 10 MB, UTF-8 changing script, detected", MakeText(skMixedUtf8));
    OpenOneLongLine();
    Install<TDocDialogServices>(old);
}

void RunEncryptionBenchmarks() {
    TEncryptionManager& m = GetEncryptionManager();
    std::vector<uint8_t> data(kTextBytes);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    const double encrypt = Bench("encrypt 10 MB", 1, [&] {
        m.SetSessionKey(TCipherBlock{9, 8, 7});
        m.EncryptBuffer(data.data(), static_cast<int32_t>(data.size()));
        gBenchSink = data[data.size() / 2];
    });
    std::printf("  (%.1f MB/s)\n", data.size() / 1e6 / encrypt);
    const double decrypt = Bench("decrypt 10 MB", 1, [&] {
        m.SetSessionKey(TCipherBlock{9, 8, 7});
        m.DecryptBuffer(data.data(), static_cast<int32_t>(data.size()));
        gBenchSink = data[data.size() / 2];
    });
    std::printf("  (%.1f MB/s)\n", data.size() / 1e6 / decrypt);
    Bench("key derivation of a password (2,048 rounds)", 1, [&] {
        gBenchSink = m.PasswordKey("correct horse battery staple", false)[0];
    });
}

}  // namespace

VELMORAN_BENCH_GROUP("plaintext", RunPlainTextBenchmarks);
VELMORAN_BENCH_GROUP("textdetect", RunDetectionRates);
VELMORAN_BENCH_GROUP("encryption", RunEncryptionBenchmarks);
