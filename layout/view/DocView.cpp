// The layout engine's record of a document's view: made on the document's first use, freed with it.
#include "layout/view/DocView.h"

#include <memory>

#include "layout/paint/Painting.h"
#include "layout/view/ViewFeatures.h"

// The document frees its view before its paragraphs: the pages' boxes still list the paragraphs' lines. A box
// that goes here finds no record (MadeDocView) and so leaves CurrentTableBox alone, which goes with it.
TDocView::~TDocView() {
    ReleaseViewFeatures(*this);
    for (int i = Pages.Count() - 1; i >= 0; --i) delete static_cast<TObject*>(Pages[i]);
    Pages.Clear();
    FreePaintRegions(*this);
}

// Made on demand rather than by the document, which cannot name layout; a const document makes it too, as
// asking a fresh view any question gives the answers of an empty one.
TDocView& MakeDocView(const TDoc& doc) {
    auto view = std::make_unique<TDocView>();
    TDocView& made = *view;
    doc.ViewState = std::move(view);
    return made;
}
