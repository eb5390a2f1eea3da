// TMetafile: enhanced metafiles, and Windows metafiles with the placeable header.
#include "graphics/Metafile.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/streams/ByteReader.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/Stream.h"
#include "graphics/Canvas.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsUnit.h"

// Holds a picture as an enhanced metafile in a counted image that several TMetafile objects can
// share, and moves it to and from streams. Loading starts with a fresh image, looks at the header
// and passes the stream to the enhanced or the Windows reader. Both check the record chain before
// GDI gets the bytes, and Windows records are converted, so what is held and drawn is an enhanced
// metafile either way. Code that changes the size or the handle makes the image private first. A
// nonzero unitsPerInch selects how the frame size turns into pixels.
int32_t gMetafileSizeHintWidth = 0;
int32_t gMetafileSizeHintHeight = 0;

namespace {

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kEmfHeaderBytes = 100;
constexpr int kPlaceableHeaderBytes = 22;
constexpr DWORD kEmrEof = 14;

void PutU16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

int16_t ClampToInt16(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

// The record chain of an enhanced metafile stays inside the data and ends with EMR_EOF, so that
// playing it never reads past the block.
bool EnhancedRecordsSound(const uint8_t* data, uint32_t size) {
    TByteReader r(data, size);
    uint32_t lastType = 0;
    while (r.Remaining() > 0) {
        const size_t offset = r.Pos();
        const uint32_t type = r.U32();
        const uint32_t length = r.U32();
        // The length includes the 8 bytes of type and length just read; a smaller value would wrap
        // around in the subtraction below.
        if (!r.Ok() || length < 8 || length % 4 != 0) return false;
        if (offset == 0 && type != EMR_HEADER) return false;
        r.Skip(length - 8);
        if (!r.Ok()) return false;
        lastType = type;
    }
    // Empty data leaves lastType at 0 and is refused here as well.
    return lastType == kEmrEof;
}

// A Windows metafile: an 18-byte header of type 1 or 2 and header size 9 words, then records of at
// least 3 words inside the data, ending with the end record (function 0).
bool WindowsRecordsSound(const uint8_t* data, size_t size) {
    TByteReader r(data, size);
    const uint16_t type = r.U16();
    const uint16_t headerWords = r.U16();
    r.Seek(18);
    if (!r.Ok() || (type != 1 && type != 2) || headerWords != 9) return false;
    while (r.Remaining() >= 6) {
        const size_t offset = r.Pos();
        const uint32_t words = r.U32();
        const uint16_t function = r.U16();
        // The length counts 16-bit words and includes the record's own 6 bytes, hence at least 3.
        // Halving the bytes left, rather than doubling words, keeps a huge claim from overflowing:
        // with 20 bytes left, at most 10 words pass.
        if (words < 3 || words > (size - offset) / 2) return false;
        if (function == 0) return true;
        r.Seek(offset + static_cast<size_t>(words) * 2);
    }
    return false;
}

}  // namespace

TMetafileImage::~TMetafileImage() {
    if (handle) DeleteEnhMetaFile(handle);
    DeletePaletteUnlessShared(palette);
}

TMetafile::TMetafile() {
    transparent_ = true;
    NewImage();
}

TMetafile::~TMetafile() {
    TSharedImage::ReleaseImage(image_);
}

void TMetafile::NewImage() {
    // The allocation comes first, so if it throws, the old image is still in place.
    auto* fresh = new TMetafileImage;
    fresh->AddRef();
    TSharedImage::ReleaseImage(image_);
    image_ = fresh;
}

// A shared image is copied before it changes, so that the other holders keep theirs.
void TMetafile::MakeImagePrivate() {
    if (image_->RefCount() < 2) return;
    auto* fresh = new TMetafileImage;
    // A null file name makes the copy in memory. The palette is not copied: the new image starts
    // without one, and GetPalette builds it from the copied metafile when asked.
    if (image_->handle) fresh->handle = CopyEnhMetaFileA(image_->handle, nullptr);
    fresh->width = image_->width;
    fresh->height = image_->height;
    fresh->unitsPerInch = image_->unitsPerInch;
    fresh->pendingWidth = image_->pendingWidth;
    fresh->pendingHeight = image_->pendingHeight;
    fresh->AddRef();
    TSharedImage::ReleaseImage(image_);
    image_ = fresh;
}

void TMetafile::Assign(TPersistent* source) {
    auto* metafile = dynamic_cast<TMetafile*>(source);
    if (source && !metafile) {
        TGraphic::Assign(source);
        return;
    }
    // Kept for comparison only; the old image may be gone, and its palette with it, by the time it
    // is compared.
    HPALETTE before = image_->palette;
    if (metafile) {
        if (metafile != this) {
            // The reference is added before the old one is released, so that two objects already
            // sharing one image cannot drop its count to zero in between.
            metafile->image_->AddRef();
            TSharedImage::ReleaseImage(image_);
            image_ = metafile->image_;
            saveEnhanced_ = metafile->saveEnhanced_;
        }
    } else {
        NewImage();
        saveEnhanced_ = true;
    }
    paletteModified_ = image_->palette != before && image_->palette;
    Changed();
}

bool TMetafile::GetEmpty() const {
    return !image_->handle;
}

int TMetafile::GetWidth() const {
    // Frame sizes are in 0.01 mm, 2540 to the inch: at 96 pixels per inch a width of 5080 gives
    // 192 pixels.
    if (image_->unitsPerInch) return MulDiv(image_->width, ScreenPixelsPerInchY(), 2540);
    if (!image_->handle) return image_->pendingWidth;
    ENHMETAHEADER h;
    if (!GetEnhMetaFileHeader(image_->handle, sizeof h, &h) || h.szlMillimeters.cx <= 0) return 0;
    // The header's device size in pixels and millimetres gives the scale, and the factor 100
    // brings millimetres to 0.01 mm. For a device of 1920 pixels and 480 mm, a width of 2540 gives
    // 2540 × 1920 / 48000, rounded to 102.
    return MulDiv(image_->width, h.szlDevice.cx, h.szlMillimeters.cx * 100);
}

int TMetafile::GetHeight() const {
    if (image_->unitsPerInch) return MulDiv(image_->height, ScreenPixelsPerInchY(), 2540);
    if (!image_->handle) return image_->pendingHeight;
    ENHMETAHEADER h;
    if (!GetEnhMetaFileHeader(image_->handle, sizeof h, &h) || h.szlMillimeters.cy <= 0) return 0;
    return MulDiv(image_->height, h.szlDevice.cy, h.szlMillimeters.cy * 100);
}

void TMetafile::SetFrameWidth(int value) {
    // An explicit frame size replaces a pixel size still waiting. An unchanged width therefore
    // goes on while either pending value is set, clears both, and then returns without announcing
    // a change.
    if (value == image_->width && !image_->pendingWidth && !image_->pendingHeight) return;
    MakeImagePrivate();
    image_->pendingWidth = image_->pendingHeight = 0;
    if (value == image_->width) return;
    image_->width = value;
    Changed();
}

void TMetafile::SetFrameHeight(int value) {
    if (value == image_->height && !image_->pendingWidth && !image_->pendingHeight) return;
    MakeImagePrivate();
    // Both pending values go, not just the height, as in SetFrameWidth.
    image_->pendingWidth = image_->pendingHeight = 0;
    if (value == image_->height) return;
    image_->height = value;
    Changed();
}

void TMetafile::SetSize(int width, int height) {
    if (image_->unitsPerInch) {
        // The inverse of GetWidth: at 96 pixels per inch, 192 pixels become 5080.
        SetFrameWidth(MulDiv(width, 2540, ScreenPixelsPerInchY()));
        SetFrameHeight(MulDiv(height, 2540, ScreenPixelsPerInchY()));
    } else if (image_->handle) {
        ENHMETAHEADER h;
        if (!GetEnhMetaFileHeader(image_->handle, sizeof h, &h) || h.szlDevice.cx <= 0 || h.szlDevice.cy <= 0) return;
        SetFrameWidth(MulDiv(width, h.szlMillimeters.cx * 100, h.szlDevice.cx));
        SetFrameHeight(MulDiv(height, h.szlMillimeters.cy * 100, h.szlDevice.cy));
    } else if (width != image_->pendingWidth || height != image_->pendingHeight) {
        MakeImagePrivate();
        image_->pendingWidth = width;
        image_->pendingHeight = height;
        Changed();
    }
}

HPALETTE TMetafile::GetPalette() {
    // The palette is kept in the image, so all its holders get the same handle. When none was
    // made, the metafile is asked again on the next call.
    if (image_->palette || !image_->handle) return image_->palette;
    const UINT count = std::min<UINT>(GetEnhMetaFilePaletteEntries(image_->handle, 0, nullptr), 256);
    if (count == 0 || count == GDI_ERROR) return nullptr;
    TLogPalette block;
    LOGPALETTE* lp = block.get();
    lp->palNumEntries = static_cast<WORD>(count);
    GetEnhMetaFilePaletteEntries(image_->handle, count, lp->palPalEntry);
    image_->palette = CreatePalette(lp);
    return image_->palette;
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) {
    if (!image_->handle) return;
    canvas.MakeValid(csHandleValid);
    HDC dc = canvas.Handle();
    TPaletteSelection palette(dc, GetPalette());
    // One is taken off the right and bottom edges: a rectangle from 0 to 100 is played into 0 to
    // 99.
    const RECT r = {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    PlayEnhMetaFile(dc, image_->handle, &r);
}

bool IsEnhancedMetafileStream(TStream& stream) {
    const int64_t here = stream.CurrentPosition();
    if (stream.TotalSize() - here <= kEmfHeaderBytes) return false;
    uint8_t header[kEmfHeaderBytes];
    const int32_t read = stream.Read(header, kEmfHeaderBytes);
    // The position is restored before the result is tested, so a short read leaves the stream
    // where it was too.
    stream.MoveTo(here);
    if (read != kEmfHeaderBytes) return false;
    TByteReader r(header, sizeof header);
    return r.U32At(0) == EMR_HEADER && r.U32At(40) == kEmfSignature;
}

void TMetafile::LoadFromStream(TStream& stream) {
    // The readers write straight into image_, so it must not be one that other holders share.
    NewImage();
    try {
        if (IsEnhancedMetafileStream(stream))
            ReadEnhanced(stream);
        else
            ReadWindowsMetafile(stream, stream.TotalSize() - stream.CurrentPosition());
    } catch (...) {
        // A reader can fail after it has filled in part of the image, such as the size set before
        // the conversion, so the image is replaced as a whole.
        NewImage();
        Changed();
        throw;
    }
    paletteModified_ = GetPalette() != nullptr;
    Changed();
}

// The size field of the header says how much to read; it must lie within the stream.
void TMetafile::ReadEnhanced(TStream& stream) {
    // Measured before the header is read, because the total it is compared with includes the
    // header.
    const int64_t available = stream.TotalSize() - stream.CurrentPosition();
    uint8_t header[kEmfHeaderBytes];
    stream.ReadBuffer(header, kEmfHeaderBytes);
    TByteReader head(header, sizeof header);
    const uint32_t total = head.U32At(48);
    // The claimed size is checked before it sizes the buffer, and a total above the header's 100
    // bytes keeps the subtraction below from wrapping.
    if (head.U32At(40) != kEmfSignature || total <= kEmfHeaderBytes || total > available) Abort();
    std::vector<uint8_t> bits(total);
    std::memcpy(bits.data(), header, kEmfHeaderBytes);
    stream.ReadBuffer(bits.data() + kEmfHeaderBytes, static_cast<int32_t>(total - kEmfHeaderBytes));
    if (!EnhancedRecordsSound(bits.data(), total)) Abort();
    HENHMETAFILE handle = SetEnhMetaFileBits(total, bits.data());
    if (!handle) Abort();
    // The frame rectangle (left, top, right, bottom) in 0.01 mm.
    const auto frame = [&](size_t i) { return static_cast<int32_t>(head.U32At(24 + 4 * i)); };
    image_->handle = handle;
    image_->unitsPerInch = 0;
    image_->width = frame(2) - frame(0);
    image_->height = frame(3) - frame(1);
    saveEnhanced_ = true;
}

// Without the placeable header the size comes from the document's size hint, else one inch at
// 96 units per inch.
void TMetafile::ReadWindowsMetafile(TStream& stream, int64_t size) {
    uint8_t header[kPlaceableHeaderBytes];
    stream.ReadBuffer(header, kPlaceableHeaderBytes);
    TByteReader head(header, sizeof header);
    const bool placeable = head.U32At(0) == kPlaceableMetafileKey;
    if (placeable) {
        size -= kPlaceableHeaderBytes;
    } else {
        // The 22 bytes were already part of the metafile itself, so the stream goes back and they
        // are read again with the rest.
        stream.Seek(-kPlaceableHeaderBytes, TStream::soCurrent);
        std::memset(header, 0, sizeof header);
    }
    // Nothing may be left after the placeable header, and the read below takes a 32-bit count.
    if (size <= 0 || size > INT32_MAX) Abort();
    std::vector<uint8_t> bits(static_cast<size_t>(size));
    stream.ReadBuffer(bits.data(), static_cast<int32_t>(size));
    if (!WindowsRecordsSound(bits.data(), bits.size())) Abort();
    const uint16_t inch = head.U16At(14);
    image_->unitsPerInch = inch;
    if (placeable) {
        // Zero cannot serve as a divisor, so 96 takes its place in the size calculation.
        const int units = inch ? inch : 96;
        const auto coordinate = [&](size_t offset) { return static_cast<int16_t>(head.U16At(offset)); };
        // The corners are signed, and the absolute difference accepts them in either order.
        // Corners -100 and 1340 at 1440 units per inch give 1440, which becomes 2540, one inch.
        const int boxWidth = std::abs(coordinate(10) - coordinate(6));
        const int boxHeight = std::abs(coordinate(12) - coordinate(8));
        image_->width = MulDiv(boxWidth, 2540, units);
        image_->height = MulDiv(boxHeight, 2540, units);
    } else {
        image_->unitsPerInch = 96;
        if (gMetafileSizeHintWidth) {
            // A hint of 914400 gives 2540 and, after the factor 100/96, 2646. The width alone
            // decides whether a hint is present, so both hints must be set together.
            image_->width = MulDiv(MulDiv(2540, gMetafileSizeHintWidth, 914400), 100, 96);
            image_->height = MulDiv(MulDiv(2540, gMetafileSizeHintHeight, 914400), 100, 96);
        } else {
            // This comes to 2646, which GetWidth turns into 100 pixels on a screen of 96 pixels
            // per inch.
            image_->width = image_->height = MulDiv(2540, 100, 96);
        }
    }
    // In this mapping mode the extents are in 0.01 mm, the unit of the image's width and height,
    // and tell the conversion how large the picture is.
    METAFILEPICT picture = {MM_ANISOTROPIC, image_->width, image_->height, nullptr};
    HENHMETAFILE handle = SetWinMetaFileBits(static_cast<UINT>(size), bits.data(), nullptr, &picture);
    if (!handle) Abort();
    image_->handle = handle;
    // Saving then writes a Windows metafile again unless SetSaveEnhanced says otherwise.
    saveEnhanced_ = false;
}

void TMetafile::SaveToStream(TStream& stream) {
    if (!image_->handle) return;
    if (!saveEnhanced_) {
        WriteWindowsMetafile(stream);
        return;
    }
    const UINT size = GetEnhMetaFileBits(image_->handle, 0, nullptr);
    if (!size) Abort();
    std::vector<uint8_t> bits(size);
    GetEnhMetaFileBits(image_->handle, size, bits.data());
    stream.WriteBuffer(bits.data(), static_cast<int32_t>(size));
}

// The bounding box is given in the header's own units, so that a metafile read with 1440 units per
// inch keeps its size when written again.
void TMetafile::WriteWindowsMetafile(TStream& stream) {
    const int units = image_->unitsPerInch ? image_->unitsPerInch : 96;
    const UINT size = GetWinMetaFileBits(image_->handle, 0, nullptr, MM_ANISOTROPIC, ScreenDC());
    if (!size) Abort();
    std::vector<uint8_t> bits(size);
    // Both conversion calls come before the first write, so a failure here leaves the stream
    // untouched.
    if (GetWinMetaFileBits(image_->handle, size, bits.data(), MM_ANISOTROPIC, ScreenDC()) != size) Abort();
    uint8_t header[kPlaceableHeaderBytes] = {};
    std::memcpy(header, &kPlaceableMetafileKey, 4);
    // The left and top corners stay zero, so right and bottom are the size itself: 2540 at 1440
    // units per inch writes 1440. A size beyond the signed 16-bit field is held at 32767 instead
    // of wrapping to a negative one.
    PutU16(header + 10, static_cast<uint16_t>(ClampToInt16(MulDiv(image_->width, units, 2540))));
    PutU16(header + 12, static_cast<uint16_t>(ClampToInt16(MulDiv(image_->height, units, 2540))));
    PutU16(header + 14, static_cast<uint16_t>(units));
    uint16_t checksum = 0;
    TByteReader written(header, sizeof header);
    // The checksum is the exclusive or of the ten words before it, so the other fields must be
    // filled in by now.
    for (size_t i = 0; i < 10; ++i) checksum ^= written.U16At(2 * i);
    PutU16(header + 20, checksum);
    stream.WriteBuffer(header, kPlaceableHeaderBytes);
    stream.WriteBuffer(bits.data(), static_cast<int32_t>(size));
}

void TMetafile::AdoptHandle(HENHMETAFILE handle) {
    ENHMETAHEADER h = {};
    // The header is read before anything changes, so a failure leaves both the image and the
    // ownership of the handle as they were. A null handle is accepted and gives an empty metafile
    // of size zero.
    if (handle && !GetEnhMetaFileHeader(handle, sizeof h, &h)) Abort();
    MakeImagePrivate();
    // The image is this object's own by now, so deleting its metafile and palette takes nothing
    // from other holders.
    if (image_->handle) DeleteEnhMetaFile(image_->handle);
    DeletePaletteUnlessShared(image_->palette);
    image_->palette = nullptr;
    image_->handle = handle;
    image_->pendingWidth = image_->pendingHeight = 0;
    image_->unitsPerInch = 0;
    image_->width = h.rclFrame.right - h.rclFrame.left;
    image_->height = h.rclFrame.bottom - h.rclFrame.top;
    // GetPalette returns a palette that is already there, so the old one had to be cleared and the
    // new handle set before this call.
    paletteModified_ = GetPalette() != nullptr;
    Changed();
}

HENHMETAFILE TMetafile::ReleaseHandle() {
    // If the image is shared, the caller receives the copy and the other holders keep the
    // original. The frame size stays in the image, and no change is announced.
    MakeImagePrivate();
    return std::exchange(image_->handle, nullptr);
}
