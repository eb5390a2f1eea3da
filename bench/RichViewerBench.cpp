// Benchmark of the rich viewer: painting 200 lines of marked-up text (bold and coloured words on every line)
// through the off-screen bitmap into a window, the way a long message box or hint repaints.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Bench.h"
#include "framework/own/RichViewer.h"

namespace {

void RunRichViewerBenchmarks() {
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 500, 4000, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!host) {
        std::printf("  (no window could be made: the viewer is not measured)\n");
        return;
    }
    {
        TRichViewer viewer(nullptr);
        viewer.SetParentWindow(host);
        viewer.SetBounds(0, 0, 480, 3800);
        viewer.Margin = 4;
        viewer.BackColor = kColorInfoBk;
        std::string text;
        for (int i = 0; i < 200; ++i) {
            text += "Line " + std::to_string(i) + " of the ^bmessage^b with a ^Rcoloured^A word and more text^p";
        }
        viewer.SetText(text);
        std::printf("  %d lines of %d pixels\n", viewer.LineCount(), viewer.LineHeight());
        HWND window = viewer.GetHandle();
        HDC dc = GetDC(window);
        Bench("RichViewer: paint 200 lines", 1, [&] { viewer.Perform(WM_PAINT, reinterpret_cast<uintptr_t>(dc), 0); });
        ReleaseDC(window, dc);
    }
    DestroyWindow(host);
}

}  // namespace

VELMORAN_BENCH_GROUP("richviewer", RunRichViewerBenchmarks);
