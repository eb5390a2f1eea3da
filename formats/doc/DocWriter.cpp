// The Word binary writer's entry: the order of the write, the FIB, and the compound file made through the
// system's structured storage. The file is built in memory and only then replaces the document's through a
// safe file, so a failed save leaves the original as it was.
#include "formats/doc/DocWriter.h"

#include <windows.h>
#include <objbase.h>
#include <propidl.h>

#include <cstring>
#include <stdexcept>

#include "document/Doc.h"
#include "formats/DocSave.h"
#include "formats/doc/DocWriterInternal.h"
#include "formats/doc/MemoryCompoundFile.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/SafeFileStream.h"

const TFibLayout kWriterFib = {
    0xA5EC, 0x00C1, 0x0409, 0x1200, 0x0065, 14, 22, 0x00A4, 2, 0x010C,
    {
        0x00A2,  // Stshf
        0x00AA,  // PlcffndRef
        0x00B2,  // PlcffndTxt
        0x00CA,  // PlcfSed
        0x00F2,  // PlcfHdd
        0x00FA,  // PlcfBteChpx
        0x0102,  // PlcfBtePapx
        0x0112,  // SttbfFfn
        0x011A,  // PlcfFldMom
        0x0122,  // PlcfFldHdr
        0x012A,  // PlcfFldFtn
        0x0142,  // SttbfBkmk
        0x014A,  // PlcfBkf
        0x0152,  // PlcfBkl
        0x0192,  // Dop
        0x019A,  // SttbfAssoc
        0x01A2,  // Clx
        0x01DA,  // PlcSpaMom
        0x01E2,  // PlcSpaHdr
        0x020A,  // PlcfendRef
        0x0212,  // PlcfendTxt
        0x021A,  // PlcfFldEdn
        0x022A,  // DggInfo
        0x02E2,  // PlfLst
        0x02EA,  // PlfLfo
        0x034A,  // PlcfBteLvc
        0x0372,  // SttbListNames
    },
};

// ---------------------------------------------------------------- the stream fault seam

namespace {

int gFaultStep = -1, gFaultAt = 0;
int gStepCounts[3] = {};

void Step(TDocStreamStep step, HRESULT hr) {
    const int n = ++gStepCounts[step];
    if (gFaultStep == step && gFaultAt == n) hr = STG_E_MEDIUMFULL;
    if (FAILED(hr)) throw std::runtime_error("structured storage call failed");
}

}  // namespace

void InjectDocStreamFault(TDocStreamStep step, int k) {
    gFaultStep = k > 0 ? step : -1;
    gFaultAt = k;
    for (int& c : gStepCounts) c = 0;
}

int DocStreamStepCount(TDocStreamStep step) {
    return gStepCounts[step];
}

// ---------------------------------------------------------------- the compound file

namespace {

template <class T>
struct TComRef {
    T* p = nullptr;
    ~TComRef() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
};

void WriteStream(IStorage* stg, const wchar_t* name, const std::vector<uint8_t>& bytes) {
    TComRef<IStream> s;
    Step(dssCreate, stg->CreateStream(name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &s.p));
    ULONG written = 0;
    HRESULT hr = bytes.empty() ? S_OK : s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    if (SUCCEEDED(hr) && written != bytes.size()) hr = STG_E_WRITEFAULT;
    Step(dssWrite, hr);
}

struct TProp {
    PROPID id;
    VARTYPE vt;
    std::string text;  // VT_LPSTR, UTF-8
    int32_t number;
};

// One property per call; a set the storage cannot make is left out.
void WritePropertySet(IStorage* stg, REFFMTID fmtid, const std::vector<TProp>& props) {
    TComRef<IPropertySetStorage> sets;
    if (FAILED(stg->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets.p))) || !sets.p) return;
    TComRef<IPropertyStorage> set;
    if (FAILED(sets->Create(fmtid, &fmtid, PROPSETFLAG_DEFAULT, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                            &set.p)))
        return;
    for (const TProp& prop : props) {
        PROPSPEC spec{};
        spec.ulKind = PRSPEC_PROPID;
        spec.propid = prop.id;
        PROPVARIANT v;
        PropVariantInit(&v);
        v.vt = prop.vt;
        if (prop.vt == VT_LPSTR) v.pszVal = const_cast<char*>(prop.text.c_str());
        else if (prop.vt == VT_I2) v.iVal = static_cast<SHORT>(prop.number);
        else v.lVal = prop.number;
        Step(dssWrite, set->WriteMultiple(1, &spec, &v, 2));
    }
    Step(dssCommit, set->Commit(STGC_DEFAULT));
}

std::string NarrowToUtf8(const std::wstring& w) {
    return WideToUtf8(w);
}

}  // namespace

TWordWriter::TWordWriter(TDocSaveContext& ctx) : Ctx(ctx), Doc(*ctx.Doc) {}

void TWordWriter::SetFibWord(uint16_t offset, uint16_t value) {
    std::memcpy(Fib + offset, &value, 2);
}

void TWordWriter::SetFibLong(uint16_t offset, uint32_t value) {
    std::memcpy(Fib + offset, &value, 4);
}

void TWordWriter::SetFibPair(TFibPair pair, uint32_t fc, uint32_t lcb) {
    SetFibLong(kWriterFib.pairOffset[pair], fc);
    SetFibLong(static_cast<uint16_t>(kWriterFib.pairOffset[pair] + 4), lcb);
}

void TWordWriter::PadWordDoc() {
    WordDoc.resize((WordDoc.size() + 511) / 512 * 512, 0);
}

