// TMetafile: a picture held as an enhanced metafile, read and written as an enhanced metafile or as
// a Windows metafile with the placeable header; its shared image record.
#pragma once
#include <cstdint>

#include "graphics/Graphic.h"
#include "graphics/SharedImage.h"

// The metafile record that copies share. Destroying it deletes the metafile and its palette.
class TMetafileImage : public TSharedImage {
public:
    ~TMetafileImage() override;
    HENHMETAFILE handle = nullptr;
    int32_t width = 0;   // 0.01 mm
    int32_t height = 0;  // 0.01 mm
    HPALETTE palette = nullptr;
    uint16_t unitsPerInch = 0;  // 0 for an enhanced metafile; that of a Windows metafile
    int32_t pendingWidth = 0;   // pixels, set before the metafile has content
    int32_t pendingHeight = 0;
};

// The picture size a document gives a Windows metafile without placeable header, in EMU (914400 per
// inch); 0 when unset. A reader that knows it sets it around the load and clears it afterwards.
extern int32_t gMetafileSizeHintWidth;
extern int32_t gMetafileSizeHintHeight;

constexpr uint32_t kPlaceableMetafileKey = 0x9AC6CDD7;

class TMetafile : public TGraphic {
public:
    // Transparent, saved enhanced, with an empty image of its own.
    TMetafile();
    ~TMetafile() override;

    TGraphic* Create() const override { return new TMetafile; }
    // From a TMetafile: shares its image and copies SaveEnhanced; nil: a new empty image.
    void Assign(TPersistent* source) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    // Made once from the metafile's palette entries (at most 256); nil when it has none.
    HPALETTE GetPalette() override;
    // An enhanced metafile when the stream holds one, else a Windows metafile (the rest of the
    // stream, with or without the placeable header). Malformed data raises EAbort and leaves the
    // metafile empty.
    void LoadFromStream(TStream& stream) override;
    // The enhanced bits as they are, or a placeable Windows metafile; nothing when empty.
    void SaveToStream(TStream& stream) override;

    // Size in 0.01 mm.
    int GetFrameWidth() const { return image_->width; }
    int GetFrameHeight() const { return image_->height; }
    void SetFrameWidth(int value);
    void SetFrameHeight(int value);
    // Size in screen pixels; before the metafile has content the size waits for the recording.
    void SetSize(int width, int height);

    bool SaveEnhanced() const { return saveEnhanced_; }
    void SetSaveEnhanced(bool enhanced) { saveEnhanced_ = enhanced; }
    // The enhanced metafile, owned by the image.
    HENHMETAFILE Handle() const { return image_->handle; }
    // Takes over an enhanced metafile; its frame gives the size. A handle whose header cannot be
    // read raises EAbort (and is not taken over).
    void AdoptHandle(HENHMETAFILE handle);
    // Hands the metafile to the caller, who then owns it; the image keeps none.
    HENHMETAFILE ReleaseHandle();
    const TMetafileImage* Image() const { return image_; }

private:
    void MakeImagePrivate();
    void NewImage();
    void ReadEnhanced(TStream& stream);
    void ReadWindowsMetafile(TStream& stream, int64_t size);
    void WriteWindowsMetafile(TStream& stream);

    TMetafileImage* image_ = nullptr;
    bool saveEnhanced_ = true;
};

// True when more than 100 bytes remain and they begin with an enhanced-metafile header; the stream
// position is kept.
bool IsEnhancedMetafileStream(TStream& stream);
