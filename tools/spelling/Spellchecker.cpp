/*
 * One spellchecker: its description file, its lexicons and the check of a word against them.
 * ReadSpellcheckerInfo reads the description, Load opens the lexicons through the manager's
 * registry and lines them up in searchLexicons_, and Unload gives them back. CheckWord normalises
 * a word, asks its cache, then goes through LookupWord, PrimaryLookup and SearchAll, and handles
 * clitic endings by checking the stem. The completion word lists are filled by a background
 * thread, so code that touches them first calls WaitForRadedEzav. Changes to the description are
 * only flagged and are written by the destructor.
 */
#include "tools/spelling/Spellchecker.h"

#include <algorithm>

#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/NumberFormat.h"
#include "foundation/runtime/Errors.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/Options.h"
#include "foundation/streams/SafeFileStream.h"
#include "foundation/streams/Stream.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "tools/spelling/HunspellEngine.h"
#include "tools/spelling/SpellcheckLexicon.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/SpellingLanguages.h"
#include "tools/spelling/UserDictionaries.h"
#include "tools/spelling/WordCompletionCache.h"

#include <windows.h>

namespace {

constexpr int32_t kMaxPhraseSpacesLimit = 11;
constexpr char kInternalHyphen = 12;  // the non-breaking hyphen inside the text

// The whole file, or false when it cannot be read.
bool ReadLexiconBytes(const std::string& path, std::string& out) {
    try {
        TFileStream file(path, 0x20);  // read, others may read
        const int64_t size = file.Seek(0, 2);
        // Read takes a 32-bit length, hence the upper bound.
        if (size < 0 || size > 0x7FFFFFFF) return false;
        file.Seek(0, 0);
        out.resize(static_cast<size_t>(size));
        return size == 0 || file.Read(out.data(), static_cast<int32_t>(size)) == size;
    } catch (const EAbort&) {
        return false;
    }
}

bool WriteSpellingFile(const std::string& path, const std::string& bytes) {
    try {
        TSafeFileStream file(path);
        if (!bytes.empty() && file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size()))
            return false;
        // Reached only when all bytes were written; after a short write the function returns
        // without committing.
        file.Commit();
        return true;
    } catch (const EAbort&) {
        return false;
    }
}

uint16_t SpellcheckFlags() { return Options().misc.spellFlags; }

bool IsEnglishLanguage(LCID32 language) { return PrimaryLanguage(language) == kPrimaryEnglish; }
bool IsFrenchLanguage(LCID32 language) { return PrimaryLanguage(language) == kPrimaryFrench; }

// Every entry of a sorted case-insensitive list equal to the word ignoring case.
template <class F>
bool AnyEqualIgnoringCase(const TStringList& list, const std::string& word, F accept) {
    // The walk goes forward from the index Find gives, through the neighbours that differ only in
    // case. A callback that returns false keeps it going, which CollectForms uses to gather all of
    // them.
    int index = 0;
    if (!list.Find(word, index)) return false;
    TCompareLocaleScope scope(list.Locale());
    for (int i = index; i < list.Count() && CompareTextLoc(list[i], word) == 0; ++i)
        if (accept(list[i])) return true;
    return false;
}

bool EndsWithIgnoringCase(const std::string& word, const std::string& ending) {
    // Strictly longer, so the stem left after cutting the ending is never empty.
    return word.size() > ending.size() && CompareTextLoc(std::string_view(word).substr(word.size() - ending.size()), ending) == 0;
}

}  // namespace

std::string LexiconFileName(const std::string& value) { return ExtractFileName(value); }

// Takes capitals only, with values up to 2500: "XIV" and "MM" pass, "xiv" and "MMM" do not. "&" is
// accepted here as well.
bool IsAcceptedNumeral(const std::string& word) {
    if (word == "&") return true;
    if (word.empty() || word.find_first_not_of("CDILMVX") != std::string::npos) return false;
    return RomanToInt(word, 2501) <= 2500;
}

// Whether the typed capitals suit the stored ones. A lower-case entry accepts any word without
// mixed case; a capitalised entry needs a capital or all capitals. Against "Paris", "PARIS" passes
// and "paris" fails; a mixed-case word passes only when identical to the entry.
bool CaseCompatible(const std::string& word, const std::string& entry) {
    if (word == entry) return true;
    if (HasMixedCaseWord(word)) return false;
    if (HasNoUpperCase(entry)) return true;
    return HasCapitalizedWord(entry) && (HasCapitalizedWord(word) || HasNoLowerCase(word));
}

TSpellchecker::TSpellchecker(TSpellcheckManager& manager, std::string descriptionPath)
    : manager_(manager), descriptionPath_(std::move(descriptionPath)) {
    wordCharacters_.SetSorted(true);
    // The buckets compare exactly: whether a word is correct can depend on its capitals, so
    // "Polish" being accepted must say nothing about "polish".
    for (TStringList& bucket : checkedWordBuckets_) {
        bucket.SetCaseSensitive(true);
        bucket.SetOrdinal(true);
        bucket.SetSorted(true);
    }
    changeAllLexicon_ = std::make_unique<TSpellcheckLexicon>("", lkWordList);
    changeAllLexicon_->Words.SetCaseSensitive(true);
    changeAllLexicon_->Words.SetSorted(true);
}

// The loading thread writes into this object's lists, so it must end before anything is torn down.
// Unload then saves modified user dictionaries while the manager's registry is still there.
TSpellchecker::~TSpellchecker() {
    WaitForRadedEzav();
    Unload();
    if (descriptionModified_) SaveDescription();
}

