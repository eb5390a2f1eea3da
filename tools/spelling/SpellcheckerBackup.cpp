// The dictionaries' backup. One per process: the dictionaries dialog begins it, and either that dialog or
// the Options dialog that opened it restores it on Cancel and ends it.
#include "tools/spelling/SpellcheckerBackup.h"

#include <windows.h>

#include <algorithm>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/strings/CompareLocale.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

namespace {

// A function-local static, built on first use and returned by reference, so assigning to the
// result replaces the backup that every function here works on.
TSpellcheckerBackup& TheSpellcheckerBackup() {
    static TSpellcheckerBackup backup;
    return backup;
}

// Looks in both lists, so a file named by two spellcheckers is copied once and a file already
// noted as created is not noted again.
bool BackupRecords(const TSpellcheckerBackup& b, const std::string& path) {
    return std::any_of(b.pairs.begin(), b.pairs.end(), [&](const auto& p) { return SameTextLoc(p.first, path); }) ||
           std::any_of(b.created.begin(), b.created.end(), [&](const std::string& c) { return SameTextLoc(c, path); });
}

void BackUpSpellcheckFile(TSpellcheckerBackup& b, const std::string& path) {
    if (path.empty() || BackupRecords(b, path) || !FileExists(path)) return;
    // The number of pairs names the copy: with three pairs recorded the next is "<folder>3". A
    // failed copy adds no pair, so its name comes up again, and FALSE lets the next copy overwrite
    // whatever it left.
    const std::string copy = b.folder + std::to_string(b.pairs.size());
    if (CopyFileA(path.c_str(), copy.c_str(), FALSE)) b.pairs.emplace_back(path, copy);
}

}  // namespace

bool SpellcheckerBackupActive() { return TheSpellcheckerBackup().active; }

void BeginSpellcheckerBackup(TSpellcheckManager& manager) {
    TSpellcheckerBackup& b = TheSpellcheckerBackup();
    if (b.active) return;
    b = TSpellcheckerBackup{};
    b.folder = CreateTempSubfolder();
    // A separate pass, so that all spellcheckers have written their changes before the first file
    // is copied. One whose information cannot be read stays uninitialised and is passed over by
    // the second loop too.
    for (int i = 0; i < manager.Count(); ++i) {
        TSpellchecker& s = manager.At(i);
        if (!s.Initialised() && !s.ReadSpellcheckerInfo()) continue;
        // What is on disk must be what the spellchecker holds before it is copied.
        s.Unload();
        if (s.DescriptionModified()) s.SaveDescription();
    }
    for (int i = 0; i < manager.Count(); ++i) {
        TSpellchecker& s = manager.At(i);
        if (!s.Initialised()) continue;
        BackUpSpellcheckFile(b, s.DescriptionPath());
        for (int k = 0; k < s.FixedLexicons().Count(); ++k) {
            BackUpSpellcheckFile(b, s.FixedLexicons()[k]);
            if (s.UsesHunspell()) BackUpSpellcheckFile(b, RemoveFileExt(s.FixedLexicons()[k]) + ".aff");
        }
        for (int k = 0; k < s.EditableLexicons().Count(); ++k) BackUpSpellcheckFile(b, s.EditableLexicons()[k]);
        BackUpSpellcheckFile(b, s.RadedEzavCachePath());
    }
    b.active = true;
}

// Must be called before the file is made: once it exists it counts as an old one, and Cancel would
// leave it in place.
void NoteNewSpellcheckFile(const std::string& path) {
    TSpellcheckerBackup& b = TheSpellcheckerBackup();
    if (!b.active || path.empty() || FileExists(path) || BackupRecords(b, path)) return;
    b.created.push_back(path);
}

void RestoreSpellcheckerBackup(TSpellcheckManager& manager) {
    TSpellcheckerBackup& b = TheSpellcheckerBackup();
    if (!b.active) return;
    // Background work is waited for and the spellcheckers freed before their files change
    // underneath them; the scan comes last so that it finds the restored files.
    for (int i = 0; i < manager.Count(); ++i) manager.At(i).WaitForRadedEzav();
    manager.FreeSpellcheckers();
    for (const std::string& path : b.created) DeleteFileA(path.c_str());
    for (const auto& [path, copy] : b.pairs) CopyFileA(copy.c_str(), path.c_str(), FALSE);
    manager.ScanSpellcheckers();
}

void EndSpellcheckerBackup(TSpellcheckManager& manager) {
    TSpellcheckerBackup& b = TheSpellcheckerBackup();
    if (!b.active) return;
    // An empty folder name must not reach a call that deletes a whole tree.
    if (!b.folder.empty()) DeleteFolderTree(b.folder);
    b = TSpellcheckerBackup{};
    manager.InvalidateChecks();
}

TSpellcheckerBackup SetSpellcheckerBackupAside() {
    TSpellcheckerBackup aside = std::move(TheSpellcheckerBackup());
    // Moving from the struct only copies `active`, so without this reset the emptied backup would
    // still count as active and the next Begin would return at once.
    TheSpellcheckerBackup() = TSpellcheckerBackup{};
    return aside;
}

void TakeBackSpellcheckerBackup(TSpellcheckManager& manager, TSpellcheckerBackup aside) {
    // What the inner opening made and kept is new to the outer one as well.
    for (std::string& path : TheSpellcheckerBackup().created)
        if (!BackupRecords(aside, path)) aside.created.push_back(std::move(path));
    TheSpellcheckerBackup().created.clear();
    // Must run before the assignment below: it deletes the folder of whichever backup is current,
    // which would otherwise be the outer one with its copies.
    EndSpellcheckerBackup(manager);
    TheSpellcheckerBackup() = std::move(aside);
}
