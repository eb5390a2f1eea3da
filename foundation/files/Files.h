// File and path helpers: opening, sizes, times, comparison, the current-directory stack, the
// removable-drive test, and the texts that show sizes and paths to the user.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/numbers/DateTime.h"
#include "foundation/runtime/FunctionRef.h"

// ---------------------------------------------------------------- paths

// The drive letter with its colon, or "\\server\share" of a network path; empty otherwise.
std::string ExtractFileDrive(const std::string& path);
// The folder part up to and including the last "\" or ":".
std::string ExtractFilePath(const std::string& path);
// The part after the last "\" or ":".
std::string ExtractFileName(const std::string& path);
// The name without its extension.
std::string RemoveFileExt(const std::string& name);
// The path as the shell parses it; the path unchanged when the shell cannot parse it.
std::string GetShellNormalizedPath(const std::string& path);
// s without the characters " * / : < > ? \ | (control characters and bytes above 127 stay).
std::string RemoveInvalidFileNameChars(std::string s);
// s with each of those characters and each control character replaced by the given one.
std::string ReplaceInvalidFileNameChars(std::string s, char replacement);

// True for an existing file (not a folder).
bool FileExists(const std::string& name);
// True when any file or folder of that name exists.
bool PathExists(const std::string& name);

// ---------------------------------------------------------------- handles

// Both return InvalidFileHandle() on failure.
void* OpenFileSequential(const std::string& name, uint32_t access, uint32_t share);
// Creates or truncates a file for reading and writing; others may read.
void* CreateFileAlways(const std::string& name);
inline void* InvalidFileHandle() { return reinterpret_cast<void*>(static_cast<intptr_t>(-1)); }
bool RewindFileHandle(void* handle);

// ---------------------------------------------------------------- current directory

// The current directory with a trailing backslash.
std::string GetCurrentFolder();
void PushCurrentDir();
// Makes the top entry current again and removes it; nothing when the stack is empty.
void PopCurrentDir();

// Saves the current directory for the length of a scope.
class TCurrentDirScope {
public:
    TCurrentDirScope() { PushCurrentDir(); }
    ~TCurrentDirScope() { PopCurrentDir(); }
    TCurrentDirScope(const TCurrentDirScope&) = delete;
    TCurrentDirScope& operator=(const TCurrentDirScope&) = delete;
};

// ---------------------------------------------------------------- sizes, times, content

// The size of a file; -1 when it cannot be opened.
int64_t GetFileSizeByName(const std::string& name);
// The size rounded up to whole clusters of the file's drive; -1 when it cannot be opened.
int64_t GetFileSizeOnDisk(const std::string& name);
// Compares the bytes over the length of a (callers compare the sizes first); a shorter b is
// unequal. A file that cannot be opened raises EAbort.
bool FileBytesEqual(const std::string& a, const std::string& b);
// Equal sizes and equal bytes; false when either file is missing.
bool SameFileContent(const std::string& a, const std::string& b);
// Writes the bytes of s to a newly created file.
void SaveStringToFile(const std::string& name, const std::string& s);

// Local times at the 2-second resolution of DOS date-times; the current time when the file is
// not found.
TDateTime GetFileCreationTime(const std::string& name);
TDateTime GetFileModifiedTime(const std::string& name);
// Whole seconds since the time-stamp origin (1 January of the year 1, day 1).
int64_t DateTimeToSeconds(TDateTime t);

// True for paths on removable media (removable drives, USB and IEEE 1394 disks); cached per drive.
bool IsRemovableDrive(const std::string& path);

// ---------------------------------------------------------------- texts for the user

// "1 000 bytes", "64 KB", "16.00 MB": the thousands separator is a space.
std::string FormatFileSize(int64_t n);
std::string GetFileSizeText(const std::string& name);
std::string GetFolderSizeText(const std::string& folder);

using TTextWidth = FunctionRef<int(const std::string&)>;
// The path (or only its file name, unless full paths are shown) shortened with "..." until it
// fits in width pixels as textWidth measures it.
std::string ShortenPathToWidth(const std::string& path, TTextWidth textWidth, int width);
// The same measured with the font selected into a device context.
std::string ShortenPathToWidth(const std::string& path, void* dc, int width);

// A caption of exactly "-" becomes "- " (not a separator line); otherwise every "&" is doubled.
std::string EscapeMenuCaption(const std::string& s);
