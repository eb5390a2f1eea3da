// The Word binary reader's entry: streams, the piece table, the bin tables with their property pages, and the
// property state every run of text is read with.
//
// The three streams are read whole into memory through ole32 and every structure is read through a bounded
// cursor: a table whose (fc, lcb) lies outside its stream is absent, a piece is cut to its stream, a property
// page beyond the stream or with counts that leave the page gives its run no properties.
#include "formats/doc/DocReader.h"

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/DocOpenInternal.h"
#include "formats/ImportHelpers.h"
#include "formats/doc/DocReaderInternal.h"
#include "formats/doc/DocSprms.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/FileNames.h"

namespace {

// Reads a whole stream; a stream larger than the 2 GB the frame accepts, or one that fails, gives false.
bool ReadWholeStream(IStream* stream, std::vector<uint8_t>& out) {
    out.clear();
    if (!stream) return false;
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return false;
    if (stat.cbSize.QuadPart >= 0x7FFFFFFFull) return false;
    LARGE_INTEGER zero{};
    if (FAILED(stream->Seek(zero, STREAM_SEEK_SET, nullptr))) return false;
    out.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    ULONG got = 0;
    if (!out.empty() && (FAILED(stream->Read(out.data(), static_cast<ULONG>(out.size()), &got)) || got != out.size()))
        return false;
    return true;
}

IStream* OpenStream(IStorage* storage, const wchar_t* name) {
    IStream* stream = nullptr;
    if (!storage || FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) return nullptr;
    return stream;
}

}  // namespace

TWordReader::TWordReader(TDocOpenContext& ctx) : Ctx(ctx), Doc(*ctx.Doc) {
    ReadFib(ctx.FibHead, Fib);
    ParRun.par = UndefinedParFormat;
    ParState.par = DefaultParFormat;
    CharRun.Clear();
    CharState.Clear();
    Char = DefaultCharFormat;
    StyleChar = DefaultCharFormat;
    InitBorderSet(Borders);
}

TWordReader::~TWordReader() {
    DiscardTextBoxes();
    if (TableStream) TableStream->Release();
    if (DataStream) DataStream->Release();
}

bool TWordReader::LoadStreams() {
    if (!ReadWholeStream(Ctx.WordStream, word_)) return false;
    if (Fib.word97) {
        TableStream = OpenStream(Ctx.Storage, Fib.table1 ? L"1Table" : L"0Table");
        if (!TableStream || !ReadWholeStream(TableStream, table_)) return false;
        DataStream = OpenStream(Ctx.Storage, L"Data");  // none: no inline pictures
        if (DataStream && !ReadWholeStream(DataStream, data_)) data_.clear();
    } else {
        table_ = word_;
        data_ = word_;
    }
    return true;
}

TByteReader TWordReader::Table(TFibField field) const {
    const uint64_t fc = Fib.Value[field], lcb = Fib.Lcb[field];
    if (lcb == 0 || fc + lcb > table_.size()) return TByteReader();
    return TByteReader(table_.data() + fc, static_cast<size_t>(lcb));
}

