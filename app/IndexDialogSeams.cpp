// Marking index entries. The proposed entry is the selection when it lies in one paragraph, else the word at the
// caret, trimmed and escaped for the instruction.
#include "app/IndexDialogSeams.h"

#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/XEForm.h"
#include "document/Doc.h"
#include "document/fields/FieldInstr.h"
#include "document/words/Words.h"
#include "editing/EditOperationArgs.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"

namespace {

std::wstring TrimSpaces(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

std::wstring ProposedEntryText(TDoc& doc) {
    std::wstring text;
    if (doc.HasSelection() && doc.Selection->GetCount() == 1) {
        const TDocRangeRec range = *doc.Selection->GetRange(0);
        if (range.StartPos.ParIndex == range.EndPos.ParIndex) doc.GetRangeTextW(range, 0, text);
    }
    if (text.empty()) {
        TWordRec word{};
        doc.GetWordAt(doc.CaretPos, word);
        if (word.Length > 0) {
            TDocRangeRec range{};
            range.StartPos = word.Pos;
            range.EndPos = word.Pos;
            range.EndPos.CharIndex += word.Length;
            doc.GetRangeTextW(range, 0, text);
        }
    }
    return TrimSpaces(text);
}

void RunMarkIndexEntryCommand(int32_t) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    const std::wstring text = ProposedEntryText(*doc);
    std::wstring instruction = L"XE \"" + EscapeFieldText(text) + L"\"";
    const int answer = ShowMarkIndexEntryDialog(*doc, instruction, xdmMark);
    if (answer == kXEMark) {
        RunOperation(*doc, TMarkIndexEntryArgs{.instruction = &instruction});
    } else if (answer == kXEMarkAll) {
        const int32_t before = BuildIndexEntryList(*doc).Count();
        const std::vector<std::wstring> texts{text}, instructions{instruction};
        RunOperation(*doc, TMarkIndexEntriesArgs{.texts = &texts, .instructions = &instructions});
        const int32_t added = BuildIndexEntryList(*doc).Count() - before;
        MsgBox(Format("New entries added: %d", {added}), mkInformation, mbOK);
    }
}

}  // namespace

void InstallIndexDialogSeams() {
    SetCommandHook(kCmdNewIndexEntry, RunMarkIndexEntryCommand);
    SetCommandHook(kCmdNewIndexEntryOnBoard, RunMarkIndexEntryCommand);
}

void RemoveIndexDialogSeams() {
    for (int32_t id : {kCmdNewIndexEntry, kCmdNewIndexEntryOnBoard})
        if (CommandHook(id) == RunMarkIndexEntryCommand) SetCommandHook(id, nullptr);
}
