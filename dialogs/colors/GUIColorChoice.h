// What the interface colour pop-up does with the bars' background colour, without its window: Light and Dark,
// the presets, the three sliders within the light or dark band, and when a change is applied.
#pragma once
#include <cstdint>
#include <functional>

constexpr int kGUIPresetCount = 7;
extern const uint32_t kLightGUIPresets[kGUIPresetCount];
extern const uint32_t kDarkGUIPresets[kGUIPresetCount];

// A slider's range; positions are negative so that the top of a vertical slider is the largest value.
struct TGUISliderRange {
    int32_t min, max, tickFrequency;
};

class TGUIColorChoice {
public:
    // color and customized are the current layout's; apply rebuilds the bars with it.
    TGUIColorChoice(uint32_t& color, bool& customized, std::function<void()> apply);
    ~TGUIColorChoice();  // applies a pending change
    TGUIColorChoice(const TGUIColorChoice&) = delete;
    TGUIColorChoice& operator=(const TGUIColorChoice&) = delete;

    void ChooseLight();
    void ChooseDark();
    void ChoosePreset(uint32_t color);
    // component 0 red, 1 green, 2 blue; position as the slider reports it (negative); now is the tick count.
    void MoveSlider(int component, int32_t position, uint32_t now);

    bool Dark() const;
    TGUISliderRange SliderRange() const;
    int32_t SliderPosition(int component) const;
    bool Pending() const { return pending_; }

    // The 10 ms timer: applies a pending change once the last slider move has rested 200 ms.
    void Tick(uint32_t now);
    // The pop-up closes: a pending change is applied at once.
    void Close();

private:
    void Change(uint32_t color, uint32_t changeTime);
    void Remember();
    void Apply();

    uint32_t& color_;
    bool& customized_;
    std::function<void()> apply_;
    bool pending_ = false;
    uint32_t lastChange_ = 0;  // tick of the last slider move, 0 for other changes
    uint32_t lastLight_ = 0xFFFFFF;
    uint32_t lastDark_ = 0x000000;
};