// The piece table of the Clx, or the single piece of a Word 6 file that is not complex. CPs must rise: a piece
// that goes back or overlaps ends the table; each piece is cut to the stream and to the stories.
bool TWordReader::ReadPieces() {
    Pieces.clear();
    uint64_t total = 0;
    for (int f : {fibCcpText, fibCcpFtn, fibCcpHdd, fibCcpAtn, fibCcpEdn, fibCcpTxbx, fibCcpHdrTxbx})
        total += Fib.Value[f];
    if (total > 0x7FFFFFFF) total = 0x7FFFFFFF;
    if (!Fib.word97 && !Fib.complex) {
        const uint64_t count = uint64_t(Fib.Value[fibCcpText]) + Fib.Value[fibCcpFtn] + Fib.Value[fibCcpHdd] +
                               Fib.Value[fibCcpEdn];
        const uint64_t room = Fib.fcMin < word_.size() ? word_.size() - Fib.fcMin : 0;
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, room));
        if (n > 0) Pieces.push_back({0, n, Fib.fcMin, true, 0});
        return true;
    }
    TByteReader clx = Table(fibClx);
    size_t at = 0;
    while (at < clx.Size() && clx.Ok()) {
        const uint8_t kind = clx.U8At(at);
        if (kind == 1) {
            at += 3u + clx.U16At(at + 1);
            continue;
        }
        if (kind != 2) break;
        const uint32_t length = clx.U32At(at + 1);
        const size_t start = at + 5;
        if (!clx.Ok() || length < 4 || length > clx.Size() - start) {
            // A table cut short keeps the pieces whose descriptors still lie in the Clx.
        }
        const uint64_t n = length >= 4 ? (uint64_t(length) - 4) / 12 : 0;
        uint32_t lastEnd = 0;
        for (uint64_t i = 0; i < n; ++i) {
            const size_t cpAt = start + static_cast<size_t>(i) * 4;
            const size_t pcdAt = start + static_cast<size_t>(n + 1) * 4 + static_cast<size_t>(i) * 8;
            if (!clx.Fits(pcdAt, 8) || !clx.Fits(cpAt, 8)) break;
            uint32_t cpStart = clx.U32At(cpAt), cpEnd = clx.U32At(cpAt + 4);
            if (cpStart < lastEnd || cpEnd <= cpStart) break;
            if (cpStart >= total) break;
            cpEnd = static_cast<uint32_t>(std::min<uint64_t>(cpEnd, total));
            uint32_t fc = clx.U32At(pcdAt + 2);
            const uint16_t prm = clx.U16At(pcdAt + 6);
            bool compressed = !Fib.word97;
            if (fc & 0x40000000u) {
                compressed = true;
                fc = (fc & ~0x40000000u) / 2;
            }
            const uint64_t perChar = compressed ? 1 : 2;
            if (fc >= word_.size()) break;
            const uint64_t room = (word_.size() - fc) / perChar;
            if (uint64_t(cpEnd) - cpStart > room) cpEnd = static_cast<uint32_t>(cpStart + room);
            if (cpEnd <= cpStart) break;
            Pieces.push_back({cpStart, cpEnd, fc, compressed, prm});
            lastEnd = cpEnd;
        }
        return !Pieces.empty() || n == 0;
    }
    return false;  // a Word 97 file always has a piece table
}

// The igrpprl-th clxtGrpprl block of the Clx, counting from 0; the search stops at the first other block.
static bool FindPieceGrpprl(const TByteReader& clxIn, uint16_t igrpprl, const uint8_t*& p, size_t& n) {
    TByteReader clx = clxIn;
    size_t at = 0;
    for (uint32_t index = 0; at < clx.Size(); ++index) {
        if (clx.U8At(at) != 1) return false;
        const uint16_t length = clx.U16At(at + 1);
        if (!clx.Ok() || !clx.Fits(at + 3, length)) return false;
        if (index == igrpprl) {
            p = clx.Data() + at + 3;
            n = length;
            return true;
        }
        at += 3u + length;
    }
    return false;
}

void TWordReader::ReadBinTable(TFibField field, TFkpCache& cache) {
    TByteReader t = Table(field);
    const size_t entry = Fib.word97 ? 8 : 6;
    const size_t n = t.Size() >= 4 ? (t.Size() - 4) / entry : 0;
    cache.offsets.resize(n + 1);
    cache.pages.resize(n);
    for (size_t i = 0; i <= n; ++i) cache.offsets[i] = t.U32At(i * 4);
    const size_t pagesAt = (n + 1) * 4;
    for (size_t i = 0; i < n; ++i)
        cache.pages[i] = Fib.word97 ? t.U32At(pagesAt + i * 4) : t.U16At(pagesAt + i * 2);
    if (n == 0) {
        cache.offsets.clear();
        cache.pages.clear();
    }
}

