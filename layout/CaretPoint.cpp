// Where the caret is drawn: its view point from the caret line's metrics and the format at the caret, its bitmap,
// drawing it by inversion and mirroring it in the system caret.
#include <windows.h>

#include <algorithm>

#include "foundation/Options.h"
#include "layout/Box.h"
#include "layout/CaretBitmap.h"
#include "document/Doc.h"
#include "document/DocViewServices.h"
#include "document/Line.h"
#include "layout/Pagination.h"
#include "document/Par.h"
#include "document/SharedFont.h"
#include "layout/DisplayFont.h"
#include "foundation/Units.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"

namespace {

HWND WindowOf(TDoc& doc) {
    const auto handle = ViewServices().windowHandle;
    return handle ? static_cast<HWND>(handle(doc)) : nullptr;
}

bool IsOn(int32_t v) {
    return v != 0 && v != kUndefined;
}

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

// The caret stands on the line's baseline (or, with exact spacing, 80 % down the spacing) and is shifted by the
// caret font's metrics so that its bitmap covers the font's ascent and descent, raised or lowered text included.
void TDoc::UpdateCaretPoint() {
    TLine* line = CaretLine(*this);
    if (!line || !line->Box) return;
    const TBox* box = line->Box;
    const TPoint32 o = box->PointToView(TPoint32{box->ViewInsets.left, box->ViewInsets.top});
    CaretX = ScaleByZoomY(line->GetCharX(CaretPos.CharIndex - line->FirstChar)) + o.x - CaretSize.XOffset;

    const TParFormatRec& pf = line->Par->Format;
    const bool dropCap = (line->Flags & lfDropCap) != 0;
    int32_t y;
    if (pf.LineSpacingMultiple || pf.LineSpacing >= 0 || dropCap) {
        y = TwipsToPixelsY(line->Top + line->GetSpaceAbove()) + o.y + Zoomed(*this, line->Ascent);
        if (pf.LineSpacingMultiple && pf.LineSpacing < 240 && !dropCap)
            y -= MulDiv(Zoomed(*this, line->PlainAscent), 240 - pf.LineSpacing, 240);
    } else {
        const int32_t spacing = pf.LineSpacing < 0 ? -pf.LineSpacing : pf.LineSpacing;
        y = TwipsToPixelsY(line->Top + line->GetSpaceAbove() + spacing * 80 / 100) + o.y;
    }
    int32_t a = CaretFont.Ascent, d = CaretFont.Descent;
    if (IsOn(CaretFormat[cpSmallCaps])) {
        a = MulDiv(a, 100, 80);
        d = MulDiv(d, 100, 80);
    }
    switch (CaretFormat[cpVertPos]) {
        case 1: y -= MulDiv(a, 100, 65); break;
        case 2: y += MulDiv(d, 100, 65) - a - d; break;
        default: y -= a; break;
    }
    const int32_t offset = CaretFormat[cpOffset];
    if (offset != 0 && offset != kUndefined) y -= TwipsToPixelsY(offset * 20);
    CaretY = y - CaretSize.YOffset;
}

void TDoc::UpdateCaretBitmap() {
    if (HasSelection() || (CaretRequests & crRealFormat)) {
        GetCharFormatAtPos(CaretPos, CaretFormat);
    } else {
        CaretFormat = TypingFormat;
    }
    TCaretFontMetrics metrics;
    if (TSharedFont* font = SelectDisplayFont(CaretFormat, kCaretFontFlags)) {
        const TEXTMETRICA& tm = font->TextMetrics();
        CaretFont.Height = tm.tmHeight;
        CaretFont.Ascent = tm.tmAscent;
        CaretFont.Descent = tm.tmDescent;
        CaretFont.ExternalLeading = tm.tmExternalLeading;
        CaretFont.Italic = tm.tmItalic ? 1 : 0;
        metrics.lineHeight = tm.tmHeight + tm.tmExternalLeading;
        metrics.descent = tm.tmDescent;
        metrics.italic = tm.tmItalic != 0;
    }
    uint32_t flags = 0;
    const auto isCurrent = DocViewServices().isCurrentDoc;
    if (isCurrent && isCurrent(*this)) flags |= cbBuildBitmap;
    const TViewServices& q = ViewServices();
    if (q.alternativeCaret && q.alternativeCaret()) flags |= cbAlternative;
    TCaretGeometry geometry;
    BuildCaretBitmap(Options().caret, CaretFormat, metrics, geometry, flags);
    CaretSize.Width = geometry.width;
    CaretSize.Height = geometry.height;
    CaretSize.XOffset = geometry.xOffset;
    CaretSize.YOffset = geometry.yOffset;
}

// Inverting twice restores what was under the caret.
void TDoc::DrawCaret() {
    HWND window = WindowOf(*this);
    if (!window || CaretSize.Width <= 0 || CaretSize.Height <= 0) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    HDC source = SharedCaretBitmap().GetCanvas()->RequireHandle();
    BitBlt(dc, CaretX - ScrollX, CaretY - ScrollY, CaretSize.Width, CaretSize.Height, source, 0, 0, SRCINVERT);
    ReleaseDC(window, dc);
}

void TDoc::PlaceSystemCaret() {
    if (WindowOf(*this)) ::SetCaretPos(CaretX - ScrollX, CaretY - ScrollY);
}

void TDoc::GetCaretRect(RECT& rect) const {
    rect = RECT{CaretX - 14, CaretY - 2, CaretX - 14 + CaretSize.Width + 28, CaretY - 2 + CaretSize.Height + 4};
}
