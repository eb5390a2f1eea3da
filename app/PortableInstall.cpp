// Installing between the PC and a removable drive.
#include "app/PortableInstall.h"

#include <windows.h>

#include <algorithm>

#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/HttpDownload.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/StringList.h"

namespace {

// Works out an installation's destination folder, builds the list of source and target pairs for
// either direction, and copies it. Building a list reads folders but writes nothing; files change
// only when RunCopyList hands the pairs to CopyEntry in order. A trailing backslash marks a folder
// throughout: AddFile completes such a target with the source's name, and CopyEntry creates a
// folder for one that still ends so. The copying shares the download status record, through which
// it is paused, stopped or asked to wait for an answer.
std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Ignores case by the user's locale, since Windows file names differing only in case name the same
// file.
bool SameText(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

bool EndsWithBackslash(const std::string& s) {
    return !s.empty() && s.back() == '\\';
}

}  // namespace

std::string NormaliseInstallDestination(const std::string& text, const std::string& selectedDrive,
                                        TInstallDirection direction, bool (*removable)(const std::string& drive),
                                        const std::string& programFiles) {
    std::string path = Trimmed(text);
    const bool hasDrive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (!hasDrive) {
        path = selectedDrive;
    } else if (removable) {
        const bool onRemovable = removable(path.substr(0, 2));
        // The drive is replaced when its kind does not fit the direction; substr(2) keeps the
        // folder after the colon. A null removable skips this check.
        if (onRemovable != (direction == idToRemovableDrive)) path = selectedDrive + path.substr(2);
    }
    if (EndsWithBackslash(path)) path.pop_back();
    // The colon counts as a separator too, so a bare "e:" has an empty last part and is recognised
    // as a root.
    const size_t slash = path.find_last_of("\\:");
    const bool lastEmpty = slash == std::string::npos || slash + 1 == path.size();
    std::string programFilesBare = programFiles;
    if (EndsWithBackslash(programFilesBare)) programFilesBare.pop_back();
    if (lastEmpty || SameText(path, programFilesBare)) path += "\\Velmoran";
    return path;
}

// Both vectors must grow together, because RunCopyList indexes them with one counter.
void TCopyList::AddFile(const std::string& source, const std::string& target) {
    sources.push_back(source);
    targets.push_back(EndsWithBackslash(target) ? target + ExtractFileName(source) : target);
}

void TCopyList::AddTree(const std::string& sourceFolder, const std::string& targetFolder) {
    std::string from = sourceFolder, to = targetFolder;
    AddTrailingBackslash(from);
    AddTrailingBackslash(to);
    TStringList files;
    ListFilesInTree(from, "*.*", files, true);
    for (int i = 0; i < files.Count(); ++i) {
        const std::string& file = files[i];
        sources.push_back(file);
        // Cutting off the root leaves the relative path: with from "C:\Docs\" (8 characters),
        // "C:\Docs\a\b.txt" gives "a\b.txt" under the target.
        targets.push_back(to + file.substr(from.size()));
    }
}

// installFolder must end in a backslash here, though NormaliseInstallDestination returns it
// without one; otherwise AddFile would take the folder for a file name.
TCopyList CopyListToDrive(const TInstallSources& from, const std::string& installFolder) {
    TCopyList list;
    list.AddFile(from.programFolder + from.programName, installFolder);
    list.AddFile(from.programFolder + kHyphenationFile, installFolder);
    list.AddFile(from.programFolder + kLicenseFile, installFolder);
    list.AddTree(from.documents, installFolder);
    list.AddFile(from.userData + kProgramDataFile, installFolder);
    // A full target name is given, so the copy is called "Velmoran.ini" whatever the source file's
    // name is.
    if (!from.optionsIni.empty()) list.AddFile(from.optionsIni, installFolder + "Velmoran.ini");
    return list;
}

TCopyList CopyListToPC(const TInstallSources& from, const std::string& installFolder, const std::string& documents,
                       const std::string& userData) {
    TCopyList list;
    std::vector<std::string> folders, files;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((from.programFolder + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            // Without this, ".." would be taken for a sub-folder and AddTree would list the parent
            // folder's whole tree.
            if (name == "." || name == "..") continue;
            ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? folders : files).push_back(name);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    for (const std::string& folder : folders) list.AddTree(from.programFolder + folder + "\\", documents + folder + "\\");
    // These names are kept out of the documents folder; of them, the program, the hyphenation data
    // and the data file are added separately below.
    const char* kept[] = {from.programName.c_str(), "Velmoran.ini", kProgramDataFile, kHyphenationFile, kLicenseFile};
    for (const std::string& file : files) {
        const bool own = std::any_of(std::begin(kept), std::end(kept), [&](const char* k) { return SameText(file, k); });
        // The length test comes first because size() - 4 would wrap round for a name shorter than
        // 4 characters.
        const bool temporary = file.size() >= 4 && SameText(file.substr(file.size() - 4), ".tmp");
        if (!own && !temporary) list.AddFile(from.programFolder + file, documents);
    }
    list.AddFile(from.programFolder + from.programName, installFolder);
    list.AddFile(from.programFolder + kHyphenationFile, installFolder);
    list.AddFile(from.programFolder + kProgramDataFile, userData);
    return list;
}

bool CopyEntry(const std::string& source, const std::string& target) {
    if (EndsWithBackslash(target)) {
        ForceFolder(target);
        return true;
    }
    ForceFolder(ExtractFilePath(target));
    // FALSE lets the copy replace an existing target. Retry goes round the loop again, and a
    // source that is missing, even one gone since the last try, ends it as a success.
    while (FileExists(source) && !CopyFileA(source.c_str(), target.c_str(), FALSE)) {
        // Read before asking, so that a pause already set can be passed on after the answer; a
        // state of dsQuestion is passed on as dsRunning instead.
        const uint8_t before = DownloadThreadStatus().state.load();
        const int answer = AskMainThread("Error writing file \"" + target + "\".", mkError, mbAbort | mbRetry | mbIgnore);
        ChangeDownloadState(dsAnswered, before == dsQuestion ? dsRunning : static_cast<TDownloadState>(before));
        if (answer == mrAbort) return false;
        if (answer == mrIgnore) return true;
    }
    return true;
}

void RunCopyList(const TCopyList& list, std::atomic<int32_t>& done) {
    TDownloadThreadStatus& status = DownloadThreadStatus();
    for (size_t i = 0; i < list.Count(); ++i) {
        if (!CopyEntry(list.sources[i], list.targets[i])) {
            SetDownloadState(dsFailed);
            return;
        }
        // Folders, missing sources and ignored failures count as well, so a complete run ends with
        // done raised by Count().
        ++done;
        while (status.state.load() == dsPaused) Sleep(20);
        // Tested after the pause loop, so an abort during a pause is noticed before the next entry
        // starts. A file being copied is finished first.
        if (status.state.load() == dsFailed) return;
    }
    SetDownloadState(dsDone);
}

std::vector<std::string> AddToInstallLog(std::vector<std::string> lines, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const std::string line = "File Copy: " + path;
        // Each path is compared with the growing list, ignoring case, so a path given twice or
        // already logged in other capitals adds no second line.
        if (std::none_of(lines.begin(), lines.end(), [&](const std::string& l) { return SameText(l, line); }))
            lines.push_back(line);
    }
    return lines;
}
