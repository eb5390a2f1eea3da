// Insert > Date and Time opens its dialog on the active document's typing language and inserts the chosen format
// as Insert Date does (a field or text, in the chosen case); Insert > Field inserts the chosen field, and the field
// menu's properties edit the field at the caret; Insert > Hyperlink and the link menu's Edit write or rewrite a
// hyperlink. Each is one undo step; Cancel changes nothing.
#include "app/InsertDialogSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/DateTimeForm.h"
#include "dialogs/insert/FieldForm.h"
#include "dialogs/insert/HyperlinkForm.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "editing/EditOperationArgs.h"
#include "foundation/List.h"
#include "foundation/strings/CodePages.h"
#include "foundation/CommandIds.h"
#include "foundation/numbers/DateTimeFormatInfo.h"

namespace {

void RunDateAndTimeCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    int32_t language = doc->GetCurrentLanguage();
    if (!ShowDateTimeDialog(language)) return;
    InsertDateTimeFormat(*doc, language, DateTimeFormats().GetLangInfo(language).lastUsed);
}

void RunInsertFieldCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    uint8_t type = kAnyFieldType;
    std::vector<std::wstring> instructions{std::wstring()};
    if (!ShowFieldDialog(*doc, type, instructions)) return;
    const std::string instruction = WideToCodePage(instructions.front(), DefaultCodePage());
    RunOperation(*doc, TInsertFieldCodeArgs{.type = type, .instruction = &instruction});
}

// Only a field of a kind the dialog offers is edited: another kind would be rewritten into one of the 25.
void RunEditFieldCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    const TDocPosRec at = doc->HasSelection() ? doc->Selection->GetRange(0)->StartPos : doc->CaretPos;
    doc->ReindexFields();
    TField* field = doc->GetFieldAt(at, nullptr, nullptr, kAnyFieldType, fkField);
    bool offered = false;
    for (const TFieldDialogEntry& entry : FieldDialogEntries) offered = offered || (field && entry.Type == field->Type);
    if (!offered) return;
    uint8_t type = field->Type;
    std::vector<std::wstring> instructions{field->Instruction};
    if (!ShowFieldDialog(*doc, type, instructions)) return;
    TList fields;
    fields.Add(field);
    RunOperation(*doc, TFieldPropertiesArgs{.fields = &fields, .type = type, .instructions = &instructions});
}

void RunHyperlinkCommand(int32_t id) {
    if (TDoc* doc = ActiveDoc()) ShowHyperlinkDialog(*doc, id);
}

}  // namespace

void InstallInsertDialogSeams() {
    SetCommandHook(kCmdInsertDateAndTime, RunDateAndTimeCommand);
    SetCommandHook(kCmdInsertField, RunInsertFieldCommand);
    SetCommandHook(kCmdModifyFieldProperties, RunEditFieldCommand);
    SetCommandHook(kCmdInsertHyperlink, RunHyperlinkCommand);
    SetCommandHook(kCmdEditHyperlink, RunHyperlinkCommand);
}

void RemoveInsertDialogSeams() {
    if (CommandHook(kCmdInsertDateAndTime) == RunDateAndTimeCommand) SetCommandHook(kCmdInsertDateAndTime, nullptr);
    if (CommandHook(kCmdInsertField) == RunInsertFieldCommand) SetCommandHook(kCmdInsertField, nullptr);
    if (CommandHook(kCmdModifyFieldProperties) == RunEditFieldCommand)
        SetCommandHook(kCmdModifyFieldProperties, nullptr);
    for (int32_t id : {kCmdInsertHyperlink, kCmdEditHyperlink})
        if (CommandHook(id) == RunHyperlinkCommand) SetCommandHook(id, nullptr);
}
