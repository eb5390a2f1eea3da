// The undo machinery's seams and their fallbacks.
#include "editing/undo/UndoServices.h"

#include "document/Doc.h"
#include "document/DocServices.h"

namespace {
TUndoServices gServices;
}

TUndoServices SetUndoServices(const TUndoServices& services) {
    const TUndoServices previous = gServices;
    gServices = services;
    return previous;
}

const TUndoServices& UndoServices() {
    return gServices;
}

void RestartSpellCheck(TDoc& doc) {
    if (gServices.restartSpellCheck) gServices.restartSpellCheck(doc);
}

void RequestUIRefresh() {
    if (DocShellServices().requestUIUpdate) DocShellServices().requestUIUpdate();
}

void UpdateUINow() {
    if (gServices.updateUI) {
        gServices.updateUI();
    } else {
        RequestUIRefresh();
    }
}

bool InHyperlinkHistory(TDoc& doc, TField* field) {
    return gServices.inHyperlinkHistory && gServices.inHyperlinkHistory(doc, field);
}

void RefreshSectionViews(TDoc& doc) {
    if (gServices.refreshSectionViews) gServices.refreshSectionViews(doc);
}
