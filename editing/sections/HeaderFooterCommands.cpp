// Replacing a section's header/footer anchors and providing the header and footer styles.
#include "editing/sections/HeaderFooterCommands.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/Section.h"
#include "document/TabTable.h"
#include "document/styles/Style.h"
#include "editing/sections/BuiltInStyleImport.h"
#include "editing/undo/SectionRecords.h"
#include "foundation/List.h"

void SetSectionHeaders(TDoc& doc, TSection* section, TField* const anchors[6]) {
    if (!section) return;
    auto* record = new TChangeSectHeadersOperation(&doc);
    record->Section = section;
    std::copy(anchors, anchors + kHeaderFooterSlots, record->Anchors);
    record->Execute();
}

namespace {

// Tab stops for a header or footer line: centred text in the middle, right-aligned text at the right margin.
void AddHeaderFooterTabs(TDoc& doc, TStyle& style) {
    int32_t width = 0;
    if (doc.Sections.Count() > 0) {
        const TPageParamsRec& page = static_cast<const TSection*>(doc.Sections[0])->PageParams;
        width = std::max(page.PageWidth - page.LeftMargin - page.RightMargin, 0);
    }
    TList stops;
    AddTabStop(stops, PackTabStop(width / 2, tkCenter, 0));
    AddTabStop(stops, PackTabStop(width, tkRight, 0));
    style.ParFormat.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(stops));
}

}  // namespace

void EnsureHeaderFooterStyles(TDoc& doc) {
    for (int32_t id : {bsHeader, bsFooter}) EnsureBuiltInStyle(doc, id, AddHeaderFooterTabs);
}

void ToggleSameAsPrevious(TDoc&) {}
