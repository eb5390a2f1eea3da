// Editing with the mouse on a ruler: the press picks what to drag (or switches the tab kind, or places a tab
// stop), each move edits the ruler's own snapshot and repaints from it, the release changes the document once.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/TabTable.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/rulers/Ruler.h"
#include "docwindow/rulers/RulerInternal.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/Hints.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "foundation/CommandIds.h"
#include "framework/application/App.h"
#include "foundation/interaction/AskUser.h"
#include "framework/DesktopUtils.h"
#include "framework/base/WinControl.h"
#include "framework/application/HintWindow.h"
#include "layout/caret/Snapping.h"
#include "layout/view/DocView.h"
#include "foundation/numbers/Units.h"
#include "document/sections/PageParams.h"

namespace {

constexpr int32_t kMinTextTwips = 180;  // twips a margin drag leaves the text each way
constexpr int32_t kRulerCursorUpDown = 3;
constexpr UINT kRulerRefreshMessage = WM_APP + 0x230;
constexpr UINT_PTR kRulerAutoScrollTimer = 3;  // the number the document window's drag auto-scroll has too

// Pixels the view moves per tick for a pointer that far beyond the ruler's end: distance x 5 / 9, rounded.
int32_t AutoScrollStep(int32_t distance) {
    // Adding 4 before the division rounds to nearest and keeps the smallest distance moving: 1
    // pixel gives 9 / 9 = 1, 9 pixels give 49 / 9 = 5.
    return (distance * 5 + 4) / 9;
}

struct TRangesReleaser {
    void operator()(TCompoundFragment* list) const { ReleaseFragment(list); }
};

int16_t RulerNarrow(int32_t v) {
    // The lower limit is -32767 and not -32768, because the bit pattern 0x8000 means "undefined"
    // to RulerIndentValue.
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32767, 32767));
}

int32_t RulerIndentValue(int16_t v) {
    return v == static_cast<int16_t>(0x8000) ? 0 : v;
}

// The paragraph's own stops (none for no table or a mixed one), copied into list.
void CopyTabStops(const TParFormatRec& format, TList& list) {
    // A table number of zero or below names no table, so the list stays as it was.
    const TTabTable* table = format.TabTable > 0 ? TabManager().GetTable(format.TabTable) : nullptr;
    if (!table) return;
    for (int i = 0; i < table->Count(); ++i) list.Add(TList::FromInt(table->IntAt(i)));
}

constexpr int32_t kLeastColumnWidth = 720;

// Column i of the snapshot's columns in its page's text area.
TColumnRec ColumnOf(const TRulerState& s, int i) {
    TPageParamsRec params = s.PageParams;
    // The text width is worked out again from the margins on a copy, so the result does not depend
    // on the width stored in the snapshot.
    params.TextWidth = params.PageWidth - params.LeftMargin - params.RightMargin;
    return GetColumnBounds(s.Columns, params, i);
}

int TabStopCount(const TParFormatRec& format) {
    const TTabTable* table = format.TabTable > 0 ? TabManager().GetTable(format.TabTable) : nullptr;
    return table ? table->Count() : 0;
}

}  // namespace

void TRuler::PostRefresh() {
    // One refresh waits at a time, however many notices come in. If posting fails the flag stays
    // false and the next notice tries again.
    if (refreshPosted_ || !HandleAllocated()) return;
    refreshPosted_ = PostMessageA(Handle(), kRulerRefreshMessage, 0, 0) != 0;
}

int32_t TRuler::Snap(int32_t value, int32_t candidate) const {
    // The candidate is the value the drag started from; the last argument tells whether there is
    // one.
    return SnapToTabOrGrid(value, candidate, nullptr, candidate != kUndefined);
}

void TRuler::CancelDocWindowMode() {
    TDocForm* form = Form();
    // Sent and not posted, so the form has handled the message when this returns. Callers that
    // still need values of the drag copy them beforehand.
    if (form && form->HandleAllocated()) SendMessageA(form->Handle(), WM_CANCELMODE, 0, 0);
}

