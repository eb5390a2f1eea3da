// Writing plain text in one of the twelve encodings with the chosen line end. Special characters become their
// plain equivalents; a whole document written to a file gets no line end after its last paragraph.
//
// Unlike the byte codes a paragraph keeps, the file gets the optional hyphen as U+00AD and no row-end marks, and
// UTF-8 joins surrogate pairs into one four-byte sequence (a lone surrogate becomes U+FFFD).
#include <windows.h>

#include <string>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "formats/DocOpen.h"
#include "formats/DocSave.h"
#include "formats/text/PlainText.h"
#include "formats/text/TextEncoding.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Errors.h"

namespace {

int32_t EncodingOf(const TDocSaveContext& ctx) {
    const int32_t e = ctx.Options.TextEncoding;
    return e >= 0 && e < kTextEncodingCount ? e : teUtf8;
}

void AppendLineEnd(std::wstring& out, uint8_t style) {
    switch (style) {
        case 1: out += L'\r'; break;
        case 2: out += L'\n'; break;
        case 3: out += L"\n\r"; break;
        default: out += L"\r\n"; break;
    }
}

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The units in the file's encoding.
std::string Encode(const std::wstring& units, int32_t encoding) {
    std::string out;
    switch (encoding) {
        case teUtf8:
        case teUtf8Bom:
            out.reserve(units.size());
            for (size_t i = 0; i < units.size(); ++i) {
                uint32_t c = units[i];
                if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                    units[i + 1] <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
                    ++i;
                } else if (c >= 0xD800 && c <= 0xDFFF) {
                    c = 0xFFFD;
                }
                AppendUtf8(out, c);
            }
            break;
        case teUtf16:
        case teUtf16BigEndian:
            out.resize(units.size() * 2);
            for (size_t i = 0; i < units.size(); ++i) {
                const uint16_t u = units[i];
                const bool little = encoding == teUtf16;
                out[2 * i] = static_cast<char>(little ? u & 0xFF : u >> 8);
                out[2 * i + 1] = static_cast<char>(little ? u >> 8 : u & 0xFF);
            }
            break;
        default: {
            if (units.empty()) break;
            const int n = WideCharToMultiByte(TextEncodingCodePage(encoding), 0, units.data(),
                                              static_cast<int>(units.size()), nullptr, 0, nullptr, nullptr);
            out.resize(n > 0 ? n : 0);
            if (n > 0)
                WideCharToMultiByte(TextEncodingCodePage(encoding), 0, units.data(), static_cast<int>(units.size()),
                                    out.data(), n, nullptr, nullptr);
            break;
        }
    }
    return out;
}

bool IsRowEndPar(const TDoc& doc, int32_t index) {
    if (index < 0 || index >= doc.GetParCount()) return false;
    const TPar* par = doc.GetPar(index);
    for (int32_t c = 0; c < par->GetCharCount(); ++c)
        if (par->GetCharClass(c) == scRowEnd) return true;
    return false;
}

}  // namespace

