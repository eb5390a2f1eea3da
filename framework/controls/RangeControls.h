// The track bar, progress bar and up-down arrows on the common controls' classes.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/base/WinControl.h"

enum TTrackBarOrientation : uint8_t { trHorizontal = 0, trVertical = 1 };

class TTrackBar : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTrackBar(TComponent* owner);

    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& message) override;

    // The position is clamped into [min, max]; only what changed is sent; no event.
    void SetParams(int32_t position, int32_t min, int32_t max);
    void SetRange(int32_t min, int32_t max) { SetParams(position_, min, max); }
    void SetPosition(int32_t value) { SetParams(value, min_, max_); }
    void SetMin(int32_t value) { SetParams(position_, value, max_); }
    void SetMax(int32_t value) { SetParams(position_, min_, value); }
    void SetFrequency(int32_t value);
    void SetLineSize(int32_t value);
    void SetPageSize(int32_t value);
    // Swaps width and height unless loading, and makes the window again.
    void SetOrientation(TTrackBarOrientation value);

    int32_t Position() const { return position_; }
    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    int32_t Frequency() const { return frequency_; }
    int32_t LineSize() const { return lineSize_; }
    int32_t PageSize() const { return pageSize_; }
    TTrackBarOrientation Orientation() const { return orientation_; }
    TNotifyEvent OnChange;

private:
    TTrackBarOrientation orientation_ = trHorizontal;
    int32_t lineSize_ = 1;
    int32_t pageSize_ = 2;
    int32_t min_ = 0;
    int32_t max_ = 10;
    int32_t frequency_ = 1;
    int32_t position_ = 0;
};

class TProgressBar : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TProgressBar(TComponent* owner);

    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;

    // From the window while it exists, else the stored value.
    int32_t GetPosition();
    void SetPosition(int32_t value);
    // Nothing when both are equal; a lower minimum also moves the position to it.
    void SetRange(int32_t min, int32_t max);
    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }

private:
    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t position_ = 0;
};

// Direction of an up-down click: 0 up, 1 down.
using TUpDownClickEvent = std::function<void(TObject* sender, int direction)>;

class TUpDown : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TUpDown(TComponent* owner);

    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& message) override;

    int16_t Position() const { return position_; }
    TUpDownClickEvent OnClick;

private:
    int16_t position_ = 0;  // the last thumb position seen
};
