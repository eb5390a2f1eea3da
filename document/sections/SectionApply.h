// The choices of where section formatting applies ("Whole document" ... "Selected sections"), the kinds of
// section formatting, and the comparison of two column layouts.
#pragma once
#include <cstdint>

#include "document/DocPos.h"

class TDoc;

struct TSectionFormatRec;

// Apply-to choices; a choices list holds their names with the numbers as objects.
enum TApplyTo : uint8_t {
    atWholeDocument = 0,
    atThisPointForward = 1,
    atSelectedText = 2,
    atThisSection = 3,
    atSelectedSections = 4,
    kApplyToCount = 5,
    atFirstOffered = 255,  // a choice asking for the first one offered
};

// What TDoc::ApplySectionFormat applies.
enum TSectionFormatKind : uint8_t {
    sfkPageParams = 0,     // a TPageParamsRec
    sfkSectionFormat = 1,  // a TSectionFormatRec: columns and section settings
    sfkNoteOptions = 2,    // note settings and note reference formats, passed to the note commands
};

// "Whole document", "This point forward", ...; nil outside the choices.
const char* ApplyToChoiceName(int choice);

// True when the column count, the equal-widths value and the spacing are equal and, for columns of unequal
// width, every column's width and spacing.
bool SameColumnLayout(const TSectionFormatRec& a, const TSectionFormatRec& b);

// Where a section break asked for at pos goes: clamped into the main text; at a paragraph's end, the next
// paragraph's start (the last paragraph's mark for the last one).
TDocPosRec SectionBreakPlace(const TDoc& doc, TDocPosRec pos);
