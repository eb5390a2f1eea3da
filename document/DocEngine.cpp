// Engine set-up: the format records every format starts from, the range-list and line pools, the readers' buffer.
#include "document/DocEngine.h"

#include <windows.h>

#include "document/Box.h"
#include "document/DocPos.h"
#include "document/Flow.h"
#include "document/FontManager.h"
#include "document/FormatOps.h"
#include "document/Line.h"
#include "document/Pagination.h"
#include "document/TableLayout.h"
#include "foundation/Heap.h"

namespace {

bool gEngineReady = false;
uint8_t* gReadBuffer = nullptr;

}  // namespace

void InitDocumentEngine() {
    if (gEngineReady) return;
    InitFormatRecords(GetUserDefaultLangID());
    InitFontServices();  // the default fonts and the face groups of format comparisons
    gReadBuffer = static_cast<uint8_t*>(MemAlloc(kReadBufferSize));
    gReadBuffer[kReadBufferSize - 1] = 0;
    InitFragmentPool();
    InitLinePool();
    InstallLineBuilder();  // paragraphs lay out with the line-breaking engine
    InitBoxPools();
    InstallFlowQueries();  // line heights take the spacing the flow stored
    InstallTableLayout();  // tables flow row by row into table boxes
    InstallPaginationServices();  // the view, the flow and the shapes paginate on demand
    gEngineReady = true;
}

bool DocumentEngineReady() {
    return gEngineReady;
}

void TrimEnginePools() {
    TrimLinePool();
    TrimFragmentPool();
    TrimBoxPools();
}

uint8_t* EngineReadBuffer() {
    return gReadBuffer;
}
