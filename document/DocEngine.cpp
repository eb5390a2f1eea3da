// The document model's set-up: the format records every format starts from, the range-list and line pools, the
// readers' buffer.
#include "document/DocEngine.h"

#include <windows.h>

#include "document/DocPos.h"
#include "document/FontManager.h"
#include "document/FormatOps.h"
#include "document/Line.h"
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
    gEngineReady = true;
}

bool DocumentEngineReady() {
    return gEngineReady;
}

void TrimEnginePools() {
    TrimLinePool();
    TrimFragmentPool();
}

uint8_t* EngineReadBuffer() {
    return gReadBuffer;
}
