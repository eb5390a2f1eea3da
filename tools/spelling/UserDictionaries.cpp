// User dictionaries and whole spellcheckers as files of the spellcheck folder.
#include "tools/spelling/UserDictionaries.h"

#include <windows.h>

#include "foundation/files/Files.h"
#include "foundation/strings/CompareLocale.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

// Picks free names for new user dictionaries, removes a spellchecker together with its files, and
// hands one word over to the dictionary editor. Removal first gathers the file names the other
// spellcheckers list, then the paths to delete, and touches the disk only once the manager has let
// the spellchecker go. The editor word is shared state: one call sets it, the next take empties
// it.
std::string GetNewUserDictionaryName(const std::string& spellcheckFolder) {
    for (int n = 1;; ++n) {
        // The folder is joined as it stands, so it must end with a separator. Gaps are reused:
        // with 1 and 3 present, the result is number 2.
        std::string path = spellcheckFolder + "My Dictionary " + std::to_string(n) + ".tlx";
        if (!PathExists(path)) return path;
    }
}

namespace {

bool NameListedIn(const std::vector<std::string>& names, const std::string& path) {
    const std::string name = ExtractFileName(path);
    for (const std::string& n : names)
        if (SameTextLoc(n, name)) return true;
    return false;
}

}  // namespace

void UninstallSpellchecker(TSpellcheckManager& manager, int index) {
    if (index < 0 || index >= manager.Count()) return;
    // Every file name another spellchecker lists: those files stay.
    std::vector<std::string> kept;
    for (int i = 0; i < manager.Count(); ++i) {
        if (i == index) continue;
        TSpellchecker& other = manager.At(i);
        if (!other.Initialised() && !other.ReadSpellcheckerInfo()) continue;
        for (const TStringList* list : {&other.FixedLexicons(), &other.EditableLexicons()})
            for (int k = 0; k < list->Count(); ++k) kept.push_back(ExtractFileName((*list)[k]));
    }
    TSpellchecker& s = manager.At(index);
    if (!s.Initialised()) s.ReadSpellcheckerInfo();
    std::vector<std::string> doomed;
    for (int k = 0; k < s.FixedLexicons().Count(); ++k) {
        const std::string path = s.FixedLexicons()[k];
        if (NameListedIn(kept, path)) continue;
        doomed.push_back(path);
        // The ".aff" file is not looked up in the lists itself; it shares the fate of its
        // dictionary, so "x.dic" takes "x.aff" along.
        if (s.UsesHunspell()) doomed.push_back(RemoveFileExt(path) + ".aff");
    }
    for (int k = 0; k < s.EditableLexicons().Count(); ++k)
        if (!NameListedIn(kept, s.EditableLexicons()[k])) doomed.push_back(s.EditableLexicons()[k]);
    // Copied while s is still valid, since the removal below frees the object it refers to.
    const std::string description = s.DescriptionPath();
    const std::string cache = RemoveFileExt(description) + ".cache";
    // Freed first: its release writes its dictionaries and description, which must not come back afterwards.
    manager.RemoveSpellchecker(index);
    DeleteFileA(description.c_str());
    DeleteFileA(cache.c_str());
    for (const std::string& path : doomed) DeleteFileA(path.c_str());
}

namespace {
std::string& EditorWord() {
    static std::string word;
    return word;
}
}  // namespace

void SetDictionaryEditorWord(const std::string& word) { EditorWord() = word; }

std::string TakeDictionaryEditorWord() {
    std::string word;
    // The swap leaves the stored word empty, so a second take returns an empty string.
    word.swap(EditorWord());
    return word;
}
