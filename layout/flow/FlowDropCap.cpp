// Drop caps: the paragraph's first line, built over the drop-cap letters alone, stands in a box of its own at
// the paragraph's left, and the paragraph's other lines flow around that box; the line's height goes into the
// drop-cap field's record.
#include <algorithm>

#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/numbers/Units.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/FlowInternal.h"

namespace {

constexpr int32_t kDropCapOverhang = 280;  // twips the box reaches left of its line's start

// A record shorter than 8 bytes is completed with the defaults for what it lacks.
void StoreHeight(TField* field, int32_t height) {
    if (!field) return;
    TDropCapRecord rec = DropCapRecordOf(field);
    rec.Height = height;
    SetDropCapRecord(*field, rec);
}

int32_t LineTextTwips(const TLine& line) {
    if (!line.Positions || line.CharCount < 0) return 0;
    const int32_t units = line.X(line.CharCount) - line.X(0);
    const TDoc* doc = line.Par ? line.Par->Doc : nullptr;
    return PixelsToTwips(DocUnitsToPixels(units, doc));
}

}  // namespace

namespace flow_internal {

bool SetUpDropCap(TBox& b, TPar& par, bool atTop, TExclusionScope& exclusions) {
    TDoc& doc = *b.Doc;
    TLine& line = *par.GetLine(0);
    const bool balancing = doc.View().BalancingColumns != 0;
    const int32_t needed = b.FlowY + line.Height;
    const int32_t room = b.Height() - b.Insets.top - b.Insets.bottom;
    if (needed > room) {
        int32_t granted = 0;
        const bool force = !balancing && (atTop || b.Kind == stHeadersFooters);
        if (!b.Parent || !b.Parent->GrowChild(&b, needed - room, granted, force)) return false;
    }
    TField* field = doc.GetDropCapField(par.Index);
    const TDropCapRecord rec = DropCapRecordOf(field);

    TBox* box = NewBox(bcBox, &b);
    box->Flags = bfLines | bfDropCap;
    box->Kind = stMain;
    const int32_t width = LineTextTwips(line) + rec.Distance + kDropCapOverhang;
    int32_t left = -kDropCapOverhang + par.Format.LeftIndent;
    if (rec.Position == dpInMargin) left = par.Format.LeftIndent - width;
    box->Bounds = TRect{left, b.FlowY, left + width, b.FlowY + line.Height};
    box->Insets.left = kDropCapOverhang;
    if (const TBox* flowBox = b.GetFlowBox()) {
        const int32_t x = flowBox->Insets.left + box->Bounds.left +
                          (doc.ViewMode == vmPageLayout ? kDropCapOverhang : 0);
        const TPoint32 at = b.TwipsPointToAncestor(TPoint32{x, 0}, flowBox);
        if (at.x < 0) {
            box->Bounds.left -= at.x;
            box->Bounds.right -= at.x;
        }
    }
    box->AddLine(&line);
    line.Top = 0;
    line.Flags |= lfFresh;
    StoreHeight(field, line.Height);
    b.Add(box);
    exclusions.Add(TRect{box->Bounds.left - b.Insets.left, box->Bounds.top - b.Insets.top,
                         box->Bounds.right - b.Insets.left, box->Bounds.bottom - b.Insets.top});
    return true;
}

void AddDropCapExclusions(TBox& b, TExclusionScope& exclusions) {
    for (int i = 0; i < b.ChildCount(); ++i) {
        const TBox* child = b.Child(i);
        if (!child->Is(bfDropCap)) continue;
        exclusions.Add(TRect{child->Bounds.left - b.Insets.left, child->Bounds.top - b.Insets.top,
                             child->Bounds.right - b.Insets.left, child->Bounds.bottom - b.Insets.top});
    }
}

}  // namespace flow_internal
