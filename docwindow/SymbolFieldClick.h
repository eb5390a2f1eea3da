// A double click on a SYMBOL field opens the symbols window on the field's font and character.
#pragma once

struct TDocPosRec;
struct TDocRangeRec;
class TDoc;
class TField;

// The SYMBOL field at the position that the symbols window may edit: not one inside a note reference or a note
// number. Its range is written.
TField* EditableSymbolFieldAt(const TDoc& doc, const TDocPosRec& pos, TDocRangeRec& range);
// The symbols window shown on the field's character in its font ("Symbol" when that font is not installed; a
// code below 256 of a symbol-charset font as its private-use character), the grid focused with the magnifier.
void ShowSymbolOfField(const TField& field);
