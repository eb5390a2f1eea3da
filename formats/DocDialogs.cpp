// The dialog seam of opening and saving, with its fallbacks.
#include "formats/DocDialogs.h"

#include "document/Doc.h"

// False covers both Cancel and a missing dialog, so a caller cannot tell them apart.
bool AskOpenPassword(const std::string& path, std::string& password) {
    return Answers<TDocDialogServices>().askOpenPassword &&
           Answers<TDocDialogServices>().askOpenPassword(path, password);
}

// An empty string means either that nothing is remembered or that no entry is installed.
std::string RememberedPassword(const std::string& path) {
    return Answers<TDocDialogServices>().rememberedPassword ? Answers<TDocDialogServices>().rememberedPassword(path)
                                                            : std::string();
}

std::string DefaultPassword() {
    return Answers<TDocDialogServices>().defaultPassword ? Answers<TDocDialogServices>().defaultPassword()
                                                         : std::string();
}

// Without a dialog the passed encoding comes back unchanged; with one, the result may be -1 for
// Cancel, so callers must test for it before using the value as an encoding.
int32_t ChooseTextEncoding(const std::string& path, const uint8_t* bytes, int32_t n, int32_t encoding, int32_t font) {
    if (!Answers<TDocDialogServices>().chooseTextEncoding) return encoding;
    return Answers<TDocDialogServices>().chooseTextEncoding(path, bytes, n, encoding, font);
}

// ==== save commands: begin
bool RunSaveDialog(TSaveDialogRequest& request) {
    // Without a dialog the request keeps its proposed values and the result is false, as on
    // Cancel.
    return Answers<TDocDialogServices>().saveDialog && Answers<TDocDialogServices>().saveDialog(request);
}

bool AskSavePassword(std::string& password) {
    return Answers<TDocDialogServices>().askSavePassword && Answers<TDocDialogServices>().askSavePassword(password);
}

// The test is inverted compared with RunSaveDialog: a missing dialog counts as consent, and
// encoding and lineEnd keep the values the caller put in, so both must be set beforehand.
bool ChooseSaveEncoding(const std::wstring& preview, int32_t& encoding, uint8_t& lineEnd, int32_t font) {
    return !Answers<TDocDialogServices>().chooseSaveEncoding ||
           Answers<TDocDialogServices>().chooseSaveEncoding(preview, encoding, lineEnd, font);
}

// A missing dialog also counts as OK here, so saving can go on; proposedTitle is then not stored.
bool EditDocumentProperties(TDoc& doc, const std::wstring* proposedTitle) {
    return !Answers<TDocDialogServices>().documentProperties ||
           Answers<TDocDialogServices>().documentProperties(doc, proposedTitle);
}

void EditBackupOptions() {
    if (Answers<TDocDialogServices>().editBackupOptions) Answers<TDocDialogServices>().editBackupOptions();
}

// When no entry is installed, action and overwrite are not written; read them only after true.
bool AskSystemFolderChange(int32_t& action, bool& overwrite) {
    return Answers<TDocDialogServices>().askSystemFolderChange &&
           Answers<TDocDialogServices>().askSystemFolderChange(action, overwrite);
}
// ==== save commands: end
