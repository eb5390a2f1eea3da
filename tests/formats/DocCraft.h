// Word binary files crafted in memory from the published layout (FIB, piece table, property pages) and written
// as compound files through the structured-storage layer, for the cases no word processor writes.
#pragma once
#include <windows.h>
#include <objbase.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/runtime/Memory.h"
#include "foundation/files/TempFiles.h"

namespace doccraft {

// Test executables run side by side and number their temporary files alike: the process id keeps ours apart.
inline std::string DocExt() {
    return "-" + std::to_string(GetCurrentProcessId()) + ".doc";
}

struct TBytes {
    std::string b;
    void Put16(size_t at, uint16_t v) {
        Grow(at + 2);
        b[at] = static_cast<char>(v);
        b[at + 1] = static_cast<char>(v >> 8);
    }
    void Put32(size_t at, uint32_t v) {
        Put16(at, static_cast<uint16_t>(v));
        Put16(at + 2, static_cast<uint16_t>(v >> 16));
    }
    void Put(size_t at, const std::string& s) {
        Grow(at + s.size());
        std::memcpy(&b[at], s.data(), s.size());
    }
    void Grow(size_t n) {
        if (b.size() < n) b.resize(n, '\0');
    }
};

// Streams by name into a compound file's bytes.
inline std::string CompoundFile(const std::vector<std::pair<std::wstring, std::string>>& streams) {
    const std::string path = GetUniqueTempFileName(DocExt());
    const std::wstring wide(path.begin(), path.end());
    IStorage* storage = nullptr;
    if (SUCCEEDED(StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage))) {
        for (const auto& [name, content] : streams) {
            IStream* stream = nullptr;
            if (SUCCEEDED(storage->CreateStream(name.c_str(), STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                                &stream))) {
                ULONG written = 0;
                stream->Write(content.data(), static_cast<ULONG>(content.size()), &written);
                stream->Release();
            }
        }
        storage->Commit(STGC_DEFAULT);
        storage->Release();
    }
    TMemory m;
    m.LoadFromFile(path);
    DeleteFileA(path.c_str());
    return std::string(reinterpret_cast<const char*>(m.Data()), m.Length());
}

struct TPiece {
    uint32_t cpStart, cpEnd, fc;
    uint16_t prm = 0;
};

// A Word 97 file: text bytes placed in "WordDocument" from 0x600, a piece table in "1Table".
struct TWord97 {
    TBytes word, table;
    std::vector<TPiece> pieces;
    uint32_t ccpText = 0;
    uint32_t clxLcbOverride = 0;  // not 0: the Clx's lcb as stored
    std::vector<uint32_t> cps;    // not empty: the piece table's CPs as stored (one more than the pieces)
    std::vector<std::string> grpprls;  // clxtGrpprl blocks before the piece table
    std::string charGrpprl;  // not empty: one character run over the whole text with these modifiers
    // Character runs (8-bit text from 0x600): each ends after the given CP and carries these modifiers.
    std::vector<std::pair<uint32_t, std::string>> charRuns;
    uint8_t crun = 1;        // the character page's run count as stored
    TBytes data;             // not empty: the "Data" stream
    // Paragraph runs: each ends after the given CP (exclusive) and carries these paragraph modifiers.
    std::vector<std::pair<uint32_t, std::string>> parRuns;
    // Sections: each ends at the given CP and carries these section modifiers.
    std::vector<std::pair<uint32_t, std::string>> sections;
    // Bookmarks: name, first CP, CP after the last.
    struct TMark {
        std::string name;
        uint32_t start, end;
    };
    std::vector<TMark> bookmarks;
    // Single-level lists, one LFO each (LFO i + 1 names list i): number format and level text in UTF-16 units.
    struct TSimpleList {
        uint8_t nfc;
        std::vector<uint16_t> text;
    };
    std::vector<TSimpleList> lists;
    // Style sheet entries (Word 97 STDs): sti, sgc, istdBase, name and the property blocks as stored.
    struct TStd {
        uint16_t sti, sgc, istdBase;
        std::string name;
        std::vector<std::string> blocks;
    };
    std::vector<TStd> styles;
    // Main-story field characters: CP, the character (0x13, 0x14, 0x15) and the field type byte.
    struct TFld {
        uint32_t cp;
        uint8_t ch, type;
    };
    std::vector<TFld> fields;
    std::string plcSpaMom, dggInfo;  // not empty: the drawing tables as stored
    uint32_t ccpTxbx = 0;
    std::vector<uint32_t> textBoxCps;  // not empty: the text-box story's box boundaries (one FTXBXS each but the last)
    std::vector<std::wstring> assoc;  // not empty: the associated strings (extended form)
    std::vector<std::pair<std::wstring, std::string>> extraStreams;
    bool encrypted = false;

