// What opening and saving ask of the application shell, the options holder and the command system, which
// install the answers. Each null entry has the stated fallback.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;
class TStringList;

struct TDocFileServices {
    bool (*quiet)() = nullptr;              // batch conversion: no progress, no status texts (false)
    bool (*silent)() = nullptr;             // the command manager's silent flag (false)
    bool (*openReadOnly)() = nullptr;       // the dispatcher opens read-only (false)
    bool (*copyWithoutAsking)() = nullptr;  // a file in use is copied without asking (false)
    bool (*shuttingDown)() = nullptr;       // started with the ShutDown switch (false)
    bool (*keepStatus)() = nullptr;         // the dispatcher keeps the status text (false)
    // Optional confirmation (a number of the optional messages): the modal result; fallback a plain question.
    int (*confirmOptional)(int number, const std::string& text) = nullptr;
    void (*statusText)(const std::string& text) = nullptr;  // fallback: nothing shown
    // A file is being inserted into another document: its bookmark names (nil: not inserting), and whether
    // the inserted text keeps its final paragraph mark.
    const TStringList* (*insertTargetBookmarks)() = nullptr;
    bool (*keepFinalMark)() = nullptr;
    // The format's default template loaded as a document (nil: none), and whether a document is an open one.
    TDoc* (*defaultTemplateDoc)(int32_t formatId) = nullptr;
    bool (*isOpenDocument)(const TDoc* doc) = nullptr;
    bool (*restoreCaret)() = nullptr;       // the load option to restore the caret position (false)
    // The RTF writer's load/save options: "Save cursor &position" (the same option restoreCaret reads) and
    // "Save s&upercompact RTF documents" (false: the caret stays out, the text is written in full).
    bool (*saveCaret)() = nullptr;
    bool (*supercompactRtf)() = nullptr;
    int32_t (*defaultZoom)() = nullptr;     // percent (>0) or negated fit mode (<0); 0 none (0)
    void (*addRecentFile)(const std::string& path) = nullptr;
    std::string (*clipLibraryFolder)() = nullptr;  // empty: none
    // Linked pictures: the option to download them (false), the clipboard HTML's base address (empty),
    // CombineUrl (fallback: the address unchanged) and DownloadFile (fallback: fails, as if downloading were off).
    bool (*downloadPictures)() = nullptr;
    std::string (*clipboardBaseUrl)() = nullptr;
    std::string (*combineUrl)(const std::string& base, const std::string& url) = nullptr;
    bool (*downloadFile)(const std::string& url, const std::string& file) = nullptr;
};

// The answers with their fallbacks.
bool FilesQuiet();
bool FilesSilent();
void FilesStatusText(const std::string& text);

// Numbers read and written in files use "." whatever the user's locale, for the length of a scope.
class TDecimalPointScope {
public:
    TDecimalPointScope();
    ~TDecimalPointScope();
    TDecimalPointScope(const TDecimalPointScope&) = delete;
    TDecimalPointScope& operator=(const TDecimalPointScope&) = delete;

private:
    char saved_;
};
