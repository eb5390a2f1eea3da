// Marking index entries. The proposed entry is the selection when it lies in one paragraph, else the word at the
// caret, trimmed and escaped for the instruction.
#include "app/IndexDialogSeams.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/insert/IndexForm.h"
#include "dialogs/insert/XEForm.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "document/fields/FieldInstr.h"
#include "document/words/Words.h"
#include "editing/EditOperationArgs.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "layout/pagination/Pagination.h"

namespace {

// Turns the index commands into dialogs and document operations. Marking proposes text from the
// document, wraps it in an XE instruction, lets the dialog change that and runs the operation for
// one entry or for many. Building first settles which existing index is meant, if one is, then
// passes its instruction or the remembered one through the layout dialog. Cancelling a dialog runs
// no operation. The handlers are reached as command hooks, installed and removed by the last two
// functions.
std::wstring TrimSpaces(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// A selection of several ranges, or one that crosses paragraphs, leaves the text empty, so the
// word at the caret is used instead. A selection of spaces alone is not empty at that test and
// ends as an empty proposal after trimming.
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
    // The quotes delimit the entry, so the text is escaped before it goes between them: apple
    // gives XE "apple".
    std::wstring instruction = L"XE \"" + EscapeFieldText(text) + L"\"";
    const int answer = ShowMarkIndexEntryDialog(*doc, instruction, xdmMark);
    if (answer == kXEMark) {
        RunOperation(*doc, TMarkIndexEntryArgs{.instruction = &instruction});
    } else if (answer == kXEMarkAll) {
        // The count must be taken before the operation, since the message reports the difference:
        // 12 entries before and 17 after give 5.
        const int32_t before = BuildIndexEntryList(*doc).Count();
        const std::vector<std::wstring> texts{text}, instructions{instruction};
        RunOperation(*doc, TMarkIndexEntriesArgs{.texts = &texts, .instructions = &instructions});
        const int32_t added = BuildIndexEntryList(*doc).Count() - before;
        MsgBox(Format("New entries added: %d", {added}), mkInformation, mbOK);
    }
}

// Accepts INDEX in capitals after optional leading spaces, followed by a space or the end. " INDEX
// \c 2" passes and "INDEXES" does not. An instruction shorter than the word simply compares
// unequal.
bool IsIndexField(const TField* field) {
    if (field->Kind != fkField) return false;
    const size_t start = field->Instruction.find_first_not_of(L' ');
    return start != std::wstring::npos && field->Instruction.compare(start, 5, L"INDEX") == 0 &&
           (field->Instruction.size() == start + 5 || field->Instruction[start + 5] == L' ');
}

// Returns the indexes in document order, whatever their order in the field list, because the
// callers take the front as the first index and walk backwards from the end. A field whose range
// cannot be found is left out.
std::vector<TField*> DocumentIndexes(TDoc& doc) {
    std::vector<std::pair<TDocPosRec, TField*>> found;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* field = static_cast<TField*>(doc.Fields[i]);
        TDocRangeRec range{};
        if (IsIndexField(field) && doc.GetFieldRange(field, range)) found.emplace_back(range.StartPos, field);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return CompareDocPos(a.first, b.first) < 0; });
    std::vector<TField*> fields;
    for (const auto& [pos, field] : found) fields.push_back(field);
    return fields;
}

void PlaceCaretIn(TDoc& doc, const TField* field) {
    TDocRangeRec range{};
    if (doc.GetFieldRange(field, range))
        doc.MoveCaretTo(range.StartPos.ParIndex, range.StartPos.CharIndex, 0, cpfClearSelection);
}

// 5295 inserts an index or changes one the user points to; 5330 changes the document's first index.
void RunIndexCommand(int32_t id) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    std::wstring& remembered = Options().internal.indexInstr;
    // A copy, so that a cancelled dialog leaves the remembered instruction as it was.
    std::wstring instruction = remembered;
    const TField* modified = nullptr;
    const std::vector<TField*> indexes = DocumentIndexes(*doc);
    if (id == kCmdModifyIndex) {
        if (indexes.empty()) return;
        modified = indexes.front();
    } else {
        doc->CollectSelectionFields(kAnyFieldType);
        const TList& around = doc->GetSelectionFields().indexes;
        if (around.Count() > 0) modified = static_cast<const TField*>(around[0]);
        // Saved before the loop moves the selection from index to index, to be restored if none is
        // picked.
        const TDocPosRec caret = doc->CaretPos;
        // Asks from the last index to the first. "No" goes on to the one before, "Yes" ends the
        // loop through its condition, and an index already found at the selection skips the
        // questions altogether.
        for (auto it = indexes.rbegin(); it != indexes.rend() && !modified; ++it) {
            TDocRangeRec range{};
            if (!doc->GetFieldRange(*it, range)) continue;
            doc->Selection->SetSingleRange(range.StartPos.ParIndex, range.StartPos.CharIndex, range.EndPos.ParIndex,
                                           range.EndPos.CharIndex);
            doc->SelectionChanged();
            const int answer = MsgBox(
                "This document already contains an index.\r\rClick \"Yes\" to modify the selected index.\r\r"
                "Click \"No\" to create a new index.",
                mkConfirmation, mbYes | mbNo | mbCancel);
            if (answer == mrCancel) return;
            if (answer == mrYes) modified = *it;
        }
        if (!modified) doc->MoveCaretTo(caret.ParIndex, caret.CharIndex, 0, cpfClearSelection);
    }
    if (modified) {
        instruction = modified->Instruction;
        // The operation is given the instruction but not the field, so the caret has to stand at
        // the index before it runs.
        PlaceCaretIn(*doc, modified);
    }
    const TPar* par = doc->GetPar(doc->CaretPos.ParIndex);
    // Columns are refused when the caret's paragraph is in a table. This is read after the caret
    // has been moved, so it judges the place where the index goes.
    const bool columnsAllowed = !par || par->Format.InTable == 0;
    if (!ShowIndexDialog(instruction, columnsAllowed, doc)) return;
    // Only a new index changes the remembered layout; modifying one leaves the default for the
    // next insertion alone.
    if (!modified) remembered = instruction;
    RunOperation(*doc, TBuildIndexArgs{.instruction = &instruction});
}

}  // namespace

void InstallIndexDialogSeams() {
    SetCommandHook(kCmdIndex5295, RunIndexCommand);
    SetCommandHook(kCmdModifyIndex, RunIndexCommand);
    SetCommandHook(kCmdNewIndexEntry, RunMarkIndexEntryCommand);
    SetCommandHook(kCmdNewIndexEntryOnBoard, RunMarkIndexEntryCommand);
}

// A hook is cleared only while it still holds this file's handler, so one set by other code since
// then survives.
void RemoveIndexDialogSeams() {
    for (int32_t id : {kCmdNewIndexEntry, kCmdNewIndexEntryOnBoard})
        if (CommandHook(id) == RunMarkIndexEntryCommand) SetCommandHook(id, nullptr);
    for (int32_t id : {kCmdIndex5295, kCmdModifyIndex})
        if (CommandHook(id) == RunIndexCommand) SetCommandHook(id, nullptr);
}
