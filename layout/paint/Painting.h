// The painters' shared entries. The document window painter (DocPaint*.cpp) owns the regions of one paint
// (TDocView::Regions); the page painter (BoxPaint*.cpp) and the line painter (LinePaint*.cpp) add to them.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"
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
// A pass swapped in for a scope and back out on every way out.
class THighlightPassScope {
public:
    THighlightPassScope(TDoc& doc, int pass) : doc_(doc), pass_(pass) { SwapHighlightPass(doc, pass); }
    ~THighlightPassScope() { SwapHighlightPass(doc_, pass_); }
    THighlightPassScope(const THighlightPassScope&) = delete;
    THighlightPassScope& operator=(const THighlightPassScope&) = delete;

private:
    TDoc& doc_;
    int pass_;
};
// Whether a pass has anything to show in this document (the selection: always considered).
bool HighlightPassShown(TDoc& doc, int pass);

// ==== the document window's paint (DocPaint*.cpp): begin
class TDocView;

// What the paint asks of the main window, the dispatcher and the command manager (the window's answers are in
// LayoutWindowServices.h). Each installs its answers when it is built; until then every entry does nothing and the
// spotlight is never suspended.
struct TDocPaintServices {
    // The dispatcher makes the colour mode and the colour scheme of the document's kind current.
    void (*applyColorMode)(TDoc& doc) = nullptr;
    bool (*spotlightSuspended)() = nullptr;  // the command manager holds spotlight dimming off
    // In-place header and footer editing ends (before the whole document is laid out again).
    void (*leaveHeaderFooterEditing)(TDoc& doc) = nullptr;
};

// The dispatcher's painting flag: a document paint is in progress (process-wide; paints never nest).
bool DocPaintInProgress();

// The main window's idle duty for one document: when its repaint is pending and due at tick (GetTickCount),
// the pending flag is cleared and the document repainted. True when it repainted; the idle handler repaints
// one document per pass.
bool RepaintIfDue(TDoc& doc, uint32_t tick);
bool IsRepaintDue(const TDoc& doc, uint32_t tick);

// Installs painting as the answers of the document's view services (paint, repaint, scheduled repaint, the
// full relayout, the painting hold) and of the shapes' selection rectangles (engine start-up).
void InstallPaintServices();

// The regions a document's view still holds go (the view's destructor).
void FreePaintRegions(TDocView& view);
// ==== the document window's paint: end