bool TSpellchecker::ReadSpellcheckerInfo() {
    WaitForRadedEzav();
    // Stays false on every failing path, so a later call tries again.
    initialised_ = false;
    try {
        if (!FileExists(descriptionPath_)) return false;
        TIniFile ini(descriptionPath_, false);
        ini.OpenKey("General");
        language_ = static_cast<LCID32>(ini.ReadInteger("Language", INT32_MIN, INT32_MAX, 0));
        // The code page follows from the language, and the word characters below depend on both.
        codePage_ = GetLocaleAnsiCodePage(language_);
        usesHunspell_ = SameTextLoc(ini.ReadString("Engine", ""), "hunspell");
        dictionaryIsUtf8_ = ini.ReadInteger("UTF", 0, 1, 1) != 0;
        wordCharacters_.Clear();
        wildcardAlphabets_.clear();
        for (const uint8_t c : WordCharacterSet(language_, codePage_)) wordCharacters_.Add(std::string(1, static_cast<char>(c)));
        collectsWords_ = ini.ReadBool("RadedEzavCollectsWords", true);

        auto readList = [&](const char* section, TStringList& list) {
            list.Clear();
            ini.OpenKey(section);
            // A missing Count reads as 0 and gives an empty list. Entries are numbered from 1, and
            // just the file name is kept from each value, so lexicons are always looked for in the
            // manager's folder.
            const int32_t count = ini.ReadInteger("Count", INT32_MIN, INT32_MAX, 0);
            for (int32_t i = 1; i <= count; ++i)
                list.Add(manager_.Folder() + LexiconFileName(ini.ReadString("Lexicon" + std::to_string(i), "")));
        };
        readList("Fixed Lexicons", fixedLexicons_);
        // The built-in sets belong to the program's own engine: a Hunspell description keeps its one dictionary.
        if (!usesHunspell_) {
            const std::vector<std::string> builtIn = BuiltInLexiconSet(language_);
            // The set replaces the listed lexicons only when all of its files exist; with one
            // missing, the description's own list stands.
            if (!builtIn.empty() && std::all_of(builtIn.begin(), builtIn.end(),
                                                [&](const std::string& f) { return FileExists(manager_.Folder() + f); })) {
                fixedLexicons_.Clear();
                for (const std::string& f : builtIn) fixedLexicons_.Add(manager_.Folder() + f);
            }
        }
        readList("Editable Lexicons", editableLexicons_);

        for (TStringList* list : {&radedEzavDictionaryWords_, &radedEzavCollectedWords_}) {
            list->Clear();
            // The locale and sorting are in place before the thread fills the lists, because the
            // lookups made with Find depend on both.
            list->SetLocale(language_);
            list->SetSorted(true);
        }
        radedEzavCachePath_ = RemoveFileExt(descriptionPath_) + ".cache";
        if (IsWordCompletionCacheFile(radedEzavCachePath_)) {
            radedEzavThread_ = TThread::Start<TLoadRadedEzavThread>(true, radedEzavCachePath_, radedEzavDictionaryWords_,
                                                                    radedEzavCollectedWords_);
            // The priority is lowered before Resume, so the loading never runs at normal priority
            // unless WaitForRadedEzav raises it. Until that call returns, the two lists belong to
            // the thread.
            SetThreadPriority(static_cast<HANDLE>(radedEzavThread_->Handle()), THREAD_PRIORITY_IDLE);
            radedEzavThread_->Resume();
        }
        FillDeterminers();
    } catch (const std::exception&) {
        return false;
    }
    initialised_ = true;
    descriptionModified_ = false;
    return true;
}

void TSpellchecker::FillDeterminers() {
    singularDeterminers_.Clear();
    pluralDeterminers_.Clear();
    for (const char* w : SingularDeterminerList(language_)) singularDeterminers_.Add(w);
    for (const char* w : PluralDeterminerList(language_)) pluralDeterminers_.Add(w);
    singularDeterminers_.SetSorted(true);
    pluralDeterminers_.SetSorted(true);
}

void TSpellchecker::SaveDescription() {
    // Only settings that differ from what ReadSpellcheckerInfo assumes for a missing key are
    // written: UTF and RadedEzavCollectsWords appear only as 0. Lexicons are saved as bare file
    // names, matching how they are read.
    std::string text = "[General]\r\nLanguage=" + std::to_string(static_cast<int32_t>(language_)) + "\r\n";
    if (usesHunspell_) text += "Engine=hunspell\r\n";
    if (!dictionaryIsUtf8_) text += "UTF=0\r\n";
    if (!collectsWords_) text += "RadedEzavCollectsWords=0\r\n";
    auto writeList = [&](const char* section, const TStringList& list) {
        text += std::string("[") + section + "]\r\nCount=" + std::to_string(list.Count()) + "\r\n";
        for (int i = 0; i < list.Count(); ++i)
            text += "Lexicon" + std::to_string(i + 1) + "=" + LexiconFileName(list[i]) + "\r\n";
    };
    writeList("Fixed Lexicons", fixedLexicons_);
    writeList("Editable Lexicons", editableLexicons_);
    if (!WriteSpellingFile(descriptionPath_, text)) MsgBoxErrorFmt("Error writing file \"%s\".", descriptionPath_);
    // Either list alone is worth keeping: typed-word counts must not wait for a collected word.
    WaitForRadedEzav();
    if ((radedEzavDictionaryWords_.Count() > 0 || radedEzavCollectedWords_.Count() > 0) && !radedEzavCachePath_.empty() &&
        !WriteSpellingFile(radedEzavCachePath_, WordCompletionCacheBytes(radedEzavDictionaryWords_, radedEzavCollectedWords_)))
        MsgBoxErrorFmt("Error writing file \"%s\".", radedEzavCachePath_);
    descriptionModified_ = false;
}

// Ends the background loading and makes the completion lists available to the caller. Does nothing
// when no thread is left, so it can be called before each use.
void TSpellchecker::WaitForRadedEzav() {
    if (!radedEzavThread_) return;
    // An idle thread could be held up by other work while this one waits for it, so its priority
    // is raised first.
    SetThreadPriority(static_cast<HANDLE>(radedEzavThread_->Handle()), THREAD_PRIORITY_NORMAL);
    radedEzavThread_->WaitFor();
    radedEzavThread_->Free();
    radedEzavThread_ = nullptr;
}

