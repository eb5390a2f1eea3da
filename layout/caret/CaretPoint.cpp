// Where the caret is drawn: its view point from the caret line's metrics and the format at the caret, its bitmap,
// drawing it by inversion and mirroring it in the system caret.
#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/SharedFont.h"
#include "foundation/settings/Options.h"
#include "foundation/numbers/Units.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "layout/boxes/Box.h"
#include "layout/caret/CaretBitmap.h"
#include "layout/caret/CaretBaseline.h"
#include "layout/lines/DisplayFont.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"
#include "layout/PropertyIsOn.h"

namespace {

// The caret's line: the one the position records when it still holds the character, else looked up.
TLine* CaretLine(const TDoc& doc) {
    const TDocPosRec& pos = doc.CaretPos;
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return nullptr;
    const TPar* par = doc.GetPar(pos.ParIndex);
    const int n = par->GetLineCount();
    if (n == 0) return nullptr;
    int i = pos.LineIndex;
    if (i < 0 || i >= n) i = par->GetLineOfChar(pos.CharIndex, kLineToLookUp, false);
    return i >= 0 && i < n ? par->GetLine(i) : nullptr;
}

int32_t Zoomed(const TDoc& doc, int32_t docUnits) {
    return doc.ScaleByZoomY(DocUnitsToPixelsUnzoomed(docUnits));
}

}  // namespace

// The line's baseline, or with exact spacing 80 % down the spacing.
int32_t CaretBaselineY(const TDoc& doc, const TLine& line) {
    const TBox* box = line.Box;
    const TPoint32 o = box->PointToView(TPoint32{box->ViewInsets.left, box->ViewInsets.top});
    const TParFormatRec& pf = line.Par->Format;
    const bool dropCap = (line.Flags & lfDropCap) != 0;
    int32_t y;
    if (pf.LineSpacingMultiple || pf.LineSpacing >= 0 || dropCap) {
        y = doc.TwipsToPixelsY(line.Top + line.GetSpaceAbove()) + o.y + Zoomed(doc, line.Ascent);
        if (pf.LineSpacingMultiple && pf.LineSpacing < 240 && !dropCap)
            y -= MulDiv(Zoomed(doc, line.PlainAscent), 240 - pf.LineSpacing, 240);
    } else {
        const int32_t spacing = pf.LineSpacing < 0 ? -pf.LineSpacing : pf.LineSpacing;
        y = doc.TwipsToPixelsY(line.Top + line.GetSpaceAbove() + spacing * 80 / 100) + o.y;
    }
    return y;
}

// The caret stands on its line's caret baseline and is shifted by the caret font's metrics so that its bitmap
// covers the font's ascent and descent, raised or lowered text included.
void TDoc::UpdateCaretPoint() {
    TDocView& view = View();
    TLine* line = CaretLine(*this);
    if (!line || !line->Box) return;
    const TBox* box = line->Box;
    const TPoint32 o = box->PointToView(TPoint32{box->ViewInsets.left, box->ViewInsets.top});
    view.CaretX = ScaleByZoomY(line->GetCharX(CaretPos.CharIndex - line->FirstChar)) + o.x - view.CaretSize.XOffset;

    int32_t y = CaretBaselineY(*this, *line);
    int32_t a = view.CaretFont.Ascent, d = view.CaretFont.Descent;
    if (IsOn(view.CaretFormat[cpSmallCaps])) {
        a = MulDiv(a, 100, 80);
        d = MulDiv(d, 100, 80);
    }
    switch (view.CaretFormat[cpVertPos]) {
        case 1: y -= MulDiv(a, 100, 65); break;
        case 2: y += MulDiv(d, 100, 65) - a - d; break;
        default: y -= a; break;
    }
    const int32_t offset = view.CaretFormat[cpOffset];
    if (offset != 0 && offset != kUndefined) y -= TwipsToPixelsY(offset * 20);
    view.CaretY = y - view.CaretSize.YOffset;
}

void TDoc::UpdateCaretBitmap() {
    TDocView& view = View();
    if (HasSelection() || (view.CaretRequests & crRealFormat)) {
        GetCharFormatAtPos(CaretPos, view.CaretFormat);
    } else {
        view.CaretFormat = TypingFormat;
    }
    TCaretFontMetrics metrics;
    if (TSharedFont* font = SelectDisplayFont(view.CaretFormat, kCaretFontFlags)) {
        const TEXTMETRICA& tm = font->TextMetrics();
        view.CaretFont.Height = tm.tmHeight;
        view.CaretFont.Ascent = tm.tmAscent;
        view.CaretFont.Descent = tm.tmDescent;
        view.CaretFont.ExternalLeading = tm.tmExternalLeading;
        view.CaretFont.Italic = tm.tmItalic ? 1 : 0;
        metrics.lineHeight = tm.tmHeight + tm.tmExternalLeading;
        metrics.descent = tm.tmDescent;
        metrics.italic = tm.tmItalic != 0;
    }
    uint32_t flags = 0;
    const auto isCurrent = Answers<TDocViewServices>().isCurrentDoc;
    if (isCurrent && isCurrent(*this)) flags |= cbBuildBitmap;
    const TViewServices& q = Answers<TViewServices>();
    if (q.alternativeCaret && q.alternativeCaret()) flags |= cbAlternative;
    TCaretGeometry geometry;
    BuildCaretBitmap(Options().caret, view.CaretFormat, metrics, geometry, flags);
    view.CaretSize.Width = geometry.width;
    view.CaretSize.Height = geometry.height;
    view.CaretSize.XOffset = geometry.xOffset;
    view.CaretSize.YOffset = geometry.yOffset;
}

// Inverting twice restores what was under the caret.
void TDoc::DrawCaret() {
    TDocView& view = View();
    HWND window = WindowOf(*this);
    if (!window || view.CaretSize.Width <= 0 || view.CaretSize.Height <= 0) return;
    // Where the system caret would stand: the view need not start at the window's corner.
    TRect area{};
    const auto clientArea = Answers<TLayoutWindowServices>().clientArea;
    if (!clientArea || !clientArea(*this, area)) area = TRect{};
    HDC dc = GetDC(window);
    if (!dc) return;
    HDC source = SharedCaretBitmap().GetCanvas()->RequireHandle();
    BitBlt(dc, view.CaretX - view.ScrollX + area.left, view.CaretY - view.ScrollY + area.top, view.CaretSize.Width,
           view.CaretSize.Height, source, 0, 0, SRCINVERT);
    ReleaseDC(window, dc);
}

void TDoc::PlaceSystemCaret() {
    TDocView& view = View();
    if (!WindowOf(*this)) return;
    // The view need not start at the window's corner: the rulers take the top and the left edge.
    TRect area{};
    const auto clientArea = Answers<TLayoutWindowServices>().clientArea;
    if (!clientArea || !clientArea(*this, area)) area = TRect{};
    ::SetCaretPos(view.CaretX - view.ScrollX + area.left, view.CaretY - view.ScrollY + area.top);
}

void TDoc::GetCaretRect(RECT& rect) const {
    const TDocView& view = View();
    rect = RECT{view.CaretX - 14, view.CaretY - 2, view.CaretX - 14 + view.CaretSize.Width + 28,
                view.CaretY - 2 + view.CaretSize.Height + 4};
}
