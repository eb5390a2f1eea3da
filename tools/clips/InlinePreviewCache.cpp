// Thumbnails of clips.
//
// A picture larger than the square is scaled down to fit (halftone), keeping at least 2 pixels a side, and
// centred; a smaller one is centred unscaled. Pictures in "Symbols" fit 10 pixels less, so that they look like
// the glyphs around them. JPEG files are decoded at a reduced scale, so a photo of many megapixels never lies
// in memory whole. A clip that cannot be drawn keeps a blank thumbnail until its file changes, so a broken
// file is not opened again for every list item that shows it. A document clip shows its first character,
// large, in its own font and colour on the page colour: a symbol reads better than a shrunken page.
#include "tools/clips/InlinePreviewCache.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "document/colors/ColorManager.h"
#include "document/colors/ColorScheme.h"
#include "document/Doc.h"
#include "document/fonts/FontManager.h"
#include "document/paragraphs/ContentStream.h"
#include "document/paragraphs/Par.h"
#include "editing/commands/PictureShapes.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "foundation/Constants.h"
#include "foundation/FormatRec.h"
#include "foundation/files/Files.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"
#include "foundation/strings/CompareLocale.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GdiScope.h"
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

constexpr int kGlyphPoints = 18;

// The character a special code stands for; the breaks, the tab and the marks read as a space.
wchar_t SpecialCharGlyph(uint8_t code) {
    switch (code) {
        case scNoBreakSpace: return 0x00A0;
        case scNoBreakHyphen: return L'-';
        case scEmDash: return 0x2014;
        case scEnDash: return 0x2013;
        case scOptionalHyphen: return L'-';
        default: return L' ';
    }
}

// The first character of the paragraph; wide is set for one from a UTF-16 record (or a special code).
wchar_t FirstCharacter(const TPar& par, bool& wide) {
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    wide = false;
    for (int32_t off = 0; off < n;) {
        if (p[off] != 0) return static_cast<wchar_t>(p[off]);
        if (off + kRecordSize > n) break;
        const uint8_t kind = p[off + 1];
        if (kind == ckSpecialChar) {
            const wchar_t c = SpecialCharGlyph(static_cast<uint8_t>(RecordValue(p + off) & 0xFF));
            wide = c >= 256;
            return c;
        }
        if (kind == ckUnicodeChar) {
            wide = true;
            return static_cast<wchar_t>(RecordValue(p + off) & 0xFFFF);
        }
        off += kRecordSize;
    }
    return L' ';
}

bool IsRgbColor(int32_t color) {
    return (static_cast<uint32_t>(color) & 0xFF000000u) == 0;
}

// Opens the document clip without a window and draws its first character centred. False when it does not open
// or its first paragraph is empty.
// A thumbnail is drawn while a list paints: a clip that cannot be read asks nothing, it stays blank.
int AnswerQuietly(const std::string&, TMsgKind, uint16_t buttons) {
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbNo) return mrNo;
    return mrOK;
}

bool DrawGlyph(const std::string& path, TBitmap& thumbnail) {
    if (!FileExists(path)) return false;
    const TSeamScope<TAskUserServices> quiet({AnswerQuietly});
    TDoc doc(true);
    TDocOpeningOptions options;
    options.Source = 0;
    options.FormatId = kFormatDetect;
    options.FileName = path;
    bool opened = false;
    try {
        opened = doc.Open(options);
    } catch (...) {
        opened = false;
    }
    doc.CloseFile();
    if (!opened || doc.GetParCount() == 0) return false;
    TPar& par = *doc.GetPar(0);
    par.NormalizeContent();
    if (par.GetCharCount() <= 1) return false;
    bool wide = false;
    const wchar_t ch = FirstCharacter(par, wide);
    TCharFormatRec format;
    par.GetFormatOfChar(0, format);

    const TColorPalette& palette = ColorManager().CurrentPalette();
    TCanvas& canvas = *thumbnail.GetCanvas();
    canvas.Brush().SetColor(palette.Color(sePageBackground));
    canvas.FillRect({0, 0, kThumbnailSide, kThumbnailSide});
    HDC dc = canvas.RequireHandle();
    const int32_t font = format[cpFont];
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(kGlyphPoints, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = format[cpBold] > 0 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = format[cpItalic] > 0;
    lf.lfUnderline = format[cpUnderline] > 0;
    lf.lfCharSet = static_cast<BYTE>(!wide && ch < 256 ? FontManager().RegFontCharset(font) : DEFAULT_CHARSET);
    const std::string face = font >= 0 ? FontManager().GetFontEntryName(font) : std::string();
    lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    TGdiObject<HFONT> hfont(CreateFontIndirectA(&lf));
    if (!hfont) return false;
    TSelection selected(dc, hfont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsRgbColor(format[cpColor]) ? static_cast<COLORREF>(format[cpColor]) : palette.Color(seAutoText));
    if (!wide && ch < 256) {
        const char byte = static_cast<char>(ch < 32 ? ' ' : ch);
        RECT r{0, 0, kThumbnailSide, kThumbnailSide};
        DrawTextA(dc, &byte, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    } else {
        INT advance = 0;
        SIZE extent{};
        GetCharWidth32W(dc, ch, ch, &advance);
        GetTextExtentPoint32W(dc, &ch, 1, &extent);
        TextOutW(dc, (kThumbnailSide - advance) / 2, (kThumbnailSide - extent.cy) / 2, &ch, 1);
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
    if (GetPictureFileKind(path) == pfkNone) {
        if (!DrawGlyph(path, *thumbnail)) thumbnail = BlankThumbnail();
    } else {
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