// Asks without blocking: the zero timeout only tests whether the thread has finished. If it has,
// WaitForRadedEzav frees it at once and later calls return false immediately.
bool TSpellchecker::RadedEzavLoading() {
    if (!radedEzavThread_) return false;
    if (WaitForSingleObject(static_cast<HANDLE>(radedEzavThread_->Handle()), 0) != WAIT_OBJECT_0) return true;
    WaitForRadedEzav();
    return false;
}

namespace {

// The use count is stored as a number in the list's object pointer, not as an address, so there is
// nothing to free. A new word starts at first: 0 for a dictionary word, 1 for a typed one.
void RaiseCount(TStringList& list, const std::string& word, intptr_t first) {
    int at = 0;
    if (list.Find(word, at)) list.PutObject(at, reinterpret_cast<void*>(reinterpret_cast<intptr_t>(list.GetObject(at)) + 1));
    else list.AddObject(word, reinterpret_cast<void*>(first));
}

}  // namespace

void TSpellchecker::CountDictionaryWord(const std::string& word) {
    // Words of one or two bytes are not counted.
    if (word.size() < 3) return;
    WaitForRadedEzav();
    RaiseCount(radedEzavDictionaryWords_, word, 0);
    descriptionModified_ = true;
}

void TSpellchecker::SetCollectsWords(bool on) {
    if (collectsWords_ == on) return;
    collectsWords_ = on;
    descriptionModified_ = true;
}

void TSpellchecker::ReplaceRadedEzavWords(const std::vector<std::string>& words) {
    WaitForRadedEzav();
    // The old counts are gathered before the list is cleared, as they live in it. A word that was
    // already listed keeps its count, a new one starts at 0, and a word given twice is entered
    // once.
    std::vector<std::pair<std::string, void*>> kept;
    kept.reserve(words.size());
    for (const std::string& word : words) {
        int at = 0;
        kept.emplace_back(word, radedEzavDictionaryWords_.Find(word, at) ? radedEzavDictionaryWords_.GetObject(at)
                                                                         : nullptr);
    }
    radedEzavDictionaryWords_.Clear();
    for (const auto& [word, count] : kept) {
        int at = 0;
        if (!radedEzavDictionaryWords_.Find(word, at)) radedEzavDictionaryWords_.AddObject(word, count);
    }
    descriptionModified_ = true;
}

// Counts one more use of an entry, or adds it with a count of 0 in the capitals the dictionary
// prefers. "House" is stored as "house" if that is correct; "Paris" stays "Paris" when "paris" is
// wrong and its first suggestion is "Paris". If neither applies, the text is stored as given.
void TSpellchecker::AddRadedEzavEntry(const std::string& text) {
    WaitForRadedEzav();
    TStringList& words = radedEzavDictionaryWords_;
    int at = 0;
    if (words.Find(text, at)) {
        // Find can match an entry of a different length; the longer spelling is the one kept.
        if (words[at].size() < text.size()) words.Put(at, text);
        words.PutObject(at, reinterpret_cast<void*>(reinterpret_cast<intptr_t>(words.GetObject(at)) + 1));
        descriptionModified_ = true;
        return;
    }
    std::wstring wide = CodePageToWide(text, codePage_);
    std::wstring lowerWide = wide;
    if (!lowerWide.empty()) CharLowerBuffW(lowerWide.data(), static_cast<DWORD>(lowerWide.size()));
    std::string entry = text;
    // Text without capitals needs no spell check and goes in unchanged.
    if (lowerWide != wide) {
        const std::string lower = WideToCodePage(lowerWide, codePage_);
        std::vector<std::string> suggestions;
        // The cache is bypassed, so this question neither reads nor fills the buckets.
        if (CheckWord(lower, false, &suggestions) == srCorrect) {
            // The lower-case form is itself correct, so the capitals came from the position in the
            // text and not from the word.
            entry = lower;
        } else if (!suggestions.empty() &&
                   CompareStringA(static_cast<LCID>(language_), NORM_IGNORECASE, suggestions[0].data(),
                                  static_cast<int>(suggestions[0].size()), lower.data(),
                                  static_cast<int>(lower.size())) == CSTR_EQUAL) {
            entry = suggestions[0];
        }
    }
    words.AddObject(entry, nullptr);
    descriptionModified_ = true;
}

void TSpellchecker::CountTypedWord(const std::string& word) {
    WaitForRadedEzav();
    RaiseCount(radedEzavCollectedWords_, word, 1);
    descriptionModified_ = true;
}

// Starts from nothing each time: what was loaded is released first. A false return leaves the
// spellchecker unloaded, and EnsureLoaded in the manager then drops it.
bool TSpellchecker::Load() {
    Unload();
    if (!initialised_ && !ReadSpellcheckerInfo()) return false;
    if (usesHunspell_) {
        // A Hunspell description must name exactly one dictionary; the affix file is looked for
        // beside it under the same name with ".aff".
        if (fixedLexicons_.Count() != 1) return false;
        const std::string& dic = fixedLexicons_[0];
        engine_ = THunspellEngine::Create(RemoveFileExt(dic) + ".aff", dic, dictionaryIsUtf8_, codePage_);
        if (!engine_) return false;
    }
    // Set before the first lexicon is read, because Unload does nothing while this is false and
    // could not give the lexicons back.
    loaded_ = true;
    noSplitSuffixes_.Clear();
    if (IsEnglishLanguage(language_)) {
        for (const char* s : {"able", "hood", "ion", "ling", "mania", "ness", "ology", "phobia", "ship", "some", "tropism"})
            noSplitSuffixes_.Add(s);
        noSplitSuffixes_.SetSorted(true);
    }
    // From the end, because LoadLexicon may delete the entry it was given, and the lower indexes
    // must stay valid. Searches therefore meet the last listed lexicon first, and the fixed ones
    // before the editable ones.
    for (int i = fixedLexicons_.Count() - 1; i >= 0; --i) LoadLexicon(fixedLexicons_, i, false);
    for (int i = editableLexicons_.Count() - 1; i >= 0; --i) LoadLexicon(editableLexicons_, i, true);
    // An empty path marks a private lexicon: it is not in the shared registry, has no use count
    // and is never written to disk.
    ignoreLexicon_ = new TSpellcheckLexicon("", lkWordList);
    ignoreLexicon_->Words.SetLocale(language_);
    ignoreLexicon_->Words.SetSorted(true);
    searchLexicons_.push_back(ignoreLexicon_);
    // AutoCorrect's exception lists fill this one once AutoCorrect offers them.
    exceptionsLexicon_ = new TSpellcheckLexicon("", lkWordList);
    exceptionsLexicon_->Words.SetLocale(language_);
    exceptionsLexicon_->Words.SetSorted(true);
    searchLexicons_.push_back(exceptionsLexicon_);
    return true;
}

