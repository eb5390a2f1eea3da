// File and path helpers.
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"

#include <windows.h>
#include <shlobj.h>
#include <winioctl.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/numbers/Format.h"
#include "foundation/interaction/InterfaceText.h"
#include "foundation/runtime/Memory.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/streams/Stream.h"
#include "foundation/strings/StringList.h"

namespace {

bool IsPathDelimiter(char c) {
    return c == '\\' || c == ':';
}

// Only "\" and ":" separate parts here; "/" is treated as an ordinary character. Counting the
// colon lets "C:a.txt" split into "C:" and "a.txt".
size_t LastDelimiter(const std::string& path) {
    return path.find_last_of("\\:");
}

}  // namespace

// ---------------------------------------------------------------- paths

std::string ExtractFileDrive(const std::string& path) {
    if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // "\\server\share": up to the backslash after the share name.
        size_t server = path.find('\\', 2);
        // Both a missing backslash after the server and an empty server name ("\\\x") mean there
        // is no share to return.
        if (server == std::string::npos || server == 2) return {};
        size_t share = path.find('\\', server + 1);
        // An empty share name is refused. When nothing follows the share, the search gives npos
        // and substr returns the whole path, so "\\srv\data" is its own drive.
        if (share == server + 1) return {};
        return path.substr(0, share);
    }
    return {};
}

std::string ExtractFilePath(const std::string& path) {
    size_t i = LastDelimiter(path);
    return i == std::string::npos ? std::string() : path.substr(0, i + 1);
}

std::string ExtractFileName(const std::string& path) {
    size_t i = LastDelimiter(path);
    return i == std::string::npos ? path : path.substr(i + 1);
}

std::string RemoveFileExt(const std::string& name) {
    // Searching backwards finds the last dot, so "a.tar.gz" becomes "a.tar". Stopping at a
    // delimiter keeps a dot in a folder name from being taken: "x.y\name" is returned unchanged.
    for (size_t i = name.size(); i > 0; --i) {
        char c = name[i - 1];
        if (IsPathDelimiter(c)) break;
        if (c == '.') return name.substr(0, i - 1);
    }
    return name;
}

// The desktop folder parses the path the way the shell does (long names, casing of existing
// folders); the result goes back through the file system.
std::string GetShellNormalizedPath(const std::string& path) {
    if (path.empty()) return path;
    std::wstring wide = WideFileName(path);
    if (wide.empty()) return path;

    IShellFolder* desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return path;
    // Starts as the input, so a failed parse or an item without a file system path falls through
    // with the path unchanged.
    std::string result = path;
    LPITEMIDLIST pidl = nullptr;
    if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &pidl, nullptr)) && pidl) {
        wchar_t buf[MAX_PATH + 1] = {};
        if (SHGetPathFromIDListW(pidl, buf) && buf[0]) result = NarrowFileName(buf);
        // The shell allocates the item list and leaves it to the caller to free, whether or not it
        // could be turned into a path.
        CoTaskMemFree(pidl);
    }
    desktop->Release();
    return result;
}

namespace {
constexpr const char* kInvalidFileNameChars = "\"*/:<>?\\|";
}  // namespace

std::string RemoveInvalidFileNameChars(std::string s) {
    // strchr also matches the terminator of the character list, so without the second test every
    // zero byte in s would be removed too.
    std::erase_if(s, [](char c) { return std::strchr(kInvalidFileNameChars, c) != nullptr && c != '\0'; });
    return s;
}

std::string ReplaceInvalidFileNameChars(std::string s, char replacement) {
    // The cast matters where char is signed: bytes above 127 would be negative there, count as
    // below 32 and be replaced.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || std::strchr(kInvalidFileNameChars, c) != nullptr) c = replacement;
    return s;
}

