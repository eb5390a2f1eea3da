// Changing the document's properties as a command: the record swaps the user's part.
#include "editing/DocPropsCommand.h"

#include "document/Doc.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "editing/undo/DocPropsRecord.h"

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
