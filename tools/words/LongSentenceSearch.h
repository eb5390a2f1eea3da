// The search for sentences of too many words (the overused-words tool's Overlong Sentences page).
#pragma once
#include <cstdint>
#include <string>

class TDoc;

extern const char* const kNoLongSentencesMessage;

// Selects the next (or previous) sentence of at least sentSize words; the word count, 0 when none was found.
int32_t FindLongSentence(TDoc& doc, bool next, int32_t sentSize);
// "Words in sentence: %d".
std::string SentenceWordsText(int32_t words);
