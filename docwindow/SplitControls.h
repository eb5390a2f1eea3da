// The split window's two controls: the inactive pane, which shows the engine's picture of the other pane and
// hands the first click or wheel turn over to the engine to make it live, and the bar between the panes, whose
// drag shows an inverted track line with a per-cent hint and moves the divider on release.
#pragma once
#include <cstdint>
#include <string>

#include "framework/base/CustomControl.h"

class TDocForm;
class THintWindow;
struct IDropTarget;

class TSVInactivePane : public TCustomControl {
public:
    explicit TSVInactivePane(TDocForm* form);
    void Dispatch(TMessage& message) override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void DestroyWindowHandle() override;
    // Registered with the handle; nil without one.
    IDropTarget* DropTarget() const { return dropTarget_; }

protected:
    void Paint() override;

private:
    TDocForm* form_;
    IDropTarget* dropTarget_ = nullptr;
    bool renderPosted_ = false;
};

class TSVResizer : public TCustomControl {
public:
    explicit TSVResizer(TDocForm* form);
    void Dispatch(TMessage& message) override;

    bool Dragging() const { return dragging_; }
    bool LineDrawn() const { return lineDrawn_; }
    int32_t TrackOffset() const { return trackOffset_; }
    // The hint's text while the line shows; empty otherwise.
    const std::wstring& HintText() const { return hintText_; }

protected:
    void Paint() override;

private:
    bool SideBySide() const;
    int32_t AxisCoordinate(int64_t lParam) const;
    // Inverts the bar's rectangle moved by offset along the split axis; the hint follows the line.
    void ToggleTrackLine(int32_t offset);
    void ShowHint(int32_t ratio);
    void HideHint();
    // Ends a drag; apply moves the divider to the track line.
    void EndDrag(bool apply);

    TDocForm* form_;
    bool dragging_ = false;
    bool lineDrawn_ = false;
    int32_t trackOffset_ = 0;
    int32_t press_ = 0;
    THintWindow* hint_ = nullptr;  // owned by this control; made on first use
    std::wstring hintText_;
};

// The wheel turned over the inactive pane makes it live first; true when it did.
bool SwitchToPaneUnderPoint(TDocForm& form, int32_t screenX, int32_t screenY);