// Attaches the lexicon at a list position, taking it from the registry if another spellchecker
// already has it and otherwise reading the file as a compressed block or as text. A missing
// editable file is created empty. If nothing could be made, the user decides whether the entry
// stays; keeping an unreadable fixed lexicon just leaves it out of this session's searches.
void TSpellchecker::LoadLexicon(TStringList& list, int index, bool editable) {
    const std::string path = list[index];
    TSpellcheckLexicon* lexicon = manager_.SharedLexicon(path);
    if (!lexicon) {
        std::unique_ptr<TSpellcheckLexicon> made;
        std::string bytes;
        const bool readable = ReadLexiconBytes(path, bytes);
        if (readable) {
            made = std::make_unique<TSpellcheckLexicon>(path, lkCompressed);
            const TSpellcheckLexicon::TReadResult r = made->ReadCompressed(bytes);
            if (r == TSpellcheckLexicon::TReadResult::damaged) {
                // A damaged block is treated like an unreadable file and leads to the question
                // below.
                made.reset();
            } else if (r == TSpellcheckLexicon::TReadResult::notCompressed) {
                if (editable || !usesHunspell_) {
                    made->ReadText(bytes, language_);
                    for (int i = 0; i < made->Words.Count(); ++i) NotePhraseLength(made->Words[i]);
                }
                // else: the Hunspell dictionary, read by the engine; the empty block routes lookups to it.
            }
        } else if (editable && !PathExists(path) && WriteSpellingFile(path, "")) {
            made = std::make_unique<TSpellcheckLexicon>(path, lkWordList);
            made->Words.SetLocale(language_);
            made->Words.SetSorted(true);
        }
        if (!made) {
            const int answer = MsgBox("Error loading spellcheck dictionary \"" + path +
                                          "\".\r\rDo you wish to retain this dictionary and make another attempt later?",
                                      mkWarning, mbYes | mbNo);
            if (answer != mrYes) {
                // The caller's loop allows for this deletion by running downwards.
                list.Delete(index);
                descriptionModified_ = true;
                return;
            }
            if (!editable) return;
            // An empty list takes the place of the unreadable dictionary. It starts unmodified, so
            // releasing it writes nothing unless words were changed meanwhile.
            made = std::make_unique<TSpellcheckLexicon>(path, lkWordList);
            made->Words.SetLocale(language_);
            made->Words.SetSorted(true);
        }
        // From here the lexicon is owned through RefCount: each spellchecker using it adds one,
        // and the release that brings it to 0 deletes it.
        lexicon = made.release();
        manager_.AddSharedLexicon(path, lexicon);
    }
    ++lexicon->RefCount;
    searchLexicons_.push_back(lexicon);
    // The list's object is how the editing methods reach the lexicon of a given index; it stays
    // nil for one that was not loaded.
    list.PutObject(index, lexicon);
}

// Gives up this spellchecker's use of a lexicon. A shared one survives while others use it; the
// last user writes it if modified, takes it out of the registry and deletes it. A private one is
// deleted at once.
void TSpellchecker::ReleaseLexicon(TSpellcheckLexicon* lexicon) {
    if (!lexicon) return;
    // Removed from the search order first, even if the lexicon lives on; the loop in Unload relies
    // on this to come to an end.
    searchLexicons_.erase(std::remove(searchLexicons_.begin(), searchLexicons_.end(), lexicon), searchLexicons_.end());
    if (!lexicon->Path.empty()) {
        if (--lexicon->RefCount > 0) return;
        if (lexicon->Kind == lkWordList && lexicon->Modified && !WriteSpellingFile(lexicon->Path, lexicon->TextBytes()))
            MsgBoxErrorFmt("Error writing file \"%s\".", lexicon->Path);
        manager_.RemoveSharedLexicon(lexicon);
    }
    delete lexicon;
}

void TSpellchecker::Unload() {
    if (!loaded_) return;
    WaitForRadedEzav();
    while (!searchLexicons_.empty()) ReleaseLexicon(searchLexicons_.back());
    // The file names stay for the next Load, but their objects may now point to deleted lexicons
    // and are set to nil.
    for (TStringList* list : {&fixedLexicons_, &editableLexicons_})
        for (int i = 0; i < list->Count(); ++i) list->PutObject(i, nullptr);
    ignoreLexicon_ = exceptionsLexicon_ = nullptr;
    ClearCheckCaches();
    engine_.reset();
    loaded_ = false;
}

// Loads everything again while keeping the words ignored in this session. Does nothing when the
// spellchecker is not loaded.
void TSpellchecker::Reload() {
    if (!loaded_) return;
    TSpellcheckLexicon* kept = ignoreLexicon_;
    // Load begins with Unload, which releases all that is in searchLexicons_. Taking the ignore
    // lexicon out beforehand is what keeps it alive.
    searchLexicons_.erase(std::remove(searchLexicons_.begin(), searchLexicons_.end(), kept), searchLexicons_.end());
    ignoreLexicon_ = nullptr;
    Load();
    if (!loaded_) {
        // After a failed load no list refers to the kept lexicon any more, so it is deleted here.
        delete kept;
        return;
    }
    TSpellcheckLexicon* fresh = ignoreLexicon_;
    // The kept lexicon takes the exact place of the empty one Load made, so the search order does
    // not change.
    std::replace(searchLexicons_.begin(), searchLexicons_.end(), fresh, kept);
    delete fresh;
    ignoreLexicon_ = kept;
}

