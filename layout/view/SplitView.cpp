// Split view: splitting and joining, swapping and switching the panes, and the inactive pane's picture.
//
// The document has one view state, that of the live pane. To paint the other pane the window is laid out for it
// and its state (view mode, zoom, selection, caret, scroll position) is taken on for the length of one paint,
// then the live pane's is put back; the window's updates are locked meanwhile, so nothing of this shows.
#include "layout/view/SplitView.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "foundation/CommandIds.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "foundation/settings/Options.h"
#include "graphics/ServiceBitmap.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"
#include "layout/view/ViewFeatures.h"
#include "layout/view/ViewFeaturesInternal.h"

using namespace features_internal;

namespace {

constexpr uint32_t kSpotlightEffects = 0x1F;  // blur and the four dim levels

// The rectangle within the whole bitmap (its clip rectangle belongs to whoever paints into it).
bool InsideBitmap(const TServiceBitmap& bitmap, TRect& rect) {
    // Clips in place: left -5 and right 40 become 0 and 40. A false result can leave the rectangle
    // inverted, so callers must not use it then.
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, bitmap.Width());
    rect.bottom = std::min(rect.bottom, bitmap.Height());
    return rect.left < rect.right && rect.top < rect.bottom;
}

// Holds the window's drawing back for the scope's life. Windows lets only one window be locked at
// a time, and the null call unlocks it, so these scopes must not be nested. A document without a
// window is neither locked nor unlocked.
class TWindowUpdateLock {
public:
    explicit TWindowUpdateLock(TDoc& doc) : window_(WindowOf(doc)) {
        if (window_) LockWindowUpdate(window_);
    }
    ~TWindowUpdateLock() {
        if (window_) LockWindowUpdate(nullptr);
    }
    TWindowUpdateLock(const TWindowUpdateLock&) = delete;
    TWindowUpdateLock& operator=(const TWindowUpdateLock&) = delete;

private:
    HWND window_;
};

