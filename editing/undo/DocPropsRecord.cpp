// Changing the document's properties, recorded.
#include "editing/undo/DocPropsRecord.h"

#include <utility>

#include "document/Doc.h"
#include "editing/undo/UndoFlags.h"

void TChangeDocPropsOperation::Undo() {
    // The swap exchanges the whole structure, so Auto is saved first and put back into the
    // document afterwards.
    const TAutoDocProps kept = Doc->DocProps.Auto;
    std::swap(Props, Doc->DocProps);
    Doc->DocProps.Auto = kept;
    Doc->SetStateFlag(ufChangedInOperation, true);
}
