// Template documents: the templates folder, the two standard templates the program carries ("DOCTEMPLATE"
// resources "NORMAL" and "PLAIN"), and the hidden documents new documents are made from.
#include <windows.h>

#include <utility>

#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/program/Resources.h"
#include "foundation/strings/StringList.h"

namespace {

// Finds, lists and loads the templates that new documents are made from. Paths are built on
// GetTemplatesFolder, whose result ends in a backslash so that names can be appended directly.
// Normal.rtf and Plain.rtf exist for callers even when their files do not: ListTemplates names
// them anyway, and GetTemplateDoc reads them from the resources. GetTemplateDoc can return an open
// document or a new one, so its result must go back through ReleaseTemplateDoc.
const char kTemplateResourceType[] = "DOCTEMPLATE";

std::string& TemplatesFolderOverride() {
    static std::string folder;
    return folder;
}

// The folder must end in a backslash, since the search pattern and the found paths are appended to
// it. Subfolders are entered down to depth 16, which also ends the descent when a folder link
// leads back to a parent.
void ListFilesUnder(const std::string& folder, std::vector<std::string>& out, int depth) {
    if (depth > 16) return;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(WideFileName(folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = NarrowFileName(data.cFileName);
        if (name == "." || name == "..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListFilesUnder(folder + name + "\\", out, depth + 1);
        else if (IsTemplateKind(name))
            out.push_back(folder + name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

}  // namespace

// The folder is used as given, so it needs its trailing backslash. An empty one brings the
// ordinary folder back.
void SetTemplatesFolderForTest(const std::string& folder) {
    TemplatesFolderOverride() = folder;
}

// A standard template missing from the folder is read from the program's own copy and takes the template's path.
bool ReadTemplateResource(TDoc& doc, const std::string& path, bool plain) {
    const TResourceBlock block = LoadRawResource(plain ? "PLAIN" : "NORMAL", kTemplateResourceType);
    if (!block.Found()) return false;
    TDocOpeningOptions options;
    // Source 1 takes the text from Memory and MemoryLength, where ReadDocument uses 0 for a file;
    // FileName only names the document here.
    options.Source = 1;
    options.FormatId = ffRtf;
    options.Memory = block.data;
    options.MemoryLength = static_cast<int32_t>(block.size);
    options.FileName = path;
    if (!doc.Open(options)) return false;
    doc.FileName = path;
    return true;
}

std::string TDocDispatcher::GetTemplatesFolder() const {
    if (!TemplatesFolderOverride().empty()) return TemplatesFolderOverride();
    std::string folder = GetAppFolder(kAppFolderDocuments) + "Templates";
    AddTrailingBackslash(folder);
    return folder;
}

// Succeeds only if the folder exists afterwards and has become the current directory of the whole
// process.
bool TDocDispatcher::EnsureTemplatesFolder() const {
    const std::string folder = GetTemplatesFolder();
    ForceFolder(folder);
    return FolderExists(folder) && SetCurrentDirectoryW(WideFileName(folder).c_str());
}

// Only missing files are written, so a Normal.rtf the user has changed stays. A missing folder is
// left missing.
void TDocDispatcher::WriteMissingStandardTemplates() const {
    if (HasCmdLineSwitch(swDontSaveSettings)) return;
    const std::string folder = GetTemplatesFolder();
    if (!FolderExists(folder)) return;
    for (const auto& [name, resource] : {std::pair{"Normal.rtf", "NORMAL"}, std::pair{"Plain.rtf", "PLAIN"}})
        if (!FileExists(folder + name)) SaveResourceToFile(resource, kTemplateResourceType, folder + name);
}

// Subfolders count as inside. The folder's trailing backslash is part of the comparison, so
// "C:\Templates2\a.rtf" is not taken to lie in "C:\Templates\".
bool TDocDispatcher::IsInTemplatesFolder(const std::string& path) const {
    const std::string folder = GetTemplatesFolder();
    const std::string own = ExtractFilePath(path);
    return own.size() >= folder.size() && CompareTextLoc(own.substr(0, folder.size()), folder) == 0;
}

// The full path is compared: a Normal.rtf in another folder is an ordinary file.
bool TDocDispatcher::IsStandardTemplate(const std::string& path) const {
    const std::string folder = GetTemplatesFolder();
    return CompareTextLoc(path, folder + "Normal.rtf") == 0 || CompareTextLoc(path, folder + "Plain.rtf") == 0;
}

// Tries an open document first, then the file, then a standard template. Null comes back only when
// the program's own copy cannot be read either.
TDoc* TDocDispatcher::GetTemplateDoc(const std::string& name) {
    const std::string folder = GetTemplatesFolder();
    const std::string wanted = name.empty() ? std::string("Normal.rtf") : name;
    // A colon or two leading backslashes mark a full path; "Letters\Memo.rtf" has neither and is
    // looked for under the templates folder.
    const bool absolute = wanted.find(':') != std::string::npos || wanted.rfind("\\\\", 0) == 0;
    const std::string path = absolute ? wanted : folder + wanted;
    if (TDoc* open = FindOpenDoc(path, false)) return open;
    Flags |= dfLoadingTemplate;
    struct TClear {
        uint16_t& flags;
        ~TClear() { flags &= static_cast<uint16_t>(~dfLoadingTemplate); }
    } clear{Flags};
    if (FileExists(path)) {
        auto* doc = new TDoc(true);
        TDocOpeningOptions options;
        options.FormatId = kFormatDetect;
        options.FileName = path;
        if (doc->Open(options)) return doc;
        delete doc;
    } else if (!IsStandardTemplate(path)) {
        // A missing standard template gets no message, because the resource stands in for it.
        // After this message the search also goes on, so New still has a template to work from.
        MsgBoxErrorFmt("Cannot open file \"%s\".", path);
    }
    // Nothing could be read: the program's own Normal (or Plain) under the templates folder's name.
    const bool plain = CompareTextLoc(ExtractFileName(path), "Plain.rtf") == 0 && IsStandardTemplate(path);
    const std::string standard = folder + (plain ? "Plain.rtf" : "Normal.rtf");
    // Looked up again because the path may have changed: a missing "Memo.rtf" leads to Normal.rtf,
    // which may be open already.
    if (TDoc* open = FindOpenDoc(standard, false)) return open;
    auto* doc = new TDoc(true);
    if (ReadTemplateResource(*doc, standard, plain)) return doc;
    delete doc;
    return nullptr;
}

void TDocDispatcher::ReleaseTemplateDoc(TDoc* doc) {
    // A document in the dispatcher's list belongs to the user and stays open; one outside it was
    // loaded by GetTemplateDoc and is deleted here.
    if (doc && IndexOf(doc) < 0) delete doc;
}

std::vector<std::string> TDocDispatcher::ListTemplates() const {
    std::vector<std::string> list;
    const std::string folder = GetTemplatesFolder();
    ListFilesUnder(folder, list, 0);
    for (const char* standard : {"Normal.rtf", "Plain.rtf"}) {
        const std::string path = folder + standard;
        bool found = false;
        for (const std::string& p : list) found = found || CompareTextLoc(p, path) == 0;
        // Added without a file on disk, since GetTemplateDoc can serve this path from the
        // resources.
        if (!found) list.push_back(path);
    }
    return list;
}

std::vector<std::string> TDocDispatcher::ListTemplateSources() const {
    std::vector<std::string> list = ListTemplates();
    // Open documents can be sources too: given such a full path, GetTemplateDoc finds the open
    // document before it looks at the disk.
    for (const TDoc* doc : docs_) list.push_back(doc->FileName);
    return list;
}
