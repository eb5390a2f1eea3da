// The Save As eBook command: the target file through the e-book save dialog, the eBook dialog with the metadata
// remembered for the document, the export and the optional MOBI conversion.
#pragma once
#include <string>

#include "formats/ebook/EbookMetadata.h"

class TDoc;

inline constexpr const char* kEbookSaveDialogTitle = "Save Document As eBook...";
// The metadata of the Derodi Zori document are remembered under this key instead of a path.
inline constexpr const char* kDerodiZoriEbookKey = "Derodi Zori";
inline constexpr const char* kEbookConverterFile = "kindlegen.exe";

// The per-document metadata the dispatcher keeps ("EbookMeta"): each document key's buffer of tagged entries.
// Without these answers nothing is remembered from one book to the next.
struct TEbookMetaServices {
    // The buffer remembered under the key; false when the key has none.
    bool (*find)(const std::string& key, std::string& buffer) = nullptr;
    // Replaces (or adds) the key's buffer.
    void (*store)(const std::string& key, const std::string& buffer) = nullptr;
};

// The metadata proposed for a document without remembered ones: its properties, its file name as title when it
// has none, the user's name as author, today as the date.
TSaveDocAsEbook_Options DefaultEbookMetadata(const TDoc& doc, const std::string& target, const std::wstring& userName,
                                             const std::wstring& today);
// What the dialog proposes: the key's remembered fields; without any, the defaults above with the publisher and
// rights of the book saved last ("Ebook_LastSavedDoc").
TSaveDocAsEbook_Options ProposedEbookMetadata(const TDoc& doc, const std::string& key, const std::string& target,
                                              const std::wstring& userName, const std::wstring& today);
// The key the metadata are remembered under: the document's path, or "Derodi Zori".
std::string EbookMetaKey(const TDoc& doc);

// Asks for the file, shows the eBook dialog and writes the book; nothing happens on Cancel, and the e-book options
// the dialog changed are put back.
void SaveAsEbook(TDoc& doc);
// Runs the MOBI converter on a written book when it is installed; otherwise offers to fetch it (optional
// message 53). The program does not wait for the converter.
void ConvertEpubToMobi(const std::string& epubPath);
// The converter's parameters: "kindlegen_cmdline" with every "%1" replaced by the book's path.
std::string EbookConverterParameters(const std::string& commandLine, const std::string& epubPath);
