// The writing tools' answers the document model needs, with their fallbacks.
#include "document/words/WritingToolsQueries.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

#include "document/words/FindSymbols.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"

namespace {

// Until the autocorrect lists are loaded, sentences still do not start after the commonest English titles.
constexpr std::string_view kBuiltInEnglishAbbreviations[] = {"Dr.", "Jr.", "Mr.", "Mrs.", "Ms.", "Prof.", "Sr.",
                                                             "St.", "vs."};

}  // namespace

bool IsElisionLanguage(int32_t language) {
    const int32_t primary = language & 0x3FF;
    return primary == LANG_FRENCH || primary == LANG_ITALIAN;
}

bool IsApostropheChar(uint8_t ch, int32_t /*language*/) {
    return std::find(std::begin(kApostropheChars), std::end(kApostropheChars), ch) != std::end(kApostropheChars);
}

bool IsListedAbbreviation(int32_t language, std::string_view word) {
    if (Answers<TWritingToolsServices>().isListedAbbreviation)
        return Answers<TWritingToolsServices>().isListedAbbreviation(language, word);
    if ((language & 0x3FF) != LANG_ENGLISH) return false;
    for (std::string_view entry : kBuiltInEnglishAbbreviations)
        if (SameTextLoc(entry, word)) return true;
    return false;
}

// The symbol table's letter: the text written in pattern notation must compile back to the same characters.
char FindPatternLetter(uint8_t code) {
    for (const TFindSymbol& s : FindSymbols())
        if (s.code == code) return s.letter;
    return 0;
}
