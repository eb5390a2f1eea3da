/*
 * Connects the spellcheck service to the tables of function pointers through which the document
 * model and the language manager ask their questions. The Answer functions adapt the types and
 * fetch the manager on each call, so the first question creates and scans it.
 * InstallSpellcheckServices fills the tables; RemoveSpellcheckServices empties them and then frees
 * the manager.
 */
#include "tools/spelling/SpellcheckServices.h"

#include "document/paragraphs/ParServices.h"
#include "editing/autocorrect/AutocorrectLangOptions.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/SpellingLanguages.h"

namespace {

int32_t AnswerChangeCount() { return SpellcheckManager().ChangeCounter(); }
int AnswerSpellcheckerCount() { return SpellcheckManager().Count(); }

// Loads the dictionaries if needed. Without a spellchecker the answer is false, and so it is for a
// word that has a change-all replacement, since that gives srAutoReplace.
bool AnswerAcceptsWord(int32_t language, const std::string& word) {
    TSpellchecker* s = SpellcheckManager().GetSpellchecker(static_cast<LCID32>(language), true);
    return s && s->CheckWord(word, true, nullptr) == srCorrect;
}

std::string AnswerDictionaryForm(const std::string& word, int32_t language) {
    TSpellchecker* s = SpellcheckManager().GetSpellchecker(static_cast<LCID32>(language), true);
    // With no spellchecker for the language the word comes back as typed.
    return s ? s->GetDictionaryCase(word) : word;
}

std::string AnswerNormalizeWord(const std::string& word, int32_t language) {
    return NormalizeWordForSpellcheck(word, static_cast<LCID32>(language), false);
}

// Digits alone, or digits with a rest ("21st", "1,000", "4x4"); Roman numerals are not taken, or "Mr" would be.
bool AnswerIsNumberWord(const std::string& word) {
    // The test for plain digits comes first; SplitOrdinal decides on what is left.
    if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos) return true;
    std::string number, suffix;
    bool roman = false;
    return SplitOrdinal(word, false, number, roman, suffix);
}

bool AnswerHasSpellchecker(int32_t language) { return SpellcheckManager().HasSpellchecker(static_cast<LCID32>(language)); }

void AnswerCheckSpan(TDoc& doc, int32_t parIndex, int32_t start, int32_t end) {
    CheckParagraphSpan(doc, parIndex, start, end);
}

int32_t AnswerSpellcheckerLanguage(int index) {
    TSpellcheckManager& manager = SpellcheckManager();
    if (index < 0 || index >= manager.Count()) return 0;
    TSpellchecker& s = manager.At(index);
    // The language is known only after the description has been read, which a scan does not do for
    // the objects it makes.
    if (!s.Initialised()) s.ReadSpellcheckerInfo();
    return static_cast<int32_t>(s.Language());
}

}  // namespace

void InstallSpellcheckServices() {
    // Starts from the answers already installed, so fields set by others survive; the same holds
    // for the language manager's table below.
    TSpellcheckServices spelling = Answers<TSpellcheckServices>();
    spelling.changeCount = AnswerChangeCount;
    spelling.spellcheckerCount = AnswerSpellcheckerCount;
    spelling.acceptsWord = AnswerAcceptsWord;
    spelling.normalizeWord = AnswerNormalizeWord;
    spelling.isNumberWord = AnswerIsNumberWord;
    spelling.dictionaryForm = AnswerDictionaryForm;
    spelling.checksInBackground = BackgroundPassRunning;
    spelling.restart = RestartDocumentSpellCheck;
    spelling.checkWhileTyping = CheckWhileTyping;
    spelling.checkTypedWord = CheckTypedWord;
    spelling.checkSpan = AnswerCheckSpan;
    Install<TSpellcheckServices>(spelling);
    WatchClosingDocuments(true);
    TLangManagerServices languages = Answers<TLangManagerServices>();
    languages.hasSpellchecker = AnswerHasSpellchecker;
    languages.spellcheckerLanguage = AnswerSpellcheckerLanguage;
    Install<TLangManagerServices>(languages);
}

void RemoveSpellcheckServices() {
    TLangManagerServices languages = Answers<TLangManagerServices>();
    languages.hasSpellchecker = nullptr;
    languages.spellcheckerLanguage = nullptr;
    Install<TLangManagerServices>(languages);
    TSpellcheckServices spelling = Answers<TSpellcheckServices>();
    spelling.changeCount = nullptr;
    spelling.spellcheckerCount = nullptr;
    spelling.acceptsWord = nullptr;
    spelling.normalizeWord = nullptr;
    spelling.isNumberWord = nullptr;
    spelling.dictionaryForm = nullptr;
    spelling.checksInBackground = nullptr;
    spelling.restart = nullptr;
    spelling.checkWhileTyping = nullptr;
    spelling.checkTypedWord = nullptr;
    spelling.checkSpan = nullptr;
    Install<TSpellcheckServices>(spelling);
    WatchClosingDocuments(false);
    // Last, because an answer still installed would call SpellcheckManager() and bring the freed
    // service back to life.
    FreeSpellcheckManager();
}
