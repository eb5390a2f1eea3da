// The interface colour pop-up's state. A slider is dragged through many values: rebuilding the bars for each
// would be slow and flicker, so slider moves are applied only after 200 ms of rest; choices made with one click
// are applied on the next tick.
#include "dialogs/colors/GUIColorChoice.h"

#include <algorithm>

#include "dialogs/bars/BarColors.h"

const uint32_t kLightGUIPresets[kGUIPresetCount] = {0xFFFFFF, 0xFFD0D0, 0xD0FFD0, 0xA0FFFF,
                                                    0xD0D0FF, 0xFFFFB0, 0xC0C0C0};
const uint32_t kDarkGUIPresets[kGUIPresetCount] = {0x505050, 0x483048, 0x304830, 0x202040,
                                                   0x204020, 0x402020, 0x202020};

namespace {
constexpr uint32_t kRestTicks = 200;
}  // namespace

TGUIColorChoice::TGUIColorChoice(uint32_t& color, bool& customized, std::function<void()> apply)
    : color_(color), customized_(customized), apply_(std::move(apply)) {
    Remember();
}

TGUIColorChoice::~TGUIColorChoice() {
    try {
        Close();
    } catch (...) {
    }
}

bool TGUIColorChoice::Dark() const {
    return IsDarkColor(color_);
}

void TGUIColorChoice::Remember() {
    (Dark() ? lastDark_ : lastLight_) = color_;
}

TGUISliderRange TGUIColorChoice::SliderRange() const {
    return Dark() ? TGUISliderRange{-80, -32, 3} : TGUISliderRange{-255, -160, 6};
}

int32_t TGUIColorChoice::SliderPosition(int component) const {
    const TGUISliderRange r = SliderRange();
    const int32_t value = static_cast<int32_t>((color_ >> (8 * std::clamp(component, 0, 2))) & 0xFF);
    return std::clamp(-value, r.min, r.max);
}

void TGUIColorChoice::ChooseLight() {
    Change(lastLight_, 0);
}

void TGUIColorChoice::ChooseDark() {
    Change(lastDark_, 0);
}

void TGUIColorChoice::ChoosePreset(uint32_t color) {
    Change(color, 0);
}

// The slider's range keeps the component within the band of the current look.
void TGUIColorChoice::MoveSlider(int component, int32_t position, uint32_t now) {
    if (component < 0 || component > 2) return;
    const TGUISliderRange r = SliderRange();
    const uint32_t value = static_cast<uint32_t>(-std::clamp(position, r.min, r.max));
    const int shift = 8 * component;
    Change((color_ & ~(0xFFu << shift)) | value << shift, std::max<uint32_t>(now, 1));
}

void TGUIColorChoice::Change(uint32_t color, uint32_t changeTime) {
    lastChange_ = changeTime;
    if (color == color_) return;
    color_ = color;
    customized_ = true;
    Remember();
    pending_ = true;
}

void TGUIColorChoice::Tick(uint32_t now) {
    if (pending_ && (lastChange_ == 0 || now - lastChange_ > kRestTicks)) Apply();
}

void TGUIColorChoice::Close() {
    if (pending_) Apply();
}

void TGUIColorChoice::Apply() {
    pending_ = false;
    if (apply_) apply_();
}
