// The summary strings of the Word file itself and the compound file's two property sets (their streams parsed
// here), into the document's properties.
#include <windows.h>
#include <objbase.h>
#include <propidl.h>

#include <map>
#include <string>

#include "document/Doc.h"
#include "document/DocProps.h"
#include "formats/DocOpen.h"
#include "formats/doc/DocReaderInternal.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/strings/CodePages.h"

namespace {

// The strings a set's property numbers name; nullptr for numbers it does not keep.
std::wstring* SummaryString(TDocProps& props, bool documentSet, PROPID id) {
    if (documentSet) {
        switch (id) {
            case 2: return &props.Category;
            case 14: return &props.Manager;
            case 15: return &props.Company;
            case 29: return &props.Auto.Version;
            default: return nullptr;
        }
    }
    switch (id) {
        case 2: return &props.Title;
        case 3: return &props.Subject;
        case 4: return &props.Author;
        case 5: return &props.Keywords;
        case 6: return &props.Comments;
        case 8: return &props.Auto.LastSavedBy;
        default: return nullptr;
    }
}

int32_t* SummaryNumber(TDocProps& props, PROPID id) {
    switch (id) {
        case 14: return &props.Auto.Pages;
        case 15: return &props.Auto.Words;
        case 16: return &props.Auto.Characters;
        default: return nullptr;
    }
}

// A revision number is kept as a string: its leading digits, 0 without any.
int32_t LeadingNumber(const std::wstring& s) {
    int64_t v = 0;
    for (wchar_t ch : s) {
        if (ch < L'0' || ch > L'9') break;
        v = v * 10 + (ch - L'0');
        if (v > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(v);
}

// One set's kept values: its code page, its string properties (bytes in that code page) and its 32-bit numbers.
struct TSetValues {
    bool read = false;
    uint32_t codePage = 0;
    std::map<PROPID, std::string> strings;
    std::map<PROPID, int32_t> numbers;
};

// The set's stream read as stored (first section only), by this bounded parser alone: the structured-storage
// layer's own property-set code stops the process on a damaged set, turns strings of another code page (UTF-8
// among them) into the process code page under Wine, and refuses a set with a second section.
TSetValues ReadRaw(IStorage& storage, const wchar_t* name) {
    TSetValues out;
    IStream* stream = nullptr;
    if (FAILED(storage.OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)) || !stream) return out;
    std::string bytes;
    char buffer[4096];
    ULONG got = 0;
    constexpr size_t kMaxSet = 1 << 20;
    while (bytes.size() < kMaxSet && SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0)
        bytes.append(buffer, got);
    stream->Release();
    TByteReader c(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (c.U16At(0) != 0xFFFE || c.U32At(24) == 0) return out;
    const size_t section = c.U32At(44);
    const uint32_t count = c.U32At(section + 4);
    if (!c.Ok() || count > 4096) return out;
    out.read = true;
    for (uint32_t i = 0; i < count && c.Ok(); ++i) {
        const PROPID id = c.U32At(section + 8 + 8 * size_t(i));
        const size_t at = section + c.U32At(section + 12 + 8 * size_t(i));
        const uint16_t type = c.U16At(at);
        if (type == VT_I2 && id == PID_CODEPAGE) {
            out.codePage = c.U16At(at + 4);
        } else if (type == VT_I4) {
            out.numbers[id] = static_cast<int32_t>(c.U32At(at + 4));
        } else if (type == VT_LPSTR) {
            const uint32_t n = c.U32At(at + 4);
            if (!c.Fits(at + 8, n)) continue;
            std::string text(reinterpret_cast<const char*>(c.Data() + at + 8), n);
            text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
            out.strings[id] = text;
        }
    }
    if (!c.Ok()) out.read = false;
    return out;
}

void StoreSet(const TSetValues& set, bool documentSet, TDocProps& props) {
    const uint32_t codePage = set.codePage;
    if (codePage != 65001 && (codePage < 1250 || codePage > 1257)) return;
    for (const auto& [id, bytes] : set.strings) {
        // UTF-8 sets decode as UTF-8 (surrogate pairs, U+FFFD for a bad byte).
        const std::wstring text = codePage == 65001 ? Utf8ToWide(bytes) : CodePageToWide(bytes, codePage);
        if (std::wstring* target = SummaryString(props, documentSet, id))
            *target = text;
        else if (!documentSet && id == 9)
            props.Auto.RevisionNumber = LeadingNumber(text);
    }
    if (documentSet) return;
    for (const auto& [id, number] : set.numbers)
        if (int32_t* target = SummaryNumber(props, id)) *target = number;
}

void ReadPropertySet(IStorage& storage, const wchar_t* stream, bool documentSet, TDocProps& props) {
    const TSetValues values = ReadRaw(storage, stream);
    if (values.read) StoreSet(values, documentSet, props);
}

}  // namespace

// String number index of a string table; empty when the table holds fewer.
std::wstring TWordReader::GetSttbString(TByteReader table, int index) const {
    size_t at = 0;
    bool wide = false;
    uint16_t count = 0, extra = 0;
    if (Fib.word97) {
        if (table.U16At(0) == 0xFFFF) {
            wide = true;
            count = table.U16At(2);
            extra = table.U16At(4);
            at = 6;
        } else {
            count = table.U16At(0);
            extra = table.U16At(2);
            at = 4;
        }
    } else {
        count = 0xFFFF;  // Word 6: strings to the table's end
        at = 2;
    }
    for (int i = 0; i < count && table.Ok() && at < table.Size(); ++i) {
        std::string s;
        if (wide) {
            const uint16_t n = table.U16At(at);
            if (!table.Fits(at + 2, 2u * n)) break;
            std::wstring w;
            for (uint16_t k = 0; k < n; ++k) w.push_back(static_cast<wchar_t>(table.U16At(at + 2 + 2u * k)));
            if (i == index) return w;
            at += 2 + 2u * n;
        } else {
            const uint8_t n = table.U8At(at);
            if (!table.Fits(at + 1, n)) break;
            if (i == index) {
                for (uint8_t k = 0; k < n; ++k) s.push_back(static_cast<char>(table.U8At(at + 1 + k)));
                return CodePageToWide(s, 1252);
            }
            at += 1 + n;
        }
        at += extra;
    }
    return std::wstring();
}

void TWordReader::ReadSummaryInfo() {
    TDocProps& props = Doc.DocProps;
    TByteReader assoc = Table(fibSttbfAssoc);
    if (assoc.Size() > 0) {
        std::wstring* const targets[8] = {nullptr,          nullptr,         &props.Title,    &props.Subject,
                                          &props.Keywords,  &props.Comments, &props.Author,   &props.Auto.LastSavedBy};
        for (int i = 2; i <= 7; ++i) {
            const std::wstring s = GetSttbString(assoc, i);
            if (!s.empty()) *targets[i] = s;
        }
    }
    if (!Fib.word97 || !Ctx.Storage) return;
    ReadPropertySet(*Ctx.Storage, L"\005SummaryInformation", false, props);
    ReadPropertySet(*Ctx.Storage, L"\005DocumentSummaryInformation", true, props);
}
