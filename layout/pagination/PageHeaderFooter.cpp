// A page's header or footer laid out again after it was edited in place, and the anchor mark of the selected
// shape.
#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"

namespace {

constexpr int32_t kMarkInset = kAnchorMarkWidth / 3;  // how close the mark may come to the page's left edge

bool HeaderFooterRange(TDoc& doc, TField* field, int32_t pageIndex, TDocRangeRec& range) {
    if (Answers<TFlowServices>().updateHeaderFooterFields)
        return Answers<TFlowServices>().updateHeaderFooterFields(doc, field, pageIndex, range);
    return view_internal::FieldRange(doc, field, range);
}

// The paragraph whose anchor the mark shows: the dragged shape's, else that of every selected shape when the
// first one is on this page; -1 when none.
int32_t AnchoredParagraph(const TPage& page, TDoc& doc) {
    if (doc.ShapeDrag.State & 0xA) return doc.ShapeDrag.AnchorPage == page.PageIndex ? doc.ShapeDrag.AnchorPar : -1;
    const auto* firstShape = dynamic_cast<const TShape*>(static_cast<TObject*>(doc.SelectedShapes[0]));
    if (!firstShape || !page.Shapes.Contains(const_cast<TShape*>(firstShape)) || !firstShape->AnchorPar) return -1;
    const TPar* par = firstShape->AnchorPar;
    for (int i = 1; i < doc.SelectedShapes.Count(); ++i) {
        const auto* shape = dynamic_cast<const TShape*>(static_cast<TObject*>(doc.SelectedShapes[i]));
        if (!shape || shape->AnchorPar != par) return -1;
    }
    return par->Index;
}

}  // namespace

void TPage::ClearEditedHeaderFooterBox() {
    if (!Doc || !Doc->EditedHeaderFooter) return;
    if (Doc->EditedHeaderFooter == HeaderField && HeaderBox) ReleaseChildBoxes(HeaderBox);
    if (Doc->EditedHeaderFooter == FooterField && FooterBox) ReleaseChildBoxes(FooterBox);
}

void TPage::LayoutHeaderFooter(TField* field) {
    if (!Doc || !field) return;
    TDoc& doc = *Doc;
    // Only the target box is laid out anew: the header edited in place keeps its layout while the page's footer
    // is laid out for a paint, and the other way round.
    TDocRangeRec range{};
    if (!HeaderFooterRange(doc, field, PageIndex, range)) return;
    TBox* target = field == HeaderField ? HeaderBox : (field == FooterField ? FooterBox : nullptr);
    if (!target) return;
    ReleaseChildBoxes(target);  // laid out from scratch, whoever asked
    if (doc.HasFloatingShapes()) {
        TPooledList aside;
        aside->Assign(Shapes);
        Shapes.Clear();
        PushCheckpoint();
        TDocRangeRec r = range;
        uint8_t result = target->LayoutRange(r);
        // Each restart places at least one more shape, so the shapes of the document bound the retries.
        for (int tries = 0; (result & frRestart) && tries <= doc.Shapes.Count(); ++tries) {
            RestoreCheckpointKeepingShapes();
            r = range;
            result = target->LayoutRange(r);
        }
        DropCheckpoint();
        ShapesToPageCoords();
        Shapes.Assign(*aside);
    } else {
        TDocRangeRec r = range;
        target->LayoutRange(r);
    }
    if (target->Is(bfFooter))
        target->StackChildrenFromBottom(true);
    else
        target->StackChildren();
    target->UpdateViewRects();
}

bool TPage::CalcAnchorMarkRect() {
    if (!Doc || Doc->SelectedShapes.Count() == 0) return false;
    TDoc& doc = *Doc;
    if (doc.EditedHeaderFooter && doc.EditedHeaderFooterPage != PageIndex) return false;
    const int32_t p = AnchoredParagraph(*this, doc);
    if (p < 0 || p >= doc.GetParCount()) return false;
    const int32_t lineIndex = GetFirstLineOfPar(p);
    if (lineIndex == kNoLineOfPar) return false;
    TPar* par = doc.GetPar(p);
    TLine* line = par->GetLine(lineIndex);
    const TBox* lineBox = line->Box;
    const bool inTable = par->Format.InTable > 0;

    int32_t x0 = line->GetCharX(0);
    if (line->HasListLabel() && par->ListLabel->GetLineCount() > 0) {
        TLine* label = par->ListLabel->GetLine(0);
        x0 -= label->GetCharX(label->CharCount) - label->GetCharX(0);
    }
    const TPoint32 boxOnPage = lineBox->PointToPage(TPoint32{0, 0});
    int32_t left = doc.ScaleByZoomY(x0) - kAnchorMarkWidth * 8 / 3;
    if (inTable) left = std::max(left, -kAnchorMarkWidth / 3);
    left += boxOnPage.x;
    int32_t top = doc.TwipsToPixelsY(line->Top + line->GetSpaceAbove()) + boxOnPage.y;
    const int32_t pageWidth = ViewBounds.right - ViewBounds.left, pageHeight = ViewBounds.bottom - ViewBounds.top;
    if (!inTable) {
        left = std::clamp(left, kMarkInset, std::max(kMarkInset, pageWidth - kAnchorMarkWidth));
        top = std::clamp(top, 0, std::max(0, pageHeight - kAnchorMarkHeight));
    }
    for (int i = 0; i < Shapes.Count(); ++i) {
        const TRect r = static_cast<const TShape*>(Shapes[i])->GetPixelBounds();
        const TRect mark{left, top, left + kAnchorMarkWidth, top + kAnchorMarkHeight};
        if (mark.left < r.right && r.left < mark.right && mark.top < r.bottom && r.top < mark.bottom) {
            left -= left - r.left + 2 * kAnchorMarkWidth;
            if (left < kMarkInset) left = kMarkInset;
        }
    }
    left += ViewBounds.left;
    top += ViewBounds.top;
    doc.View().AnchorMark = TDocView::TAnchorMarkRect{left, top, left + kAnchorMarkWidth, top + kAnchorMarkHeight};
    return true;
}
