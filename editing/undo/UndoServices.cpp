// The undo machinery's seams and their fallbacks.
#include "editing/undo/UndoServices.h"

#include "document/Doc.h"
#include "document/DocServices.h"

namespace {}

void RestartSpellCheck(TDoc& doc) {
    if (Answers<TUndoServices>().restartSpellCheck) Answers<TUndoServices>().restartSpellCheck(doc);
}

void RequestUIRefresh() {
    if (Answers<TDocShellServices>().requestUIUpdate) Answers<TDocShellServices>().requestUIUpdate();
}

void UpdateUINow() {
    if (Answers<TUndoServices>().updateUI) {
        Answers<TUndoServices>().updateUI();
    } else {
        RequestUIRefresh();
    }
}

bool InHyperlinkHistory(TDoc& doc, TField* field) {
    return Answers<TUndoServices>().inHyperlinkHistory && Answers<TUndoServices>().inHyperlinkHistory(doc, field);
}

void RefreshSectionViews(TDoc& doc) {
    if (Answers<TUndoServices>().refreshSectionViews) Answers<TUndoServices>().refreshSectionViews(doc);
}
