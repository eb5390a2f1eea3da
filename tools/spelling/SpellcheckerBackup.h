// The copies that let the dictionaries dialog (and the Options dialog around it) be cancelled: every file its
// actions may change is copied into a "~Vrq" folder first and copied back on Cancel; files it made are deleted.
#pragma once
#include <string>
#include <utility>
#include <vector>

class TSpellcheckManager;

struct TSpellcheckerBackup {
    bool active = false;
    std::string folder;                                       // with a trailing backslash
    std::vector<std::pair<std::string, std::string>> pairs;   // the file, its copy ("<folder><n>")
    std::vector<std::string> created;                         // files that did not exist when the backup began
};

// Nothing when a backup is active. Reads every spellchecker, frees their loaded lexicons (writing what changed)
// and copies each existing description, dictionary (a Hunspell ".aff" too) and completion cache once.
void BeginSpellcheckerBackup(TSpellcheckManager& manager);
// Only when active: every spellchecker freed, the created files deleted, the copies put back, the folder
// scanned again. The backup stays active.
void RestoreSpellcheckerBackup(TSpellcheckManager& manager);
// Only when active: the copies deleted, every check made stale, the backup inactive.
void EndSpellcheckerBackup(TSpellcheckManager& manager);
bool SpellcheckerBackupActive();
// A file about to be made by the user's action: Cancel deletes it again. Nothing for a file that exists, or
// without an active backup.
void NoteNewSpellcheckFile(const std::string& path);

// A second opening within one Options dialog keeps its own backup: the first is set aside, and taken back
// afterwards, ending the second one, with the files the second one made (so that cancelling the Options dialog
// deletes them too).
TSpellcheckerBackup SetSpellcheckerBackupAside();
void TakeBackSpellcheckerBackup(TSpellcheckManager& manager, TSpellcheckerBackup aside);
