// What the document model asks of the writing tools (the autocorrect manager's abbreviation lists, the find
// pattern notation) and the language questions of apostrophes and elision, answered in one place.
#pragma once
#include <cstdint>
#include <string_view>

#include "foundation/Seam.h"

// French and Italian elide ("l'homme"): there an apostrophe separates words.
bool IsElisionLanguage(int32_t language);
// The apostrophe-like bytes of a language's text (Constants.h kApostropheChars in every language so far);
// kAnyLanguage asks whether the byte is one in some language.
constexpr int32_t kAnyLanguage = -1;
bool IsApostropheChar(uint8_t ch, int32_t language);

// Installed by the autocorrect manager when it is created; until then a short built-in list answers.
struct TWritingToolsServices {
    // The word (with its final period) is in the abbreviation (exception) list of the language.
    bool (*isListedAbbreviation)(int32_t language, std::string_view word) = nullptr;
};
bool IsListedAbbreviation(int32_t language, std::string_view word);

// The character that follows "^" for a special character in the find pattern notation (TSpecialChar code, or
// kClassSectionBreak and kClassAnchoredObject for those objects; FindSymbols.h); 0 when the notation has none.
char FindPatternLetter(uint8_t code);