// Turns a press into one of three things: a command for a double click, an immediate change for
// the tab selector or the bare scale, or a drag. A drag records its mode and start values in
// ModeInfo, captures the mouse and shows the feedback line; the document stays untouched until
// LButtonUp.
void TRuler::LButtonDown(int32_t x, int32_t y, bool doubleClick) {
    TDocForm* form = Form();
    if (!form || !form->IsUsable()) return;
    if (Application()) Application()->CancelHint();
    if (form->HandleAllocated()) UpdateWindow(form->Handle());
    form->HideTextCaret();
    GhostTabShown = false;
    const TRulerHit hit = HitTest(x, y);
    // The offset between the pointer and the grabbed edge or marker. MouseMove subtracts it, so
    // the item does not jump to the pointer on the first move.
    ModeInfo.GrabOffset = hit.grabOffset;
    ModeInfo.MarginPixels = 0;
    ModeInfo.LastText.clear();
    TRulerModeInfo& mi = ModeInfo;
    const TPageParamsRec& p = State.PageParams;
    if (doubleClick) {
        // Kinds without a case of their own below, the margin edges among them, open the page
        // settings.
        int32_t command = kCmdPageSettings;
        switch (hit.kind) {
            case rhTabSelector:
                SetRulerTabKind((RulerTabKind() + 1) % 5);
                RepaintHorizontalRulers();
                return;
            case rhCore:
            case rhTabStop:
            case rhTextStrip: command = Vertical ? kCmdPageSettings : kCmdTabs; break;
            case rhFirstIndent:
            case rhLeftIndent:
            case rhLeftIndentBox:
            case rhRightIndent: command = kCmdParagraphFormat; break;
            case rhColumnGap:
            case rhColumnGapLeft:
            case rhColumnGapMove:
            case rhColumnGapRight: command = kCmdColumns; break;
            case rhCellMarker: command = kCmdTableProperties; break;
            default: break;
        }
        RunDocWindowCommand(command);
        return;
    }
    switch (hit.kind) {
        case rhTabSelector:
            // The kind runs through 0 to 4 and then starts again: (4 + 1) % 5 = 0.
            SetRulerTabKind((RulerTabKind() + 1) % 5);
            RepaintHorizontalRulers();
            return;
        case rhLeftMarginEdge:
        case rhRightMarginEdge:
        case rhTopMarginEdge:
        case rhBottomMarginEdge: {
            mi.Mode = rmMargin;
            const TRulerAreas& a = Areas;
            int32_t feedback = 0;
            if (hit.kind == rhLeftMarginEdge) {
                mi.MarginKind = rmkLeft;
                mi.MarginStart = p.LeftMargin;
                // MarginStart in twips and MarginPixels in pixels describe the same edge.
                // StepMargin converts only the distance moved from there, so rounding to pixels
                // does not alter a margin that was merely clicked.
                mi.MarginPixels = a.CoreArea.left - a.PageBand.left;
                feedback = a.PageBand.left + RulerPixels(State, mi.MarginStart) - 1;
            } else if (hit.kind == rhRightMarginEdge) {
                mi.MarginKind = rmkRight;
                mi.MarginStart = p.RightMargin;
                mi.MarginPixels = a.PageBand.right - a.CoreArea.right;
                feedback = a.PageBand.right - RulerPixels(State, mi.MarginStart);
            } else if (hit.kind == rhTopMarginEdge) {
                mi.MarginKind = rmkTop;
                // In the footer story the upper edge of the band is the page's bottom margin,
                // measured up from the page's end; in the header story it is the header distance.
                if (State.Story == rsFooter) {
                    mi.MarginStart = p.BottomMargin;
                    mi.MarginPixels = RulerPixels(State, p.BottomMargin);
                    feedback = a.BottomMarginArea.bottom - RulerPixels(State, mi.MarginStart);
                } else {
                    mi.MarginStart = State.Story == rsHeader ? p.HeaderDistance : p.TopMargin;
                    mi.MarginPixels = a.CoreArea.top - a.PageBand.top;
                    feedback = a.TopMarginArea.top + RulerPixels(State, mi.MarginStart) - 1;
                }
            } else {
                mi.MarginKind = rmkBottom;
                // In the header story the lower edge is the page's top margin, so it is measured
                // down from the page's start, unlike the other two cases.
                if (State.Story == rsHeader) {
                    mi.MarginStart = p.TopMargin;
                    mi.MarginPixels = RulerPixels(State, p.TopMargin);
                    feedback = a.TopMarginArea.top + RulerPixels(State, mi.MarginStart) - 1;
                } else {
                    mi.MarginStart = State.Story == rsFooter ? p.FooterDistance : p.BottomMargin;
                    mi.MarginPixels = a.PageBand.bottom - a.CoreArea.bottom;
                    feedback = a.BottomMarginArea.bottom - RulerPixels(State, mi.MarginStart);
                }
            }
            mi.MarginNow = mi.MarginStart;
            CaptureMouse(this);
            ShowDragFeedback(feedback);
            return;
        }
        case rhCore:
            // The vertical ruler and a caret at a row's end take no tab stops, so the press does
            // nothing there.
            if (!Vertical && !State.AtRowEnd) AddTabAt(x);
            return;
        case rhFirstIndent:
        case rhLeftIndent:
        case rhLeftIndentBox:
        case rhRightIndent: {
            mi.Mode = rmIndent;
            mi.IndentKind = hit.kind == rhFirstIndent  ? rikFirstLine
                            : hit.kind == rhLeftIndent ? rikLeft
                            : hit.kind == rhLeftIndentBox ? rikLeftWithFirst
                                                          : rikRight;
            const TParFormatRec& source = mi.IndentKind == rikRight ? ShownRightFormat(State) : ShownLeftFormat(State);
            mi.IndentStart = mi.IndentNow = source;
            // Mixed values start from the start paragraph's: undefined ones read as none.
            mi.IndentNow.FirstIndent = RulerNarrow(RulerIndentValue(source.FirstIndent));
            mi.IndentNow.LeftIndent = RulerNarrow(RulerIndentValue(source.LeftIndent));
            mi.IndentNow.RightIndent = RulerNarrow(RulerIndentValue(source.RightIndent));
            // StepIndent calculates from the start values, so they take the cleaned numbers too.
            // An undefined 0x8000 would otherwise enter its sums as -32768.
            mi.IndentStart = mi.IndentNow;
            CaptureMouse(this);
            const TParFormatRec& n = mi.IndentNow;
            if (mi.IndentKind == rikRight)
                ShowDragFeedback(Areas.CoreArea.right - GetColumnOffsets(State).right -
                                 RulerPixels(State, n.RightIndent + State.CellRight));
            else
                ShowDragFeedback(TabStopX(State, Areas, n.LeftIndent + (mi.IndentKind == rikFirstLine ? n.FirstIndent : 0)) - 1);
            PaintState(State);
            return;
        }
        case rhTabStop: {
            const TTabTable* table = TabManager().GetTable(State.SelFormat.TabTable);
            // The hit index is used only while it lies within the table that the snapshot names.
            if (!table || hit.tabIndex < 0 || hit.tabIndex >= table->Count()) return;
            mi.Mode = rmTabStop;
            mi.TabIndex = hit.tabIndex;
            // Only the position is dragged. The stop's kind and leader stay in the table, where
            // ApplyTab reads them on release.
            mi.TabStart = mi.TabNow = UnpackTabStop(table->IntAt(hit.tabIndex)).position;
            mi.TabRemoved = false;
            CaptureMouse(this);
            ShowDragFeedback(TabStopX(State, Areas, mi.TabStart));
            PaintState(State);
            return;
        }
        case rhColumnGapLeft:
        case rhColumnGapRight:
        case rhColumnGapMove: {
            if (hit.gapIndex < 0) return;
            mi.Mode = hit.kind == rhColumnGapMove ? rmColumnMove : rmColumnSpacing;
            mi.DragRightEdge = hit.kind == rhColumnGapRight;
            mi.GapIndex = hit.gapIndex;
            // Gap i lies between columns i and i + 1. The widths at the press are kept, because
            // each step calculates from them and not from the step before, which keeps errors from
            // adding up.
            const TColumnRec c = ColumnOf(State, mi.GapIndex);
            mi.ColWidth = mi.NewWidth = c.Width;
            mi.ColSpacing = mi.NewSpacing = c.Spacing;
            mi.NextColWidth = mi.NewNextWidth = ColumnOf(State, mi.GapIndex + 1).Width;
            CaptureMouse(this);
            if (mi.Mode == rmColumnSpacing)
                ShowDragFeedback(RulerPixels(State, c.X + c.Width + (mi.DragRightEdge ? c.Spacing : 0)) + Areas.CoreArea.left - 1);
            else
                ShowDragFeedback(RulerPixels(State, c.X + c.Width + c.Spacing / 2) + Areas.CoreArea.left - 1);
            return;
        }
        default: return;
    }
}

