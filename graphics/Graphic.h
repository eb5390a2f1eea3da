// TGraphic: the abstract picture, which draws itself into a rectangle of a canvas, reports its size
// and palette, and loads and saves itself; TGraphicClass, the class reference the registry holds.
#pragma once
#include <string>

#include "foundation/runtime/Persistent.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

class TCanvas;
class TStream;
class TGraphic;

// A class reference: makes an empty graphic of one class (CreateGraphic<TPNGImage>).
using TGraphicClass = TGraphic* (*)();
template <class T>
TGraphic* CreateGraphic() {
    return new T();
}

class TGraphic : public TPersistent {
public:
    // The virtual constructor: a new, empty graphic of this object's own class. Every concrete
    // class overrides it (a TBitmap descendant too, or copies of it come back as plain bitmaps).
    virtual TGraphic* Create() const = 0;
    // Calls OnChange when set.
    virtual void Changed();
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
    virtual bool GetEmpty() const = 0;
    virtual int GetHeight() const = 0;  // pixels
    // None in the base. The graphic owns the palette: do not delete it.
    virtual HPALETTE GetPalette();
    virtual bool GetTransparent() const { return transparent_; }
    virtual int GetWidth() const = 0;  // pixels
    // Nothing in the base.
    virtual void SetPalette(HPALETTE palette);
    // Stores a different value and calls Changed.
    virtual void SetTransparent(bool transparent);
    // Opens the file for reading with writing by others denied, then LoadFromStream.
    virtual void LoadFromFile(const std::string& name);
    // Creates or truncates the file, then SaveToStream.
    virtual void SaveToFile(const std::string& name);
    // From the stream's current position; malformed data raises EAbort.
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;

    // Set when a new palette must be realised by whoever shows the graphic.
    bool PaletteModified() const { return paletteModified_; }
    void SetPaletteModified(bool modified) { paletteModified_ = modified; }

    TNotifyEvent OnChange;

protected:
    bool transparent_ = false;
    bool paletteModified_ = false;
};
