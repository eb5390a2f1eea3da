// AutoCorrect plugged into the typing roads. The document window asks after the character went in, with the caret
// after it; the operation takes the place the character was typed at.
#include "app/AutocorrectSeams.h"

#include "commands/procedures/Procedures.h"
#include "docwindow/DocWindowServices.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/settings/Options.h"

namespace {

uint32_t AutocorrectFlagsOption() {
    return Options().misc.autocorrectFlags;
}

bool AutoCorrectTypedAtCaret(TDoc& doc, uint8_t ch, const TDocPosRec& caret) {
    if (caret.CharIndex <= 0) return false;
    TDocPosRec typedAt = caret;
    --typedAt.CharIndex;
    const int32_t index = doc.UndoHistory().Index();
    TOperation* const newest = doc.UndoHistory().Newest();
    RunOperation(doc, TAutoCorrectTypedArgs{.ch = ch, .pos = &typedAt});
    return doc.UndoHistory().Index() != index || doc.UndoHistory().Newest() != newest;
}

}  // namespace

void InstallAutocorrectSeams() {
    TProcedureServices procedures = Answers<TProcedureServices>();
    procedures.autocorrectFlags = AutocorrectFlagsOption;
    Install<TProcedureServices>(procedures);
    TDocWindowServices window = Answers<TDocWindowServices>();
    window.autoCorrectTyped = AutoCorrectTypedAtCaret;
    Install<TDocWindowServices>(window);
}

void RemoveAutocorrectSeams() {
    TDocWindowServices window = Answers<TDocWindowServices>();
    window.autoCorrectTyped = nullptr;
    Install<TDocWindowServices>(window);
    TProcedureServices procedures = Answers<TProcedureServices>();
    procedures.autocorrectFlags = nullptr;
    Install<TProcedureServices>(procedures);
}
