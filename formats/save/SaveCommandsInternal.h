// Shared by the save command files.
#pragma once
#include <cstdint>
#include <string>

class TDoc;

// The sound event of a finished save.
constexpr int32_t kSoundSaved = 2060;

// Save As with the format the dialog proposes (or, without the dialog, the format written).
uint8_t SaveAsInFormat(TDoc& doc, const std::string& path, bool ask, const std::string& folder, int32_t format);
// The open document at the path, nil when none or (unless includeSelf) when it is this one.
TDoc* OtherOpenDocumentAt(const TDoc& doc, const std::string& path, bool includeSelf);
void WarnOpenDocument(const std::string& path);
// The saving password dialog; OK makes the typed password the document's (protected).
bool AskPasswordForSave(TDoc& doc);