// The end reports not busy without regard to an earlier state, so scopes should follow one
// another: SwitchSplitPane closes its own before RenderInactivePane opens another.
class TBusyScope {
public:
    TBusyScope() { Set(true); }
    ~TBusyScope() { Set(false); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    static void Set(bool busy) {
        if (Answers<TViewFeatureServices>().setBusy) Answers<TViewFeatureServices>().setBusy(busy);
    }
};

// The pane's picture shows the text as it is, without the spotlight's dimming and blur.
class TSpotlightEffectsOff {
public:
    TSpotlightEffectsOff() : old_(Options().spotlightFlags) { Options().spotlightFlags &= ~kSpotlightEffects; }
    // The whole flag word is put back, so a change made to any of its bits during the scope is
    // lost.
    ~TSpotlightEffectsOff() { Options().spotlightFlags = old_; }
    TSpotlightEffectsOff(const TSpotlightEffectsOff&) = delete;
    TSpotlightEffectsOff& operator=(const TSpotlightEffectsOff&) = delete;

private:
    uint32_t old_;
};

// Juggling the panes' selections must not drop the live pane's instances.
class TInstancesHold {
public:
    // With the hold set, ClearSelInstances returns without doing anything. The old value is kept
    // so that an outer hold outlives this one.
    explicit TInstancesHold(TDocView& view) : view_(view), old_(view.InstancesHeld) { view.InstancesHeld = 1; }
    ~TInstancesHold() { view_.InstancesHeld = old_; }
    TInstancesHold(const TInstancesHold&) = delete;
    TInstancesHold& operator=(const TInstancesHold&) = delete;

private:
    TDocView& view_;
    uint8_t old_;
};

void FlipActivePane(TDoc& doc) {
    // Toggles between 0 and 1, so a second call undoes the first; RenderInactivePane relies on
    // that to come back to the live pane.
    doc.View().ActivePane ^= 1;
    RelayoutWindow(doc);
}

void ApplyViewAndZoom(TDoc& doc, const TSplitView_PaneData& pane) {
    doc.SetViewMode(pane.ViewMode);
    if (doc.zoom != pane.Zoom || doc.ZoomMode != pane.ZoomMode) {
        doc.ApplyZoomSettings(pane.Zoom, pane.ZoomMode);
        // Uses doc.zoom as ApplyZoomSettings left it, which need not be the pane's stored number.
        doc.SetZoom(doc.zoom);
    }
}

void MoveCaretToLine(TDoc& doc, const TDocPosRec& pos) {
    // Unlike a plain character position, the saved line is passed on too. It counts lines of the
    // pane's own layout, so callers repaginate for the pane first.
    doc.MoveCaretTo(pos.ParIndex, pos.CharIndex, pos.LineIndex, cpfNoRefresh);
}

// Without the window's own answer, the inactive pane takes the whole document area, where the paint puts it.
bool PaneRect(TDoc& doc, TRect& rect) {
    if (Answers<TLayoutWindowServices>().inactivePaneRect)
        return Answers<TLayoutWindowServices>().inactivePaneRect(doc, rect);
    rect = WindowDocumentArea(doc);
    return rect.right > rect.left && rect.bottom > rect.top;
}

TServiceBitmap& PaneBitmap(TDocView& view) {
    if (!view.PaneBitmap) {
        const TServiceBitmap& shared = ServiceBitmap();
        // Made on first use and kept in the view. It takes the service bitmap's size because
        // PaintPane copies between the two at the same coordinates.
        view.PaneBitmap = new TServiceBitmap(shared.Width(), shared.Height());
        view.PaneBitmap->CreateDib();
    }
    return *view.PaneBitmap;
}

// The window painter leaves its picture in the service bitmap at the pane's place; it is copied from there.
void PaintPane(TDoc& doc, TServiceBitmap& target, const TRect& rect) {
    {
        TSpotlightEffectsOff effectsOff;
        Paint(doc);
    }
    TRect area = rect;
    // Clipped against both bitmaps, since one rectangle serves as source and destination.
    if (InsideBitmap(target, area) && InsideBitmap(ServiceBitmap(), area))
        BitBlt(target.DC(), area.left, area.top, area.right - area.left, area.bottom - area.top, ServiceBitmap().DC(),
               area.left, area.top, SRCCOPY);
    // Drawn after the copy, which would otherwise cover it.
    if (Answers<TLayoutWindowServices>().paintPaneChrome)
        Answers<TLayoutWindowServices>().paintPaneChrome(doc, target.DC());
}

void RejoinWebView(TDoc& doc) {
    TFlagsScope on(doc, {sfNoRepaint, sfScrollStoreOnly, sfKeepClientSize, sfKeepScrollOnZoom, sfNoCaretScroll}, true);
    TStateFlagScope caretOff(doc, sfCaretFollowsView, false);
    doc.View().NormalView.Valid = 0;
    doc.InvalidateAllPars();
    doc.ClearPages();
    doc.PaginateToEnd();
    TDocPosRec caret = doc.CaretPos;
    // The saved line number belongs to the line breaks from before the repagination, so the line
    // is found again from the character position.
    caret.LineIndex = kLineToLookUp;
    doc.LocatePosition(caret, 0);
    doc.SetCaretPos(caret, cpfNoRefresh);
}

}  // namespace

// Copies the document's current state into the pane without changing the document. The pane data
// is itself a range list, which is why TakeSelection can later be given the pane directly.
void SaveLivePane(TDoc& doc, TSplitView_PaneData& pane) {
    const TDocView& view = doc.View();
    pane.Assign(*doc.Selection);
    pane.Caret = doc.CaretPos;
    pane.ScrollX = view.ScrollX;
    pane.ScrollY = view.ScrollY;
    pane.Zoom = doc.zoom;
    pane.ZoomMode = doc.ZoomMode;
    pane.ViewMode = doc.ViewMode;
}