// Puts a stop of the selected kind where the scale was pressed. It copies the shown stops, adds
// the new one, sorts them and gives the document the number of the table that holds the result.
void TRuler::AddTabAt(int32_t x) {
    TDocForm* form = Form();
    TDoc& doc = *form->Doc;
    if (TabStopCount(State.SelFormat) >= kMaxTabStops) {
        PaintState(State);
        MsgBoxInfo(kTooManyTabStops);
        return;
    }
    // A new stop has no start position to snap back to, hence the undefined candidate.
    const int32_t position = SnapToTabOrGrid(TwipsAtX(State, Areas, x), kUndefined, nullptr, false);
    TList stops;
    CopyTabStops(State.SelFormat, stops);
    // A press left of the text start, beyond the column's width or on an existing stop adds
    // nothing.
    if (position <= 0 || position > ColumnWidth(State) || HasTabStopAt(stops, position)) return;
    AddTabStop(stops, PackTabStop(position, RulerTabKind(), 0));
    SortTabStops(stops);
    // The operation takes the default tab distance together with the table number; the document's
    // own distance is passed so that it stays the same.
    int32_t tabs[2] = {doc.DefaultTab, TabManager().GetTableIndex(stops)};
    RunOperation(doc, TFormatTabsArgs{.tabs = tabs});
    PlayDocWindowSound(kSoundRulerPlaceTab);
}

// Without a drag this only sets the cursor and the ghost marker. During one it hands the position,
// less the grab offset, to the step method of the current mode.
void TRuler::MouseMove(int32_t x, int32_t y, uint32_t keys) {
    if (ModeInfo.Mode == rmNone) {
        const TRulerHitKind kind = HitTest(x, y).kind;
        switch (kind) {
            case rhLeftMarginEdge:
            case rhRightMarginEdge:
            case rhColumnGapLeft:
            case rhColumnGapMove:
            case rhColumnGapRight: SetCursor(kCursorHorizontalSize); break;
            case rhTopMarginEdge:
            case rhBottomMarginEdge: SetCursor(kRulerCursorUpDown); break;
            default: SetCursor(kCursorArrow); break;
        }
        // With the left button held but no drag under way, as after a press on the bare scale, the
        // ghost is left alone.
        if (!(keys & MK_LBUTTON)) UpdateGhost(x, y);
        return;
    }
    if (Vertical)
        y -= ModeInfo.GrabOffset;
    else
        x -= ModeInfo.GrabOffset;
    // Auto-scroll judges the real pointer, so the offset is added back. With the pointer at 100
    // and an offset of 3, the steps see 97 and this call sees 100.
    DragAutoScroll(x + (Vertical ? 0 : ModeInfo.GrabOffset), y + (Vertical ? ModeInfo.GrabOffset : 0), keys);
    switch (ModeInfo.Mode) {
        case rmMargin: StepMargin(x, y); break;
        case rmIndent: StepIndent(x); break;
        case rmTabStop: StepTab(x, y + (Vertical ? ModeInfo.GrabOffset : 0)); break;
        case rmColumnSpacing: StepColumnSpacing(x); break;
        case rmColumnMove: StepColumnMove(x); break;
        default: break;
    }
}

