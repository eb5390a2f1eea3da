// Document format ids (TDocFormat) with their names and file-dialog filters.
#pragma once
#include <cstdint>
#include <string>

// The ids 0 to 6 are ffRtf .. ffPlainText (document/Doc.h).
enum : int32_t {
    kFormatDetect = 7,        // opening only: 7 and above ask for detection
    kFormatHtml = 0xF000,     // opening only, from the clipboard
    kFormatRefused = -1,      // result: opening refused or given up
    kFormatCount = 7,         // ids with a name and a filter
};

// "Rich Text Format", "MS Word DOC", ...; empty outside 0..6.
const char* FormatName(int32_t id);
// "Rich Text Format (*.rtf)|*.rtf", ...; empty outside 0..6.
const char* FormatFilter(int32_t id);
// The short name stored in settings and safe copies: "RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT"; empty
// outside 0..6.
const char* FormatShortName(int32_t id);
// The id of a short name; kFormatRefused for an unknown one.
int32_t FormatIdOfShortName(const std::string& name);
