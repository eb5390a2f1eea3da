// TGIFImage: a picture of GIF87a and GIF89a files, held as its frames' compressed data and shown one
// frame at a time as a bitmap; saved as GIF87a. Its frames, their shared data and the extensions.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/runtime/Persistent.h"
#include "graphics/Graphic.h"
#include "graphics/SharedImage.h"

class TBitmap;
class TGIFImage;
class TMemoryStream;
class TStringList;

// A colour table: up to 256 RGB triples.
using TGIFColorTable = uint8_t[256][3];

// The image-wide data that copies of an image share.
class TGIFData : public TSharedImage {
public:
    int globalBits = 1;      // 1-8: from the screen descriptor's low three bits
    int globalCount = 0;     // 0: no global colour table
    TGIFColorTable globalColors = {};
};

// A frame's data, shared between copies of the frame.
class TGIFItem : public TSharedImage {
public:
    TGIFItem();
    ~TGIFItem() override;
    // Empties the compressed data.
    void Reset();

    // The LZW minimum code size byte and the data sub-blocks as in the file, terminator included.
    std::unique_ptr<TMemoryStream> data;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t flags = 0;      // the image descriptor's packed byte
    int bitsPerPixel = 0;   // 1-8; 0: no colour table at all
    int colorCount = 0;
    TGIFColorTable colors = {};
};

class TExtension : public TObject {
public:
    enum TKind { kGraphicControl = 0, kPlainText = 1, kApplication = 2, kComment = 3 };
    TExtension();
    ~TExtension() override;

    int kind = kGraphicControl;
    std::unique_ptr<TStringList> data;  // the data sub-blocks; nil for a graphic control extension
    uint8_t fixed[13] = {};             // the fixed bytes, starting with the block size byte
    int fixedCount = 0;
};

class TGIFFrame : public TPersistent {
public:
    explicit TGIFFrame(TGIFImage* image);
    ~TGIFFrame() override;
    // The virtual constructor: a new, empty frame of this class for the image.
    virtual TGIFFrame* Create(TGIFImage* image) const { return new TGIFFrame(image); }

    // Nil: no data and no bitmap. A TGIFFrame: its data shared, its position, interlace flag and
    // bitmap copied. A graphic: copied into a new bitmap (an empty one acts as nil). The image then
    // recomputes its screen size.
    void Assign(TPersistent* source) override;
    // A frame or an image takes this frame by its Assign; another graphic gets the bitmap.
    void CopyInto(TPersistent* target) override;

    // Built from the compressed data when missing or empty; raises EAbort for a frame without a
    // colour table or of an absurd size.
    TBitmap* GetBitmap();
    // The bitmap as it is (nil when not built).
    TBitmap* CurrentBitmap() const { return bitmap_.get(); }

    TGIFImage* Image() const { return image_; }
    TGIFItem* Item() const { return item_; }
    // Replaces the frame's data by the item (one reference is taken).
    void SetItem(TGIFItem* item);
    // A fresh, unshared item in place of the current one.
    void ResetItem();
    const std::vector<std::unique_ptr<TExtension>>& Extensions() const { return extensions_; }
    void SetExtensions(std::vector<std::unique_ptr<TExtension>> extensions) { extensions_ = std::move(extensions); }
    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    void SetPosition(int32_t left, int32_t top);
    bool Interlaced() const { return interlaced_; }
    void SetInterlaced(bool interlaced) { interlaced_ = interlaced; }
    bool HasLocalTable() const { return localTable_; }
    void SetLocalTable(bool local) { localTable_ = local; }
    // The bitmap's size when there is one, else the data's.
    int Width() const;
    int Height() const;

private:
    friend class TGIFImage;
    void BuildBitmap();

    TGIFImage* image_;
    std::unique_ptr<TBitmap> bitmap_;
    TGIFItem* item_;
    std::vector<std::unique_ptr<TExtension>> extensions_;
    int32_t left_ = 0;
    int32_t top_ = 0;
    bool interlaced_ = false;
    bool localTable_ = false;
};

class TGIFImage : public TGraphic {
public:
    TGIFImage();
    ~TGIFImage() override;

    TGraphic* Create() const override { return new TGIFImage; }
    // Nil resets; a TGIFImage shares its data and lends copies of its frames; a TBitmap becomes the
    // only frame; a TGIFFrame the only frame as well; anything else goes to the base.
    void Assign(TPersistent* source) override;
    // A TGIFImage assigns from this one; another graphic gets nil when this is empty, else the
    // current frame.
    void CopyInto(TPersistent* target) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override;
    int GetHeight() const override;
    int GetWidth() const override;
    HPALETTE GetPalette() override;
    // A GIF from the stream's position to its end; its first frame's bitmap is built. A missing
    // signature, an unknown extension, a frame without colours or of an absurd size raise EAbort and
    // leave the image as it was. Data that ends early keeps the frames read so far.
    void LoadFromStream(TStream& stream) override;
    // GIF87a: every frame without data is compressed from its bitmap first; no extensions.
    void SaveToStream(TStream& stream) override;
    // Appends a frame assigned from the graphic, makes it current; its index.
    virtual int AddFrame(TGraphic* graphic);

    // The current frame's bitmap (the first's when the index is out of range); with no frames, an
    // empty bitmap is added as frame 0 first.
    TBitmap* GetBitmap();
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    TGIFFrame* Frame(int index) const { return frames_[static_cast<size_t>(index)].get(); }
    int CurrentIndex() const { return current_; }
    void SetCurrentIndex(int index) { current_ = index; }
    TGIFData* Data() const { return data_; }
    // The data, copied first when another image shares it: the way to change it.
    TGIFData* UniqueData();
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    // The screen grows to cover every frame.
    void RecomputeScreenSize();

private:
    void Reset();
    void Swap(TGIFImage& other);
    void ReadFrom(const uint8_t* bytes, size_t size);
    void EncodeFrame(TGIFFrame& frame);
    TGIFFrame* CurrentFrame() const;

    TGIFData* data_;
    std::vector<std::unique_ptr<TGIFFrame>> frames_;
    int current_ = -1;
    uint16_t screenWidth_ = 0;
    uint16_t screenHeight_ = 0;
};

// The bits for a colour count of 2, 4, ..., 256 (1 to 8); any other count raises EAbort.
int BitsOfColorCount(int count);
// Registers TGIFImage for "gif" with the picture file formats (once).
void RegisterGifImage();
