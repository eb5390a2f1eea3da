// The format bars' hints. The font button leaves the language to its own button; the paragraph button leaves out
// what no one sets by hand in a criterion (the style, which has its button, the list and its level, the table
// and the collapsed state).
#include "tools/find/FindFormatHints.h"

#include "foundation/numbers/DescribeFormatting.h"
#include "foundation/ParPropIndex.h"
#include "tools/find/FindFormat.h"

namespace {

// Turns a find or replace format into four button hints. The font and paragraph parts are copied,
// stripped of the properties left to other buttons and put into words by DescribeFormatting; style
// and language are read straight from the format. An empty description or unset value selects a
// fixed sentence, otherwise WithName sets the words into a pattern.
std::string WithName(const char* pattern, const std::string& name) {
    std::string text = pattern;
    const size_t at = text.find("%s");
    // Plain text replacement of the first %s, not printf formatting: a percent sign in a style
    // name stays as it stands.
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

}  // namespace

TFindFormatHints FindFormatHints(const TFindFormat& format, bool replace, const TFormatNames& names,
                                 std::string (*languageName)(int32_t id)) {
    TFindFormatHints hints;
    TCharFormatRec chars = format.charFormat;
    // Cleared in the copy alone, because the language hint further down still reads it from the
    // format itself.
    chars[cpLanguage] = kUndefined;
    const std::string font = DescribeFormatting(&chars, nullptr, ", ", 0, names);
    if (font.empty())
        hints.font = replace ? "No font format specified to format found text with"
                             : "No font format specified to search for";
    else
        hints.font = WithName(replace ? "Format found text with %s" : "Search for %s", font);

    TParFormatRec par = format.parFormat;
    for (int property : {ppStyleIndex, ppAutoList, ppListLevel, ppInTable, ppCollapsed}) SetParPropUndefined(par, property);
    const std::string paragraph = DescribeFormatting(nullptr, &par, ", ", 0, names);
    if (paragraph.empty())
        hints.paragraph = replace ? "No paragraph format specified to format found text with"
                                  : "No paragraph format specified to search for";
    else
        hints.paragraph = WithName(replace ? "Format found text with %s" : "Search for %s", paragraph);

    if (format.styleName.empty())
        hints.style = replace ? "No style specified to apply to found text" : "No style specified to search for";
    else
        hints.style = WithName(replace ? "Apply \"%s\" style to found text" : "Search for \"%s\" style",
                               format.styleName);

    // Without a languageName function the id is shown as a number, so 1033 gives the text "1033"
    // between the quotes.
    const int32_t language = format.charFormat[cpLanguage];
    if (language == kUndefined)
        hints.language = replace ? "No language specified to mark found text with" : "No language specified to search for";
    else
        hints.language = WithName(replace ? "Mark found text with the \"%s\" language"
                                          : "Search for text marked with the \"%s\" language",
                                  languageName ? languageName(language) : std::to_string(language));
    return hints;
}
