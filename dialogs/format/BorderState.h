// The borders and shading dialog without its window: the working border set, the width and colour to
// apply, the clicks, presets and buffer that change the set, and the texts of the preview's hints.
#pragma once
#include <cstdint>
#include <string>

#include "document/formatting/BorderSet.h"

constexpr int kBorderWidthCount = 9;
// The widths the dialog applies, in twips, in list order.
extern const int32_t kBorderWidths[kBorderWidthCount];
// The list's text of a width entry ("¼ pt" ... "6 pt", ANSI).
const char* BorderWidthItemText(int index);
// The list index of a width, -1 when the list has none.
int BorderWidthIndex(int32_t width);
// A width in points as the hints write it: "1/4", "1 1/2", "3"; a width off the quarter points as 0.05 steps.
std::string BorderWidthHintText(int32_t width);

constexpr int kNoBorderSide = 255;
// A press held longer than this picks the border's width and colour up instead of changing it.
constexpr uint32_t kBorderPickUpMs = 1000;

enum TBorderPreset : uint8_t { bpRemoveAll, bpInside, bpOutside, bpAll };

// The process-wide buffer of "Copy Border" and "Copy All Borders"; a negative style is an empty slot.
struct TBorderBuffer {
    TBorderRec borders[kBorderSideCount];
    bool wholeSet = false;
};
TBorderBuffer& BorderBuffer();
void ClearBorderBuffer();

class TBorderState {
public:
    // An undefined index opens the default set with every style undefined (mixed).
    void Open(int32_t setIndex, int32_t shading, bool threeState);

    // Clears the sides of one mask and sets those of the other: from the buffer's slots, or as a single line of
    // the chosen width and colour.
    void SetBorders(uint8_t clearMask, uint8_t setMask, bool fromBuffer);
    // A click on a side held for that long; true when it picked the side's width and colour up instead.
    bool Click(int side, uint32_t heldMs);
    void ApplyPreset(TBorderPreset preset);

    bool CanCopyBorder(int side) const;
    void CopyBorder(int side);
    void CopyAllBorders();
    bool CanPasteBorder(int side) const;
    void PasteBorder(int side);
    bool CanPasteAllBorders() const;
    void PasteAllBorders();

    // The preview's hint over a side, empty over none.
    std::string Hint(int side) const;
    // "Border Spacing..." needs a defined set with a line somewhere.
    bool SpacingEnabled() const;
    // Distances left, top, right and bottom; the between border takes the top one.
    void SetDistances(const int32_t distances[4]);

    // What OK hands back: false when neither the borders nor the shading are defined; otherwise the set's
    // interned index (left alone while the left style is undefined) and the shading (left alone when undefined).
    bool Result(int32_t& setIndex, int32_t& shading) const;

    static bool HasLine(const TBorderRec& border) { return border.Style >= 1 && border.Style <= 254; }
    static bool IsUndefined(const TBorderRec& border) { return border.Style == kUndefinedBorderStyle; }

    TBorderSetRec set{};
    int32_t width = 10;
    int32_t color = 0;
    int32_t shading = 0;
    bool threeState = false;
};
