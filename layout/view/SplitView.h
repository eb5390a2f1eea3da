// Split view: two panes of one document, each with its own selection, caret, scroll position, zoom and view mode.
// Only the active pane is live; the other is a picture painted into a bitmap of its own.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "graphics/GraphicsTypes.h"

class TDoc;
class TServiceBitmap;

// The state of the pane that is not live; its ranges are the pane's selection.
class TSplitView_PaneData : public TCompoundFragment {
public:
    TDocPosRec Caret{};
    int32_t ScrollX = 0, ScrollY = 0;
    int32_t Zoom = 100;
    uint8_t ZoomMode = 0;
    uint8_t ViewMode = 0;
};

// The live pane's state as it stands.
void SaveLivePane(TDoc& doc, TSplitView_PaneData& pane);

// Splits (the other pane starts as a copy of the live one, scrolled to the left edge, and is rendered) or joins
// the window; leaves print preview and in-place header/footer editing first.
void ToggleSplitView(TDoc& doc);
// The panes change places: the divider mirrors and the other pane becomes the active one.
void SwapSplitPanes(TDoc& doc);
// The other pane becomes live; without keepSelection it brings its selection and caret along.
void SwitchSplitPane(TDoc& doc, bool keepSelection);
// Paints the other pane into its bitmap (dimmed with "&Dim Inactive Pane").
void RenderInactivePane(TDoc& doc);
// The idle duty renders the inactive pane again (after the special symbols changed while split).
void RequestInactivePaneRender(TDoc& doc);
// The idle duty: renders it when split and asked to; true when it did.
bool RenderInactivePaneIfRequested(TDoc& doc);
// Before jumping to a hyperlink or bookmark: the other pane becomes live, keeping the selection, when split and
// "&Follow Hyperlinks into Next Pane" is on.
void FollowIntoNextPane(TDoc& doc);
// Every pixel of the rectangle (clipped to the bitmap) at 10/12 of its brightness.
void DimPaneRect(TServiceBitmap& bitmap, const TRect& rect);
