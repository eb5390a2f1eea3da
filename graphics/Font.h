// TFont: a font description shared through the font cache, with a colour of its own.
#pragma once
#include <cstdint>
#include <string>

#include "graphics/GdiHandles.h"
#include "graphics/GraphicsObject.h"

enum TFontStyleBits : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

constexpr int kMaxFontNameLength = 31;

// The cache key: compared byte for byte, so the spare bytes and the unused part of the name stay 0.
struct TFontDescription {
    uintptr_t handle = 0;  // 0, or the handle a font adopted
    int32_t height = 0;    // pixels; negative: character height, as LOGFONT
    uint8_t style = 0;     // TFontStyleBits
    uint8_t charset = 0;
    uint8_t nameLength = 0;
    char name[kMaxFontNameLength] = {};
    uint8_t spare[2] = {};
};

class TFont : public TGraphicsObject {
public:
    // The default description: 8 points at the screen's resolution, DEFAULT_CHARSET, "MS Shell Dlg 2".
    TFont();
    static TFontDescription DefaultDescription();

    // From a TFont: shares its entry and copies its colour; other sources as TPersistent.
    void Assign(TPersistent* source) override;

    // The description with the handle slot cleared; SetData moves the font to its entry.
    void GetData(TFontDescription& description) const;
    void SetData(const TFontDescription& description);

    std::string GetName() const;
    // Keeps the first 31 characters; an empty name changes nothing.
    void SetName(const std::string& name);
    int GetSize() const;  // points
    void SetSize(int points);
    int GetHeight() const;  // pixels
    void SetHeight(int pixels);
    uint8_t GetStyle() const;
    void SetStyle(uint8_t style);
    uint8_t GetCharset() const;
    void SetCharset(uint8_t charset);
    // Not part of the description: fonts differing only in colour share a handle.
    TColorValue GetColor() const { return color_; }
    void SetColor(TColorValue color);

    // Takes over a font handle (a system font): the description is read from it and the font gets
    // an entry of its own that deletes the handle when its last user goes. A handle that is not a
    // font raises EAbort and is not taken over.
    void AdoptHandle(HFONT font);
    // The shared handle, made on first use. The cache owns it: do not delete it.
    HFONT RequireHandle();

private:
    explicit TFont(const TFontDescription& description);
    const TFontDescription& Data() const;

    TColorValue color_ = kColorWindowText;
};
