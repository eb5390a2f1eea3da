// Thumbnails of clips.
//
// A picture larger than the square is scaled down to fit (halftone), keeping at least 2 pixels a side, and
// centred; a smaller one is centred unscaled. Pictures in "Symbols" fit 10 pixels less, so that they look like
// the glyphs around them. JPEG files are decoded at a reduced scale, so a photo of many megapixels never lies
// in memory whole. A clip that cannot be drawn keeps a blank thumbnail until its file changes, so a broken
// file is not opened again for every list item that shows it.
#include "tools/clips/InlinePreviewCache.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "editing/commands/PictureShapes.h"
#include "foundation/strings/CompareLocale.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Jpeg.h"
#include "graphics/Picture.h"
#include "tools/clips/ClipLibrary.h"

namespace {

constexpr int kSymbolsMargin = 10;
constexpr size_t kMaxJpegFileBytes = size_t{256} << 20;

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::unique_ptr<TBitmap> BlankThumbnail() {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(kThumbnailSide, kThumbnailSide);
    TCanvas& canvas = *bitmap->GetCanvas();
    canvas.Brush().SetColor(kColorWhite);
    canvas.FillRect({0, 0, kThumbnailSide, kThumbnailSide});
    return bitmap;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart > 0 && static_cast<uint64_t>(size.QuadPart) <= kMaxJpegFileBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    }
    CloseHandle(h);
    return ok;
}

// Draws the picture file into the thumbnail; its own size in width, height. False when it cannot be read.
bool DrawPicture(const std::string& path, bool inSymbols, TBitmap& thumbnail, int& width, int& height) {
    const int fit = inSymbols ? kThumbnailSide - kSymbolsMargin : kThumbnailSide;
    TPicture picture;
    TBitmap reduced;
    TGraphic* graphic = nullptr;
    try {
        if (GetPictureFileKind(path) == pfkJpeg) {
            std::vector<uint8_t> bytes;
            if (!ReadFileBytes(path, bytes)) return false;
            DecodeJpegReduced(bytes.data(), bytes.size(), fit, reduced, width, height);
            graphic = &reduced;
        } else {
            picture.LoadFromFile(path);
            graphic = picture.GetGraphic();
            width = picture.GetWidth();
            height = picture.GetHeight();
        }
    } catch (...) {
        return false;
    }
    if (!graphic || width <= 0 || height <= 0) return false;
    const TThumbnailPlace place = ThumbnailPlace(width, height, inSymbols);
    TCanvas& canvas = *thumbnail.GetCanvas();
    try {
        if (place.scaled) {
            HDC dc = canvas.RequireHandle();
            SetStretchBltMode(dc, HALFTONE);
            SetBrushOrgEx(dc, 0, 0, nullptr);
            canvas.DrawStretched({place.x, place.y, place.x + place.width, place.y + place.height}, graphic);
        } else {
            canvas.Draw(place.x, place.y, graphic);
        }
    } catch (...) {
        return false;
    }
    return true;
}

std::unique_ptr<TInlinePreviewCache>& CacheInstance() {
    static std::unique_ptr<TInlinePreviewCache> cache;
    return cache;
}

}  // namespace

TThumbnailPlace ThumbnailPlace(int width, int height, bool inSymbols) {
    const int fit = inSymbols ? kThumbnailSide - kSymbolsMargin : kThumbnailSide;
    if (width <= fit && height <= fit)
        return {(kThumbnailSide - width) / 2, (kThumbnailSide - height) / 2, width, height, false};
    const double ratio = std::max(static_cast<double>(width) / fit, static_cast<double>(height) / fit);
    const int w = std::max(2, static_cast<int>(std::lround(width / ratio)));
    const int h = std::max(2, static_cast<int>(std::lround(height / ratio)));
    return {(kThumbnailSide - w) / 2, (kThumbnailSide - h) / 2, w, h, true};
}

TInlinePreviewCache::TInlinePreviewCache() = default;
TInlinePreviewCache::~TInlinePreviewCache() = default;

TBitmap* TInlinePreviewCache::GetThumbnail(const std::string& path, const TClipLibFolder* folder) {
    const std::string key = LocaleLowerCase(path);
    for (const TEntry& e : entries_)
        if (e.key == key) return e.bitmap.get();
    auto thumbnail = BlankThumbnail();
    int width = 0, height = 0;
    uint32_t size = 0;
    // Document clips are drawn by their first character once the glyph renderer is there; blank until then.
    if (GetPictureFileKind(path) != pfkNone) {
        if (DrawPicture(path, folder && folder->IsInSymbolsFolder(), *thumbnail, width, height)) {
            size = (static_cast<uint32_t>(std::min(height, 0xFFFF)) << 16) | static_cast<uint32_t>(std::min(width, 0xFFFF));
        } else {
            thumbnail = BlankThumbnail();
        }
    }
    entries_.push_back({key, size, ClipTimeStamp(path), std::move(thumbnail)});
    return entries_.back().bitmap.get();
}

std::string TInlinePreviewCache::GetHint(const std::string& path) const {
    const std::string key = LocaleLowerCase(path);
    for (const TEntry& e : entries_) {
        if (e.key != key || e.size == 0) continue;
        return FileNameOf(path) + "\rSize: " + std::to_string(e.size & 0xFFFF) + "x" + std::to_string(e.size >> 16) +
               " pixels";
    }
    return {};
}

void TInlinePreviewCache::Clear() {
    entries_.clear();
}

void TInlinePreviewCache::DropStale(const TClipLibFolder& root) {
    DropStaleIn(root);
}

void TInlinePreviewCache::DropStaleIn(const TClipLibFolder& folder) {
    for (const auto& sub : folder.folders) DropStaleIn(*sub);
    for (size_t i = folder.clips.size(); i-- > 0;) {
        const std::string path = folder.path + folder.clips[i].first;
        const std::string key = LocaleLowerCase(path);
        const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const TEntry& e) { return e.key == key; });
        if (it == entries_.end() || it->stamp == ClipTimeStamp(path)) continue;
        entries_.erase(it);
        if (!previewPath.empty() && LocaleLowerCase(previewPath) == key) previewPath.clear();
    }
}

TInlinePreviewCache& InlinePreviewCache() {
    if (!CacheInstance()) CacheInstance() = std::make_unique<TInlinePreviewCache>();
    return *CacheInstance();
}

bool InlinePreviewCacheExists() {
    return CacheInstance() != nullptr;
}

void FreeInlinePreviewCache() {
    CacheInstance().reset();
}
