// The phrase check: a word the spellchecker rejects alone may be part of a multi-word dictionary entry ("ad hoc"),
// found among the words around it.
#pragma once

#include "tools/spelling/Spellchecker.h"

class TDoc;
struct TSpellWord;

// Correct when some phrase of the word with up to MaxPhraseSpaces words before and after it (hyphenated parts
// at the phrase's ends may be left off) is a dictionary entry; misspelt otherwise.
TSpellResult CheckWordInContext(TDoc& doc, const TSpellWord& word, TSpellchecker& s);
