// The colour manager: names of colours for the interface, the palettes of brushes painting uses (the current
// interface scheme's and the built-in one's), and document colours kept visible on the page colour.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "document/colors/ColorScheme.h"
#include "foundation/Object.h"
#include "graphics/GdiHandles.h"

// A colour of a palette with its solid brush, made on first use.
class TPaletteColor : public TObject {
public:
    TPaletteColor() = default;
    ~TPaletteColor() override;

    uint32_t Color() const { return color_; }
    // The brush stays the palette's: never delete it.
    HBRUSH GetBrush();
    // The brush is dropped and made again, in the new colour, on next use.
    void SetColor(uint32_t color);

private:
    HBRUSH brush_ = nullptr;  // invariant: nil, or a solid brush of color_
    uint32_t color_ = 0;      // COLORREF
};

// One palette colour per scheme entry.
class TColorPalette : public TObject {
public:
    // Entry i takes the scheme's colour i.
    void ApplyScheme(const TColorScheme& scheme);
    // Entries outside 0..14 read entry 0.
    uint32_t Color(int entry) const;
    HBRUSH Brush(int entry);
    TPaletteColor& Entry(int entry);

private:
    TPaletteColor colors_[kSchemeColorCount];
};

class TColorManager : public TObject {
public:
    // The default palette takes the current interface scheme and becomes current.
    TColorManager();

    // "Auto" for the automatic colour, the name of a named colour, else "RGB(r,g,b)".
    static std::string GetColorName(uint32_t color);
    // The 15 colours are equal as stored.
    static bool SameSchemeColors(const TColorScheme& a, const TColorScheme& b);

    // Made on first use from the built-in fixed scheme.
    TColorPalette& GetBuiltInPalette();
    TColorPalette& DefaultPalette() { return defaultPalette_; }
    // The palette painting uses: the default one unless the built-in one was chosen.
    TColorPalette& CurrentPalette();
    bool UsesBuiltInPalette() const { return useBuiltIn_; }
    void UseDefaultPalette() { useBuiltIn_ = false; }
    void UseBuiltInPalette();

    // After the current interface scheme changed: both palettes take their schemes again (unset entries follow
    // the system colours), the preview pictures are drawn again and the document windows laid out again.
    void ApplyCurrentScheme();

    // The colour as shown on the current palette's page background.
    uint32_t AdjustToBackground(uint32_t color);
    // The same on a given background; the automatic background is the current palette's page background.
    uint32_t AdjustToGivenBackground(uint32_t color, uint32_t background);

private:
    TColorPalette defaultPalette_;
    std::unique_ptr<TColorPalette> builtInPalette_;  // nil until first used
    bool useBuiltIn_ = false;
};

// The process-wide colour manager, made on first use; from then on the preview pictures take their colours
// (entries 0, 3, 6 and 8) from its current palette. FreeColorManager at shut-down.
TColorManager& ColorManager();
void FreeColorManager();

// Makes the built-in palette current for the length of a scope (printing), then the one used before.
class TBuiltInPaletteScope {
public:
    TBuiltInPaletteScope() : wasBuiltIn_(ColorManager().UsesBuiltInPalette()) { ColorManager().UseBuiltInPalette(); }
    ~TBuiltInPaletteScope() {
        if (!wasBuiltIn_) ColorManager().UseDefaultPalette();
    }
    TBuiltInPaletteScope(const TBuiltInPaletteScope&) = delete;
    TBuiltInPaletteScope& operator=(const TBuiltInPaletteScope&) = delete;

private:
    bool wasBuiltIn_;
};