// Loads page pageIndex of the bin table (or, in sequential mode, that page number itself) and the run holding
// fc. The counts of a page are checked against the page: a run whose block leaves the page has no properties.
bool TWordReader::LoadFkpRun(TFkpCache& cache, size_t page, uint32_t fc, bool papx) {
    if (uint64_t(page) * 512 + 512 > word_.size()) return false;
    if (cache.loadedPage != static_cast<int64_t>(page)) {
        std::memcpy(cache.page, word_.data() + page * 512, 512);
        cache.loadedPage = static_cast<int64_t>(page);
    }
    TByteReader c(cache.page, 512);
    const uint8_t crun = cache.page[511];
    const size_t bx = papx ? (Fib.word97 ? 13 : 7) : 1;
    if (crun == 0 || (crun + 1u) * 4 + crun * bx > 511) return false;
    size_t run = crun;
    for (size_t i = 0; i < crun; ++i) {
        if (c.U32At(i * 4) <= fc && fc < c.U32At(i * 4 + 4)) {
            run = i;
            break;
        }
    }
    if (run == crun) return false;
    const uint32_t start = c.U32At(run * 4), end = c.U32At(run * 4 + 4);
    const int32_t block = cache.page[(crun + 1) * 4 + run * bx] * 2;
    if (start == cache.runStart && block == cache.runBlock && cache.runEnd == end) return false;
    cache.runStart = start;
    cache.runEnd = end;
    cache.runBlock = block;
    if (papx) {
        size_t dataAt = 0, length = 0;
        if (block > 0 && block < 511) {
            const uint8_t cb = cache.page[block];
            if (cb == 0 && Fib.word97) {
                dataAt = block + 2;
                length = 2u * cache.page[block + 1];
            } else {
                dataAt = block + 1;
                length = 2u * cb;
            }
        }
        if (length < 2 || dataAt + length > 511) {
            ParRun = TWordParState{};
            ParRun.par = UndefinedParFormat;
        } else {
            ApplyPapx(cache.page + dataAt, length, ParRun, false);
        }
    } else {
        if (block == 0 || block >= 511 || block + 1u + cache.page[block] > 511) {
            CharRun.Clear();
        } else {
            ApplyChpx(cache.page + block + 1, cache.page[block], CharRun);
        }
    }
    return true;
}

bool TWordReader::FindRun(TFkpCache& cache, uint32_t fc, bool papx) {
    if (fc >= cache.runStart && fc < cache.runEnd) return false;
    if (!cache.sequential) {
        const auto it = std::upper_bound(cache.offsets.begin() + (cache.offsets.empty() ? 0 : 1), cache.offsets.end(), fc);
        if (!cache.offsets.empty() && it != cache.offsets.end()) {
            const size_t i = static_cast<size_t>(it - cache.offsets.begin()) - 1;
            if (i < cache.pages.size() && LoadFkpRun(cache, cache.pages[i], fc, papx)) return true;
        }
        if (Fib.complex || Fib.word97 || cache.loadedPage < 0) return false;
        cache.sequential = true;
    }
    if (cache.loadedPage >= 0 && LoadFkpRun(cache, static_cast<size_t>(cache.loadedPage), fc, papx)) return true;
    return cache.loadedPage >= 0 && LoadFkpRun(cache, static_cast<size_t>(cache.loadedPage + 1), fc, papx);
}

bool TWordReader::FindParRun(uint32_t fc) {
    if (!FindRun(ParCache, fc, true)) return false;
    StyleChar = DefaultCharFormat;
    const int32_t style = GetParProp(ParRun.par, 15);
    TStyle* s = Doc.GetStyles().StyleAt(style == kUndefined ? 0 : style);
    if (s) s->GetEffectiveFormats(&StyleChar, nullptr, 0);
    StyleChar[cpVertPos] = 0;
    return true;
}

bool TWordReader::FindCharRun(uint32_t fc) {
    return FindRun(CharCache, fc, false);
}

// For each defined property from 22 down to 0: toggles take the style's value (128) or the inverse (129).
void TWordReader::ResolveCharProps(const TWordCharState& state, TCharFormatRec& format) {
    for (int prop = kCharPropCount - 1; prop >= 0; --prop) {
        const int32_t v = state.v[prop];
        if (v == kUndefined) continue;
        const bool toggle = IsCharToggleProp(prop);
        if (toggle && v == 128)
            format[prop] = StyleChar[prop];
        else if (toggle && v == 129)
            format[prop] = (format[prop] & 0x7F) ^ 1;
        else
            format[prop] = v;
    }
}

