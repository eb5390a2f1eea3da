// The picture files of a book: the cover and every JPEG as JPEG, everything else as PNG, each written once and
// named in the manifest with its pixel size noted for the chapter's markup.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "document/formatting/FormatOps.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "formats/ebook/EbookWriterInternal.h"
#include "foundation/Constants.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/ColorReduction.h"
#include "graphics/Jpeg.h"
#include "graphics/PictureConversions.h"
#include "graphics/Png.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A metafile is drawn no larger than this either way.
constexpr int32_t kMaxDrawnSide = 4000;

uint64_t Fnv1a(const TBytes& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The width and height in a PNG's header.
void PngSize(const TBytes& b, int32_t& width, int32_t& height) {
    TByteReader header(b.data(), b.size());
    width = static_cast<int32_t>(header.U32BEAt(16));
    height = static_cast<int32_t>(header.U32BEAt(20));
}

bool IsPng(const TBytes& b) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    return b.size() >= 33 && std::equal(kSignature, kSignature + 8, b.begin()) && b[12] == 'I' && b[13] == 'H' &&
           b[14] == 'D' && b[15] == 'R';
}

TBytes PngBytes(TBitmap& bitmap) {
    TPNGImage png;
    png.Assign(&bitmap);
    TMemoryStream stream;
    png.SaveToStream(stream);
    const auto* p = static_cast<const uint8_t*>(stream.Memory());
    return TBytes(p, p + stream.Size());
}

// One white pixel: what stands for a picture that cannot be decoded, so the book still holds a real image
// where the chapter refers to one.
TBytes Placeholder(bool jpeg) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(1, 1);
    bitmap.GetCanvas()->Brush().SetColor(static_cast<TColorValue>(0xFFFFFF));
    bitmap.GetCanvas()->FillRect(TRect{0, 0, 1, 1});
    return jpeg ? EncodeJpeg(bitmap, 90) : PngBytes(bitmap);
}

// The decoded picture as a bitmap (a metafile drawn at the shape's size); nil when there is none.
std::unique_ptr<TBitmap> Drawn(TShape& shape) {
    TDocGraphic& picture = *shape.Picture;
    auto bitmap = std::make_unique<TBitmap>();
    if (HENHMETAFILE metafile = picture.GetMetafile()) {
        int32_t w = 0, h = 0;
        shape.GetPixelSize(w, h);
        const TSize32 size =
            w > 0 && h > 0 ? TSize32{std::min(w, kMaxDrawnSide), std::min(h, kMaxDrawnSide)} : TSize32{};
        MetafileToBitmap(metafile, *bitmap, size);
    } else if (TPNGImage* png = picture.GetPngImage()) {
        bitmap->Assign(png);
    } else if (TJPEGImage* jpeg = picture.GetJpegImage()) {
        bitmap->Assign(&jpeg->Bitmap());
    } else {
        return nullptr;
    }
    if (bitmap->GetEmpty()) return nullptr;
    return bitmap;
}

// The bytes of the picture's file in the book and its pixel size; empty when it cannot be made.
TBytes PictureBytes(TShape& shape, bool jpeg, int32_t& width, int32_t& height) {
    TDocGraphic& picture = *shape.Picture;
    const TPictureUse use(picture);
    if (!use.Loaded()) return {};
    TBytes bytes;
    if (jpeg && picture.GetKind() == pkJpeg) {
        // A JPEG goes in as it is.
        if (!picture.ReadFileBytes(bytes)) bytes.clear();
        if (!bytes.empty() && picture.GetPixelExtent(width, height)) return bytes;
    } else if (!jpeg && picture.GetKind() == pkPng) {
        // A PNG goes in as it is, except a 16-colour one, which some readers cannot show.
        if (!picture.ReadFileBytes(bytes) || !IsPng(bytes)) bytes.clear();
        if (!bytes.empty() && bytes[24] != 4) {
            PngSize(bytes, width, height);
            return bytes;
        }
    } else if (!jpeg && picture.GetKind() == pkMetafile) {
        if (picture.EnsurePngData() && IsPng(picture.PngData)) {
            PngSize(picture.PngData, width, height);
            return picture.PngData;
        }
    }
    std::unique_ptr<TBitmap> bitmap = Drawn(shape);
    if (!bitmap) return {};
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
    if (jpeg) return EncodeJpeg(*bitmap, TJPEGImage::kDefaultQuality);
    bitmap->SetPixelFormat(pf24bit);
    std::unique_ptr<TBitmap> reduced = CreatePaletteBitmap(*bitmap, 7);
    return PngBytes(reduced ? *reduced : *bitmap);
}

}  // namespace

