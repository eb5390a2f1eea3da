// The dispatcher's routines of the note codes.
#include "document/Doc.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "editing/notes/NoteCommands.h"
#include "editing/notes/NoteCommandsInternal.h"
#include "foundation/List.h"

namespace {

intptr_t NoteSeparatorRoutine(TDoc& doc, const TOperationArgs& args) {
    if (args.At(0)) SetNoteSeparator(doc, args.Byte(0));
    return 0;
}

intptr_t InsertNoteRoutine(TDoc& doc, const TOperationArgs& args) {
    if (const auto* options = args.Ref<const TInsertNote_Options>(0)) InsertNote(doc, *options);
    return 0;
}

intptr_t ConvertNotesRoutine(TDoc& doc, const TOperationArgs& args) {
    if (const auto* notes = args.Ref<const TList>(0)) ConvertNotes(doc, *notes);
    return 0;
}

}  // namespace

void InstallNoteCommands() {
    RegisterEditRoutine(eoInsertNote, InsertNoteRoutine);
    RegisterEditRoutine(eoConvertNotes, ConvertNotesRoutine);
    RegisterEditRoutine(eoNoteSeparator, NoteSeparatorRoutine);
    InstallNoteLayoutStep();
}
