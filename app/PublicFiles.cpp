// "Update.log" is the installer's: a line "*" + 16 hexadecimal digits opens a section (its date-time's 8 bytes
// in memory order, high digit first); the full paths that follow belong to it. Stamps are 8-byte date-times.
#include "app/PublicFiles.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/SoundManager.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/strings/StringList.h"

namespace {

constexpr char kStampFile[] = "install_stamp";
constexpr char kUpdateLog[] = "Update.log";

// A missing or short file reads as 0.
double ReadStamp(const std::string& file) {
    HANDLE handle = CreateFileW(WideFileName(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    char bytes[8] = {};
    DWORD read = 0;
    const bool whole = ReadFile(handle, bytes, sizeof bytes, &read, nullptr) && read == sizeof bytes;
    CloseHandle(handle);
    if (!whole) return 0;
    double stamp = 0;
    std::memcpy(&stamp, bytes, sizeof stamp);
    return stamp == stamp ? stamp : 0;  // a damaged stamp (not a number) is no stamp
}

int LogHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A section line's date-time; false for a line that only looks like one.
bool SectionStamp(const std::string& line, double& stamp) {
    if (line.size() != 17 || line[0] != '*') return false;
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) {
        const int high = LogHexDigit(line[1 + 2 * i]), low = LogHexDigit(line[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    std::memcpy(&stamp, bytes, sizeof stamp);
    return stamp == stamp;
}

void CopyListedFile(const std::string& listed, const TPublicFilePlaces& places) {
    std::string source = listed;
    bool onlyWhenMissing = false;
    if (!source.empty() && source.back() == '!') {
        source.resize(source.size() >= 2 ? source.size() - 2 : 0);
        onlyWhenMissing = true;
    }
    const std::string& prefix = places.commonPublic;
    if (prefix.empty() || source.size() <= prefix.size() || !SameTextLoc(source.substr(0, prefix.size()), prefix))
        return;
    const std::string rest = source.substr(prefix.size());
    // A path that climbs out of the public folder is not the installer's.
    if (rest.find("..") != std::string::npos) return;
    const std::string target = places.documents + rest;
    if (onlyWhenMissing && FileExists(target)) return;
    const size_t slash = target.find_last_of('\\');
    if (slash != std::string::npos) ForceFolder(target.substr(0, slash + 1));
    CopyFileW(WideFileName(source).c_str(), WideFileName(target).c_str(), FALSE);
}

}  // namespace

TPublicFilePlaces ProgramPublicFilePlaces() {
    return {GetAppFolder(kAppFolderCommon), GetAppFolder(kAppFolderCommonHidden),
            GetAppFolder(kAppFolderCommonPublic), GetAppFolder(kAppFolderUserData),
            GetAppFolder(kAppFolderDocuments)};
}

void CopyNewPublicFiles(const TPublicFilePlaces& places) {
    TMutedSounds muted;
    const double mine = ReadStamp(places.userData + kStampFile);
    const double installed = ReadStamp(places.commonHidden + kStampFile);
    if (!(installed > mine)) return;
    const std::string log = places.common + kUpdateLog;
    if (FileExists(log)) {
        TStringList lines;
        try {
            lines.LoadFromFile(log);
        } catch (...) {
            lines.Clear();
        }
        bool inSection = false, wanted = false;
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines[i];
            if (line.empty()) continue;
            if (line[0] == '*') {
                double stamp = 0;
                inSection = SectionStamp(line, stamp);
                wanted = inSection && stamp > mine;
                continue;
            }
            if (inSection && wanted) CopyListedFile(line, places);
        }
    }
    if (FolderExists(places.commonHidden)) CopyFolderTree(places.commonHidden, places.userData, 1, false);
}

void CopyNewPublicFiles() {
    CopyNewPublicFiles(ProgramPublicFilePlaces());
}