TEbookPictureFile TEbookPass::WritePicture(TShape& shape, size_t entry) {
    const bool cover = &shape == Cover;
    const bool pictureChapter = IsPictureChapter(entry);
    const bool jpeg = cover || shape.Picture->GetKind() == pkJpeg;
    const std::string id = cover ? std::string("cover") : "img" + std::to_string(++PictureCounter);
    TEbookPictureFile file;
    file.Name = id + (jpeg ? ".jpg" : ".png");
    TBytes bytes;
    try {
        bytes = PictureBytes(shape, jpeg, file.Width, file.Height);
    } catch (...) {
        bytes.clear();  // a picture that cannot be decoded still gets its place
    }
    if (bytes.empty()) {
        bytes = Placeholder(jpeg);
        file.Width = file.Height = 1;
    }
    file.Bytes = static_cast<int64_t>(bytes.size());
    file.Hash = Fnv1a(bytes);
    if (cover && pictureChapter) Package.CoverPage = Chapters[entry].File;
    // The same picture twice is stored once.
    if (!cover && !pictureChapter)
        for (const TEbookPictureFile& earlier : PictureFiles)
            if (earlier.Bytes == file.Bytes && earlier.Hash == file.Hash && earlier.Name != "cover.jpg") {
                --PictureCounter;
                return earlier;
            }
    ForceFolder(Folder + "Ops\\images");
    SaveStringToFile(Folder + "Ops\\images\\" + file.Name, std::string(bytes.begin(), bytes.end()));
    Package.Pictures.push_back({id, "images/" + file.Name, jpeg ? "image/jpeg" : "image/png"});
    PictureFiles.push_back(file);
    return file;
}

std::string TEbookPass::GlyphPicture(const TCharFormatRec& format, uint32_t code) {
    TSymbolGlyph glyph;
    glyph.Font = format[cpFont];
    glyph.Size = format[cpSize] == kUndefined || format[cpSize] <= 0 ? 20 : format[cpSize];
    glyph.Bold = format[cpBold] > 0;
    glyph.Italic = format[cpItalic] > 0;
    glyph.Color = format[cpColor] == kAutoColorValue || format[cpColor] == kUndefined ? 0 : format[cpColor];
    glyph.Code = code;
    for (const TSymbolGlyph& g : Glyphs)
        if (g.Font == glyph.Font && g.Size == glyph.Size && g.Bold == glyph.Bold && g.Italic == glyph.Italic &&
            g.Color == glyph.Color && g.Code == glyph.Code)
            return g.Name;
    const std::string id = "img" + std::to_string(++PictureCounter);
    glyph.Name = id + ".png";
    ForceFolder(Folder + "Ops\\images");
    const std::string path = Folder + "Ops\\images\\" + glyph.Name;
    try {
        RenderSymbolGlyph(glyph, path);
    } catch (...) {
        // A glyph that cannot be drawn still gets a picture, so the chapter's reference holds.
        const TBytes blank = Placeholder(false);
        SaveStringToFile(path, std::string(blank.begin(), blank.end()));
    }
    Package.Pictures.push_back({id, "images/" + glyph.Name, "image/png"});
    Glyphs.push_back(glyph);
    return glyph.Name;
}
