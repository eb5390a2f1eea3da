// Tabs in line breaking: the stop a tab goes to, its width, and the pending centre, right and decimal tab whose
// text is shifted when the next tab, a mark or the line end resolves it (TLineBuilderRun::ResolvePendingTab).
#include "layout/lines/LineInternal.h"

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "foundation/Constants.h"

namespace line_internal {

// The stop is searched from just after the current x: at or after it when the tab follows text on the line, so
// text that ends exactly on a stop goes there; strictly after it at the line start or after another tab.
// On the first line of a hanging indent a tab left of the left indent goes to the indent, unless one of the
// paragraph's own stops lies there first. The resolved kind and leader are written into the tab's record, where
// the painter reads the leader.
void TLineBuilderRun::HandleTab(int32_t itemSize) {
    TMeasuringState& m = Measuring();
    ResolvePendingTab();
    ApplyFormatIfChanged();
    kern = 0;
    prevDisplayed = 0;
    const int32_t x = EndX();
    const int32_t t = DocUnitsToTwips(doc, x + 1);
    TTabManager& tabs = TabManager();
    const bool atOrAfter =
        line.CharCount > 0 && line.FirstChar + line.CharCount - 1 < par.GetCharCount() &&
        par.GetCharClass(line.FirstChar + line.CharCount - 1) != scTab;
    TTabStop stop = UnpackTabStop(FindNextTabStop(tabs.WorkingTable(), t, atOrAfter));
    const bool firstLine = line.FirstChar == 0 || par.OnlyBreaksBefore(line.FirstChar);
    if (firstLine && par.Format.FirstIndent < 0) {
        const int32_t left = par.Format.LeftIndent;
        if (t < left) {
            const TTabTable* own = par.Format.TabTable > 0 ? tabs.GetTable(par.Format.TabTable) : nullptr;
            if (left < stop.position || !own || !HasTabStopAt(*own, stop.position)) stop = {left, tkLeft, 0};
        }
    }
    if (labelPar || stop.kind < tkLeft || stop.kind > tkDecimal) stop.kind = tkLeft;
    const int32_t distance = TwipsToDocUnits(doc, stop.position) - x;

    uint8_t* record = const_cast<uint8_t*>(cursor.p + off);
    if (record[0] == 0 && record[1] == ckSpecialChar)
        record[3] = static_cast<uint8_t>(stop.kind + 16 * (stop.leader & 15));

    if (stop.kind == tkLeft) {
        AfterPlace(PlaceChar(scTab, distance, m.ascent, m.descent, m.ascent, itemSize), itemSize);
        return;
    }
    const TPlaceResult r = PlaceChar(scTab, 0, m.ascent, m.descent, m.ascent, itemSize);
    if (r == TPlaceResult::Placed) {
        tabPending = true;
        tabIndex = line.CharCount - 1;
        tabX = EndX();
        tabDistance = distance;
        tabKind = stop.kind;
    }
    AfterPlace(r, itemSize);
}

}  // namespace line_internal
