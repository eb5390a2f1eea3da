// Pages built by hand as pagination builds them, for the layout tests and the layout benchmark.
#pragma once
#include <cstdint>

#include "document/Doc.h"
#include "layout/Box.h"
#include "layout/DocView.h"

// A page as pagination builds it: a column set below the top margin with one column box of the text width
// and its main story box. The body holds bodyHeight twips.
struct TTestPage {
    TPage* page;
    TBox* columnSet;
    TBox* column;
    TBox* story;
};

constexpr int32_t kPageWidth = 12240, kMargin = 1440;

inline TTestPage AddPage(TDoc& doc, int32_t bodyHeight) {
    TPage* page = NewPage(&doc);
    page->PageIndex = doc.View().Pages.Count();
    page->Section = doc.GetSectionOfPar(0);
    page->Bounds = TRect{0, 0, kPageWidth, bodyHeight + 2 * kMargin};
    page->Insets.top = page->Insets.bottom = kMargin;
    page->NextFootnoteNumber = page->NextEndnoteNumber = 1;
    doc.View().Pages.Add(page);
    TBox* set = NewBox(bcBox, page);
    set->Flags = bfColumnSet;
    set->Bounds = TRect{0, kMargin, kPageWidth, kMargin};
    page->Add(set);
    TBox* column = NewBox(bcBox, set);
    column->Flags = bfColumn;
    column->Bounds = TRect{0, 0, kPageWidth, 0};
    column->Insets.left = column->Insets.right = kMargin;
    set->Add(column);
    return TTestPage{page, set, column, column->GetStoryBox(stMain)};
}
