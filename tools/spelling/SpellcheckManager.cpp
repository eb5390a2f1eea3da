/*
 * Owns the spellcheckers found in a folder tree and picks one for a language. A scan makes the
 * objects from their descriptions; GetSpellchecker then reads a description on first need, loads
 * the dictionaries when asked to, and drops what cannot be read or loaded. The spellcheckers share
 * lexicons through the registry kept here, so they must be destroyed while the manager is still
 * whole. Stored checks elsewhere compare ChangeCounter, which rises whenever dictionaries or the
 * list change through InvalidateChecks, FreeSpellcheckers or RemoveSpellchecker.
 */
#include "tools/spelling/SpellcheckManager.h"

#include <algorithm>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/IniFile.h"
#include "foundation/strings/CompareLocale.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/SpellcheckLexicon.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellingLanguages.h"

#include <windows.h>

namespace {

// Languages with a downloadable spellchecker: a primary id, or a full id for Norwegian.
constexpr LCID32 kDownloadable[] = {2,  5,  6,  19, 9,  37, 12,   7,    8,  14, 60, 16, 118, 38,
                                    39, 1044, 2068, 21, 22, 25, 26, 27, 36, 10, 29, 31, 34};

// The installer's name part for each of them, in the same order.
const char* const kDownloadableCodes[] = {"bg", "cz", "da", "du", "en", "et", "fr", "de_new", "gr", "hu", "ir", "it",
                                          "la", "lv", "lt", "no_bokmal", "no_nynorsk", "pl", "pt", "ru", "sr", "sk",
                                          "sl", "es", "se", "tr", "ua"};
static_assert(std::size(kDownloadableCodes) == std::size(kDownloadable));

std::string& ManagerDownloadServer() {
    static std::string server;
    return server;
}

TSpellcheckManager*& ManagerInstance() {
    static TSpellcheckManager* manager = nullptr;
    return manager;
}

}  // namespace

const std::string& SpellcheckDownloadServer() { return ManagerDownloadServer(); }

void SetSpellcheckDownloadServer(const std::string& server) {
    // Installers are only fetched over HTTPS; any other server counts as none.
    ManagerDownloadServer() = server.compare(0, 8, "https://") == 0 ? server : std::string();
}

// Matches by primary language, except that Norwegian needs the full id, as its two written forms
// have separate installers. 1033 (US English) has primary id 9, found at index 4, code "en"; 1044
// is matched whole at index 15, code "no_bokmal".
int FindDownloadableLanguage(LCID32 language) {
    if (ManagerDownloadServer().empty()) return -1;
    for (int i = static_cast<int>(std::size(kDownloadable)) - 1; i >= 0; --i) {
        const LCID32 entry = kDownloadable[i];
        const bool norwegian = PrimaryLanguage(language) == kPrimaryNorwegian;
        if (norwegian ? entry == language : entry == PrimaryLanguage(language)) return i;
    }
    return -1;
}

std::string DownloadableLanguageCode(int index) {
    return index >= 0 && index < static_cast<int>(std::size(kDownloadableCodes)) ? kDownloadableCodes[index] : "";
}

TSpellcheckManager::TSpellcheckManager(std::string folder) : folder_(std::move(folder)) {}

// The word at the caret keeps its spellchecker: whatever frees spellcheckers forgets that word first.
TSpellcheckManager::~TSpellcheckManager() {
    ForgetCaretWord();
    // Spellcheckers go first: their release writes user dictionaries through the shared registry.
    spellcheckers_.clear();
}

void TSpellcheckManager::ScanSpellcheckers() {
    // The caret word holds a pointer to its spellchecker, so it is forgotten before the list is
    // cleared.
    ForgetCaretWord();
    spellcheckers_.clear();
    TStringList files;
    ListFilesInTree(folder_, "*.vqc", files, false);
    for (int i = 0; i < files.Count(); ++i) {
        const std::string path = files[i];
        // ListFilesInTree also matches "*.vqc*" through the system's short names; only the exact extension counts.
        if (path.size() < 4 || !SameTextLoc(path.substr(path.size() - 4), ".vqc")) continue;
        // The description is opened once here just for its language; the rest is read later by
        // ReadSpellcheckerInfo. The try is inside the loop, so one bad file does not end the scan.
        try {
            TIniFile ini(path, false);
            ini.OpenKey("General");
            if (ini.ReadInteger("Language", INT32_MIN, INT32_MAX, 0) != 0)
                spellcheckers_.push_back(std::make_unique<TSpellchecker>(*this, path));
        } catch (const std::exception&) {
            // An unreadable description is skipped without a word.
        }
    }
}

