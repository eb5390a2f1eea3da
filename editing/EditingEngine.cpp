// Installs the undo machinery's answers: dirty-paragraph marking for the layout's relayout, the undo list's
// operation numbers as the change stamps of word frequencies, and end-of-command processing after undo and redo.
#include "editing/paste/Paste.h"
#include "editing/EditingEngine.h"

#include "document/Doc.h"
#include "document/statistics/WordFrequencies.h"
#include "editing/DocPropsCommand.h"
#include "editing/EditPrimitives.h"
#include "editing/FieldMarkEditing.h"
#include "editing/autocorrect/AutoCorrectRules.h"
#include "editing/commands/EditCommands.h"
#include "editing/fields/FieldCommands.h"
#include "editing/fields/TocIndexCommands.h"
#include "editing/format/FormatCommands.h"
#include "editing/format/StyleCommands.h"
#include "editing/headers/HeaderFooterEditing.h"
#include "editing/lists/ListRoutines.h"
#include "editing/sections/SectionCommands.h"
#include "editing/shapes/ShapeCommands.h"
#include "editing/tables/TableCommands.h"
#include "editing/tables/TableStructure.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/UndoServices.h"
#include "layout/LayoutEngine.h"
#include "layout/pagination/Pagination.h"

namespace {

// Stays false until InitEditingEngine has run to its end, so a start-up that throws midway begins
// again from the top on the next call.
bool gEditingReady = false;

void MarkDirty(TDoc& doc, int32_t parIndex) {
    doc.MarkParDirty(parIndex);
}

// Both sequence numbers are narrowed to the 32 bits that the word-frequency services take.
void UndoStamps(TDoc& doc, int32_t& newest, int32_t& next) {
    newest = static_cast<int32_t>(doc.GetLastOperationSeq());
    next = static_cast<int32_t>(doc.GetNextOperationSeq());
}

// Undo and redo end as every command does.
void ProcessPostActions(TDoc& doc) {
    // ExecuteOperation calls this member itself before it commits, so the hook is only for the
    // undo services.
    doc.ProcessPostActions();
}

}  // namespace

void InitEditingEngine() {
    if (gEditingReady) return;
    InitLayoutEngine();
    // The service table is read, changed in one entry and installed whole, which keeps the entries
    // already filled in; the tables below are handled the same way.
    TViewServices view = Answers<TViewServices>();
    view.markParDirty = MarkDirty;
    Install<TViewServices>(view);
    TWordFrequencyServices words = Answers<TWordFrequencyServices>();
    words.undoStamps = UndoStamps;
    Install<TWordFrequencyServices>(words);
    InstallFieldMarkServices();
    RegisterFieldMarkRoutines();
    InstallListRoutines();
    // Adds fixNoteOrder to the field-mark services as they stand installed, so it stays after
    // InstallFieldMarkServices.
    InstallEditPrimitives();
    // If two modules register a routine for the same code, the later call wins, so reordering
    // these calls can change which one runs.
    InstallTextCommands();
    InstallParagraphCommands();
    InstallFormatCommands();
    InstallStyleCommands();
    InstallDocPropsCommand();
    InstallShapeCommands();
    InstallHeaderFooterEditing();
    InstallSectionCommands();
    InstallFieldCommands();
    InstallTableCommands();
    InstallTocAndIndexCommands();
    InstallTableStructureCommands();
    InstallEditCommands();
    InstallPaste();
    InstallAutoCorrectRules();
    TUndoServices undo = Answers<TUndoServices>();
    undo.processPostActions = ProcessPostActions;
    Install<TUndoServices>(undo);
    gEditingReady = true;
}
