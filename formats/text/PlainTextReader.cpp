// Reading plain text: the encoding from the first buffer (confirmed by the user when it was guessed), then the
// characters, a paragraph per line; the line-end style found is kept for saving the file back.
//
// Decoding is bounded by the buffer's End: UTF-8 takes only well-formed sequences (a malformed byte becomes
// U+FFFD and consumes one byte; four-byte sequences become surrogate pairs), UTF-16 ends with U+FFFD for an odd
// last byte and replaces lone surrogates. NUL and the other control characters that are no special characters
// are skipped.
#include <windows.h>

#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "formats/DocDialogs.h"
#include "formats/DocOpen.h"
#include "formats/text/PlainText.h"
#include "formats/text/TextEncoding.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Errors.h"

namespace {

constexpr uint8_t kFlagClipboardUnicode = 137;
constexpr wchar_t kReplacement = 0xFFFD;

// The bytes of the characters in a code page, by UTF-16 unit, from a table made on first use (0: the code page
// lacks the character, or it converts below 32).
const uint8_t* CodePageBytes(TCodePage cp) {
    struct TTable {
        TCodePage codePage = 0;
        std::vector<uint8_t> bytes;
    };
    static TTable tables[16];
    static int used = 0;
    TTable* table = nullptr;
    for (int i = 0; i < used; ++i)
        if (tables[i].codePage == cp) table = &tables[i];
    if (!table) {
        table = &tables[used < 16 ? used++ : 15];
        table->codePage = cp;
        table->bytes.assign(65536, 0);
        for (int b = 255; b >= 32; --b) {
            const char byte = static_cast<char>(b);
            wchar_t w = 0;
            if (MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, &byte, 1, &w, 1) != 1) continue;
            // Only characters that convert back to the same byte count.
            char back = 0;
            BOOL usedDefault = FALSE;
            if (WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, &w, 1, &back, 1, nullptr, &usedDefault) == 1 &&
                !usedDefault && back == byte)
                table->bytes[static_cast<uint16_t>(w)] = static_cast<uint8_t>(b);
        }
    }
    return table->bytes.data();
}

// The bytes 8-bit text copies as they are: not control bytes, not bytes of special characters.
struct TPlainBytes {
    bool plain[256];
    TPlainBytes() {
        for (int b = 0; b < 256; ++b) plain[b] = b >= 32 && UnicodeToSpecialCode(static_cast<wchar_t>(b)) == kNotSpecialChar;
    }
};
const TPlainBytes gPlainBytes;

int32_t PlainByteRun(const uint8_t* p, const uint8_t* end) {
    const uint8_t* q = p;
    while (q < end && gPlainBytes.plain[*q]) ++q;
    return static_cast<int32_t>(q - p);
}

