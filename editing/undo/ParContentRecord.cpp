// The paragraph's layout goes and pagination takes it up from its page, rather than laying it out at once: a
// case change may touch every paragraph of a long document.
#include "editing/undo/ParContentRecord.h"

#include "document/Doc.h"
#include "document/paragraphs/Par.h"

void TSwapParContentOperation::Undo() {
    TPar* par = Doc->GetPar(ParIndex);
    TMemory current;
    current.Assign(par->Content);
    par->Content.Assign(Content);
    Content.Assign(current);
    par->RebuildClasses();
    // The dirty marking finds the paragraph's page through its lines: it goes before the lines do.
    Doc->MarkParDirty(ParIndex);
    undo_internal::ResetParLayout(*Doc, ParIndex);
}
