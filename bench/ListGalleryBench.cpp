// The list gallery built at a fresh start (the built-in lists read, sorted by kind) and a list thumbnail's
// line plan, which every gallery item and the list dialog's preview work out before they paint.
#include <cstdio>
#include <string>

#include "Bench.h"
#include "dialogs/lists/ListGallery.h"
#include "dialogs/lists/ListPreview.h"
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
