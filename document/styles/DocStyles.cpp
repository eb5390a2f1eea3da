// The document's style list and the questions other parts of the engine ask of it.
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"

void TStyleListDeleter::operator()(TStyleList* list) const {
    delete list;
}

TStyleList& TDoc::GetStyles() {
    if (!Styles) Styles.reset(new TStyleList(this));
    return *Styles;
}

bool TDoc::IsListUsedByStyle(const TAutoList* list) const {
    if (!list || !Styles || list->Handle() == kNoHandle) return false;
    const int32_t handle = static_cast<int32_t>(list->Handle());
    for (int i = 0; i < Styles->Count(); ++i)
        if (Styles->GetStyle(i)->ParFormat.AutoList == handle) return true;
    return false;
}
