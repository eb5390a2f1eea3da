// The word at the caret as the spelling menu and the spelling commands see it: its range, text and language,
// whether it is misspelt or doubled or has no spellchecker, and the suggestions for it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/spelling/WordBoundaries.h"

class TDoc;
class TSpellchecker;

struct TCaretWord {
    TSpellWord word;  // length 0: no word at the caret
    TSpellchecker* spellchecker = nullptr;
    std::wstring doubledText;  // the two words and the spaces between them, for a doubled word
    bool misspelt = false, doubled = false, noSpellchecker = false;
    std::vector<std::string> suggestions;  // in the spellchecker's code page
};

// The last word examined.
const TCaretWord& CaretWord();
// The last word examined is dropped (its spellchecker was freed).
void ForgetCaretWord();
// Examines the word at the document's caret (or the word the caret stands just after, past separators).
// Without suggestions for callers that only act on the word (asking Hunspell for them takes tens of ms).
const TCaretWord& CheckWordAtCaret(TDoc& doc, bool withSuggestions = true);
// The word at the caret is misspelt (no suggestions made, the examined word left as it is).
bool IsWordAtCaretMisspelt(TDoc& doc);
