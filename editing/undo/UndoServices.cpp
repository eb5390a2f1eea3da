// The undo machinery's seams and their fallbacks.
#include "editing/undo/UndoServices.h"

#include "document/Doc.h"
#include "document/services/DocWatcher.h"
#include "document/paragraphs/ParServices.h"

// The entry is read once into a local, so the null test and the call use the same pointer.
void RestartSpellCheck(TDoc& doc) {
    if (const auto restart = Answers<TSpellcheckServices>().restart) restart(doc);
}

void RequestUIRefresh() {
    Tell(&TDocWatcher::InterfaceStale, false);
}

// Sends the same notice as RequestUIRefresh; only the flag differs, true here and false there.
void UpdateUINow() {
    Tell(&TDocWatcher::InterfaceStale, true);
}

// The null test short-circuits, so without an installed entry the answer is false.
bool InHyperlinkHistory(TDoc& doc, TField* field) {
    return Answers<TUndoServices>().inHyperlinkHistory && Answers<TUndoServices>().inHyperlinkHistory(doc, field);
}

void RefreshSectionViews(TDoc& doc) {
    Tell(&TDocWatcher::SectionsChanged, doc);
}
