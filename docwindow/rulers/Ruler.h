// TRuler: the horizontal and the vertical ruler of a document window. It paints from its snapshot (RulerState.h)
// and edits that snapshot while the mouse drags a margin, an indent, a tab stop or a column edge; the document
// changes once, on release, as one undoable step.
//
// Files: Ruler.cpp (life, gathering, painting), RulerMouse.cpp (presses, drags, release, double clicks),
// RulerFeedback.cpp (the dotted line, the value tooltip, the new-tab ghost, the hints).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "docwindow/rulers/RulerGeometry.h"
#include "docwindow/rulers/RulerState.h"
#include "framework/base/CustomControl.h"

class TDocForm;
class THintWindow;
class TPaintBuffer;

enum TRulerMode : uint8_t { rmNone = 0, rmMargin = 1, rmIndent = 2, rmTabStop = 3, rmColumnSpacing = 4, rmColumnMove = 5 };
enum TRulerMarginKind : uint8_t { rmkLeft = 0, rmkRight = 1, rmkTop = 2, rmkBottom = 3 };
enum TRulerIndentKind : uint8_t { rikFirstLine = 0, rikLeft = 1, rikLeftWithFirst = 2, rikRight = 3 };

// The sounds of the rulers.
constexpr int32_t kSoundRulerTabSwitch = 11000;
constexpr int32_t kSoundRulerMargin = 11020;
constexpr int32_t kSoundRulerIndent = 11040;
constexpr int32_t kSoundRulerPlaceTab = 11060;
constexpr int32_t kSoundRulerDragTab = 11080;

constexpr char kTooManyTabStops[] = "Too many tab stops.";

// The drag state of one ruler.
struct TRulerModeInfo {
    uint8_t Mode = rmNone;
    bool FeedbackShown = false;
    int32_t GrabOffset = 0;
    int32_t MarginPixels = 0;
    int32_t FeedbackPos = 0;
    int32_t ExtraLine1 = kNoRulerValue, ExtraLine2 = kNoRulerValue;
    std::wstring LastText;
    THintWindow* HintWindow = nullptr;  // owned by the ruler during a drag
    uint8_t MarginKind = rmkLeft;
    int32_t MarginStart = 0, MarginNow = 0;
    uint8_t IndentKind = rikFirstLine;
    TParFormatRec IndentStart{}, IndentNow{};
    int32_t TabIndex = 0;
    int32_t TabStart = 0, TabNow = 0;
    bool TabRemoved = false;
    bool DragRightEdge = false;
    int32_t GapIndex = 0;
    int32_t ColWidth = 0, ColSpacing = 0, NextColWidth = 0;
    int32_t NewSpacing = 0;
    int32_t NewWidth = 0, NewNextWidth = 0;
};

class TRuler : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TRuler(TComponent* owner);
    ~TRuler() override;
    void Dispatch(TMessage& message) override;

    bool Drawn = false;
    TRulerAreas Areas;
    TRulerScale Scale;
    TRect CellMarkers[kMaxCellEdges]{};
    int CellMarkerCount = 0;
    TRulerState State;
    uint8_t ReloadBlocked = 0;
    bool Vertical = false;
    TRulerModeInfo ModeInfo;
    bool MouseInside = false;
    bool GhostTabShown = false;
    int32_t GhostTabPos = 0;

    TDocForm* Form() const;
    // Brings the ruler up to date with the document: paints only when the fresh snapshot differs.
    void DrawRuler();
    void PaintState(const TRulerState& state);
    // The ruler as it stands for the pane the window is laid out for, copied into dc at its place in the window
    // (the picture of the inactive split pane).
    void PaintInto(HDC dc);
    // A fresh snapshot of the document; false without a usable document.
    bool GatherState(TRulerState& state) const;
    TRulerHit HitTest(int32_t x, int32_t y) const;
    // Lays the areas and the scale out from State (also done by every paint).
    void LayOut();
    // The window's rulers bring themselves up to date once the message loop next runs.
    void PostRefresh();

    // ---- editing (RulerMouse.cpp)
    void LButtonDown(int32_t x, int32_t y, bool doubleClick);
    void MouseMove(int32_t x, int32_t y, uint32_t keys);
    void LButtonUp();
    void CancelMode();
    // The drag's auto-scroll (timer 3 of the ruler): one step.
    void AutoScrollTick();
    bool AutoScrolling() const { return autoScrolling_; }

    // ---- feedback, ghost and hints (RulerFeedback.cpp)
    void ShowDragFeedback(int32_t a);
    void EraseDragFeedback();
    void InvertFeedbackLine(int32_t v);
    // The value text the tooltip of the running drag shows.
    std::wstring FeedbackText() const;
    void UpdateGhost(int32_t x, int32_t y);
    void HideGhost();
    // The hint of the area under the point; empty for none.
    std::string HintAt(int32_t x, int32_t y) const;

protected:
    void Paint() override;

private:
    void PaintTo(HDC dc);
    // The buffer the window's own paints are drawn in, w by h; nil when it cannot be made.
    HDC KeptBuffer(int w, int h);
    void StepMargin(int32_t x, int32_t y);
    void StepIndent(int32_t x);
    void StepTab(int32_t x, int32_t y);
    void StepColumnSpacing(int32_t x);
    void StepColumnMove(int32_t x);
    void ApplyColumns();
    void AddTabAt(int32_t x);
    void ApplyMargin();
    void ApplyIndent();
    void ApplyTab();
    void CancelDocWindowMode();
    int32_t Snap(int32_t value, int32_t candidate) const;
    void DragAutoScroll(int32_t x, int32_t y, uint32_t keys);
    void StopAutoScroll();
    bool refreshPosted_ = false;
    bool autoScrolling_ = false;
    TPoint32 autoScrollPoint_{};
    uint32_t autoScrollKeys_ = 0;
    std::unique_ptr<TPaintBuffer> buffer_;  // made at the first paint of the window
};

// The kind new tab stops take (TTabKind), one for all rulers.
int RulerTabKind();
void SetRulerTabKind(int kind);
// Repaints the horizontal ruler of every open document window (the selector's kind is program-wide).
void RepaintHorizontalRulers();
// The text of a length in the current unit, as the rulers show it.
std::wstring RulerLengthText(int32_t twips);
