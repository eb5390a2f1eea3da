// TDocGraphic: the picture of a shape, an enhanced metafile, a PNG or a JPEG image kept in a backing file and
// decoded only while needed, under the process-wide budget of decoded pictures (PictureBudget.h); its
// conversions, colour count, traced wrap outline and painting.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Object.h"
#include "foundation/program/WinAdditions.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

class TBitmap;
class TJPEGImage;
class TMemory;
class TPNGImage;
class TShape;

// The forms a picture is held in (TDocGraphic::GetKind).
enum TPictureKind : uint8_t { pkMetafile = 0, pkPng = 1, pkJpeg = 2, pkNone = 255 };

// TPicturePaint::Flags.
enum : uint8_t {
    ppSelected = 1,   // the picture is the selected shape: its frame or handles go to the selection region
    ppLightened = 2,  // drawn lightened (the inactive layer)
};

// What one paint of a picture is given.
struct TPicturePaint {
    HDC Dc = nullptr;
    TRect Target;                     // device pixels
    uint32_t PageColor = 0xFF000000;  // COLORREF of the page; 0xFF000000 automatic
    uint8_t Flags = 0;
};

// Backing files longer than this are not decoded (the picture then paints nothing).
constexpr int64_t kMaxPictureFileBytes = 0x10000000;
// Pictures are traced at most this many pixels wide and high; larger ones are scaled down first.
constexpr int kMaxTraceSide = 2048;
// A traced outline of more vertices than this is dropped for the plain rectangle.
constexpr int kMaxTracedPoints = 4096;

class TDocGraphic : public TObject {
public:
    // Empty and unloaded, kind pkNone.
    explicit TDocGraphic(TShape* shape);
    // Frees the decoded picture (giving back its count), closes the backing file and deletes it.
    ~TDocGraphic() override;
    TDocGraphic(const TDocGraphic&) = delete;
    TDocGraphic& operator=(const TDocGraphic&) = delete;

    // ---- backing file and decoding (DocGraphicLoad.cpp)
    // Backs the picture by a file: the given file itself while AttachingOwnFile() (PictureBudget.h), else a new
    // "~Vrq" temporary file holding a copy of the file or, without one, the bytes. The file stays open for
    // reading (others may read it too) while the holder lives, and is deleted with it. A previous backing file
    // is given up once the new one is open; when it cannot be made or opened the previous one stays, and false
    // is returned. The decoded picture is left as it is.
    bool AttachFile(const std::string& file, const void* bytes, int32_t length);
    const std::string& GetFileName() const { return fileName_; }
    bool HasFile() const;
    // The backing file's bytes through the holder's own handle (no new open); false without a file or on a
    // failed read.
    bool ReadFileBytes(std::vector<uint8_t>& data) const;
    // Drops the decoded picture (unload) or decodes it from the backing file; nothing when already so. A
    // failure leaves the state as it was, without a message.
    void SetUnloaded(bool unload);
    bool IsUnloaded() const { return unloaded_ != 0; }
    TPictureKind GetKind() const { return static_cast<TPictureKind>(kind_); }
    // The form of the backing file's picture; a loaded picture is unloaded first.
    void SetKind(TPictureKind kind);
    // The decoded picture's bytes: the metafile's size, or width x height x 3 of the PNG or JPEG; 0 unloaded.
    int32_t ComputeDataSize() const;
    // Counts a loaded picture against the budget unless it is counted already (TDoc::AddShape); a loaded
    // picture is counted exactly once.
    void CountDecodedSize();
    // Take over a picture the caller decoded (the picture commands): it becomes the loaded picture of that kind
    // and is counted at once. Nil is ignored.
    void AdoptMetafile(HENHMETAFILE metafile);
    void AdoptPng(std::unique_ptr<TPNGImage> image);
    void AdoptJpeg(std::unique_ptr<TJPEGImage> image);
    // The decoded picture of the kind, nil when unloaded.
    HENHMETAFILE GetMetafile() const { return metafile_; }
    TPNGImage* GetPngImage() const { return png_.get(); }
    TJPEGImage* GetJpegImage() const { return jpeg_.get(); }
    // The loaded picture's size in pixels (an enhanced metafile's frame at its own device resolution); false
    // when nothing is loaded.
    bool GetPixelExtent(int32_t& width, int32_t& height) const;

