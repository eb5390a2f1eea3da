// The special-symbol table of the find and replace patterns.
#include "document/words/FindSymbols.h"

#include "foundation/Constants.h"

namespace {

// Holds the pattern symbols in one constant table: one function hands it out whole, the other
// searches it by letter. Letters must stay unique, since the search stops at the first match, and
// case counts: 'l' is a line break while 'L' is any lowercase letter.
constexpr TFindSymbol kSymbols[] = {
    {'p', scParEnd, fbBoth, "&Paragraph End Mark"},
    {'l', scLineBreak, fbBoth, "&Line Break"},
    {'n', scColumnBreak, fbBoth, "Col&umn Break"},
    {'m', scPageBreak, fbBoth, "P&age Break"},
    {'b', scSectionBreak, fbFindWhat, "Section &Break"},
    {'t', scTab, fbBoth, "&Tab"},
    {'g', scAnchoredObject, fbFindWhat, "Pi&cture"},
    {'f', pcFootnoteMark, fbFindWhat, "&Footnote Mark"},
    {'e', pcEndnoteMark, fbFindWhat, "Endnote Mar&k"},
    {'w', pcWhiteSpace, fbFindWhat, "&White Space"},
    {'s', scNoBreakSpace, fbBoth, "Nonbreaking &Space"},
    {'~', scNoBreakHyphen, fbBoth, "Nonbreaking &Hyphen"},
    {'-', scOptionalHyphen, fbBoth, "Optio&nal Hyphen"},
    {'+', scEmDash, fbBoth, "Long &Dash"},
    {'=', scEnDash, fbBoth, "Sho&rt Dash"},
    {'^', pcCaret, fbBoth, "L&id Symbol"},
    {'?', pcAnyChar, fbFindWhat, "An&y Character"},
    {'#', pcAnyDigit, fbFindWhat, "Any Di&git"},
    {'$', pcAnyLetter, fbFindWhat, "Any L&etter"},
    {'U', pcAnyUpper, fbFindWhat, "Any Uppercase Letter"},
    {'L', pcAnyLower, fbFindWhat, "Any Lowercase Letter"},
    {'&', pcFoundText, fbReplaceWith, "Find What Text"},
    {'c', pcClipboard, fbReplaceWith, "Clipboard Contents"},
};

}  // namespace

// The span points at static data, so callers may keep it for the whole run.
std::span<const TFindSymbol> FindSymbols() {
    return kSymbols;
}

const TFindSymbol* FindSymbolOfLetter(wchar_t letter) {
    // The cast keeps a char from 128 up from turning negative before it meets the wide letter.
    for (const TFindSymbol& s : kSymbols)
        if (static_cast<unsigned char>(s.letter) == letter) return &s;
    return nullptr;
}
