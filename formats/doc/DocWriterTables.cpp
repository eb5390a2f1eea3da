// The writer's document-wide tables: fonts, styles, sections, pieces, bookmarks, fields, the document
// properties and the associated strings.
#include <algorithm>
#include <cstring>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/fields/NumberFormats.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocSave.h"
#include "formats/doc/DocWriterInternal.h"
#include "formats/doc/EscherRecord.h"
#include "foundation/strings/CodePages.h"
#include "foundation/List.h"

namespace {

void Append(std::vector<uint8_t>& to, const TBytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

void AppendWide(TBytes& out, const std::wstring& s, size_t limit) {
    const size_t n = std::min(s.size(), limit);
    PutWord(out, static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) PutWord(out, static_cast<uint16_t>(s[i]));
}

TWordWriter* gFontWriter = nullptr;  // the write whose numbers EncodeCharProps asks for

int32_t FileFontNumber(int32_t font) {
    if (!gFontWriter || font < 0 || font >= static_cast<int32_t>(gFontWriter->FontNumbers.size())) return 0;
    const int32_t n = gFontWriter->FontNumbers[static_cast<size_t>(font)];
    return n < 0 ? 0 : n;
}

// The temporary character styles every file carries: istd, built-in id, name.
struct TTempStyle {
    int istd;
    int id;
    const wchar_t* name;
};
const TTempStyle kTempStyles[] = {
    {10, 65, L"Default Paragraph Font"},
    {11, 38, L"Footnote Reference"},
    {12, 42, L"Endnote Reference"},
};

}  // namespace

int32_t WriterFontNumber(int32_t font) {
    return FileFontNumber(font);
}

// The model's names are in the ANSI code page, as the system's narrow calls read font names.
std::wstring ModelNameToWide(const std::string& name) {
    return CodePageToWide(name, kNoCodePage);
}

// ---------------------------------------------------------------- fonts

void TWordWriter::AssignFontNumbers() {
    TFontManager& fm = FontManager();
    const int32_t tnr = fm.GetFontIndex("Times New Roman", 0, false);
    const int32_t symbol = fm.GetFontIndex("Symbol", 2, false);
    FontNumbers.assign(static_cast<size_t>(fm.RegFontCount()), -1);
    FontOrder.clear();
    auto give = [&](int32_t font) {
        if (font < 0 || font >= fm.RegFontCount() || FontNumbers[static_cast<size_t>(font)] >= 0) return;
        FontNumbers[static_cast<size_t>(font)] = static_cast<int32_t>(FontOrder.size());
        FontOrder.push_back(font);
    };
    give(tnr);
    give(symbol);
    for (int32_t i = 0; i < fm.RegFontCount(); ++i)
        if (IsFontUsed(Ctx, i)) give(i);
    gFontWriter = this;
}

void TWordWriter::WriteFontTable() {
    const uint32_t at = TablePos();
    TBytes out;
    PutWord(out, static_cast<uint16_t>(FontOrder.size()));
    PutWord(out, 0);
    TFontManager& fm = FontManager();
    for (int32_t font : FontOrder) {
        const TRegFont& reg = fm.RegFontOf(font);
        const std::wstring name = reg.wideName.empty() ? ModelNameToWide(reg.name) : reg.wideName;
        PutByte(out, static_cast<uint8_t>(41 + 2 * name.size()));
        PutByte(out, 0);
        PutWord(out, 0);
        PutByte(out, static_cast<uint8_t>(reg.charset));
        PutByte(out, 0);
        out.insert(out.end(), 34, 0);  // panose and font signature
        for (wchar_t c : name) PutWord(out, static_cast<uint16_t>(c));
        PutWord(out, 0);
    }
    Append(Table, out);
    SetFibPair(fpSttbfFfn, at, static_cast<uint32_t>(out.size()));
}

// ---------------------------------------------------------------- styles

void TWordWriter::AssignStyleNumbers() {
    TStyleList& styles = Doc.GetStyles();
    StyleIstd.assign(static_cast<size_t>(styles.Count()), -1);
    int32_t next = 15, highest = 14;
    for (int i = 0; i < styles.Count(); ++i) {
        const int32_t id = styles.StyleAt(i)->BuiltInId;
        int32_t istd;
        if (id >= 0 && id <= 9) {
            istd = id;
            // A second style of the same built-in role takes a free number.
            for (int k = 0; k < i; ++k)
                if (StyleIstd[static_cast<size_t>(k)] == istd) istd = -1;
            if (istd < 0) istd = next++;
        } else {
            istd = next++;
        }
        StyleIstd[static_cast<size_t>(i)] = istd;
        highest = std::max(highest, istd);
    }
    Cstd = highest + 1;
}

namespace {

void PadEven(TBytes& out) {
    if (out.size() & 1) PutByte(out, 0);
}

// An STD: the base, the name and the UPXs.
TBytes BuildStd(int sti, int stk, int istdBase, int istdNext, const std::wstring& name, const TBytes* papx,
                int istd, const TBytes& chpx) {
    TBytes std;
    PutWord(std, static_cast<uint16_t>(sti));
    PutWord(std, static_cast<uint16_t>((stk & 0xF) | ((istdBase & 0xFFF) << 4)));
    PutWord(std, static_cast<uint16_t>((papx ? 2 : 1) | ((istdNext & 0xFFF) << 4)));
    PutWord(std, 0);  // bchUpe, filled below
    PutWord(std, 0);
    AppendWide(std, name, 0xFFFF);
    PutWord(std, 0);
    if (papx) {
        PadEven(std);
        PutWord(std, static_cast<uint16_t>(2 + papx->size()));
        PutWord(std, static_cast<uint16_t>(istd));
        std.insert(std.end(), papx->begin(), papx->end());
    }
    PadEven(std);
    PutWord(std, static_cast<uint16_t>(chpx.size()));
    std.insert(std.end(), chpx.begin(), chpx.end());
    PadEven(std);
    const uint16_t size = static_cast<uint16_t>(std.size());
    std[6] = static_cast<uint8_t>(size);
    std[7] = static_cast<uint8_t>(size >> 8);
    return std;
}

// Without a base, readers start from 10-point text in font 0, not from the model's defaults.
void StartFromReaderBase(TCharFormatRec& base) {
    base[cpFont] = -1;
    base[cpSize] = 20;
}

}  // namespace

void TWordWriter::WriteStyleSheet() {
    while (Table.size() % 512) Table.push_back(0);
    const uint32_t at = TablePos();
    TBytes out;
    PutWord(out, 20);
    PutWord(out, static_cast<uint16_t>(Cstd));
    PutWord(out, 10);
    PutWord(out, 1);
    PutWord(out, 105);
    PutWord(out, 15);
    PutWord(out, 3);
    out.insert(out.end(), 8, 0);  // three standard fonts and ftcBi
    TStyleList& styles = Doc.GetStyles();
    std::vector<TBytes> stds(static_cast<size_t>(Cstd));
    auto istdOf = [&](int index) {
        return index >= 0 && index < styles.Count() ? StyleIstd[static_cast<size_t>(index)] : 0x0FFF;
    };
    for (int i = 0; i < styles.Count(); ++i) {
        const TStyle& s = *styles.StyleAt(i);
        TCharFormatRec ownChar, baseChar;
        TParFormatRec ownPar, basePar;
        s.GetEffectiveFormats(&ownChar, &ownPar, efKeepLanguage);
        const TStyle* base = styles.StyleAt(s.Base);
        if (base && base != &s) {
            base->GetEffectiveFormats(&baseChar, &basePar, efKeepLanguage);
        } else {
            baseChar = DefaultCharFormat;
            for (int p = 0; p < kCharPropCount; ++p)
                if (Doc.DocDefaultCharFormat[p] != kUndefined) baseChar[p] = Doc.DocDefaultCharFormat[p];
            basePar = DefaultParFormat;
            StartFromReaderBase(baseChar);
        }
        for (int p = 0; p < kCharPropCount; ++p)
            if (ownChar[p] == baseChar[p]) ownChar[p] = kUndefined;
        ownChar[cpCharStyle] = kUndefined;
        for (int p = 0; p < kParPropCount; ++p)
            if (GetParProp(ownPar, p) == GetParProp(basePar, p)) SetParPropUndefined(ownPar, p);
        TBytes papx, chpx;
        // The style's tab stops replace all stops of its bases.
        ownPar.TabTable = s.ParFormat.TabTable;
        EncodeParagraph(ownPar, -1, papx);
        if (s.ParFormat.TabTable > 0 || base) {
            std::vector<int16_t> deleted;
            for (const TStyle* b = base; b && deleted.size() < 300; b = styles.StyleAt(b->Base)) {
                if (const TTabTable* tabs = TabManager().GetTable(b->ParFormat.TabTable))
                    for (int k = 0; k < tabs->Count(); ++k) {
                        const int16_t pos = static_cast<int16_t>(UnpackTabStop(tabs->IntAt(k)).position);
                        if (std::find(deleted.begin(), deleted.end(), pos) == deleted.end()) deleted.push_back(pos);
                    }
                if (b->Base == b->Index()) break;
            }
            std::vector<int32_t> added;
            if (const TTabTable* tabs = TabManager().GetTable(s.ParFormat.TabTable))
                for (int k = 0; k < tabs->Count() && s.ParFormat.TabTable > 0; ++k) added.push_back(tabs->IntAt(k));
            if (!deleted.empty() || !added.empty()) {
                PutSprm(papx, sprmPChgTabsPapx);
                EncodeTabChanges(papx, deleted, added);
            }
        }
        EncodeCharProps(ownChar, chpx, FileFontNumber);
        const int istd = StyleIstd[static_cast<size_t>(i)];
        const int sti = s.BuiltInId >= 0 && s.BuiltInId <= 90 ? (0x4000 | s.BuiltInId) : 0x0FFE;
        const std::wstring name = s.WideName();
        stds[static_cast<size_t>(istd)] =
            BuildStd(sti, 1, istdOf(s.Base == i ? -1 : s.Base), istdOf(s.Next < 0 ? i : s.Next), name, &papx, istd,
                     chpx);
    }
    // Paragraphs without a style refer to istd 0, Normal: a document without styles gets one holding the formats
    // its runs are written against. Without it LibreOffice keeps a list paragraph's numbering on every paragraph
    // that follows.
    if (stds[0].empty()) {
        TCharFormatRec ownChar = DefaultCharFormat, baseChar = DefaultCharFormat;
        StartFromReaderBase(baseChar);
        for (int p = 0; p < kCharPropCount; ++p)
            if (ownChar[p] == baseChar[p] || p == cpCharStyle) ownChar[p] = kUndefined;
        TBytes papx, chpx;
        EncodeCharProps(ownChar, chpx, FileFontNumber);
        stds[0] = BuildStd(0x4000 | bsNormal, 1, 0x0FFF, 0, L"Normal", &papx, 0, chpx);
    }
    for (const TTempStyle& t : kTempStyles) {
        TBytes chpx;
        stds[static_cast<size_t>(t.istd)] =
            BuildStd(0x4000 | t.id, 2, t.id == 65 ? 0x0FFF : 10, t.istd, t.name, nullptr, t.istd, chpx);
    }
    for (const TBytes& std : stds) {
        if (std.empty()) {
            PutWord(out, 0);
            continue;
        }
        PutWord(out, static_cast<uint16_t>(std.size()));
        out.insert(out.end(), std.begin(), std.end());
    }
    Append(Table, out);
    SetFibPair(fpStshf, at, static_cast<uint32_t>(out.size()));
}

// ---------------------------------------------------------------- sections

namespace {

uint8_t BreakCode(uint8_t kind) {
    switch (kind) {
        case sbContinuous: return 0;
        case sbNewPage: return 2;
        case sbEvenPage: return 3;
        default: return 4;
    }
}

void PutS(TBytes& out, uint16_t code, uint8_t form, int32_t v) {
    PutSprm(out, code);
    if (form == 1) PutByte(out, static_cast<uint8_t>(v));
    else PutWord(out, static_cast<uint16_t>(v));
}

}  // namespace

void TWordWriter::WriteSectionTable() {
    const uint32_t at = TablePos();
    std::vector<uint8_t> plc;
    auto put32 = [&](uint32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        plc.insert(plc.end(), b, b + 4);
    };
    put32(0);
    for (auto& s : Sections) put32(s.first);
    std::vector<uint32_t> sepx;
    for (size_t k = 0; k < Sections.size(); ++k) {
        TSection* s = Sections[k].second;
        if (!s) {
            sepx.push_back(0xFFFFFFFFu);
            continue;
        }
        const TPageParamsRec& pp = s->PageParams;
        TBytes out;
        if (pp.Orientation == 1) PutS(out, sprmSBOrientation, 1, 2);
        PutS(out, sprmSXaPage, 2, pp.PageWidth);
        PutS(out, sprmSYaPage, 2, pp.PageHeight);
        PutS(out, sprmSDxaLeft, 2, pp.LeftMargin);
        PutS(out, sprmSDxaRight, 2, pp.RightMargin);
        PutS(out, sprmSDyaTop, 2, pp.TopMargin);
        PutS(out, sprmSDyaBottom, 2, pp.BottomMargin);
        if (pp.HeaderDistance != 720) PutS(out, sprmSDyaHdrTop, 2, pp.HeaderDistance);
        if (pp.FooterDistance != 720) PutS(out, sprmSDyaHdrBottom, 2, pp.FooterDistance);
        if (pp.DifferentFirstPage) PutS(out, sprmSFTitlePage, 1, 1);
        if (pp.NoEndnotesHere) PutS(out, 0x3012, 1, 0);
        const int columns = EffectiveColumnCount(s->Format);
        if (columns > 1) PutS(out, sprmSCcolumns, 2, columns - 1);
        // The break kind is the one stored with the section before this one's first paragraph.
        const TSection* previous = s;
        if (s->FirstPar > 0)
            if (TSection* p = Doc.GetSectionOfPar(s->FirstPar - 1)) previous = p;
        const uint8_t bkc = BreakCode(previous->Format.BreakKind);
        if (bkc != 2) PutS(out, sprmSBkc, 1, bkc);
        if (columns > 1) {
            if (s->Format.EqualWidths != 1 && s->Format.EqualWidths != 0) PutS(out, sprmSFEvenlySpaced, 1, 0);
            if (s->Format.EqualWidths == 0) PutS(out, sprmSFEvenlySpaced, 1, 0);
            if (s->Format.Spacing != 720) PutS(out, sprmSDxaColumns, 2, s->Format.Spacing);
            for (int i = 0; i < columns; ++i) {
                const TColumnRec c = s->GetColumnBounds(i);
                PutSprm(out, sprmSDxaColWidth);
                PutByte(out, static_cast<uint8_t>(i));
                PutWord(out, static_cast<uint16_t>(c.Width));
                PutSprm(out, sprmSDxaColSpacing);
                PutByte(out, static_cast<uint8_t>(i));
                PutWord(out, static_cast<uint16_t>(i + 1 < columns ? c.Spacing : 0));
            }
            if (s->Format.LineBetween) PutS(out, sprmSLBetween, 1, 1);
        }
        PutS(out, sprmSNfcPgn, 1, PageNumberFormatToNfc(s->PageNumbering.Format));
        if (s->PageNumbering.Start >= 0) {
            PutS(out, sprmSFPgnRestart, 1, 1);
            PutS(out, sprmSPgnStart97, 2, s->PageNumbering.Start);
        }
        // Note numbering, always; line numbers when they are on.
        PutS(out, 0x303B, 1, s->FootnoteOptions.Position);           // sprmSFpc
        PutS(out, 0x5040, 2, s->FootnoteOptions.NumberFormat);       // sprmSNfcFtnRef
        PutS(out, 0x503F, 2, s->FootnoteOptions.StartNumber);        // sprmSNFtn
        PutS(out, 0x303C, 1, s->FootnoteOptions.Restart);            // sprmSRncFtn
        PutS(out, 0x5042, 2, s->EndnoteOptions.NumberFormat);        // sprmSNfcEdnRef
        PutS(out, 0x5041, 2, s->EndnoteOptions.StartNumber);         // sprmSNEdn
        PutS(out, 0x303E, 1, s->EndnoteOptions.Restart);             // sprmSRncEdn
        const TLineNumberingRec& lines = pp.LineNumbering;
        if (lines.Step > 0) {
            PutS(out, 0x5015, 2, lines.Step);        // sprmSNLnnMod
            PutS(out, 0x3013, 1, lines.Restart);     // sprmSLnc
            PutS(out, 0x9016, 2, lines.Distance);    // sprmSDxaLnn
            PutS(out, 0x501B, 2, lines.Start - 1);   // sprmSLnnMin
        }
        sepx.push_back(static_cast<uint32_t>(WordDoc.size()));
        PutWord(WordDoc, static_cast<uint16_t>(out.size()));
        Append(WordDoc, out);
    }
    for (uint32_t fc : sepx) {
        put32(0);  // fn and the low half of fcSepx follow as the SED's bytes
        plc.resize(plc.size() - 4);
        const uint8_t sed[12] = {0,
                                 0,
                                 static_cast<uint8_t>(fc),
                                 static_cast<uint8_t>(fc >> 8),
                                 static_cast<uint8_t>(fc >> 16),
                                 static_cast<uint8_t>(fc >> 24),
                                 0, 0, 0, 0, 0, 0};
        plc.insert(plc.end(), sed, sed + 12);
    }
    Append(Table, plc);
    SetFibPair(fpPlcfSed, at, static_cast<uint32_t>(plc.size()));
}

// ---------------------------------------------------------------- pieces, pages, bookmarks, fields

void TWordWriter::WritePieceTable() {
    const uint32_t at = TablePos();
    TBytes out;
    const uint32_t end = Cp(TextEndFc);
    PutByte(out, 2);
    PutLong(out, 12 * 2 - 8);
    PutLong(out, 0);
    PutLong(out, end);
    PutWord(out, 0);
    PutLong(out, Unicode ? kTextStart : (kTextStart * 2) | 0x40000000u);
    PutWord(out, 0);
    Append(Table, out);
    SetFibPair(fpClx, at, static_cast<uint32_t>(out.size()));
}

void TWordWriter::WritePropertyPages() {
    if (!Hdd.empty()) {
        TBytes hdd;
        for (uint32_t cp : Hdd) PutLong(hdd, cp);
        SetFibPair(fpPlcfHdd, TablePos(), static_cast<uint32_t>(hdd.size()));
        Append(Table, hdd);
    }
    Chpx.Finish();
    Papx.Finish();
    auto write = [&](const TFkpBuilder& pages, TFibPair pair, uint16_t countAt) {
        PadWordDoc();
        const uint32_t firstPage = static_cast<uint32_t>(WordDoc.size() / 512);
        WordDoc.insert(WordDoc.end(), pages.Pages().begin(), pages.Pages().end());
        const std::vector<uint8_t> bin = BuildBinTable(pages, firstPage);
        SetFibPair(pair, TablePos(), static_cast<uint32_t>(bin.size()));
        Table.insert(Table.end(), bin.begin(), bin.end());
        SetFibLong(countAt, static_cast<uint32_t>(pages.PageCount()));
    };
    write(Chpx, fpPlcfBteChpx, lwCpnBteChp);
    write(Papx, fpPlcfBtePapx, lwCpnBtePap);
    // The list-level cache: one fixed page.
    PadWordDoc();
    const uint32_t page = static_cast<uint32_t>(WordDoc.size() / 512);
    uint8_t lvc[512] = {};
    const uint32_t end = TextEndFc;
    std::memcpy(lvc, &kTextStart, 4);
    std::memcpy(lvc + 4, &end, 4);
    lvc[8] = 254;
    lvc[508] = 2;
    lvc[509] = lvc[510] = lvc[511] = 1;
    WordDoc.insert(WordDoc.end(), lvc, lvc + 512);
    TBytes bin;
    PutLong(bin, kTextStart);
    PutLong(bin, end);
    PutLong(bin, page);
    SetFibPair(fpPlcfBteLvc, TablePos(), static_cast<uint32_t>(bin.size()));
    Append(Table, bin);
    SetFibLong(lwCpnBteLvc, 1);
}

void TWordWriter::WriteBookmarkTables() {
    if (BookmarkNames.empty()) return;
    const uint32_t total = CcpText + CcpFtn + CcpHdd + CcpEdn;
    TBytes sttb;
    PutWord(sttb, 0xFFFF);
    PutWord(sttb, static_cast<uint16_t>(BookmarkNames.size()));
    PutWord(sttb, 0);
    for (const std::wstring& name : BookmarkNames) AppendWide(sttb, name, 255);
    SetFibPair(fpSttbfBkmk, TablePos(), static_cast<uint32_t>(sttb.size()));
    Append(Table, sttb);
    TBytes bkf;
    for (uint32_t cp : BookmarkStarts) PutLong(bkf, cp);
    PutLong(bkf, total);
    for (size_t i = 0; i < BookmarkStarts.size(); ++i) PutLong(bkf, BookmarkEndIndex[i]);
    SetFibPair(fpPlcfBkf, TablePos(), static_cast<uint32_t>(bkf.size()));
    Append(Table, bkf);
    TBytes bkl;
    for (uint32_t cp : BookmarkEnds) PutLong(bkl, cp);
    PutLong(bkl, total);
    SetFibPair(fpPlcfBkl, TablePos(), static_cast<uint32_t>(bkl.size()));
    Append(Table, bkl);
}

void TWordWriter::WriteFieldTables() {
    // Main story, headers, footnotes, endnotes.
    static const struct {
        int story;
        TFibPair pair;
    } kTables[] = {{0, fpPlcfFldMom}, {3, fpPlcfFldHdr}, {1, fpPlcfFldFtn}, {2, fpPlcfFldEdn}};
    const uint32_t ccp[4] = {CcpText, CcpFtn, CcpEdn, CcpHdd};
    for (const auto& t : kTables) {
        const TFieldRef& fields = Fields[t.story];
        if (fields.cps.empty()) continue;
        TBytes out;
        for (uint32_t cp : fields.cps) PutLong(out, cp);
        PutLong(out, ccp[t.story]);
        out.insert(out.end(), fields.flds.begin(), fields.flds.end());
        SetFibPair(t.pair, TablePos(), static_cast<uint32_t>(out.size()));
        Append(Table, out);
    }
}

void TWordWriter::WriteNoteTables() {
    static const TFibPair kPairs[2][2] = {{fpPlcffndRef, fpPlcffndTxt}, {fpPlcfendRef, fpPlcfendTxt}};
    for (int kind = 0; kind < 2; ++kind) {
        const TNoteRefs& n = Notes[kind];
        if (n.cps.empty()) continue;
        TBytes ref;
        for (uint32_t cp : n.cps) PutLong(ref, cp);
        PutLong(ref, CcpText + CcpFtn + CcpHdd + 1);
        for (uint16_t frd : n.frds) PutWord(ref, frd);
        SetFibPair(kPairs[kind][0], TablePos(), static_cast<uint32_t>(ref.size()));
        Append(Table, ref);
        TBytes txt;
        for (uint32_t cp : n.textCps) PutLong(txt, cp);
        SetFibPair(kPairs[kind][1], TablePos(), static_cast<uint32_t>(txt.size()));
        Append(Table, txt);
    }
}

// ---------------------------------------------------------------- lists

int32_t TWordWriter::ListFileNumber(int32_t handle) const {
    const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(handle));
    return list && list->Used ? list->ListNumber : 0;
}