bool FileExists(const std::string& name) {
    DWORD attr = GetFileAttributesW(WideFileName(name).c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const std::string& name) {
    return GetFileAttributesW(WideFileName(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// ---------------------------------------------------------------- handles

void* OpenFileSequential(const std::string& name, uint32_t access, uint32_t share) {
    return CreateFileW(WideFileName(name).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                       nullptr);
}

void* CreateFileAlways(const std::string& name) {
    return CreateFileW(WideFileName(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool RewindFileHandle(void* handle) {
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    return SetFilePointerEx(handle, zero, nullptr, FILE_BEGIN) != 0;
}

// ---------------------------------------------------------------- current directory

namespace {

// One stack for the whole process, like the current directory itself, and created on first use.
// Pushes and pops must pair up in nested order, or a pop restores someone else's folder.
std::vector<std::string>& DirStack() {
    static std::vector<std::string> stack;
    return stack;
}

}  // namespace

std::string GetCurrentFolder() {
    std::wstring wide(MAX_PATH, L'\0');
    DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data());
    // When the buffer is too short the call returns the size it needs, terminator included; when
    // it fits, the length without the terminator. A result equal to or above the buffer size
    // therefore means a second try with exactly that size.
    if (n >= wide.size()) {
        wide.resize(n);
        n = GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data());
    }
    // Trims to the characters really written; if the second try did not fit either, the folder is
    // taken as empty.
    wide.resize(n < wide.size() ? n : 0);
    std::string dir = NarrowFileName(wide);
    AddTrailingBackslash(dir);
    return dir;
}

void PushCurrentDir() {
    DirStack().push_back(GetCurrentFolder());
}

void PopCurrentDir() {
    auto& stack = DirStack();
    if (stack.empty()) return;
    // The entry is removed even when its folder can no longer be entered, so pushes and pops stay
    // balanced.
    SetCurrentDirectoryW(WideFileName(stack.back()).c_str());
    stack.pop_back();
}

// ---------------------------------------------------------------- sizes, times, content

// 64-bit throughout: files above 2 GB keep their size.
int64_t GetFileSizeByName(const std::string& name) {
    // Access 0 is enough to query the size, so the right to read the content is not needed.
    HANDLE h = CreateFileW(WideFileName(name).c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER size;
    int64_t result = GetFileSizeEx(h, &size) ? size.QuadPart : -1;
    CloseHandle(h);
    return result;
}

int64_t GetFileSizeOnDisk(const std::string& name) {
    int64_t size = GetFileSizeByName(name);
    // Passes on both -1 for a file that cannot be opened and 0 for an empty one, which takes no
    // clusters.
    if (size <= 0) return size;
    int64_t cluster = GetClusterSize(ExtractFilePath(name));
    if (cluster <= 0) return size;
    // Rounds up in integers: with 4096-byte clusters, 5000 bytes give 9095 / 4096 = 2 clusters, or
    // 8192 bytes.
    return (size + cluster - 1) / cluster * cluster;
}

// Compares in blocks rather than loading both files whole, so neither size nor a shorter b
// can make it read past what was read.
bool FileBytesEqual(const std::string& a, const std::string& b) {
    TFileStream fa(a, 0x20);
    TFileStream fb(b, 0x20);
    constexpr int32_t kBlock = 65536;
    std::unique_ptr<char[]> bufA(new char[kBlock]);
    std::unique_ptr<char[]> bufB(new char[kBlock]);
    for (;;) {
        int32_t na = fa.Read(bufA.get(), kBlock);
        if (na <= 0) return true;
        int32_t nb = 0;
        // One read may return less than asked, so b is filled up to the na bytes read from a
        // before comparing; otherwise memcmp would see bytes left from an earlier block. A read
        // that yields nothing means b ended first.
        while (nb < na) {
            int32_t got = fb.Read(bufB.get() + nb, na - nb);
            if (got <= 0) return false;
            nb += got;
        }
        if (std::memcmp(bufA.get(), bufB.get(), static_cast<size_t>(na)) != 0) return false;
    }
}

bool SameFileContent(const std::string& a, const std::string& b) {
    int64_t size = GetFileSizeByName(a);
    // The order matters: a missing a fails the first test and a missing b gives -1, which no valid
    // size equals. Files that fail here never reach FileBytesEqual, which raises when it cannot
    // open one.
    return size >= 0 && size == GetFileSizeByName(b) && FileBytesEqual(a, b);
}

void SaveStringToFile(const std::string& name, const std::string& s) {
    TMemory m;
    m.SetString(s);
    m.SaveToFile(name);
}

namespace {

// Through the DOS date-time, as the file dialogs and archives show times: 2-second steps.
TDateTime FileTimeToDateTime(const FILETIME& utc) {
    FILETIME local;
    WORD dosDate, dosTime;
    // DOS dates cover only 1980 to 2107, so a time outside that range fails here and gives the
    // current time.
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToDosDateTime(&local, &dosDate, &dosTime)) return Now();
    TDateTime date, time;
    // The date word holds years since 1980 from bit 9, the month from bit 5 and the day in the low
    // five bits: 23073 is 45, 1, 1, or 1 January 2025. Seconds are stored halved, hence the
    // doubling.
    if (!TryEncodeDate((dosDate >> 9) + 1980, (dosDate >> 5) & 15, dosDate & 31, date) ||
        !TryEncodeTime(dosTime >> 11, (dosTime >> 5) & 63, (dosTime & 31) * 2, 0, time))
        return Now();
    return date + time;
}

TDateTime FileTimeByName(const std::string& name, bool creation) {
    // Reads the times by name without opening a handle, and works for folders as well as files.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WideFileName(name).c_str(), GetFileExInfoStandard, &data)) return Now();
    return FileTimeToDateTime(creation ? data.ftCreationTime : data.ftLastWriteTime);
}

}  // namespace

TDateTime GetFileCreationTime(const std::string& name) {
    return FileTimeByName(name, true);
}

TDateTime GetFileModifiedTime(const std::string& name) {
    return FileTimeByName(name, false);
}

// The time stamp counts days from 1 January 0001 as day 1; 1899-12-30 is its day 693594.
int64_t DateTimeToSeconds(TDateTime t) {
    constexpr int64_t kDateDelta = 693594;
    // The fraction is the time of day whatever the sign of the date, so -1.25 is 06:00 on the day
    // before the origin, 21600 seconds into day 693593. Rounding to milliseconds first keeps a
    // fraction stored slightly too small from losing a whole second in the division below.
    int64_t msOfDay = std::llround(std::fabs(t - std::trunc(t)) * kMSecsPerDay);
    int64_t days = kDateDelta + static_cast<int64_t>(std::trunc(t));
    return days * 86400 + msOfDay / 1000;
}

// ---------------------------------------------------------------- removable drives

namespace {

// Maps a drive to its answer, held in the object pointer: non-null for removable, null for not. An
// answer stays for the life of the process, so each drive is probed once.
TStringList& DriveCache() {
    static TStringList cache;
    return cache;
}

// Fixed disks on USB or IEEE 1394 buses count as removable: the program may run from a stick
// that reports itself as a hard disk.
bool FixedDriveIsRemovable(const std::string& drive) {
    // The "\\.\" prefix opens the volume device itself, which the storage query needs, rather than
    // a folder on it. A volume that cannot be opened counts as not removable.
    HANDLE h = CreateFileW(WideFileName(("\\\\.\\" + drive)).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    STORAGE_PROPERTY_QUERY query = {};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    alignas(STORAGE_DEVICE_DESCRIPTOR) unsigned char out[548] = {};
    DWORD got = 0;
    BOOL ok = DeviceIoControl(h, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, out, sizeof out, &got, nullptr);
    CloseHandle(h);
    // Only fields the driver actually returned are read.
    if (!ok || got < offsetof(STORAGE_DEVICE_DESCRIPTOR, BusType) + sizeof(STORAGE_BUS_TYPE)) return false;
    const auto* desc = reinterpret_cast<const STORAGE_DEVICE_DESCRIPTOR*>(out);
    return desc->BusType == BusType1394 || desc->BusType == BusTypeUsb || desc->RemovableMedia;
}

}  // namespace

bool IsRemovableDrive(const std::string& path) {
    std::string drive = ExtractFileDrive(path);
    if (drive.empty()) return false;
    TStringList& cache = DriveCache();
    int i = cache.IndexOf(drive);
    if (i >= 0) return cache.GetObject(i) != nullptr;

    bool removable;
    // The root needs its trailing backslash: "C:" alone would not name the root folder. Network
    // shares, optical drives and unknown roots take the default and are not removable.
    switch (GetDriveTypeA((drive + "\\").c_str())) {
        case DRIVE_REMOVABLE: removable = true; break;
        case DRIVE_FIXED: removable = FixedDriveIsRemovable(drive); break;
        default: removable = false; break;
    }
    // The pointer is only a flag and is never dereferenced.
    cache.AddObject(drive, removable ? reinterpret_cast<void*>(1) : nullptr);
    return removable;
}

// ---------------------------------------------------------------- texts for the user

std::string FormatFileSize(int64_t n) {
    // Must stay alive until the last Format below, because the numbers take their separator from
    // it.
    TThousandSeparatorScope spaces(' ');
    constexpr int64_t kMB = 1048576;
    // Both limits lie one byte under a round size, where rounding already gives the round figure:
    // 65535 bytes show as 64 KB, and 16777215 as 16.00 MB.
    if (n < 65535) return Format(txt::kFileSizeBytes, {Format("%.0n", {static_cast<double>(n)})});
    if (n >= 16777215) return Format(txt::kFileSizeMB, {Format("%.2n", {static_cast<double>(n) / kMB})});
    // Between the limits, only exact multiples show as megabytes: 2097152 gives 2 MB, while one
    // byte more gives 2 048 KB.
    if (n % kMB == 0) return Format(txt::kFileSizeMB, {Format("%.0n", {static_cast<double>(n / kMB)})});
    return Format(txt::kFileSizeKB, {Format("%.0n", {static_cast<double>(n) / 1024})});
}

std::string GetFileSizeText(const std::string& name) {
    return FormatFileSize(GetFileSizeByName(name));
}

std::string GetFolderSizeText(const std::string& folder) {
    return FormatFileSize(GetFolderTreeSize(folder));
}

namespace {

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) s += '\\';
        s += parts[i];
    }
    return s;
}

}  // namespace

// Drops middle folders first (the first folder and the file name say the most), then the
// first folder, then cuts the middle of the file name.
std::string ShortenPathToWidth(const std::string& path, TTextWidth textWidth, int width) {
    // A path equal to its own folder part ends in a delimiter (or is empty) and has no file name
    // to show, so it is kept whole.
    std::string text = Options().showFullPaths || path == ExtractFilePath(path) ? path : ExtractFileName(path);
    if (textWidth(text) <= width) return text;

    std::string root;
    std::string rest = text;
    // The root runs through the first group of backslashes and is never shortened: "C:\" for a
    // drive path, the leading "\\" for a network path, whose server name then becomes the first
    // part.
    size_t slash = text.find('\\');
    if (slash != std::string::npos) {
        size_t end = text.find_first_not_of('\\', slash);
        if (end == std::string::npos) end = text.size();
        root = text.substr(0, end);
        rest = text.substr(end);
    }
    std::vector<std::string> parts;
    // Yields at least one part, possibly empty, so parts.back() below is valid.
    for (size_t start = 0;;) {
        size_t next = rest.find('\\', start);
        if (next == std::string::npos) {
            parts.push_back(rest.substr(start));
            break;
        }
        parts.push_back(rest.substr(start, next - start));
        start = next + 1;
    }

    if (parts.size() > 1) {
        bool dropped = false;
        bool firstDropped = false;
        const int ellipsisWidth = textWidth("...\\");
        // The ellipsis is inserted only after the loop, so its width is added as soon as something
        // has been dropped. "C:\one\two\three\a.txt" loses "two", then "three", to become
        // "C:\one\...\a.txt", and if still too wide loses "one" to become "C:\...\a.txt".
        while (parts.size() > 1 && textWidth(root + JoinParts(parts)) + (dropped ? ellipsisWidth : 0) > width) {
            if (parts.size() > 2) {
                parts.erase(parts.begin() + 1);
            } else {
                parts.erase(parts.begin());
                firstDropped = true;
            }
            dropped = true;
        }
        if (dropped) parts.insert(parts.begin() + (firstDropped ? 0 : 1), "...");
    }

    std::string& last = parts.back();
    bool cut = false;
    const int dotsWidth = textWidth("...");
    // Stops at ten characters, so the result can still be wider than asked when the width is very
    // small.
    while (last.size() >= 11 && textWidth(root + JoinParts(parts)) + (cut ? dotsWidth : 0) > width) {
        last.erase(last.size() / 2 - 1, 1);
        cut = true;
    }
    // Finds the gap left by the last erase, for odd and even lengths alike: "abcdefghijk" loses
    // "e", and with ten characters left the index is 5 + 0 - 1 = 4, giving "abcd...fghijk".
    if (cut) last.insert(last.size() / 2 + last.size() % 2 - 1, "...");
    return root + JoinParts(parts);
}

std::string ShortenPathToWidth(const std::string& path, void* dc, int width) {
    auto measure = [dc](const std::string& s) {
        SIZE size = {};
        GetTextExtentPoint32A(static_cast<HDC>(dc), s.data(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    // The closure converts to TTextWidth but not to a device context pointer, so this calls the
    // other overload and not itself.
    return ShortenPathToWidth(path, measure, width);
}

std::string EscapeMenuCaption(const std::string& s) {
    if (s == "-") return "- ";
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        out += c;
        // In a menu a single "&" marks the next letter as the access key; doubled it shows as
        // itself, so "R&D" is passed as "R&&D".
        if (c == '&') out += '&';
    }
    return out;
}
