// Text encoding names, the code-page scores and the detection order.
#include "formats/text/TextEncoding.h"

#include "formats/DocOpen.h"
#include "formats/text/CodePageWeights.h"
#include "foundation/strings/CodePages.h"

namespace {

const char* const kNames[kTextEncodingCount] = {
    "UTF-8 (without BOM)",
    "UTF-8 (with BOM)",
    "Unicode",
    "Unicode (Big-Endian)",
    "Windows-1250 (Central European)",
    "Windows-1251 (Cyrillic)",
    "Windows-1252 (Western European)",
    "Windows-1253 (Greek)",
    "Windows-1254 (Turkish)",
    "Windows-1255 (Hebrew)",
    "Windows-1256 (Arabic)",
    "Windows-1257 (Baltic)",
};

// Tab, LF, FF, CR and 32 to 127.
bool AllSevenBit(const uint8_t* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t b = p[i];
        if (b >= 32 ? b > 127 : !(b == 9 || b == 10 || b == 12 || b == 13)) return false;
    }
    return true;
}

// The length of the well-formed UTF-8 sequence at p (at most n bytes), 0 when malformed; a sequence cut by the
// end of the bytes counts as well-formed when what is there fits (cut gets 1).
int32_t Utf8SequenceLength(const uint8_t* p, int32_t n, bool& cut) {
    const uint8_t b = p[0];
    int32_t length;
    uint8_t low = 0x80, high = 0xBF;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (int32_t i = 1; i < length; ++i) {
        if (i >= n) {
            cut = true;
            return n;
        }
        const uint8_t c = p[i];
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// Well-formed UTF-8 with at least one sequence beyond 7 bits and no control bytes but the usual ones.
bool LooksLikeUtf8(const uint8_t* p, int32_t n) {
    bool multi = false;
    for (int32_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            if (p[i] < 32 && !(p[i] == 9 || p[i] == 10 || p[i] == 12 || p[i] == 13)) return false;
            ++i;
            continue;
        }
        bool cut = false;
        const int32_t length = Utf8SequenceLength(p + i, n - i, cut);
        if (length == 0) return false;
        multi = true;
        i += length;
    }
    return multi;
}

}  // namespace

const char* TextEncodingName(int32_t encoding) {
    return encoding >= 0 && encoding < kTextEncodingCount ? kNames[encoding] : "";
}

uint32_t TextEncodingCodePage(int32_t encoding) {
    return encoding >= teFirstCodePage && encoding <= teLastCodePage ? static_cast<uint32_t>(1246 + encoding) : 0;
}

int32_t DefaultTextEncoding() {
    const TCodePage cp = DefaultCodePage();
    return cp >= 1250 && cp <= 1257 ? static_cast<int32_t>(cp) - 1250 + teFirstCodePage : 6;
}

int32_t CodePageScore(int32_t encoding, const uint8_t* p, int32_t n) {
    if (encoding < teFirstCodePage || encoding > teLastCodePage) return 0;
    const TCodePageWeights& table = kCodePageWeights[encoding - teFirstCodePage];
    const uint8_t threshold = table.Threshold;
    uint64_t sum = 0;
    int32_t counted = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t b = p[i];
        if (b <= 64) continue;
        ++counted;
        if (b >= threshold) sum += table.Weights[b - threshold];
    }
    return counted ? static_cast<int32_t>(sum / static_cast<uint64_t>(counted)) : 0;
}

int32_t CodePageScore(int32_t encoding, const TDocOpenContext& ctx) {
    const int32_t n = ctx.Input.End > ctx.Input.Cur ? static_cast<int32_t>(ctx.Input.End - ctx.Input.Cur) : 0;
    return CodePageScore(encoding, ctx.Input.Cur, n);
}

int32_t DetectTextEncoding(const uint8_t* p, int32_t n, int32_t defaultEncoding, int32_t& markLength) {
    markLength = 0;
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        markLength = 3;
        return teUtf8Bom;
    }
    if (AllSevenBit(p, n)) return teUtf8;
    if (n >= 2 && n % 2 == 0) {
        const uint16_t first = static_cast<uint16_t>(p[0] | p[1] << 8);
        if (first == 0xFEFF || first == 0xFFFE) {
            markLength = 2;
            return first == 0xFEFF ? teUtf16 : teUtf16BigEndian;
        }
    }
    // Text without a mark that is well-formed UTF-8 is UTF-8: no code page text looks like it by chance.
    if (LooksLikeUtf8(p, n)) return teUtf8;
    int32_t best = teLastCodePage, bestScore = -1, scores[kTextEncodingCount] = {};
    for (int32_t e = teLastCodePage; e >= teFirstCodePage; --e) {
        scores[e] = CodePageScore(e, p, n);
        if (scores[e] > bestScore) {
            bestScore = scores[e];
            best = e;
        }
    }
    if (defaultEncoding >= teFirstCodePage && defaultEncoding <= teLastCodePage && bestScore == scores[defaultEncoding])
        return defaultEncoding;
    if (bestScore == scores[6]) return 6;
    return best;
}
