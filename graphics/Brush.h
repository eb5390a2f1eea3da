// TBrush: a brush description (colour, solid or clear, optional pattern bitmap) shared through the
// brush cache.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"
#include "graphics/GraphicsObject.h"

class TBitmap;

enum TBrushStyle : uint8_t { bsSolid = 0, bsClear = 1 };

struct TBrushDescription {
    uintptr_t handle = 0;
    TColorValue color = kColorWhite;
    uint8_t style = bsSolid;
    uint8_t spare[3] = {};
    TBitmap* bitmap = nullptr;  // pattern; not owned
};

class TBrush : public TGraphicsObject {
public:
    // White, solid, no pattern.
    TBrush();

    // From a TBrush: shares its entry; other sources as TPersistent.
    void Assign(TPersistent* source) override;

    void GetData(TBrushDescription& description) const;
    void SetData(const TBrushDescription& description);
    TColorValue GetColor() const;
    // A clear brush becomes solid.
    void SetColor(TColorValue color);
    TBrushStyle GetStyle() const;
    // Clear also sets the colour to white.
    void SetStyle(TBrushStyle style);
    TBitmap* GetBitmap() const;
    // A pattern brush. The bitmap is not owned: keep it alive, unchanged, while the brush uses it.
    void SetBitmap(TBitmap* bitmap);

    // The shared handle, made on first use. The cache owns it.
    HBRUSH RequireHandle();

private:
    explicit TBrush(const TBrushDescription& description);
    const TBrushDescription& Data() const;
};
