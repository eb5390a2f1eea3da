// Changing the document's properties, recorded.
#include "editing/undo/DocPropsRecord.h"

#include <utility>

#include "document/Doc.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "editing/undo/UndoFlags.h"

void TChangeDocPropsOperation::Undo() {
    const TAutoDocProps kept = Doc->DocProps.Auto;
    std::swap(Props, Doc->DocProps);
    Doc->DocProps.Auto = kept;
    Doc->SetStateFlag(ufChangedInOperation, true);
}

void TDoc::ChangeDocProps(const TDocProps& props) {
    auto* record = new TChangeDocPropsOperation(this);
    record->Props = props;
    record->Execute();
}

namespace {

intptr_t DocPropertiesRoutine(TDoc& doc, const TOperationArgs& args) {
    if (const auto* props = args.Ref<const TDocProps>(0)) doc.ChangeDocProps(*props);
    return 0;
}

}  // namespace

void InstallDocPropsCommand() {
    RegisterEditRoutine(eoDocProperties, DocPropertiesRoutine);
}
