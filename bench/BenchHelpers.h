// Small helpers the benchmark files share: a clock, a one-shot timer, the client size they lay out for,
// the figures they report, and the program started as its start-up does.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "document/services/ModelLayoutServices.h"
#include "layout/LayoutWindowServices.h"

class TApp;
class TDoc;
class TForm;
class TMainForm;
class TMemory;
class TOptionsScope;

// The generated text that fills about 1,000 Letter pages, in paragraphs.
constexpr int kThousandPageParagraphs = 11560;
// The client window every layout benchmark measures against.
constexpr int32_t kBenchClientWidth = 840, kBenchClientHeight = 1000;

// The performance counter, in seconds.
double Seconds();

// The most heap the open of bytes had in use at once, above what was in use before it, the document it read
// included; in megabytes.
double PeakHeapOfOpenMb(const std::string& bytes);

// The calling thread's processor time so far (user and kernel), in milliseconds. Other processes on a loaded
// machine stretch the wall clock but not this; Wine counts it in ticks of 10 ms, so read it over many rounds.
double ThreadCpuMs();
// The whole process's, every thread's (user and kernel), in milliseconds.
double ProcessCpuMs();

// The calling thread's time on a processor and its time waiting for one so far, in milliseconds, from the Linux
// scheduler's counters (nanoseconds, so one round can be read); false where they cannot be read (not under Wine).
bool ThreadSchedMs(double& runMs, double& waitMs);

// Runs body once and returns how long it took, in milliseconds.
template <class F>
double TimeOnce(F&& body) {
    const double t0 = Seconds();
    body();
    return (Seconds() - t0) * 1e3;
}

// A view's client size callback: the 840 x 1000 window every layout benchmark measures against.
bool BenchClient(TDoc&, bool, int32_t& width, int32_t& height);

// For the length of a scope: layouts measure against that window and nothing paints.
class TQuietBenchView {
public:
    TQuietBenchView();
    ~TQuietBenchView();
    TQuietBenchView(const TQuietBenchView&) = delete;
    TQuietBenchView& operator=(const TQuietBenchView&) = delete;

private:
    TLayoutWindowServices savedView_;
    TModelLayoutServices savedLayout_;
};

// The program as its start-up leaves it before the message loop, for the benchmarks that time through its own
// wiring: the start-up's steps in their order, the options of a first run, a temporary folder with the templates
// folder in it. All of it goes with the scope, the open documents first, and the options come back.
class TBenchProgram {
public:
    TBenchProgram();
    ~TBenchProgram();
    TBenchProgram(const TBenchProgram&) = delete;
    TBenchProgram& operator=(const TBenchProgram&) = delete;

    TMainForm& Form() const { return *form_; }
    // The temporary folder, with a trailing backslash.
    const std::string& Folder() const { return folder_; }

private:
    std::unique_ptr<TOptionsScope> options_;
    std::string folder_;
    TMainForm* form_ = nullptr;
};

double Megabytes(int64_t bytes);

// Words as runs of characters above a space, over every paragraph.
long CountWords(const TDoc& doc);

// Prints the process's peak working set so far, earlier groups included.
void PrintPeakWorkingSet();

// Saves the main story in the format into out (emptied first); false when saving fails.
bool SaveToMemory(TDoc& doc, int32_t formatId, TMemory& out);

// About 1 MB of plain RTF prose (3,700 paragraphs of words with a bold run now and then): the dropped file and
// the pasted text of the window and clipboard benchmarks.
std::string MegabyteOfRtf();

// Opens a file's bytes from memory, its format detected; null when opening fails.
std::unique_ptr<TDoc> OpenFromMemory(const std::string& bytes);

// Opens the bytes once and prints what was read and the heap it takes; false (and says so) when opening fails.
bool PrintOpenedOnce(const std::string& bytes);

// Times opening a document and paginating it whole (Bench, ops per round): the figure every format sets beside
// RTF's, the state its reader leaves behind included. Returns the page count.
int32_t BenchOpenAndPaginate(const char* name, long ops, const std::function<std::unique_ptr<TDoc>()>& open);
// The same for a file's bytes opened from memory, its format detected; prints the page count.
void BenchOpenAndPaginate(const char* name, const std::string& bytes);
// Times paginating an opened document whole, each round on a document opened untimed before it (ops: its
// pages). Returns the page count.
int32_t BenchPaginateOnly(const char* name, const std::function<std::unique_ptr<TDoc>()>& open);

// The Windows form of a Unix folder named in the environment (Wine's drive Z:), with a trailing backslash; empty
// when the variable is not set.
std::string FolderFromEnv(const char* name);

// The main story's text, a paragraph a line, in UTF-8: the words other programs must find, in this order.
void SaveMainText(TDoc& doc, const std::string& path);

// The view's top at the page's top, less the gap above it.
void ScrollViewToPage(TDoc& doc, int32_t index);

// The characters of the document's paragraphs.
long CountChars(const TDoc& doc);

// Little-endian values written into bytes at an offset, the bytes grown to hold them.
void Put16(std::string& bytes, size_t at, uint32_t v);
void Put32(std::string& bytes, size_t at, uint32_t v);

// A dialog made, shown and painted: the best of five rounds after one that warms up; each round's form is freed
// untimed.
double BestOfRounds(const std::function<TForm*()>& round, TApp& app);
