// The FIB fields the Word binary reader uses, one table with the offset of each in both file versions.
#pragma once
#include <cstdint>

enum TFibField : uint8_t {
    fibIdent, fibLid, fibFlags, fibEnvr, fibFcMin,
    fibCcpText, fibCcpFtn, fibCcpHdd, fibCcpAtn, fibCcpEdn, fibCcpTxbx, fibCcpHdrTxbx,
    fibStshf, fibPlcffndRef, fibPlcffndTxt, fibPlcfSed, fibPlcfHdd, fibPlcfBteChpx, fibPlcfBtePapx, fibSttbfFfn,
    fibPlcfFldMom, fibPlcfFldHdr, fibPlcfFldFtn, fibSttbfBkmk, fibPlcfBkf, fibPlcfBkl, fibDop, fibSttbfAssoc,
    fibClx, fibPlcSpaMom, fibPlcSpaHdr, fibPlcfendRef, fibPlcfendTxt, fibPlcfFldEdn, fibDggInfo,
    fibPlcftxbxTxt, fibPlcfFldTxbx, fibPlcfHdrtxbxTxt, fibPlcfFldHdrTxbx, fibPlfLst, fibPlfLfo,
    kFibFieldCount
};

// 0: the field does not exist in that version.
struct TFibOffsets {
    uint16_t word97;
    uint16_t word6;
};
extern const TFibOffsets kFibOffsets[kFibFieldCount];

constexpr uint16_t kWord97Ident = 0xA5EC;
constexpr uint16_t kWord6Ident = 0xA5DC;
constexpr uint16_t kWord95Ident = 0xA699;  // some Word 95 files (nFib 104): the Word 6 layout
constexpr int kFibHeadSize = 1536;

// The FIB as read: version and the values of the table; the head is never read again after this.
struct TFib {
    bool word97 = false;
    bool complex = false, encrypted = false, table1 = false;
    bool mac = false;  // Word 6 written on a Macintosh (envr 1): 8-bit text in a Macintosh character set
    uint16_t lid = 0;
    uint32_t fcMin = 0;
    // Only the fields of the table; an (fc, lcb) field keeps fc here and lcb in Lcb.
    uint32_t Value[kFibFieldCount] = {};
    uint32_t Lcb[kFibFieldCount] = {};
};

// Fills the FIB from the first 1536 bytes of "WordDocument".
void ReadFib(const uint8_t* head, TFib& fib);
// The value of the file's version.
template <class T>
T PickByVersion(const TFib& fib, T word6, T word97) {
    return fib.word97 ? word97 : word6;
}
