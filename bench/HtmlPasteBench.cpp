// Benchmarks of the clipboard HTML reader: the 1,000-page benchmark document written as a web page by our writer,
// that page wrapped as CF_HTML and pasted from the clipboard into a new document, with the reader's steps timed
// apart and the memory the write and the paste take at their peak.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "Bench.h"
#include "BenchHelpers.h"
#include "RtfDocumentBuilder.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/paste/Paste.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "formats/FormatsEngine.h"
#include "formats/html/HtmlNames.h"
#include "formats/html/HtmlReaderInternal.h"
#include "formats/html/HtmlWriter.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Heap.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/xml/Xml.h"
#include "layout/LayoutEngine.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/ClipboardService.h"
#include "tools/clipboard/CopySelection.h"

namespace {

// An odd count gives the median a true middle value.
constexpr int kRounds = 7;

// The process's working set, private bytes and the program's heap in use, sampled by a thread while a step runs:
// the system's peak counters only grow, so they could not tell a later step from an earlier, larger one.
class TMemoryWatch {
public:
    // The baseline and the first peak are set before the thread starts, so the thread never sees
    // them half written.
    TMemoryWatch() {
        base_ = Sample();
        peak_ = base_;
        thread_ = std::thread([this] {
            // Samples come at least a millisecond apart, so a shorter spike can be missed.
            while (!stop_.load()) {
                Take();
                Sleep(1);
            }
        });
    }
    // Joins the thread on early returns as well; destroying a std::thread that is still joinable
    // would end the program.
    ~TMemoryWatch() { Stop(); }
    void Print(const char* step) {
        // Stopping first joins the sampler, so peak_ is read with no other thread writing it.
        Stop();
        std::printf("  (%s at its peak: heap +%.1f MB, working set +%.1f MB, private bytes +%.1f MB)\n", step,
                    Megabytes(peak_.Heap - base_.Heap), Megabytes(peak_.Working - base_.Working),
                    Megabytes(peak_.Private - base_.Private));
    }

private:
    struct TFigures {
        int64_t Heap = 0, Working = 0, Private = 0;
    };
    static TFigures Sample() {
        PROCESS_MEMORY_COUNTERS c{};
        c.cb = sizeof c;
        K32GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof c);
        return {HeapAllocatedBytes(), static_cast<int64_t>(c.WorkingSetSize), static_cast<int64_t>(c.PagefileUsage)};
    }
    // Called by the sampler thread and, after the join, by Stop, never by both at once, so peak_
    // needs no lock. Each figure keeps its own maximum, and the three peaks may come from
    // different moments.
    void Take() {
        const TFigures now = Sample();
        peak_.Heap = std::max(peak_.Heap, now.Heap);
        peak_.Working = std::max(peak_.Working, now.Working);
        peak_.Private = std::max(peak_.Private, now.Private);
    }
    void Stop() {
        // Makes a second call harmless: after Print has stopped the watch, the destructor finds
        // nothing to join.
        if (!thread_.joinable()) return;
        stop_ = true;
        thread_.join();
        // One last sample catches memory still held at the end, even if the step was too short for
        // the thread to see.
        Take();
    }
    TFigures base_, peak_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Clears the buffer first so that repeated writes reuse it without piling up. Success takes both a
// zero result from Save and some output.
bool WritePage(TDoc& doc, TMemory& out) {
    out.Clear();
    TDocSavingOptions options;
    options.Target = 1;
    options.Memory = &out;
    options.Flags = dsHtml;
    doc.GetMainTextRange(options.Range);
    return doc.Save(options) == 0 && out.Length() > 0;
}

bool PutOnClipboard(HWND window, const std::string& clip) {
    // The clipboard requires a movable global block; the extra byte holds the closing zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, clip.size() + 1);
    if (!block) return false;
    char* p = static_cast<char*>(GlobalLock(block));
    std::copy(clip.begin(), clip.end(), p);
    p[clip.size()] = 0;
    GlobalUnlock(block);
    if (!OpenClipboard(window)) {
        GlobalFree(block);
        return false;
    }
    // Drops the formats left from earlier and makes the window the clipboard's owner, which has to
    // happen before data is set.
    EmptyClipboard();
    const bool ok = SetClipboardData(cfHtml, block) != nullptr;
    CloseClipboard();
    // After a successful SetClipboardData the system owns the block and it must not be freed here;
    // after a failure it is still ours.
    if (!ok) GlobalFree(block);
    return ok;
}

// The target document is created and destroyed inside the call, so timing this covers both along
// with the paste itself.
int32_t Paste() {
    TDoc target(true);
    target.SetUpNewDocument();
    TPasteData data;
    RunOperation(target, TPasteArgs{.data = &data});
    return target.GetParCount();
}

// The reader's steps one by one, as the reader takes them, into a scratch document.
void TimeSteps(const std::string& clip, std::vector<double> (&phases)[4]) {
    TDoc doc(true);
    TDocOpeningOptions options;
    options.Source = 1;
    options.FormatId = kFormatHtml;
    TDocOpenContext ctx(doc, options);
    // The reader state needs a current paragraph, so an empty document gets one before the last is
    // picked.
    if (doc.GetParCount() == 0) doc.AppendPar(new TPar(&doc));
    ctx.CurPar = doc.GetPar(doc.GetParCount() - 1);
    TXMLAttributesScope attributes;
    THtmlReadState s(ctx);
    const auto* bytes = reinterpret_cast<const uint8_t*>(clip.data());
    // Skips the CF_HTML header in front of the markup; the clip must contain this tag.
    const size_t start = clip.find("<html");
    std::wstring text;
    // Each step works on what the one before left behind: the decoded text, then the tree in s,
    // then its folded whitespace. The order is therefore fixed, and every round needs a fresh
    // document and state.
    phases[0].push_back(TimeOnce([&] { text = HtmlDecodeUtf8(bytes + start, bytes + clip.size()); }));
    phases[1].push_back(TimeOnce([&] { HtmlTokenize(s, text); }));
    phases[2].push_back(TimeOnce([&] { HtmlFoldWhitespace(s); }));
    phases[3].push_back(TimeOnce([&] {
        s.BaseFormat = DefaultCharFormat;
        TXML* html = s.Root->FindChildByTag(htHtml);
        TXML* head = html->FindChildByTag(htHead);
        // Style sheets in the head are read before the body is converted, so their rules are there
        // when the conversion runs. Other head elements are skipped, and within a style element
        // only children with a negative tag are taken, as its text.
        for (int i = 0; i < head->Count(); ++i) {
            TXML* style = head->Child(i);
            if (style->Tag() != htStyle) continue;
            for (int k = 0; k < style->Count(); ++k)
                if (style->Child(k)->Tag() < 0) HtmlReadStyleSheet(s, std::wstring(s.TextOf(style->Child(k))));
        }
        HtmlConvert(s, html->FindChildByTag(htBody));
    }));
}

// The page of one variant of the benchmark document written, put on the clipboard alone and pasted.
void MeasurePaste(const char* label, bool structured, HWND window, const std::string& folder) {
    std::printf("  (%s)\n", label);
    std::string clip;
    {
        // The source document lives only in this block. It is gone before the paste is measured,
        // so only the clip string carries over and the paste's baseline does not include the
        // document.
        TDoc doc(true);
        if (structured) docbench::BuildStructuredDocument(doc, kThousandPageParagraphs);
        else docbench::BuildLongDocument(doc, kThousandPageParagraphs);
        THtmlPageOptions page;
        page.PagePath = folder + "page.htm";
        THtmlPageScope scope(page);
        TMemory out;
        WritePage(doc, out);  // paginates once; the measured writes find the layout done
        {
            TMemory fresh;  // the page's own buffer counts
            // Started after the document is laid out and the empty buffer made, so the peak shows
            // what the write adds.
            TMemoryWatch watch;
            if (!WritePage(doc, fresh)) {
                std::printf("  (writing the page failed)\n");
                return;
            }
            watch.Print("the write");
        }
        std::vector<double> times;
        // Writes into the buffer already grown by the first write, so these times include little
        // of its growth.
        for (int i = 0; i < kRounds; ++i) times.push_back(TimeOnce([&] { WritePage(doc, out); }));
        const std::string name = std::string("write 1,000 pages as a web page, ") + label;
        std::printf("%-52s %9.1f ms (median of %d; the budget is 500 ms; %.2f MB of HTML)\n", name.c_str(),
                    Median(times), kRounds, Megabytes(out.Length()));
        NoteFigure(name.c_str(), Median(times));
        clip = BuildHtmlClip(std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Length())));
    }
    if (clip.empty() || !PutOnClipboard(window, clip)) {
        std::printf("  (no CF_HTML on the clipboard)\n");
        return;
    }
    int32_t pasted = 0;
    {
        TMemoryWatch watch;
        // The pasted document is already destroyed when Paste returns, but the sampler ran
        // throughout, so the peak still covers it.
        pasted = Paste();
        watch.Print("the paste");
    }
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) times.push_back(TimeOnce([&] { pasted = Paste(); }));
    const std::string pasteName = std::string("paste it as CF_HTML, ") + label;
    std::printf("%-52s %9.1f ms (median of %d; the budget is 400 ms; %.2f MB of CF_HTML, %d paragraphs)\n",
                pasteName.c_str(), Median(times), kRounds, Megabytes(static_cast<int64_t>(clip.size())), pasted);
    NoteFigure(pasteName.c_str(), Median(times));

    {
        // Opens the clip straight from memory without the clipboard, which lets the reader's share
        // be set against the whole paste. The options point into clip, so it has to stay alive and
        // unchanged during Open.
        auto open = [&](TDoc& doc) {
            TDocOpeningOptions options;
            options.Source = 1;
            options.FormatId = kFormatHtml;
            options.Memory = reinterpret_cast<const uint8_t*>(clip.data());
            options.MemoryLength = static_cast<int32_t>(clip.size());
            gBenchSink = doc.Open(options);
        };
        {
            // Declared before the watch, so the empty document is part of the baseline, and it is
            // still alive when Print takes the last sample.
            TDoc doc(true);
            TMemoryWatch watch;
            open(doc);
            watch.Print("the read alone, its document kept");
        }
        std::vector<double> opens;
        for (int i = 0; i < kRounds; ++i)
            opens.push_back(TimeOnce([&] {
                TDoc doc(true);
                open(doc);
            }));
        std::printf("%-52s %9.1f ms (median of %d)\n", "  open the CF_HTML into a scratch document", Median(opens),
                    kRounds);
        NoteFigure("open the CF_HTML into a scratch document", Median(opens));
    }
    // One list of times per reader step, in the same order as kNames below.
    std::vector<double> phases[4];
    for (int i = 0; i < kRounds; ++i) TimeSteps(clip, phases);
    static const char* const kNames[] = {"  reader: UTF-8 to UTF-16", "  reader: tokenise into the tree",
                                         "  reader: whitespace pass", "  reader: style sheet and conversion"};
    for (int k = 0; k < 4; ++k)
        std::printf("%-52s %9.1f ms (median of %d)\n", kNames[k], Median(phases[k]), kRounds);

}

void RunHtmlPasteBenchmarks() {
    InitLayoutEngine();
    InitFormatsEngine();
    InstallClipboardService();
    InstallHtmlWriter();
    // A message-only window, never shown, serves as clipboard owner for both variants.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    CreateClipboardManager(window);
    std::string folder = GetCurrentFolder();
    AddTrailingBackslash(folder);
    folder += "htmlpastebench\\";
    ForceFolder(folder);
    MeasurePaste("prose", false, window, folder);
    MeasurePaste("lists and tables", true, window, folder);
    // The manager was created on this window, so it goes first and the window after it.
    FreeClipboardManager();
    DestroyWindow(window);
    DeleteFolderTree(folder);
}

}  // namespace

VELMORAN_BENCH_GROUP("html-paste", RunHtmlPasteBenchmarks);
