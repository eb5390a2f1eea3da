// TImage: a windowless picture display: at its own size, centred or stretched, or a system icon in its
// place; it can size itself to the picture.
#pragma once
#include <memory>

#include "framework/base/GraphicControl.h"

class TPicture;

class TImage : public TGraphicControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    HPALETTE GetPalette() override;

    TPicture& Picture() const { return *picture_; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    // Drawn at the destination's top left in place of the picture; not owned (a system icon).
    HICON Icon = nullptr;
    // Where the picture goes in the client area.
    TRect DestRect();

protected:
    void Paint() override;

private:
    void PictureChanged();

    std::unique_ptr<TPicture> picture_;  // owned; its changes come to PictureChanged
    bool autoSize_ = false;
    bool stretch_ = false;
    bool center_ = false;
    bool transparent_ = false;
    bool drawing_ = false;  // inside Paint
};
