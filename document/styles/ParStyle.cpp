// The paragraph's style.
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/styles/StyleList.h"

// StyleIndex comes from files and undo records: an undefined or stale index gives no style rather than
// another list's memory.
TStyle* TPar::GetStyle() const {
    if (!Doc || !Doc->Styles) return nullptr;
    return Doc->Styles->StyleAt(Format.StyleIndex);
}
