// The spellcheck service: the spellcheckers the spellcheck folder describes, the choice of one for a language
// (with its fallbacks and the languages a download could serve), the registry of shared lexicons and the change
// counter that invalidates every stored check.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/strings/StringList.h"

class TSpellchecker;
class TSpellcheckLexicon;

using LCID32 = uint32_t;

class TSpellcheckManager {
public:
    // The folder holds the descriptions and their files (with a trailing backslash).
    explicit TSpellcheckManager(std::string folder);
    ~TSpellcheckManager();
    TSpellcheckManager(const TSpellcheckManager&) = delete;
    TSpellcheckManager& operator=(const TSpellcheckManager&) = delete;

    // Every "*.vqc" of the folder tree whose "Language" is not 0, in the order listed.
    void ScanSpellcheckers();
    bool HasSpellchecker(LCID32 language);
    // Every spellchecker freed (modified dictionaries and descriptions written first); the list is empty until
    // the next scan.
    void FreeSpellcheckers();
    // The spellchecker at the index freed (writing what it must) and taken off the list.
    void RemoveSpellchecker(int index);
    // The spellchecker serving the language, nil when none; with `load` it is loaded, and one that cannot be read
    // or loaded is reported, its description renamed to "._qc" and dropped.
    TSpellchecker* GetSpellchecker(LCID32 language, bool load);
    // The spellchecker at the index, loaded; nil (and dropped from the list, as GetSpellchecker does) when it
    // cannot be loaded.
    TSpellchecker* LoadAt(int index);
    // After any dictionary change.
    void InvalidateChecks();
    // After AutoCorrect or option changes: every spellchecker reloaded (ignored words kept), then invalidated.
    void RecheckAll();

    int32_t ChangeCounter() const { return changeCounter_; }
    const std::string& Folder() const { return folder_; }
    int Count() const { return static_cast<int>(spellcheckers_.size()); }
    TSpellchecker& At(int index) const { return *spellcheckers_[index]; }

    // Lexicons shared by path between spellcheckers.
    TSpellcheckLexicon* SharedLexicon(const std::string& path) const;
    void AddSharedLexicon(const std::string& path, TSpellcheckLexicon* lexicon);
    void RemoveSharedLexicon(TSpellcheckLexicon* lexicon);

    // Languages without a spellchecker that a download could serve, and how many of them were offered.
    std::vector<LCID32> LanguagesToOffer;
    size_t LanguagesOffered = 0;

private:
    TSpellchecker* EnsureLoaded(size_t index);
    void DropBroken(size_t index);
    bool Serves(TSpellchecker& s, LCID32 language);

    std::string folder_;
    int32_t changeCounter_ = 1;
    std::vector<std::unique_ptr<TSpellchecker>> spellcheckers_;
    TStringList sharedLexicons_;
};

// The index of the downloadable spellchecker for a language, -1 when none. No download server is configured in
// this build, so every language answers -1 unless a server is set (tests).
int FindDownloadableLanguage(LCID32 language);
// The code naming the installer of the downloadable spellchecker at the index ("en", "no_bokmal"); empty for none.
std::string DownloadableLanguageCode(int index);
// The download server ("https://..."), empty in this build; a server that is not HTTPS counts as none.
const std::string& SpellcheckDownloadServer();
void SetSpellcheckDownloadServer(const std::string& server);

// The process-wide service, made on first use over the program's spellcheck folder and scanned.
TSpellcheckManager& SpellcheckManager();
bool SpellcheckManagerExists();
void FreeSpellcheckManager();
