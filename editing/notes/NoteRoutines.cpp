// The dispatcher's routines of the note codes.
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/notes/NoteCommands.h"
#include "editing/notes/NoteCommandsInternal.h"
#include "foundation/List.h"

namespace {

// Connects three note edits to the functions that carry them out. InstallNoteCommands registers a
// routine under the type of its argument record; when run, the routine hands the record's pointer
// on to the editing function. A null pointer makes the edit do nothing, and the routine still
// returns 0.
intptr_t NoteSeparatorRoutine(TDoc& doc, const TNoteSeparatorArgs& args) {
    if (args.separator) SetNoteSeparator(doc, *args.separator);
    return 0;
}

intptr_t InsertNoteRoutine(TDoc& doc, const TInsertNoteArgs& args) {
    if (args.options) InsertNote(doc, *args.options);
    return 0;
}

intptr_t ConvertNotesRoutine(TDoc& doc, const TConvertNotesArgs& args) {
    if (args.notes) ConvertNotes(doc, *args.notes);
    return 0;
}

}  // namespace

void InstallNoteCommands() {
    RegisterEditRoutine<TInsertNoteArgs, InsertNoteRoutine>();
    RegisterEditRoutine<TConvertNotesArgs, ConvertNotesRoutine>();
    RegisterEditRoutine<TNoteSeparatorArgs, NoteSeparatorRoutine>();
    InstallNoteLayoutStep();
}
