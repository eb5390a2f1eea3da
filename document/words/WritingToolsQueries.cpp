// The writing tools' answers the document model needs, with their fallbacks.
#include "document/words/WritingToolsQueries.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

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

// One lower-case letter per character the find and replace patterns can name.
char FindPatternLetter(uint8_t code) {
    switch (code) {
        case scParEnd: return 'p';
        case scSectionBreak: return 'b';
        case scColumnBreak: return 'n';
        case scLineBreak: return 'l';
        case scPageBreak: return 'm';
        case scTab: return 't';
        case scAnchoredObject: return 'g';
        case scEmDash: return 'e';
        case scEnDash: return 'h';
        default: return 0;
    }
}
