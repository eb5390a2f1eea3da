// TFont.
#include "graphics/Font.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "foundation/runtime/Errors.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/HandleCache.h"

// Implements fonts as small descriptions that serve as keys into the font cache. The setters for
// name, height, style and charset copy the description, change one field and pass it back through
// SetData, so an entry other fonts share is not edited in place. The colour stays in the font
// itself, outside the key. RequireHandle creates the GDI font when it is first needed.
static_assert(sizeof(TFontDescription) == 48, "no padding: descriptions are compared byte for byte");

namespace {

constexpr char kDefaultFace[] = "MS Shell Dlg 2";

// Clears the whole buffer first, since leftovers of a longer name would make equal fonts compare
// as different. No terminator is stored; nameLength marks the end.
void StoreName(TFontDescription& d, const char* name, size_t length) {
    std::memset(d.name, 0, sizeof d.name);
    d.nameLength = static_cast<uint8_t>(std::min<size_t>(length, kMaxFontNameLength));
    std::memcpy(d.name, name, d.nameLength);
}

}  // namespace

TFontDescription TFont::DefaultDescription() {
    TFontDescription d;
    // At 96 dots per inch, 8 * 96 / 72 = 10.67 rounds to a height of -11.
    d.height = -MulDiv(8, ScreenPixelsPerInchY(), 72);
    d.charset = DEFAULT_CHARSET;
    StoreName(d, kDefaultFace, sizeof kDefaultFace - 1);
    return d;
}

TFont::TFont() : TFont(DefaultDescription()) {}

TFont::TFont(const TFontDescription& description) : TGraphicsObject(FontCache(), &description) {}

const TFontDescription& TFont::Data() const {
    return *static_cast<const TFontDescription*>(Description());
}

void TFont::Assign(TPersistent* source) {
    if (auto* font = dynamic_cast<TFont*>(source)) {
        ShareEntryOf(*font);
        SetColor(font->color_);
        return;
    }
    TGraphicsObject::Assign(source);
}

void TFont::GetData(TFontDescription& description) const {
    description = Data();
    // An adopted handle belongs to its own entry, so a description edited from this copy must not
    // carry it along.
    description.handle = 0;
}

void TFont::SetData(const TFontDescription& description) {
    SetDescription(&description);
}

std::string TFont::GetName() const {
    return std::string(Data().name, Data().nameLength);
}

void TFont::SetName(const std::string& name) {
    if (name.empty()) return;
    TFontDescription d;
    GetData(d);
    StoreName(d, name.data(), name.size());
    SetData(d);
}

int TFont::GetSize() const {
    // Undoes SetSize: -11 at 96 dots per inch gives 8.25, rounded to 8. A positive height comes
    // back as negative points.
    return -MulDiv(Data().height, 72, ScreenPixelsPerInchY());
}

void TFont::SetSize(int points) {
    SetHeight(-MulDiv(points, ScreenPixelsPerInchY(), 72));
}

int TFont::GetHeight() const {
    return Data().height;
}

void TFont::SetHeight(int pixels) {
    TFontDescription d;
    GetData(d);
    d.height = pixels;
    SetData(d);
}

uint8_t TFont::GetStyle() const {
    return Data().style;
}

void TFont::SetStyle(uint8_t style) {
    TFontDescription d;
    GetData(d);
    // Unknown bits are dropped, or they would give the same look a second key.
    d.style = style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
    SetData(d);
}

uint8_t TFont::GetCharset() const {
    return Data().charset;
}

void TFont::SetCharset(uint8_t charset) {
    TFontDescription d;
    GetData(d);
    d.charset = charset;
    SetData(d);
}

void TFont::SetColor(TColorValue color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

// Bold from weight 700 on (a semi-bold 600 reads as regular), as the system fonts are described.
void TFont::AdoptHandle(HFONT font) {
    LOGFONTA lf;
    if (!font || GetObjectA(font, sizeof lf, &lf) != sizeof lf) Abort();
    TFontDescription d;
    // With the handle in the key, a description whose slot is 0 cannot match this entry.
    d.handle = reinterpret_cast<uintptr_t>(font);
    d.height = lf.lfHeight;
    d.style = static_cast<uint8_t>((lf.lfWeight > 699 ? fsBold : 0) | (lf.lfItalic == 1 ? fsItalic : 0) |
                                   (lf.lfUnderline == 1 ? fsUnderline : 0) | (lf.lfStrikeOut == 1 ? fsStrikeOut : 0));
    d.charset = lf.lfCharSet;
    StoreName(d, lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    SetData(d);
}

HFONT TFont::RequireHandle() {
    TResourceEntry* e = Entry();
    if (!e->handle) {
        const TFontDescription& d = Data();
        // Zeroed so that the name, copied below without a terminator and at most 31 bytes long,
        // still ends in 0.
        LOGFONTA lf = {};
        lf.lfHeight = d.height;
        lf.lfWeight = (d.style & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (d.style & fsItalic) ? 1 : 0;
        lf.lfUnderline = (d.style & fsUnderline) ? 1 : 0;
        lf.lfStrikeOut = (d.style & fsStrikeOut) ? 1 : 0;
        lf.lfCharSet = d.charset;
        // The name "Default" is replaced only here; GetName keeps returning it.
        if (GetName() == "Default")
            std::memcpy(lf.lfFaceName, kDefaultFace, sizeof kDefaultFace);
        else
            std::memcpy(lf.lfFaceName, d.name, d.nameLength);
        // If creation fails the slot stays null: the caller gets null, and the next call tries
        // again.
        e->handle = CreateFontIndirectA(&lf);
    }
    Cache().Touch(e);
    return static_cast<HFONT>(e->handle);
}
