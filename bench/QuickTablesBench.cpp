// The Insert Table button's drop-down over a "Tables" folder of 12 quick tables (6 rows of 4 cells each): its
// first opening reads every file and draws its picture; an opening with the files unchanged only lists the folder.
#include <cstdio>
#include <string>

#include "Bench.h"
#include "commands/toolbars/QuickTablesMenu.h"
#include "formats/FormatsEngine.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "graphics/Bitmap.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"

namespace {

// A temporary folder is filled with small generated RTF files, and one previews object is
// refreshed from it in both measurements. The second depends on the first, because it reuses the
// previews left there. The layout, pagination and format engines are set up before anything is
// drawn.
constexpr int kQuickTableFiles = 12;

std::string QuickTableBenchRtf(int n) {
    std::string row = "\\trowd";
    // Each cell's border settings stand before the \cellx that closes its definition. \cellx gives
    // the right edge in twips from the left, not a width: 1800, 3600, 5400 and 7200.
    for (int c = 1; c <= 4; ++c) row += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" + std::to_string(1800 * c);
    std::string rtf = "{\\rtf1\\ansi";
    for (int r = 0; r < 6; ++r) {
        rtf += row + "\\pard\\intbl";
        for (int c = 0; c < 4; ++c) rtf += " Table " + std::to_string(n) + " cell\\cell";
        rtf += "\\row";
    }
    return rtf + "\\pard\\par}";
}

void RunQuickTablesBenchmarks() {
    InitLayoutEngine();
    InstallPaginationServices();
    InitFormatsEngine();
    const std::string folder = CreateTempSubfolder();
    // Counting from 10 gives every name two digits, 10 to 21, so sorting by name keeps the numeric
    // order.
    for (int i = 0; i < kQuickTableFiles; ++i)
        SaveStringToFile(folder + "Table " + std::to_string(10 + i) + ".rtf", QuickTableBenchRtf(i));
    TQuickTablePreviews previews;
    int pictures = 0;
    Bench("quick tables drop-down: 12 previews drawn", 1, [&] {
        // Emptying the previews makes every round a first opening.
        previews.Clear();
        previews.Refresh(folder, ListQuickTableFiles(folder), RenderQuickTablePreview);
        pictures = 0;
        for (size_t i = 0; i < previews.Files().size(); ++i) pictures += previews.Preview(i) != nullptr;
    });
    std::printf("  (%d pictures)\n", pictures);
    Bench("quick tables drop-down: opened again, files unchanged", 1, [&] {
        previews.Refresh(folder, ListQuickTableFiles(folder), RenderQuickTablePreview);
    });
    previews.Clear();
    DeleteFolderTree(folder);
}

}  // namespace

VELMORAN_BENCH_GROUP("quicktables", RunQuickTablesBenchmarks);
