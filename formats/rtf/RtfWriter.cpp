// The RTF writer's entry, output modes and low-level writing operations. Output collects in a local block and
// goes to the save frame's output operations in large pieces: the body writes many short words.
#include "formats/rtf/RtfWriter.h"

#include <cstring>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "formats/DocFileServices.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/rtf/RtfKeywords.h"
#include "formats/rtf/RtfWriterInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Errors.h"
#include "foundation/runtime/Memory.h"
#include "foundation/strings/TextCodecs.h"

namespace {

// Out is handed to the save frame as soon as an append brings it to this size.
constexpr size_t kFlushSize = 32768;
constexpr uint8_t kFlagSupercompact = 64;

// Writes v in decimal at p, adds no terminator and returns the position after the last digit. The
// caller must leave room for 11 characters, a sign and ten digits.
char* AppendInt(char* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    if (v < 0) {
        *p++ = '-';
        // Negating as unsigned covers the lowest int32_t too, whose positive value does not fit in
        // the signed type: it comes out as 2147483648.
        u = 0u - u;
    }
    char digits[10];
    int n = 0;
    // The loop runs at least once so that 0 gives a digit. Digits arrive lowest first, 280 as 0,
    // 8, 2, and are copied out backwards.
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    while (n) *p++ = digits[--n];
    return p;
}

}  // namespace

TRtfWriter::TRtfWriter(TDocSaveContext& ctx) : Ctx(ctx), Doc(*ctx.Doc) {
    // The extra 4096 bytes take the append that carries Out past the threshold, so that an
    // ordinary one does not make the buffer grow.
    Out.reserve(kFlushSize + 4096);
    Stack.reserve(2);
}

TRtfWriter::~TRtfWriter() = default;

void TRtfWriter::Flush() {
    if (Out.empty()) return;
    WriteBlock(Ctx, Out.data(), static_cast<int32_t>(Out.size()));
    Out.clear();
}

// Owed is neither read nor changed here, so a caller that writes text or a symbol has to settle
// the delimiter itself.
void TRtfWriter::Raw(const char* s, size_t n) {
    Out.append(s, n);
    if (Out.size() >= kFlushSize) Flush();
}

void TRtfWriter::Raw(const char* s) {
    Raw(s, std::strlen(s));
}

void TRtfWriter::RawChar(char c) {
    Out.push_back(c);
    if (Out.size() >= kFlushSize) Flush();
}

void TRtfWriter::OpenGroup() {
    RawChar('{');
    Owed = false;
}

void TRtfWriter::CloseGroup() {
    RawChar('}');
    Owed = false;
}

void TRtfWriter::ControlWord(int index) {
    RawChar('\\');
    Raw(RtfWordText(index), static_cast<size_t>(RtfWordLength(index)));
    // The space that ends a control word is left owing, because a backslash or brace coming next
    // ends the word without it.
    Owed = true;
}

void TRtfWriter::ControlWordParam(int index, int32_t value) {
    // Room for the backslash, the keyword and up to 11 characters of number, so a keyword used
    // here may have at most 36 characters.
    char buf[48];
    char* p = buf;
    *p++ = '\\';
    const int len = RtfWordLength(index);
    std::memcpy(p, RtfWordText(index), static_cast<size_t>(len));
    p = AppendInt(p + len, value);
    Raw(buf, static_cast<size_t>(p - buf));
    Owed = true;
}

void TRtfWriter::Toggle(int index, bool on) {
    if (on)
        ControlWord(index);
    else
        ControlWordParam(index, 0);
}

void TRtfWriter::GroupParam(int index, int32_t value) {
    OpenGroup();
    ControlWordParam(index, value);
    CloseGroup();
}

// Text calls this before its first character. Without the space, \b followed by "old" would be
// read as the word \bold, and a space belonging to the text would be swallowed as the delimiter.
void TRtfWriter::Delimit() {
    if (Owed) {
        RawChar(' ');
        Owed = false;
    }
}

void TRtfWriter::HighRun(const uint8_t* p, size_t n, bool forceEscapes) {
    if (InSymbolResult || n == 0) return;
    if (Supercompact && !forceEscapes && !ForceEscapes) {
        Delimit();
        Raw(reinterpret_cast<const char*>(p), n);
        return;
    }
    char buf[256];
    while (n > 0) {
        // An escape takes four characters, so 64 bytes fill buf exactly.
        const size_t k = n < 64 ? n : 64;
        BytesToRtfHexEscapes(p, buf, k);
        Raw(buf, 4 * k);
        p += k;
        n -= k;
    }
    // An escape has a fixed length and begins with a backslash, so it needs no delimiter before or
    // after it.
    Owed = false;
}

void TRtfWriter::Text8(const uint8_t* p, size_t n, bool forceEscapes) {
    size_t i = 0;
    while (i < n) {
        const size_t run = RtfAsciiRunLength(reinterpret_cast<const char*>(p + i), n - i);
        if (run) {
            Delimit();
            Raw(reinterpret_cast<const char*>(p + i), run);
            i += run;
            continue;
        }
        const uint8_t c = p[i];
        if (RtfCharClass(c) == 2) {
            const char esc[2] = {'\\', static_cast<char>(c)};
            Raw(esc, 2);
            Owed = false;
            ++i;
        } else {
            size_t k = RtfHighRunLength(reinterpret_cast<const char*>(p + i), n - i);
            // Taking at least one byte keeps the loop moving; the byte then goes through HighRun
            // like the others.
            if (k == 0) k = 1;  // a control byte
            HighRun(p + i, k, forceEscapes);
            i += k;
        }
    }
}

