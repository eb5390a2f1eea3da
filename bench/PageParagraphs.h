// Finding, in a laid-out benchmark document, a paragraph whose lines all stand on one page.
#pragma once
#include <cstdint>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/StoryPages.h"

namespace docbench {

// The first paragraph of several lines, not kept with the next, that lies wholly on the page; nil when none does.
inline TPar* ParWhollyOnPage(TDoc& doc, int32_t pageIndex) {
    const TPage* page = doc.GetPage(pageIndex);
    if (!page) return nullptr;
    TList* lines = page->CollectLines(StorySetOf(stMain));
    TPar* target = nullptr;
    for (int i = 0; i < lines->Count() && !target; ++i) {
        TPar* par = static_cast<TLine*>((*lines)[i])->Par;
        bool allHere = par->GetLineCount() > 1;
        for (int k = 0; k < par->GetLineCount() && allHere; ++k)
            allHere = par->GetLine(k)->Box && par->GetLine(k)->Box->Page == page;
        if (allHere && !par->Format.KeepWithNext) target = par;
    }
    delete lines;
    return target;
}

}  // namespace docbench
