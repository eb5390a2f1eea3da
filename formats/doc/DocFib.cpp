// The FIB offsets of both Word binary versions and the reading of the head into TFib.
#include "formats/doc/DocFib.h"

#include "foundation/streams/ByteReader.h"

const TFibOffsets kFibOffsets[kFibFieldCount] = {
    {0x0000, 0x0000},  // wIdent
    {0x0006, 0x0006},  // lid
    {0x000A, 0x000A},  // flags: fComplex bit 2, fEncrypted bit 8, fWhichTblStm bit 9
    {0x0012, 0x0012},  // envr: 0 Windows, 1 Macintosh (one byte)
    {0x0018, 0x0018},  // fcMin
    {0x004C, 0x0034},  // ccpText
    {0x0050, 0x0038},  // ccpFtn
    {0x0054, 0x003C},  // ccpHdd
    {0x005C, 0x0044},  // ccpAtn
    {0x0060, 0x0048},  // ccpEdn
    {0x0064, 0x004C},  // ccpTxbx
    {0x0068, 0x0050},  // ccpHdrTxbx
    {0x00A2, 0x0060},  // Stshf
    {0x00AA, 0x0068},  // PlcffndRef
    {0x00B2, 0x0070},  // PlcffndTxt
    {0x00CA, 0x0088},  // PlcfSed
    {0x00F2, 0x00B0},  // PlcfHdd
    {0x00FA, 0x00B8},  // PlcfBteChpx
    {0x0102, 0x00C0},  // PlcfBtePapx
    {0x0112, 0x00D0},  // SttbfFfn
    {0x011A, 0x00D8},  // PlcfFldMom
    {0x0122, 0x00E0},  // PlcfFldHdr
    {0x012A, 0x00E8},  // PlcfFldFtn
    {0x0142, 0x0100},  // SttbfBkmk
    {0x014A, 0x0108},  // PlcfBkf
    {0x0152, 0x0110},  // PlcfBkl
    {0x0192, 0x0150},  // Dop
    {0x019A, 0x0158},  // SttbfAssoc
    {0x01A2, 0x0160},  // Clx
    {0x01DA, 0},       // PlcSpaMom
    {0x01E2, 0},       // PlcSpaHdr
    {0x020A, 0x01D2},  // PlcfendRef
    {0x0212, 0x01DA},  // PlcfendTxt
    {0x021A, 0x01E2},  // PlcfFldEdn
    {0x022A, 0},       // DggInfo
    {0x025A, 0x0222},  // PlcftxbxTxt
    {0x0262, 0x022A},  // PlcfFldTxbx
    {0x026A, 0x0232},  // PlcfHdrtxbxTxt
    {0x0272, 0x023A},  // PlcfFldHdrTxbx
    {0x02E2, 0},       // PlfLst
    {0x02EA, 0},       // PlfLfo
};

namespace {

bool IsPair(int field) {
    return field >= fibStshf;
}

}  // namespace

void ReadFib(const uint8_t* head, TFib& fib) {
    TByteReader c(head, kFibHeadSize);
    fib = TFib{};
    fib.word97 = c.U16At(0) == kWord97Ident;
    const uint16_t flags = c.U16At(kFibOffsets[fibFlags].word97);
    fib.complex = (flags & 0x0004) != 0;
    fib.encrypted = (flags & 0x0100) != 0;
    fib.table1 = fib.word97 && (flags & 0x0200) != 0;
    fib.lid = c.U16At(kFibOffsets[fibLid].word97);
    // Word 97 and later keep 8-bit text in code page 1252 whatever machine wrote it.
    fib.mac = !fib.word97 && c.U8At(kFibOffsets[fibEnvr].word97) == 1;
    fib.fcMin = c.U32At(kFibOffsets[fibFcMin].word97);
    for (int f = fibCcpText; f < kFibFieldCount; ++f) {
        const uint16_t at = PickByVersion(fib, kFibOffsets[f].word6, kFibOffsets[f].word97);
        if (at == 0) continue;
        fib.Value[f] = c.U32At(at);
        if (IsPair(f)) fib.Lcb[f] = c.U32At(at + 4u);
    }
}
