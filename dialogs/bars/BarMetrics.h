// The command bars' sizes: image, button, gap and drop-part widths for one button size, spacing and
// screen resolution, and the command kinds whose buttons are split or shown as combo boxes.
#pragma once
#include <cstdint>

// Button sizes of the toolbar settings.
enum TBarButtonSize : uint8_t { bbsSmall = 0, bbsNormal = 1, bbsLarge = 2 };

struct TBarMetrics {
    int32_t dpi = 96;  // the sizes below are designed at 96 and scaled to this
    int32_t imageSize = 20;
    int32_t buttonSize = 26;     // buttons are square
    int32_t buttonGap = 2;
    int32_t dropPartWidth = 9;   // the arrow part of a split button, and a separator
    int32_t dropArrowWidth = 7;  // the arrow image inside it
    int32_t selectionBorder = 6;
    int32_t docBarSlotWidth = 100;  // the least width of the document bar's slot in the band
    bool operator==(const TBarMetrics&) const = default;
};

TBarMetrics ComputeBarMetrics(uint8_t buttonSize, bool compactSpacing, int dpi);

// The process-wide metrics the bars and the layout queries use; ComputeBarMetrics at 96 dpi, small and
// compact, until the toolbar images are loaded.
const TBarMetrics& BarMetrics();
void SetBarMetrics(const TBarMetrics& metrics);

// The commands shown as combo boxes on a bar: zoom, style, outline level, font and font size.
bool IsComboCommand(int32_t id);
// The commands whose buttons are split into a main part and an arrow part.
bool IsDropDownCommand(int32_t id);
// The commands whose whole button opens their drop-down instead of running.
bool IsWholeDropDownCommand(int32_t id);