// Changes the gap's width from one of its edges. With equal widths the one common spacing is
// searched for; otherwise the gap trades width with the column on the side of the dragged edge.
// The snapshot in State is edited directly, and ApplyColumns later sends it to the document.
void TRuler::StepColumnSpacing(int32_t x) {
    TRulerModeInfo& mi = ModeInfo;
    TSectionFormatRec& columns = State.Columns;
    const int i = mi.GapIndex;
    const int32_t xt = RulerTwips(State, x - Areas.CoreArea.left);
    const TColumnRec c = ColumnOf(State, i);
    int32_t spacing = columns.EqualWidths != 0 ? columns.Spacing : columns.Columns[i].Spacing;
    if (columns.EqualWidths != 0) {
        // The spacing whose edge lies nearest the pointer, from the half-subdivision steps of the unit.
        const TUnitGrid& grid = CurrentUnitGrid();
        // Half of one subdivision in twips. A major step of 1440 twips with 8 subdivisions gives
        // 1440 / 16 = 90. The lower limit of 1 keeps the division in the loop below from dividing
        // by zero.
        const int32_t step = std::max(1, MulDiv(CurrentUnitToTwips(grid.majorStep), 1, 2 * grid.subdivisions));
        const int32_t textWidth = State.PageParams.PageWidth - State.PageParams.LeftMargin - State.PageParams.RightMargin;
        int32_t best = mi.ColSpacing, bestDistance = INT32_MAX;
        // Candidates are tried on a copy, so the snapshot keeps its spacing until the best one is
        // known. Trying is needed because a change of the common spacing moves the columns as well
        // as the edge.
        TRulerState trial = State;
        const auto distanceFor = [&](int32_t candidate) {
            trial.Columns.Spacing = candidate;
            const TColumnRec a = ColumnOf(trial, i), b = ColumnOf(trial, i + 1);
            const int32_t edge = mi.DragRightEdge ? b.X : a.X + a.Width;
            return std::abs(xt - edge);
        };
        // The start spacing is measured first and replaced only by a strictly nearer one, so a tie
        // leaves it in place. Between two equally near steps the larger wins, as the loop runs
        // downwards.
        bestDistance = distanceFor(best);
        for (int32_t k = textWidth / step; k >= 0; --k) {
            const int32_t d = distanceFor(k * step);
            if (d < bestDistance) {
                bestDistance = d;
                best = k * step;
            }
        }
        columns.Spacing = best;
        spacing = ColumnOf(State, i).Spacing;
    } else if (mi.DragRightEdge) {
        // Column i keeps its width and the next column pays for the gap. The gap may take at most
        // four fifths of the two together: with a spacing of 720 and a next width of 3600 that is
        // 4320 * 4 / 5 = 3456.
        int32_t s = std::max(0, std::min((mi.ColSpacing + mi.NextColWidth) * 4 / 5, xt - c.X - mi.ColWidth));
        s = std::max(0, Snap(s, mi.ColSpacing));
        if (s != columns.Columns[i].Spacing) {
            columns.Columns[i].Spacing = s;
            // Gap and next column keep their sum, so the columns after them do not move.
            columns.Columns[i + 1].Width = mi.ColSpacing + mi.NextColWidth - s;
        }
        spacing = columns.Columns[i].Spacing;
    } else {
        // Here the gap's right edge stands still and column i gives way. With X 0, width 3600,
        // spacing 720 and the pointer at 3240, the gap becomes 3600 + 720 - 3240 = 1080 and the
        // column 3240.
        int32_t s = std::max(0, std::min((mi.ColWidth + mi.ColSpacing) * 4 / 5, mi.ColWidth + c.X + mi.ColSpacing - xt));
        s = std::max(0, Snap(s, mi.ColSpacing));
        if (s != columns.Columns[i].Spacing) {
            columns.Columns[i].Width = mi.ColWidth + mi.ColSpacing - s;
            columns.Columns[i].Spacing = s;
        }
        spacing = columns.Columns[i].Spacing;
    }
    // A move that leaves the spacing as it was makes no sound and paints nothing. ApplyColumns
    // compares NewSpacing with the start value to tell whether there is anything to apply.
    if (spacing == mi.NewSpacing) return;
    mi.NewSpacing = spacing;
    PlayDocWindowSound(kSoundRulerMargin);
    PaintState(State);
    const TColumnRec now = ColumnOf(State, i);
    ShowDragFeedback(RulerPixels(State, now.X + now.Width + (mi.DragRightEdge ? now.Spacing : 0)) + Areas.CoreArea.left -
                     (mi.DragRightEdge ? 0 : 1));
}

// Moves a gap of unchanged width between its two columns: what column i gains the next one loses,
// so their sum stays the same.
void TRuler::StepColumnMove(int32_t x) {
    TRulerModeInfo& mi = ModeInfo;
    TSectionFormatRec& columns = State.Columns;
    const int i = mi.GapIndex;
    const int32_t xt = RulerTwips(State, x - Areas.CoreArea.left);
    const TColumnRec c = ColumnOf(State, i);
    // Each column keeps at least half an inch unless it started narrower.
    int32_t w = std::max(std::min(kLeastColumnWidth, mi.ColWidth), xt - mi.ColSpacing / 2 - c.X);
    w = Snap(w, mi.ColWidth);
    // Snapping can carry the width past a limit, so both limits are applied again after it. Two
    // columns of 2160 allow 720 to 3600. Two that start at 500 and 600 give 500 for both limits,
    // so that gap cannot move.
    w = std::min(std::max(mi.ColWidth + mi.NextColWidth - kLeastColumnWidth, mi.ColWidth), w);
    w = std::max(w, std::min(kLeastColumnWidth, mi.ColWidth));
    if (w == columns.Columns[i].Width) return;
    mi.NewWidth = w;
    mi.NewNextWidth = mi.ColWidth + mi.NextColWidth - w;
    PlayDocWindowSound(kSoundRulerMargin);
    columns.Columns[i].Width = w;
    columns.Columns[i + 1].Width = mi.NewNextWidth;
    PaintState(State);
    ShowDragFeedback(RulerPixels(State, w + c.X + mi.ColSpacing / 2) + Areas.CoreArea.left);
}

