// Post-load: pictures that INCLUDEPICTURE fields link to are loaded from files (or downloaded, when the option
// and the downloader allow) and the fields dissolved, keeping their content. A stored picture that is not a
// blank placeholder is kept as it is.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "editing/commands/PictureShapes.h"
#include "formats/DocFileServices.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/PostLoadFixUps.h"
#include "foundation/strings/CodePages.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"
#include "graphics/Bitmap.h"

namespace {

constexpr int kIncludePicture = 67;
// Bounds the memory of the test: 4,000 by 4,000 pixels at three bytes each take 48,000,000 bytes,
// and MetafileBlank holds them twice for a moment.
constexpr int32_t kMaxBlankTestPixels = 4000;

// The rows outside the middle third are all white.
bool RowsWhite(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t stride) {
    // With 9 rows, rows 3 to 5 are skipped, so a picture drawn only there still counts as blank. A
    // single row is tested, because both limits are then 0.
    for (int32_t y = 0; y < height; ++y) {
        if (y >= height / 3 && y < 2 * height / 3) continue;
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * stride;
        // Stops at the last pixel's bytes; the padding up to the stride is not part of the picture
        // and may hold anything.
        for (int32_t x = 0; x < width * 3; ++x)
            if (row[x] != 0xFF) return false;
    }
    return true;
}

bool BitmapBlank(HBITMAP bitmap) {
    BITMAP info{};
    // A bitmap that cannot be examined counts as not blank, which makes LoadLinkedPictures keep
    // the stored picture.
    if (!GetObject(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
    const int32_t width = info.bmWidth, height = info.bmHeight;
    // DIB rows are padded to a multiple of four bytes: 5 pixels need 15 bytes and take 16.
    const int32_t stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A negative height asks for the rows from the top down.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bitmap, 0, height, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // Fewer rows than asked for leave part of the buffer unread, so the answer is then not blank.
    return rows == height && RowsWhite(pixels, width, height, stride);
}

// A metafile played onto white at its frame's size (at most 4,000 pixels a side).
bool MetafileBlank(HENHMETAFILE metafile) {
    ENHMETAHEADER header{};
    if (!GetEnhMetaFileHeader(metafile, sizeof(header), &header)) return false;
    HDC screen = GetDC(nullptr);
    auto toPixels = [](LONG hundredths, int dpi) {
        // The frame is measured in hundredths of a millimetre, 2540 to the inch: a width of 5080
        // at 96 dpi gives 192 pixels. The 64-bit product cannot overflow before the division.
        int64_t px = int64_t(hundredths) * dpi / 2540;
        // An empty or reversed frame still gets one pixel, as a DIB section cannot have a width of
        // 0.
        if (px < 1) px = 1;
        if (px > kMaxBlankTestPixels) px = kMaxBlankTestPixels;
        return static_cast<int32_t>(px);
    };
    const int32_t width = toPixels(header.rclFrame.right - header.rclFrame.left, GetDeviceCaps(screen, LOGPIXELSX));
    const int32_t height = toPixels(header.rclFrame.bottom - header.rclFrame.top, GetDeviceCaps(screen, LOGPIXELSY));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Stays false when the DIB section cannot be created, so the stored picture is kept.
    bool blank = false;
    if (dib && bits) {
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, dib);
        const int32_t stride = (width * 3 + 3) & ~3;
        // A new DIB section starts out black, and a metafile need not paint its background;
        // without the white fill, an empty one would not look blank.
        std::memset(bits, 0xFF, static_cast<size_t>(stride) * height);
        RECT r{0, 0, width, height};
        PlayEnhMetaFile(dc, metafile, &r);
        // GDI may batch drawing calls, so they must be finished before the bits are read directly.
        GdiFlush();
        std::vector<uint8_t> pixels(static_cast<const uint8_t*>(bits),
                                    static_cast<const uint8_t*>(bits) + static_cast<size_t>(stride) * height);
        blank = RowsWhite(pixels, width, height, stride);
        // The DIB has to leave the device context before it is deleted, since GDI does not delete
        // a selected bitmap.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    if (dib) DeleteObject(dib);
    ReleaseDC(nullptr, screen);
    return blank;
}

// A new picture shape of the document from a file, backed by the file as a link; nil when the file holds no
// picture the program reads.
TShape* CreateLinkedPictureShape(TDoc& doc, const std::string& file) {
    return CreatePictureShape(doc, file, pfkDetect, psfSilent | psfLinked | psfKeepLayoutProp);
}

// The anchored picture right after the field's start mark, with its record's offset.
TShape* PictureAtFieldStart(TDoc& doc, const TField* field, TPar*& par, int32_t& charIndex) {
    // A nil par tells the caller that the field has no valid position. A nil result with par set
    // means that no picture stands there, and charIndex is then where one can be inserted. The
    // position is taken from the field's Range, so the fields must be indexed first.
    par = nullptr;
    if (field->Range.StartPos.ParIndex < 0 || field->Range.StartPos.ParIndex >= doc.GetParCount()) return nullptr;
    par = doc.GetPar(field->Range.StartPos.ParIndex);
    charIndex = field->Range.StartPos.CharIndex;
    if (charIndex >= par->GetCharCount() || par->GetCharClass(charIndex) != kClassAnchoredObject) return nullptr;
    const uint8_t* rec = par->Content.Data() + par->CharToStreamOffset(charIndex);
    return ObjectOf<TShape>(static_cast<THandle>(RecordValue(rec)));
}

// A file path from an address: "file" scheme, none, or a drive letter; a host makes a network path, which is not
// opened while loading (a document must not reach out to other machines by itself).
bool FilePathOf(const std::string& address, std::string& path) {
    std::string a = address;
    const size_t colon = a.find(':');
    std::string scheme = colon == std::string::npos ? "" : a.substr(0, colon);
    for (char& ch : scheme) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    if (scheme == "file") {
        a = a.substr(colon + 1);
        size_t slashes = 0;
        while (slashes < a.size() && (a[slashes] == '/' || a[slashes] == '\\')) ++slashes;
        if (slashes == 2) return false;  // file://host/...
        a = a.substr(slashes);
    } else if (!scheme.empty() && scheme.size() != 1) {
        return false;
    }
    // Done before the network test, so that "//host/share" is caught there like its backslash
    // form.
    for (char& ch : a)
        if (ch == '/') ch = '\\';
    if (a.size() >= 2 && a[0] == '\\' && a[1] == '\\') return false;  // UNC
    // The caller's path is written only after the refusals above.
    path = a;
    return !path.empty();
}

}  // namespace

// True only when the picture could be loaded and examined; any failure gives false, so a picture
// in doubt is not replaced.
bool IsBlankPicture(TShape* shape) {
    if (!shape) return false;
    TPictureUse use(*shape->Picture);
    if (!use.Loaded()) return false;
    // A metafile has to be played to be judged; any other picture is tested through its bitmap.
    if (HENHMETAFILE metafile = shape->Picture->GetMetafile()) return MetafileBlank(metafile);
    std::unique_ptr<TBitmap> bitmap = shape->Picture->GetBitmap();
    return bitmap && BitmapBlank(bitmap->RequireHandle());
}

void LoadLinkedPictures(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    const TDocFileServices& s = Answers<TDocFileServices>();
    TStateFlagScope noSpell(doc, sfNoSpellRestart, true);
    // Parallel lists: the file of downloaded[k] is downloadFiles[k], or "?" when its download
    // failed.
    std::vector<std::string> downloaded, downloadFiles;
    std::vector<TField*> links;
    // The fields are gathered before the work starts, because RemoveField changes the document's
    // fields while the links are handled.
    for (int i = doc.Fields.Count() - 1; i >= 0; --i) {
        auto* f = static_cast<TField*>(doc.Fields[i]);
        if (f && f->Kind == fkField && f->Type == kIncludePicture) links.push_back(f);
    }
    if (links.empty()) return;
    // PictureAtFieldStart relies on the positions this refreshes.
    doc.ReindexFields();
    for (TField* field : links) {
        TPar* par = nullptr;
        int32_t charIndex = 0;
        TShape* stored = PictureAtFieldStart(doc, field, par, charIndex);
        // A real stored picture wins over the link: only the field goes, and no file is looked
        // for.
        if (stored && !IsBlankPicture(stored)) {
            doc.RemoveField(field);
            continue;
        }
        std::string address;
        // The first word that does not begin with a backslash is the address; switches are passed
        // over.
        for (const std::wstring& word : SplitFieldInstr(field->Instruction))
            if (!word.empty() && word[0] != L'\\') {
                address = WideToCodePage(word, DefaultCodePage());
                break;
            }
        if (address.empty()) continue;
        // Without a base address or a function to combine the two, the address is used as it
        // stands.
        const std::string base = s.clipboardBaseUrl ? s.clipboardBaseUrl() : std::string();
        if (!base.empty() && s.combineUrl) address = s.combineUrl(base, address);
        TShape* picture = nullptr;
        std::string path;
        if (FilePathOf(address, path)) {
            if (FileExists(path)) picture = CreateLinkedPictureShape(doc, path);
        } else if (address.rfind("http", 0) == 0 && s.downloadPictures && s.downloadPictures() && s.downloadFile) {
            std::string file;
            // A picture linked several times is downloaded once.
            for (size_t k = 0; k < downloaded.size(); ++k)
                if (downloaded[k] == address) file = downloadFiles[k];
            if (file.empty()) {
                file = GetTempFileNameOfType(0);
                if (!s.downloadFile(address, file)) {
                    // Removes whatever a failed download may have left in the temporary file.
                    DeleteFileW(WideFileName(file).c_str());
                    file = "?";  // failed: not tried again
                }
                downloaded.push_back(address);
                downloadFiles.push_back(file);
            }
            if (file != "?") picture = CreateLinkedPictureShape(doc, file);
        }
        // When no picture could be made, the field and any blank placeholder stay as they are.
        if (!picture || !par) continue;
        if (stored) {
            // Only the handle in the existing record changes, so the stream keeps its length and
            // no position moves. The old shape is deleted after that, when this record no longer
            // refers to it.
            uint8_t* rec = par->Content.Data() + par->CharToStreamOffset(charIndex);
            SetRecordValue(rec, static_cast<int32_t>(picture->Handle()));
            doc.DeleteShape(stored);
        } else {
            const int32_t offset = par->CharToStreamOffset(charIndex);
            uint8_t rec[kRecordSize] = {0, ckAnchoredObject, 0, 0, 0, 0, 1};
            SetRecordValue(rec, static_cast<int32_t>(picture->Handle()));
            par->Content.Insert(rec, offset, kRecordSize);
            // The record went straight into the stream, so the character classes that GetCharClass
            // reads must be rebuilt.
            par->RebuildClasses();
        }
        // The shape's anchor has to name the same place as its record in the paragraph.
        picture->AnchorPar = par;
        picture->AnchorChar = charIndex;
        par->ContentChanged();
        doc.MarkFieldsDirty();
        // An inserted record shifts what follows it, so positions are renewed before this field is
        // removed and the next one is located.
        doc.ReindexFields();
        doc.RemoveField(field);
    }
    // Deleted only after the last field, since a later link may have needed the same download.
    for (const std::string& file : downloadFiles)
        if (file != "?") DeleteFileW(WideFileName(file).c_str());
}