void ToggleSplitView(TDoc& doc) {
    TDocView& view = doc.View();
    // Leaving preview joins a split view (TDoc::SetPrintPreview), so only splitting leaves it.
    if (doc.PrintPreview && !view.SplitOn) {
        if (Answers<TViewFeatureServices>().executeCommand)
            Answers<TViewFeatureServices>().executeCommand(doc, kCmdPrintPreview);
        else
            doc.SetPrintPreview(false);
    }
    // Done before the split state changes, while the layout is still the one the editing began in.
    LeaveHeaderFooterEditing(doc);
    view.SplitOn ^= 1;
    view.SplitVertical = (DisplayFlags() & dfSplitVertically) ? 1 : 0;
    {
        TStateFlagScope relayout(doc, kFlagPaneRelayout, true);
        RelayoutWindow(doc);
    }
    // Dropped in both directions: joining needs no second pane, and splitting starts from a fresh
    // copy of the live one.
    delete view.OtherPane;
    view.OtherPane = nullptr;
    if (view.SplitOn) {
        view.OtherPane = new TSplitView_PaneData;
        SaveLivePane(doc, *view.OtherPane);
        // The new pane starts at the same text, zoom and vertical position, but at the left edge.
        view.OtherPane->ScrollX = 0;
        RenderInactivePane(doc);
    } else {
        // A render asked for while split has no pane left to paint.
        view.PaneRenderRequested = 0;
        if (doc.ViewMode == vmWeb) RejoinWebView(doc);
    }
    InvalidateWindow(doc);
}

void SwapSplitPanes(TDoc& doc) {
    TDocView& view = doc.View();
    if (!view.SplitOn) return;
    // Counted in ten-thousandths: 3000 becomes 7000, and 5000 stays. Only the places change; the
    // live pane stays live and OtherPane is not touched.
    view.SplitPosition = 10000 - view.SplitPosition;
    FlipActivePane(doc);
}

void SwitchSplitPane(TDoc& doc, bool keepSelection) {
    TDocView& view = doc.View();
    if (!view.SplitOn) return;
    LeaveHeaderFooterEditing(doc);
    {
        TBusyScope busy;
        TFlagsScope flags(doc,
                          {sfNoRepaint, sfScrollStoreOnly, sfKeepClientSize, sfNoViewRepaint, sfKeepScrollOnZoom,
                           sfNoCaretScroll, kFlagPaneRelayout, kFlagPaneFlag15, kFlagPaneFlag168},
                          true);
        auto* live = new TSplitView_PaneData;
        // The pane being left must be saved before the flip and the view change below overwrite
        // the document's state. From here on OtherPane describes that pane, and the old data is
        // used up to set up the pane being entered.
        SaveLivePane(doc, *live);
        std::unique_ptr<TSplitView_PaneData> other(view.OtherPane);
        view.OtherPane = live;
        {
            TWindowUpdateLock lock(doc);
            FlipActivePane(doc);
            if (other) {
                ApplyViewAndZoom(doc, *other);
                RepaginatePane(doc);
                // With keepSelection the entered pane gives only its view mode, zoom and scroll
                // position; selection and caret carry over from the pane being left.
                if (!keepSelection) {
                    TakeSelection(doc, *other);
                    MoveCaretToLine(doc, other->Caret);
                }
                // Scrolling comes last, so the selection and caret moves cannot displace the
                // pane's saved position.
                doc.ScrollTo(other->ScrollX, other->ScrollY);
            }
            other.reset();
            RelayoutWindow(doc);
        }
        InvalidateWindow(doc);
    }
    // Called after the flags, the busy state and the window lock have ended, because it sets up
    // its own. It paints the pane just left.
    RenderInactivePane(doc);
    RequestUIUpdate();
}