    TWord97() {
        word.Grow(0x600);
        word.Put16(0, 0xA5EC);
        word.Put16(2, 0x00C1);
    }
    void Text(size_t at, const std::string& bytes) { word.Put(at, bytes); }
    void Text16(size_t at, const std::string& ascii) {
        for (size_t i = 0; i < ascii.size(); ++i) word.Put16(at + 2 * i, static_cast<uint8_t>(ascii[i]));
    }
    std::string Build() {
        word.Put16(0x0A, static_cast<uint16_t>(0x0200 | 0x0004 | (encrypted ? 0x0100 : 0)));
        word.Put32(0x4C, ccpText);
        TBytes clx;
        for (const std::string& g : grpprls) {
            const size_t base = clx.b.size();
            clx.b.push_back(1);
            clx.Put16(base + 1, static_cast<uint16_t>(g.size()));
            clx.Put(base + 3, g);
        }
        const size_t n = pieces.size();
        const size_t head = clx.b.size();
        clx.b.push_back(2);
        clx.Put32(head + 1, static_cast<uint32_t>(4 * (n + 1) + 8 * n));
        size_t at = head + 5;
        for (size_t i = 0; i < n; ++i) clx.Put32(at + 4 * i, pieces[i].cpStart);
        if (n) clx.Put32(at + 4 * n, pieces[n - 1].cpEnd);
        for (size_t i = 0; i < cps.size() && i <= n; ++i) clx.Put32(at + 4 * i, cps[i]);
        at += 4 * (n + 1);
        for (size_t i = 0; i < n; ++i) {
            clx.Put32(at + 8 * i + 2, pieces[i].fc);
            clx.Put16(at + 8 * i + 6, pieces[i].prm);
        }
        if (!charGrpprl.empty()) {
            const uint32_t textEnd = static_cast<uint32_t>(word.b.size());
            const uint32_t page = (textEnd + 511) / 512;
            const size_t p = size_t(page) * 512;
            word.Grow(p + 512);
            word.Put32(p, 0x600);
            word.Put32(p + 4, textEnd);
            word.b[p + 8] = static_cast<char>(0x80);  // the run's block at 0x100
            word.b[p + 0x100] = static_cast<char>(charGrpprl.size());
            word.Put(p + 0x101, charGrpprl);
            word.b[p + 511] = static_cast<char>(crun);
            const size_t bin = table.b.size();
            table.Put32(bin, 0x600);
            table.Put32(bin + 4, textEnd);
            table.Put32(bin + 8, page);
            word.Put32(0xFA, static_cast<uint32_t>(bin));
            word.Put32(0xFE, 12);
        }
        if (!charRuns.empty()) {
            const uint32_t page = static_cast<uint32_t>((word.b.size() + 511) / 512);
            const size_t p = size_t(page) * 512;
            word.Grow(p + 512);
            const size_t n = charRuns.size();
            word.Put32(p, 0x600);
            size_t block = 0x100;
            for (size_t i = 0; i < n; ++i) {
                word.Put32(p + 4 * (i + 1), 0x600 + charRuns[i].first);
                const std::string& g = charRuns[i].second;
                if (g.empty()) continue;  // offset 0: no properties
                word.b[p + 4 * (n + 1) + i] = static_cast<char>(block / 2);
                word.b[p + block] = static_cast<char>(g.size());
                word.Put(p + block + 1, g);
                block += (1 + g.size() + 1) & ~size_t(1);
            }
            word.b[p + 511] = static_cast<char>(n);
            const size_t bin = table.b.size();
            table.Put32(bin, 0x600);
            table.Put32(bin + 4, 0x600 + charRuns.back().first);
            table.Put32(bin + 8, page);
            word.Put32(0xFA, static_cast<uint32_t>(bin));
            word.Put32(0xFE, 12);
        }
        if (!parRuns.empty()) {
            // One PAPX page: run boundaries, 13-byte BX entries, the blocks from 0x100 on (text as 8-bit from 0x600).
            const uint32_t page = static_cast<uint32_t>((word.b.size() + 511) / 512);
            const size_t p = size_t(page) * 512;
            word.Grow(p + 512);
            const size_t n = parRuns.size();
            uint32_t start = 0x600;
            size_t block = 0x100;
            word.Put32(p, start);
            for (size_t i = 0; i < n; ++i) {
                word.Put32(p + 4 * (i + 1), 0x600 + parRuns[i].first);
                const std::string& g = parRuns[i].second;
                const size_t cb = (2 + g.size() + 1 + 1) / 2;
                word.b[p + 4 * (n + 1) + 13 * i] = static_cast<char>(block / 2);
                word.b[p + block] = static_cast<char>(cb);
                word.Put(p + block + 1 + 2, g);  // the style number 0, then the modifiers
                block += (1 + 2 * cb + 1) & ~size_t(1);
            }
            word.b[p + 511] = static_cast<char>(n);
            const size_t bin = table.b.size();
            table.Put32(bin, 0x600);
            table.Put32(bin + 4, 0x600 + parRuns.back().first);
            table.Put32(bin + 8, page);
            word.Put32(0x102, static_cast<uint32_t>(bin));
            word.Put32(0x106, 12);
        }
        if (!sections.empty()) {
            std::string plc;
            TBytes t;
            t.Put32(0, 0);
            for (size_t i = 0; i < sections.size(); ++i) t.Put32(4 * (i + 1), sections[i].first);
            const size_t seds = 4 * (sections.size() + 1);
            t.Grow(seds + 12 * sections.size());
            for (size_t i = 0; i < sections.size(); ++i) {
                word.Grow((word.b.size() + 1) & ~size_t(1));
                const size_t at = word.b.size();
                word.Put16(at, static_cast<uint16_t>(sections[i].second.size()));
                word.Put(at + 2, sections[i].second);
                t.Put32(seds + 12 * i + 2, static_cast<uint32_t>(at));
            }
            const size_t where = table.b.size();
            table.Put(where, t.b);
            word.Put32(0xCA, static_cast<uint32_t>(where));
            word.Put32(0xCE, static_cast<uint32_t>(t.b.size()));
        }
        if (!bookmarks.empty()) {
            TBytes names, bkf, bkl;
            names.Put16(0, 0xFFFF);
            names.Put16(2, static_cast<uint16_t>(bookmarks.size()));
            names.Put16(4, 0);
            const size_t n = bookmarks.size();
            for (size_t i = 0; i < n; ++i) {
                const size_t at = names.b.size();
                names.Put16(at, static_cast<uint16_t>(bookmarks[i].name.size()));
                for (size_t k = 0; k < bookmarks[i].name.size(); ++k)
                    names.Put16(at + 2 + 2 * k, static_cast<uint8_t>(bookmarks[i].name[k]));
                bkf.Put32(4 * i, bookmarks[i].start);
                bkl.Put32(4 * i, bookmarks[i].end);
            }
            bkf.Put32(4 * n, ccpText);
            bkl.Put32(4 * n, ccpText);
            for (size_t i = 0; i < n; ++i) bkf.Put32(4 * (n + 1) + 4 * i, static_cast<uint32_t>(i));
            const std::pair<size_t, TBytes*> tables[] = {{0x142, &names}, {0x14A, &bkf}, {0x152, &bkl}};
            for (const auto& [fibAt, bytes] : tables) {
                const size_t where = table.b.size();
                table.Put(where, bytes->b);
                word.Put32(fibAt, static_cast<uint32_t>(where));
                word.Put32(fibAt + 4, static_cast<uint32_t>(bytes->b.size()));
            }
        }
        if (!lists.empty()) {
            // LSTF array, then each list's one LVL; the LFO table follows at once.
            TBytes lst;
            const size_t n = lists.size();
            lst.Put16(0, static_cast<uint16_t>(n));
            for (size_t i = 0; i < n; ++i) {
                lst.Put32(2 + 28 * i, static_cast<uint32_t>(100 + i));
                lst.Grow(2 + 28 * (i + 1));
                lst.b[2 + 28 * i + 26] = 1;  // fSimpleList
            }
            for (const TSimpleList& l : lists) {
                const size_t at = lst.b.size();
                lst.Grow(at + 28);
                lst.Put32(at, 1);
                lst.b[at + 4] = static_cast<char>(l.nfc);
                lst.Put16(at + 28, static_cast<uint16_t>(l.text.size()));
                for (size_t k = 0; k < l.text.size(); ++k) lst.Put16(at + 30 + 2 * k, l.text[k]);
            }
            TBytes lfo;
            lfo.Put32(0, static_cast<uint32_t>(n));
            for (size_t i = 0; i < n; ++i) lfo.Put32(4 + 16 * i, static_cast<uint32_t>(100 + i));
            lfo.Grow(4 + 16 * n + 4 * n);
            const size_t whereLst = table.b.size();
            table.Put(whereLst, lst.b);
            const size_t whereLfo = table.b.size();
            table.Put(whereLfo, lfo.b);
            word.Put32(0x2E2, static_cast<uint32_t>(whereLst));
            word.Put32(0x2E6, static_cast<uint32_t>(lst.b.size()));
            word.Put32(0x2EA, static_cast<uint32_t>(whereLfo));
            word.Put32(0x2EE, static_cast<uint32_t>(lfo.b.size()));
        }
        if (!styles.empty()) {
            TBytes t;
            t.Put16(0, 18);  // cbStshi
            t.Put16(2, static_cast<uint16_t>(styles.size()));
            t.Put16(4, 10);  // cbSTDBaseInFile
            t.Grow(20);
            for (const TStd& st : styles) {
                TBytes d;
                d.Put16(0, st.sti);
                d.Put16(2, static_cast<uint16_t>(st.sgc | st.istdBase << 4));
                d.Put16(4, static_cast<uint16_t>(st.blocks.size()));
                d.Grow(10);
                d.Put16(10, static_cast<uint16_t>(st.name.size()));
                for (size_t k = 0; k < st.name.size(); ++k) d.Put16(12 + 2 * k, static_cast<uint8_t>(st.name[k]));
                d.Grow(12 + 2 * st.name.size() + 2);
                for (const std::string& block : st.blocks) {
                    d.Grow((d.b.size() + 1) & ~size_t(1));
                    const size_t at = d.b.size();
                    d.Put16(at, static_cast<uint16_t>(block.size()));
                    d.Put(at + 2, block);
                }
                const size_t at = t.b.size();
                t.Put16(at, static_cast<uint16_t>(d.b.size()));
                t.Put(at + 2, d.b);
            }
            const size_t where = table.b.size();
            table.Put(where, t.b);
            word.Put32(0xA2, static_cast<uint32_t>(where));
            word.Put32(0xA6, static_cast<uint32_t>(t.b.size()));
        }
        if (!fields.empty()) {
            TBytes t;
            const size_t n = fields.size();
            for (size_t i = 0; i < n; ++i) t.Put32(4 * i, fields[i].cp);
            t.Put32(4 * n, ccpText);
            for (size_t i = 0; i < n; ++i) {
                t.b.push_back(static_cast<char>(fields[i].ch));
                t.b.push_back(static_cast<char>(fields[i].type));
            }
            const size_t where = table.b.size();
            table.Put(where, t.b);
            word.Put32(0x11A, static_cast<uint32_t>(where));
            word.Put32(0x11E, static_cast<uint32_t>(t.b.size()));
        }
        word.Put32(0x64, ccpTxbx);
        std::string boxes;
        if (!textBoxCps.empty()) {
            TBytes t;
            for (size_t i = 0; i < textBoxCps.size(); ++i) t.Put32(4 * i, textBoxCps[i]);
            t.Grow(4 * textBoxCps.size() + 22 * (textBoxCps.size() - 1));
            boxes = t.b;
        }
        for (const auto& [fibAt, bytes] : {std::pair<size_t, const std::string*>{0x1DA, &plcSpaMom}, {0x22A, &dggInfo},
                                           {0x25A, &boxes}}) {
            if (bytes->empty()) continue;
            const size_t where = table.b.size();
            table.Put(where, *bytes);
            word.Put32(fibAt, static_cast<uint32_t>(where));
            word.Put32(fibAt + 4, static_cast<uint32_t>(bytes->size()));
        }
        if (!assoc.empty()) {
            TBytes t;
            t.Put16(0, 0xFFFF);
            t.Put16(2, static_cast<uint16_t>(assoc.size()));
            t.Put16(4, 0);
            for (const std::wstring& a : assoc) {
                const size_t at = t.b.size();
                t.Put16(at, static_cast<uint16_t>(a.size()));
                for (size_t k = 0; k < a.size(); ++k) t.Put16(at + 2 + 2 * k, static_cast<uint16_t>(a[k]));
            }
            const size_t where = table.b.size();
            table.Put(where, t.b);
            word.Put32(0x19A, static_cast<uint32_t>(where));
            word.Put32(0x19E, static_cast<uint32_t>(t.b.size()));
        }
        const size_t fc = table.b.size();
        table.Put(fc, clx.b);
        word.Put32(0x1A2, static_cast<uint32_t>(fc));
        word.Put32(0x1A6, clxLcbOverride ? clxLcbOverride : static_cast<uint32_t>(clx.b.size()));
        table.Grow(16);
        std::vector<std::pair<std::wstring, std::string>> streams = {{L"WordDocument", word.b}, {L"1Table", table.b}};
        if (!data.b.empty()) streams.push_back({L"Data", data.b});
        streams.insert(streams.end(), extraStreams.begin(), extraStreams.end());
        return CompoundFile(streams);
    }
};

