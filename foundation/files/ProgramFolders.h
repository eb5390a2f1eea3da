// Where the program lives (its file, folder, drive and the portable mode), its data folders,
// and the recursive folder operations the rest of the program shares.
#pragma once
#include <cstdint>
#include <string>

class TStrings;

// The running program, computed on first use. The folder ends with a backslash; the drive is
// the drive letter with its colon (or the server and share of a network path).
const std::string& ProgramFile();
const std::string& ProgramFolder();
const std::string& ProgramDrive();
// The portable mode: the program runs from a removable drive.
bool RunsFromRemovableDrive();

// Tests check the path rules against a chosen program file and mode; the clear call goes
// back to the real program. Both forget the cached data folders.
void OverrideProgramLocation(const std::string& programFile, bool portable);
void ClearProgramLocationOverride();

// The program's data folders, with a trailing backslash, created on first use.
// In portable mode the program's own folder stands for the common, user-data and documents folders.
constexpr int kAppFolderCommon = 0;        // common application data (the installation's log)
constexpr int kAppFolderCommonHidden = 1;  // files an update copies into each user's folder
constexpr int kAppFolderCommonPublic = 2;  // files an update copies into the documents folder
constexpr int kAppFolderUserData = 3;      // the user's application data: caches, the update stamp
constexpr int kAppFolderDocuments = 4;     // the user's documents folder of the program
constexpr int kAppFolderSpellcheck = 5;    // the spell checker's files
constexpr int kAppFolderKinds = 6;
// An unknown kind gives an empty string.
std::string GetAppFolder(int kind);

// The shell folders asked for by CSIDL number.
constexpr int kShellFolderPersonal = 5;
constexpr int kShellFolderFonts = 20;
// The path of a shell folder without a trailing backslash, created when missing; empty when the
// system has none.
std::string GetShellFolder(int csidl);

bool FolderExists(const std::string& folder);
// Creates a folder and its missing parents.
void ForceFolder(const std::string& folder);
// Appends "\" to a non-empty path that does not end with one.
void AddTrailingBackslash(std::string& path);

// Bytes per cluster of the folder's drive; 0 when it cannot be asked.
int64_t GetClusterSize(const std::string& folder);
// The space the files of a folder tree take on disk: every file rounded up to whole clusters.
int64_t GetFolderTreeSize(const std::string& folder);
// Deletes a folder with its files and subfolders; failures are ignored.
void DeleteFolderTree(const std::string& folder);
// Appends the full paths of the files matching mask in the folder and all its subfolders
// (each folder: subfolders first, then its files). With withEmptyFolders, a subfolder holding
// neither a subfolder nor a matching file is listed too, with a trailing backslash.
void ListFilesInTree(const std::string& folder, const std::string& mask, TStrings& list, bool withEmptyFolders);

// A search for "*.*" in the folder finds nothing.
bool FolderIsEmpty(const std::string& folder);
// Removes each direct subfolder that is empty (one level only).
void RemoveEmptySubfolders(const std::string& folder);
// The names of a path from its root: C:\a\b\ gives C, an empty name, a and b.
void SplitFolderPath(const std::string& path, TStrings& list);
// Deletes a file or folder into the recycle bin, silently.
void MoveToRecycleBin(const std::string& path);
// Copies what the source tree holds now into the destination (what the copy adds inside the source is never
// copied again). Mode 1 replaces existing files, mode 0 keeps them. With move, copied files and emptied
// folders leave the source; in mode 0 a source file whose name the destination already has goes too.
void CopyFolderTree(const std::string& source, const std::string& destination, int mode, bool move);
