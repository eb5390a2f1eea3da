// Exchanging a section's format and page parameters.
#include "editing/undo/SectionLayoutRecord.h"

#include <utility>

#include "document/Doc.h"
#include "document/sections/Section.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoServices.h"

void TSectionLayoutOperation::Undo() {
    std::swap(Section->Format, Format);
    std::swap(Section->PageParams, PageParams);
    Doc->SetStateFlag(ufSectionIndexStale, true);
    Doc->SetStateFlag(ufSectionMetricsStale, true);
    // The stale flag is set before the rebuild, and the rebuild comes before FirstPar is read, so
    // the dirty mark does not start from where the section stood earlier.
    Doc->RebuildSectionIndex();
    Doc->MarkParDirty(Section->FirstPar);
    undo_internal::RebuildPageArrangement(*Doc);
    RefreshSectionViews(*Doc);
}