    // ---- conversions (DocGraphicConvert.cpp)
    // The metafile rendered at the shape's pixel size as PNG bytes (PngData), made once; false when there is
    // no metafile or it cannot be rendered.
    bool EnsurePngData();
    // A new 32-bit bitmap of the loaded picture; nil when nothing is loaded or it cannot be drawn.
    std::unique_ptr<TBitmap> GetBitmap();
    // The number of distinct colours (counting stops above 256), computed once; 0 when the picture cannot be
    // decoded. Unloaded again afterwards when picture memory is exceeded.
    int32_t GetColorCount();

    // ---- outline (DocGraphicTrace.cpp)
    // The outline of the picture's ink as a wrap polygon: int32 (x, y) pairs in 1/21600 of the picture; the
    // default square when nothing is traced.
    void TraceWrapPolygon(TMemory& out);

    // ---- painting (DocGraphicPaint.cpp)
    // The picture, its placeholder while pictures are hidden, or a horizontal line, with its selection frame.
    void Paint(const TPicturePaint& paint);

    int32_t ColorCount = 0;  // distinct colours, 0 until computed
    TShape* Shape;           // the owner; may be nil
    int32_t DataSize = 0;    // the decoded size last computed
    int32_t PaintCount = 0;  // paints at the same target size in a row
    int32_t LastWidth = 0, LastHeight = 0;  // pixels of the last target
    std::vector<uint8_t> PngData;  // the metafile rendered as PNG, kept once made
    uint8_t ScaledLightened = 0;   // the scaled copy was lightened

private:
    void FreeDecoded();
    void ReleaseFile();
    bool DecodeFromFile();
    void CountLoaded();
    // Painting steps (DocGraphicPaint.cpp).
    void PaintHorizontalLine(const TPicturePaint& paint);
    void PaintDecoded(const TPicturePaint& paint);
    void PaintPlaceholder(const TPicturePaint& paint);
    void AddSelectionFrame(const TPicturePaint& paint);

    std::string fileName_;       // the backing file; empty when none
    void* fileHandle_ = nullptr;  // open for reading while fileName_ is set; nil or INVALID_HANDLE_VALUE = none
    HENHMETAFILE metafile_ = nullptr;   // kind pkMetafile, loaded
    std::unique_ptr<TPNGImage> png_;    // kind pkPng, loaded
    std::unique_ptr<TJPEGImage> jpeg_;  // kind pkJpeg, loaded
    std::unique_ptr<TBitmap> scaledCopy_;  // the picture at the last target size, for repeated painting
    int64_t counted_ = 0;  // invariant: what this holder added to PictureMemoryUsed(); 0 while unloaded
    uint8_t unloaded_ = 1;  // invariant: 0 only while the decoded picture of kind_ exists
    uint8_t kind_ = pkNone;
};

// A PNG image read from the bytes, which are not copied; malformed data frees the image and passes the PNG
// reader's EAbort on.
std::unique_ptr<TPNGImage> LoadPngFromBytes(const void* bytes, int32_t length);

// The outline of a bitmap's ink (pixels darker than almost white) as a polygon in 1/21600 of the bitmap, one
// closed ring without its closing vertex; empty when nothing is worth tracing.
void TraceBitmapOutline(TBitmap& bitmap, std::vector<TPoint32>& polygon);

// Decodes a picture for the length of a scope; unloads it again at the end when picture memory is exceeded.
class TPictureUse {
public:
    explicit TPictureUse(TDocGraphic& picture) : picture_(picture) { picture.SetUnloaded(false); }
    ~TPictureUse();
    TPictureUse(const TPictureUse&) = delete;
    TPictureUse& operator=(const TPictureUse&) = delete;
    bool Loaded() const { return !picture_.IsUnloaded(); }

private:
    TDocGraphic& picture_;
};
