// Picture shapes from files: the kind from the signature or the extension, the six loaders tried in turn, the
// linked PNG read from its header only; the available size at the caret and fitting into it; inserting files.
#include "editing/commands/PictureShapes.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "document/shapes/Shape.h"
#include "editing/undo/Operation.h"
#include "editing/OperationNames.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/ColorReduction.h"
#include "graphics/Gif.h"
#include "graphics/Jpeg.h"
#include "graphics/Metafile.h"
#include "graphics/Png.h"
#include "layout/boxes/Box.h"

namespace {

constexpr int32_t kTwipsPerPixel = 15;
constexpr int32_t kLayoutProp = 120;
// A side whose twips still fit a 32-bit value; a header claiming more is not a picture.
constexpr int32_t kMaxPicturePixels = 0x7FFFFFFF / kTwipsPerPixel;
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string LowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Up to n bytes of the file's start, read with writing by others denied; the count read.
int32_t ReadFileStart(const std::string& path, uint8_t* out, int32_t n) {
    HANDLE h =
        CreateFileW(WideFileName(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    DWORD read = 0;
    if (!ReadFile(h, out, static_cast<DWORD>(n), &read, nullptr)) read = 0;
    CloseHandle(h);
    return static_cast<int32_t>(read);
}

// A PNG image of the bitmap with its colours reduced, backing the picture from memory bytes.
bool AttachAsPng(TDocGraphic& picture, TBitmap& bitmap) {
    auto png = std::make_unique<TPNGImage>();
    png->Assign(&bitmap);
    ReduceBitmapColors(*png);
    TMemoryStream bytes;
    png->SaveToStream(bytes);
    if (bytes.Size() <= 0 || bytes.Size() > kMaxPictureFileBytes) return false;
    if (!picture.AttachFile(std::string(), bytes.Memory(), static_cast<int32_t>(bytes.Size()))) return false;
    picture.SetKind(pkPng);
    picture.AdoptPng(std::move(png));
    return true;
}

bool SetSizeFromPixels(TShape& shape, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kMaxPicturePixels || height > kMaxPicturePixels) return false;
    shape.Props->NaturalWidth = width * kTwipsPerPixel;
    shape.Props->NaturalHeight = height * kTwipsPerPixel;
    return true;
}

// One kind's loader; false when the file is not a picture of that kind. Throws what the decoders throw.
bool LoadPictureOfKind(TShape& shape, const std::string& path, uint8_t kind, uint8_t flags) {
    TDocGraphic& picture = *shape.Picture;
    switch (kind) {
    case pfkBmp: {
        TBitmap bitmap;
        bitmap.LoadFromFile(path);
        if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0) return false;
        if (!AttachAsPng(picture, bitmap)) return false;
        break;
    }
    case pfkGif: {
        TGIFImage gif;
        gif.LoadFromFile(path);
        if (gif.GetWidth() <= 0) return false;
        if (!AttachAsPng(picture, *gif.GetBitmap())) return false;
        break;
    }
    case pfkJpeg: {
        auto jpeg = std::make_unique<TJPEGImage>();
        jpeg->LoadFromFile(path);
        if (jpeg->GetWidth() <= 0 || jpeg->GetHeight() <= 0) return false;
        if (!picture.AttachFile(path, nullptr, 0)) return false;
        picture.SetKind(pkJpeg);
        picture.AdoptJpeg(std::move(jpeg));
        break;
    }
    case pfkPng: {
        auto png = std::make_unique<TPNGImage>();
        png->LoadFromFile(path);
        if (png->GetWidth() <= 0 || png->GetHeight() <= 0) return false;
        if (!picture.AttachFile(path, nullptr, 0)) return false;
        picture.SetKind(pkPng);
        picture.AdoptPng(std::move(png));
        break;
    }
    case pfkEmf:
    case pfkWmf: {
        TMetafile metafile;
        metafile.LoadFromFile(path);
        if (!metafile.Handle()) return false;
        if (!SetSizeFromPixels(shape, metafile.GetWidth(), metafile.GetHeight())) return false;
        if (!picture.AttachFile(path, nullptr, 0)) return false;
        picture.SetKind(pkMetafile);
        picture.AdoptMetafile(metafile.ReleaseHandle());
        return true;
    }
    default: return false;
    }
    int32_t w = 0, h = 0;
    if (!picture.GetPixelExtent(w, h) || !SetSizeFromPixels(shape, w, h)) return false;
    if ((flags & psfLinked) && kind == pfkJpeg) picture.SetUnloaded(true);
    return true;
}

// A linked PNG backs the picture undecoded; its size comes from the header, which is checked before use.
bool AttachLinkedPng(TShape& shape, const std::string& path) {
    uint8_t head[24] = {};
    TByteReader r(head, static_cast<size_t>(ReadFileStart(path, head, static_cast<int32_t>(sizeof head))));
    const uint8_t* signature = r.BytesAt(0, 8);
    const uint32_t w = r.U32BEAt(16), h = r.U32BEAt(20);
    if (!r.Ok() || std::memcmp(signature, kPngSignature, 8) != 0) return false;
    if (w == 0 || h == 0 || w > uint32_t(kMaxPicturePixels) || h > uint32_t(kMaxPicturePixels)) return false;
    if (!shape.Picture->AttachFile(path, nullptr, 0)) return false;
    shape.Picture->SetKind(pkPng);
    return SetSizeFromPixels(shape, static_cast<int32_t>(w), static_cast<int32_t>(h));
}

bool LoadPictureAnyKind(TShape& shape, const std::string& path, uint8_t kind, uint8_t flags) {
    if ((flags & psfLinked) && AttachLinkedPng(shape, path)) return true;
    auto attempt = [&](uint8_t k) {
        try {
            if (LoadPictureOfKind(shape, path, k, flags)) return true;
        } catch (...) {
        }
        shape.Picture->SetKind(pkNone);  // whatever a failed loader made on the way goes
        return false;
    };
    if (kind <= pfkPng && attempt(kind)) return true;
    for (uint8_t k = pfkBmp; k <= pfkPng; ++k)
        if (k != kind && attempt(k)) return true;
    return false;
}

// Without a paste installed: a picture file goes in as an inline picture at the caret, as its own step.
void InsertPictureFileAtCaret(TDoc& doc, const std::string& path) {
    if (GetPictureFileKind(path) == pfkNone) return;
    RunRecordedChange(doc, {.nameIndex = onPaste, .changeScope = false}, [&] {
        if (TShape* shape = CreatePictureShape(doc, path, pfkDetect, 0)) {
            int32_t w = 0, h = 0;
            GetAvailableSize(doc, w, h);
            ScaleShapeToFit(doc, *shape, w, h);
            TPar scratch(nullptr);
            scratch.AppendObjectChar(ckAnchoredObject, shape->Handle());
            doc.InsertContent(scratch.Content, doc.CaretPos, 0, doc.GetStoryOfPar(doc.CaretPos.ParIndex), 0);
        }
    });
}

}  // namespace

