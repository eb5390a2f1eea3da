// The Save As eBook command: the target file through the e-book save dialog, the metadata the document gives,
// and the export.
#pragma once
#include <string>

#include "formats/ebook/EbookMetadata.h"

class TDoc;

inline constexpr const char* kEbookSaveDialogTitle = "Save Document As eBook...";

// The metadata proposed for a document without remembered ones: its properties, its file name as title when it
// has none, the user's name as author, today as the date.
TSaveDocAsEbook_Options DefaultEbookMetadata(const TDoc& doc, const std::string& target, const std::wstring& userName,
                                             const std::wstring& today);

// Asks for the file and writes the book; nothing happens on Cancel.
void SaveAsEbook(TDoc& doc);
