// TSharedFont: one GDI font for one character format at one device height, shared by measuring and painting,
// with its metrics and the advance widths of bytes 0 to 255, so that measuring a run of 8-bit text is a table
// lookup. TKerningPairs: the kerning pairs of such a font, indexed by first character.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/FormatRec.h"
#include "foundation/runtime/Memory.h"
#include "foundation/Object.h"
#include "graphics/GdiHandles.h"

class TFontManager;
struct tagLOGFONTA;
struct tagTEXTMETRICA;

// Two formats give one shared font (or kerning table) when the font, the size and properties 2 to 6 (bold,
// italic, strike-out, double strike-out, underline) and the scale are equal. key holds its size in cpSize.
bool SharedFontKeyMatches(const TCharFormatRec& key, const TCharFormatRec& format, int32_t size);

class TSharedFont : public TObject {
public:
    // Makes the font for the format at the device height (the size replaces the format's size property),
    // selects it into dc and measures it. output: drawing for print or export, when what the system gives
    // for a face is not recorded as an observation.
    TSharedFont(TFontManager& manager, const TCharFormatRec& format, int32_t size, HDC dc, bool output);
    ~TSharedFont() override;

    HFONT Font() const { return font_; }
    // The format it was made for, with the requested size in its size property.
    const TCharFormatRec& Format() const { return format_; }
    bool Matches(const TCharFormatRec& format, int32_t size) const {
        return SharedFontKeyMatches(format_, format, size);
    }
    // The text metrics of the selected font (<windows.h> gives the fields).
    const tagTEXTMETRICA& TextMetrics() const { return *metrics_; }
    int32_t Ascent() const { return ascent_; }
    int32_t Descent() const { return descent_; }        // descent plus external leading
    int32_t LineHeight() const { return lineHeight_; }  // ascent + descent + external leading
    // The advance widths of the bytes 0 to 255 in the device's units; 0 where the system gave none.
    const int32_t* Widths() const { return widths_; }
    int32_t CharWidth(uint8_t c) const { return widths_[c]; }
    // The sum of the widths of the text's bytes: no system call.
    int32_t GetTextWidth(std::string_view text) const {
        int32_t w = 0;
        for (char c : text) w += widths_[static_cast<uint8_t>(c)];
        return w;
    }
    // The face the system reported for the font (GetTextFaceA).
    const char* ReportedFace() const { return reportedFace_; }
    int32_t UseCount() const { return useCount_; }

private:
    friend class TFontManager;
    // Makes (or remakes) the handle from the logical font, selects it and reads its metrics and face.
    void Make(const tagLOGFONTA& logFont, HDC dc);
    // Selects the font into dc and remembers the context, so that the font can be selected out before deletion.
    void SelectInto(HDC dc);

    HFONT font_ = nullptr;  // owned
    // The last few contexts it was selected into (measuring, painting, printing); before the font is deleted
    // it is selected out of each that still holds it, so that the deletion cannot fail and leak the handle.
    static constexpr int kRememberedDcs = 4;
    HDC selectedDcs_[kRememberedDcs] = {};
    TCharFormatRec format_{};
    std::unique_ptr<tagTEXTMETRICA> metrics_;
    int32_t ascent_ = 0;
    int32_t descent_ = 0;
    int32_t lineHeight_ = 0;
    int32_t widths_[256] = {};
    char reportedFace_[32] = {};
    // The exact face asked for when the narrow calls cannot name it (an installed face of a wide name only).
    std::wstring wideFace_;
    int32_t useCount_ = 0;
    uint64_t lastUse_ = 0;  // the manager's use clock at the last selection
};

// The kerning pairs of a font: its buffer holds the pairs as the system gives them (8 bytes each: first and
// second character, 16 bits each, and the amount, 32 bits), ordered by first and then second character.
class TKerningPairs : public TMemory {
public:
    // Reads the pairs of the font selected into dc.
    TKerningPairs(const TCharFormatRec& format, int32_t size, HDC dc);
    // From given pairs (tests): count records of first, second and amount.
    struct TPair {
        uint16_t first;
        uint16_t second;
        int32_t amount;
    };
    TKerningPairs(const TCharFormatRec& format, int32_t size, const TPair* pairs, int32_t count);

    const TCharFormatRec& Format() const { return format_; }
    bool Matches(const TCharFormatRec& format, int32_t size) const {
        return SharedFontKeyMatches(format_, format, size);
    }
    int32_t PairCount() const { return Length() / 8; }
    // The amount for the pair of characters; 0 when the font has none.
    int32_t GetAmount(uint8_t first, uint8_t second) const;

    // The most pairs read from a font; a font claiming more keeps the first ones.
    static constexpr int32_t kMaxPairs = 0x40000;

private:
    friend class TFontManager;
    void SetPairs(const TPair* pairs, int32_t count);

    struct TRow {
        int32_t first = 0;  // index of the first pair with this first character
        int32_t count = 0;  // pairs with this first character whose second character is below 256
    };
    TRow rows_[256];
    TCharFormatRec format_{};
    uint64_t lastUse_ = 0;
};