void TSpellchecker::ClearCheckCaches() {
    for (TStringList& bucket : checkedWordBuckets_) bucket.Clear();
    wildcardAlphabets_.clear();
}

// Records the most spaces found in an entry: "as well as" raises the value to 2. It is capped at
// 11 and never lowered, even when the entry is later removed.
void TSpellchecker::NotePhraseLength(const std::string& entry) {
    const int32_t spaces = static_cast<int32_t>(std::count(entry.begin(), entry.end(), ' '));
    if (spaces > maxPhraseSpaces_) maxPhraseSpaces_ = std::min(kMaxPhraseSpacesLimit, spaces);
}

void TSpellchecker::AddChangeAll(const std::string& word, const std::string& replacement) {
    changeAllLexicon_->Replacements.Add(replacement);
    // The word's object is the position of its replacement. Replacements are only appended, so the
    // positions stored earlier stay right. LookupWord reads them back.
    const intptr_t index = changeAllLexicon_->Replacements.Count() - 1;
    changeAllLexicon_->Words.AddObject(word, reinterpret_cast<void*>(index));
}

// Adds a word to the editable dictionary at the index. A negative index, or having no editable
// dictionary, makes a new one first. Returns false when the user cancels, the file cannot be made,
// or the index does not lead to a loaded word list.
bool TSpellchecker::AddUserWord(const std::string& word, int index) {
    if (!loaded_) return false;
    std::string w = NormalizeWordForSpellcheck(word, language_, true);
    // Asked before a new dictionary is made, so that a cancelled addition leaves nothing behind.
    if (const auto adjust = Answers<TWordCaseServices>().adjustWordCase;
        adjust && !adjust(w, static_cast<int32_t>(language_)))
        return false;
    if (index < 0 || editableLexicons_.Count() == 0) {
        if (!AddLexicon(GetNewUserDictionaryName(manager_.Folder()), 2)) return false;
        lastUserDictionary_ = 0;
        index = editableLexicons_.Count() - 1;
    }
    if (index >= editableLexicons_.Count()) return false;
    auto* lexicon = static_cast<TSpellcheckLexicon*>(editableLexicons_.GetObject(index));
    // A compressed block can be listed as editable but has no Words to add to.
    if (!lexicon || lexicon->Kind != lkWordList) return false;
    lexicon->Words.Add(w);
    lexicon->Modified = true;
    NotePhraseLength(w);
    // An entry can also reject a word, as "-word" does, so words already remembered as correct
    // must be checked again.
    manager_.InvalidateChecks();
    return true;
}

// Mode 0 lists the lexicon as fixed, other modes as editable, and mode 2 also creates the file
// when it is missing. A path already in either list is refused, since the same lexicon would
// otherwise be searched and counted twice.
bool TSpellchecker::AddLexicon(const std::string& path, int mode) {
    if (path.empty() || fixedLexicons_.IndexOf(path) >= 0 || editableLexicons_.IndexOf(path) >= 0) return false;
    // A new dictionary exists before it is listed, so the description never names a file that was never made.
    if (mode == 2 && !PathExists(path) && !WriteSpellingFile(path, "")) {
        MsgBoxErrorFmt("Error writing file \"%s\".", path);
        return false;
    }
    TStringList& list = mode == 0 ? fixedLexicons_ : editableLexicons_;
    list.Add(path);
    // When not loaded, the path is only listed and the next Load reads it.
    if (loaded_) LoadLexicon(list, list.Count() - 1, mode != 0);
    descriptionModified_ = true;
    return true;
}

bool TSpellchecker::RemoveUserDictionary(int index, bool editable) {
    TStringList& list = editable ? editableLexicons_ : fixedLexicons_;
    if (index < 0 || index >= list.Count()) return false;
    // The object is nil if the lexicon was never loaded; ReleaseLexicon accepts that. The release
    // comes before the deletion, which would lose the pointer.
    ReleaseLexicon(static_cast<TSpellcheckLexicon*>(list.GetObject(index)));
    list.Delete(index);
    // Keeps the last used dictionary inside the shortened list, or at 0 when the list is empty.
    if (editable && lastUserDictionary_ >= list.Count()) lastUserDictionary_ = std::max(0, list.Count() - 1);
    descriptionModified_ = true;
    ClearCheckCaches();
    manager_.InvalidateChecks();
    return true;
}

// Hands the editor a copy of the words, so cancelling leaves the dictionary as it was. As in
// AddUserWord, a negative index or an empty list first makes a new dictionary.
bool TSpellchecker::EditUserDictionary(int index) {
    const auto edit = Answers<TUserDictionaryEditorServices>().editWords;
    if (!edit || !loaded_) return false;
    if (index < 0 || editableLexicons_.Count() == 0) {
        if (!AddLexicon(GetNewUserDictionaryName(manager_.Folder()), 2)) return false;
        lastUserDictionary_ = 0;
        index = editableLexicons_.Count() - 1;
    }
    if (index >= editableLexicons_.Count()) return false;
    auto* lexicon = static_cast<TSpellcheckLexicon*>(editableLexicons_.GetObject(index));
    if (!lexicon || lexicon->Kind != lkWordList) return false;
    std::vector<std::string> words;
    words.reserve(static_cast<size_t>(lexicon->Words.Count()));
    for (int i = 0; i < lexicon->Words.Count(); ++i) words.push_back(lexicon->Words[i]);
    if (!edit(words, "Dictionary \"" + ExtractFileName(lexicon->Path) + "\"", "&Words:", static_cast<int32_t>(language_)))
        return false;
    // The list is rebuilt from the edited copy, so words removed in the editor disappear here too.
    lexicon->Words.Clear();
    for (const std::string& w : words) {
        // The editor keeps what the file could not: one entry a line.
        if (w.empty() || w.find_first_of("\r\n") != std::string::npos) continue;
        lexicon->Words.Add(w);
        NotePhraseLength(w);
    }
    lexicon->Modified = true;
    manager_.InvalidateChecks();
    return true;
}

