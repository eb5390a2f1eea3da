// What the overused-words searches ask of the program: the language's word data, which the options keep, and the
// window that browsing steps through.
#pragma once
#include <cstdint>

class TDoc;
class TOverusedWords_LangData;

// Until installed: each language's built-in state (English's words to ignore, no groups).
struct TOverusedWordsServices {
    TOverusedWords_LangData& (*languageData)(int32_t language) = nullptr;
};

// A browse step to the next or previous repetition or overlong sentence, answered by the overused-words window
// (shown on that page, its Previous or Next pressed). Until installed the search runs without the window.
struct TOverusedBrowseServices {
    void (*browse)(TDoc& doc, bool sentences, bool next) = nullptr;
};

TOverusedWords_LangData& OverusedLanguageData(int32_t language);
