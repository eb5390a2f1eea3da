// Field marks put in and taken out as recorded steps of the open operation: single marks, whole fields, the
// marks of a range around its deletion, and locked ranges.
#pragma once
#include <cstdint>
#include <string>

#include "document/DocPos.h"
#include "foundation/Seam.h"

class TDoc;
class TField;
class TList;

// A new mark's place among the marks already standing at its character: kMarkOrderFirst (before all of them),
// kMarkOrderLast (after all of them), or a count of marks to pass.
using TFieldMarkOrder = int32_t;

// Records and performs one mark's insertion or removal; false (nothing done) for a position outside the document.
bool InsDelFieldMark(TDoc& doc, TField* field, int32_t parIndex, int32_t charIndex, TFieldMarkOrder order,
                     bool remove, bool isEnd);
// Records and performs the insertion of both marks, the start before and the end after the marks standing there.
bool InsertFieldMarks(TDoc& doc, TField* field, const TDocPosRec& start, const TDocPosRec& end);
// Records and performs the removal of both marks of any field, taking a drawing object's anchor's shape along;
// the post actions get the caret and the unchanged selection. Nothing for a field without a start mark.
void RemoveFieldRecorded(TDoc& doc, TField* field);
// Every field of the list, last first.
void RemoveFields(TDoc& doc, const TList& fields);
// The bookmark of that name; false when there is none.
bool DeleteBookmark(TDoc& doc, const std::string& name);

// The bracket around a deletion: Collect lifts the marks of the range that must outlive it (recording the
// removal of the fields lying wholly inside), Restore puts them back after the text is gone, at position when
// they stood at the range's start, else at second. Brackets nest.
void CollectRangeMarks(TDoc& doc, const TDocPosRec& start, const TDocPosRec& end, bool insertion);
void RestoreRangeMarks(TDoc& doc, const TDocPosRec& position, const TDocPosRec& second);

// With a list, removes its locked-range fields; without one, makes each selected range (that is not one
// already) a locked range.
void LockSelection(TDoc& doc, const TList* fields);

// What the bracket asks of the note commands. A null entry is "not installed".
struct TFieldMarkServices {
    // TDoc.FixNoteOrder: the note stories put back into the order of their reference marks. Fallback: nothing.
    void (*fixNoteOrder)(TDoc& doc) = nullptr;
};

// Installs the bracket as the undo machinery's lifting of marks around paragraph moves.
void InstallFieldMarkServices();

// Registers the routines of the dispatcher's codes 29 (delete a bookmark by name: A0 -> std::string), 42 (remove
// fields: A0 -> TList of TField, from the last) and 81 (lock or unlock: A0 -> TList of locked-range fields, or
// nil to lock the selection).
void RegisterFieldMarkRoutines();
