// The layout engine's process-wide set-up.
#include "layout/LayoutEngine.h"

#include "document/DocEngine.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"
#include "layout/lines/LineEngine.h"
#include "layout/lines/ListLabelLayout.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"
#include "layout/pagination/StatisticsPages.h"
#include "layout/tables/TableLayout.h"
#include "layout/view/ViewFeatures.h"

namespace {

bool gLayoutReady = false;

}  // namespace

void InitLayoutEngine() {
    if (gLayoutReady) return;
    InitDocumentEngine();
    InstallLineBuilder();  // paragraphs lay out with the line-breaking engine
    InitBoxPools();
    InstallFlowQueries();  // line heights take the spacing the flow stored
    InstallTableLayout();  // tables flow row by row into table boxes
    InstallPaginationServices();  // the view, the flow and the shapes paginate on demand
    InstallStatisticsPages();     // ==== statistics: pages are counted from the laid-out pages
    InstallPaintServices();       // the view paints, repaints and lays everything out again
    InstallViewFeatures();        // the outline, instances, spotlight and split view answer the document
    InstallListLabelLayout();     // ==== list numbering: renumbering lays out the labels it builds
    gLayoutReady = true;
}

bool LayoutEngineReady() {
    return gLayoutReady;
}

void TrimLayoutPools() {
    TrimEnginePools();
    TrimBoxPools();
}
