// The list gallery built at a fresh start (the built-in lists read, sorted by kind) and a list thumbnail's
// line plan, which every gallery item and the list dialog's preview work out before they paint.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Bench.h"
#include "dialogs/lists/ListGallery.h"
#include "dialogs/lists/ListPreview.h"
#include "document/Doc.h"
#include "formats/FormatsEngine.h"

namespace {

std::string NothingStored() {
    return {};
}

void RunListGalleryBenchmarks() {
    InitFormatsEngine();
    const TListGalleryStoreServices previous = Install<TListGalleryStoreServices>({NothingStored});
    Bench("List gallery: built at a fresh start", 1, [] {
        FreeListGallery();
        LoadListGallery(false);
        gBenchSink = ListGallery().lists[gkOutline].size();
    });
    // Every gallery thumbnail painted as the list dialog's gallery panel shows them (120 x 170 each).
    {
        TDoc doc(true);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 170);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const RECT rect{0, 0, 120, 170};
        long items = 0;
        for (const auto& kind : ListGallery().lists) items += static_cast<long>(kind.size());
        Bench("List gallery: thumbnails of every gallery list (per thumbnail)", items, [&] {
            for (int kind = 0; kind < kGalleryKindCount; ++kind)
                for (const TAutoList* list : ListGallery().lists[kind])
                    DrawListPreview(list, false, 0, doc, 0xFFFFFF, nullptr, lpfDefault, kAutoLineCount, rect, dc);
        });
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    // A gallery without its resource would be quick and empty: the figure counts only with every kind there.
    if (ListGallery().lists[gkOutline].size() != 5) std::printf("List gallery: the built-in gallery was not read\n");
    FreeListGallery();
    Install<TListGalleryStoreServices>(previous);
    Bench("List gallery: a thumbnail's line plan (per plan)", 200, [] {
        for (int32_t i = 0; i < 200; ++i)
            gBenchSink = static_cast<uintptr_t>(PlanPreviewLines(170, 14 + i % 8, kAutoLineCount, true, i % 9).pitch);
    });
}

}  // namespace

VELMORAN_BENCH_GROUP("gallery", RunListGalleryBenchmarks);