// A drag whose pointer lies before the ruler's start or beyond its end scrolls the view along the ruler while the
// pointer stays there; the ruler follows the scroll and the drag step runs again at the same point.
void TRuler::DragAutoScroll(int32_t x, int32_t y, uint32_t keys) {
    const int32_t along = Vertical ? y : x, extent = Vertical ? Height() : Width();
    const bool outside = along < 0 || along >= extent;
    // Kept on each move, so the timer works with the latest pointer position.
    autoScrollPoint_ = TPoint32{x, y};
    // The button flag is added because AutoScrollTick sends these keys back as a mouse move that
    // belongs to a drag.
    autoScrollKeys_ = keys | MK_LBUTTON;
    if (!HandleAllocated()) return;
    if (outside && !autoScrolling_) {
        // The flag keeps later moves outside the ruler from starting the timer again. Windows
        // raises the 1 ms asked for to its own minimum.
        autoScrolling_ = ::SetTimer(Handle(), kRulerAutoScrollTimer, 1, nullptr) != 0;
    } else if (!outside && autoScrolling_) {
        ::KillTimer(Handle(), kRulerAutoScrollTimer);
        autoScrolling_ = false;
    }
}

// Scrolls one step along the ruler and then repeats the last mouse move, so the dragged item keeps
// up with the view while the hand is still.
void TRuler::AutoScrollTick() {
    TDocForm* form = Form();
    // A tick that arrives after the drag has ended, or when the form can no longer be used, stops
    // the timer itself.
    if (ModeInfo.Mode == rmNone || !form || !form->IsUsable()) {
        StopAutoScroll();
        return;
    }
    TDoc& doc = *form->Doc;
    const TDocView& view = doc.View();
    int32_t x = view.ScrollX, y = view.ScrollY;
    const int32_t along = Vertical ? autoScrollPoint_.y : autoScrollPoint_.x;
    const int32_t extent = Vertical ? Height() : Width();
    // The first pixel past the end counts as distance 1. In a ruler 500 pixels long, a pointer at
    // 508 is 9 beyond and scrolls 5; one at -9 scrolls -5.
    const int32_t step = along < 0 ? -AutoScrollStep(-along) : along >= extent ? AutoScrollStep(along - extent + 1) : 0;
    (Vertical ? y : x) += step;
    doc.ClampScrollPos(x, y);
    // At the document's limit the clamped position equals the present one, so nothing is redrawn.
    // The timer runs on until the pointer returns or the drag ends.
    if (x == view.ScrollX && y == view.ScrollY) return;
    doc.ScrollTo(x, y);
    form->UpdateScrollBars();
    DrawRuler();
    const TPoint32 at = autoScrollPoint_;
    // Negative coordinates survive the packing: -5 travels as 0xFFFB, and Dispatch reads it back
    // as a signed 16-bit number.
    SendMessageA(Handle(), WM_MOUSEMOVE, autoScrollKeys_, MAKELPARAM(static_cast<uint16_t>(at.x), static_cast<uint16_t>(at.y)));
}

void TRuler::StopAutoScroll() {
    if (autoScrolling_ && HandleAllocated()) ::KillTimer(Handle(), kRulerAutoScrollTimer);
    autoScrolling_ = false;
}

// Works out the dragged margin from the pointer's distance to the page edge, limits it, writes it
// to the snapshot and repaints. The vertical edges stand for different fields in the header,
// footer and main stories, so each switch here repeats the choice made in LButtonDown.
void TRuler::StepMargin(int32_t x, int32_t y) {
    TRulerModeInfo& mi = ModeInfo;
    TPageParamsRec& p = State.PageParams;
    const TRect& band = Areas.PageBand;
    int32_t d = 0;
    switch (mi.MarginKind) {
        case rmkLeft: d = x - band.left; break;
        case rmkRight: d = band.right - x; break;
        case rmkTop: d = State.Story == rsFooter ? band.bottom - y : y - band.top; break;
        default: d = State.Story == rsHeader ? y - band.top : band.bottom - y; break;
    }
    int32_t value = 0;
    if (d >= 0) {
        // Only the movement since the press is converted. With MarginPixels 96 and MarginStart
        // 1440, a distance still at 96 adds nothing and gives 1440. A pointer beyond the page edge
        // skips this and leaves the value at 0.
        value = mi.MarginPixels != 0 ? RulerTwips(State, d - mi.MarginPixels) + mi.MarginStart : RulerTwips(State, d);
        value = std::max(0, Snap(value, mi.MarginStart));
    }
    const auto set = [&](int32_t& field, int32_t v) {
        if (v != field) PlayDocWindowSound(kSoundRulerMargin);
        field = v;
    };
    // Header and footer distances may take up to 40 percent of the page height: 15840 twips allow
    // 6336.
    const int32_t heightLimit = p.PageHeight * 40 / 100;
    switch (mi.MarginKind) {
        case rmkLeft:
            // The opposite margin and the least text width bound the value. A page 12240 wide with
            // a right margin of 1440 allows a left margin up to 12240 - 1440 - 180 = 10620.
            value = std::min(value, p.PageWidth - p.RightMargin - kMinTextTwips);
            set(p.LeftMargin, value);
            break;
        case rmkRight:
            value = std::min(value, p.PageWidth - p.LeftMargin - kMinTextTwips);
            set(p.RightMargin, value);
            break;
        case rmkTop:
            if (State.Story == rsFooter) {
                value = std::min(value, p.PageHeight - p.TopMargin - kMinTextTwips);
                // A bottom margin smaller than the footer distance is not taken into the snapshot,
                // which then keeps the last one it accepted.
                if (value >= p.FooterDistance && value != p.BottomMargin) set(p.BottomMargin, value);
            } else if (State.Story == rsHeader) {
                value = std::min(value, heightLimit);
                set(p.HeaderDistance, value);
            } else {
                value = std::min(value, p.PageHeight - p.BottomMargin - kMinTextTwips);
                set(p.TopMargin, value);
            }
            break;
        default:
            if (State.Story == rsHeader) {
                value = std::min(value, p.PageHeight - p.BottomMargin - kMinTextTwips);
                set(p.TopMargin, value);
            } else if (State.Story == rsFooter) {
                value = std::min(value, heightLimit);
                set(p.FooterDistance, value);
            } else {
                value = std::min(value, p.PageHeight - p.TopMargin - kMinTextTwips);
                set(p.BottomMargin, value);
            }
            break;
    }
    // The text width has to be right before the columns are balanced, as BalanceColumnWidths
    // receives it with the page parameters.
    p.TextWidth = p.PageWidth - p.LeftMargin - p.RightMargin;
    BalanceColumnWidths(State.Columns, p);
    mi.MarginNow = value;
    PaintState(State);
    // Read after PaintState, so the feedback line stands at the edge as the repaint left it.
    const TRect& core = Areas.CoreArea;
    switch (mi.MarginKind) {
        case rmkLeft: ShowDragFeedback(core.left - 1); break;
        case rmkRight: ShowDragFeedback(core.right); break;
        case rmkTop: ShowDragFeedback(State.Story == rsFooter ? core.bottom : core.top - 1); break;
        default: ShowDragFeedback(State.Story == rsHeader ? core.top - 1 : core.bottom); break;
    }
}

