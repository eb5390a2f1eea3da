// The Zoom and Default Zoom dialogs' rules apart from the window: which buttons a view allows, which one
// a zoom checks, and what a click makes of the zoom.
#pragma once
#include <cstdint>
#include <optional>

enum TFitMode : uint8_t { fmNone, fmPageWidth, fmTextWidth, fmWholePages, fmTwoPages };

constexpr int32_t kZoomPercentMin = 10, kZoomPercentMax = 500;

// A zoom percentage with its fit mode (the percentage applies with fmNone).
struct TZoomChoice {
    int32_t percent = 100;
    uint8_t fitMode = fmNone;
    bool operator==(const TZoomChoice&) const = default;
};

// The radio buttons in order: three percentages, then the four fit modes.
constexpr int kZoomButtonCount = 7;
struct TZoomButton {
    int32_t percent;  // 0 for a fit-mode button
    uint8_t fitMode;
};
extern const TZoomButton kZoomButtons[kZoomButtonCount];

// Only page-layout view fits pages; web view fits nothing (the view-mode codes of the document).
bool ZoomButtonEnabled(int button, uint8_t viewMode);
bool ZoomButtonChecked(int button, TZoomChoice zoom);
// A click on a button, or a valid percentage typed (button -1): the percentage applies unless a fit mode was
// chosen.
TZoomChoice ZoomAfterChoice(TZoomChoice current, int button, int32_t typedPercent = 0);

// The Default Zoom dialog: 0 off, a percentage, or -1 to -4 for the fit modes.
struct TDefZoomState {
    int32_t value = 0;

    bool On() const { return value != 0; }
    void SetOn(bool on) { value = on ? 100 : 0; }
    void Choose(int button);
    void Type(int32_t percent) { value = percent; }
    // The edit shows a percentage only.
    std::optional<int32_t> EditShown() const;
    bool ButtonChecked(int button) const;
};
