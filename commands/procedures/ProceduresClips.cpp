// Renaming a clip of the clip library. The move never replaces an existing file: a name that is taken, like any
// other failure, is reported and the clip keeps its name.
#include "commands/procedures/ProceduresClips.h"

#include <windows.h>

#include "foundation/interaction/AskUser.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"

namespace {

std::string ExtensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

std::string RenameClipFile(const std::string& path, const std::string& newName) {
    const std::string oldName = ExtractFileName(path);
    const std::string target = ExtractFilePath(path) + newName + ExtensionOf(oldName);
    if (target == path) return {};
    // No MOVEFILE_REPLACE_EXISTING: an existing clip of that name is never overwritten.
    if (MoveFileExW(WideFileName(path).c_str(), WideFileName(target).c_str(), 0)) return target;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) {
        MsgBoxErrorFmt("Unable to rename clip \"%s\". It is locked by Velmoran or by another application.", oldName);
    } else if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        MsgBoxErrorFmt("Unable to rename clip \"%s\". A clip of the new name already exists in its folder.", oldName);
    } else {
        MsgBoxErrorFmt("Unable to rename clip \"%s\".", oldName);
    }
    return {};
}

void RenameClipCommand() {
    if (!Answers<TClipLibraryServices>().highlightedClip || !Answers<TClipLibraryServices>().editClipName) return;
    const std::string path = Answers<TClipLibraryServices>().highlightedClip();
    if (path.empty()) return;
    std::string name = RemoveFileExt(ExtractFileName(path));
    if (!Answers<TClipLibraryServices>().editClipName(name)) return;
    const std::string renamed = RenameClipFile(path, name);
    if (!renamed.empty() && Answers<TClipLibraryServices>().clipRenamed)
        Answers<TClipLibraryServices>().clipRenamed(renamed);
}