void TSpellchecker::SaveUserDictionaries() {
    for (int i = 0; i < editableLexicons_.Count(); ++i) {
        auto* lexicon = static_cast<TSpellcheckLexicon*>(editableLexicons_.GetObject(i));
        if (!lexicon || lexicon->Kind != lkWordList || !lexicon->Modified) continue;
        // The flag is cleared only after a successful write, so a failed save is tried again by
        // the next call or when the lexicon is released.
        if (WriteSpellingFile(lexicon->Path, lexicon->TextBytes())) lexicon->Modified = false;
        else MsgBoxErrorFmt("Error writing file \"%s\".", lexicon->Path);
    }
}

void TSpellchecker::AddToIgnoreList(const std::string& word) {
    if (!ignoreLexicon_) return;
    // Lives in memory only: the lexicon has no path, so it survives Reload but not Unload.
    ignoreLexicon_->Words.Add(NormalizeWordForSpellcheck(word, language_, true));
    manager_.InvalidateChecks();
}

bool TSpellchecker::HasIgnoredWords() const { return ignoreLexicon_ && ignoreLexicon_->Words.Count() > 0; }

bool TSpellchecker::ClearIgnoreList() {
    if (!HasIgnoredWords()) return false;
    ignoreLexicon_->Words.Clear();
    manager_.InvalidateChecks();
    return true;
}

// Checks one word and, if it is wrong, fills the suggestions. In order: normalise hyphens and
// apostrophes, ask the cache, apply the options that skip words, look the word up, and for English
// and Dutch try it without a clitic ending. Suggestions get back the apostrophe that was typed. An
// empty word is correct.
TSpellResult TSpellchecker::CheckWord(const std::string& word, bool useCache, std::vector<std::string>* suggestions) {
    TCompareLocaleScope scope(language_);
    char apostrophe = '\'';
    std::string w = word;
    // Runs from the end, so with mixed apostrophes the leftmost one is remembered and put back
    // into the suggestions.
    for (size_t i = w.size(); i-- > 0;) {
        if (w[i] == kInternalHyphen) w[i] = '-';
        else if (IsSpellingApostrophe(w[i], language_)) {
            apostrophe = w[i];
            w[i] = '\'';
        }
    }
    if (w.empty()) return srCorrect;
    // Kept from before the ligatures are spelt out, for the second lookup below.
    const std::string typed = w;
    const bool ligaturesSpelt = SpellOutLigatures(w, language_);
    // One bucket per first byte. Only correct words go in, so a hit is the whole answer and needs
    // no suggestions.
    TStringList& bucket = checkedWordBuckets_[static_cast<uint8_t>(w[0])];
    int at = 0;
    if (useCache && bucket.Find(w, at)) return srCorrect;

    const uint16_t flags = SpellcheckFlags();
    const bool hasDigit = w.find_first_of("0123456789") != std::string::npos;
    // Bit 0x01 skips words with an initial capital, 0x02 words in capitals, 0x04 words with digits
    // and 0x08 mixed case; numbers such as "12-3.5" are skipped whatever the options. These
    // returns bypass the cache, so a skipped word is not remembered as correct once its option is
    // off.
    if (((flags & 0x01) && IsUpperCaseChar(w[0])) || ((flags & 0x02) && HasNoLowerCase(w)) ||
        w.find_first_not_of("0123456789-.") == std::string::npos || (hasDigit && (flags & 0x04)) ||
        ((flags & 0x08) && HasMixedCaseWord(w)))
        return srCorrect;

    const LCID32 lookupLanguage = IsFrenchLanguage(language_) ? kLanguageFrench : language_;
    TSpellResult result = LookupWord(w, suggestions, lookupLanguage);
    // Dictionaries that keep the ligature themselves (Debian's French has only «œuvre») know the word as typed.
    if (result == srMisspelt && ligaturesSpelt && LookupWord(typed, nullptr, lookupLanguage) == srCorrect) {
        result = srCorrect;
        if (suggestions) suggestions->clear();
    }

    const LCID32 primary = PrimaryLanguage(language_);
    // The word failed as a whole, so a known ending is cut off and the stem checked in its place:
    // with the ending "'s", "dog's" is as correct as "dog".
    if (result != srCorrect && (primary == kPrimaryEnglish || primary == kPrimaryDutch) && !SameTextLoc(w, "o'")) {
        for (const std::string& ending : CliticEndings(language_)) {
            if (!EndsWithIgnoringCase(w, ending)) continue;
            const std::string stem = w.substr(0, w.size() - ending.size());
            const std::string typedEnding = w.substr(stem.size());
            result = CheckWord(stem, useCache, suggestions);
            if (result == srCorrect) {
                // A correct stem with small letters must not carry an ending in capitals: "dog'S"
                // becomes misspelt, and "dog's", with the typed apostrophe, goes first in the
                // suggestions. "DOG'S" passes because its stem is in capitals too.
                if (ending.size() > 1 && !HasNoLowerCase(stem) && HasNoLowerCase(typedEnding.substr(1))) {
                    result = srMisspelt;
                    if (suggestions)
                        suggestions->insert(suggestions->begin(),
                                            stem + apostrophe + LocaleLowerCase(typedEnding.substr(1)));
                }
            } else if (suggestions) {
                // The suggestions are for the bare stem, so the ending is put back on each. One
                // typed in capitals is lowered for suggestions that contain small letters.
                const bool lowerEnding = HasNoLowerCase(typedEnding.substr(1));
                for (std::string& s : *suggestions)
                    s += (lowerEnding && !HasNoLowerCase(s)) ? LocaleLowerCase(typedEnding) : typedEnding;
            }
            // Only the first matching ending is tried, so the order of CliticEndings matters where
            // one ending is the tail of another.
            break;
        }
    }
    if (result != srCorrect && suggestions && !queryOnly_ && (ligaturesSpelt || IsFrenchLanguage(language_)))
        PutBackLigatures(*suggestions, language_);
    if (result != srCorrect && suggestions && apostrophe != '\'')
        for (std::string& s : *suggestions) std::replace(s.begin(), s.end(), '\'', apostrophe);
    // Stored in normalised form, the form the lookup above uses, so a word typed with another
    // apostrophe variant finds it too.
    if (result == srCorrect && useCache && !bucket.Find(w, at)) bucket.Add(w);
    return result;
}

