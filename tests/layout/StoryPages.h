// Pages built by hand as pagination builds them, for the layout tests and the layout benchmark.
#pragma once
#include <algorithm>
#include <cstdint>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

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

// What flowing the main story page by page did: pages added, lines built in all and on the busiest page.
struct TFlowTally {
    int pages = 0;
    int64_t linesBuilt = 0;
    int64_t mostOnAPage = 0;
    bool allPlaced = false;
};

// Flows the whole main story into hand-built pages of bodyHeight twips until it is placed (or maxPages).
inline TFlowTally FlowMainStoryIntoPages(TDoc& doc, int32_t bodyHeight, int maxPages = 5000) {
    TFlowTally tally;
    TDocRangeRec range{};
    const int32_t last = doc.GetStoryLastPar(stMain);
    SetDocRange(0, 0, last, doc.GetPar(last)->GetCharCount(), range);
    const int64_t before = AcquiredLineCount();
    while (!IsDocRangeEmpty(range) && tally.pages < maxPages) {
        TTestPage t = AddPage(doc, bodyHeight);
        ++tally.pages;
        const int64_t pageStart = AcquiredLineCount();
        const uint8_t result = t.story->LayoutRange(range);
        tally.mostOnAPage = std::max(tally.mostOnAPage, AcquiredLineCount() - pageStart);
        if (result & frNothing) break;
    }
    tally.linesBuilt = AcquiredLineCount() - before;
    tally.allPlaced = IsDocRangeEmpty(range);
    return tally;
}
