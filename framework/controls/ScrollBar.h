// The scroll bar on the system's "SCROLLBAR" class, and its variant with a proportional thumb.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/base/ScrollingWinControl.h"
#include "framework/base/WinControl.h"

// The scroll code (SB_LINEUP ... SB_ENDSCROLL) and the new position, which the handler may change.
using TScrollEvent = std::function<void(TObject* sender, int32_t code, int32_t& position)>;

class TScrollBar : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TScrollBar(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;

    // The position is clamped into [min, max]; a changed position raises the change event.
    void SetParams(int32_t position, int32_t min, int32_t max);
    int32_t Position() const { return position_; }
    void SetPosition(int32_t value) { SetParams(value, min_, max_); }
    int32_t Min() const { return min_; }
    void SetMin(int32_t value) { SetParams(position_, value, max_); }
    int32_t Max() const { return max_; }
    void SetMax(int32_t value) { SetParams(position_, min_, value); }
    TScrollBarKind Kind() const { return kind_; }
    // Swaps width and height unless being loaded; the window is made again.
    void SetKind(TScrollBarKind kind);

    int16_t SmallChange = 1;
    int16_t LargeChange = 1;
    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    // The position a scroll notification asks for, clamped.
    int32_t ScrollTarget(int32_t code);
    virtual void Scroll(int32_t code, int32_t& position);

private:
    TScrollBarKind kind_ = sbHorizontal;
    int32_t position_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 100;
};

class TScrollBar95 : public TScrollBar {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TScrollBar95(TComponent* owner) : TScrollBar(owner) {}
    void CreateWnd() override;
    int32_t PageSize() const { return pageSize_; }
    void SetPageSize(int32_t n);

protected:
    // No OnScroll here.
    void Scroll(int32_t code, int32_t& position) override;

private:
    int32_t pageSize_ = 18;
};
