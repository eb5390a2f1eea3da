// TScrollingWinControl: a windowed control whose content may be larger than its client area and is
// scrolled with the window's own scroll bars; the range follows the children unless code sets it.
// TScrollBox: the bordered scrolling container of dialogs.
//
// Positions are in pixels. A child's Left and Top are where it shows now; its place in the content is
// the bar's Position plus them, so scrolling moves the children and leaves the content as it is.
#pragma once
#include <cstdint>
#include <memory>

#include "foundation/runtime/Persistent.h"
#include "framework/themes/BorderStyle.h"
#include "framework/base/WinControl.h"

class TClassInfo;
class TScrollingWinControl;

enum TScrollBarKind : uint8_t { sbHorizontal = 0, sbVertical = 1 };

// The settings of one of the window's two scroll bars, owned by its scrolling control.
class TControlScrollBar : public TPersistent {
public:
    TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind);
    static const TClassInfo& StaticClass();

    // Copies Visible, Range (as a range given by code), Position and Increment into another bar.
    void CopyInto(TPersistent* destination) override;

    // The extent visible in the bar's direction: the client height (vertical) or width (horizontal).
    // Unless controlBar (the control's own bar is counted), it is corrected for the window's bar of
    // the other direction: assumeBar without that bar shown takes its size off, a shown bar without
    // assumeBar adds it back.
    int32_t ControlSize(bool controlBar, bool assumeBar) const;
    // The visible extent without the other bar is smaller than the range.
    bool NeedsScrollBar() const;
    // Clamped to 0 .. MaxPosition; a change scrolls the content by the difference.
    void SetPosition(int32_t value);
    // Switches the control's automatic ranges off and marks the range as given by code.
    void SetRange(int32_t value);
    void SetVisible(bool value);
    // MaxPosition from the range and ControlSize, then the window's bar and the position.
    void Update(bool controlBar, bool assumeBar);
    // WM_HSCROLL or WM_VSCROLL of the window's own bar.
    void ScrollMessage(const TMessage& message);
    // With the control's AutoScroll: the range from the visible children.
    void CalcAutoRange();

    TScrollBarKind Kind() const { return kind_; }
    int32_t Position() const { return position_; }
    int32_t Range() const { return range_; }
    int32_t MaxPosition() const { return maxPosition_; }
    uint16_t Increment() const { return increment_; }
    void SetIncrement(uint16_t value) { increment_ = value; }
    bool Visible() const { return visible_; }
    bool Scaled() const { return scaled_; }

private:
    friend class TScrollingWinControl;
    // Range = value (0 when negative), then the control's UpdateScrollBars.
    void SetRangeInternal(int32_t value);
    int BarCode() const;

    TScrollingWinControl* control_;  // the owner; not owned
    uint16_t increment_ = 8;         // the line step
    int32_t position_ = 0;           // invariant: 0 <= position_ once the window's bar was updated
    int32_t range_ = 0;              // invariant: >= 0
    int32_t maxPosition_ = 0;        // invariant: max(0, range_ - visible extent); 0 while !visible_
    TScrollBarKind kind_;
    bool visible_ = true;
    bool scaled_ = false;            // the range was given by code or scaling and scales with the control
};

class TScrollingWinControl : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TScrollingWinControl(TComponent* owner);
    ~TScrollingWinControl() override;

    // TWinControl
    void AlignControls(TControl* control, TRect rect) override;
    void FillWindowParams(TWindowParams& params) override;  // the class loses CS_HREDRAW and CS_VREDRAW
    void CreateWnd() override;                              // then UpdateScrollBars
    void ChangeScale(int multiplier, int divisor) override;  // scroll bars first
    void Dispatch(TMessage& message) override;

    TControlScrollBar& HorzScrollBar() const { return *horz_; }
    TControlScrollBar& VertScrollBar() const { return *vert_; }
    // Published access: writing assigns to the owned settings.
    TControlScrollBar* GetHorzScrollBar() const { return horz_.get(); }
    TControlScrollBar* GetVertScrollBar() const { return vert_.get(); }
    void SetHorzScrollBar(TControlScrollBar* value);
    void SetVertScrollBar(TControlScrollBar* value);

    bool AutoScroll() const { return autoScroll_; }
    // On: the ranges follow the children again; off: both ranges become 0.
    void SetAutoScroll(bool value);
    // Brings the window's scroll bars up to date with the ranges; nothing without a window.
    void UpdateScrollBars();
    // Both bars' automatic ranges, except while WM_SIZE is being handled.
    void CalcAutoRange();
    // Scrolls the least needed to show the rectangle, given in content coordinates.
    void ScrollInView(const TRect& rect);
    // Positions go to 0; ranges given by code scale by multiplier / divisor.
    void ScaleScrollBars(int multiplier, int divisor);

protected:
    void WMSize(TMessage& m);

private:
    friend class TControlScrollBar;
    std::unique_ptr<TControlScrollBar> horz_;  // owned
    std::unique_ptr<TControlScrollBar> vert_;  // owned
    bool autoScroll_ = true;
    bool updating_ = false;                    // guards UpdateScrollBars against re-entry
    int32_t sizeDepth_ = 0;                    // invariant: >= 0; WM_SIZE handlers running
};

class TScrollBox : public TScrollingWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TScrollBox(TComponent* owner);

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;

    TBorderStyle BorderStyle() const { return borderStyle_; }
    // A different style re-creates the window.
    void SetBorderStyle(TBorderStyle value);

private:
    TBorderStyle borderStyle_ = bsSingle;
};

const TTypeInfo* ControlScrollBarType();
