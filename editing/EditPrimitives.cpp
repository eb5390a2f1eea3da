// The text-input table, the end position of a content record and the primitives' services.
#include "editing/EditPrimitives.h"

#include <algorithm>
#include <array>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/FieldMarkEditing.h"
#include "editing/undo/ContentRecord.h"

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

}  // namespace

uint8_t TextInputCode(uint8_t byte) {
    return kTextInputTable[byte];
}

// An insertion ending under a collapsed heading leaves the caret at the end of the visible paragraph before the
// hidden span, where it can be seen.
void InsDelEndPos(const TInsDelOperation& record, TDocPosRec& pos) {
    if (record.Direction == idRemove) {
        SetDocPos(record.EndPar, record.EndChar, pos);
        int32_t first = -1, last = -1;
        const auto spanOfPar = Answers<TModelLayoutServices>().collapsedSpanOfPar;
        TDoc& doc = *record.Doc;
        if (spanOfPar && record.EndPar < doc.GetParCount() && spanOfPar(doc, record.EndPar, first, last) &&
            first > 0 && first >= record.StartPar)
            SetDocPos(first - 1, std::max(0, doc.GetPar(first - 1)->GetCharCount() - 1), pos);
    } else {
        SetDocPos(record.StartPar, record.StartChar, pos);
    }
    pos.PageIndex = 0;
    pos.LineIndex = 0;
}

namespace {

intptr_t DeleteTextRoutine(TDoc& doc, const TDeleteTextArgs& args) {
    if (!args.start || !args.end) return 0;
    doc.DeleteText(args.ranges, *args.start, *args.end, args.flags);
    return 0;
}

void FixNoteOrderOf(TDoc& doc) {
    doc.FixNoteOrder();
}

}  // namespace

void InstallEditPrimitives() {
    RegisterEditRoutine<TDeleteTextArgs, DeleteTextRoutine>();
    TFieldMarkServices marks = Answers<TFieldMarkServices>();
    marks.fixNoteOrder = FixNoteOrderOf;
    Install<TFieldMarkServices>(marks);
}
