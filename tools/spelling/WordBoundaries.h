// Where a word to spellcheck lies around a position: hyphens, apostrophes, full stops and quotation marks
// decide whether they belong to it (compounds, elision, abbreviations, initialisms, an ellipsis between two
// words), web addresses and file paths are taken whole, and a field cuts the word where it starts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "document/words/Words.h"

class TDoc;

// A word as the spellchecker takes it: its range, text (one unit per character; soft hyphens left out) and
// language.
struct TSpellWord {
    TWordRec word{};
    std::wstring text;
    int32_t language = 0;
    int32_t scanEnd = 0;   // where a walk over the text continues
    bool address = false;  // a web address or file path, never checked
};

// The word containing the position (its end included); false when there is none.
bool FindWordAt(TDoc& doc, const TDocPosRec& pos, TSpellWord& out);

// "U.S.A." and "a.b.c." alternate single characters with full stops (or hyphens) and end with a stop; "etc."
// does not.
bool IsInitialism(std::wstring_view text);

// Compound answers are kept until the dictionaries change; tests start afresh.
void ForgetCompoundAnswers();