// Moves one indent marker. Positions come from the snapped pointer and the start values, results
// go to IndentNow, and ApplyIndent hands them to the document on release.
void TRuler::StepIndent(int32_t x) {
    TRulerModeInfo& mi = ModeInfo;
    const TParFormatRec& s = mi.IndentStart;
    TParFormatRec& n = mi.IndentNow;
    const TPageParamsRec& p = State.PageParams;
    const int32_t width = ColumnWidth(State);
    const int32_t fromCell = TwipsAtX(State, Areas, x);  // from the cell's text start
    // The same point measured from the column's start instead of the cell's; the right indent
    // needs it.
    const int32_t raw = fromCell + State.CellLeft;
    int32_t feedback = 0;
    switch (mi.IndentKind) {
        case rikFirstLine: {
            const int32_t v = Snap(fromCell, s.LeftIndent + s.FirstIndent);
            // The first-line indent is relative to the left indent: with a left indent of 720 and
            // the marker at 1080 it is 360. The limits below keep the line's start between the
            // page's left edge and the column's width.
            int32_t f = v - s.LeftIndent;
            if (s.LeftIndent + f > width)
                f = width - s.LeftIndent;
            else if (p.LeftMargin + s.LeftIndent + f < 0)
                f = -p.LeftMargin - s.LeftIndent;
            if (f != n.FirstIndent) PlayDocWindowSound(kSoundRulerIndent);
            n.FirstIndent = RulerNarrow(f);
            feedback = TabStopX(State, Areas, n.LeftIndent + n.FirstIndent) - 1;
            break;
        }
        case rikLeft:
        case rikLeftWithFirst: {
            const int32_t v = std::clamp(Snap(fromCell, s.LeftIndent), -p.LeftMargin, width);
            // Moving only the left indent leaves the first line where it stands, so its relative
            // value takes up the difference. With left 720 and first 360, a move to 1440 gives 720
            // + 360 - 1440 = -360. This must come before LeftIndent changes. In the other mode
            // FirstIndent is untouched and the first line moves along.
            if (mi.IndentKind == rikLeft) n.FirstIndent = RulerNarrow(n.LeftIndent + n.FirstIndent - v);
            if (v != n.LeftIndent) PlayDocWindowSound(kSoundRulerIndent);
            n.LeftIndent = RulerNarrow(v);
            feedback = TabStopX(State, Areas, n.LeftIndent) - 1;
            break;
        }
        default: {
            // Measured back from the column's right side: a width of 9360 and a pointer at 8640
            // with no cell inset give 720. Negative values reach into the margin, down to the
            // page's edge.
            const int32_t v = std::clamp(Snap(width - raw - State.CellRight, s.RightIndent), -p.RightMargin, width);
            if (v != n.RightIndent) PlayDocWindowSound(kSoundRulerIndent);
            n.RightIndent = RulerNarrow(v);
            feedback = Areas.CoreArea.right - GetColumnOffsets(State).right - RulerPixels(State, n.RightIndent + State.CellRight);
            break;
        }
    }
    PaintState(State);
    ShowDragFeedback(feedback);
}

// Moves the grabbed tab stop, or marks it as removed while the pointer is outside the drag area.
// The table itself is not changed here; TabNow and TabRemoved tell ApplyTab what to do.
void TRuler::StepTab(int32_t x, int32_t y) {
    TRulerModeInfo& mi = ModeInfo;
    TRect area = Areas.TabDragArea;
    area.left += GetColumnOffsets(State).left;
    const int32_t v = Snap(TwipsAtX(State, Areas, x), mi.TabStart);
    // The real pointer decides about removal, so the grab offset is added back; the new position
    // above uses the marker's own column.
    const bool inside = x + mi.GrabOffset >= area.left && x + mi.GrabOffset < area.right && y >= area.top && y < area.bottom;
    if (inside && v > 0) {
        TList stops;
        CopyTabStops(State.SelFormat, stops);
        const int at = IndexOfTabStop(stops, v);
        // A position held by another stop is passed over and the last good one stays. The stop's
        // own start position counts as free, since its entry is still in the list.
        if (at < 0 || at == mi.TabIndex) {
            if (v != mi.TabNow) PlayDocWindowSound(kSoundRulerDragTab);
            mi.TabNow = v;
            mi.TabRemoved = false;
            ShowDragFeedback(TabStopX(State, Areas, mi.TabNow));
        }
    } else {
        // Leaving the area is not final: returning to a free position clears the mark again. Line
        // and hint are hidden meanwhile, as there is no position to show.
        mi.TabRemoved = true;
        EraseDragFeedback();
        if (mi.HintWindow && mi.HintWindow->HandleAllocated()) ShowWindow(mi.HintWindow->Handle(), SW_HIDE);
    }
    PaintState(State);
}

