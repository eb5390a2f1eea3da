// TPen: a solid pen description (colour, width) shared through the pen cache.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"
#include "graphics/GraphicsObject.h"

struct TPenDescription {
    uintptr_t handle = 0;
    TColorValue color = kColorBlack;
    int32_t width = 1;  // pixels
};

class TPen : public TGraphicsObject {
public:
    // Black, 1 pixel.
    TPen();

    // From a TPen: shares its entry; other sources as TPersistent.
    void Assign(TPersistent* source) override;

    void GetData(TPenDescription& description) const;
    void SetData(const TPenDescription& description);
    TColorValue GetColor() const;
    void SetColor(TColorValue color);
    int GetWidth() const;
    // A negative width is ignored.
    void SetWidth(int width);

    // The shared handle, made on first use. The cache owns it.
    HPEN RequireHandle();

private:
    explicit TPen(const TPenDescription& description);
    const TPenDescription& Data() const;
};
