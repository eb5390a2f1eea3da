// The picture holder's backing file, decoding on demand and unloading, and its count in the picture budget.
#include <windows.h>

#include <algorithm>
#include <climits>

#include "document/shapes/DocGraphic.h"
#include "document/shapes/PictureBudget.h"
#include "foundation/files/FileNames.h"
#include "foundation/streams/Stream.h"
#include "foundation/files/TempFiles.h"
#include "graphics/Jpeg.h"
#include "graphics/Metafile.h"
#include "graphics/Png.h"

namespace {

// A read-only stream over bytes the caller keeps.
class TBytesStream : public TCustomMemoryStream {
public:
    // The const is cast away only because SetPointer takes a plain pointer; Write below stores
    // nothing, so the caller's bytes stay as they are.
    TBytesStream(const void* bytes, int64_t length) { SetPointer(const_cast<void*>(bytes), length); }
    int32_t Write(const void*, int32_t) override { return 0; }
};

HANDLE AsHandle(void* h) {
    return static_cast<HANDLE>(h);
}

// A zero length makes an empty file and succeeds; a positive length without bytes is refused
// before anything is created.
bool WriteBytesToFile(const std::string& name, const void* bytes, int32_t length) {
    if (length < 0 || (length > 0 && !bytes)) return false;
    HANDLE h = CreateFileW(WideFileName(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const auto* p = static_cast<const uint8_t*>(bytes);
    bool ok = true;
    for (int32_t done = 0; ok && done < length;) {
        DWORD written = 0;
        // WriteFile may take fewer bytes than asked, so the loop goes on from what was written; a
        // write that reports success with zero bytes counts as failure, or the loop would never
        // end.
        ok = WriteFile(h, p + done, static_cast<DWORD>(length - done), &written, nullptr) && written > 0;
        done += static_cast<int32_t>(written);
    }
    CloseHandle(h);
    return ok;
}

// The whole backing file through the holder's own handle, so the file read is the file kept open.
bool ReadWholeFile(HANDLE h, std::vector<uint8_t>& data) {
    LARGE_INTEGER size{};
    // An empty file is refused as well. The upper limit, 0x10000000 bytes, also keeps the sizes
    // that DecodeFromFile narrows to int32_t in range.
    if (!GetFileSizeEx(h, &size) || size.QuadPart <= 0 || size.QuadPart > kMaxPictureFileBytes) return false;
    LARGE_INTEGER start{};
    // The handle stays open between reads and its position is left where the last read ended, so
    // each read starts by going back to the beginning.
    if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) return false;
    data.resize(static_cast<size_t>(size.QuadPart));
    for (size_t done = 0; done < data.size();) {
        DWORD read = 0;
        // At most 16 MiB are asked for at a time: a 40 MiB file takes reads of 16, 16 and 8 when
        // each is filled.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1u << 24));
        // Zero bytes read means the file ended before the size found above, which is a failure and
        // not a short result.
        if (!ReadFile(h, data.data() + done, chunk, &read, nullptr) || read == 0) return false;
        done += read;
    }
    return true;
}

// A decoded size can pass 32 bits: 40000 x 30000 pixels x 3 bytes is 3,600,000,000, which becomes
// 2,147,483,647.
int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX));
}

}  // namespace

TDocGraphic::TDocGraphic(TShape* shape) : Shape(shape) {}

TDocGraphic::~TDocGraphic() {
    FreeDecoded();
    ReleaseFile();
}

bool TDocGraphic::HasFile() const {
    return fileHandle_ != nullptr;
}

bool TDocGraphic::ReadFileBytes(std::vector<uint8_t>& data) const {
    data.clear();
    return fileHandle_ && ReadWholeFile(AsHandle(fileHandle_), data);
}

