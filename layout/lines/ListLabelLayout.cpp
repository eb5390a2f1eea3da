// List labels laid out for the numbering engine: the label's lines, and the shift that puts a centred or
// right-aligned number around its number position.
#include "layout/lines/ListLabelLayout.h"

#include <algorithm>
#include <climits>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/LineServices.h"
#include "document/lists/ListNumbering.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "foundation/Constants.h"
#include "layout/lines/LineInternal.h"
#include "layout/pagination/Pagination.h"

namespace {

// Labels are laid out on one line wide enough for any label; only the first line is drawn.
constexpr int32_t kLabelLayoutWidth = 31680;

// The width of a tab alone at the label's place (first-line indent moved right by extraTwips).
int32_t MeasureTab(const TPar& label, int32_t extraTwips) {
    TPar tab(label.Doc);
    tab.Flags |= pfAuxiliary;
    tab.Format = label.Format;
    tab.Format.FirstIndent =
        static_cast<int16_t>(std::clamp<int32_t>(tab.Format.FirstIndent + extraTwips, SHRT_MIN, SHRT_MAX));
    tab.AppendSpecialChar(scTab);
    tab.ResetLayout(true, kLabelLayoutWidth);
    if (tab.GetLineCount() == 0) return 0;
    const TLine* line = tab.GetLine(0);
    return line->CharCount >= 1 ? line->X(1) - line->X(0) : 0;
}

// A left-aligned number starts at the number position. A right-aligned one ends there and a centred one is
// halved around it: the line moves left by that part. With a tab after the number, the tab still ends at the
// stop it reaches from the number position, so the text starts there whatever the number's width.
void LayOutLabel(TPar& label) {
    label.LabelShift = 0;
    label.ResetLayout(true, kLabelLayoutWidth);
    if (label.GetLineCount() == 0 || (label.LabelAlignment != 1 && label.LabelAlignment != 2)) return;
    TLine& line = *label.GetLine(0);
    const int32_t n = line.CharCount;
    if (n <= 0 || !line.Positions) return;
    const bool tabFollows =
        line.FirstChar + n == label.GetCharCount() && label.GetCharClass(label.GetCharCount() - 1) == scTab;
    int32_t shift = line.X(tabFollows ? n - 1 : n) - line.X(0);
    if (label.LabelAlignment == 1) shift /= 2;
    if (shift == 0) return;
    int32_t* xs = line.Xs();
    if (!tabFollows) {
        for (int32_t k = 0; k <= n; ++k) xs[k] -= shift;
    } else {
        const int32_t extra = label.LabelAlignment == 1 ? line_internal::DocUnitsToTwips(label.Doc, shift) : 0;
        const int32_t tabWidth = MeasureTab(label, extra);
        for (int32_t k = 0; k < n; ++k) xs[k] -= shift;
        xs[n] = xs[n - 1] + tabWidth;
    }
    line.Pack();
    label.LabelShift = shift;
}

void LabelChanged(TDoc& doc, int32_t parIndex) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return;
    TPar* par = doc.GetPar(parIndex);
    MarkParDirty(doc, parIndex);
    par->ResetLayout(false, 0);
}

int32_t LabelShiftOf(const TPar& label) {
    return label.LabelShift;
}

int32_t PictureScaleOf(const TPar& label) {
    return label.LabelPictureScale;
}

}  // namespace

void InstallListLabelLayout() {
    TModelLayoutServices labels = Answers<TModelLayoutServices>();
    labels.layOutLabel = LayOutLabel;
    labels.labelChanged = LabelChanged;
    Install<TModelLayoutServices>(labels);
    TLineLayoutServices queries = Answers<TLineLayoutServices>();
    queries.labelAlignShift = LabelShiftOf;
    queries.pictureBulletScale = PictureScaleOf;
    Install<TLineLayoutServices>(queries);
}
