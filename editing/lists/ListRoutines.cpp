// The dispatcher's entries of the list commands: each reads its arguments and runs the TDoc method inside the
// operation the dispatcher opened.
#include "editing/lists/ListRoutines.h"

#include <cstdint>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"

namespace {

// Adapts the list methods of TDoc to the one signature the dispatcher's table takes: a document
// and an argument record in, an intptr_t out. The routines return 0 whether or not the document
// changed, so a result can reach the caller only through a pointer in the record, as
// FormatListLevelRoutine does.
intptr_t ApplyListRoutine(TDoc& doc, const TApplyListArgs& args) {
    doc.ApplyList(args.list);
    return 0;
}

intptr_t RemoveListRoutine(TDoc& doc, const TOperationArgs&) {
    doc.RemoveList();
    return 0;
}

intptr_t DeleteListRoutine(TDoc& doc, const TDeleteListArgs& args) {
    doc.DeleteList(args.list);
    return 0;
}

intptr_t ApplyListCopyRoutine(TDoc& doc, const TApplyListCopyArgs& args) {
    doc.ApplyListCopy(args.list);
    return 0;
}

intptr_t ListNumbersToTextRoutine(TDoc& doc, const TListNumbersToTextArgs& args) {
    doc.ListNumbersToText(args.list);
    return 0;
}

intptr_t FormatListLevelRoutine(TDoc& doc, const TFormatListLevelArgs& args) {
    bool changed = false;
    doc.FormatListLevel(args.grow != 0, changed, true);
    // The method reports into a local bool, which is stored as 1 or 0 only when the caller
    // supplied a place for it; a null pointer means the answer is not wanted.
    if (args.changed) *args.changed = changed ? 1 : 0;
    return 0;
}

// The caller keeps the new definition.
intptr_t ChangeListRoutine(TDoc& doc, const TChangeListArgs& args) {
    // The method takes a reference, so a null definition must stop here; the command then does
    // nothing and still returns 0.
    if (args.definition) doc.ChangeList(args.list, *args.definition);
    return 0;
}

}  // namespace

void InstallListRoutines() {
    RegisterEditRoutine<TApplyListArgs, ApplyListRoutine>();
    // This routine ignores its arguments and has no record type of its own, so the registration
    // names the code eoRemoveList where the others name their record type.
    RegisterEditRoutine(eoRemoveList, RemoveListRoutine);
    RegisterEditRoutine<TDeleteListArgs, DeleteListRoutine>();
    RegisterEditRoutine<TApplyListCopyArgs, ApplyListCopyRoutine>();
    RegisterEditRoutine<TListNumbersToTextArgs, ListNumbersToTextRoutine>();
    RegisterEditRoutine<TFormatListLevelArgs, FormatListLevelRoutine>();
    RegisterEditRoutine<TChangeListArgs, ChangeListRoutine>();
}
