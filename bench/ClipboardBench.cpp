// Benchmarks of the clipboard: copying a selection of about 100 Letter pages (the copy's scratch bank, the rich
// text and the Unicode text put on the system clipboard) and pasting that rich text into an empty document.
#include <windows.h>

#include <cstdio>
#include <memory>

#include "Bench.h"
#include "DocumentBuilder.h"
#include "document/Doc.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "editing/EditOperationArgs.h"
#include "editing/paste/Paste.h"
#include "formats/FormatsEngine.h"
#include "layout/LayoutEngine.h"
#include "tools/clipboard/ClipboardManager.h"
#include "tools/clipboard/ClipboardService.h"

namespace {

// About 100 Letter pages of the long document.
constexpr int kParagraphs = 1156;

void RunClipboardBenchmarks() {
    InitLayoutEngine();
    InitFormatsEngine();
    InstallClipboardService();
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    TClipboardManager* manager = CreateClipboardManager(window);

    TDoc source(true);
    source.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
    docbench::BuildLongDocument(source, kParagraphs);
    TDocRangeRec all{};
    source.GetMainTextRange(all);
    source.Select(all.StartPos.ParIndex, all.StartPos.CharIndex, all.EndPos.ParIndex, all.EndPos.CharIndex);

    Bench("copy 100 pages (RTF and text on the clipboard)", 1, [&] {
        TClipboardOpenScope open(*manager, 10000);
        manager->CopySelection(source, 0, nullptr);
    });
    size_t rtfBytes = 0;
    {
        TClipboardOpenScope open(*manager, 10000);
        if (HANDLE h = GetClipboardData(cfRichText)) rtfBytes = GlobalSize(h);
    }
    std::printf("  (%d paragraphs, %.1f MB of RTF)\n", kParagraphs, static_cast<double>(rtfBytes) / 1e6);

    int32_t pasted = 0;
    Bench("paste 100 pages of RTF from the clipboard", 1, [&] {
        TDoc target(true);
        target.SetUpNewDocument();
        TPasteData data;
        RunOperation(target, TPasteArgs{.data = &data});
        pasted = target.GetParCount();
    });
    std::printf("  (%d paragraphs pasted)\n", pasted);
    FreeClipboardManager();
    DestroyWindow(window);
}

}  // namespace

VELMORAN_BENCH_GROUP("clipboard", RunClipboardBenchmarks);
