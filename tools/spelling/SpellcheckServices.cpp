#include "tools/spelling/SpellcheckServices.h"

#include "document/paragraphs/ParServices.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

int32_t AnswerChangeCount() { return SpellcheckManager().ChangeCounter(); }
int AnswerSpellcheckerCount() { return SpellcheckManager().Count(); }

bool AnswerAcceptsWord(int32_t language, const std::string& word) {
    TSpellchecker* s = SpellcheckManager().GetSpellchecker(static_cast<LCID32>(language), true);
    return s && s->CheckWord(word, true, nullptr) == srCorrect;
}

std::string AnswerDictionaryForm(const std::string& word, int32_t language) {
    TSpellchecker* s = SpellcheckManager().GetSpellchecker(static_cast<LCID32>(language), true);
    return s ? s->GetDictionaryCase(word) : word;
}

bool AnswerHasSpellchecker(int32_t language) { return SpellcheckManager().HasSpellchecker(static_cast<LCID32>(language)); }

int32_t AnswerSpellcheckerLanguage(int index) {
    TSpellcheckManager& manager = SpellcheckManager();
    if (index < 0 || index >= manager.Count()) return 0;
    TSpellchecker& s = manager.At(index);
    if (!s.Initialised()) s.ReadSpellcheckerInfo();
    return static_cast<int32_t>(s.Language());
}

}  // namespace

void InstallSpellcheckServices() {
    TSpellcheckServices spelling = Answers<TSpellcheckServices>();
    spelling.changeCount = AnswerChangeCount;
    spelling.spellcheckerCount = AnswerSpellcheckerCount;
    spelling.acceptsWord = AnswerAcceptsWord;
    spelling.dictionaryForm = AnswerDictionaryForm;
    Install<TSpellcheckServices>(spelling);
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
    spelling.dictionaryForm = nullptr;
    Install<TSpellcheckServices>(spelling);
    FreeSpellcheckManager();
}
