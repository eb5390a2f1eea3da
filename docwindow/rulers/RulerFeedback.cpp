// What a ruler shows besides itself: during a drag the value in a tooltip beyond the ruler and a dotted line
// across the document window (drawn by inverting pixels, so a second drawing restores them); between drags the
// ghost of the tab stop a click would place, and the hints of its areas.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "document/Doc.h"
#include "document/formatting/TabTable.h"
#include "docwindow/DocForm.h"
#include "docwindow/rulers/Ruler.h"
#include "docwindow/rulers/RulerInternal.h"
#include "foundation/numbers/Units.h"
#include "framework/application/HintWindow.h"
#include "framework/application/Hints.h"
#include "framework/FrameworkMessages.h"
#include "layout/caret/Snapping.h"

namespace {

constexpr int32_t kTooltipDistance = 20;
constexpr int32_t kTooltipSpacing = 4;
// Measured in pixels along the line. A dense line inverts offsets 0, 2 and 4 of a period, a sparse
// one just offset 0, so it has a third of the dots.
constexpr int32_t kDottedPeriod = 8;
// Shared by the rulers and kept at 1 or more by its setter. Changing it while a line is on screen
// would make the erase invert a different set of pixels than the drawing did.
int32_t gFeedbackThickness = 1;

// A table index of 0 or less means there is no tab table, and then no stop is found.
bool RulerHasStopAt(const TParFormatRec& format, int32_t position) {
    const TTabTable* table = format.TabTable > 0 ? TabManager().GetTable(format.TabTable) : nullptr;
    return table && HasTabStopAt(*table, position);
}

// The pattern must hold exactly one %s and no other conversion, because a single string is passed.
// Text beyond 159 characters is cut off.
std::string RulerFormatted(const char* pattern, int32_t twips) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, FormatLengthInUnit(twips).c_str());
    return buffer;
}

}  // namespace

void SetRulerFeedbackThickness(int32_t pixels) {
    gFeedbackThickness = std::max(1, pixels);
}

// Reads the values the drag is changing, not the snapshot. Without a running mode the text is
// empty, and ShowDragFeedback then puts up no tooltip.
std::wstring TRuler::FeedbackText() const {
    const TRulerModeInfo& mi = ModeInfo;
    switch (mi.Mode) {
        case rmMargin: return RulerLengthText(mi.MarginNow);
        case rmIndent:
            switch (mi.IndentKind) {
                case rikFirstLine: return RulerLengthText(mi.IndentNow.FirstIndent);
                case rikRight: return RulerLengthText(mi.IndentNow.RightIndent);
                // Moving the left indent alone or together with the first line shows the same left
                // value.
                default: return RulerLengthText(mi.IndentNow.LeftIndent);
            }
        case rmTabStop: return RulerLengthText(mi.TabNow);
        case rmColumnSpacing: return RulerLengthText(mi.NewSpacing);
        case rmColumnMove: return RulerLengthText(mi.NewWidth) + L"     " + RulerLengthText(mi.NewNextWidth);
        default: return {};
    }
}

// One number carries both position and pattern. Up to 0xFFFF it is the position of a dense line;
// above that the position sits in the high 16 bits and the line is sparse. So 300 is a dense line
// at 300, and 300 << 16 a sparse one at the same place.
void TRuler::InvertFeedbackLine(int32_t v) {
    if (v == kNoRulerValue) return;
    TDocForm* form = Form();
    if (!form || !form->HandleAllocated()) return;
    const bool sparse = v > 0xFFFF;
    const int32_t at = sparse ? v >> 16 : v;
    RECT client{};
    ::GetClientRect(form->Handle(), &client);
    // Without DCX_CLIPCHILDREN the line can also run across the form's child windows.
    HDC dc = GetDCEx(form->Handle(), nullptr, DCX_CACHE);
    if (!dc) return;
    const int32_t length = Vertical ? client.right : client.bottom;
    for (int32_t t = 0; t < gFeedbackThickness; ++t)
        for (int32_t i = 0; i < length; ++i) {
            const int32_t phase = i % kDottedPeriod;
            if (sparse ? phase != 0 : (phase != 0 && phase != 2 && phase != 4)) continue;
            // The position is in ruler pixels, while the DC belongs to the form, so the ruler's
            // own offset is added.
            const int32_t x = Vertical ? i : Left() + at + t;
            const int32_t y = Vertical ? Top() + at + t : i;
            const COLORREF old = GetPixel(dc, x, y);
            // GetPixel gives CLR_INVALID outside the clipping region; there is no colour to invert
            // there.
            if (old == CLR_INVALID) continue;
            // The XOR undoes itself: 0x123456 becomes 0xEDCBA9 and then 0x123456 again.
            SetPixelV(dc, x, y, old ^ 0xFFFFFF);
        }
    ReleaseDC(form->Handle(), dc);
}

