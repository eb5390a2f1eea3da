// Walking a paragraph as typing would reach it, for the corrections of inserted text and of the document-wide
// run: the positions, the rules at each, and one rule run as its own step.
#pragma once
#include <cstdint>

#include "document/DocPos.h"

class TDoc;
class TOperation;

constexpr uint32_t kWalkWordRules = 0x1FF0F;  // 0 to 3 and 8 to 16

// The first-pass rules at p: the replacement alone at the start or after a separator (with the hyperlink rule
// after a web address), else kWalkWordRules.
uint32_t WalkWordRules(TDoc& doc, int32_t parIndex, int32_t p);
// After a separator the next character; in a word, web address or file path one past its end (its end when
// that is the paragraph's mark).
int32_t NextWalkPosition(TDoc& doc, int32_t parIndex, int32_t p);
// The end of the word, web address or file path at the offset; the offset itself when none stands there.
int32_t LinkOrWordEnd(TDoc& doc, int32_t parIndex, int32_t at);
int32_t LastParOffset(TDoc& doc, int32_t parIndex);
// The position of a character of a paragraph.
TDocPosRec DocPosAt(int32_t par, int32_t ch);
// Runs one rule at pos (moved by the rule as the text changes); the step it recorded, null when none.
TOperation* RunAutoCorrectStep(TDoc& doc, TDocPosRec& pos, int rule, bool quiet);
