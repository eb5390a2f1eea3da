// Field updates before output: what a page shows on paper must match the pages as they are laid out now.
#include "print/PrintFields.h"

#include "document/Doc.h"
#include "editing/fields/FieldUpdate.h"

void UpdateFieldsForOutput(TDoc& doc, bool mainText) {
    if (mainText) {
        TDocRangeRec range;
        doc.GetMainTextRange(range);
        UpdateFieldsInRange(doc, nullptr, &range);
    }
    AutoUpdateFields(doc, true);
}
