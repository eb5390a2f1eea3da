// The text-input table, the end position of a content record and the primitives' services.
#include "editing/EditPrimitives.h"

#include <array>

#include "editing/ContentRecord.h"

namespace {

// Built once: the typed or pasted control bytes that stand for special characters.
constexpr std::array<uint8_t, 256> BuildTextInputTable() {
    std::array<uint8_t, 256> table{};
    table[9] = 9;     // tab
    table[11] = 7;    // line break
    table[12] = 8;    // page break
    table[15] = 6;    // column break
    table[16] = 12;   // no-break hyphen
    table[31] = 15;   // optional hyphen
    table[160] = 11;  // no-break space
    table[150] = 14;  // en dash
    table[151] = 13;  // em dash
    return table;
}
constexpr std::array<uint8_t, 256> kTextInputTable = BuildTextInputTable();

TEditPrimitiveServices& Services() {
    static TEditPrimitiveServices services;
    return services;
}

}  // namespace

uint8_t TextInputCode(uint8_t byte) {
    return kTextInputTable[byte];
}

// Collapsed headings are not built yet, so a performed insertion ends where the record says.
void InsDelEndPos(const TInsDelOperation& record, TDocPosRec& pos) {
    if (record.Direction == idRemove)
        SetDocPos(record.EndPar, record.EndChar, pos);
    else
        SetDocPos(record.StartPar, record.StartChar, pos);
    pos.PageIndex = 0;
    pos.LineIndex = 0;
}

TEditPrimitiveServices SetEditPrimitiveServices(const TEditPrimitiveServices& services) {
    const TEditPrimitiveServices old = Services();
    Services() = services;
    return old;
}

const TEditPrimitiveServices& EditPrimitiveServices() {
    return Services();
}