void TWordWriter::WriteListTables() {
    std::vector<const TAutoList*> lists;
    for (int i = 0; i < Doc.AutoLists.Count(); ++i) {
        const auto* list = static_cast<const TAutoList*>(Doc.AutoLists[i]);
        if (list->Used && list->ListNumber > 0) lists.push_back(list);
    }
    if (lists.empty()) return;
    TBytes lst;
    PutWord(lst, static_cast<uint16_t>(lists.size()));
    for (const TAutoList* list : lists) {
        PutLong(lst, static_cast<uint32_t>(list->ListNumber) + 0xFFFFu);
        PutLong(lst, 0);
        for (int k = 0; k < 9; ++k) PutWord(lst, 0x0FFF);
        PutByte(lst, list->Simple ? 1 : 0);
        PutByte(lst, 0);
    }
    for (const TAutoList* list : lists) {
        for (int l = 0; l < list->UsedLevelCount(); ++l) {
            const TListLevel& level = list->Levels[l];
            TParFormatRec pf = level.ParFormat;
            SetParPropUndefined(pf, 17);
            TBytes papx, chpx;
            EncodeParProps(pf, papx, false, false);
            if (level.ParFormat.TabTable > 0)
                if (const TTabTable* tabs = TabManager().GetTable(level.ParFormat.TabTable)) {
                    const int n = std::min(tabs->Count(), 50);
                    PutSprm(papx, sprmPChgTabs);
                    PutByte(papx, static_cast<uint8_t>(2 + 3 * n));
                    PutByte(papx, 0);
                    PutByte(papx, static_cast<uint8_t>(n));
                    for (int k = 0; k < n; ++k) PutWord(papx, static_cast<uint16_t>(UnpackTabStop(tabs->IntAt(k)).position));
                    for (int k = 0; k < n; ++k) {
                        const TTabStop stop = UnpackTabStop(tabs->IntAt(k));
                        PutByte(papx, static_cast<uint8_t>((stop.kind & 7) | ((stop.leader & 7) << 3)));
                    }
                }
            TCharFormatRec cf = level.CharFormat;
            cf[cpCharStyle] = kUndefined;
            EncodeCharProps(cf, chpx, FileFontNumber);
            const auto bullet = BulletIndex.find({list, l});
            const bool picture = bullet != BulletIndex.end();
            PutSprm(chpx, 0x6887);  // sprmCPbiIBullet
            PutLong(chpx, picture ? bullet->second : 0);
            PutSprm(chpx, 0x4888);  // sprmCPbiGrf
            PutWord(chpx, picture ? 1 : 0);
            const std::string nums = BuildLevelNumbersText(level.LevelText);
            PutLong(lst, static_cast<uint32_t>(level.StartNumber));
            PutByte(lst, static_cast<uint8_t>(level.NumberFormat));
            PutByte(lst, static_cast<uint8_t>((level.Justification & 3) | (level.Legal ? 4 : 0) | (level.NoRestart ? 8 : 0)));
            for (int k = 0; k < 9; ++k) PutByte(lst, k < static_cast<int>(nums.size()) ? static_cast<uint8_t>(nums[static_cast<size_t>(k)]) : 0);
            PutByte(lst, level.Follow);
            PutLong(lst, 0);
            PutLong(lst, 0);
            PutByte(lst, static_cast<uint8_t>(std::min<size_t>(chpx.size(), 255)));
            PutByte(lst, static_cast<uint8_t>(std::min<size_t>(papx.size(), 255)));
            PutByte(lst, 0);
            PutByte(lst, 0);
            papx.resize(std::min<size_t>(papx.size(), 255));
            chpx.resize(std::min<size_t>(chpx.size(), 255));
            Append(lst, papx);
            Append(lst, chpx);
            AppendWide(lst, level.LevelText, 0xFFFF);
        }
    }
    SetFibPair(fpPlfLst, TablePos(), static_cast<uint32_t>(lst.size()));
    Append(Table, lst);
    TBytes lfo;
    PutLong(lfo, static_cast<uint32_t>(lists.size()));
    for (const TAutoList* list : lists) {
        PutLong(lfo, static_cast<uint32_t>(list->ListNumber) + 0xFFFFu);
        for (int k = 0; k < 12; ++k) PutByte(lfo, 0);
    }
    for (size_t i = 0; i < lists.size(); ++i) PutLong(lfo, 0xFFFFFFFFu);
    SetFibPair(fpPlfLfo, TablePos(), static_cast<uint32_t>(lfo.size()));
    Append(Table, lfo);
    TBytes names;
    PutWord(names, 0xFFFF);
    PutWord(names, static_cast<uint16_t>(lists.size()));
    PutWord(names, 0);
    for (size_t i = 0; i < lists.size(); ++i) PutWord(names, 0);
    SetFibPair(fpSttbListNames, TablePos(), static_cast<uint32_t>(names.size()));
    Append(Table, names);
}

