// The mouse's seam with its fallbacks, the menu groups' layout, the drag threshold, and the answers the window
// gives the document about its gestures.
#include <windows.h>

#include <cstdlib>

#include "document/Doc.h"
#include "document/statistics/DocStatistics.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "document/fields/Field.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "layout/pagination/Pagination.h"

namespace {

// Entry i names the group held in bit i of the mask that MenuGroupLayout reads, so the order here
// must follow the bit order.
const char* const kMenuGroupNames[kMenuGroupCount] = {
    "CLIPBRD", "TXTFMT",      "PIC",   "HR",    "FIELD", "HLINK", "TOC",     "FOOTNOTE",
    "ENDNOTE", "FOOTENDNOTE", "BLIST", "NLIST", "TABLE", "INDEX", "HEADING", "DROPCAP",
};

}  // namespace

// The tool comes from the installed answer, with dmtNormal when none is set.
uint8_t CurrentMouseTool() {
    return Answers<TDocMouseServices>().mouseTool ? Answers<TDocMouseServices>().mouseTool()
                                                  : static_cast<uint8_t>(dmtNormal);
}

uint32_t EditOptionFlags() {
    return Options().optionFlags;
}

const char* MenuGroupName(int index) {
    return index >= 0 && index < kMenuGroupCount ? kMenuGroupNames[index] : "";
}

// Returns the group names in bit order, with an empty string wherever a separator belongs. Mask
// 0x0005 gives "CLIPBRD", "", "PIC".
std::vector<std::string> MenuGroupLayout(uint16_t groups) {
    std::vector<std::string> layout;
    for (int i = 0; i < kMenuGroupCount; ++i) {
        const uint16_t bit = static_cast<uint16_t>(1u << i);
        if (!(groups & bit)) continue;
        // A hyperlink group directly joins the field group, and a contents group joins either of
        // them, so no separator is put in between.
        const bool joinsField = bit == mgHyperlink && (groups & mgField);
        const bool joinsLink = bit == mgContents && (groups & (mgField | mgHyperlink));
        if (!layout.empty() && !joinsField && !joinsLink) layout.emplace_back();
        layout.emplace_back(kMenuGroupNames[i]);
    }
    return layout;
}

// Integer division rounds down: 96 dpi gives 2 pixels, 120 gives 2 and 144 gives 3.
int32_t TextDragThresholdForDpi(int dpi) {
    return 2 * dpi / 96;
}

// The value is worked out on the first call and then kept for the rest of the run.
int32_t TextDragThreshold() {
    static const int32_t threshold = TextDragThresholdForDpi(ScreenDpi());
    return threshold;
}

// Travel along either axis alone is enough; the diagonal distance is not measured.
bool MovedByThreshold(const TPoint32& from, const TPoint32& to) {
    const int32_t t = TextDragThreshold();
    return std::abs(to.x - from.x) >= t || std::abs(to.y - from.y) >= t;
}

bool HasTextPos(const TDocHitTestRec& r) {
    return r.Pos.ParIndex != kNoHitPar;
}

bool OnLinkField(const TDocHitTestRec& r) {
    return r.Hyperlink || (r.Field && FieldHasHyperlinkSwitch(*r.Field));
}

// The anchor is copied from CaretPos after the caret is set, not from pos, so both ends agree on
// the position the document holds.
void PlaceCaret(TDoc& doc, const TDocPosRec& pos) {
    doc.SetCaretPos(pos, cpfClearSelection);
    doc.SelAnchor = doc.CaretPos;
}
