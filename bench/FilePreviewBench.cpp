// The open dialog's preview of a long document: a file of about 1,000 Letter pages of RTF read and its first page
// painted by the page painter into the preview panel (target 150 ms). Only the pages the panel shows are laid
// out, so the figure is the reading plus one page.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Bench.h"
#include "BenchHelpers.h"
#include "DocumentBuilder.h"
#include "app/FilePreviewPanel.h"
#include "document/Doc.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/DocFormat.h"
#include "formats/FormatsEngine.h"
#include "foundation/files/TempFiles.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "layout/LayoutEngine.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"

namespace {

// About 1,000 Letter pages, as the RTF benchmarks build them.

void RunFilePreviewBenchmarks() {
    InitLayoutEngine();
    InstallPaginationServices();
    InitFormatsEngine();
    const std::string file = GetUniqueTempFileName(".rtf");
    {
        TDoc built(true);
        built.GetStyles().AssignStyles(StyleManager().DefaultStyleSheet());
        docbench::BuildLongDocument(built, kThousandPageParagraphs);
        TMemory rtf;
        if (!SaveToMemory(built, ffRtf, rtf)) {
            std::printf("  (writing the RTF failed)\n");
            return;
        }
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(rtf.Data()), static_cast<std::streamsize>(rtf.Length()));
    }
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 500, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    const uint8_t savedMode = Options().internal.openDlgPreview;
    Options().internal.openDlgPreview = pmPageLayout;
    {
        TFilePreviewPanel panel(false, false);
        panel.Build(parent, TRect{0, 0, 280, 420});
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 280, 420);
        HGDIOBJ old = SelectObject(dc, bitmap);
        int32_t shown = -1, pages = 0;
        // The "All Document Types" entry: the format is detected, as when the user points at the file.
        Bench("open dialog preview: first page of a 1,000-page RTF", 1, [&] {
            panel.Forget();
            panel.ShowFile(file, kFormatDetect + 1);
            panel.Paint(dc);
            shown = panel.FirstPageShown();
            pages = panel.Document() ? panel.Document()->GetPageCount() : 0;
        });
        std::printf("  (page %d shown, %d pages laid out)\n", shown, pages);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    Options().internal.openDlgPreview = savedMode;
    DestroyWindow(parent);
    DeleteFileA(file.c_str());
}

}  // namespace

VELMORAN_BENCH_GROUP("filepreview", RunFilePreviewBenchmarks);
