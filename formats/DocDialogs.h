// The dialogs opening and saving ask for (passwords, the text encoding): one seam the shell installs at start-up;
// tests install answers that need no window. Each null entry has the stated fallback.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;

struct TDocDialogServices {
    // The open-password dialog for a file: true with the typed password, false on Cancel.
    bool (*askOpenPassword)(const std::string& path, std::string& password) = nullptr;
    // A password the document dispatcher remembers for this path (protected), empty when none.
    std::string (*rememberedPassword)(const std::string& path) = nullptr;
    // The load-and-save options' default password (protected), empty when it is off or none is set.
    std::string (*defaultPassword)() = nullptr;
    // The text-encoding dialog: the bytes read so far shown in the detected encoding with the given font (a font
    // manager index); the chosen encoding, or -1 on Cancel.
    int32_t (*chooseTextEncoding)(const std::string& path, const uint8_t* bytes, int32_t n, int32_t encoding,
                                  int32_t font) = nullptr;
    // ==== save commands: begin
    // The document save dialog (also for pictures and templates, by TSaveDialogRequest::Kind): true with the
    // chosen path and filter; false on Cancel.
    bool (*saveDialog)(struct TSaveDialogRequest& request) = nullptr;
    // The saving password dialog: true with the typed password (plain).
    bool (*askSavePassword)(std::string& password) = nullptr;
    // The text-encoding dialog of saving: the preview (UTF-16), the font (a font manager index); true with the
    // chosen encoding and line end.
    bool (*chooseSaveEncoding)(const std::wstring& preview, int32_t& encoding, uint8_t& lineEnd,
                               int32_t font) = nullptr;
    // The document-properties dialog; false on Cancel. An empty title shows proposedTitle (when given) instead,
    // which OK stores like any typed text.
    bool (*documentProperties)(TDoc& doc, const std::wstring* proposedTitle) = nullptr;
    // The backup options dialog (what the size-limit question's Cancel opens).
    void (*editBackupOptions)() = nullptr;
    // A system folder moves: true on OK with the action (0 ignore, 1 copy, 2 move) and the overwrite choice.
    bool (*askSystemFolderChange)(int32_t& action, bool& overwrite) = nullptr;
    // ==== save commands: end
};

// ==== save commands: begin
// sdkOpenPicture: the open-picture dialog, one file (e-book covers, web-page backgrounds).
enum TSaveDialogKind : uint8_t {
    sdkDocument = 0,
    sdkTemplate = 1,
    sdkPicture = 2,
    sdkWebPage = 3,
    sdkEbook = 4,
    sdkOpenPicture = 5
};
struct TSaveDialogRequest {
    TSaveDialogKind Kind = sdkDocument;
    std::string Title;
    std::string FileName;     // proposed, then chosen
    int32_t FormatId = 0;     // documents and templates: the format id; pictures: the picture type 0 to 5
};
// The answers with their fallbacks: without a dialog nothing is chosen (Cancel), no password is typed, the
// document's encoding stands and the properties are accepted.
bool RunSaveDialog(TSaveDialogRequest& request);
bool AskSavePassword(std::string& password);
bool ChooseSaveEncoding(const std::wstring& preview, int32_t& encoding, uint8_t& lineEnd, int32_t font);
bool EditDocumentProperties(TDoc& doc, const std::wstring* proposedTitle = nullptr);
void EditBackupOptions();
bool AskSystemFolderChange(int32_t& action, bool& overwrite);
// ==== save commands: end

// The answers with their fallbacks: without a dialog no password can be typed (Cancel); without the encoding
// dialog the detected encoding stands.
bool AskOpenPassword(const std::string& path, std::string& password);
std::string RememberedPassword(const std::string& path);
std::string DefaultPassword();
int32_t ChooseTextEncoding(const std::string& path, const uint8_t* bytes, int32_t n, int32_t encoding, int32_t font);
