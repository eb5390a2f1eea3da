// Office drawing records built in memory and written in one pass, Word's packed DTTM dates and the page-number
// format mapping, shared by the Word binary reader and writer.
#pragma once
#include <cstdint>

#include "foundation/numbers/DateTime.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"

// A record: its children are the list's items (owned), in order; data holds its own bytes.
class TEscherRecord : public TList {
public:
    TEscherRecord(uint16_t verInst, uint16_t recType);
    ~TEscherRecord() override;
    TEscherRecord(const TEscherRecord&) = delete;
    TEscherRecord& operator=(const TEscherRecord&) = delete;

    TEscherRecord* AddChild(uint16_t verInst, uint16_t recType);
    // Appends a 6-byte property entry; the record becomes version 3 with its instance raised by one.
    void AddProperty(uint16_t id, uint32_t value);
    // 8 + the data + the total sizes of all children.
    uint64_t GetTotalSize() const;
    // Sets recLen, then appends the 8-byte header, the data and each child.
    void WriteTo(TMemory& out);

    // The header fields, in the file's order.
    uint16_t verInst;
    uint16_t recType;
    uint32_t recLen = 0;
    TMemory data;
};

// 0 gives 0; a date that cannot be encoded contributes 0; a sum below 1 gives the current date and time.
TDateTime DttmToDateTime(uint32_t dttm);
// Seconds are dropped; the day-of-week bits stay 0; 0 gives 0.
uint32_t DateTimeToDttm(TDateTime t);
// Word's nfc and the model's page-number formats: 1 <-> 4, 2 <-> 3, anything else 0.
int32_t NfcToPageNumberFormat(int32_t nfc);
uint8_t PageNumberFormatToNfc(uint8_t format);
