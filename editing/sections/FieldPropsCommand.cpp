// Field type and instruction changed as recorded steps, each followed by the update of the fields of that type
// in the field's range.
#include "editing/sections/FieldPropsCommand.h"

#include <string>

#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldIndex.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditRoutines.h"
#include "editing/OperationArgs.h"
#include "editing/undo/FieldRecords.h"
#include "foundation/List.h"

namespace {

struct TKeyword {
    int type;
    const char* keyword;
};

// The keywords of the type codes the engine writes instructions for. The field code's full keyword table takes
// this one's place once it exists.
const TKeyword kKeywords[] = {
    {3, "REF"},          {4, "XE"},          {5, "FTNREF"},       {8, "INDEX"},     {10, "STYLEREF"},
    {12, "SEQ"},         {13, "TOC"},        {14, "INFO"},        {15, "TITLE"},    {16, "SUBJECT"},
    {17, "AUTHOR"},      {18, "KEYWORDS"},   {19, "COMMENTS"},    {20, "LASTSAVEDBY"}, {21, "CREATEDATE"},
    {22, "SAVEDATE"},    {23, "PRINTDATE"},  {26, "NUMPAGES"},    {27, "NUMWORDS"}, {28, "NUMCHARS"},
    {29, "FILENAME"},    {30, "TEMPLATE"},   {31, "DATE"},        {32, "TIME"},     {33, "PAGE"},
    {37, "PAGEREF"},     {57, "SYMBOL"},     {65, "SECTION"},     {66, "SECTIONPAGES"}, {69, "FILESIZE"},
    {72, "NOTEREF"},     {88, "HYPERLINK"},  {95, "SHAPE"},
};

}  // namespace

const char* FieldTypeKeyword(int type) {
    for (const TKeyword& k : kKeywords)
        if (k.type == type) return k.keyword;
    return "?";
}

void SetFieldProps(TDoc& doc, const TList& fields, uint8_t type, const std::vector<std::wstring>& texts) {
    const std::string keyword = FieldTypeKeyword(type);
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
        void* const items[] = {nullptr, &range, &types};
        update(doc, MakeOperationArgs(items));
    }
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.CaretPos.LineIndex = 0;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}
