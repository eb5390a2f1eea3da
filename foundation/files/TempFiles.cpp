// The temporary folder, unique temporary names and the clean-up at exit.
#include "foundation/files/TempFiles.h"

#include <windows.h>
#include <objbase.h>

#include <cstring>

#include "foundation/Constants.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/FolderEntries.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/ProductName.h"
#include "foundation/files/ProgramFolders.h"

namespace {

// Picks one temporary folder for the whole run and makes names and subfolders in it that are free
// at that moment. GetTempFolder works the folder out once and keeps it in gTempFolder, and the
// functions below build their paths on it. File names draw their number from the shared
// gTempCounter, while subfolders count from 0 on their own. CleanTempFolder finds leftovers by
// prefix alone, so kTempPrefix must stay equal to the start of the "~Vrq" patterns written out
// below.
const char kTempPrefix[] = "~Vrq";
// Does not begin with kTempPrefix, so the clean-up deletes it by its full name.
const char kSetupProgram[] = VELMORAN_PRODUCT_FULL_NAME " Setup.exe";

std::string gTempFolder;
int gTempCounter = -1;  // shared by both name functions; never goes back, so names are never reused

// The pattern takes the number first, then the extension. Process id 0x1234 gives 0x234 << 12 =
// 2310144 as the first number, and neighbouring starts lie 4096 numbers apart.
std::string UniqueName(const char* pattern, const std::string& ext) {
    std::string folder = GetTempFolder();
    // Each process starts at its own place: two processes that both found a name free must not both take it
    // (one would write over, or delete, the other's file).
    if (gTempCounter < 0) gTempCounter = static_cast<int>(GetCurrentProcessId() & 0xFFF) << 12;
    for (;;) {
        std::string path = folder + Format(pattern, {gTempCounter, ext});
        ++gTempCounter;
        if (!PathExists(path)) return path;
    }
}

}  // namespace

// Portable mode keeps temporary files on the removable drive, away from the host computer.
std::string GetTempFolder() {
    if (!gTempFolder.empty()) return gTempFolder;
    std::string folder;
    if (RunsFromRemovableDrive()) {
        folder = ProgramFolder() + "Temp";
    } else {
        wchar_t buf[MAX_PATH + 1] = {};
        const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
        // The result is a length only when it fits the buffer; 0 means failure and a larger value
        // is the size needed, so both leave the folder to the fallback below.
        if (n > 0 && n <= MAX_PATH) folder = GetShellNormalizedPath(NarrowFileName(std::wstring_view(buf, n)));
    }
    AddTrailingBackslash(folder);
    ForceFolder(folder);
    if (folder.empty() || !FolderExists(folder)) {
        folder = GetShellFolder(kShellFolderPersonal);
        AddTrailingBackslash(folder);
    }
    // The fallback is kept as well, so later calls give the same folder even if the first choice
    // becomes usable.
    gTempFolder = folder;
    return gTempFolder;
}

std::string GetUniqueTempFileName(const std::string& ext) {
    return UniqueName("~Vrq%d%s", ext);
}

std::string GetUniqueTempName(const std::string& ext) {
    return UniqueName("Vrq%d%s", ext);
}

std::string GetTempFileNameOfType(int type) {
    // Keeps the index inside kTempFileExtensions, whose entries have no dot.
    if (type < 0 || type > tftBitmap) type = tftTemporary;
    return GetUniqueTempFileName(std::string(".") + kTempFileExtensions[type]);
}

std::string CreateTempSubfolder() {
    std::string folder = GetTempFolder();
    for (int i = 0;; ++i) {
        std::string path = folder + Format("~Vrq%d", {i});
        if (PathExists(path)) continue;
        if (CreateDirectoryW(WideFileName(path).c_str(), nullptr)) return path + "\\";
        // Someone else may take the name after the check, and then the next number is tried.
        // Another error would repeat for each number, so it ends the loop.
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
}

bool CanUseTempFileName(const std::string& name) {
    std::string path = GetTempFolder() + name;
    HANDLE h = CreateFileW(WideFileName(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return true;
    }
    // CREATE_NEW fails on an existing file, so one that could not be opened above is not
    // truncated, and the delete below removes just the probe made here.
    h = CreateFileW(WideFileName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    DeleteFileW(WideFileName(path).c_str());
    return true;
}

void CleanTempFolder(bool keepSafeCopies) {
    const std::string safeCopyExt = std::string(".") + kTempFileExtensions[tftSafeCopy];
    std::string folder = GetTempFolder();
    ForEachFolderEntry(folder + "*", [&](const TFolderEntry& entry) {
        if (!entry.name.starts_with(kTempPrefix)) return true;
        const std::string path = folder + entry.name;
        // Only files count as safe copies: the tail of "~Vrq7.vqd" is compared ignoring case, and
        // the length test keeps the offset from going below zero.
        if (keepSafeCopies && !entry.IsFolder() && entry.name.size() > safeCopyExt.size() &&
            lstrcmpiA(entry.name.c_str() + entry.name.size() - safeCopyExt.size(), safeCopyExt.c_str()) == 0)
            return true;
        if (entry.IsFolder())
            DeleteFolderTree(path);
        else
            DeleteFileW(WideFileName(path).c_str());
        return true;
    });
    DeleteFileW(WideFileName((folder + kSetupProgram)).c_str());
}

std::string NewGuidString() {
    GUID guid;
    wchar_t text[40];
    // The 39 counts 36 GUID characters, two braces and the terminator; indices 1 to 36 below leave
    // out the braces.
    if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, 40) != 39) return FormatISODateTime(Now());
    std::string s;
    for (int i = 1; i < 37; ++i) s += static_cast<char>(text[i]);
    return s;
}