// Passes the finished drag to the apply method of its mode. Dispatch has stopped the auto-scroll
// timer by then, so no tick can change the values in between.
void TRuler::LButtonUp() {
    TDocForm* form = Form();
    switch (ModeInfo.Mode) {
        case rmNone:
            // LButtonDown hides the caret for presses that start no drag too. CancelMode returns
            // early for those, so the caret is asked for here.
            if (form && form->IsUsable()) form->MarkCaretPending();
            return;
        case rmMargin: ApplyMargin(); return;
        case rmIndent: ApplyIndent(); return;
        case rmTabStop: ApplyTab(); return;
        case rmColumnSpacing:
        case rmColumnMove: ApplyColumns(); return;
        default: CancelDocWindowMode(); return;
    }
}

// Sends the one dragged margin to the document for the page sections at the caret. A margin that
// ended where it began only cancels the mode.
void TRuler::ApplyMargin() {
    TRulerModeInfo& mi = ModeInfo;
    TDocForm* form = Form();
    if (!form || !form->IsUsable() || mi.MarginNow == mi.MarginStart) {
        CancelDocWindowMode();
        return;
    }
    TDoc& doc = *form->Doc;
    TPageParamsRec rec;
    // Each field starts as undefined and just the dragged one gets a value, so the operation can
    // tell which margin is meant.
    FillUndefined(reinterpret_cast<uint32_t*>(&rec), sizeof rec / sizeof(uint32_t));
    const int32_t now = mi.MarginNow;
    const TPageParamsRec& shown = State.PageParams;
    switch (mi.MarginKind) {
        // With swapped margins the ruler's left side shows the document's right margin, so the
        // value goes to the opposite field.
        case rmkLeft: (State.MarginsSwapped ? rec.RightMargin : rec.LeftMargin) = now; break;
        case rmkRight: (State.MarginsSwapped ? rec.LeftMargin : rec.RightMargin) = now; break;
        case rmkTop:
            if (State.Story == rsHeader)
                rec.HeaderDistance = now;
            else if (State.Story == rsFooter)
                rec.BottomMargin = now > shown.FooterDistance ? now : mi.MarginStart;
            else
                rec.TopMargin = now;
            break;
        default:
            if (State.Story == rsFooter)
                rec.FooterDistance = now;
            else if (State.Story == rsHeader)
                rec.TopMargin = now > shown.HeaderDistance ? now : mi.MarginStart;
            else
                rec.BottomMargin = now;
            break;
    }
    // With bit 0 set, CancelMode skips its reset and redraw, so the ruler does not show the old
    // margins for a moment before the operation. It clears Drawn instead, which makes the
    // DrawRuler at the end paint.
    ReloadBlocked |= 1;
    CancelDocWindowMode();
    ReloadBlocked &= ~1;
    TDocRangeRec wanted{doc.CaretPos, doc.CaretPos}, range{};
    doc.ExtendToPageSections(wanted, range);
    RunOperation(doc, TPageParamsArgs{.params = &rec, .range = &range});
    DrawRuler();
}

void TRuler::ApplyIndent() {
    TRulerModeInfo& mi = ModeInfo;
    TDocForm* form = Form();
    // Copied before the mode is cancelled, because the code below must not depend on ModeInfo
    // after that.
    const TParFormatRec now = mi.IndentNow;
    const uint8_t kind = mi.IndentKind;
    ReloadBlocked |= 1;
    CancelDocWindowMode();
    ReloadBlocked &= ~1;
    if (!form || !form->IsUsable()) return;
    TDoc& doc = *form->Doc;
    TParFormatRec change = UndefinedParFormat;
    if (kind == rikRight) {
        change.RightIndent = now.RightIndent;
    } else {
        // Both values are written for the three left-hand markers, since dragging the left indent
        // alone changes the first-line indent as well.
        change.LeftIndent = now.LeftIndent;
        change.FirstIndent = now.FirstIndent;
    }
    // The fragment belongs to this method and goes back through ReleaseFragment when the scope
    // ends; the operation only gets the bare pointer.
    std::unique_ptr<TCompoundFragment, TRangesReleaser> target(doc.GetSelectionOrCaretPar());
    // Holds the flag until the method returns, so it covers both the operation and the redraw.
    TStateFlagScope keepView(doc, sfNoCaretScroll, true);
    RunOperation(doc, TFormatParagraphArgs{.ranges = target.get(), .format = &change});
    DrawRuler();
}

// Replaces or deletes the dragged stop and gives the document the table for the new list. A stop
// that is neither moved nor removed runs no operation.
void TRuler::ApplyTab() {
    TRulerModeInfo& mi = ModeInfo;
    TDocForm* form = Form();
    EraseDragFeedback();
    if (form && form->IsUsable() && (mi.TabRemoved || mi.TabNow != mi.TabStart)) {
        TDoc& doc = *form->Doc;
        TList stops;
        CopyTabStops(State.SelFormat, stops);
        if (mi.TabIndex >= 0 && mi.TabIndex < stops.Count()) {
            const TTabStop dragged = UnpackTabStop(stops.IntAt(mi.TabIndex));
            // The moved stop is appended and takes its kind and leader from the old entry.
            // Appending leaves TabIndex pointing at that old entry, which is deleted next; sorting
            // then restores the order by position.
            if (!mi.TabRemoved) stops.Add(TList::FromInt(PackTabStop(mi.TabNow, dragged.kind, dragged.leader)));
            stops.Delete(mi.TabIndex);
            SortTabStops(stops);
            int32_t tabs[2] = {doc.DefaultTab, TabManager().GetTableIndex(stops)};
            RunOperation(doc, TFormatTabsArgs{.tabs = tabs});
            PlayDocWindowSound(kSoundRulerPlaceTab);
        }
    }
    // Cancelling comes last, as the code above still reads ModeInfo and State. ReloadBlocked is
    // not set here, so CancelMode itself resets the snapshot and redraws.
    CancelDocWindowMode();
}

