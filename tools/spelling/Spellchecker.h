// One installed spellchecker: its description file (".vqc", an ini file in the spellcheck folder), its lexicons
// and, for a Hunspell description, the engine; the word lookup with its caches and the user's additions.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/strings/StringList.h"

class THunspellEngine;
class TSpellcheckLexicon;
class TSpellcheckManager;
class TLoadRadedEzavThread;

using LCID32 = uint32_t;

// The byte standing for any character of an alphabet in a wildcard pattern.
constexpr char kWildcardByte = '\x01';

// Lookup results.
enum TSpellResult : uint8_t { srCorrect = 0, srAutoReplace = 1, srMisspelt = 2 };

class TSpellchecker {
public:
    TSpellchecker(TSpellcheckManager& manager, std::string descriptionPath);
    ~TSpellchecker();
    TSpellchecker(const TSpellchecker&) = delete;
    TSpellchecker& operator=(const TSpellchecker&) = delete;

    // Reads the description; false (and not initialised) on any error.
    bool ReadSpellcheckerInfo();
    // Writes the description with the listed keys only (through a safe replacement of the file).
    void SaveDescription();
    // Lexicons and engine; false when the spellchecker cannot load (the caller reports it).
    bool Load();
    void Unload();
    // Load again, keeping the words ignored in this run.
    void Reload();

    // The result byte for a word in the language's code page; with `useCache` the found-word buckets are read and
    // filled. `suggestions` (may be nil) receives the replacement of a Change All word.
    TSpellResult CheckWord(const std::string& word, bool useCache, std::vector<std::string>* suggestions);
    TSpellResult LookupWord(const std::string& word, std::vector<std::string>* suggestions, LCID32 language);
    // The word in the capitalisation the dictionaries give it (paris → Paris); a word they do not know keeps the
    // form typed with the fewest capitals so far. Cached until the next dictionary change.
    std::string GetDictionaryCase(const std::string& word);

    // The dictionary additions: the word normalised (clitics stripped) into the user dictionary at the index,
    // or the ignore list for this run. Both invalidate every check.
    bool AddUserWord(const std::string& word, int index);
    void AddToIgnoreList(const std::string& word);
    // The ignored words are checked again (every check invalidated); false when none were ignored.
    bool ClearIgnoreList();
    bool HasIgnoredWords() const;
    // The user's dictionary files: a lexicon added to the fixed (mode 0) or editable (1; 2 also creates the file
    // when missing) lexicons unless listed already; an entry released (saved when modified) and dropped from its
    // list, its file left on disk; the word editor on an editable entry (-1: a new dictionary first). Each marks
    // the description modified; false when nothing changed.
    bool AddLexicon(const std::string& path, int mode);
    bool RemoveUserDictionary(int index, bool editable);
    bool EditUserDictionary(int index);
    // The loaded user dictionaries that changed written now (they are otherwise written when released).
    void SaveUserDictionaries();
    // Change All: the word is replaced by the replacement wherever the check meets it again in this run.
    void AddChangeAll(const std::string& word, const std::string& replacement);
    // The user dictionary the spellcheck dialog offers first.
    int32_t LastUserDictionary() const { return lastUserDictionary_; }
    void SetLastUserDictionary(int32_t index) { lastUserDictionary_ = index; }
    void ClearCheckCaches();

    // Word completion's counted lists (the ".cache" beside the description): typed dictionary words and words
    // collected from documents. Readers wait for the loader first.
    void WaitForRadedEzav();
    // True while the loader still reads the cache (a typed key does not wait for it).
    bool RadedEzavLoading();
    bool CollectsWords() const { return collectsWords_; }
    void SetCollectsWords(bool on);
    // The vocabulary as the user edited it: entries kept keep their counts, new ones start uncounted.
    void ReplaceRadedEzavWords(const std::vector<std::string>& words);
    // A selected text added to the vocabulary: an entry already there (any case) counts once more and takes the
    // longer spelling; a new text with capitals goes in lower case when that is a word or its first suggestion.
    void AddRadedEzavEntry(const std::string& text);
    void CountDictionaryWord(const std::string& word);
    void CountTypedWord(const std::string& word);
    const TStringList& RadedEzavDictionaryWords() { WaitForRadedEzav(); return radedEzavDictionaryWords_; }
    const TStringList& RadedEzavCollectedWords() { WaitForRadedEzav(); return radedEzavCollectedWords_; }
    const std::string& RadedEzavCachePath() const { return radedEzavCachePath_; }
    void NotePhraseLength(const std::string& entry);

