// What the overused-words searches ask of the program: the language's word data, which the options keep.
#pragma once
#include <cstdint>

class TOverusedWords_LangData;

// Until installed: each language's built-in state (English's words to ignore, no groups).
struct TOverusedWordsServices {
    TOverusedWords_LangData& (*languageData)(int32_t language) = nullptr;
};

TOverusedWords_LangData& OverusedLanguageData(int32_t language);
