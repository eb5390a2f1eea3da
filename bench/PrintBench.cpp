// Benchmarks of printing's data: reading a 10,000-entry address book and importing a 10,000-row CSV file, and
// ordering the slots of a 1,000-page job (booklet and manual two-sided passes).
#include <windows.h>

#include <string>

#include "Bench.h"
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

void RunPrintBenchmarks() {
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
