// What the undo records and the undo stack ask of code built above them or not built yet. A null entry is
// "not installed"; each entry's fallback is stated beside it.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;
class TList;
class TField;
class TShape;
class TCompoundFragment;
class TWideStringList;
struct TDocRangeRec;

struct TUndoServices {
    // End-of-command processing (TDoc.ProcessPostActions). Fallback: nothing.
    void (*processPostActions)(TDoc& doc) = nullptr;
    // The main window's progress is suppressed. Fallback: not suppressed.
    bool (*progressSuppressed)() = nullptr;
    // TDoc.UpdateFields of the updatable types in the field's range, unrecorded. Fallback: nothing.
    void (*updateFieldsOf)(TDoc& doc, TField* field) = nullptr;
    // TDoc.LiftSpanMarks / TDoc.RestoreSpanMarks (moving paragraphs with their marks). Fallback: nothing.
    void (*liftSpanMarks)(TDoc& doc, int32_t fromPar, int32_t toPar) = nullptr;
    void (*restoreSpanMarks)(TDoc& doc, int32_t fromPar, int32_t toPar) = nullptr;
    // The header/footer or note field edited in place, and its story range. Fallback: the document's edited
    // header or footer (EditedHeaderFooter), no note.
    TField* (*editedField)(TDoc& doc) = nullptr;
    // The hyperlink history holds the field (it must not be freed with a record). Fallback: false.
    bool (*inHyperlinkHistory)(TDoc& doc, TField* field) = nullptr;
    // Rebuilds a shape's colour picture (a horizontal line's). Fallback: nothing.
    void (*rebuildShapePicture)(TShape* shape) = nullptr;
};

// The answers with their fallbacks.
void RestartSpellCheck(TDoc& doc);
void RequestUIRefresh();
void UpdateUINow();
bool InHyperlinkHistory(TDoc& doc, TField* field);
void RefreshSectionViews(TDoc& doc);
