// The text bytes before a paragraph stream's first record: there a character's offset is its index and its format
// the paragraph's default, so a long line of plain text answers both without a walk from its start.
#pragma once
#include <cstdint>

class TPar;

// Known only for a normalised paragraph (normalisation follows every change of the content); 0 otherwise.
int32_t LeadingTextBytes(const TPar& par);
// Normalisation of the paragraph drops what was known of it.
void ForgetLeadingText(const TPar* par);
