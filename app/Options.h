// The global options record: the options the engine reads so far, and the date and time formats fields fall back on.
#pragma once
#include <cstdint>
#include <string>

struct TOptions {
    bool showFullPaths = false;     // path displays show whole paths, not only file names
    int32_t recentFilesCount = 10;  // the length of the recent-documents list
    // Envelope previews: the address positions in 1/10000 of the envelope's width and height.
    int32_t envDeliveryLeft = 4000;
    int32_t envDeliveryTop = 5000;
    int32_t envReturnLeft = 1000;
    int32_t envReturnTop = 1000;
    bool envOmitReturnAddress = false;
    // New documents and saving as plain text.
    int32_t textEncoding = 1;     // plain-text encoding (a code page, or 2 for UTF-16); below 0 reads as 1
    uint8_t lineBreaks = 0;       // line-break style of plain text
    int32_t newDocCounter = 1;    // persistent number of the next new document, 1 to 99
    std::wstring userName;        // author of new documents
    bool useHomeFolder = false;   // new documents are named in homeFolder rather than the current folder
    std::string homeFolder;
};

TOptions& Options();

// The picture of date (what = 1) or time (what = 2) fields without their own "\@" picture: the first
// format the options offer for the language. Until the per-language formats are kept in the options,
// the built-in list of the language's family ("ddddd", the user's short date, only for the user's own
// language).
std::string FirstDateTimeFormat(int32_t language, int what);

// The folder new documents are named in, with a trailing backslash: the home folder when that option is on,
// else the current folder.
std::string GetDocumentFolder();
