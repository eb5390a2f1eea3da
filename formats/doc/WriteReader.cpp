// Windows Write 3.x documents: text from byte 128, paragraph and character property pages of 128 bytes, a font
// table and metafile pictures. Every page, entry, block and size is checked against the file; the read position
// only moves forward, so damaged files end early instead of looping.
#include "formats/doc/WriteReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/Constants.h"
#include "foundation/List.h"

namespace {

constexpr size_t kPage = 128;
constexpr int kMaxFods = 20;  // (128 - 4 - 1) / 6

struct TRun {
    bool paragraphs;
    uint32_t firstPage = 0;
    uint32_t page = 0;
    int entry = -1, count = 0;
    uint32_t end = 0;  // fcLim of the current entry
    int32_t lastBfprop = -2;
    bool exhausted = false, loaded = false;
    uint8_t props[76] = {};
};

class TWriteReader {
public:
    TWriteReader(TDocOpenContext& ctx, std::vector<uint8_t>& data) : Ctx(ctx), Doc(*ctx.Doc), Data(data) {}
    bool Read();

private:
    // A value past the end of the file reads as 0.
    uint16_t U16(size_t at) const { return TByteReader(Data.data(), Data.size()).U16At(at); }
    uint32_t U32(size_t at) const { return TByteReader(Data.data(), Data.size()).U32At(at); }
    void ReadFontTable();
    void NextRun(TRun& run);
    void ApplyPar();
    void ApplyChar();
    void EmitCharRun();
    void AppendCharFormat(bool onlyDifferences);
    void SkipSpecialParagraphs();
    void ReadPicture();
    void NewParagraph();