    const std::string& DescriptionPath() const { return descriptionPath_; }
    bool Initialised() const { return initialised_; }
    bool Loaded() const { return loaded_; }
    bool UsesHunspell() const { return usesHunspell_; }
    bool DictionaryIsUtf8() const { return dictionaryIsUtf8_; }
    bool DescriptionModified() const { return descriptionModified_; }
    LCID32 Language() const { return language_; }
    uint32_t CodePage() const { return codePage_; }
    int32_t MaxPhraseSpaces() const { return maxPhraseSpaces_; }
    const TStringList& FixedLexicons() const { return fixedLexicons_; }
    const TStringList& EditableLexicons() const { return editableLexicons_; }
    const TStringList& WordCharacters() const { return wordCharacters_; }
    const TStringList& SingularDeterminers() const { return singularDeterminers_; }
    const TStringList& PluralDeterminers() const { return pluralDeterminers_; }
    const TStringList& NoSplitSuffixes() const { return noSplitSuffixes_; }
    const std::vector<TSpellcheckLexicon*>& SearchLexicons() const { return searchLexicons_; }
    const THunspellEngine* Engine() const { return engine_.get(); }
    // Every entry of the search lexicons equal, ignoring case, to the pattern with one character of the lexicon's
    // alphabet (a word list: the word characters) in place of its wildcard byte, in the entry's own spelling and
    // each once; the Hunspell engine is not asked, nor is a compressed lexicon's known misspelling offered.
    void SearchWildcard(const std::string& pattern, std::vector<std::string>& found);
    TSpellcheckLexicon* IgnoreLexicon() const { return ignoreLexicon_; }

private:
    void LoadLexicon(TStringList& list, int index, bool editable);
    void ReleaseLexicon(TSpellcheckLexicon* lexicon);
    bool PrimaryLookup(const std::string& word);
    // Forms of a word the lexicons hold, gathered from every lexicon (suggestions' dictionary forms): entries
    // equal ignoring case go to `head`, the corrections stored with a known misspelling to `known`.
    struct TCollected {
        std::vector<std::string> head, known;
    };
    // A word in normal mode (the first lexicon that knows it answers); `caseMatters` applies the capitalisation
    // agreement when the options ask for it.
    bool SearchAll(const std::string& word, bool caseMatters = true);
    void CollectForms(const std::string& word, TCollected& out);
    // The second half of a lookup that found the word misspelt: at most six suggestions.
    void GenerateSuggestions(const std::string& word, std::vector<std::string>& list, LCID32 language, bool rejected);
    // English compounds of a known prefix: the hyphenated and spaced forms the prefix's row allows; the length of
    // the prefix found (the split the two-word step leaves out), 0 for none.
    size_t TrySplitWithPrefix(const std::string& word, const std::function<bool(const std::string&)>& add);
    void FrenchAccentVariants(std::string& word, size_t from, int varied, TCollected& out);
    bool TryAccentedCapitals(std::string& word, size_t from, int varied);
    void FillDeterminers();
    // An alphabet sorted in a lexicon's locale for the wildcard search: the characters that order their patterns
    // as they order themselves, and those looked up one by one. Kept until the caches are cleared.
    struct TWildcardAlphabet {
        const TStringList* source = nullptr;
        LCID32 locale = 0;
        std::vector<char> ordered, single;
    };
    const TWildcardAlphabet& WildcardAlphabet(const TStringList& characters, LCID32 locale);

    TSpellcheckManager& manager_;
    std::string descriptionPath_;
    int32_t maxPhraseSpaces_ = 3;
    bool dictionaryIsUtf8_ = true;
    bool initialised_ = false;
    bool loaded_ = false;
    bool descriptionModified_ = false;
    bool usesHunspell_ = false;
    bool collectsWords_ = true;
    LCID32 language_ = 0;
    uint32_t codePage_ = 1252;
    std::unique_ptr<THunspellEngine> engine_;
    TStringList fixedLexicons_, editableLexicons_;  // full paths; object = the loaded lexicon
    std::vector<TSpellcheckLexicon*> searchLexicons_;
    TSpellcheckLexicon* ignoreLexicon_ = nullptr;
    TSpellcheckLexicon* exceptionsLexicon_ = nullptr;
    std::unique_ptr<TSpellcheckLexicon> changeAllLexicon_;
    int32_t lastUserDictionary_ = 0;
    TStringList checkedWordBuckets_[256];
    TStringList wordCharacters_;
    TStringList noSplitSuffixes_;
    TStringList singularDeterminers_, pluralDeterminers_;
    std::string radedEzavCachePath_;
    TStringList radedEzavDictionaryWords_, radedEzavCollectedWords_;
    TLoadRadedEzavThread* radedEzavThread_ = nullptr;
    TStringList dictionaryCaseCache_;  // object: 1 a dictionary form, 2 a form typed
    int32_t dictionaryCaseStamp_ = 0;
    std::deque<TWildcardAlphabet> wildcardAlphabets_;
    bool queryOnly_ = false;  // suggestions for an internal question: the dictionary forms alone
};

// The byte offset of a lexicon value's file name (after the last "\" or ":").
std::string LexiconFileName(const std::string& value);
// True for a word of the letters C D I L M V X whose Roman value is at most 2500, and for "&".
bool IsAcceptedNumeral(const std::string& word);
// The capitalisation agreement of a word with a dictionary entry (paris against Paris fails).
bool CaseCompatible(const std::string& word, const std::string& entry);