// The streams in memory; the FIB last.
void TWordWriter::Write() {
    const TFibLayout& f = kWriterFib;
    SetFibWord(0, f.ident);
    SetFibWord(2, f.nFib);
    SetFibWord(6, f.lid);
    SetFibWord(fibFlagsAt, f.flags);  // fHasPic joins once a picture is written
    SetFibWord(12, f.nFibBack);
    SetFibWord(32, f.csw);
    SetFibWord(62, f.cslw);
    SetFibWord(152, f.cbRgFcLcb);
    // The pairs end at 154 + 8 × cbRgFcLcb; cswNew and nFibNew follow.
    const uint16_t newAt = static_cast<uint16_t>(154 + 8 * f.cbRgFcLcb);
    SetFibWord(newAt, f.cswNew);
    SetFibWord(static_cast<uint16_t>(newAt + 2), f.nFibNew);

    Doc.ReindexFields();
    AssignFontNumbers();
    AssignStyleNumbers();
    CollectPictureBullets();
    WriteStyleSheet();
    WriteText();
    WriteNoteTables();
    WriteBookmarkTables();
    WriteFieldTables();
    WriteListTables();
    WritePieceTable();
    WriteFontTable();
    WriteDop();
    WriteAssoc();
    if (HasPic) SetFibWord(fibFlagsAt, static_cast<uint16_t>(f.flags | kFibHasPic));
    SetFibLong(24, kTextStart);
    // A stream under 4,096 bytes would sit in the compound file's small-block store, where some readers do
    // not look for the main stream.
    if (WordDoc.size() < 4096) WordDoc.resize(4096, 0);
    SetFibLong(lwCbMac, static_cast<uint32_t>(WordDoc.size()));
    std::memcpy(WordDoc.data(), Fib, kTextStart);
}

namespace {

void WriteCompoundFile(TWordWriter& w, TMemoryCompoundFile& file) {
    TComRef<IStorage> stg;
    Step(dssCreate, file.Create(&stg.p));
    WriteStream(stg.p, L"WordDocument", w.WordDoc);
    WriteStream(stg.p, L"1Table", w.Table);
    if (w.DataUsed) WriteStream(stg.p, L"Data", w.Data);
    const TDocProps& dp = w.Doc.DocProps;
    const std::wstring& author = dp.Author;
    const std::wstring& savedBy = dp.Auto.LastSavedBy.empty() ? author : dp.Auto.LastSavedBy;
    std::vector<TProp> summary = {
        {1, VT_I2, {}, 65001},
        {2, VT_LPSTR, NarrowToUtf8(dp.Title), 0},
        {3, VT_LPSTR, NarrowToUtf8(dp.Subject), 0},
        {4, VT_LPSTR, NarrowToUtf8(author), 0},
        {5, VT_LPSTR, NarrowToUtf8(dp.Keywords), 0},
        {6, VT_LPSTR, NarrowToUtf8(dp.Comments), 0},
        {18, VT_LPSTR, "Velmoran Word Processor 4.1.2.0", 0},
        {8, VT_LPSTR, NarrowToUtf8(savedBy), 0},
    };
    if (!w.Doc.GetStateFlag(sfSavingSelection))
        summary.push_back({9, VT_LPSTR, std::to_string(dp.Auto.RevisionNumber), 0});
    summary.push_back({14, VT_I4, {}, dp.Auto.Pages});
    summary.push_back({15, VT_I4, {}, dp.Auto.Words});
    summary.push_back({16, VT_I4, {}, dp.Auto.Characters});
    WritePropertySet(stg.p, FMTID_SummaryInformation, summary);
    std::vector<TProp> docSummary = {
        {1, VT_I2, {}, 65001},
        {2, VT_LPSTR, NarrowToUtf8(dp.Category), 0},
        {6, VT_I4, {}, w.Doc.GetStoryLastPar(stMain) + 1},
        {14, VT_LPSTR, NarrowToUtf8(dp.Manager), 0},
    };
    if (!dp.Auto.Version.empty()) docSummary.push_back({29, VT_LPSTR, NarrowToUtf8(dp.Auto.Version), 0});
    docSummary.push_back({15, VT_LPSTR, NarrowToUtf8(dp.Company), 0});
    WritePropertySet(stg.p, FMTID_DocSummaryInformation, docSummary);
    Step(dssCommit, stg->Commit(STGC_DEFAULT));
}

// The compound file's bytes go to the target: a memory block, or the document's file through a safe file.
void DeliverFile(TDocSaveContext& ctx, const TMemoryCompoundFile& built) {
    const int32_t size = static_cast<int32_t>(built.Size());
    if (ctx.Options.Target == 1) {
        WriteBlock(ctx, built.Data(), size);
        return;
    }
    TSafeFileStream file(ctx.Doc->FileName);
    if (file.Write(built.Data(), size) != size) Abort();
    file.Commit();
    ctx.Output.BytesWritten = size;
}

}  // namespace

uint8_t WriteDoc(TDocSaveContext& ctx) {
    try {
        TWordWriter w(ctx);
        w.Write();
        // The streams' sum, with room for the storage's own sectors.
        TMemoryCompoundFile file(w.WordDoc.size() + w.Table.size() + w.Data.size() + 65536);
        WriteCompoundFile(w, file);
        DeliverFile(ctx, file);
    } catch (const std::exception&) {
        // The original file was not touched: the new one replaces it only once complete.
        if (ctx.Options.Target == 0) MsgBoxErrorFmt("Error writing file \"%s\".", ctx.Doc->FileName);
        return 2;
    }
    return 0;
}

void InstallDocWriter() {
    RegisterDocWriter(ffWord, WriteDoc);
}
