// Installing between the PC and a removable drive: where the copy goes, what is copied, and the copying itself,
// which a worker runs while sharing the status record with its dialog.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

enum TInstallDirection : int { idToRemovableDrive = 0, idToPC = 1 };

// The edit's text made a folder of the chosen kind of drive: trimmed, given the selected drive ("e:") when it has
// none or one of the wrong kind, without a trailing backslash, and with "\Velmoran" added to a drive's root or to
// the Program Files folder itself.
std::string NormaliseInstallDestination(const std::string& text, const std::string& selectedDrive,
                                        TInstallDirection direction, bool (*removable)(const std::string& drive),
                                        const std::string& programFiles);

// Pairs of source and target; a target ending in "\" is a folder to make.
struct TCopyList {
    std::vector<std::string> sources;
    std::vector<std::string> targets;
    // A target folder (ending in "\") gets the source's name.
    void AddFile(const std::string& source, const std::string& target);
    // Every file of the folder and its sub-folders, empty sub-folders as folder entries, mirrored under target.
    void AddTree(const std::string& sourceFolder, const std::string& targetFolder);
    size_t Count() const { return sources.size(); }
};

// What a copy takes: the program's folder and file name, the user's folders of the program, the settings file.
struct TInstallSources {
    std::string programFolder;   // with a trailing backslash
    std::string programName;     // the program file's name
    std::string documents;       // the user's documents folder of the program, with a trailing backslash
    std::string userData;        // the user's application-data folder of the program, with a trailing backslash
    std::string optionsIni;      // the settings written for the copy (to the drive only)
};
constexpr const char* kProgramDataFile = "vmq.dat";
constexpr const char* kHyphenationFile = "Hyphenation.dat";
constexpr const char* kLicenseFile = "License.txt";

// To the drive: the program with its hyphenation data and licence, the documents folder's tree, the data file
// and the settings as "Velmoran.ini".
TCopyList CopyListToDrive(const TInstallSources& from, const std::string& installFolder);
// To the PC: each sub-folder of the portable folder into the documents folder, the loose files there too (not the
// program's own, the settings or temporary files), the program and hyphenation data into the install folder, the
// data file into the application-data folder.
TCopyList CopyListToPC(const TInstallSources& from, const std::string& installFolder, const std::string& documents,
                       const std::string& userData);

// Copies one entry over its target; a failure asks Abort, Retry or Ignore (through the worker's status record when
// run on a worker). False only for Abort. A missing source is skipped.
bool CopyEntry(const std::string& source, const std::string& target);
// Copies the list in order, counting the entries done; between entries it waits while the dialog pauses it and
// stops when the dialog aborts. Ends with the state done, or failed after an Abort.
void RunCopyList(const TCopyList& list, std::atomic<int32_t>& done);

// The installer's log lines with "File Copy: " lines for the paths not listed yet.
std::vector<std::string> AddToInstallLog(std::vector<std::string> lines, const std::vector<std::string>& paths);