void TSpellcheckManager::FreeSpellcheckers() {
    // A spellchecker's release writes through the shared registry: free them one by one, the list still whole.
    while (!spellcheckers_.empty()) spellcheckers_.pop_back();
    ForgetCaretWord();
    ++changeCounter_;
}

void TSpellcheckManager::RemoveSpellchecker(int index) {
    if (index < 0 || index >= Count()) return;
    // Taken out of the list before it is destroyed, so nothing reached through the list during its
    // release can meet a half-destroyed spellchecker.
    std::unique_ptr<TSpellchecker> gone = std::move(spellcheckers_[static_cast<size_t>(index)]);
    spellcheckers_.erase(spellcheckers_.begin() + index);
    gone.reset();
    ForgetCaretWord();
    ++changeCounter_;
}

// Whether a spellchecker will do for a language, by primary id alone in the default case.
// Norwegian must match in full. For Serbo-Croatian the sublanguage decides between the Croatian
// and the Cyrillic Serbian spellchecker: 1, 2, 4, 5 and 6 go to the first, 3, 7 and 8 to the
// second.
bool TSpellcheckManager::Serves(TSpellchecker& s, LCID32 language) {
    const LCID32 own = s.Language();
    if (PrimaryLanguage(own) != PrimaryLanguage(language)) return false;
    switch (PrimaryLanguage(language)) {
        case kPrimaryNorwegian: return own == language;
        case kPrimarySerboCroatian: {
            const LCID32 sub = SubLanguage(language);
            if (own == kLanguageCroatian) return sub == 1 || sub == 2 || sub == 4 || sub == 5 || sub == 6;
            if (own == kLanguageSerbianCyrillic) return sub == 3 || sub == 7 || sub == 8;
            return false;
        }
        default: return true;
    }
}

bool TSpellcheckManager::HasSpellchecker(LCID32 language) {
    for (size_t i = spellcheckers_.size(); i-- > 0;) {
        TSpellchecker& s = *spellcheckers_[i];
        if (!s.Initialised() && !s.ReadSpellcheckerInfo()) continue;
        if (Serves(s, language)) return true;
    }
    return false;
}

// Nil means that the spellchecker was also erased from the list: later indexes have moved down by
// one, and references to it are dead.
TSpellchecker* TSpellcheckManager::EnsureLoaded(size_t index) {
    TSpellchecker& s = *spellcheckers_[index];
    if (s.Loaded() || s.Load()) return &s;
    DropBroken(index);
    return nullptr;
}

TSpellchecker* TSpellcheckManager::LoadAt(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return EnsureLoaded(static_cast<size_t>(index));
}

