// What the system says of its drives, through services that tests replace.
#include <windows.h>
#include <winnetwk.h>

#include <string>

#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "framework/controls/DriveLists.h"

namespace {

// Answers questions about drives, identified by letter, either through a function set in
// TDriveQueryTestHooks or, when that one is empty, through Windows. The hook is looked up again at
// each call, so it may change between queries. Volume calls get a root such as "C:\", while the
// network lookup wants "C:" with no backslash. On their Windows path the label and remote-name
// queries write their out parameter only on success. The two ASCII case helpers at the end use no
// hooks.
std::string RootOf(char letter) {
    return std::string(1, letter) + ":\\";
}

}  // namespace

uint32_t QueryLogicalDrives() {
    return Answers<TDriveQueryTestHooks>().logicalDrives ? Answers<TDriveQueryTestHooks>().logicalDrives()
                                                        : GetLogicalDrives();
}

uint32_t QueryDriveType(char letter) {
    if (Answers<TDriveQueryTestHooks>().driveType) return Answers<TDriveQueryTestHooks>().driveType(letter);
    return GetDriveTypeA(RootOf(letter).c_str());
}

bool QueryIsRemovable(char letter) {
    if (Answers<TDriveQueryTestHooks>().isRemovable) return Answers<TDriveQueryTestHooks>().isRemovable(letter);
    return IsRemovableDrive(RootOf(letter));
}

bool QueryVolumeLabel(char letter, std::string& label) {
    if (Answers<TDriveQueryTestHooks>().volumeLabel) return Answers<TDriveQueryTestHooks>().volumeLabel(letter, label);
    // No "insert a disk" box for an empty drive.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    char name[MAX_PATH + 1] = {};
    const BOOL ok = GetVolumeInformationA(RootOf(letter).c_str(), name, sizeof name, nullptr, nullptr, nullptr,
                                          nullptr, 0);
    // Put back before the result is looked at, so a failed query does not leave the changed error
    // mode behind for the process.
    SetErrorMode(oldMode);
    if (!ok) return false;
    label = name;
    return true;
}

bool QueryRemoteName(char letter, std::string& name) {
    if (Answers<TDriveQueryTestHooks>().remoteName) return Answers<TDriveQueryTestHooks>().remoteName(letter, name);
    const std::string local = std::string(1, letter) + ":";
    const std::wstring wideLocal = WideFileName(local);
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD result = WNetGetConnectionW(wideLocal.c_str(), buffer.data(), &size);
    if (result == ERROR_MORE_DATA) {
        // The failed call has put the needed length in size; the extra character stays zero and
        // ends the text.
        buffer.assign(size + 1, L'\0');
        result = WNetGetConnectionW(wideLocal.c_str(), buffer.data(), &size);
    }
    if (result != NO_ERROR) return false;
    name = NarrowFileName(buffer.c_str());
    return true;
}

char UpperAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string LowerAsciiKeepDbcs(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // The second byte of a double-byte character can lie in 'A' to 'Z': in code page 932 the
        // pair 83 41 is one character, and adding 32 to 41 would make it another.
        if (IsDBCSLeadByte(c) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
    }
    return out;
}
