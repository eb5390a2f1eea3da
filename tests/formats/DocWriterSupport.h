// Saving documents as Word binary files and looking into what was written: streams, FIB fields, PLCs and the
// property pages, and reading the file back through the Word binary reader.
#pragma once
#include <windows.h>
#include <objbase.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DocCraft.h"
#include "FormatsTestSupport.h"
#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/doc/DocReader.h"
#include "formats/doc/DocWriter.h"
#include "foundation/runtime/Memory.h"

namespace docwrite {

// The document saved as Word binary into memory; empty when the save failed.
inline std::string SaveDocBytes(TDoc& doc) {
    formatstest::TWriterScope writer(ffWord, WriteDoc);
    TMemory out;
    TDocSavingOptions options;
    options.FormatId = ffWord;
    options.Target = 1;
    options.Memory = &out;
    doc.GetMainTextRange(options.Range);
    if (doc.Save(options) != 0) return {};
    return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Length()));
}

// The given range of the document saved as Word binary into memory.
inline std::string SaveDocRange(TDoc& doc, const TDocRangeRec& range, uint8_t flags = 0) {
    formatstest::TWriterScope writer(ffWord, WriteDoc);
    TMemory out;
    TDocSavingOptions options;
    options.FormatId = ffWord;
    options.Target = 1;
    options.Memory = &out;
    options.Range = range;
    options.Flags = flags;
    if (doc.Save(options) != 0) return {};
    return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Length()));
}

inline std::unique_ptr<TDoc> ReadDocBytes(const std::string& bytes) {
    formatstest::TReaderScope reader(ffWord, ReadDoc);
    formatstest::TMessageCapture messages(mrOK);
    formatstest::TTempFile file(bytes, doccraft::DocExt());
    auto doc = std::make_unique<TDoc>(true);
    TDocOpeningOptions options;
    options.FormatId = kFormatDetect;
    options.FileName = file.Path();
    const bool ok = doc->Open(options);
    doc->CloseFile();
    if (!ok) return nullptr;
    return doc;
}

// The streams of a compound file.
struct TDocFile {
    std::map<std::wstring, std::string> Streams;
    std::string Word, Table, Data;

    uint16_t U16(const std::string& s, size_t at) const {
        uint16_t v = 0;
        if (at + 2 <= s.size()) std::memcpy(&v, s.data() + at, 2);
        return v;
    }
    uint32_t U32(const std::string& s, size_t at) const {
        uint32_t v = 0;
        if (at + 4 <= s.size()) std::memcpy(&v, s.data() + at, 4);
        return v;
    }
    uint32_t Fib32(size_t at) const { return U32(Word, at); }
    uint16_t Fib16(size_t at) const { return U16(Word, at); }
    // A FIB pair's table bytes.
    std::string Pair(size_t fibOffset) const {
        const uint32_t fc = Fib32(fibOffset), lcb = Fib32(fibOffset + 4);
        if (lcb == 0 || fc + lcb > Table.size()) return {};
        return Table.substr(fc, lcb);
    }
    // The 32-bit CPs of a PLC with n data bytes per entry.
    std::vector<uint32_t> PlcCps(size_t fibOffset, size_t dataSize) const {
        const std::string plc = Pair(fibOffset);
        std::vector<uint32_t> cps;
        if (plc.size() < 4) return cps;
        const size_t n = (plc.size() - 4) / (4 + dataSize);
        for (size_t i = 0; i <= n; ++i) cps.push_back(U32(plc, 4 * i));
        return cps;
    }
};

