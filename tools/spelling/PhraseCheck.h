// The phrase check: a word the spellchecker rejects alone may be part of a multi-word dictionary entry ("ad hoc"),
// found among the words around it.
#pragma once

#include <string>
#include <vector>

#include "tools/spelling/Spellchecker.h"

class TDoc;
struct TSpellWord;

// Correct when some phrase of the word with up to MaxPhraseSpaces words before and after it (hyphenated parts
// at the phrase's ends may be left off; in English also without a final clitic) is a dictionary entry, or when
// the word is an English "s" or "es" in parentheses that makes a word of the one before them ("book(s)");
// misspelt otherwise. A wrong suffix in parentheses gets the other as the only suggestion when that one fits.
TSpellResult CheckWordInContext(TDoc& doc, const TSpellWord& word, TSpellchecker& s,
                                std::vector<std::string>* suggestions = nullptr);
