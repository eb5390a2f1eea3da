// TJPEGImage: a JPEG picture, decoded into a 24-bit bitmap and encoded from one with libjpeg-turbo.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/Bitmap.h"
#include "graphics/Graphic.h"

// Pictures wider, higher or of more pixel bytes than a bitmap may have are refused; so are
// progressive files of more scans than this (each scan passes over the whole picture again).
constexpr int kMaxJpegScans = 1000;

class TJPEGImage : public TGraphic {
public:
    static constexpr int kDefaultQuality = 90;

    TJPEGImage();
    ~TJPEGImage() override;

    TGraphic* Create() const override { return new TJPEGImage; }
    // From a TJPEGImage: its picture, bytes and quality; from any other graphic: its picture drawn
    // into a 24-bit bitmap (encoded when saved); nil: empty.
    void Assign(TPersistent* source) override;
    // A TBitmap receives the decoded picture.
    void CopyInto(TPersistent* destination) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    // The JPEG file from the stream's position to its end. Empty, truncated, corrupt, oversized or
    // unsupported data raises EAbort and leaves the image as it was.
    void LoadFromStream(TStream& stream) override;
    // The bytes the image was loaded from, or the bitmap encoded at the quality; nothing when empty.
    void SaveToStream(TStream& stream) override;

    // 1 to 100 (clamped); a change makes the next save encode the picture again.
    int CompressionQuality() const { return quality_; }
    void SetCompressionQuality(int quality);
    // The decoded picture (24-bit). Drawing on it makes the next save encode it again.
    TBitmap& Bitmap() { return bitmap_; }
    // The JPEG bytes now: those loaded, or the bitmap encoded (empty for an empty image).
    const std::vector<uint8_t>& Data();

private:
    void TakePicture(TBitmap& picture, std::vector<uint8_t> data);

    TBitmap bitmap_;
    std::vector<uint8_t> data_;  // the JPEG file of bitmap_; empty when it must be encoded again
    int quality_ = kDefaultQuality;
    bool settingPicture_ = false;  // bitmap_ changes because a picture is installed, not drawn on
};

// Decodes JPEG bytes into a 24-bit bitmap; EAbort on bad data (the bitmap is then untouched).
void DecodeJpeg(const uint8_t* data, size_t size, TBitmap& bitmap);
// The same at a reduced scale whose larger side is still at least fitSide (0: the full size); width and height
// receive the picture's own size.
void DecodeJpegReduced(const uint8_t* data, size_t size, int fitSide, TBitmap& bitmap, int& width, int& height);
// Encodes a bitmap (any format) as a baseline JPEG file; EAbort when the bitmap is empty or
// libjpeg fails.
std::vector<uint8_t> EncodeJpeg(TBitmap& bitmap, int quality);

// Registers "jpg" and "jpeg" with the picture file formats (once).
void RegisterJpegFormat();
