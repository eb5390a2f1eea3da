// TPersistent.
#include "foundation/runtime/Persistent.h"

// Assign hands the copying to the source, whose default CopyInto copies nothing.
void TPersistent::CopyInto(TPersistent*) {}

void TPersistent::DeclareStoredData(TStoredDataReader&) {}

void TPersistent::Assign(TPersistent* source) {
    if (source) source->CopyInto(this);
}