// Gives a word the capitals its dictionary entry has: "HOUSE" becomes "house", and "PARIS" becomes
// "Paris" if that is the first suggestion for "paris". A word the dictionary does not settle keeps
// a typed form. Answers are remembered until the manager's change counter moves.
std::string TSpellchecker::GetDictionaryCase(const std::string& word) {
    constexpr intptr_t kDictionaryForm = 1, kTypedForm = 2;
    if (dictionaryCaseStamp_ != manager_.ChangeCounter()) {
        dictionaryCaseCache_.Clear();
        dictionaryCaseCache_.SetLocale(language_);
        dictionaryCaseCache_.SetSorted(true);
        dictionaryCaseStamp_ = manager_.ChangeCounter();
    }
    TCompareLocaleScope scope(language_);
    int at = 0;
    if (!dictionaryCaseCache_.Find(word, at)) {
        const std::string lower = LocaleLowerCase(word);
        std::vector<std::string> list;
        // While this is set, LookupWord leaves out AutoCorrect's replacement, which would
        // otherwise stand first in the list and be taken for the dictionary's form.
        queryOnly_ = true;
        const TSpellResult r = CheckWord(lower, true, &list);
        queryOnly_ = false;
        std::string answer = word;
        intptr_t kind = kTypedForm;
        if (r != srCorrect && !list.empty() && SameTextLoc(list[0], lower)) {
            answer = list[0];
            kind = kDictionaryForm;
        } else if (r == srCorrect) {
            answer = lower;
            kind = kDictionaryForm;
        }
        // Stored under the answer and not under the word asked for; the two differ in capitals,
        // which Find in this list ignores.
        dictionaryCaseCache_.AddObject(answer, reinterpret_cast<void*>(kind));
        return answer;
    }
    const std::string cached = dictionaryCaseCache_[at];
    if (reinterpret_cast<intptr_t>(dictionaryCaseCache_.GetObject(at)) == kDictionaryForm || cached == word) return cached;
    // Among typed forms the one with fewer capitals wins, and on a tie the latest. With "XYZZY"
    // cached, "Xyzzy" replaces it; with "xyzzy" cached, "Xyzzy" gets "xyzzy" back.
    auto capitals = [](const std::string& s) { return std::count_if(s.begin(), s.end(), IsUpperCaseChar); };
    if (capitals(cached) < capitals(word)) return cached;
    dictionaryCaseCache_.Put(at, word);
    return word;
}

// Decides about one normalised word, in order of precedence: a change-all replacement, a rejecting
// "-word" line, the lexicons, then Roman numerals. Suggestions are cleared at the start and filled
// only when the word is not correct. The word must not be empty, as its first character is read.
TSpellResult TSpellchecker::LookupWord(const std::string& word, std::vector<std::string>* suggestions,
                                       LCID32 language) {
    if (suggestions) suggestions->clear();
    int at = 0;
    if (changeAllLexicon_->Words.Find(word, at)) {
        const auto replacement = reinterpret_cast<intptr_t>(changeAllLexicon_->Words.GetObject(at));
        if (suggestions && replacement >= 0 && replacement < changeAllLexicon_->Replacements.Count())
            suggestions->push_back(changeAllLexicon_->Replacements[static_cast<int>(replacement)]);
        // The replacement is the only suggestion, and the lexicons are not asked, so this also
        // applies to correctly spelt words.
        return srAutoReplace;
    }
    // A user dictionary line "-word" rejects the word whatever the other lexicons hold.
    const std::string negative = word[0] == '-' ? word : "-" + word;
    bool rejected = false;
    for (auto it = searchLexicons_.rbegin(); it != searchLexicons_.rend() && !rejected; ++it)
        rejected = (*it)->Kind == lkWordList && (*it)->Words.Find(negative, at);
    if (rejected) {
        if (suggestions) GenerateSuggestions(word, *suggestions, language, true);
        return srMisspelt;
    }

    const LCID32 saved = language_;
    language_ = language;  // the lookup variants (Swiss German, unaccented French capitals) follow the asked one
    const bool found = PrimaryLookup(word);
    // Restored right after the lookup, because later calls, the cache and the clitic endings use
    // the spellchecker's own language.
    language_ = saved;
    TSpellResult result = found ? srCorrect : srMisspelt;
    if (result == srMisspelt && IsAcceptedNumeral(word)) result = srCorrect;
    if (result == srMisspelt && suggestions) {
        // A text AutoCorrect replaces is offered its replacement first.
        std::string replacement;
        if (!queryOnly_ && AutocorrectReplacement(word, language, codePage_, (SpellcheckFlags() & 0x20) != 0, replacement))
            suggestions->push_back(replacement);
        GenerateSuggestions(word, *suggestions, language, false);
    }
    return result;
}

