// Shared fonts and kerning tables.
//
// Making a shared font checks what the system gave: the face it reports is compared with the face asked for.
// A face that is neither installed nor substitutable but reported as asked is really the system's default
// and is replaced by the fallback face; an installed face that the system did not give in the character set
// asked is asked again in DEFAULT_CHARSET. What the system gives for a face it does not have is remembered
// by the manager (the substitution observations), except while drawing for print or export.
#include "document/fonts/SharedFont.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "document/fonts/FontManager.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/streams/EncryptionManager.h"

bool SharedFontKeyMatches(const TCharFormatRec& key, const TCharFormatRec& format, int32_t size) {
    return key[cpSize] == size && key[cpFont] == format[cpFont] && key[cpBold] == format[cpBold] &&
           key[cpItalic] == format[cpItalic] && key[cpStrike] == format[cpStrike] &&
           key[cpDoubleStrike] == format[cpDoubleStrike] && key[cpUnderline] == format[cpUnderline] &&
           key[cpScale] == format[cpScale];
}

namespace {

bool IsFarEastCharset(int32_t charset) {
    return charset == SHIFTJIS_CHARSET || charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET;
}

void SetFace(LOGFONTA& lf, const std::string& face) {
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, face.data(), std::min(face.size(), sizeof lf.lfFaceName - 1));
}

// A scale that is not a percentage (undefined, zero or negative) means no scaling.
int32_t EffectiveScale(int32_t scale) {
    return scale > 0 ? scale : 100;
}

}  // namespace

TSharedFont::TSharedFont(TFontManager& manager, const TCharFormatRec& format, int32_t size, HDC dc, bool output)
    : format_(format), metrics_(std::make_unique<TEXTMETRICA>()) {
    format_[cpSize] = size;
    const TRegFont& reg = manager.RegFontOf(format_[cpFont]);
    const TFontFamily* family = reg.matched ? &manager.Family(reg.family) : nullptr;
    const std::string expected = family ? family->name : reg.name;
    const bool available = family || reg.wideInstalled || !manager.ResolveSubstitute(reg.name, true).empty();
    if (reg.wideInstalled) wideFace_ = reg.wideName.substr(0, LF_FACESIZE - 1);

    LOGFONTA lf;
    manager.CharFormatToLogFont(format_, lf);
    if (family && IsFarEastCharset(family->charset)) lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfUnderline = 0;  // the painter draws the lines itself
    lf.lfStrikeOut = 0;
    Make(lf, dc);

    const int32_t scale = EffectiveScale(format_[cpScale]);
    if (scale != 100) {
        lf.lfWidth = std::max(1, MulDiv(metrics_->tmAveCharWidth, scale, 100));
        Make(lf, dc);
    }

    if (SameTextLoc(reportedFace_, expected)) {
        if (!available) {
            SetFace(lf, manager.FallbackFace());
            Make(lf, dc);
        }
    } else {
        const bool symbolFamily = family && family->charset == SYMBOL_CHARSET;
        const bool retry = (lf.lfCharSet != ANSI_CHARSET && lf.lfCharSet != DEFAULT_CHARSET && !available) ||
                           (lf.lfCharSet == ANSI_CHARSET && family && !symbolFamily);
        if (retry) {
            lf.lfCharSet = DEFAULT_CHARSET;
            Make(lf, dc);
        }
        if (!output && (!retry || !SameTextLoc(reportedFace_, expected)))
            manager.RecordSubstitution(expected, reportedFace_);
    }

    const TEXTMETRICA& tm = *metrics_;
    ascent_ = tm.tmAscent;
    descent_ = tm.tmDescent + tm.tmExternalLeading;
    lineHeight_ = descent_ + tm.tmAscent;
    INT widths[256];
    if (GetCharWidthA(dc, 0, 255, widths)) {
        std::copy(widths, widths + 256, widths_);
    } else {
        for (UINT c = 0; c < 256; ++c) {
            INT w = 0;
            widths_[c] = GetCharWidthA(dc, c, c, &w) ? w : 0;
        }
    }
}

TSharedFont::~TSharedFont() {
    if (!font_) return;
    for (HDC dc : selectedDcs_)
        if (dc && GetCurrentObject(dc, OBJ_FONT) == font_) SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font_);
}