bool SamePath(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                                                  b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

class TPlainTextReader {
public:
    TPlainTextReader(TDocOpenContext& ctx, int32_t encoding) : ctx_(ctx), doc_(*ctx.Doc), encoding_(encoding) {}
    ~TPlainTextReader() { delete pending_; }
    void Read();
    uint8_t LineEndNotes() const { return notes_; }

private:
    void PrepareFormats();
    void StartPar(TPar* par);
    void FlushText();
    void EndPar();
    void AttachPending();
    void AppendWide(uint32_t c);
    bool Refill() {
        TLoadBufferRec& in = ctx_.Input;
        if (in.End - in.Cur < kLoadRefillBelow && !in.AtEnd) FillBuffer(ctx_);
        return in.Cur < in.End;
    }
    // The next character at Cur and its length in bytes; nothing is consumed.
    uint32_t Peek(int32_t& length) const;
    void LineEnd(uint32_t c, int32_t length);

    TDocOpenContext& ctx_;
    TDoc& doc_;
    int32_t encoding_;
    TPar* par_ = nullptr;
    TPar* pending_ = nullptr;  // the paragraph being filled, not yet in the document (owned)
    TCodePage tableCodePage_ = kNoCodePage;
    const uint8_t* table_ = nullptr;  // CodePageBytes(tableCodePage_)
    std::string text_;  // bytes waiting for the paragraph
    TCharFormatRec start_{};
    TParFormatRec parFormat_{};
    TCodePage startCodePage_ = 1252, codePage_ = 1252;
    uint8_t notes_ = 0;
};

// The formats every paragraph starts with: the template's first character format with its font in the file's
// character set (or only the default font in it), and the template's first paragraph format.
void TPlainTextReader::PrepareFormats() {
    const TCodePage cp = TextEncodingCodePage(encoding_);
    startCodePage_ = cp ? cp : DefaultCodePage();
    const uint8_t charset = cp ? CodePageToCharset(cp) : DefaultCharset();
    TFontManager& fonts = FontManager();
    start_ = DefaultCharFormat;
    parFormat_ = DefaultParFormat;
    TDoc* tpl = ctx_.TemplateDoc;
    if (tpl && tpl->StoryParCounts[stMain] > 0) {
        const TPar* first = tpl->GetPar(0);
        first->GetFormatOfChar(0, start_);
        parFormat_ = first->Format;
        if (start_[cpLanguage] != kUndefined && start_[cpLanguage] != 0) doc_.DefaultLanguage = start_[cpLanguage];
    }
    const int32_t font = start_[cpFont] >= 0 ? start_[cpFont] : DefaultCharFormat[cpFont];
    const int32_t inCharset = font >= 0 ? fonts.GetFontIndexForCharset(fonts.RegFontOf(font).faceGroup, charset) : -1;
    if (inCharset >= 0) start_[cpFont] = inCharset;
    if (!tpl) {
        // Only the font: every other property stays the default.
        const int32_t f = start_[cpFont];
        start_ = DefaultCharFormat;
        start_[cpFont] = f;
    }
}

void TPlainTextReader::StartPar(TPar* par) {
    par_ = par;
    par->Format = parFormat_;
    for (int prop = kCharPropCount - 1; prop >= 0; --prop)
        if (start_[prop] != DefaultCharFormat[prop]) par->AppendCharProp(static_cast<uint8_t>(prop), start_[prop]);
    codePage_ = startCodePage_;
}

void TPlainTextReader::FlushText() {
    if (text_.empty()) return;
    par_->AppendText(text_);
    text_.clear();
}

// A new paragraph is filled before it joins the document, so that its appends need not tell the document.
void TPlainTextReader::EndPar() {
    FlushText();
    par_->AppendParEnd();
    if (pending_) AttachPending();
    pending_ = new TPar(&doc_);
    StartPar(pending_);
}

void TPlainTextReader::AttachPending() {
    TPar* par = pending_;
    pending_ = nullptr;
    doc_.AppendPar(par, stMain);  // tells the document of the change
    ctx_.CurPar = par;
}

// A character of encodings 0 to 3: in the code page that shows it (the font switched to that code page's
// character set when it changes), else as a Unicode character.
void TPlainTextReader::AppendWide(uint32_t c) {
    if (c >= 32 && c < 0x80) {
        text_ += static_cast<char>(c);
        return;
    }
    if (c > 0xFFFF) {
        FlushText();
        c -= 0x10000;
        par_->AppendUnicodeChar(static_cast<uint16_t>(0xD800 + (c >> 10)));
        par_->AppendUnicodeChar(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
        return;
    }
    const wchar_t w = static_cast<wchar_t>(c);
    if (c <= 255) {
        const uint8_t special = UnicodeToSpecialCode(w);
        if (special != kNotSpecialChar) {
            FlushText();
            par_->AppendSpecialChar(special);
            return;
        }
    }
    // The code page of the character's range, looked up once per unit.
    static std::vector<uint16_t> ranges;
    if (ranges.empty()) {
        ranges.resize(65536);
        for (uint32_t u = 256; u < 65536; ++u) {
            const TCodePage r = GetCharCodePage(static_cast<wchar_t>(u), kNoCodePage);
            ranges[u] = r == kNoCodePage || r > 0xFFFF ? 0 : static_cast<uint16_t>(r);
        }
    }
    const TCodePage cp = c >= 256 && ranges[c] ? ranges[c] : GetCharCodePage(w, codePage_);
    if (cp != tableCodePage_) {
        tableCodePage_ = cp;
        table_ = cp != kNoCodePage ? CodePageBytes(cp) : nullptr;
    }
    const char b = table_ ? static_cast<char>(table_[static_cast<uint16_t>(w)]) : 0;
    if (b == 0) {
        FlushText();
        par_->AppendUnicodeChar(static_cast<uint16_t>(c));
        return;
    }
    if (cp != codePage_) {
        FlushText();
        TFontManager& fonts = FontManager();
        const int32_t font = start_[cpFont];
        const int32_t other =
            font >= 0 ? fonts.GetFontIndexForCharset(fonts.RegFontOf(font).faceGroup, CodePageToCharset(cp)) : -1;
        if (other >= 0) par_->AppendCharProp(cpFont, other);
        codePage_ = cp;
    }
    text_ += b;
}

uint32_t TPlainTextReader::Peek(int32_t& length) const {
    const uint8_t* p = ctx_.Input.Cur;
    const int32_t n = static_cast<int32_t>(ctx_.Input.End - p);
    switch (encoding_) {
        case teUtf8:
        case teUtf8Bom: {
            const uint8_t b = p[0];
            if (b < 0x80) {
                length = 1;
                return b;
            }
            int32_t need;
            uint32_t c;
            uint8_t low = 0x80, high = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) need = 2, c = b & 0x1F;
            else if (b >= 0xE0 && b <= 0xEF) need = 3, c = b & 0x0F, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
            else if (b >= 0xF0 && b <= 0xF4) need = 4, c = b & 0x07, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
            else {
                length = 1;
                return kReplacement;
            }
            for (int32_t i = 1; i < need; ++i) {
                if (i >= n || p[i] < (i == 1 ? low : 0x80) || p[i] > (i == 1 ? high : 0xBF)) {
                    length = 1;
                    return kReplacement;
                }
                c = c << 6 | (p[i] & 0x3F);
            }
            length = need;
            return c;
        }
        case teUtf16:
        case teUtf16BigEndian: {
            if (n < 2) {
                length = n;
                return kReplacement;
            }
            auto unit = [&](int32_t at) {
                return encoding_ == teUtf16 ? static_cast<uint32_t>(p[at] | p[at + 1] << 8)
                                            : static_cast<uint32_t>(p[at] << 8 | p[at + 1]);
            };
            const uint32_t u = unit(0);
            length = 2;
            if (u >= 0xDC00 && u <= 0xDFFF) return kReplacement;
            if (u >= 0xD800 && u <= 0xDBFF) {
                if (n < 4) return kReplacement;
                const uint32_t v = unit(2);
                if (v < 0xDC00 || v > 0xDFFF) return kReplacement;
                length = 4;
                return 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
            }
            return u;
        }
        default:
            length = 1;
            return p[0];
    }
}

// Ends the paragraph; a CR LF or LF CR pair is one line end, a doubled one is left for the next paragraph.
void TPlainTextReader::LineEnd(uint32_t c, int32_t length) {
    ctx_.Input.Cur += length;
    EndPar();
    if (!Refill()) return;
    int32_t nextLength;
    const uint32_t next = Peek(nextLength);
    if (next == (c == 13 ? 10u : 13u)) {
        ctx_.Input.Cur += nextLength;
        notes_ |= c == 13 ? 1 : 8;
    } else if (next == c) {
        notes_ |= c == 13 ? 2 : 4;
    }
}

void TPlainTextReader::Read() {
    PrepareFormats();
    TPar* first = ctx_.CurPar ? ctx_.CurPar : doc_.GetPar(doc_.GetStoryLastPar(stMain));
    ctx_.CurPar = first;
    StartPar(first);
    const bool eightBit = encoding_ >= teFirstCodePage;
    TLoadBufferRec& in = ctx_.Input;
    while (Refill()) {
        if (eightBit) {
            const int32_t run = PlainByteRun(in.Cur, in.End);
            if (run > 0) {
                FlushText();
                par_->AppendText(std::string_view(reinterpret_cast<const char*>(in.Cur), run));
                in.Cur += run;
                continue;
            }
        } else if (*in.Cur >= 32 && *in.Cur < 0x80 && encoding_ <= teUtf8Bom) {
            // 7-bit text goes in runs as well.
            const uint8_t* p = in.Cur;
            while (p < in.End && *p >= 32 && *p < 0x80) ++p;
            FlushText();
            par_->AppendText(std::string_view(reinterpret_cast<const char*>(in.Cur), p - in.Cur));
            in.Cur = p;
            continue;
        }
        int32_t length;
        const uint32_t c = Peek(length);
        if (c == 13 || c == 10) {
            LineEnd(c, length);
            continue;
        }
        in.Cur += length;
        if (eightBit) {
            const uint8_t special = UnicodeToSpecialCode(static_cast<wchar_t>(c));
            if (special != kNotSpecialChar) {
                FlushText();
                par_->AppendSpecialChar(special);
            } else if (c > 31) {
                text_ += static_cast<char>(c);
            }
        } else if (c == 9 || c > 31) {
            AppendWide(c);
        }
    }
    FlushText();
    if (pending_) AttachPending();
}

}  // namespace

