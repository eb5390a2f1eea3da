// The border rules of the borders and shading dialog. Sides are numbered as the border set holds them (left,
// top, right, bottom, between); masks carry one bit per side.
#include "dialogs/format/BorderState.h"

#include <cstdio>

#include "document/colors/ColorManager.h"
#include "document/formatting/FormatOps.h"
#include "foundation/FormatRec.h"

// Holds the working border set and shading of the borders dialog and turns clicks, presets and
// pastes into changes of it. Open loads the set and picks the current width and colour; Click and
// ApplyPreset then go through SetBorders, which draws with that pen, while pasting goes through it
// with lines from a buffer shared by the whole process. Result ends the round by interning the
// edited set, so Open has to come first. Widths are in twentieths of a point, and the table below
// pairs by index with the texts that follow it.
const int32_t kBorderWidths[kBorderWidthCount] = {5, 10, 15, 20, 30, 45, 60, 90, 120};

namespace {

// ANSI quarter, half and three-quarter fractions.
const char* const kWidthTexts[kBorderWidthCount] = {"\xBC pt",   "\xBD pt",    "\xBE pt",   "1 pt", "1 \xBD pt",
                                                   "2 \xBC pt", "3 pt",       "4 \xBD pt", "6 pt"};
constexpr int32_t kDefaultWidth = 10;
constexpr uint8_t kAllSides = 0x1F;
constexpr uint8_t kOutsideSides = 0x0F;

uint8_t SideBit(int side) {
    return static_cast<uint8_t>(1u << side);
}

// The negative style marks a slot that holds nothing, unlike kNoBorderLine, which is a copied
// absence of a line and clears the side it is pasted on.
TBorderRec EmptySlot() {
    TBorderRec b{};
    b.Style = -1;
    b.Color = kAutoColorValue;
    return b;
}

}  // namespace

const char* BorderWidthItemText(int index) {
    return index >= 0 && index < kBorderWidthCount ? kWidthTexts[index] : "";
}

int BorderWidthIndex(int32_t width) {
    for (int i = 0; i < kBorderWidthCount; ++i)
        if (kBorderWidths[i] == width) return i;
    return -1;
}

// Multiples of 5 are written as whole points and a quarter fraction: 45 gives 2 and a rest of 5,
// so "2 1/4". Other widths become decimals: 7 gives "0.35".
std::string BorderWidthHintText(int32_t width) {
    char text[32];
    if (width % 5 != 0) {
        std::snprintf(text, sizeof(text), "%g", width * 0.05);
        return text;
    }
    std::string out;
    if (width >= 20) out = std::to_string(width / 20);
    const int32_t rest = width % 20;
    if (rest != 0) {
        if (!out.empty()) out += ' ';
        out += rest == 10 ? "1/2" : rest == 5 ? "1/4" : "3/4";
    }
    return out.empty() ? "0" : out;
}

TBorderBuffer& BorderBuffer() {
    static TBorderBuffer buffer = [] {
        TBorderBuffer b;
        for (TBorderRec& slot : b.borders) slot = EmptySlot();
        return b;
    }();
    return buffer;
}

void ClearBorderBuffer() {
    for (TBorderRec& slot : BorderBuffer().borders) slot = EmptySlot();
    BorderBuffer().wholeSet = false;
}

void TBorderState::Open(int32_t setIndex, int32_t shadingValue, bool threeStateMode) {
    threeState = threeStateMode;
    shading = shadingValue;
    if (setIndex == kUndefined) {
        InitBorderSet(set);
        for (TBorderRec& b : set.Borders) b.Style = kUndefinedBorderStyle;
    } else {
        // The set is copied, so edits stay in this state until Result interns them.
        set = *GetBorderSet(setIndex);
    }
    const TBorderRec& left = set.Borders[bdLeft];
    width = kDefaultWidth;
    color = kAutoColorValue;
    if (!IsUndefined(left) && left.Style != kNoBorderLine) {
        // A left border whose width is not in the table, such as 25, leaves the default width but
        // still hands over its colour.
        width = BorderWidthIndex(left.Width) >= 0 ? left.Width : kDefaultWidth;
        color = left.Color;
    }
}

// A side in both masks is cleared, and sides in neither are left alone. Distances are never
// touched here, so redrawing a line keeps its spacing.
void TBorderState::SetBorders(uint8_t clearMask, uint8_t setMask, bool fromBuffer) {
    const TBorderBuffer& buffer = BorderBuffer();
    for (int side = kBorderSideCount - 1; side >= 0; --side) {
        if (!((clearMask | setMask) & SideBit(side))) continue;
        TBorderRec& b = set.Borders[side];
        if ((clearMask & SideBit(side)) || (fromBuffer && buffer.borders[side].Style == kNoBorderLine)) {
            b.Style = kNoBorderLine;
            b.Width = 0;
            b.Color = kAutoColorValue;
        } else if (fromBuffer) {
            // An empty slot leaves the side as it was.
            if (buffer.borders[side].Style < 0) continue;
            b.Width = buffer.borders[side].Width;
            b.Style = buffer.borders[side].Style;
            b.Color = buffer.borders[side].Color;
        } else {
            b.Style = kSingleBorderLine;
            b.Width = width;
            b.Color = color;
        }
    }
}

