// The registry of picture file formats: an extension and the graphic class that reads it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/Object.h"
#include "graphics/Graphic.h"

class TFileFormat : public TObject {
public:
    TFileFormat(std::string extension, TGraphicClass graphicClass)
        : extension(std::move(extension)), graphicClass(graphicClass) {}
    std::string extension;  // lower case, without the dot
    TGraphicClass graphicClass;
};

class TFileFormats : public TObject {
public:
    // Appends a format; the extension is stored lower-cased.
    void Add(const std::string& extension, TGraphicClass graphicClass);
    // The class for an extension (without its dot, any case), the latest registration first; nil when none.
    TGraphicClass FindClass(const std::string& extension) const;
    int Count() const { return static_cast<int>(formats_.size()); }
    const TFileFormat& operator[](int i) const { return *formats_[i]; }

    // Adds a format to the process-wide registry: the codecs' start-up (TFileFormats::Register("png",
    // CreateGraphic<TPNGImage>)).
    static void Register(const std::string& extension, TGraphicClass graphicClass);

private:
    std::vector<std::unique_ptr<TFileFormat>> formats_;
};

// The process-wide registry, made on first use with "wmf" and "emf" (TMetafile) and "bmp" (TBitmap).
TFileFormats& GraphicFormats();
// The extension of a file name without its dot ("" when none).
std::string GraphicFileExtension(const std::string& name);