// A property-set stream of one section (the published layout): the code page, string and 32-bit properties.
inline std::string PropertySet(const uint8_t (&fmtid)[16], uint16_t codePage,
                               const std::vector<std::pair<uint32_t, std::string>>& strings,
                               const std::vector<std::pair<uint32_t, int32_t>>& numbers) {
    std::vector<std::pair<uint32_t, std::string>> props;  // id, the property's bytes (type first)
    TBytes cp;
    cp.Put32(0, 2);  // VT_I2
    cp.Put16(4, codePage);
    cp.Grow(8);
    props.push_back({1, cp.b});
    for (const auto& [id, text] : strings) {
        TBytes p;
        p.Put32(0, 30);  // VT_LPSTR
        p.Put32(4, static_cast<uint32_t>(text.size() + 1));
        p.Put(8, text);
        p.Grow((8 + text.size() + 1 + 3) & ~size_t(3));
        props.push_back({id, p.b});
    }
    for (const auto& [id, value] : numbers) {
        TBytes p;
        p.Put32(0, 3);  // VT_I4
        p.Put32(4, static_cast<uint32_t>(value));
        props.push_back({id, p.b});
    }
    TBytes section;
    size_t at = 8 + 8 * props.size();
    for (size_t i = 0; i < props.size(); ++i) {
        section.Put32(8 + 8 * i, props[i].first);
        section.Put32(12 + 8 * i, static_cast<uint32_t>(at));
        section.Put(at, props[i].second);
        at += props[i].second.size();
    }
    section.Put32(0, static_cast<uint32_t>(at));
    section.Put32(4, static_cast<uint32_t>(props.size()));
    TBytes set;
    set.Put16(0, 0xFFFE);
    set.Put32(4, 0x00020005);
    set.Put32(24, 1);
    set.Put(28, std::string(reinterpret_cast<const char*>(fmtid), 16));
    set.Put32(44, 48);
    set.Put(48, section.b);
    return set.b;
}