void TSharedFont::SelectInto(HDC dc) {
    SelectObject(dc, font_);
    for (HDC known : selectedDcs_)
        if (known == dc) return;
    std::copy_backward(selectedDcs_, selectedDcs_ + kRememberedDcs - 1, selectedDcs_ + kRememberedDcs);
    selectedDcs_[0] = dc;
}

// A font the system refuses to make leaves the previous one in place (or none: the context's own font is
// then measured).
void TSharedFont::Make(const LOGFONTA& logFont, HDC dc) {
    HFONT font = nullptr;
    if (wideFace_.empty()) {
        font = CreateFontIndirectA(&logFont);
    } else {
        LOGFONTW wide = {};
        std::memcpy(&wide, &logFont, offsetof(LOGFONTA, lfFaceName));
        wideFace_.copy(wide.lfFaceName, wideFace_.size());
        font = CreateFontIndirectW(&wide);
    }
    if (font) {
        GetEncryptionManager().AddEntropy(static_cast<uint8_t>(reinterpret_cast<uintptr_t>(font)));
        HFONT old = font_;
        font_ = font;
        SelectInto(dc);
        if (old) DeleteObject(old);
    }
    if (!GetTextMetricsA(dc, metrics_.get())) std::memset(metrics_.get(), 0, sizeof(TEXTMETRICA));
    if (wideFace_.empty()) {
        if (GetTextFaceA(dc, sizeof reportedFace_, reportedFace_) <= 0) reportedFace_[0] = 0;
        return;
    }
    // The narrow spelling of the reported face, as the entry's narrow name spells the face asked for.
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    const std::string narrow = WideToCodePage(face, kNoCodePage).substr(0, sizeof reportedFace_ - 1);
    std::memcpy(reportedFace_, narrow.c_str(), narrow.size() + 1);
}

// ---------------------------------------------------------------- kerning pairs

TKerningPairs::TKerningPairs(const TCharFormatRec& format, int32_t size, HDC dc) : format_(format) {
    format_[cpSize] = size;
    const DWORD count = GetKerningPairsA(dc, 0, nullptr);
    if (count == 0 || count == GDI_ERROR || count > static_cast<DWORD>(kMaxPairs)) return;
    std::vector<KERNINGPAIR> system(count);
    const DWORD got = GetKerningPairsA(dc, count, system.data());
    if (got == 0 || got == GDI_ERROR) return;
    std::vector<TPair> pairs(std::min(got, count));
    for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = {system[i].wFirst, system[i].wSecond, system[i].iKernAmount};
    SetPairs(pairs.data(), static_cast<int32_t>(pairs.size()));
}

TKerningPairs::TKerningPairs(const TCharFormatRec& format, int32_t size, const TPair* pairs, int32_t count)
    : format_(format) {
    format_[cpSize] = size;
    SetPairs(pairs, std::clamp(count, 0, kMaxPairs));
}

// The pairs are ordered here rather than trusted to come grouped and ascending, so that the search of
// GetAmount, which stops at the first smaller second character, is right for any font.
void TKerningPairs::SetPairs(const TPair* pairs, int32_t count) {
    std::vector<TPair> sorted(pairs, pairs + count);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TPair& a, const TPair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    static_assert(sizeof(TPair) == 8);
    SetData(sorted.data(), count * 8);
    for (TRow& row : rows_) row = {};
    for (int32_t i = 0; i < count; ++i) {
        const TPair& p = sorted[static_cast<size_t>(i)];
        if (p.first >= 256) break;
        TRow& row = rows_[p.first];
        if (row.count == 0 && (i == 0 || sorted[static_cast<size_t>(i) - 1].first != p.first)) row.first = i;
        if (p.second < 256) ++row.count;
    }
}

int32_t TKerningPairs::GetAmount(uint8_t first, uint8_t second) const {
    const TRow& row = rows_[first];
    const uint8_t* base = Data();
    for (int32_t i = row.first + row.count - 1; i >= row.first; --i) {
        TPair p;
        std::memcpy(&p, base + static_cast<size_t>(i) * 8, 8);
        if (p.second < second) return 0;
        if (p.second == second) return p.amount;
    }
    return 0;
}
