// What a document asks of the application shell and the document window (the dispatcher, the main window,
// the window of a document). The shell installs its answers at start-up; until then a document has no window
// and no other document is open.
#pragma once
#include <string>

#include "foundation/Seam.h"

class TDoc;
class TDocForm;

struct TDocShellServices {
    // The dispatcher's active document, nil when none is open: the one answer every folder below the shell reads.
    TDoc* (*activeDoc)() = nullptr;
    // The open document with this path, or nil.
    TDoc* (*findOpenDoc)(const std::string& path) = nullptr;
    bool (*isInTemplatesFolder)(const std::string& path) = nullptr;
    bool (*applicationTerminating)() = nullptr;
    // The rest of a new document's set-up: page parameters, default styles, the caret.
    void (*finishNewDocument)(TDoc& doc) = nullptr;
};

// The active document as the shell answers it; nil before the shell installs its answer.
inline TDoc* ShellActiveDoc() {
    const auto active = Answers<TDocShellServices>().activeDoc;
    return active ? active() : nullptr;
}