void TWordReader::ResetProps(int flags) {
    if (flags & 1) {
        ParState = ParRun;
        ParState.par = DefaultParFormat;
        OverlayParFormat(ParState.par, ParRun.par);
    }
    if (flags & 2) {
        Char = DefaultCharFormat;
        Char[cpSize] = 20;
        Char[cpLanguage] = LanguageIdFromPrimary(Fib.lid);
        for (int prop = 0; prop < kCharPropCount; ++prop)
            if (StyleChar[prop] != kUndefined) Char[prop] = StyleChar[prop];
        ResolveCharProps(CharRun, Char);
        for (int e = 0; e < kWordCharExtraCount; ++e) CharState.extra[e] = CharRun.extra[e];
    }
    if (PieceGrpprl && PieceGrpprlLen > 0) {
        PieceModifiers = true;
        if (flags & 1) ApplyGrpprl(PieceGrpprl, PieceGrpprlLen, 1, false);
        if (flags & 2) {
            TWordCharState fresh;
            fresh.Clear();
            TWordCharState saved = CharRun;
            const uint8_t* p = PieceGrpprl;
            size_t left = PieceGrpprlLen;
            while (left > 0) {
                const size_t n = SprmLength(p, left, Fib.word97);
                if (n == 0) break;
                ApplyCharSprm(p, n, fresh);
                p += n;
                left -= n;
            }
            ResolveCharProps(fresh, Char);
            for (int e = 0; e < kWordCharExtraCount; ++e)
                if (fresh.extra[e] != kUndefined) CharState.extra[e] = fresh.extra[e];
            CharRun = saved;
        }
        PieceModifiers = false;
    }
    if (flags & 2) ApplyEastAsianFont();
}

// Text hinted as East Asian takes its East Asian font; without one, a font of a Chinese or Japanese character
// set from the font list, unless the current font already has one.
void TWordReader::ApplyEastAsianFont() {
    if (CharState.extra[ceEastHint] != 1) return;
    const int32_t east = CharState.extra[ceEastFont];
    if (east != kUndefined && east >= 0) {
        Char[cpFont] = east;
        return;
    }
    auto eastAsian = [](int32_t charset) { return charset == 128 || charset == 134 || charset == 136; };
    TFontManager& fm = FontManager();
    if (Char[cpFont] != kUndefined && Char[cpFont] >= 0 && eastAsian(fm.RegFontCharset(Char[cpFont]))) return;
    for (int32_t font : Fonts)
        if (font >= 0 && eastAsian(fm.RegFontCharset(font))) {
            Char[cpFont] = font;
            return;
        }
}