// Looks for the word as written and then for a few equivalent spellings that the lexicons hold in
// one form only: Swiss German "ss", unaccented French capitals, and Mc and Mac names in capitals.
bool TSpellchecker::PrimaryLookup(const std::string& word) {
    if (SearchAll(word)) return true;
    if (language_ == kLanguageGermanSwiss) {
        std::string w = word;
        // From the second character on, each "ss" becomes one sharp s, so "Strasse" is found as
        // "Straße". All of them are replaced together; mixed spellings are not tried.
        for (size_t i = 1; i + 1 < w.size(); ++i)
            if (w[i] == 's' && w[i + 1] == 's') w.replace(i, 2, "\xDF");
        if (w != word && SearchAll(w)) return true;
    } else if (language_ == kLanguageFrenchUnaccentedCapitals && !HasNoUpperCase(word)) {
        // A copy, because the trial writes accented letters into it.
        std::string w = word;
        if (TryAccentedCapitals(w, 0, 0)) return true;
    }
    // In "McDONALD" the capitals are mixed, which the case check refuses against "McDonald". The
    // tail after the first letter is lowered and the result searched again; "MacDONALD" goes the
    // same way.
    if (word.size() > 4 && word[0] == 'M') {
        if (word[1] == 'c' && HasNoLowerCase(word.substr(2))) {
            if (SearchAll("Mc" + word.substr(2, 1) + LocaleLowerCase(word.substr(3)))) return true;
        }
        if (word.compare(0, 3, "Mac") == 0 && HasNoLowerCase(word.substr(3)))
            return SearchAll("Mac" + word.substr(3, 1) + LocaleLowerCase(word.substr(4)));
    }
    return false;
}

// Tries the vowels A, E, I, O and U plain and with three accents, recursing from each vowel to the
// next and searching once the end is reached. "ECOLE" has three such vowels, so at most 64
// searches. On success w keeps the spelling that was found.
bool TSpellchecker::TryAccentedCapitals(std::string& w, size_t from, int varied) {
    static const char* const kVariants[] = {"A\xC0\xC1\xC2", "E\xC8\xC9\xCA", "I\xCC\xCD\xCE", "O\xD2\xD3\xD4", "U\xD9\xDA\xDB"};
    for (size_t i = from; i < w.size(); ++i) {
        const char* variants = nullptr;
        for (const char* v : kVariants)
            if (w[i] == v[0]) variants = v;
        // After four varied vowels the rest stay as typed, which limits the work to 4 x 4 x 4 x 4
        // = 256 searches.
        if (!variants || varied >= 4) continue;
        for (int k = 0; k < 4; ++k) {
            w[i] = variants[k];
            if (TryAccentedCapitals(w, i + 1, varied + 1)) return true;
        }
        // The plain vowel is put back, so the caller's next variant starts from the original
        // letters. The recursion has already covered the vowels after this one.
        w[i] = variants[0];
        return false;
    }
    return SearchAll(w);
}

// Asks the lexicons in search order and stops at the first that accepts the word. Capitals count
// only if the caller wants it and option bit 0x20 is set; otherwise any entry equal ignoring case
// will do.
bool TSpellchecker::SearchAll(const std::string& word, bool caseMatters) {
    caseMatters = caseMatters && (SpellcheckFlags() & 0x20) != 0;
    auto acceptEntry = [&](const std::string& entry) { return !caseMatters || CaseCompatible(word, entry); };
    for (TSpellcheckLexicon* lexicon : searchLexicons_) {
        if (lexicon->Kind == lkWordList) {
            if (AnyEqualIgnoringCase(lexicon->Words, word, acceptEntry)) return true;
        } else if (usesHunspell_ && lexicon->WordCount == 0) {
            // The empty block marks the Hunspell dictionary's place in the order; the engine
            // judges capitals itself, so acceptEntry is not asked.
            if (engine_ && engine_->Spell(word)) return true;
        } else {
            int32_t index = 0;
            if (!lexicon->FindEntry(word, index)) continue;
            TCompareLocaleScope scope(lexicon->Locale);
            // FindEntry may land in the middle of equal entries. The walk goes back to the first
            // and then over all of them, since one may be a known misspelling or have unsuitable
            // capitals while the next is fine.
            int32_t first = index;
            while (first > 0 && CompareTextLoc(lexicon->EntryWord(first - 1), word) == 0) --first;
            for (int32_t i = first; i < lexicon->WordCount && CompareTextLoc(lexicon->EntryWord(i), word) == 0; ++i) {
                // An entry with suggestions after its word is a known misspelling.
                if (lexicon->Entry(i).size() > lexicon->EntryWord(i).size()) continue;
                if (acceptEntry(std::string(lexicon->EntryWord(i)))) return true;
            }
        }
    }
    return false;
}

// Gathers what the lexicons store for a word, ignoring case: the stored spellings go to head, the
// corrections of known misspellings to known. Unlike SearchAll it does not stop at a match, and it
// skips the empty Hunspell block, which has no entries to list.
void TSpellchecker::CollectForms(const std::string& word, TCollected& out) {
    for (TSpellcheckLexicon* lexicon : searchLexicons_) {
        if (lexicon->Kind == lkWordList) {
            AnyEqualIgnoringCase(lexicon->Words, word, [&](const std::string& entry) {
                out.head.push_back(entry);
                // False makes AnyEqualIgnoringCase go on to the next equal entry.
                return false;
            });
        } else if (lexicon->WordCount > 0) {
            int32_t index = 0;
            if (!lexicon->FindEntry(word, index)) continue;
            TCompareLocaleScope scope(lexicon->Locale);
            int32_t first = index;
            while (first > 0 && CompareTextLoc(lexicon->EntryWord(first - 1), word) == 0) --first;
            for (int32_t i = first; i < lexicon->WordCount && CompareTextLoc(lexicon->EntryWord(i), word) == 0; ++i) {
                const std::string_view entry = lexicon->Entry(i);
                const std::string_view w = lexicon->EntryWord(i);
                // Equal lengths mean that nothing follows the word, so the entry is a correct
                // spelling.
                if (entry.size() == w.size()) {
                    out.head.emplace_back(w);
                    continue;
                }
                // A known misspelling: its stored corrections follow its word, NUL-separated.
                for (size_t at = w.size() + 1; at <= entry.size();) {
                    // For "teh", NUL, "the" the entry has 7 bytes and at starts at 4. No further
                    // NUL is found, so end becomes 7, "the" is added, and at moves to 8 and ends
                    // the loop.
                    const size_t end = std::min(entry.find('\0', at), entry.size());
                    out.known.emplace_back(entry.substr(at, end - at));
                    at = end + 1;
                }
            }
        }
    }
}
