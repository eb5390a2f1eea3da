// The dispatcher's entries of the list commands: each reads its arguments and runs the TDoc method inside the
// operation the dispatcher opened.
#include "editing/lists/ListRoutines.h"

#include <cstdint>

#include "document/AutoList.h"
#include "document/Doc.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"

namespace {

intptr_t ApplyListRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.ApplyList(args.Ref<TAutoList>(0));
    return 0;
}

intptr_t RemoveListRoutine(TDoc& doc, const TOperationArgs&) {
    doc.RemoveList();
    return 0;
}

intptr_t DeleteListRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.DeleteList(args.Ref<TAutoList>(0));
    return 0;
}

intptr_t ApplyListCopyRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.ApplyListCopy(args.Ref<TAutoList>(0));
    return 0;
}

intptr_t ListNumbersToTextRoutine(TDoc& doc, const TOperationArgs& args) {
    doc.ListNumbersToText(args.Ref<TAutoList>(0));
    return 0;
}

// *A0 the grow byte; A1, when given, receives whether a size changed.
intptr_t FormatListLevelRoutine(TDoc& doc, const TOperationArgs& args) {
    bool changed = false;
    doc.FormatListLevel(args.Byte(0) != 0, changed, true);
    if (auto* result = args.Ref<uint8_t>(1)) *result = changed ? 1 : 0;
    return 0;
}

// A0 the document's list, A1 the new definition (the caller keeps it).
intptr_t ChangeListRoutine(TDoc& doc, const TOperationArgs& args) {
    const auto* definition = args.Ref<const TAutoList>(1);
    if (definition) doc.ChangeList(args.Ref<TAutoList>(0), *definition);
    return 0;
}

}  // namespace

void InstallListRoutines() {
    RegisterEditRoutine(eoApplyList, ApplyListRoutine);
    RegisterEditRoutine(eoRemoveList, RemoveListRoutine);
    RegisterEditRoutine(eoDeleteList, DeleteListRoutine);
    RegisterEditRoutine(eoApplyListCopy, ApplyListCopyRoutine);
    RegisterEditRoutine(eoListNumbersToText, ListNumbersToTextRoutine);
    RegisterEditRoutine(eoFormatListLevel, FormatListLevelRoutine);
    RegisterEditRoutine(eoChangeList, ChangeListRoutine);
}
