// The registry of picture file formats.
#include "graphics/FileFormats.h"

#include "foundation/strings/CompareLocale.h"
#include "graphics/Bitmap.h"
#include "graphics/Metafile.h"

// Maps file extensions to the graphic classes that read them. Add and FindClass both lower-case
// the extension, so matching ignores case, and the backward search lets a later registration
// override a built-in one. GraphicFormats builds the shared list, which Register appends to.
void TFileFormats::Add(const std::string& extension, TGraphicClass graphicClass) {
    formats_.push_back(std::make_unique<TFileFormat>(LocaleLowerCase(extension), graphicClass));
}

TGraphicClass TFileFormats::FindClass(const std::string& extension) const {
    const std::string wanted = LocaleLowerCase(extension);
    for (auto it = formats_.rbegin(); it != formats_.rend(); ++it) {
        if ((*it)->extension == wanted) return (*it)->graphicClass;
    }
    return nullptr;
}

void TFileFormats::Register(const std::string& extension, TGraphicClass graphicClass) {
    GraphicFormats().Add(extension, graphicClass);
}

TFileFormats& GraphicFormats() {
    static TFileFormats* formats = [] {
        auto* f = new TFileFormats;  // lives as long as the process: codecs register at any time
        f->Add("wmf", CreateGraphic<TMetafile>);
        f->Add("emf", CreateGraphic<TMetafile>);
        f->Add("bmp", CreateGraphic<TBitmap>);
        return f;
    }();
    return *formats;
}

std::string GraphicFileExtension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    const size_t separator = name.find_last_of("\\/:");
    // A dot before the last separator belongs to a folder: "a.b\c" gives "", while "x.tar.GZ"
    // gives "GZ", its case kept.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return {};
    return name.substr(dot + 1);
}