// An Office drawing record: version and instance, type, then the body.
inline std::string Record(uint16_t verInst, uint16_t type, const std::string& body) {
    TBytes r;
    r.Put16(0, verInst);
    r.Put16(2, type);
    r.Put32(4, static_cast<uint32_t>(body.size()));
    r.Put(8, body);
    return r.b;
}

// A PICF of the given mapping mode, goal size 1440 x 720 and scales, followed by body.
inline std::string Picf(uint16_t mm, uint16_t mx, uint16_t my, const std::string& body) {
    TBytes p;
    p.Grow(0x44);
    p.Put32(0, static_cast<uint32_t>(0x44 + body.size()));
    p.Put16(4, 0x44);
    p.Put16(6, mm);
    p.Put16(28, 1440);
    p.Put16(30, 720);
    p.Put16(32, mx);
    p.Put16(34, my);
    p.Put(0x44, body);
    return p.b;
}

// A blip store entry holding one blip record (header verInst/type, a 16-byte UID, then content).
inline std::string BseWithBlip(uint16_t blipVerInst, uint16_t blipType, const std::string& content) {
    TBytes blip;
    blip.Put16(0, blipVerInst);
    blip.Put16(2, blipType);
    blip.Put32(4, static_cast<uint32_t>(16 + content.size()));
    blip.Put(8 + 16, content);
    TBytes bse;
    bse.Put16(0, 0x0002);
    bse.Put16(2, 0xF007);
    bse.Put32(4, static_cast<uint32_t>(36 + blip.b.size()));
    bse.Grow(8 + 36);
    bse.Put(8 + 36, blip.b);
    return bse.b;
}

// A Word 6 file without a piece table: one 8-bit piece from fcMin (Word 95 writes some with its own magic).
inline std::string Word6(const std::string& text, uint32_t fcMin = 0x300, uint16_t ident = 0xA5DC,
                         uint16_t nFib = 0x0065) {
    TBytes word;
    word.Grow(fcMin);
    word.Put16(0, ident);
    word.Put16(2, nFib);
    word.Put32(0x18, fcMin);
    word.Put32(0x1C, fcMin + static_cast<uint32_t>(text.size()));
    word.Put32(0x34, static_cast<uint32_t>(text.size()));
    word.Put(fcMin, text);
    word.Grow(((word.b.size() + 511) / 512 + 1) * 512);
    return CompoundFile({{L"WordDocument", word.b}});
}

}  // namespace doccraft
