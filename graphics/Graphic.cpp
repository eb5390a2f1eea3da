// TGraphic.
#include "graphics/Graphic.h"

#include "foundation/streams/Stream.h"

// Supplies the default behaviour of pictures: a changed setting ends in the OnChange callback, and
// the file methods open a local TFileStream and pass it to the stream methods that concrete
// classes implement.
void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

HPALETTE TGraphic::GetPalette() {
    return nullptr;
}

void TGraphic::SetPalette(HPALETTE) {}

void TGraphic::SetTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    Changed();
}

void TGraphic::LoadFromFile(const std::string& name) {
    TFileStream file(name, 0x20);  // read, deny write
    LoadFromStream(file);
}

void TGraphic::SaveToFile(const std::string& name) {
    TFileStream file(name, TFileStream::kCreate);
    SaveToStream(file);
}
