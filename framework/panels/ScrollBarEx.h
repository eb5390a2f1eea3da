// TScrollBarEx: a scroll bar drawn in the interface colours, with up to three extra buttons and an end
// cell after its second arrow, arrow and page steps repeated while the mouse is held.
//
// Files: ScrollBarEx.cpp (layout, mouse, repeat), ScrollBarExPaint.cpp (painting).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/base/CustomControl.h"

class TPaintBuffer;

// Part indices: 0 first arrow, 1 track, 2 thumb, 3 second arrow, 4-6 extra buttons, 7 end cell.
constexpr uint8_t kScrollPartNone = 255;
constexpr uint8_t kScrollArrowParts = 0x0F;
// The registered message a bar answers with the middle of a shown part (wParam) as MAKELONG(x, y) in its client
// coordinates, -1 for a part it does not show. Programs that drive the bar from outside (the scenario harness)
// find its buttons by it.
constexpr const char* kScrollPartCentreMessage = "VelmoranScrollPartCentre";

using TScrollButtonEvent = std::function<void(TObject* sender, int32_t part)>;

class TScrollBarEx : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TScrollBarEx(TComponent* owner);
    ~TScrollBarEx() override;

    void Dispatch(TMessage& message) override;
    void PaintWindow(HDC dc) override;
    void DestroyWindowHandle() override;

    // Clamped to Min..Max - PageSize + 1; an equal value changes nothing, another lays out, invalidates
    // and raises OnChange.
    void SetPosition(int32_t value);
    // Lays the parts out along length pixels (0: the width, or the height when vertical).
    void Layout(int32_t length = 0);
    void RememberRange();
    void RelayoutIfRangeChanged();
    // Paints the bar into any context with its parts moved by dx, dy.
    void PaintTo(HDC dc, int32_t dx, int32_t dy);

    // One wheel pass of the wheel routing: a line step or a page step in direction (-1 or +1), never
    // past Max - PageSize + 1.
    void WheelLine(int32_t direction);
    void WheelPage(int32_t direction);

    // The button size along the bar: the system's scroll-arrow size for the bar's direction.
    int32_t ButtonSize() const;
    // The shown part at a client point, from the end cell down; kScrollPartNone for none.
    uint8_t PartAt(int32_t x, int32_t y) const;
    const TRect& PartRect(int part) const { return partRects_[static_cast<size_t>(part & 7)]; }
    bool PartShown(int part) const { return (ShownParts >> (part & 7)) & 1; }

    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Position = 0;
    int32_t SmallChange = 1;
    int32_t LargeChange = 0;
    int32_t PageSize = 0;
    bool Vertical = false;
    uint8_t RequestedParts = kScrollArrowParts;
    uint8_t ShownParts = 0;
    uint8_t HotPart = kScrollPartNone;
    uint8_t PressedPart = kScrollPartNone;
    uint8_t LatchedPart = kScrollPartNone;  // drawn pressed while what its button opened shows
    int32_t DragStart = 0;
    int32_t DragOffset = 0;
    int32_t ThumbTravel = 0;
    int32_t RepeatTicks = 0;  // invariant: 0 exactly when the repeat timer is off
    int32_t SavedMin = 0;
    int32_t SavedMax = 0;
    int32_t SavedPage = 0;

    TNotifyEvent OnChange;
    TNotifyEvent OnTrack;
    TScrollButtonEvent OnButtonClick;
    TNotifyEvent OnEndScroll;

private:
    int32_t Along(int32_t x, int32_t y) const { return Vertical ? y : x; }
    int32_t PartStart(int part) const;
    void Press(int32_t x, int32_t y);
    void Move(int32_t x, int32_t y);
    void Release(int32_t x, int32_t y);
    void Step();
    void StopRepeat();
    void EndScroll();

    std::array<TRect, 8> partRects_{};
    std::unique_ptr<TPaintBuffer> buffer_;  // made at the first paint of the window
};
