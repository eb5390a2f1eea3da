// The document model's set-up: the format records every format starts from, the range-list and line pools, the
// readers' buffer, and the model's answers to its own seams.
#include "document/DocEngine.h"

#include <windows.h>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/services/DocViewServices.h"
#include "document/formatting/FormatNamesSource.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Line.h"
#include "document/formatting/RevealedFormatting.h"
#include "document/fonts/FontManager.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/Heap.h"

namespace {

bool gEngineReady = false;
uint8_t* gReadBuffer = nullptr;

// A description names a font as the font manager lists it; without a manager the font has no name.
std::string DescribedFontName(int32_t font) {
    return FontManagerCreated() ? GetFontEntryName(font) : std::string();
}

// The list reference of a paragraph format is the handle of its list definition.
TListKind DescribedListKind(int32_t list) {
    const TAutoList* definition = ObjectOf<TAutoList>(static_cast<THandle>(list));
    if (!definition) return lkNone;
    switch (definition->GetListKind()) {
        case 0: return lkBulleted;
        case 1: return lkNumbered;
        default: return lkOutline;
    }
}

// Picture bullets are shapes: two show the same picture when their backing files hold the same bytes, and a
// list copied into a document gets copies of its bullets made there.
bool SamePicture(const TShape* a, const TShape* b) {
    const std::string& fileA = a->Picture->GetFileName();
    const std::string& fileB = b->Picture->GetFileName();
    return !fileA.empty() && !fileB.empty() && SameFileContent(fileA, fileB);
}

TShape* CopyBulletShape(TDoc* doc, TShape* shape) {
    return doc ? doc->CopyShape(shape) : nullptr;
}

// A heading is a paragraph of one of the built-in heading styles of its document's style sheet.
bool IsHeadingStyle(TDoc& doc, int32_t styleIndex) {
    const TStyle* style = doc.Styles ? doc.Styles->StyleAt(styleIndex) : nullptr;
    return style && style->IsHeading();
}

// The model's own parts answer the questions of the descriptions, the list definitions and the selection.
void InstallModelServices() {
    Install<TFormatNameServices>({DescribedFontName, DescribedListKind});
    Install<TPictureBulletServices>({SamePicture, CopyBulletShape});
    TDocViewServices view = Answers<TDocViewServices>();
    view.isHeadingStyle = IsHeadingStyle;
    Install<TDocViewServices>(view);
}

}  // namespace

void InitDocumentEngine() {
    if (gEngineReady) return;
    InitFormatRecords(GetUserDefaultLangID());
    InitFontServices();  // the default fonts and the face groups of format comparisons
    InstallModelServices();  // font names and list kinds in descriptions, picture bullets, heading styles
    // Built now, not on first use: made lazily in the middle of the first large load, the sheet's long-lived
    // blocks land among that document's and split the heap when it is freed, and every later load pays for it.
    StyleManager();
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