uint8_t GetPictureFileKind(const std::string& path) {
    static const char* const kExtensions[] = {"bmp", "emf", "wmf", "jpg", "gif", "png"};
    std::string ext = LowerExtension(path);
    if (ext == "jpeg") ext = "jpg";
    for (uint8_t i = 0; i < 6; ++i)
        if (ext == kExtensions[i]) return i;
    return pfkNone;
}

uint8_t DetectPictureFileKind(const std::string& path) {
    uint8_t head[24] = {};
    const int32_t n = ReadFileStart(path, head, 24);
    if (n >= 8 && std::memcmp(head, kPngSignature, 8) == 0) return pfkPng;
    if (n >= 3 && std::memcmp(head, "GIF", 3) == 0) return pfkGif;
    if (n >= 10 && (std::memcmp(head + 6, "JFIF", 4) == 0 || std::memcmp(head + 6, "Exif", 4) == 0)) return pfkJpeg;
    if (n >= 4 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF && (head[3] == 0xDB || head[3] == 0xEE))
        return pfkJpeg;
    return GetPictureFileKind(path);
}

TShape* CreatePictureShape(TDoc& doc, const std::string& path, uint8_t kind, uint8_t flags) {
    std::string file = path;
    if (!FileExists(file)) FixRemovableDrivePath(file);
    if (!FileExists(file)) {
        if (!(flags & psfSilent)) MsgBoxErrorFmt("Cannot open file \"%s\".", file);
        return nullptr;
    }
    auto shape = std::make_unique<TShape>(&doc);
    bool loaded = false;
    try {
        if (kind == pfkDetect || kind == pfkDetectAny) kind = DetectPictureFileKind(file);
        loaded = LoadPictureAnyKind(*shape, file, kind, flags);
        if (loaded) {
            if (!(flags & psfKeepLayoutProp)) shape->Props->SetProp(kLayoutProp, 1);
            doc.SetShapeLayer(shape.get());
            doc.AddShape(shape.get());
        }
    } catch (...) {
        loaded = false;
    }
    if (!loaded) {
        if (!(flags & psfSilent)) MsgBoxErrorFmt("Error opening picture \"%s\".", file);
        return nullptr;
    }
    return shape.release();
}

void GetAvailableSize(TDoc& doc, int32_t& width, int32_t& height) {
    TSection* section = doc.GetSectionOfPar(doc.CaretPos.ParIndex);
    TPageParamsRec page{};
    if (section) page = section->PageParams; else InitPageParams(page);
    height = page.PageHeight - page.TopMargin - page.BottomMargin;
    width = page.PageWidth - page.LeftMargin - page.RightMargin;
    TPar* par = doc.GetPar(doc.CaretPos.ParIndex);
    if (!par || !(par->Flags & pfLaidOut) || par->GetLineCount() == 0) return;
    const TLine* line = par->GetLine(0);
    if (!line || !line->Box) return;
    if (doc.ViewMode == vmWeb && !par->Format.InTable) return;
    const TBox& box = *line->Box;
    width = box.Width() - box.Insets.left - box.Insets.right;
}

void ScaleShapeToFit(TDoc&, TShape& shape, int32_t width, int32_t height) {
    const int32_t w = std::max(1, shape.Props->NaturalWidth), h = std::max(1, shape.Props->NaturalHeight);
    const int32_t sx = std::min(100, MulDiv(width, 100, w));
    const int32_t sy = std::min(100, MulDiv(height, 100, h));
    const int32_t scale = std::max(1, std::min(sx, sy));
    shape.Props->ScaleX = shape.Props->ScaleY = scale;
    shape.Props->CommonScale = scale;
}

void InsertFile(TDoc& doc, const std::string& path, int32_t formatId) {
    if (Answers<TPasteBridgeServices>().pasteFile) {
        Answers<TPasteBridgeServices>().pasteFile(doc, path, formatId);
        return;
    }
    InsertPictureFileAtCaret(doc, path);
}
