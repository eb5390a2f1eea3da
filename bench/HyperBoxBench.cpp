// Benchmark of the hyperlink box: laying out 10,000 lines of links with text, as a long panel list does when
// its content is set.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Bench.h"
#include "framework/panels/HyperBox.h"

namespace {

void RunHyperBoxBenchmarks() {
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!host) {
        std::printf("  (no window could be made: the hyperlink box is not measured)\n");
        return;
    }
    {
        THyperBox box(nullptr);
        box.SetParentWindow(host);
        box.SetBounds(10, 10, 300, 200);
        std::wstring text;
        for (int i = 0; i < 10000; ++i) {
            text += MakeLinkMarkup(i, L"Entry number " + std::to_wstring(i)) + L" with some words" +
                    HyperCode::kLineBreak;
        }
        box.Text = text;
        box.VisibleLines = 12;
        Bench("HyperBox: lay out 10,000 lines", 1, [&] { box.Layout(0, nullptr); });
        std::printf("  (%d lines, %d links)\n", static_cast<int>(box.Lines().size()),
                    static_cast<int>(box.Links().size()));
    }
    DestroyWindow(host);
}

}  // namespace

VELMORAN_BENCH_GROUP("hyperbox", RunHyperBoxBenchmarks);
