/*
 * Turns a clip file into a bitmap and shows that bitmap in a modal window. ShowClipPreview has
 * RenderClip fill a fresh bitmap, then hands its ownership to the form, which keeps it for as long
 * as it lives. Shrinking can happen twice: once while rendering a picture file, to cap the
 * bitmap's size, and again at each paint, to fit the window's current client area.
 */
#include "dialogs/clips/ClipPreviewWindow.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "editing/commands/PictureShapes.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "framework/Geometry.h"
#include "framework/base/ControlCanvas.h"
#include "framework/forms/Form.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Picture.h"
#include "print/DocPreviewer.h"

namespace clippreview {

// Pictures larger than this are shown reduced: the window never needs a bitmap beyond it.
constexpr int kLargestSide = 4000;

class TClipPreviewForm : public TForm {
public:
    // The picture must not be null: its size is read here to choose the window's size. The extra 8
    // pixels give a margin of 4 on each side, which PaintPicture takes off again. On a 1920 x 1080
    // screen the client area is limited to 1536 x 864.
    TClipPreviewForm(TComponent* owner, const std::string& title, std::unique_ptr<TBitmap> picture)
        : TForm(owner), picture_(std::move(picture)) {
        SetCaption("Preview - " + title);
        SetBorderStyle(bsSizeable);
        SetPosition(poScreenCenter);
        const int maxWidth = GetSystemMetrics(SM_CXSCREEN) * 4 / 5, maxHeight = GetSystemMetrics(SM_CYSCREEN) * 4 / 5;
        SetClientWidth(std::clamp(picture_->GetWidth() + 8, 160, maxWidth));
        SetClientHeight(std::clamp(picture_->GetHeight() + 8, 120, maxHeight));
        // Key preview lets the form see Esc before a focused control does; the handler sets key to
        // 0 so that nothing handles it a second time.
        SetKeyPreview(true);
        OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
            if (key != VK_ESCAPE) return;
            key = 0;
            SetModalResult(mrCancel);
        };
        OnPaint = [this](TObject*) { PaintPicture(); };
    }

private:
    void PaintPicture() {
        HDC dc = Canvas().RequireHandle();
        RECT client{};
        ::GetClientRect(Handle(), &client);
        // The whole client area is painted first, because the centred picture leaves a border that
        // would otherwise keep old pixels.
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        const int room_w = std::max(1, static_cast<int>(client.right) - 8);
        const int room_h = std::max(1, static_cast<int>(client.bottom) - 8);
        const int w = picture_->GetWidth(), h = picture_->GetHeight();
        // The larger of the two ratios makes both sides fit, and the floor of 1.0 prevents
        // enlarging. A 2000 x 1000 picture in a room of 500 x 400 gives 4 and 2.5, so it is drawn
        // at 500 x 250.
        const double ratio = std::max({1.0, static_cast<double>(w) / room_w, static_cast<double>(h) / room_h});
        const int dw = std::max(1, static_cast<int>(std::lround(w / ratio)));
        const int dh = std::max(1, static_cast<int>(std::lround(h / ratio)));
        const int x = (client.right - dw) / 2, y = (client.bottom - dh) / 2;
        // HALFTONE averages source pixels when shrinking; the default mode would combine or drop
        // them and spoil thin lines.
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, x, y, dw, dh, picture_->GetCanvas()->RequireHandle(), 0, 0, w, h, SRCCOPY);
    }

    std::unique_ptr<TBitmap> picture_;
};

}  // namespace clippreview

bool RenderClip(const std::string& path, TBitmap& bitmap) {
    if (path.empty() || !FileExists(path)) return false;
    // A file that is not of a known picture kind is tried as a document with its format detected;
    // whether the bitmap has a size after rendering decides the result.
    if (GetPictureFileKind(path) == pfkNone) {
        TDocPreviewer previewer;
        if (!previewer.LoadDocument(path, kDetectFormat)) return false;
        previewer.RenderFirstPage(bitmap, false);
        return bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0;
    }
    TPicture picture;
    // Any exception from loading, whatever its type, becomes a plain false for the caller.
    try {
        picture.LoadFromFile(path);
    } catch (...) {
        return false;
    }
    const int width = picture.GetWidth(), height = picture.GetHeight();
    if (width <= 0 || height <= 0 || !picture.GetGraphic()) return false;
    // An 8000 x 2000 picture gives the ratio 2 and a bitmap of 4000 x 1000. The minimum of 1 below
    // keeps a very thin picture from rounding to a side of 0.
    const double ratio = std::max({1.0, static_cast<double>(width) / clippreview::kLargestSide,
                                   static_cast<double>(height) / clippreview::kLargestSide});
    const int w = std::max(1, static_cast<int>(std::lround(width / ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(height / ratio)));
    bitmap.SetSize(w, h);
    HDC dc = bitmap.GetCanvas()->RequireHandle();
    const RECT all{0, 0, w, h};
    // The background goes in before the picture, so that transparent parts show the window colour.
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    bitmap.GetCanvas()->DrawStretched(MakeRect(0, 0, w, h), picture.GetGraphic());
    return true;
}

bool ShowClipPreview(const std::string& path) {
    auto bitmap = std::make_unique<TBitmap>();
    if (!RenderClip(path, *bitmap)) return false;
    // The bitmap pointer is null after this move, so rendering has to be finished by now.
    clippreview::TClipPreviewForm form(nullptr, ExtractFileName(path), std::move(bitmap));
    form.ShowModal();
    return true;
}