// Inverts the lines again at the positions stored when they were drawn. Clearing the flag keeps a
// second call from drawing them anew. The tooltip is left alone.
void TRuler::EraseDragFeedback() {
    if (!ModeInfo.FeedbackShown) return;
    InvertFeedbackLine(ModeInfo.FeedbackPos);
    InvertFeedbackLine(ModeInfo.ExtraLine1);
    InvertFeedbackLine(ModeInfo.ExtraLine2);
    ModeInfo.FeedbackShown = false;
}

void TRuler::ShowDragFeedback(int32_t a) {
    TRulerModeInfo& mi = ModeInfo;
    const std::wstring text = FeedbackText();
    // Mouse moves that change neither the line nor the text end here, which avoids flicker.
    if (mi.FeedbackShown && a == mi.FeedbackPos && text == mi.LastText) return;
    // The old lines must go before the form repaints below; inverting freshly painted pixels would
    // leave dots behind.
    EraseDragFeedback();
    TDocForm* form = Form();
    if (mi.HintWindow) {
        if (mi.HintWindow->HandleAllocated()) ShowWindow(mi.HintWindow->Handle(), SW_HIDE);
        // Repaints what the hidden tooltip had covered, so that the new line inverts the real
        // picture.
        if (form && form->HandleAllocated()) UpdateWindow(form->Handle());
    } else {
        mi.HintWindow = new THintWindow(this);
        mi.HintWindow->SetColor(SystemColor(COLOR_INFOBK));
    }
    if (HandleAllocated() && !text.empty()) {
        std::wstring shown = text;
        const TRect size = mi.HintWindow->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), shown, nullptr);
        // The spacing counts on both sides: a text of 60 by 14 pixels gets a window of 68 by 22.
        const int32_t width = size.Width() + 2 * kTooltipSpacing, height = size.Height() + 2 * kTooltipSpacing;
        // The two widths of a column move are centred on the line; a tooltip 68 wide starts 34
        // pixels before it.
        int32_t left = mi.Mode == rmColumnMove ? -(width / 2) : 0;
        POINT at = Vertical ? POINT{Width() + kTooltipDistance + left, a + 1} : POINT{a + 1 + left, Height() + kTooltipDistance};
        ::ClientToScreen(Handle(), &at);
        mi.HintWindow->ActivateHint({at.x, at.y, at.x + width, at.y + height}, shown);
        mi.HintWindow->Repaint();
    }
    InvertFeedbackLine(a);
    mi.FeedbackShown = true;
    mi.FeedbackPos = a;
    // Reset first, so that the erase skips the extra lines in modes that draw none.
    mi.ExtraLine1 = mi.ExtraLine2 = kNoRulerValue;
    if (mi.Mode == rmColumnMove) {
        // Half the spacing on either side marks the gap's edges. With the line at 300 and half a
        // gap of 12 pixels, sparse lines stand at 288 and 312. At 3 pixels or less they would
        // crowd the middle line and are left out.
        const int32_t e = RulerPixels(State, mi.ColSpacing / 2);
        if (e > 3) {
            mi.ExtraLine1 = (a - e) << 16;
            mi.ExtraLine2 = (a + e) << 16;
            InvertFeedbackLine(mi.ExtraLine1);
            InvertFeedbackLine(mi.ExtraLine2);
        }
    }
    mi.LastText = text;
}

// Does nothing without a visible ghost, so mouse moves can call it freely without causing
// repaints.
void TRuler::HideGhost() {
    if (!GhostTabShown) return;
    GhostTabShown = false;
    PaintState(State);
}

void TRuler::UpdateGhost(int32_t x, int32_t y) {
    TDocForm* form = Form();
    if (Vertical || !form || !form->IsUsable() || form->Doc->IsBusy() || !MouseInside) return;
    // A negative key state means the left button is down; the ghost stays as it is during a press.
    if (GetKeyState(VK_LBUTTON) < 0) return;
    const TRulerHit hit = HitTest(x, y);
    if (hit.kind != rhCore || State.AtRowEnd) {
        HideGhost();
        return;
    }
    const int32_t p = SnapToTabOrGrid(TwipsAtX(State, Areas, x), kUndefined, nullptr, false);
    // The snapped position must lie above 0 and no further than the column's width, which itself
    // still counts.
    if (p <= 0 || p > ColumnWidth(State)) {
        HideGhost();
        return;
    }
    const bool stopThere = RulerHasStopAt(State.SelFormat, p);
    // Repaints just when the ghost appears or its snapped position changes, not for movement
    // within one snap step.
    if (!stopThere && !(GhostTabShown && GhostTabPos == p)) {
        GhostTabShown = true;
        GhostTabPos = p;
        PaintState(State);
    } else if (stopThere && GhostTabShown) {
        // A stop already stands at this position, so a click would have nothing to add.
        HideGhost();
    }
}