// The new backing file is made and opened before the old one is given up, so that a holder can take a copy of
// its own file, and any failure leaves the picture it had. A copy we made that cannot be opened is removed.
bool TDocGraphic::AttachFile(const std::string& file, const void* bytes, int32_t length) {
    // Own means the caller's file itself becomes the backing file, and so is deleted with this
    // holder; without a name there is nothing to take over.
    const bool own = AttachingOwnFile() && !file.empty();
    std::string target = file;
    if (!own) {
        target = GetTempFileNameOfType(tftTemporary);
        const bool made = file.empty()
                              ? WriteBytesToFile(target, bytes, length)
                              : CopyFileW(WideFileName(file).c_str(), WideFileName(target).c_str(), FALSE) != 0;
        if (!made) {
            // A failed write or copy may leave part of a file behind.
            DeleteFileW(WideFileName(target).c_str());
            return false;
        }
    }
    // The names are compared without regard to case, as Windows file names are. The result keeps
    // the delete further down from removing the file that has just been attached.
    const bool same = !fileName_.empty() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, fileName_.c_str(), -1,
                                                           target.c_str(), -1) == CSTR_EQUAL;
    // Our own handle shares reading only; the file we already hold is opened again after it is closed.
    if (same && fileHandle_) {
        CloseHandle(AsHandle(fileHandle_));
        fileHandle_ = nullptr;
    }
    // Sharing only reading means that nobody can write to or delete the file while the handle is
    // open.
    HANDLE h = CreateFileW(WideFileName(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (!own) DeleteFileW(WideFileName(target).c_str());
        return false;
    }
    if (fileHandle_) CloseHandle(AsHandle(fileHandle_));
    // The old handle has to be closed by now, since its share mode would refuse the delete.
    if (!fileName_.empty() && !same) DeleteFileW(WideFileName(fileName_).c_str());
    fileName_ = target;
    fileHandle_ = h;
    return true;
}

// The handle is closed before the delete for the same sharing reason. Calling this with no file
// does nothing.
void TDocGraphic::ReleaseFile() {
    if (fileHandle_) CloseHandle(AsHandle(fileHandle_));
    fileHandle_ = nullptr;
    if (!fileName_.empty()) DeleteFileW(WideFileName(fileName_).c_str());
    fileName_.clear();
}

// The backing file is kept and the next decode reads it as the new kind. The colour count belonged
// to the old picture, so it is computed again when asked for.
void TDocGraphic::SetKind(TPictureKind kind) {
    if (kind == kind_) return;
    FreeDecoded();
    kind_ = kind;
    ColorCount = 0;
}

// Success is not returned: callers look at IsUnloaded afterwards, as TPictureUse::Loaded does.
void TDocGraphic::SetUnloaded(bool unload) {
    if (unload == IsUnloaded()) return;
    if (unload) {
        FreeDecoded();
        return;
    }
    // Untrusted bytes: whatever fails, the picture stays unloaded and paints nothing.
    try {
        DecodeFromFile();
    } catch (...) {
    }
}

bool TDocGraphic::DecodeFromFile() {
    // The kinds run from 0 to pkJpeg (2), so this turns away pkNone (255).
    if (!fileHandle_ || kind_ > pkJpeg) return false;
    std::vector<uint8_t> data;
    if (!ReadWholeFile(AsHandle(fileHandle_), data)) return false;
    // The stream only borrows the vector, which has to outlive the decoding below.
    TBytesStream stream(data.data(), static_cast<int64_t>(data.size()));
    switch (kind_) {
        case pkMetafile: {
            TMetafile metafile;
            metafile.LoadFromStream(stream);
            // The handle is taken out of the local TMetafile so that it outlives it; FreeDecoded
            // deletes it later.
            HENHMETAFILE handle = metafile.ReleaseHandle();
            if (!handle) return false;
            metafile_ = handle;
            break;
        }
        case pkPng:
            png_ = LoadPngFromBytes(data.data(), static_cast<int32_t>(data.size()));
            break;
        default: {
            auto jpeg = std::make_unique<TJPEGImage>();
            jpeg->LoadFromStream(stream);
            jpeg_ = std::move(jpeg);
            break;
        }
    }
    // Reached only when a decoder has succeeded. The flag has to be cleared before CountLoaded,
    // which ignores an unloaded picture.
    unloaded_ = 0;
    CountLoaded();
    return true;
}

void TDocGraphic::CountLoaded() {
    if (unloaded_ || counted_ != 0) return;
    DataSize = ComputeDataSize();
    // The amount added is remembered, so FreeDecoded gives back exactly that much even if a size
    // computed later would differ.
    counted_ = DataSize;
    ChangePictureMemory(counted_);
}

void TDocGraphic::CountDecodedSize() {
    CountLoaded();
}

