// Pictures to files. Converting decodes the picture for the length of the call (it is dropped again when picture
// memory runs over); where the file already holds the wanted type its bytes are copied and nothing is decoded.
#include "formats/save/SavePictures.h"

#include <windows.h>

#include <climits>
#include <memory>

#include "document/services/DocWatcher.h"
#include "document/shapes/DocGraphic.h"
#include "formats/DocDialogs.h"
#include "formats/DocFileServices.h"
#include "formats/save/SaveFolders.h"
#include "formats/save/SaveText.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/streams/SafeFileStream.h"
#include "graphics/Bitmap.h"
#include "graphics/ColorReduction.h"
#include "graphics/Gif.h"
#include "graphics/Jpeg.h"
#include "graphics/Metafile.h"
#include "graphics/PictureConversions.h"
#include "graphics/Png.h"

namespace {

constexpr int kShellFolderMyPictures = 39;

// The picture dialog's state between calls: its last file name and type.
std::string gDialogFile;
int32_t gDialogType = pftPng;

void WriteGraphic(TGraphic& graphic, const std::string& path) {
    TSafeFileStream out(path);
    graphic.SaveToStream(out);
    out.Commit();
}

// The loaded picture as a bitmap: a metafile drawn, a PNG or JPEG assigned.
void PictureBitmap(TDocGraphic& picture, TBitmap& bitmap) {
    switch (picture.GetKind()) {
        case pkMetafile: MetafileToBitmap(picture.GetMetafile(), bitmap); break;
        case pkPng: bitmap.Assign(picture.GetPngImage()); break;
        case pkJpeg: bitmap.Assign(picture.GetJpegImage()); break;
        default: Abort();
    }
}

void SaveAsMetafile(TDocGraphic& picture, const std::string& path, bool enhanced) {
    TMetafile metafile;
    if (picture.GetKind() == pkMetafile) {
        // A copy of the picture's own metafile, so the picture keeps its handle whatever happens.
        HENHMETAFILE copy = CopyEnhMetaFileA(picture.GetMetafile(), nullptr);
        if (!copy) Abort();
        metafile.AdoptHandle(copy);
    } else {
        TBitmap bitmap;
        PictureBitmap(picture, bitmap);
        HENHMETAFILE drawn = BitmapToMetafile(bitmap);
        if (!drawn) Abort();
        metafile.AdoptHandle(drawn);
    }
    metafile.SetSaveEnhanced(enhanced);
    WriteGraphic(metafile, path);
}

bool IsByteCopy(TPictureKind kind, int32_t type) {
    return (kind == pkMetafile && type == pftEmf) || (kind == pkJpeg && type == pftJpeg) ||
           (kind == pkPng && type == pftPng);
}

std::string PaddedNumber(int32_t value, int32_t digits) {
    std::string text = std::to_string(value);
    if (static_cast<int32_t>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits - text.size()), '0');
    return text;
}

}  // namespace

const char* PictureFileExtension(int32_t type) {
    static const char* const kExtensions[kPictureFileTypes] = {"bmp", "emf", "wmf", "jpg", "gif", "png"};
    return type >= 0 && type < kPictureFileTypes ? kExtensions[type] : "png";
}

