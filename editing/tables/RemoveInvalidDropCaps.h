// The rule that takes away drop caps an edit has invalidated.
#pragma once
#include <cstdint>

class TDoc;

// Every drop-cap field with a mark in the paragraph is removed (recorded) when it spans paragraphs, does not
// start the paragraph, takes the paragraph's whole text, stands outside the main text or in a table, holds a
// break, an object or another special character (codes up to 8, and 10 to 13), or follows another drop cap of the
// same paragraph in the field list. The post actions stay as they were.
void RemoveInvalidDropCaps(TDoc& doc, int32_t parIndex);
