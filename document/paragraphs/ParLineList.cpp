// A paragraph's laid-out lines as records: the list, its queries and dropping it. The layout engine builds
// them (layout/lines/ParLines.cpp); the model only lets them go when its content changes or it is freed.
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/List.h"

int TPar::GetLineCount() const {
    return Lines ? Lines->Count() : 0;
}

TLine* TPar::GetLine(int i) const {
    return static_cast<TLine*>((*Lines)[i]);
}

void TPar::ReleaseLines() {
    if (!Lines) return;
    for (int i = 0; i < Lines->Count(); ++i) ReleaseLine(GetLine(i));
    Lines->SetCount(0);
}

// The content stays: no change of the document.
void TPar::DropLayout() {
    ReleaseLines();
    Flags &= static_cast<uint16_t>(~(pfLaidOut | pfNormalized));
}