bool TWordReader::Read() {
    if (!LoadStreams()) return false;
    ReadDocProperties();
    ReadSummaryInfo();
    if (Doc.GetStateFlag(sfPropertiesOnly)) return true;
    ReadFonts();
    ReadLists();
    ReadStyles();
    ReadBinTable(fibPlcfBtePapx, ParCache);
    ReadBinTable(fibPlcfBteChpx, CharCache);
    if (!ReadPieces()) return false;
    // Section descriptors: n + 1 CPs, then 12-byte SEDs whose fcSepx sits at offset 2.
    TByteReader sed = Table(fibPlcfSed);
    const size_t nSed = sed.Size() >= 4 ? (sed.Size() - 4) / 16 : 0;
    for (size_t i = 0; i <= nSed && nSed > 0; ++i) SedCps.push_back(sed.U32At(i * 4));
    for (size_t i = 0; i < nSed; ++i) SedFcs.push_back(sed.U32At((nSed + 1) * 4 + i * 12 + 2));
    Section = static_cast<TSection*>(Doc.Sections.Last());
    Par = Ctx.CurPar;
    PrepareEvents();
    const uint64_t ccpText = Fib.Value[fibCcpText], ccpFtn = Fib.Value[fibCcpFtn], ccpHdd = Fib.Value[fibCcpHdd];
    const uint64_t ccpAtn = Fib.Value[fibCcpAtn], ccpEdn = Fib.Value[fibCcpEdn];
    // Text boxes first (Word 97: only drawn objects lay them in), with tables off; their paragraphs wait aside.
    const uint64_t ccpTxbx = Fib.Value[fibCcpTxbx], ccpHdrTxbx = Fib.Value[fibCcpHdrTxbx];
    const uint64_t boxBase = ccpText + ccpFtn + ccpHdd + ccpAtn + ccpEdn;
    if (Fib.word97 && !Doc.GetStateFlag(sfReadOutsideMain) && Par) {
        TPar* mainFirst = Par;
        const TCharFormatRec mainChar = LastChar;
        TStateFlagScope noTables(Doc, sfReadNoTables, true);
        if (ccpTxbx > 0 && boxBase + ccpTxbx < 0x7FFFFFFF)
            ReadStory(5, static_cast<uint32_t>(boxBase), static_cast<uint32_t>(ccpTxbx));
        if (ccpHdrTxbx > 0 && boxBase + ccpTxbx + ccpHdrTxbx < 0x7FFFFFFF)
            ReadStory(6, static_cast<uint32_t>(boxBase + ccpTxbx), static_cast<uint32_t>(ccpHdrTxbx));
        // What no boundary collected goes with the boxes nothing anchors.
        std::vector<TPar*> rest;
        while (Doc.GetParCount() > mainFirst->Index + 1) rest.push_back(Doc.RemovePar(Doc.GetParCount() - 1));
        DiscardPars(rest);
        Par = mainFirst;
        Ctx.CurPar = mainFirst;
        LastChar = mainChar;
    }
    // Story lengths are summed in 64 bits; a story beyond what the pieces hold reads nothing.
    ReadStory(0, 0, static_cast<uint32_t>(std::min<uint64_t>(ccpText, 0x7FFFFFFF)));
    if (Section) ApplySectionProps(*Section, -1);
    // An empty last paragraph after a section break: the break becomes a paragraph end, one section fewer.
    const int32_t count = Doc.GetParCount();
    if (count > 1 && Par && Par->GetCharCount() == 0 && Par == Doc.GetPar(count - 1)) {
        TPar* before = Doc.GetPar(count - 2);
        const int32_t chars = before->GetCharCount();
        if (chars > 0 && before->GetCharClass(chars - 1) == 3 && Doc.Sections.Count() > 1) {
            before->Content.SetSize(before->Content.Length() - static_cast<int32_t>(sizeof(TFormatRec)));
            before->Classes.SetSize(chars - 1);
            before->AppendParEnd();
            before->Content.AppendMemory(Par->Content);  // records only
            before->ContentChanged();
            delete Doc.RemovePar(count - 1);
            Par = before;
            Ctx.CurPar = nullptr;
            auto* last = static_cast<TSection*>(Doc.Sections.Last());
            Doc.Sections.Remove(last);
            Doc.SectionIndex.Remove(last);
            delete last;
            Section = static_cast<TSection*>(Doc.Sections.Last());
            ApplySectionProps(*Section, -1);
        }
    }
    TPar* mainLast = Par;
    if (!Doc.GetStateFlag(sfReadOutsideMain)) {
        const uint64_t limit = 0x7FFFFFFF;
        if (ccpFtn > 0 && ccpText + ccpFtn < limit) ReadStory(1, static_cast<uint32_t>(ccpText), static_cast<uint32_t>(ccpFtn));
        const uint64_t ednBase = ccpText + ccpFtn + ccpHdd + ccpAtn;
        if (ccpEdn > 0 && ednBase + ccpEdn < limit) ReadStory(4, static_cast<uint32_t>(ednBase), static_cast<uint32_t>(ccpEdn));
        if (ccpHdd > 0 && ccpText + ccpFtn + ccpHdd < limit)
            ReadStory(2, static_cast<uint32_t>(ccpText + ccpFtn), static_cast<uint32_t>(ccpHdd));
    }
    Par = mainLast;
    Ctx.CurPar = mainLast;
    return true;
}

