/*
 * Wraps one Hunspell handle so that callers work in the language's code page throughout. Create
 * makes the handle and gives it to the object, whose destructor destroys it, so copying is
 * disabled in the class. Spell and Suggest convert the word on the way in with ToEngine, and
 * Suggest converts each answer back with FromEngine.
 */
#include "tools/spelling/HunspellEngine.h"

#include <hunspell/hunspell.h>

#include "foundation/files/Files.h"
#include "foundation/strings/CodePages.h"

std::unique_ptr<THunspellEngine> THunspellEngine::Create(const std::string& affPath, const std::string& dicPath,
                                                         bool utf8, TCodePage codePage) {
    if (!FileExists(affPath) || !FileExists(dicPath)) return nullptr;
    // The program's paths are 8-bit strings in the system code page, which is what this build's file opening
    // in the engine expects.
    Hunhandle* handle = Hunspell_create(affPath.c_str(), dicPath.c_str());
    if (!handle) return nullptr;
    return std::unique_ptr<THunspellEngine>(new THunspellEngine(handle, utf8, codePage));
}

THunspellEngine::THunspellEngine(void* handle, bool utf8, TCodePage codePage)
    : handle_(handle), utf8_(utf8), codePage_(codePage) {}

THunspellEngine::~THunspellEngine() { Hunspell_destroy(static_cast<Hunhandle*>(handle_)); }

std::string THunspellEngine::ToEngine(const std::string& word) const {
    return utf8_ ? WideToUtf8(CodePageToWide(word, codePage_)) : word;
}

std::string THunspellEngine::FromEngine(const char* word) const {
    return utf8_ ? WideToCodePage(Utf8ToWide(word), codePage_) : std::string(word);
}

bool THunspellEngine::Spell(const std::string& word) const {
    return Hunspell_spell(static_cast<Hunhandle*>(handle_), ToEngine(word).c_str()) != 0;
}

void THunspellEngine::Suggest(const std::string& word, std::vector<std::string>& out) const {
    char** list = nullptr;
    const int n = Hunspell_suggest(static_cast<Hunhandle*>(handle_), &list, ToEngine(word).c_str());
    for (int i = 0; i < n; ++i) out.push_back(FromEngine(list[i]));
    // FromEngine has made its own string of each suggestion by now, so nothing in `out` points
    // into the list being freed. With no suggestions n is 0 and `out` stays as it was.
    Hunspell_free_list(static_cast<Hunhandle*>(handle_), &list, n);
}