TTextEncodingAnswer& RememberedTextEncoding() {
    static TTextEncodingAnswer answer;
    return answer;
}

bool ReadPlainText(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    if (doc.GetStateFlag(sfPropertiesOnly)) return true;
    TLoadBufferRec& in = ctx.Input;
    int32_t encoding = teUtf16;
    if (!doc.GetStateFlag(kFlagClipboardUnicode)) {
        const int32_t n = static_cast<int32_t>(in.End - in.Cur);
        int32_t mark = 0;
        encoding = DetectTextEncoding(in.Cur, n < kLoadBlockSize ? n : kLoadBlockSize, DefaultTextEncoding(), mark);
        in.Cur += mark;
        if (ctx.Options.Source == 0 && encoding != teUtf8 && encoding != teUtf8Bom) {
            TTextEncodingAnswer& answer = RememberedTextEncoding();
            if (!(answer.Encoding >= 0 && SamePath(answer.Path, ctx.Options.FileName))) {
                const int32_t shown = static_cast<int32_t>(in.End - in.Cur);
                answer.Encoding = ChooseTextEncoding(ctx.Options.FileName, in.Cur, shown, encoding,
                                                     DefaultCharFormat[cpFont]);
                if (answer.Encoding >= 0) answer.Path = ctx.Options.FileName;
            }
            encoding = answer.Encoding;
        }
    }
    if (encoding < 0 || encoding >= kTextEncodingCount) {
        doc.SetStateFlag(sfErrorReported, true);
        return false;
    }
    try {
        TPlainTextReader reader(ctx, encoding);
        reader.Read();
        const uint8_t notes = reader.LineEndNotes();
        doc.LineBreaks = notes == 8 ? 3 : notes == 2 ? 1 : notes == 4 ? 2 : 0;
        doc.TextEncoding = encoding;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