// Safe to repeat: with nothing loaded it gives back 0. The kind and the backing file stay, so
// SetUnloaded(false) can decode the picture again.
void TDocGraphic::FreeDecoded() {
    if (metafile_) DeleteEnhMetaFile(metafile_);
    metafile_ = nullptr;
    png_.reset();
    jpeg_.reset();
    scaledCopy_.reset();
    PngData.clear();
    PngData.shrink_to_fit();
    ChangePictureMemory(-counted_);
    counted_ = 0;
    unloaded_ = 1;
}

// An adopted picture is counted at once, so a loaded picture is always counted exactly once.
void TDocGraphic::AdoptMetafile(HENHMETAFILE metafile) {
    if (!metafile) return;
    // Freeing first gives back the old picture's count and sets counted_ to 0; otherwise
    // CountLoaded would take the new picture for one already counted. The backing file is not
    // touched.
    FreeDecoded();
    metafile_ = metafile;
    kind_ = pkMetafile;
    unloaded_ = 0;
    CountLoaded();
}

void TDocGraphic::AdoptPng(std::unique_ptr<TPNGImage> image) {
    if (!image) return;
    FreeDecoded();
    png_ = std::move(image);
    kind_ = pkPng;
    unloaded_ = 0;
    CountLoaded();
}

void TDocGraphic::AdoptJpeg(std::unique_ptr<TJPEGImage> image) {
    if (!image) return;
    FreeDecoded();
    jpeg_ = std::move(image);
    kind_ = pkJpeg;
    unloaded_ = 0;
    CountLoaded();
}

int32_t TDocGraphic::ComputeDataSize() const {
    if (IsUnloaded()) return 0;
    // With no buffer, GetEnhMetaFileBits returns the number of bytes the metafile needs.
    if (metafile_) return ClampToInt32(GetEnhMetaFileBits(metafile_, 0, nullptr));
    int32_t w = 0, h = 0;
    if (!GetPixelExtent(w, h)) return 0;
    // The product is formed in 64 bits and clamped afterwards: 1000 x 500 pixels give 1,500,000
    // bytes.
    return ClampToInt32(static_cast<int64_t>(w) * h * 3);
}

// A metafile's frame is in 0.01 mm; its reference device gives the pixels per millimetre.
bool TDocGraphic::GetPixelExtent(int32_t& width, int32_t& height) const {
    width = height = 0;
    if (IsUnloaded()) return false;
    if (metafile_) {
        ENHMETAHEADER header{};
        if (!GetEnhMetaFileHeader(metafile_, sizeof header, &header)) return false;
        // At least 1, so that a header without a device size in millimetres does not lead to a
        // division by zero.
        const int32_t mmX = std::max<int32_t>(1, header.szlMillimeters.cx);
        const int32_t mmY = std::max<int32_t>(1, header.szlMillimeters.cy);
        // A frame 10000 units wide (100 mm) on a device of 1920 pixels and 480 mm gives 10000 x
        // 1920 / 48000 = 400 pixels. MulDiv keeps the product in 64 bits and rounds.
        width = MulDiv(header.rclFrame.right - header.rclFrame.left, header.szlDevice.cx, mmX * 100);
        height = MulDiv(header.rclFrame.bottom - header.rclFrame.top, header.szlDevice.cy, mmY * 100);
        // An inverted frame, or the -1 MulDiv returns on overflow, becomes 0.
        width = std::max(width, 0);
        height = std::max(height, 0);
        return true;
    }
    if (png_) {
        width = png_->GetWidth();
        height = png_->GetHeight();
        return true;
    }
    if (jpeg_) {
        width = jpeg_->GetWidth();
        height = jpeg_->GetHeight();
        return true;
    }
    return false;
}

std::unique_ptr<TPNGImage> LoadPngFromBytes(const void* bytes, int32_t length) {
    auto image = std::make_unique<TPNGImage>();
    // A negative length is read as an empty stream.
    TBytesStream stream(bytes, std::max(length, 0));
    image->LoadFromStream(stream);
    return image;
}

TPictureUse::~TPictureUse() {
    // Within the budget the picture stays decoded for the next use. Over it, the picture is
    // dropped even if it was already loaded when the scope began, so pointers to it must not be
    // kept past the scope.
    if (PictureMemoryExceeded()) picture_.SetUnloaded(true);
}