    TDocOpenContext& Ctx;
    TDoc& Doc;
    std::vector<uint8_t>& Data;
    std::vector<int32_t> Fonts;
    uint32_t FcMac = 0, Pos = kPage;
    uint32_t PnMac = 0;  // the page count; some writers leave it 0, and then the file's own count stands
    TRun ParRun{true}, CharRun{false};
    TParFormatRec ParFormat{};
    TCharFormatRec CharFormat{};
    TPar* Par = nullptr;
};

void TWriteReader::ReadFontTable() {
    const uint32_t pnFfntb = U16(28);
    if (pnFfntb >= PnMac) return;
    size_t at = static_cast<size_t>(pnFfntb) * kPage + 2;
    TFontManager& fm = FontManager();
    while (at + 2 <= Data.size() && Fonts.size() < 256) {
        const uint16_t cb = U16(at);
        if (cb == 0) break;
        if (cb == 0xFFFF) {
            // The table goes on at the start of the next page.
            const size_t next = (at / kPage + 1) * kPage;
            if (next <= at) break;
            at = next;
            continue;
        }
        if (at + 3 > Data.size()) break;
        std::string name;
        for (size_t k = at + 3; k < Data.size() && k < at + 2 + cb && name.size() < 32 && Data[k]; ++k)
            name.push_back(static_cast<char>(Data[k]));
        int32_t index = fm.IndexOfRegFont(name);
        if (index < 0) index = fm.GetFontIndex(name, kDefaultGdiCharset, true);
        Fonts.push_back(index);
        at += cb + 2u;
    }
}

// The next entry of a run list; past the pages (or the file) the run lasts to the end of the text.
void TWriteReader::NextRun(TRun& run) {
    const uint32_t previousEnd = run.end;
    for (;;) {
        if (run.exhausted) {
            run.end = FcMac;
            return;
        }
        ++run.entry;
        if (run.entry >= run.count) {
            run.page = run.loaded ? run.page + 1 : run.firstPage;
            run.loaded = true;
            const size_t at = static_cast<size_t>(run.page) * kPage;
            if (at + kPage > Data.size() || run.page >= PnMac) {
                run.exhausted = true;
                continue;
            }
            run.count = std::min<int>(Data[at + kPage - 1], kMaxFods);
            run.entry = 0;
            if (run.count == 0) {
                run.exhausted = true;
                continue;
            }
        }
        const size_t page = static_cast<size_t>(run.page) * kPage;
        const size_t fod = page + 4 + 6 * static_cast<size_t>(run.entry);
        run.end = std::min(U32(fod), FcMac);
        const uint16_t bfprop = U16(fod + 4);
        // A run that ends where the text already is gives nothing: it is passed over.
        if (run.end <= previousEnd && run.end < FcMac) continue;
        if (bfprop == run.lastBfprop) return;
        run.lastBfprop = bfprop;
        const size_t size = run.paragraphs ? 76 : 6;
        std::memset(run.props, 0, sizeof run.props);
        if (run.paragraphs) {
            run.props[0] = 61;
            run.props[2] = 30;
            run.props[10] = 240 & 0xFF;
            run.props[11] = 0;
        } else {
            run.props[0] = 1;
            run.props[2] = 24;
        }
        if (bfprop != 0xFFFF && bfprop + 4u < kPage) {
            const size_t block = page + 4 + bfprop;
            const size_t cch = Data[block];
            // The block stays inside its page.
            const size_t n = std::min({cch, size, kPage - 5 - bfprop});
            std::memcpy(run.props, &Data[block + 1], n);
        }
        if (run.paragraphs)
            ApplyPar();
        else
            ApplyChar();
        return;
    }
}

void TWriteReader::ApplyPar() {
    const uint8_t* p = ParRun.props;
    TByteReader props(p, sizeof ParRun.props);
    auto s16 = [&](int at) { return static_cast<int16_t>(props.U16At(static_cast<size_t>(at))); };
    ParFormat = DefaultParFormat;
    if (ParRun.lastBfprop == 0xFFFF) return;
    ParFormat.Alignment = static_cast<int8_t>(p[1] & 3);
    ParFormat.RightIndent = s16(4);
    ParFormat.LeftIndent = s16(6);
    ParFormat.FirstIndent = s16(8);
    ParFormat.LineSpacing = s16(10);
    if (s16(22) != 0) {
        TList stops;
        for (int k = 0; k < 14; ++k) {
            const int16_t pos = s16(22 + 4 * k);
            if (pos == 0) break;
            AddTabStop(stops, PackTabStop(pos, (p[24 + 4 * k] & 7) ? tkDecimal : tkLeft, 0));
        }
        SortTabStops(stops);
        ParFormat.TabTable = static_cast<int16_t>(TabManager().GetTableIndex(stops));
    }
}

void TWriteReader::ApplyChar() {
    const uint8_t* p = CharRun.props;
    CharFormat = DefaultCharFormat;
    if (CharRun.lastBfprop == 0xFFFF) return;
    const size_t code = static_cast<size_t>((p[4] & 7) * 64 + (p[1] >> 2));
    if (code < Fonts.size()) CharFormat[cpFont] = Fonts[code];
    CharFormat[cpSize] = p[2];
    CharFormat[cpBold] = p[1] & 1;
    CharFormat[cpItalic] = (p[1] >> 1) & 1;
    CharFormat[cpUnderline] = p[3] & 1;
    const int8_t pos = static_cast<int8_t>(p[5]);
    CharFormat[cpVertPos] = pos > 0 ? 1 : pos < 0 ? 2 : 0;
}

void TWriteReader::AppendCharFormat(bool onlyDifferences) {
    for (int k = 0; k < kCharPropCount; ++k)
        if (!onlyDifferences || CharFormat[k] != DefaultCharFormat[k])
            Par->AppendCharProp(static_cast<uint8_t>(k), CharFormat[k]);
}

void TWriteReader::EmitCharRun() {
    if (Pos < CharRun.end || CharRun.end >= FcMac) return;
    while (Pos >= CharRun.end && CharRun.end < FcMac) NextRun(CharRun);
    AppendCharFormat(false);
}

void TWriteReader::ReadPicture() {
    const size_t at = Pos;
    if (at + 40 > Data.size()) return;
    const uint16_t mm = U16(at);
    if (mm == 0xE3 || mm == 0xE4) return;  // bitmaps and OLE objects are not read
    const uint32_t cbSize = U32(at + 32);
    if (cbSize == 0 || at + 40 + cbSize > Data.size() || at + 40 + cbSize > FcMac) return;
    auto* shape = new TShape(&Doc);
    if (!shape->Picture->AttachFile(std::string(), &Data[at + 40], static_cast<int32_t>(cbSize))) {
        delete shape;
        return;
    }
    shape->Picture->SetKind(pkMetafile);
    shape->Props->NaturalWidth = std::max<int32_t>(1, static_cast<int16_t>(U16(at + 10)));
    shape->Props->NaturalHeight = std::max<int32_t>(1, static_cast<int16_t>(U16(at + 12)));
    shape->Props->ScaleX = std::clamp<int32_t>(U16(at + 36) / 10, 1, 1000);
    shape->Props->ScaleY = std::clamp<int32_t>(U16(at + 38) / 10, 1, 1000);
    Doc.AddShape(shape);
    Par->AppendObjectChar(ckAnchoredObject, shape->Handle());
}

// Header and footer paragraphs are left out; picture paragraphs give their picture.
void TWriteReader::SkipSpecialParagraphs() {
    while (Pos < FcMac && (ParRun.props[16] & 0x16) != 0) {
        if (ParRun.props[16] & 0x10) ReadPicture();
        Pos = std::max(Pos, ParRun.end);
        if (Pos < FcMac) NextRun(ParRun);
        EmitCharRun();
    }
}

void TWriteReader::NewParagraph() {
    Par->Format = ParFormat;
    auto* par = new TPar(&Doc);
    Doc.AppendPar(par, stMain);
    Par = par;
    Ctx.CurPar = par;
}

bool TWriteReader::Read() {
    if (Data.size() < kPage) return false;
    // Text past the end of the file ends where the file does.
    FcMac = std::min<uint32_t>(U32(14), static_cast<uint32_t>(Data.size()));
    if (FcMac < kPage) FcMac = kPage;
    PnMac = U16(96) != 0 ? U16(96) : static_cast<uint32_t>(std::min<size_t>(Data.size() / kPage, 0xFFFF));
    ParRun.firstPage = U16(18);
    CharRun.firstPage = (U32(14) + 127) / 128;
    ReadFontTable();
    Par = Ctx.CurPar ? Ctx.CurPar : Doc.GetPar(Doc.GetParCount() - 1);
    Pos = kPage;
    NextRun(ParRun);
    NextRun(CharRun);
    ApplyPar();
    if (CharRun.lastBfprop == -2) CharFormat = DefaultCharFormat;
    SkipSpecialParagraphs();
    AppendCharFormat(true);
    while (Pos < FcMac) {
        const uint8_t c = Data[Pos];
        if (c == 9 || c == 12) {
            Par->AppendSpecialChar(c == 9 ? scTab : scPageBreak);
            ++Pos;
        } else if (c == 13) {
            Par->AppendParEnd();
            NewParagraph();
            // The line feed is passed over only when there is one.
            Pos += Pos + 1 < FcMac && Data[Pos + 1] == 10 ? 2 : 1;
            if (ParRun.end <= Pos && ParRun.end < FcMac) NextRun(ParRun);
            while (ParRun.end <= Pos && ParRun.end < FcMac) NextRun(ParRun);
            SkipSpecialParagraphs();
            AppendCharFormat(true);
        } else if (c >= 32) {
            const uint32_t limit = std::max(Pos + 1, std::min(CharRun.end, FcMac));
            int32_t n = PlainRunLength(&Data[Pos], static_cast<int32_t>(limit - Pos));
            n = std::max(n, 1);
            Par->AppendText(std::string_view(reinterpret_cast<const char*>(&Data[Pos]), static_cast<size_t>(n)));
            Pos += static_cast<uint32_t>(n);
        } else {
            ++Pos;
        }
        EmitCharRun();
    }
    Par->Format = ParFormat;
    return true;
}

}  // namespace

bool ReadWri(TDocOpenContext& ctx) {
    if (ctx.Doc->GetStateFlag(sfPropertiesOnly)) return true;
    std::vector<uint8_t> data;
    try {
        TLoadBufferRec& in = ctx.Input;
        for (;;) {
            if (in.End > in.Cur) data.insert(data.end(), in.Cur, in.End);
            in.Cur = in.End;
            if (in.AtEnd || data.size() >= static_cast<size_t>(std::max(in.InputSize, 0))) break;
            FillBuffer(ctx);
            if (in.End <= in.Cur) break;
        }
        TWriteReader reader(ctx, data);
        return reader.Read();
    } catch (const std::exception&) {
        return false;
    }
}

void InstallWriteReader() {
    RegisterDocReader(ffWrite, ReadWri);
}
