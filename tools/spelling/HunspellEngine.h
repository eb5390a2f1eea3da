// The Hunspell engine of one spellchecker: created from the ".aff" and ".dic" files, asked whether a word is
// correct and for suggestions, destroyed with the object. Words are passed in the dictionary's encoding: UTF-8
// converted from the language's code page when the dictionary is UTF-8, else the code page's bytes unchanged.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using TCodePage = uint32_t;

class THunspellEngine {
public:
    // Nil when either file is missing (an engine made without them would know no word) or the engine fails.
    static std::unique_ptr<THunspellEngine> Create(const std::string& affPath, const std::string& dicPath, bool utf8,
                                                   TCodePage codePage);
    ~THunspellEngine();
    THunspellEngine(const THunspellEngine&) = delete;
    THunspellEngine& operator=(const THunspellEngine&) = delete;

    bool Spell(const std::string& word) const;
    // Appends the engine's suggestions in its order; the engine's list is freed after every call.
    void Suggest(const std::string& word, std::vector<std::string>& out) const;

private:
    THunspellEngine(void* handle, bool utf8, TCodePage codePage);
    std::string ToEngine(const std::string& word) const;
    std::string FromEngine(const char* word) const;

    void* handle_;
    bool utf8_;
    TCodePage codePage_;
};
