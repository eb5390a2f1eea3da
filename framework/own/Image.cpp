// TImage: destination, painting, and what a picture change does to size, opacity and the palette.
#include "framework/own/Image.h"

#include <windows.h>

#include "foundation/runtime/Errors.h"
#include "framework/forms/Form.h"
#include "framework/components/PublishedTypes.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"

// Shows a picture, or an icon in its place, inside a windowless control. Each setter and the
// picture's own change event lead to PictureChanged, which settles size, transparency, opacity and
// palette before it asks for a repaint. Paint takes its rectangle from DestRect and raises
// drawing_ while it works, so that a picture change arriving in the middle of painting does not
// invalidate the control again.
const TClassInfo& TImage::StaticClass() {
    static const TClassInfo info("TImage", &TGraphicControl::StaticClass(), ClassCreator<TImage>(),
                                 {Published<&TImage::autoSize_, &TImage::SetAutoSize>("AutoSize", BooleanType()),
                                  Published<&TImage::center_, &TImage::SetCenter>("Center", BooleanType())});
    return info;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
    // The handler captures this; the image owns the picture, so the two go together.
    picture_->OnChange = [this](TObject*) { PictureChanged(); };
}

// Defined here because the header only forward-declares TPicture, and unique_ptr needs the
// complete type to delete it.
TImage::~TImage() = default;

HPALETTE TImage::GetPalette() {
    TGraphic* g = picture_->GetGraphic();
    return g ? g->GetPalette() : nullptr;
}

void TImage::SetAutoSize(bool value) {
    autoSize_ = value;
    PictureChanged();
}

void TImage::SetCenter(bool value) {
    if (value == center_) return;
    center_ = value;
    PictureChanged();
}

void TImage::SetStretch(bool value) {
    if (value == stretch_) return;
    stretch_ = value;
    PictureChanged();
}

void TImage::SetTransparent(bool value) {
    if (value == transparent_) return;
    transparent_ = value;
    PictureChanged();
}

TRect TImage::DestRect() {
    // Stretching takes precedence over centring.
    if (stretch_) return GetClientRect();
    const int pw = picture_->GetWidth(), ph = picture_->GetHeight();
    if (center_) {
        // A 40 pixel picture in a 100 pixel control starts at x = 30 and ends at 70. A picture
        // larger than the control gets a negative origin, so its middle stays in view.
        const int x = (Width() - pw) / 2, y = (Height() - ph) / 2;
        return {x, y, x + pw, y + ph};
    }
    return {0, 0, pw, ph};
}

// A size other than the picture's goes through a halftoned 24-bit copy of the destination's size.
void TImage::Paint() {
    TGraphic* graphic = picture_->GetGraphic();
    if (!graphic) return;
    drawing_ = true;
    // Clears drawing_ on every way out, including the return in the catch block and an exception
    // that passes through.
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{drawing_};
    const TRect dest = DestRect();
    const bool resized = dest.Width() != graphic->GetWidth() || dest.Height() != graphic->GetHeight();
    // A destination under 2 pixels in either direction skips the scaled copy and takes one of the
    // unscaled branches below.
    if (resized && dest.Width() >= 2 && dest.Height() >= 2) {
        // A copy too large to make (the system refuses the bitmap) leaves the image undrawn; the
        // paint of everything else goes on.
        std::unique_ptr<TBitmap> own;
        TBitmap target;
        try {
            TBitmap* source = dynamic_cast<TBitmap*>(graphic);
            if (source) {
                // This converts the picture's own bitmap, not a copy; other kinds of graphic are
                // first drawn into a temporary 24-bit bitmap.
                source->SetPixelFormat(pf24bit);
            } else {
                own = std::make_unique<TBitmap>();
                own->SetPixelFormat(pf24bit);
                own->SetSize(graphic->GetWidth(), graphic->GetHeight());
                own->GetCanvas()->Draw(0, 0, graphic);
                source = own.get();
            }
            target.SetPixelFormat(pf24bit);
            target.SetSize(dest.Width(), dest.Height());
            source->StretchTo(target);
        } catch (const EAbort&) {
            return;
        }
        Canvas().Draw(dest.left, dest.top, &target);
    } else if (Icon) {
        DrawIcon(Canvas().RequireHandle(), dest.left, dest.top, Icon);
    } else {
        Canvas().Draw(dest.left, dest.top, graphic);
    }
}

void TImage::PictureChanged() {
    // Sizing comes first because the covers test below reads Width and Height. An empty picture
    // leaves the bounds as they are.
    if (autoSize_ && picture_->GetWidth() > 0 && picture_->GetHeight() > 0) {
        SetBounds(Left(), Top(), picture_->GetWidth(), picture_->GetHeight());
    }
    TGraphic* graphic = picture_->GetGraphic();
    if (!graphic) {
        SetControlStyle(ControlStyle() & ~csOpaque);
        if (!drawing_) Invalidate();
        return;
    }
    graphic->SetTransparent(transparent_);
    // The control may claim to be opaque only if the picture leaves no part of it bare: stretched,
    // or at least as large as the control both ways.
    const bool covers = stretch_ || (picture_->GetWidth() >= Width() && picture_->GetHeight() >= Height());
    const bool opaque = !graphic->GetTransparent() && covers;
    SetControlStyle(opaque ? ControlStyle() | csOpaque : ControlStyle() & ~csOpaque);
    // A new palette is announced to the active parent form.
    bool announced = false;
    if (Visible() && !(ComponentState() & csLoading) && graphic->PaletteModified()) {
        if (graphic->GetPalette()) {
            TWinControl* form = GetParentForm(this);
            TForm* f = form ? dynamic_cast<TForm*>(form) : nullptr;
            if (f && f->Active() && f->HandleAllocated()) {
                // Inside Paint the message is sent, so the form has handled it before drawing goes
                // on; otherwise it is posted and waits in the queue.
                if (drawing_) {
                    SendMessageA(f->Handle(), WM_QUERYNEWPALETTE, 0, 0);
                } else {
                    PostMessageA(f->Handle(), WM_QUERYNEWPALETTE, 0, 0);
                }
                announced = true;
                // Cleared only once announced: with an inactive form the mark stays, and the next
                // PictureChanged tries again.
                graphic->SetPaletteModified(false);
            }
        } else {
            graphic->SetPaletteModified(false);
        }
    }
    if (drawing_) {
        if (announced) Update();
    } else {
        Invalidate();
    }
}
