// Field type and instruction changed as recorded steps, each followed by the update of the fields of that type
// in the field's range.
#include "editing/sections/FieldPropsCommand.h"

#include <string>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/fields/FieldKeywords.h"
#include "editing/undo/FieldRecords.h"
#include "foundation/List.h"

void SetFieldProps(TDoc& doc, const TList& fields, uint8_t type, const std::vector<std::wstring>& texts) {
    const std::string keyword = FieldKeyword(type);
    for (int i = fields.Count() - 1; i >= 0; --i) {
        auto* field = static_cast<TField*>(fields[i]);
        if (!field || field->Kind != fkField || !doc.Fields.Contains(field)) continue;
        std::wstring instruction(keyword.begin(), keyword.end());
        if (static_cast<size_t>(i) < texts.size() && !texts[static_cast<size_t>(i)].empty())
            instruction += L" " + texts[static_cast<size_t>(i)];
        TDocRangeRec range;
        const bool placed = doc.GetFieldRange(field, range);
        auto* record = new TChangeFieldPropsOperation(&doc);
        record->Field = field;
        record->Type = type;
        record->Instruction = instruction;
        record->Execute();
        const TEditRoutine update = EditRoutine(eoUpdateFields);
        if (!update || !placed) continue;
        TFieldTypeSet types{type};
        update(doc, TUpdateFieldsArgs{.range = &range, .types = &types}.Wire());
        // The update moved the caret and a selection with the text it replaced: the next field's update, and
        // the step's end, start from there. No selection stays none.
        const TPostActions& moved = doc.GetPostActions();
        doc.CaretPos = moved.CaretPos;
        if (doc.Selection && !IsFragmentEmpty(doc.Selection)) doc.Selection->Assign(*moved.Selection);
    }
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.CaretPos.LineIndex = 0;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}