// Characters above 127 as \uN with N signed (what other readers expect) and "?" as the fallback.
void TRtfWriter::UnicodeChar(uint16_t unit) {
    ControlWordParam(rw_u, static_cast<int16_t>(unit));
    RawChar('?');
    Owed = false;
}

void TRtfWriter::TextWide(const std::wstring& text) {
    for (wchar_t wc : text) {
        const uint16_t c = static_cast<uint16_t>(wc);
        if (c > 127) {
            UnicodeChar(c);
        } else if (c == '\\' || c == '{' || c == '}') {
            const char esc[2] = {'\\', static_cast<char>(c)};
            Raw(esc, 2);
            Owed = false;
        } else if (c == '\t') {
            Raw("\\tab ");
            Owed = false;
        } else {
            Delimit();
            RawChar(static_cast<char>(c));
        }
    }
}

void TRtfWriter::HexData(const uint8_t* p, size_t n) {
    // The hex blocks bypass Out, so what is waiting there has to go first or it would land behind
    // the data.
    Flush();
    std::string hex;
    constexpr size_t kSlice = 32768;
    hex.resize(2 * kSlice);
    while (n > 0) {
        const size_t k = n < kSlice ? n : kSlice;
        BytesToHex(p, hex.data(), static_cast<int>(k));
        WriteBlock(Ctx, hex.data(), static_cast<int32_t>(2 * k));
        p += k;
        n -= k;
    }
    Owed = false;
}

void TRtfWriter::TextDestination(int index, const std::wstring& text) {
    bool wide = false;
    for (wchar_t c : text) wide |= static_cast<uint16_t>(c) > 127;
    if (!wide) {
        OpenGroup();
        ControlWord(index);
        TextWide(text);
        CloseGroup();
        return;
    }
    const std::string narrow = WideToCodePage(text, DefaultCodePage());
    OpenGroup();
    ControlWord(rw_upr);
    OpenGroup();
    ControlWord(index);
    Text8(reinterpret_cast<const uint8_t*>(narrow.data()), narrow.size(), false);
    CloseGroup();
    Raw("{\\*");
    ControlWord(rw_ud);
    OpenGroup();
    ControlWord(index);
    TextWide(text);
    CloseGroup();
    CloseGroup();
    CloseGroup();
}

void TRtfWriter::StarDestination(int index, const std::wstring& text) {
    if (text.empty()) return;
    Raw("{\\*");
    ControlWord(index);
    TextWide(text);
    CloseGroup();
}

void TRtfWriter::ParagraphMark() {
    if (Supercompact) {
        // A backslash before a carriage return means the same as \par and needs no delimiter.
        Raw("\\\r", 2);
        Owed = false;
    } else {
        ControlWord(rw_par);
    }
}

void TRtfWriter::Write() {
    TDoc& doc = Doc;
    const TDocSavingOptions& o = Ctx.Options;
    const bool safeCopy = doc.GetStateFlag(sfWritingSafeCopy);
    const TDocFileServices& shell = Answers<TDocFileServices>();
    const bool compactOption = shell.supercompactRtf && shell.supercompactRtf();
    CaretOption = shell.saveCaret && shell.saveCaret();
    const bool compact = doc.GetStateFlag(kFlagSupercompact) || o.FormatId == ffEncrypted || safeCopy;
    // East Asian fonts turn the raw high bytes of HighRun off, even where a flag or format asks
    // for compact output.
    Supercompact = (compact || (compactOption && o.Target == 0)) && !Ctx.HasEastAsianFonts;
    NativePictures = compact || compactOption;
    if (o.FormatId == ffEncrypted) {
        // The frame encrypts from byte 42 on; the header's room is reserved here and filled by the hook.
        const std::string header(42, '\0');
        Raw(header);
    }
    if (o.Target == 1 && o.Memory) {
        const int64_t pars = static_cast<int64_t>(o.Range.EndPos.ParIndex - o.Range.StartPos.ParIndex + 1);
        // The memory is grown once to an estimate and then set back to its length: 100 paragraphs
        // ask for 25600 bytes. Estimates of 1 << 28 and more are skipped.
        const int64_t want = (o.Flags & dsSelectedShapes) ? 65536 : 256 * pars;
        if (want > 0 && want < (1 << 28)) {
            const int32_t length = o.Memory->Length();
            o.Memory->SetSize(length + static_cast<int32_t>(want));
            o.Memory->SetSize(length);
        }
    }
    Raw("{\\rtf1\\ansi");
    Owed = true;
    if (o.Flags & dsSelectedShapes) {
        ControlWord(rw_shpsel);
        for (int i = 0; i < doc.SelectedShapes.Count(); ++i) WriteShape(*static_cast<TShape*>(doc.SelectedShapes[i]), -1);
        Raw("\\\r");
        Owed = false;
    } else {
        const int32_t lang = doc.DefaultLanguage == kUndefined ? 1033 : doc.DefaultLanguage;
        ControlWordParam(rw_deflang, lang);
        if (doc.DefaultLanguage2 != 0) ControlWordParam(rw_deflangcoding, doc.DefaultLanguage2);
        // The tables come before the body, which refers to fonts, colours, styles and lists by
        // number.
        WriteFontTable();
        WriteColorTable();
        WriteStyleSheet();
        WriteListTables();
        WriteInfo();
        WriteDocSettings();
        WriteBody();
    }
    CloseGroup();
    Flush();
}

uint8_t WriteRtf(TDocSaveContext& ctx) {
    InitRtfKeywords();
    try {
        TRtfWriter writer(ctx);
        writer.Write();
    } catch (const EAbort&) {
        return 2;
    } catch (const std::exception&) {
        return 2;
    }
    return 0;
}

void InstallRtfWriter() {
    RegisterDocWriter(ffRtf, WriteRtf);
}
