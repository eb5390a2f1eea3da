// Benchmarks of printing: our share of a 1,000-page job (pagination, then every page recorded and played onto a
// 300 dpi Letter sheet through the job's output, no printer driver), reading a 10,000-entry address book,
// importing a 10,000-row CSV file, and ordering the slots of a 1,000-page booklet.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "layout/LayoutEngine.h"
#include "layout/view/DocView.h"
#include "print/PagePrinter.h"
#include "foundation/strings/CodePages.h"
#include "print/AddressBook.h"
#include "print/BookletOrder.h"
#include "print/CsvAddresses.h"
#include "print/SheetOutput.h"

namespace {

// Counts what a job would send, so the ordering is timed without a printer.
class TCountingSink : public TPrintSink {
public:
    bool StartJob() override { return true; }
    void EndJob() override {}
    void AbortJob() override {}
    bool StartPage() override { return true; }
    bool EndPage() override { return true; }
    void PaintPage(int32_t page, int32_t slot) override { sum += page + slot; }
    uintptr_t sum = 0;
};

// A 300 dpi Letter sheet in memory stands in for the printer's page: StartPage and EndPage clear it.
class TSheetSink : public TPrinterSink {
public:
    TSheetSink(HDC dc, TDoc& doc) : TPrinterSink(dc, doc, L"bench", 1, 1), dc_(dc) {}
    bool StartJob() override { return true; }
    void EndJob() override {}
    void AbortJob() override {}
    bool StartPage() override {
        PatBlt(dc_, 0, 0, 2550, 3300, WHITENESS);
        return true;
    }
    bool EndPage() override {
        GdiFlush();
        return true;
    }

private:
    HDC dc_;
};

void BenchThousandPageJob() {
    InitLayoutEngine();
    TDoc doc(true);
    docbench::BuildProse(doc);
    const auto start = std::chrono::steady_clock::now();
    doc.PaginateToEnd();
    const double paginateMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const int32_t pages = doc.GetPageCount();
    std::printf("  (%d pages, paginated in %.0f ms, %.2f ms a page)\n", pages, paginateMs, paginateMs / pages);
    NoteFigure("Print: pagination of the 1,000-page document (per page)", paginateMs / pages);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 2550;
    info.bmiHeader.biHeight = -3300;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP sheet = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, sheet);
    // The bitmap reports the screen's resolution; the page fills the sheet either way.
    // Every fifth page, so the rounds stay short and still meet every kind of page the document holds.
    TPrintPlan plan;
    for (int32_t i = 0; i < pages; i += 5) plan.pageList.push_back(i);
    Bench("Print: pages of the 1,000-page job onto 300 dpi sheets, our share (per page)",
          static_cast<long>(plan.pageList.size()), [&] {
        TSheetSink sink(dc, doc);
        RunPrintOutput(sink, plan, [](int32_t, int32_t) { return true; });
    });
    SelectObject(dc, old);
    DeleteObject(sheet);
    DeleteDC(dc);
}

void RunPrintBenchmarks() {
    BenchThousandPageJob();

    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string folder = std::string(tmp) + "velmoran-bench-print\\";
    CreateDirectoryA(folder.c_str(), nullptr);

    std::vector<TEnvAddress> book;
    for (int i = 0; i < 10000; ++i)
        book.push_back({L"Contact " + std::to_wstring(i * 7919 % 10000),
                        L"Street " + std::to_wstring(i) + L"\r\n" + std::to_wstring(1000 + i % 9000) + L" Town"});
    const std::string bookPath = folder + "book.txt";
    SaveAddressBook(bookPath, book);
    Bench("Print: read a 10,000-entry address book", 1, [&] {
        std::vector<TEnvAddress> list;
        LoadAddressBook(bookPath, list);
        gBenchSink = list.size();
    });

    std::wstring csv = L"Name,Home Street,Home City,Home Postal Code,Home State,Home Country/Region,E-mail\r\n";
    for (int i = 0; i < 10000; ++i)
        csv += L"\"Person " + std::to_wstring(i) + L", Jr.\"," + std::to_wstring(i) + L" Road,Oslo," +
               std::to_wstring(i % 9999) + L",,Norway,p" + std::to_wstring(i) + L"@example.org\r\n";
    const std::string csvBytes = WideToCodePage(csv, DefaultCodePage());
    Bench("Print: import a 10,000-row CSV file", 1, [&] {
        TCsvFile file;
        ReadCsvAddresses(DecodeCsvBytes(csvBytes), L',', file);
        const TCsvChoice choice = StartingCsvChoice(file.header, {}, "");
        gBenchSink = ImportCsvRecords(file, choice).size();
    });

    TPrintPlan plan;
    for (int32_t i = 0; i < 1000; ++i) plan.pageList.push_back(i);
    plan.pagesPerSide = 4;
    plan.columns = 2;
    plan.twoSided = plan.booklet = true;
    plan.duplexPrinter = true;
    Bench("Print: slot order of a 1,000-page booklet, 4 pages a side (per page)", 1000, [&] {
        TCountingSink sink;
        RunPrintOutput(sink, plan, [](int32_t, int32_t) { return true; });
        gBenchSink = sink.sum;
    });
    DeleteFileA(bookPath.c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

VELMORAN_BENCH_GROUP("print", RunPrintBenchmarks);