void SavePictureToFile(TDocGraphic& picture, const std::string& path, int32_t type) {
    if (type < 0 || type >= kPictureFileTypes) Abort();
    if (IsByteCopy(picture.GetKind(), type) && picture.HasFile()) {
        if (!SafeCopyFile(picture.GetFileName(), path)) Abort();
    } else {
        TPictureUse use(picture);
        if (!use.Loaded()) Abort();
        const TPictureKind kind = picture.GetKind();
        switch (type) {
            case pftEmf:
            case pftWmf: SaveAsMetafile(picture, path, type == pftEmf); break;
            case pftJpeg: {
                TJPEGImage jpeg;
                if (kind == pkMetafile) {
                    MetafileToJPEG(picture.GetMetafile(), jpeg);
                } else {
                    TBitmap bitmap;
                    PictureBitmap(picture, bitmap);
                    ReduceBitmapColors(bitmap);
                    jpeg.Assign(&bitmap);
                }
                WriteGraphic(jpeg, path);
                break;
            }
            case pftGif: {
                TBitmap bitmap;
                PictureBitmap(picture, bitmap);
                ReduceBitmapColors(bitmap);
                TGIFImage gif;
                gif.Assign(&bitmap);
                WriteGraphic(gif, path);
                break;
            }
            case pftPng: {
                TPNGImage png;
                PictureBitmap(picture, png);
                ReduceBitmapColors(png);
                WriteGraphic(png, path);
                break;
            }
            default: {  // BMP
                TBitmap bitmap;
                PictureBitmap(picture, bitmap);
                ReduceBitmapColors(bitmap);
                WriteGraphic(bitmap, path);
                break;
            }
        }
    }
    const TDocFileServices& s = Answers<TDocFileServices>();
    if (s.clipLibraryFolder && PathInFolder(path, s.clipLibraryFolder())) Tell(&TDocWatcher::ClipLibraryChanged);
}

std::string ProposePictureName(const TPictureNaming& naming, int32_t type) {
    return FillText(naming.Template.c_str(), {PaddedNumber(naming.Index, naming.Digits), PictureFileExtension(type)});
}

void LearnPictureName(TPictureNaming& naming, const std::string& name, bool ask, bool singleShape) {
    const std::string base = RemoveFileExt(name);
    size_t digitsFrom = base.size();
    while (digitsFrom > 0 && base[digitsFrom - 1] >= '0' && base[digitsFrom - 1] <= '9') --digitsFrom;
    const std::string run = base.substr(digitsFrom);
    // A "%" of the user's own stays literal in the pattern.
    std::string stem;
    for (char c : base.substr(0, digitsFrom)) stem += c == '%' ? std::string("%%") : std::string(1, c);
    long long value = -1;
    if (!run.empty() && run.size() <= 10) value = std::stoll(run);
    if (value >= 0 && value <= INT_MAX) {
        naming.Template = stem + "%s.%s";
        naming.Index = static_cast<int32_t>(value);
        naming.Digits = static_cast<int32_t>(run.size());
    } else if (ask && singleShape) {
        naming.Template = "Picture%s.%s";
    } else {
        if (ask) naming.Index = 1;
        naming.Template = stem.empty() ? "Picture%s.%s" : stem + "%s.%s";
    }
    naming.Index = naming.Index == INT_MAX ? 1 : naming.Index + 1;
}

bool SavePicture(TDocGraphic& picture, bool ask, bool singleShape) {
    TCurrentDirScope dir;
    TInternalOptions& options = Options().internal;
    TPictureNaming naming{options.savePictTemplate, options.savePictIndex, options.savePictDigits};
    std::string folder = ExtractFilePath(gDialogFile);
    if (folder.empty()) folder = GetShellFolder(kShellFolderMyPictures);
    if (folder.empty()) folder = GetCurrentFolder();
    AddTrailingBackslash(folder);
    TSaveDialogRequest request;
    request.Kind = sdkPicture;
    request.FormatId = gDialogType;
    request.FileName = folder + ProposePictureName(naming, gDialogType);
    if (ask) {
        if (!RunSaveDialog(request)) return false;
        gDialogType = request.FormatId;
        LearnPictureName(naming, ExtractFileName(request.FileName), true, singleShape);
    } else {
        LearnPictureName(naming, ExtractFileName(request.FileName), false, singleShape);
        while (FileExists(request.FileName)) {
            request.FileName = folder + ProposePictureName(naming, gDialogType);
            LearnPictureName(naming, ExtractFileName(request.FileName), false, singleShape);
        }
    }
    gDialogFile = request.FileName;
    options.savePictTemplate = naming.Template;
    options.savePictIndex = naming.Index;
    options.savePictDigits = naming.Digits;
    SavePictureToFile(picture, request.FileName, request.FormatId);
    return true;
}
