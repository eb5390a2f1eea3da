// Recent-file and folder lists kept in the settings, and the abbreviations of the paths stored
// there ("%" for the user's documents folder of the program, "%%" for the program's drive).
#pragma once
#include <cstdint>
#include <string>

#include "foundation/strings/StringList.h"

class TSettingsStorage;

class TFileList : public TStringList {
public:
    enum Kind : uint8_t { kFiles = 0, kFolders = 1 };
    // The most entries a list holds: the value names "A" to "^" run out after 30.
    static constexpr int kMaxEntries = 30;

    explicit TFileList(uint8_t listKind = kFiles) : kind(listKind) {}

    // Into the key the caller opened: "Count", the paths (abbreviated) under "A", "B", ...,
    // and "Locked" for folder lists.
    void SaveToStorage(TSettingsStorage& store) const;
    // Puts the stored entries in front of what the list holds, in their stored order.
    void LoadFromStorage(TSettingsStorage& store);
    // Moves or inserts path at the top, within the recent-documents limit of the options.
    void AddRecent(const std::string& path);
    // Unless locked, deletes entries from the end until at most n remain.
    void Truncate(int n);
    // Drops files that no longer exist; for folder lists, folders that neither exist nor lie on a
    // removable drive.
    void RemoveMissing();

    uint8_t kind;
    bool locked = false;  // folder lists: the user keeps the list as it is

private:
    void CapEntries();
};

// Stored form of a path: "%" + the rest inside the user's documents folder of the program;
// in portable mode (unless switched off) "%%" + the rest on the program's drive.
std::string AbbreviatePath(const std::string& path);
std::string ExpandAbbreviatedPath(const std::string& text);
// In portable mode, a missing file on another drive letter is looked for on the program's drive
// (the removable drive may have a new letter on this computer).
void FixRemovableDrivePath(std::string& path);

// The command manager's switch that keeps paths on the program's drive from becoming "%%" forms.
bool DriveAbbreviationOff();
void SetDriveAbbreviationOff(bool off);
