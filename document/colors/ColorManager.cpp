// The colour manager and its palettes of brushes.
#include "document/colors/ColorManager.h"

#include <windows.h>

#include "document/colors/ColorNames.h"
#include "document/services/DocWatcher.h"
#include "foundation/BasicColors.h"
#include "foundation/numbers/Format.h"
#include "foundation/interaction/InterfaceText.h"
#include "graphics/DrawUtils.h"

namespace {

// Scheme colours are copied by ApplyScheme into palette entries, and painting reads them back as
// plain colours or as solid brushes. The manager owns two palettes and a flag that picks the
// current one, so the background adjustments follow that choice. Because the palettes hold copies,
// a change to the interface scheme shows only after ApplyCurrentScheme.
TColorManager* gColorManager = nullptr;

}  // namespace

// ---------------------------------------------------------------- palette colours

TPaletteColor::~TPaletteColor() {
    if (brush_) DeleteObject(brush_);
}

HBRUSH TPaletteColor::GetBrush() {
    // If creation fails the handle stays null, so the next call tries again.
    if (!brush_) brush_ = CreateSolidBrush(color_);
    return brush_;
}

void TPaletteColor::SetColor(uint32_t color) {
    // The old brush must go before the colour changes, or GetBrush would keep returning the old
    // colour. Handles fetched earlier are dead after this call, even when the colour is the same.
    if (brush_) DeleteObject(brush_);
    brush_ = nullptr;
    color_ = color;
}

void TColorPalette::ApplyScheme(const TColorScheme& scheme) {
    for (int i = 0; i < kSchemeColorCount; ++i) colors_[i].SetColor(scheme.GetColor(i));
}

TPaletteColor& TColorPalette::Entry(int entry) {
    return colors_[entry >= 0 && entry < kSchemeColorCount ? entry : 0];
}

uint32_t TColorPalette::Color(int entry) const {
    return colors_[entry >= 0 && entry < kSchemeColorCount ? entry : 0].Color();
}

HBRUSH TColorPalette::Brush(int entry) {
    return Entry(entry).GetBrush();
}

// ---------------------------------------------------------------- the manager

TColorManager::TColorManager() {
    defaultPalette_.ApplyScheme(CurrentInterfaceScheme());
}

std::string TColorManager::GetColorName(uint32_t color) {
    if (color == kAutoColor) return txt::kColorAuto;
    if (const char* name = FindColorName(color)) return name;
    // Red sits in the lowest byte: 0x00FF8000 gives 0, 128, 255.
    return Format(txt::kColorRgb,
                  {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                   static_cast<int>((color >> 16) & 0xFF)});
}

bool TColorManager::SameSchemeColors(const TColorScheme& a, const TColorScheme& b) {
    // Raw values are compared, so an unset entry differs from one set to the very colour it falls
    // back to.
    for (int i = 0; i < kSchemeColorCount; ++i)
        if (a.Raw(i) != b.Raw(i)) return false;
    return true;
}

TColorPalette& TColorManager::GetBuiltInPalette() {
    if (!builtInPalette_) {
        builtInPalette_ = std::make_unique<TColorPalette>();
        builtInPalette_->ApplyScheme(BuiltInFixedScheme());
    }
    return *builtInPalette_;
}

TColorPalette& TColorManager::CurrentPalette() {
    return useBuiltIn_ ? GetBuiltInPalette() : defaultPalette_;
}

void TColorManager::UseBuiltInPalette() {
    GetBuiltInPalette();
    useBuiltIn_ = true;
}

// The built-in palette is made again in place rather than freed: painting may hold it as the current palette,
// and its unset entries follow system colours that may have changed with the scheme.
void TColorManager::ApplyCurrentScheme() {
    defaultPalette_.ApplyScheme(CurrentInterfaceScheme());
    // A palette not made yet needs nothing here, as it reads its scheme when first built. Both are
    // refreshed before the watchers are told, so those that read colours get the new ones.
    if (builtInPalette_) builtInPalette_->ApplyScheme(BuiltInFixedScheme());
    Tell(&TDocWatcher::ColorsChanged);
}

uint32_t TColorManager::AdjustToBackground(uint32_t color) {
    return ColorOnBackground(color, CurrentPalette().Color(sePageBackground));
}

uint32_t TColorManager::AdjustToGivenBackground(uint32_t color, uint32_t background) {
    if (background == kAutoColor) background = CurrentPalette().Color(sePageBackground);
    return ColorOnBackground(color, background);
}

TColorManager& ColorManager() {
    if (!gColorManager) gColorManager = new TColorManager;
    return *gColorManager;
}

void FreeColorManager() {
    // Repeated calls do nothing. A later ColorManager() builds a fresh manager, but references to
    // the old one or its palettes dangle.
    if (!gColorManager) return;
    delete gColorManager;
    gColorManager = nullptr;
}
