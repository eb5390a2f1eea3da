// Save Copy As and Save As Template: a copy in a chosen format that leaves the document's own name, format,
// encoding, password and saved state as they were.
#include <windows.h>

#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/DocFileServices.h"
#include "formats/save/SaveCommands.h"
#include "formats/save/SaveCommandsInternal.h"
#include "formats/save/SaveFolders.h"
#include "formats/save/SaveText.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"

namespace {

// The document's format, encoding, line end and password for the length of a copy.
class TCopyStateScope {
public:
    explicit TCopyStateScope(TDoc& doc)
        : doc_(doc), format_(doc.FormatId), encoding_(doc.TextEncoding), lineEnd_(doc.LineBreaks),
          password_(doc.Password) {}
    ~TCopyStateScope() {
        doc_.FormatId = format_;
        doc_.TextEncoding = encoding_;
        doc_.LineBreaks = lineEnd_;
        doc_.Password = password_;
    }
    TCopyStateScope(const TCopyStateScope&) = delete;
    TCopyStateScope& operator=(const TCopyStateScope&) = delete;

private:
    TDoc& doc_;
    int32_t format_, encoding_;
    uint8_t lineEnd_;
    std::string password_;
};


// The copy in the chosen format; the document's own state comes back in every case.
uint8_t WriteCopy(TDoc& doc, const std::string& path, int32_t format) {
    TCopyStateScope state(doc);
    if (format == ffEncrypted && !AskPasswordForSave(doc)) return scNotSaved;
    doc.FormatId = format;
    if (format == ffPlainText && !ChooseTextEncoding(doc, nullptr)) return scNotSaved;
    const uint8_t result = SaveToFile(doc, path, 0);
    // A copy is a file the user made: it joins the recent files like a saved document.
    if (result == scSaved && Answers<TDocFileServices>().addRecentFile) Answers<TDocFileServices>().addRecentFile(path);
    return result;
}

}  // namespace

uint8_t FileSaveCopyAs(TDoc& doc) {
    TCurrentDirScope dir;
    TSaveDialogRequest request;
    request.Kind = sdkDocument;
    request.Title = "Save Copy As...";
    std::string folder = GetDocumentFolder();
    AddTrailingBackslash(folder);
    request.FileName = folder + ExtractFileName(doc.FileName);
    request.FormatId = CanSaveFormat(doc.FormatId) ? doc.FormatId : DefaultSaveFormat();
    for (;;) {
        if (!RunSaveDialog(request)) return scNotSaved;
        if (!OtherOpenDocumentAt(doc, request.FileName, true)) break;
        WarnOpenDocument(request.FileName);
    }
    return WriteCopy(doc, request.FileName, request.FormatId);
}

uint8_t FileSaveAsTemplate(TDoc& doc) {
    const TSaveCommandServices& s = Answers<TSaveCommandServices>();
    std::string folder = s.templatesFolder ? s.templatesFolder() : std::string();
    if (folder.empty() || !FolderExists(folder)) {
        MsgBoxError(FillText("Cannot create folder \"%s\".", {folder}));
        return scCannotCreate;
    }
    AddTrailingBackslash(folder);
    TCurrentDirScope dir;
    TSaveDialogRequest request;
    request.Kind = sdkTemplate;
    request.Title = "Save Document As Template...";
    request.FormatId = DefaultSaveFormat();
    request.FileName = folder + ExtractFileName(ChangeExtension(doc.FileName, request.FormatId));
    for (;;) {
        if (!RunSaveDialog(request)) return scNotSaved;
        if (!PathInFolder(request.FileName, folder)) {
            MsgBoxInfo(FillText(
                "Document templates should be stored under this folder (or any of its subfolders):\r\r%s", {folder}));
            continue;
        }
        if (lstrcmpiA(request.FileName.c_str(), doc.FileName.c_str()) == 0) return FileSave(doc);
        if (!OtherOpenDocumentAt(doc, request.FileName, true)) break;
        WarnOpenDocument(request.FileName);
    }
    return WriteCopy(doc, request.FileName, request.FormatId);
}