// One story: its pieces clipped to it, its own field table and paragraphs; notes and headers lose their final
// paragraph mark.
void TWordReader::ReadStory(int story, uint32_t base, uint32_t length) {
    static const uint8_t kModelStory[7] = {stMain, stFootnotes, stHeadersFooters, stMain, stEndnotes, stMain, stMain};
    static const TFibField kFieldTable[7] = {fibPlcfFldMom, fibPlcfFldFtn, fibPlcfFldHdr, fibPlcfFldMom,
                                             fibPlcfFldEdn, fibPlcfFldTxbx, fibPlcfFldHdrTxbx};
    Story = story;
    StoryBase = base;
    ModelStory = kModelStory[story];
    const uint32_t trim = story == 1 || story == 2 || story == 4 ? 1 : 0;
    if (length <= trim) return;
    StoryLimit = base + length - trim;
    FldCps.clear();
    FldTypes.clear();
    TByteReader fld = Table(kFieldTable[story]);
    const size_t nFld = fld.Size() >= 4 ? (fld.Size() - 4) / 6 : 0;
    for (size_t i = 0; i < nFld; ++i) {
        FldCps.push_back(fld.U32At(i * 4));
        FldTypes.push_back(fld.U8At((nFld + 1) * 4 + i * 2 + 1));
    }
    FieldLevels.clear();
    DroppedFieldDepth = 0;
    RowCells.clear();
    OpenBody = -1;
    OpenHeader = nullptr;
    if (story == 0) {
        StoryFirstPar = 0;
    } else {
        auto* first = new TPar(&Doc);
        first->Format = DefaultParFormat;
        Doc.AppendPar(first, static_cast<TStory>(ModelStory));
        Par = first;
        Ctx.CurPar = first;
        StoryFirstPar = first->Index;
        LastChar = DefaultCharFormat;
    }
    NextEvent = static_cast<size_t>(std::lower_bound(Events.begin(), Events.end(), base,
                                                     [](const TWordEvent& e, uint32_t cp) { return e.cp < cp; }) -
                                    Events.begin());
    ParCache.runStart = 1;
    ParCache.runEnd = 0;
    CharCache.runStart = 1;
    CharCache.runEnd = 0;
    for (const TWordPiece& piece : Pieces) {
        if (piece.cpEnd <= base) continue;
        if (piece.cpStart >= StoryLimit) break;
        PieceGrpprl = nullptr;
        PieceGrpprlLen = 0;
        if (piece.prm & 1) {
            FindPieceGrpprl(Table(fibClx), static_cast<uint16_t>(piece.prm >> 1), PieceGrpprl, PieceGrpprlLen);
        } else {
            PieceGrpprlLen = UnpackPrm(piece.prm, Fib.word97, PackedPrm);
            PieceGrpprl = PieceGrpprlLen ? PackedPrm : nullptr;
        }
        const uint32_t start = std::max(piece.cpStart, base), end = std::min(piece.cpEnd, StoryLimit);
        const uint32_t fc = piece.fc + (start - piece.cpStart) * (piece.compressed ? 1 : 2);
        ReadCharacters(start, fc, end - start, piece.compressed);
    }
    HandleCpEvents(StoryLimit);
    FinishStory();
}


bool ReadDoc(TDocOpenContext& ctx) {
    TFib fib;
    ReadFib(ctx.FibHead, fib);
    if (fib.encrypted) {
        MsgBoxInfoFmt("Document \"%s\" cannot be opened because Velmoran doesn't support MS Word encrypted documents.",
                      ctx.Options.FileName);
        ctx.Doc->SetStateFlag(sfErrorReported, true);  // the user has been told
        return false;
    }
    bool ok = false;
    {
        TWordReader reader(ctx);
        ok = reader.Read();
    }
    CloseOpenObjects(ctx);
    ReleaseWordStorage(ctx);
    if (ctx.Doc->GetStateFlag(sfReadOnly) && ctx.CopyMade) {
        DeleteFileW(WideFileName(ctx.CopyPath).c_str());
        ctx.CopyMade = false;
    } else if (ok) {
        ReopenReadPath(ctx);
    }
    return ok;
}

void InstallDocReader() {
    RegisterDocReader(ffWord, ReadDoc);
}
