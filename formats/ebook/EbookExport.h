// Writing a document as an EPUB 2 book: chapters split at headings and kept small, one style sheet, the notes in
// files of their own, the package and the archive. The export leaves the document as it found it.
#pragma once
#include <cstdint>
#include <string>

#include "formats/ebook/EbookMetadata.h"

class TDoc;

// What an export measured: the passes it wrote and the chapter files of the last one.
struct TEbookExportStats {
    int32_t passes = 0;
    int32_t chapterFiles = 0;
    int64_t totalBytes = 0, largestBytes = 0;
    int32_t lastLimit = 0;
};

// The "LoadSave" options decide margins, fonts, notes and the size limit. False when the archive could not be made.
bool ExportEbook(TDoc& doc, const std::string& path, const TSaveDocAsEbook_Options& meta,
                 TEbookExportStats* stats = nullptr);

// The character-count limit of the first pass with "Ebook300KB" and the file size every chapter is held to.
inline constexpr int32_t kEbookFirstLimit = 245000;
inline constexpr int64_t kEbookMaxFileBytes = 250000;
inline constexpr int32_t kEbookNoLimit = 2147483647;