// Applies the column layout the drag left in the snapshot. The format is copied before the mode is
// cancelled, and the cancel runs with reloading blocked, as for a margin.
void TRuler::ApplyColumns() {
    TRulerModeInfo& mi = ModeInfo;
    TDocForm* form = Form();
    const bool changed = mi.Mode == rmColumnSpacing ? mi.NewSpacing != mi.ColSpacing : mi.NewWidth != mi.ColWidth;
    if (!form || !form->IsUsable() || !changed) {
        CancelDocWindowMode();
        return;
    }
    TSectionFormatRec format = State.Columns;
    format.BreakKind = kKeepBreakKind;
    ReloadBlocked |= 1;
    CancelDocWindowMode();
    ReloadBlocked &= ~1;
    TDoc& doc = *form->Doc;
    // The selected sections when the selection holds the caret in the main text; else the caret's section.
    TDocRangeRec range{doc.CaretPos, doc.CaretPos};
    TSectionFormatRec common{};
    doc.GetCommonSectionFormat(common);
    if (doc.HasSelection() && common.ColumnCount != kUndefined && doc.Selection->GetCount() > 0) {
        range.StartPos = doc.Selection->GetRange(0)->StartPos;
        range.EndPos = doc.Selection->ActiveRange()->EndPos;
        // A selection that starts beyond the main text's last paragraph falls back to the caret.
        if (range.StartPos.ParIndex > doc.GetStoryLastPar(stMain)) range = TDocRangeRec{doc.CaretPos, doc.CaretPos};
    }
    RunOperation(doc, TFormatSectionsArgs{.range = &range, .format = &format});
    DrawRuler();
}

// Ends whatever the ruler is doing without changing the document. The apply methods reach it
// through the form's cancel mode too, with ReloadBlocked telling it to leave the snapshot alone.
void TRuler::CancelMode() {
    // The timer and the ghost are dealt with before the mode is looked at, because the ghost shows
    // when no drag is under way.
    StopAutoScroll();
    if (GhostTabShown) HideGhost();
    if (ModeInfo.Mode == rmNone) return;
    delete ModeInfo.HintWindow;
    ModeInfo.HintWindow = nullptr;
    // Set before the capture is given up: Windows then sends WM_CAPTURECHANGED, and its handler
    // would enter this method again if a mode were still set.
    ModeInfo.Mode = rmNone;
    if (!(ReloadBlocked & 1)) {
        State = TRulerState{};
        Drawn = false;
        DrawRuler();
    }
    EraseDragFeedback();
    if (HandleAllocated() && GetCapture() == Handle()) SetMouseCapture(false);
    // The drag painted its own snapshot: the next gathering paints even when the document now says the same.
    if (ReloadBlocked & 1) Drawn = false;
    if (TDocForm* form = Form(); form && form->IsUsable()) form->MarkCaretPending();
}

void TRuler::Dispatch(TMessage& m) {
    // Read as signed numbers, because a captured mouse can be left of or above the ruler: -5 must
    // not turn into 65531.
    const int32_t x = static_cast<int16_t>(LOWORD(m.lParam)), y = static_cast<int16_t>(HIWORD(m.lParam));
    switch (m.msg) {
        // A result of 1 tells Windows that the background is done, so it is not cleared before
        // each paint, which would flicker.
        case WM_ERASEBKGND: m.result = 1; return;
        case kRulerRefreshMessage:
            // Cleared before the repaint, so a notice that arrives during it can post another
            // refresh.
            refreshPosted_ = false;
            if (TDocForm* form = Form(); form && form->IsUsable()) form->RepaintRulers();
            return;
        case FM_HINTSHOW:
            // The framework reads 0 as "show the hint" and 1 as "show none", the reverse of the
            // function's answer.
            m.result = AnswerRulerHint(*this, *reinterpret_cast<THintInfo*>(m.lParam)) ? 0 : 1;
            return;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            m.result = 0;
            LButtonDown(x, y, m.msg == WM_LBUTTONDBLCLK);
            return;
        case WM_MOUSEMOVE:
            // Windows reports the leaving once for each request, so tracking is asked for again on
            // the first move after the mouse has been away.
            if (!MouseInside && HandleAllocated()) {
                MouseInside = true;
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
                TrackMouseEvent(&track);
            }
            MouseMove(x, y, static_cast<uint32_t>(m.wParam));
            m.result = 0;
            return;
        case WM_MOUSELEAVE:
            MouseInside = false;
            if (GhostTabShown) HideGhost();
            return;
        case WM_LBUTTONUP:
            m.result = 0;
            // The timer stops before the drag is applied, so no tick scrolls the view while the
            // document changes.
            StopAutoScroll();
            LButtonUp();
            return;
        case WM_TIMER:
            if (m.wParam == kRulerAutoScrollTimer) {
                AutoScrollTick();
                return;
            }
            break;
        case WM_RBUTTONUP:
            // A right click ends a running drag, then goes on to the base class for its usual
            // handling.
            CancelDocWindowMode();
            break;
        case WM_CANCELMODE:
            CancelMode();
            break;
        case WM_CAPTURECHANGED:
            // Another window took the mouse: the drag ends unapplied.
            if (ModeInfo.Mode != rmNone && reinterpret_cast<HWND>(m.lParam) != Handle()) CancelMode();
            break;
        default: break;
    }
    TCustomControl::Dispatch(m);
}
