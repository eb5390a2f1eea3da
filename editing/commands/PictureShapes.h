// Pictures from files: floating picture shapes made from BMP, EMF, WMF, JPEG, GIF and PNG files, the space a
// new picture may take at the caret, fitting a picture into it, inserting files and reducing picture colours.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

class TDoc;
class TShape;

// Picture kinds of files: the index of the extension table, or a request to detect the kind from the content.
enum TPictureFileKind : uint8_t {
    pfkBmp = 0, pfkEmf = 1, pfkWmf = 2, pfkJpeg = 3, pfkGif = 4, pfkPng = 5, pfkDetect = 6, pfkDetectAny = 7,
    pfkNone = 255,
};

// Creation flags of CreatePictureShape.
enum TPictureShapeFlags : uint8_t {
    psfSilent = 1,       // no message on failure
    psfLinked = 2,       // a PNG backs the picture as its file, undecoded; a JPEG's decoded image is dropped
    psfKeepLayoutProp = 4,  // shape property 120 is left alone
};

// The kind the path's extension names (bmp, emf, wmf, jpg or jpeg, gif, png); pfkNone for any other.
uint8_t GetPictureFileKind(const std::string& path);
// The kind the file's first bytes show (PNG, GIF, JPEG signatures), else the extension's.
uint8_t DetectPictureFileKind(const std::string& path);

// A new picture shape from the file, added to the document; nil (after a message unless silent) when the file
// is missing or holds no picture any of the six kinds reads.
TShape* CreatePictureShape(TDoc& doc, const std::string& path, uint8_t kind, uint8_t flags);

// The width and height (twips) a picture may take at the caret.
void GetAvailableSize(TDoc& doc, int32_t& width, int32_t& height);
// Both scales of the shape become the smaller of the two percentages that fit it into width x height; a
// picture is never enlarged.
void ScaleShapeToFit(TDoc& doc, TShape& shape, int32_t width, int32_t height);

// Inserts a file at the caret through the paste of files (edit-operation code 14); formatId 7 detects.
void InsertFile(TDoc& doc, const std::string& path, int32_t formatId);

// How files and single characters are pasted: the paste operation installs both. A null entry falls back to a
// plain insertion at the caret (a picture file as an inline picture; a character in the given font).
struct TPasteBridgeServices {
    void (*pasteFile)(TDoc& doc, const std::string& path, int32_t formatId) = nullptr;
    void (*pasteChar)(TDoc& doc, int32_t character, const std::string& fontName, uint8_t keyboard) = nullptr;
};

// The largest side, in pixels, of a bitmap drawn from a metafile's frame.
constexpr int32_t kMaxFramedBitmapSide = 4000;

// Registers code 56 (reduce picture colours: *A0 the colour-depth choice n, 2^(n+1) colours).
void InstallPictureCommands();
