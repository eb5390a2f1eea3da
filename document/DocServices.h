// What a document asks of the application shell and the document window (the dispatcher, the main window,
// the window of a document). The shell installs its answers at start-up; until then a document has no window,
// no other document is open, and nothing is refreshed.
#pragma once
#include <string>

#include "foundation/Seam.h"

class TDoc;
class TDocForm;

struct TDocShellServices {
    void (*requestUIUpdate)() = nullptr;
    // The open document with this path, or nil.
    TDoc* (*findOpenDoc)(const std::string& path) = nullptr;
    bool (*isInTemplatesFolder)(const std::string& path) = nullptr;
    // The window of a new document that is not headless.
    TDocForm* (*createForm)(TDoc& doc) = nullptr;
    // The document is going: the dispatcher forgets it (as the active document) and frees or closes its window.
    void (*documentClosing)(TDoc& doc, bool freeWindow) = nullptr;
    bool (*applicationTerminating)() = nullptr;
    // The rest of a new document's set-up: page parameters, default styles, the caret.
    void (*finishNewDocument)(TDoc& doc) = nullptr;
};
