// The painters' shared entries. The document window painter (DocPaint*.cpp) owns the regions of one paint
// (TDocView::Regions); the page painter (BoxPaint*.cpp) and the line painter (LinePaint*.cpp) add to them.
#pragma once
#include <cstdint>

#include "graphics/GraphicsTypes.h"

class TCompoundFragment;
class TDoc;
struct HDC__;

// TDoc.Paint: dc nil = the window's own context; ranges nil = everything visible, else only the lines near them.
void PaintDoc(TDoc& doc, HDC__* dc, const TCompoundFragment* ranges);
// TDoc.Repaint: nothing while painting is held; else a full paint, then the rulers.
void RepaintDoc(TDoc& doc);
// TDoc.ScheduleRepaint: due after the delay (0: at once); the idle duty paints due documents.
void ScheduleDocRepaint(TDoc& doc, int32_t delay);
void ReformatAllDoc(TDoc& doc);  // TDoc.ReformatAll

// Adds a rectangle (device pixels of the service bitmap) to the current highlight pass's region of the paint
// in progress; clipped to the bitmap, ignored when empty or when no paint runs.
void AddSelectionRect(TDoc& doc, const TRect& rect);

// Highlight passes. Swapping pass 1 to 3 in exchanges the document's current range list (Selection) and the
// current region with the pass's own; swapping the same pass again exchanges them back. Pass 0 swaps nothing.
enum THighlightPass : int { hpSelection = 0, hpLocked = 1, hpInstances = 2, hpFindMatches = 3, kHighlightPasses = 4 };
void SwapHighlightPass(TDoc& doc, int pass);
// Whether a pass has anything to show in this document (the selection: always considered).
bool HighlightPassShown(TDoc& doc, int pass);