// Returns true only when a long press has taken over the side's line as the current pen; the set
// is then unchanged.
bool TBorderState::Click(int side, uint32_t heldMs) {
    if (side < 0 || side >= kBorderSideCount) return false;
    const TBorderRec& b = set.Borders[side];
    if (heldMs > kBorderPickUpMs) {
        if (!HasLine(b)) return false;
        if (BorderWidthIndex(b.Width) >= 0) width = b.Width;
        color = b.Color;
        return true;
    }
    // A second click with the same pen removes the line; a difference in style, width or colour
    // redraws it instead.
    if (b.Style == kSingleBorderLine && b.Width == width && b.Color == color)
        SetBorders(SideBit(side), 0, false);
    else if (IsUndefined(b))
        SetBorders(0, kAllSides, false);
    else
        SetBorders(0, SideBit(side), false);
    return false;
}

void TBorderState::ApplyPreset(TBorderPreset preset) {
    switch (preset) {
        case bpRemoveAll: SetBorders(kAllSides, 0, false); break;
        case bpInside: SetBorders(kOutsideSides, SideBit(bdInside), false); break;
        case bpOutside: SetBorders(SideBit(bdInside), kOutsideSides, false); break;
        case bpAll: SetBorders(0, kAllSides, false); break;
    }
}

bool TBorderState::CanCopyBorder(int side) const {
    return side >= 0 && side < kBorderSideCount && !IsUndefined(set.Borders[side]);
}

// A single border goes into slot 0 whichever side it came from, and clearing wholeSet keeps the
// older slots from being pasted as a set.
void TBorderState::CopyBorder(int side) {
    if (!CanCopyBorder(side)) return;
    BorderBuffer().borders[0] = set.Borders[side];
    BorderBuffer().wholeSet = false;
}

void TBorderState::CopyAllBorders() {
    for (int side = 0; side < kBorderSideCount; ++side) BorderBuffer().borders[side] = set.Borders[side];
    BorderBuffer().wholeSet = true;
}

bool TBorderState::CanPasteBorder(int side) const {
    const TBorderBuffer& buffer = BorderBuffer();
    return side >= 0 && side < kBorderSideCount && !buffer.wholeSet && buffer.borders[0].Style >= 0;
}

void TBorderState::PasteBorder(int side) {
    if (!CanPasteBorder(side)) return;
    // SetBorders reads the slot numbered like its target side, so the border is first moved there
    // from slot 0.
    BorderBuffer().borders[side] = BorderBuffer().borders[0];
    SetBorders(0, SideBit(side), true);
}

bool TBorderState::CanPasteAllBorders() const {
    const TBorderBuffer& buffer = BorderBuffer();
    if (!buffer.wholeSet) return false;
    for (const TBorderRec& slot : buffer.borders)
        if (slot.Style >= 0) return true;
    return false;
}

void TBorderState::PasteAllBorders() {
    if (CanPasteAllBorders()) SetBorders(0, kAllSides, true);
}

std::string TBorderState::Hint(int side) const {
    if (side < 0 || side >= kBorderSideCount) return {};
    const TBorderRec& b = set.Borders[side];
    if (IsUndefined(b)) return threeState ? "No border specified" : "Mix of different border types";
    if (b.Style == kNoBorderLine) return "No border";
    return "Width: " + BorderWidthHintText(b.Width) + " pt\rColor: " +
           TColorManager::GetColorName(static_cast<uint32_t>(b.Color));
}

bool TBorderState::SpacingEnabled() const {
    if (IsUndefined(set.Borders[bdLeft])) return false;
    for (const TBorderRec& b : set.Borders)
        if (b.Style != kNoBorderLine) return true;
    return false;
}

void TBorderState::SetDistances(const int32_t distances[4]) {
    for (int side = bdLeft; side <= bdBottom; ++side) set.Borders[side].Distance = distances[side];
    // The between border has no distance of its own in the input and follows the top one.
    set.Borders[bdInside].Distance = distances[bdTop];
}

// The left side alone decides whether the set counts as defined. Either output can be left
// untouched while the other is written.
bool TBorderState::Result(int32_t& setIndex, int32_t& shadingOut) const {
    const bool bordersDefined = !IsUndefined(set.Borders[bdLeft]);
    if (!bordersDefined && shading == kUndefined) return false;
    if (bordersDefined) setIndex = InternBorderSet(set);
    if (shading != kUndefined) shadingOut = shading;
    return true;
}