// ---------------------------------------------------------------- DOP and associated strings

void TWordWriter::WriteDop() {
    uint8_t dop[500] = {};
    auto put16 = [&](int at, uint32_t v) {
        dop[at] = static_cast<uint8_t>(v);
        dop[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](int at, uint32_t v) {
        put16(at, v);
        put16(at + 2, v >> 16);
    };
    const TSection* first = Doc.Sections.Count() > 0 ? static_cast<TSection*>(Doc.Sections[0]) : nullptr;
    if (first) {
        dop[0] = static_cast<uint8_t>((first->PageParams.DifferentOddEven ? 1 : 0) |
                                      ((first->FootnoteOptions.Position & 3) << 5));
        dop[54] = static_cast<uint8_t>(first->EndnoteOptions.Position & 3);
        put16(492, static_cast<uint32_t>(first->FootnoteOptions.NumberFormat));
        put16(494, static_cast<uint32_t>(first->EndnoteOptions.NumberFormat));
        if (first->PageParams.MirrorMargins) dop[6] |= 0x20;
        put16(2, (first->FootnoteOptions.Restart & 3) | ((first->FootnoteOptions.StartNumber & 0x3FFF) << 2));
        put16(52, (first->EndnoteOptions.Restart & 3) | ((first->EndnoteOptions.StartNumber & 0x3FFF) << 2));
    }
    put16(10, static_cast<uint32_t>(Doc.DefaultTab > 0 ? Doc.DefaultTab : 720));
    const TAutoDocProps& a = Doc.DocProps.Auto;
    put32(20, DateTimeToDttm(a.Created));
    put32(24, DateTimeToDttm(a.Revised));
    put32(28, DateTimeToDttm(a.Printed));
    put32(38, static_cast<uint32_t>(a.Words));
    put32(42, static_cast<uint32_t>(a.Characters));
    put16(46, static_cast<uint32_t>(a.Pages));
    // The zoom the document keeps: percent in bits 3-11.
    put16(82, static_cast<uint32_t>((std::clamp(Doc.setZoom, 10, 500) & 0x1FF) << 3));
    put16(410, 0x0012);
    put32(426, static_cast<uint32_t>(a.CharactersWithSpaces));
    SetFibPair(fpDop, TablePos(), sizeof dop);
    Table.insert(Table.end(), dop, dop + sizeof dop);
}

void TWordWriter::WriteAssoc() {
    const TDocProps& p = Doc.DocProps;
    const std::wstring empty;
    const std::wstring* savedBy = p.Auto.LastSavedBy.empty() ? &p.Author : &p.Auto.LastSavedBy;
    const std::wstring* strings[18] = {&empty,      &empty, &p.Title, &p.Subject, &p.Keywords, &p.Comments,
                                       &p.Author,   savedBy,
                                       &empty,      &empty, &empty,   &empty,     &empty,      &empty,
                                       &empty,      &empty, &empty,   &empty};
    TBytes out;
    PutWord(out, 0xFFFF);
    PutWord(out, 18);
    PutWord(out, 0);
    for (const std::wstring* s : strings) AppendWide(out, *s, 256);
    SetFibPair(fpSttbfAssoc, TablePos(), static_cast<uint32_t>(out.size()));
    Append(Table, out);
}
