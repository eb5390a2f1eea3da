// File associations: the program's three document types, the extensions it takes over and gives back, and the
// uninstaller that removes what the installer's log lists.
#pragma once
#include <string>
#include <vector>

// Where associations are written: the classes root and the per-user root of the program's "Internal" key. Tests
// point both at scratch keys; the handles are the registry's HKEY.
struct TAssociationRoots {
    void* classes = nullptr;  // nil: HKEY_CLASSES_ROOT
    void* user = nullptr;     // nil: HKEY_CURRENT_USER
};
TAssociationRoots& AssociationRoots();

constexpr const char* kFileAssocKey = "Software\\Velmoran Word Processor\\Internal";

// The three document types and the Open With entries of the offered extensions.
bool RegisterFileTypes();
// Makes progId the owner of the extension (with its dot), keeping the former owner once. A failed write is
// reported, and the extension is then not listed as associated.
bool AssociateExtension(const std::string& extension, const std::string& progId);
// Any spelling ("TXT", "txt", ".txt"): the known types get their own ProgID, any other the document's.
bool AssociateFileType(const std::string& extension);
// The Associate switch's argument: extensions joined by "_"; empty associates the three known types.
bool AssociateFileTypes(const std::string& list);
// Gives the extension back to its former owner, unless another program has claimed it since.
void RestoreFileAssociation(const std::string& extension);
// Every extension the program associated, last first.
void RestoreAllFileAssociations();

// What the uninstaller removes and reports; the real program's places unless a test gives others.
struct TUninstallPlaces {
    std::string programFile;
    std::string programFolder;    // with its trailing backslash; holds "Install.log"
    std::string commonData;       // deleted whole
    std::string documents;        // never deleted, only named
    bool (*otherInstanceRunning)() = nullptr;
    // The program file is deleted by a hidden batch once the process has ended; a test watches instead.
    bool (*startBatch)(const std::string& batchFile) = nullptr;
    std::string userKey = "Software\\Velmoran Word Processor";
    std::string uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmoran Word Processor";
};
TUninstallPlaces ProgramUninstallPlaces();
// The uninstaller of the Uninstall switch: true when it removed the installation.
bool UninstallProgram(const TUninstallPlaces& places);
// The batch that deletes the running program file after it has ended: a bounded number of tries a second apart.
std::string UninstallBatchText(const std::string& programFile, const std::string& programFolder,
                               const std::string& batchFile);

// The Associate and Uninstall switches among the parameters: their work done, true (the program then ends).
bool RunShellSwitches(const std::vector<std::string>& params);
// The parameter after the switch, taken as it was given.
std::string SwitchArgument(int sw, const std::vector<std::string>& params);

void InstallFileAssociations();
void RemoveFileAssociations();