void TSpellcheckManager::DropBroken(size_t index) {
    // A copy, because the path is still needed after the message and the object is erased at the
    // end.
    const std::string path = spellcheckers_[index]->DescriptionPath();
    MsgBoxErrorFmt("Error initializing the \"%s\" spellchecker.", path);
    const std::string setAside = RemoveFileExt(path) + "._qc";
    // MoveFileA fails when the target exists, so an earlier set-aside file is deleted first. Under
    // the new extension the next scan no longer finds the description.
    DeleteFileA(setAside.c_str());
    MoveFileA(path.c_str(), setAside.c_str());
    ForgetCaretWord();
    spellcheckers_.erase(spellcheckers_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Three steps: the exact language, then one remapped English or Serbo-Croatian language, then any
// initialised spellchecker with the same primary id. Without load nothing is loaded, reported or
// dropped, and the answer may be a spellchecker whose dictionaries are not in memory.
TSpellchecker* TSpellcheckManager::GetSpellchecker(LCID32 language, bool load) {
    LCID32 asked = language;
    for (bool remapped = false;; remapped = true) {
        for (size_t i = spellcheckers_.size(); i-- > 0;) {
            TSpellchecker& s = *spellcheckers_[i];
            if (!s.Initialised() && !s.ReadSpellcheckerInfo()) {
                // Erasing during the loop works because it runs from the end: the indexes still to
                // be visited are below i and do not move.
                if (load) DropBroken(i);
                continue;
            }
            if (s.Language() == asked) return load ? EnsureLoaded(i) : &s;
        }
        if (remapped) break;
        const LCID32 sub = SubLanguage(asked);
        LCID32 next = 0;
        if (PrimaryLanguage(asked) == kPrimaryEnglish) {
            // Sublanguages 1 and 2 are US and UK English themselves. 13 falls back to US and the
            // others to UK, so Australian English (3) is served by the UK spellchecker if there is
            // one.
            if (sub != 1 && sub != 2) next = sub == 13 ? kLanguageEnglishUS : kLanguageEnglishUK;
        } else if (PrimaryLanguage(asked) == kPrimarySerboCroatian) {
            if (sub == 2 || sub == 4 || sub == 5 || sub == 6) next = kLanguageCroatian;
            else if (sub != 1 && sub != 3) next = kLanguageSerbianCyrillic;
        }
        if (next == 0) break;
        asked = next;
    }

    TSpellchecker* answer = nullptr;
    bool found = false;
    // asked may be the remapped language by now, and it is this one that is offered for download
    // below.
    const LCID32 primary = PrimaryLanguage(asked);
    if (primary != kPrimaryNorwegian && primary != kPrimarySerboCroatian) {
        for (size_t i = 0; i < spellcheckers_.size(); ++i) {
            TSpellchecker& s = *spellcheckers_[i];
            if (!s.Initialised() || PrimaryLanguage(s.Language()) != primary) continue;
            // Set even when loading then fails, so apart from English a language with a broken
            // spellchecker is not offered in the same call.
            found = true;
            answer = load ? EnsureLoaded(i) : &s;
            break;
        }
    }
    // An English variant without its own spellchecker may still be offered while another English one serves it.
    if ((!found || primary == kPrimaryEnglish) &&
        std::find(LanguagesToOffer.begin(), LanguagesToOffer.end(), asked) == LanguagesToOffer.end() &&
        FindDownloadableLanguage(asked) >= 0)
        LanguagesToOffer.push_back(asked);
    return answer;
}

void TSpellcheckManager::InvalidateChecks() {
    // The counter tells outside holders of results that they are stale; the loop empties the
    // caches inside the spellcheckers.
    ++changeCounter_;
    for (const auto& s : spellcheckers_) s->ClearCheckCaches();
}

void TSpellcheckManager::RecheckAll() {
    for (const auto& s : spellcheckers_) s->Reload();
    InvalidateChecks();
}

// The registry holds plain pointers and does not count uses. RefCount is kept by the
// spellcheckers, and the last one to release a lexicon removes it here and deletes it.
TSpellcheckLexicon* TSpellcheckManager::SharedLexicon(const std::string& path) const {
    const int i = sharedLexicons_.IndexOf(path);
    return i >= 0 ? static_cast<TSpellcheckLexicon*>(sharedLexicons_.GetObject(i)) : nullptr;
}

void TSpellcheckManager::AddSharedLexicon(const std::string& path, TSpellcheckLexicon* lexicon) {
    sharedLexicons_.AddObject(path, lexicon);
}

void TSpellcheckManager::RemoveSharedLexicon(TSpellcheckLexicon* lexicon) {
    const int i = sharedLexicons_.IndexOfObject(lexicon);
    if (i >= 0) sharedLexicons_.Delete(i);
}

TSpellcheckManager& SpellcheckManager() {
    if (!ManagerInstance()) {
        // The instance is stored before the scan, so a call to SpellcheckManager() made while
        // scanning gets this one instead of making a second.
        ManagerInstance() = new TSpellcheckManager(GetAppFolder(kAppFolderSpellcheck));
        ManagerInstance()->ScanSpellcheckers();
    }
    return *ManagerInstance();
}

bool SpellcheckManagerExists() { return ManagerInstance() != nullptr; }

void FreeSpellcheckManager() {
    delete ManagerInstance();
    // Cleared only after the destructor has run; the next SpellcheckManager() call then makes and
    // scans a new service.
    ManagerInstance() = nullptr;
}
