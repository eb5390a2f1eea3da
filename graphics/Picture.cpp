// TPicture.
#include "graphics/Picture.h"

#include <typeinfo>

#include "foundation/numbers/Format.h"
#include "graphics/Bitmap.h"
#include "graphics/FileFormats.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicsErrors.h"

// Owns at most one graphic and passes its changes on to OnChange. Each replacement goes through
// Install, and the new graphic is complete before that call, so an exception while it is created,
// copied or loaded leaves the old one in place.
TPicture::TPicture() = default;
// Defined here because the header only declares TGraphic, and the unique_ptr needs the complete
// type to delete it.
TPicture::~TPicture() = default;

void TPicture::Changed() {
    if (OnChange) OnChange(this);
}

int TPicture::GetWidth() const {
    return graphic_ ? graphic_->GetWidth() : 0;
}

int TPicture::GetHeight() const {
    return graphic_ ? graphic_->GetHeight() : 0;
}

// Binds the graphic's change event to the picture, frees the old graphic and announces the change.
void TPicture::Install(std::unique_ptr<TGraphic> graphic) {
    if (graphic) graphic->OnChange = [this](TObject*) { Changed(); };
    graphic_ = std::move(graphic);
    Changed();
}

TBitmap* TPicture::GetBitmap() {
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get())) return bitmap;
    // A graphic of another kind is dropped, not converted, and OnChange is called.
    Install(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::ReplaceGraphic(TGraphic* graphic) {
    std::unique_ptr<TGraphic> fresh;
    if (graphic) {
        // Create gives an object of the same class, so the picture owns a copy and the caller
        // keeps the original.
        fresh.reset(graphic->Create());
        fresh->Assign(graphic);
    }
    Install(std::move(fresh));
}

void TPicture::Assign(TPersistent* source) {
    if (!source) {
        ReplaceGraphic(nullptr);
    } else if (auto* picture = dynamic_cast<TPicture*>(source)) {
        if (picture != this) ReplaceGraphic(picture->graphic_.get());
    } else if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        ReplaceGraphic(graphic);
    } else {
        TPersistent::Assign(source);
    }
}

void TPicture::CopyInto(TPersistent* target) {
    // The classes must match exactly; a target of a derived class goes to TPersistent.
    if (graphic_ && target && typeid(*graphic_) == typeid(*target)) {
        target->Assign(graphic_.get());
        return;
    }
    TPersistent::CopyInto(target);
}

void TPicture::LoadFromFile(const std::string& name) {
    const std::string extension = GraphicFileExtension(name);
    TGraphicClass graphicClass = GraphicFormats().FindClass(extension);
    if (!graphicClass) throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", {extension}));
    std::unique_ptr<TGraphic> fresh(graphicClass());
    fresh->LoadFromFile(name);
    Install(std::move(fresh));
}
