// Renaming a clip of the clip library. The move never replaces an existing file: a name that is taken, like any
// other failure, is reported and the clip keeps its name.
#include "commands/procedures/ProceduresClips.h"

#include <windows.h>

#include "document/services/DocWatcher.h"
#include "editing/commands/PictureShapes.h"
#include "formats/save/SaveText.h"
#include "foundation/Watchers.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "tools/clips/ClipLibrary.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"

namespace {

constexpr int kDeleteClipConfirmation = 22;  // of the optional messages
constexpr int32_t kDetectFileFormat = 7;

std::string gClipToInsert;  // empty: the remembered clip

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

std::string ClipToInsert() {
    return gClipToInsert.empty() ? Options().misc.recentClip : gClipToInsert;
}

TClipToInsertScope::TClipToInsertScope(const std::string& path) : saved_(gClipToInsert) {
    gClipToInsert = path;
}

TClipToInsertScope::~TClipToInsertScope() {
    gClipToInsert = saved_;
}

void InsertClipCommand(TDoc& doc) {
    const std::string path = ClipToInsert();
    if (path.empty()) return;
    // Clips are inserted as they are: smart spacing would add blanks around a symbol or a picture.
    const uint32_t saved = Options().optionFlags;
    Options().optionFlags &= ~static_cast<uint32_t>(ofSmartCutPaste);
    InsertFile(doc, path, kDetectFileFormat);
    Options().optionFlags = (Options().optionFlags & ~static_cast<uint32_t>(ofSmartCutPaste)) | (saved & ofSmartCutPaste);
}

int32_t ClipIndexAfterDelete(int32_t index, int32_t count) {
    if (count <= 1 || index < 0 || index >= count) return -1;
    return index + 1 < count ? index : index - 1;  // the next clip moves into the deleted one's place
}

void DeleteClipCommand() {
    const auto highlighted = Answers<TClipLibraryServices>().highlightedClip;
    if (!highlighted) return;
    const std::string path = highlighted();
    if (path.empty()) return;
    const std::string name = RemoveFileExt(ExtractFileName(path));
    if (AskOptionalConfirmation(kDeleteClipConfirmation,
                                FillText("Are you sure that you want to delete the \"%s\" clip?", {name}),
                                mbYes | mbNo) != mrYes)
        return;
    // The clip to highlight next: the file after it in its folder, else the one before.
    std::string next;
    if (ClipLibraryExists() && ClipLibrary().root) {
        if (const TClipLibFolder* folder = ClipLibrary().root->FindByPath(ExtractFilePath(path))) {
            const std::string file = ExtractFileName(path);
            for (size_t i = 0; i < folder->clips.size(); ++i) {
                if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, folder->clips[i].first.c_str(), -1, file.c_str(),
                                   -1) != CSTR_EQUAL)
                    continue;
                const int32_t after =
                    ClipIndexAfterDelete(static_cast<int32_t>(i), static_cast<int32_t>(folder->clips.size()));
                if (after >= 0) {
                    const size_t at = static_cast<size_t>(after) >= i ? static_cast<size_t>(after) + 1 : static_cast<size_t>(after);
                    if (at < folder->clips.size()) next = folder->path + folder->clips[at].first;
                }
                break;
            }
        }
    }
    // The recycle bin moves silently: a clip another program holds open is found out first.
    HANDLE probe = CreateFileW(WideFileName(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
        MsgBoxErrorFmt("Unable to delete clip \"%s\". It is locked by Velmoran or by another application.", path);
        return;
    }
    if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
    MoveToRecycleBin(path);
    if (GetFileAttributesW(WideFileName(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
        MsgBoxErrorFmt("Unable to delete clip \"%s\".", ExtractFileName(path));
        return;
    }
    Options().misc.recentClip = next;
    Tell(&TDocWatcher::ClipLibraryChanged);
}
