// The "Apply to" list of the page-settings and columns dialogs, and the one undoable step that applies a page
// or column record to the part of the document chosen there (the orientation switch uses it too).
#pragma once
#include <cstdint>

class TComboBox;
class TDoc;

// The document's choices for the kind (TSectionFormatKind), the proposed one selected (the first when it is
// not offered).
void FillApplyToList(TDoc& doc, uint8_t kind, TComboBox& list, uint8_t proposed);
// The TApplyTo code of the selected item; atWholeDocument when none is.
uint8_t ChosenApplyTo(TComboBox& list);
// Applies a TPageParamsRec (sfkPageParams) or a TSectionFormatRec (sfkSectionFormat) to the sections of the
// choice as one edit operation.
void ApplySectionRecord(TDoc& doc, uint8_t choice, uint8_t kind, const void* record);