inline TDocFile OpenDocFile(const std::string& bytes) {
    TDocFile f;
    formatstest::TTempFile file(bytes, doccraft::DocExt());
    std::wstring path(file.Path().begin(), file.Path().end());
    IStorage* stg = nullptr;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &stg))) return f;
    for (const wchar_t* name : {L"WordDocument", L"1Table", L"Data"}) {
        IStream* s = nullptr;
        if (FAILED(stg->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &s))) continue;
        std::string data;
        char buf[65536];
        ULONG got = 0;
        while (SUCCEEDED(s->Read(buf, sizeof buf, &got)) && got > 0) data.append(buf, got);
        s->Release();
        f.Streams[name] = data;
    }
    stg->Release();
    auto stream = [&](const wchar_t* name) {
        auto it = f.Streams.find(name);
        return it == f.Streams.end() ? std::string() : it->second;
    };
    f.Word = stream(L"WordDocument");
    f.Table = stream(L"1Table");
    f.Data = stream(L"Data");
    return f;
}

// The bookmark names of a file, in order.
inline std::vector<std::wstring> BookmarkNames(const TDocFile& f) {
    std::vector<std::wstring> names;
    const std::string sttb = f.Pair(0x142);
    if (sttb.size() < 6) return names;
    size_t at = 6;
    for (int i = 0; i < f.U16(sttb, 2) && at + 2 <= sttb.size(); ++i) {
        const uint16_t n = f.U16(sttb, at);
        std::wstring name;
        for (uint16_t k = 0; k < n; ++k) name.push_back(static_cast<wchar_t>(f.U16(sttb, at + 2 + 2 * k)));
        names.push_back(name);
        at += 2 + 2u * n;
    }
    return names;
}

// The text of the main story as the file stores it: 8-bit or UTF-16 from 0x600.
inline std::u16string StoredText(const TDocFile& f) {
    const uint32_t ccp = f.Fib32(0x4C) + f.Fib32(0x50) + f.Fib32(0x54) + f.Fib32(0x60);
    const uint32_t total = ccp + (f.Fib32(0x50) + f.Fib32(0x54) + f.Fib32(0x60) ? 1 : 0);
    const std::string clx = f.Pair(0x1A2);
    const uint32_t pieceFc = f.U32(clx, 1 + 4 + 8 + 2);
    std::u16string out;
    if (pieceFc & 0x40000000u) {
        const uint32_t fc = (pieceFc & ~0x40000000u) / 2;
        for (uint32_t i = 0; i < total && fc + i < f.Word.size(); ++i)
            out.push_back(static_cast<uint8_t>(f.Word[fc + i]));
    } else {
        for (uint32_t i = 0; i < total; ++i) out.push_back(f.U16(f.Word, pieceFc + 2 * i));
    }
    return out;
}

// The CHPX grpprl of each run on the character pages, with the run's FC range.
struct TRun {
    uint32_t first, end;
    std::string props;
};
inline std::vector<TRun> Runs(const TDocFile& f, bool paragraphs) {
    std::vector<TRun> runs;
    const std::string bin = f.Pair(paragraphs ? 0x102 : 0xFA);
    if (bin.size() < 12) return runs;
    const size_t n = (bin.size() - 4) / 8;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t pn = f.U32(bin, 4 * (n + 1) + 4 * i);
        const std::string page = f.Word.substr(static_cast<size_t>(pn) * 512, 512);
        if (page.size() < 512) break;
        const int crun = static_cast<uint8_t>(page[511]);
        for (int r = 0; r < crun; ++r) {
            TRun run{f.U32(page, 4 * r), f.U32(page, 4 * (r + 1)), {}};
            const size_t entry = paragraphs ? 13 : 1;
            const int at = static_cast<uint8_t>(page[4 * (crun + 1) + r * entry]) * 2;
            if (at) {
                if (paragraphs) {
                    const int cb = static_cast<uint8_t>(page[at]);
                    const int len = cb ? 2 * cb - 1 : 2 * static_cast<uint8_t>(page[at + 1]);
                    run.props = page.substr(static_cast<size_t>(at + (cb ? 1 : 2)), static_cast<size_t>(len));
                } else {
                    run.props = page.substr(static_cast<size_t>(at + 1), static_cast<uint8_t>(page[at]));
                }
            }
            runs.push_back(run);
        }
    }
    return runs;
}

inline std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace docwrite
