// Batch conversion over the document readers and writers. The password of encrypted targets is kept protected
// for the batch and asked only once.
#include "tools/BatchConversion.h"

#include <windows.h>

#include <memory>

#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/save/SaveCommands.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/numbers/Format.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/strings/CompareLocale.h"

// Converts a list of documents one at a time into a single target format, and supplies the tables
// and path rules around that run. ListSourceFiles gathers full paths by mask, and ConvertFiles
// opens each one, has BatchTargetPath work out its destination and saves it there. A row of the
// target table gives both the format to save and, through its lowered name, the extension. The
// first failure ends the run and keeps the count reached so far. Folders are joined by plain
// concatenation, so they must come with their closing backslash.
const TBatchSourceType kBatchSourceTypes[kBatchSourceTypeCount] = {
    {"RTFChkBx", "RTF", "*.rtf"}, {"DOCChkBx", "DOC", "*.doc"}, {"DOCXChkBx", "DOCX", "*.docx"},
    {"ODTChkBx", "ODT", "*.odt"}, {"CODChkBx", "COD", "*.cod"}, {"TXTChkBx", "TXT", "*.txt"},
};

const TBatchTarget kBatchTargets[kBatchTargetCount] = {
    {"RTF", ffRtf}, {"DOC", ffWord}, {"DOCX", ffWordXml}, {"COD", ffEncrypted}, {"TXT", ffPlainText}, {"EPUB", -1},
};

namespace {

bool gConverting = false;

std::string Lower(std::string s) {
    CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

// The mask's extension with its dot: "*.doc" gives ".doc".
std::string MaskExtension(const std::string& mask) {
    const size_t dot = mask.rfind('.');
    return dot == std::string::npos ? std::string() : mask.substr(dot);
}

// A dot counts only after the last slash: "C:\a.b\readme" has no extension, while "x.tar.gz" gives
// ".gz".
std::string FileExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return name.substr(dot);
}

}  // namespace

// An unknown name gives 0, the RTF row, so the result is a valid index but does not tell whether
// the name was found.
int BatchTargetIndex(const std::string& name) {
    for (int i = 0; i < kBatchTargetCount; ++i)
        if (SameTextLoc(name, kBatchTargets[i].name)) return i;
    return 0;
}

void ListSourceFiles(const std::string& folder, const std::string& mask, bool subfolders,
                     std::vector<std::string>& files) {
    // One record serves both searches below; this works because the folder search is closed before
    // the file search starts, and each recursive call has its own.
    WIN32_FIND_DATAA found{};
    if (subfolders) {
        HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const DWORD a = found.dwFileAttributes;
                const std::string name = found.cFileName;
                // "." and ".." must be passed over, or the recursion would re-enter the same
                // folder or climb to its parent.
                if (!(a & FILE_ATTRIBUTE_DIRECTORY) || (a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) ||
                    name == "." || name == "..")
                    continue;
                ListSourceFiles(folder + name + "\\", mask, true, files);
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
    }
    // The extension is compared literally, not as a pattern: a mask of "*.*" would give ".*" here
    // and match no file.
    const std::string wanted = Lower(MaskExtension(mask));
    HANDLE search = FindFirstFileA((folder + mask).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // The system's search also matches the short names, so "*.doc" would find "b.docx".
        if (Lower(FileExtension(found.cFileName)) == wanted) files.push_back(folder + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// With source folder "C:\In\" and target folder "D:\Out\", "C:\In\sub\a.b.doc" becomes
// "sub\a.b.doc", loses only ".doc" and ends as "D:\Out\sub\a.b.rtf". A source outside the source
// folder keeps just its file name and lands directly in the target folder.
std::string BatchTargetPath(const std::string& source, const std::string& sourceFolder,
                            const std::string& targetFolder, const std::string& extension) {
    std::string relative = source;
    if (source.size() >= sourceFolder.size() && SameTextLoc(source.substr(0, sourceFolder.size()), sourceFolder))
        relative = source.substr(sourceFolder.size());
    else
        relative = ExtractFileName(source);
    const std::string ext = FileExtension(relative);
    if (!ext.empty()) relative.resize(relative.size() - ext.size());
    return targetFolder + relative + extension;
}

TBatchResult ConvertFiles(const std::vector<std::string>& files, const std::string& sourceFolder,
                          const std::string& targetFolder, int target, const TBatchCallbacks& callbacks) {
    TBatchResult result;
    // The EPUB row has format -1 and is refused here too, before the converting flag is raised or
    // any callback is called.
    if (target < 0 || target >= kBatchTargetCount || kBatchTargets[target].format < 0) {
        result.stopped = true;
        return result;
    }
    // The destructor puts the earlier value back on every way out, so BatchConverting cannot stay
    // true after a break or an exception.
    struct TFlag {
        bool old = gConverting;
        TFlag() { gConverting = true; }
        ~TFlag() { gConverting = old; }
    } converting;
    const TBatchTarget& t = kBatchTargets[target];
    const std::string extension = "." + Lower(t.name);
    std::string protectedPassword;
    bool passwordAsked = false;
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count && !result.stopped; ++i) {
        const std::string& source = files[static_cast<size_t>(i)];
        // Skipped files still count in the numbering, so the status may go from document 1 to
        // document 3.
        if (!FileExists(source)) continue;
        if (callbacks.status)
            callbacks.status(Format("Converting document %d of %d (%s) ...", {i + 1, count, ExtractFileName(source)}));
        auto doc = std::make_unique<TDoc>(true);
        TDocOpeningOptions options;
        options.FormatId = kFormatDetect;
        options.FileName = source;
        if (!doc->Open(options)) {
            result.stopped = true;
            break;
        }
        doc->CloseFile();
        doc->RenumberLists();
        const std::string path = BatchTargetPath(source, sourceFolder, targetFolder, extension);
        // The result is judged by looking for the folder afterwards. Sub-folders of the source get
        // their counterparts here, as the saving path may lie several levels down.
        ForceFolder(ExtractFilePath(path));
        if (!PathExists(ExtractFilePath(path))) {
            result.stopped = true;
            break;
        }
        if (t.format == ffEncrypted) {
            // The question comes only once a first document has been opened and its folder exists.
            // A separate flag remembers it, so an empty password that was accepted is not asked
            // for again.
            if (!passwordAsked) {
                std::string password;
                if (!callbacks.askPassword || !callbacks.askPassword(password)) {
                    result.stopped = true;
                    break;
                }
                protectedPassword = GetEncryptionManager().ProtectString(password);
                passwordAsked = true;
            }
            doc->Password = protectedPassword;
        }
        doc->FormatId = t.format;
        if (FileSaveAs(*doc, path, false) != scSaved) {
            result.stopped = true;
            break;
        }
        doc->CloseFile();
        ++result.converted;
    }
    // Every break above also arrives here, so the status text is cleared after a stopped batch as
    // well.
    if (callbacks.status) callbacks.status({});
    return result;
}

bool BatchConverting() {
    return gConverting;
}