void RenderInactivePane(TDoc& doc) {
    TDocView& view = doc.View();
    // Cleared before the early return and before painting, so a request is used up even when there
    // is nothing to render, and one raised during the paint is kept.
    view.PaneRenderRequested = 0;
    if (!view.SplitOn || !view.OtherPane) return;
    LeaveHeaderFooterEditing(doc);
    TServiceBitmap& bitmap = PaneBitmap(view);
    TRect rect{};
    {
        TBusyScope busy;
        TStateFlagScope paneOff(doc, kFlagPaneRenderOff, false);
        TFlagsScope flags(
            doc,
            {sfNoRepaint, sfScrollStoreOnly, sfKeepClientSize, sfNoViewRepaint, sfKeepScrollOnZoom, sfNoCaretScroll,
             kFlagPaneRelayout, kFlagPaneFlag15, kFlagPaneFlag168, sfKeepFindInSelection},
            true);
        TInstancesHold instances(view);
        {
            TWindowUpdateLock lock(doc);
            // The only record of the live pane while the document poses as the other one;
            // everything changed before the second flip is put back from it.
            TSplitView_PaneData live;
            SaveLivePane(doc, live);
            TSplitView_PaneData& other = *view.OtherPane;

            FlipActivePane(doc);
            ApplyViewAndZoom(doc, other);
            TakeSelection(doc, other);
            // Line breaks depend on the view mode and zoom just applied, so this must come before
            // the caret is placed by line and the position is scrolled to.
            RepaginatePane(doc);
            MoveCaretToLine(doc, other.Caret);
            doc.ScrollTo(other.ScrollX, other.ScrollY);
            // Saved again because the layout may have adjusted the caret or scroll position; the
            // stored pane then matches the picture being painted.
            SaveLivePane(doc, other);
            RelayoutWindow(doc);
            const bool haveRect = PaneRect(doc, rect);
            if (haveRect) PaintPane(doc, bitmap, rect);

            // The way back, in the same order of flip, view, pagination. It must run even when no
            // rectangle was found, or the document would stay in the other pane's state.
            FlipActivePane(doc);
            ApplyViewAndZoom(doc, live);
            RepaginatePane(doc);
            doc.ScrollTo(live.ScrollX, live.ScrollY);
            TakeSelection(doc, live);
            MoveCaretToLine(doc, live.Caret);
            RelayoutWindow(doc);
            // A failed PaneRect may have left values behind; the empty rectangle keeps the
            // invalidation below from using them.
            if (!haveRect) rect = TRect{};
            if (haveRect && (DisplayFlags() & dfDimInactivePane)) DimPaneRect(bitmap, rect);
        }
        if (HWND window = WindowOf(doc); window && rect.right > rect.left) {
            RECT r{rect.left, rect.top, rect.right, rect.bottom};
            // Only the pane's area is redrawn, without erasing the background first, which avoids
            // a flash before the new picture.
            InvalidateRect(window, &r, FALSE);
        }
    }
    if (Answers<TLayoutWindowServices>().hasFocus && Answers<TLayoutWindowServices>().hasFocus(doc) &&
        Answers<TLayoutWindowServices>().markCaretPending)
        Answers<TLayoutWindowServices>().markCaretPending(doc);
}

void RequestInactivePaneRender(TDoc& doc) {
    // Only a mark, so several requests before the next RenderInactivePaneIfRequested cost one
    // paint.
    doc.View().PaneRenderRequested = 1;
}

bool RenderInactivePaneIfRequested(TDoc& doc) {
    TDocView& view = doc.View();
    if (!view.PaneRenderRequested) return false;
    if (!view.SplitOn) {
        view.PaneRenderRequested = 0;
        return false;
    }
    RenderInactivePane(doc);
    return true;
}

void FollowIntoNextPane(TDoc& doc) {
    // The selection is kept so that the caret carries on in the other pane at the same text.
    if (doc.View().SplitOn && (DisplayFlags() & dfFollowIntoNextPane)) SwitchSplitPane(doc, true);
}

// The pixels are read straight from the DIB, so GDI's pending drawing must land first.
void DimPaneRect(TServiceBitmap& bitmap, const TRect& rect) {
    TRect area = rect;
    if (!bitmap.Bits() || !InsideBitmap(bitmap, area)) return;
    GdiFlush();
    const int32_t width = bitmap.Width();
    for (int32_t y = area.top; y < area.bottom; ++y) {
        // Rows are taken as exactly width 32-bit pixels without padding, the first row at the top.
        uint32_t* row = bitmap.Bits() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = area.left; x < area.right; ++x) {
            const uint32_t p = row[x];
            // Each channel falls to ten twelfths, rounded down: 255 becomes 212. A second pass
            // would make it 176, so the pane must be copied afresh before each dimming, as
            // RenderInactivePane does. The top byte is kept.
            const uint32_t r = ((p >> 16) & 0xFF) * 10 / 12, g = ((p >> 8) & 0xFF) * 10 / 12, b = (p & 0xFF) * 10 / 12;
            row[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
        }
    }
}