std::string TRuler::HintAt(int32_t x, int32_t y) const {
    const TRulerHit hit = HitTest(x, y);
    const TRulerState& s = State;
    const TPageParamsRec& p = s.PageParams;
    const bool mirrored = p.MirrorMargins != 0;
    // With mirrored margins an odd page index has its outside margin on the left and its inside
    // margin on the right; an even index has them swapped.
    const bool odd = (s.CaretPos.PageIndex & 1) != 0;
    switch (hit.kind) {
        case rhTabSelector: return "Tab selector switch";
        case rhLeftMargin:
            return RulerFormatted(!mirrored ? "Page left margin (%s)" : odd ? "Page outside margin (%s)" : "Page inside margin (%s)",
                             p.LeftMargin);
        case rhLeftMarginEdge:
            return !mirrored ? "Change page left margin" : odd ? "Change page outside margin" : "Change page inside margin";
        case rhCore:
            if (GhostTabShown && !s.AtRowEnd && !Vertical) return RulerFormatted("Add new tab position: %s", GhostTabPos);
            return {};
        case rhRightMarginEdge:
            return !mirrored ? "Change page right margin" : odd ? "Change page inside margin" : "Change page outside margin";
        case rhRightMargin:
            return RulerFormatted(!mirrored ? "Page right margin (%s)" : odd ? "Page inside margin (%s)" : "Page outside margin (%s)",
                             p.RightMargin);
        case rhFirstIndent: {
            const int32_t v = ShownLeftFormat(s).FirstIndent;
            // The sign moves into the wording: -360 is shown as an outdent of 360 twips in the
            // current unit.
            std::string text = v < 0 ? RulerFormatted("First line outdent (%s)", -v) : RulerFormatted("First line indent (%s)", v);
            if (LeftIndentsMixed(s))
                text += " (the selected paragraphs have different first line indents)";
            return text;
        }
        case rhLeftIndent:
        case rhLeftIndentBox: {
            std::string text = RulerFormatted("Left indent (%s)", ShownLeftFormat(s).LeftIndent);
            if (LeftIndentsMixed(s)) text += " (the selected paragraphs have different left indents)";
            return text;
        }
        case rhRightIndent: {
            std::string text = RulerFormatted("Right indent (%s)", ShownRightFormat(s).RightIndent);
            if (RightIndentMixed(s)) text += " (the selected paragraphs have different right indents)";
            return text;
        }
        case rhTabStop: {
            const TTabTable* table = TabManager().GetTable(s.SelFormat.TabTable);
            // An index outside the table gives no hint instead of reading past its end.
            if (!table || hit.tabIndex < 0 || hit.tabIndex >= table->Count()) return {};
            return RulerFormatted("Tab position (%s)", UnpackTabStop(table->IntAt(hit.tabIndex)).position);
        }
        case rhTopMargin:
            if (s.Story == rsFooter) return {};
            // In a header the space above the core is the header distance, not the page's top
            // margin.
            return RulerFormatted("Top margin (%s)", s.Story == rsHeader ? p.HeaderDistance : p.TopMargin);
        case rhTopMarginEdge: return "Change top margin";
        case rhBottomMargin:
            if (s.Story == rsHeader) return {};
            return RulerFormatted("Bottom margin (%s)", s.Story == rsFooter ? p.FooterDistance : p.BottomMargin);
        case rhBottomMarginEdge: return "Change bottom margin";
        case rhColumnGap: {
            TPageParamsRec params = p;
            // The columns share the width between the margins: 12240 less 1440 on both sides gives
            // 9360 twips.
            params.TextWidth = p.PageWidth - p.LeftMargin - p.RightMargin;
            return RulerFormatted("Column spacing: %s", GetColumnBounds(s.Columns, params, hit.gapIndex).Spacing);
        }
        case rhColumnGapLeft:
        case rhColumnGapRight: return "Change column spacing";
        case rhColumnGapMove: return "Resize columns";
        default: return {};
    }
}

// The framework's hint query, answered from the area under the pointer.
bool AnswerRulerHint(TRuler& ruler, THintInfo& info) {
    // While a window of this thread holds the mouse capture, as in a drag, no hint appears.
    if (GetCapture()) return false;
    info.ReshowTimeout = 500;
    const std::string text = ruler.HintAt(info.CursorPos.x, info.CursorPos.y);
    if (text.empty()) {
        info.ReshowTimeout = info.HideTimeout = 0;
        return false;
    }
    // The ghost's hint changes with the pointer, so it comes back after half the usual time.
    if (ruler.GhostTabShown && ruler.HitTest(info.CursorPos.x, info.CursorPos.y).kind == rhCore) info.ReshowTimeout = 250;
    info.HintStr.clear();
    // The cast to unsigned char keeps bytes above 0x7F from being sign-extended into wrong wide
    // characters.
    for (const char c : text) info.HintStr += static_cast<wchar_t>(static_cast<unsigned char>(c));
    info.HintMaxWidth += 5;
    return true;
}