void WritePlainTextPar(int32_t parIndex, int32_t first, int32_t count, TDocSaveContext& ctx) {
    TDoc& doc = *ctx.Doc;
    TPar* par = doc.GetPar(parIndex);
    const bool simplified = (ctx.Options.Flags & dsSimplifiedText) != 0;
    const uint8_t style = ctx.Options.LineEnd;
    std::wstring out;
    // A list paragraph written whole to a file starts with its label.
    if (first == 0 && count >= par->GetCharCount() - 1 && ctx.Options.Target == 0 && par->Format.AutoList != 0) {
        const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(par->Format.AutoList));
        if (list && list->IsBulletLevel(par->Format.ListLevel)) {
            out += L"* ";
        } else if (list) {
            std::wstring label;
            par->GetListLabelText(label);
            out += label;
        }
    }
    par->UpdateWideText();
    const std::wstring& wide = par->GetWideText();
    const bool lastPar = parIndex == doc.GetParCount() - 1;
    for (int32_t c = first; c < first + count && c < par->GetCharCount(); ++c) {
        const uint8_t cls = par->GetCharClass(c);
        switch (cls) {
            case scParEnd:
            case scSectionBreak:
            case scColumnBreak:
            case scLineBreak:
                if (simplified) out += L' ';
                else AppendLineEnd(out, style);
                break;
            case scCellEnd:
                if (simplified) out += L' ';
                else if (!lastPar && IsRowEndPar(doc, parIndex + 1)) AppendLineEnd(out, style);
                else out += L'\t';
                break;
            case scRowEnd:
                break;
            case scPageBreak: out += simplified ? L' ' : L'\f'; break;
            case scTab: out += simplified ? L' ' : L'\t'; break;
            case scAnchoredObject:
            case scNoBreakSpace:
            case scEnSpace:
            case scEmSpace:
            case scFourPerEmSpace: out += L' '; break;
            case scNoBreakHyphen: out += L'-'; break;
            case scEmDash: out += simplified ? L'-' : L'\x2014'; break;
            case scEnDash: out += simplified ? L'-' : L'\x2013'; break;
            case scOptionalHyphen: out += simplified ? L'-' : L'\x00AD'; break;
            default:
                if (c < static_cast<int32_t>(wide.size())) out += wide[c];
                break;
        }
    }
    const std::string bytes = Encode(out, EncodingOf(ctx));
    if (!bytes.empty()) WriteBlock(ctx, bytes.data(), static_cast<int32_t>(bytes.size()));
}

uint8_t WritePlainText(TDocSaveContext& ctx) {
    try {
        TDoc& doc = *ctx.Doc;
        ctx.ParsWritten = 0;
        const bool toFile = ctx.Options.Target == 0;
        const int32_t encoding = EncodingOf(ctx);
        // The labels a file gets must be current.
        if (toFile && doc.ListsRenumberPending) doc.RenumberLists();
        if (toFile) {
            static const char* const kMarks[4] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
            if (encoding >= teUtf8Bom && encoding <= teUtf16BigEndian) WriteText(ctx, kMarks[encoding]);
        }
        TDocRangeRec range = ctx.Options.Range;
        const int32_t parCount = doc.GetParCount();
        if (parCount == 0) return 0;
        int32_t startPar = std::max<int32_t>(0, std::min(range.StartPos.ParIndex, parCount - 1));
        int32_t endPar = std::max<int32_t>(startPar, std::min(range.EndPos.ParIndex, parCount - 1));
        int32_t startChar = std::max<int32_t>(0, range.StartPos.CharIndex);
        int32_t endChar = std::min(range.EndPos.CharIndex, doc.GetPar(endPar)->GetCharCount());
        if (toFile) {
            const TPar* last = doc.GetPar(endPar);
            const int32_t n = last->GetCharCount();
            if (endChar == n && n > 0 && last->GetCharClass(n - 1) == scParEnd) --endChar;
        }
        if (startPar == endPar) {
            WritePlainTextPar(startPar, startChar, std::max(0, endChar - startChar), ctx);
        } else {
            WritePlainTextPar(startPar, startChar, doc.GetPar(startPar)->GetCharCount() - startChar, ctx);
            ++ctx.ParsWritten;
            ShowSaveProgress(ctx);
            for (int32_t p = startPar + 1; p < endPar; ++p) {
                WritePlainTextPar(p, 0, doc.GetPar(p)->GetCharCount(), ctx);
                ++ctx.ParsWritten;
                ShowSaveProgress(ctx);
            }
            WritePlainTextPar(endPar, 0, std::max(0, endChar), ctx);
        }
        if (toFile) FlushBuffer(ctx);
        return 0;
    } catch (const EAbort&) {
        return 2;
    } catch (const std::exception&) {
        return 2;
    }
}

void InstallPlainText() {
    RegisterDocReader(ffPlainText, ReadPlainText);
    RegisterDocWriter(ffPlainText, WritePlainText);
}
