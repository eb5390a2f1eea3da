// The Table Properties dialog read from its resource, filled from a small table and from one of 100 rows of 63 cells
// (the most a row holds) with every cell selected, and painted with every page's controls loaded (target 50 ms).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "Bench.h"
#include "BenchHelpers.h"
#include "dialogs/tables/TablePropsForm.h"
#include "framework/application/App.h"
#include "framework/application/StartupClasses.h"

namespace {

// Times the Table Properties dialog from making the form to the end of its first painting. The
// request is made up in memory, with no document behind it: one image for each row, and every cell
// listed as selected. Each of the two table sizes is opened, painted and destroyed six times, and
// the best time goes to NoteFigure and to the printed line. The startup classes are registered and
// the application object made before the first form.
TTablePropsRequest Table(int rows, int cells) {
    TTablePropsRequest request;
    for (int r = 0; r < rows; ++r) {
        TTableRowImage image;
        image.CellCount = cells;
        // Right edges add up in steps of 150, and odd rows shift some by 1 or 2: 150, 300, 450 in
        // row 0 but 150, 301, 452 in row 1, so the columns do not quite line up.
        for (int c = 0; c < cells; ++c) image.Cells[c].RightX = 150 * (c + 1) + (r % 2) * (c % 3);
        request.images.push_back(image);
        request.selection.rows.push_back(r);
        for (int c = 0; c < cells; ++c) request.selection.cells.push_back({r, c});
    }
    request.selection.hasSelection = true;
    request.availableWidth = 9360;
    return request;
}

void RunTablePropsBenchmarks() {
    RegisterStartupClasses();
    auto app = std::make_unique<TApp>();
    struct Case {
        const char* label;
        int rows, cells;
    } const cases[] = {{"table properties dialog: 2 rows x 2 cells selected, painted", 2, 2},
                       {"table properties dialog: 100 rows x 63 cells selected, painted", 100, kMaxTableCells}};
    for (const Case& c : cases) {
        TTablePropsRequest request = Table(c.rows, c.cells);
        double best = 1e9;
        for (int i = 0; i < 6; ++i) {
            TTablePropsForm* form = nullptr;
            const double ms = TimeOnce([&] {
                form = NewTablePropsForm(request);
                form->Show();
                // RDW_UPDATENOW paints before the call returns; otherwise the painting would wait
                // for the message loop, outside the timing.
                RedrawWindow(form->Handle(), nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            });
            // The first pass is left out, as it also bears whatever is loaded only once.
            if (i > 0) best = std::min(best, ms);
            delete form;
            // Messages still queued are handled here, untimed, so that they do not fall into the
            // next pass.
            app->ProcessMessages();
        }
        NoteFigure(c.label, best);
        std::printf("%-60s %8.1f ms  (target 50 ms: %s)\n", c.label, best, best < 50 ? "met" : "MISSED");
    }
}

}  // namespace

VELMORAN_BENCH_GROUP("table-props", RunTablePropsBenchmarks);
