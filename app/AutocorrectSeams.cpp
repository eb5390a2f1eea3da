// AutoCorrect plugged into the typing roads. The document window asks after the character went in, with the caret
// after it; the operation takes the place the character was typed at.
#include "app/AutocorrectSeams.h"

#include <windows.h>

#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "commands/CommandManager.h"
#include "commands/procedures/ProceduresHooks.h"

#include "commands/procedures/Procedures.h"
#include "dialogs/autocorrect/AutocorrectForm.h"
#include "dialogs/autocorrect/AutocorrectOptionsForm.h"
#include "dialogs/insert/InsertSymbolForm.h"
#include "docwindow/DocWindowServices.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/autocorrect/AutoCorrectDocument.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"

namespace {

uint32_t AutocorrectFlagsOption() {
    return Options().misc.autocorrectFlags;
}

bool AutoCorrectTypedAtCaret(TDoc& doc, uint8_t ch, const TDocPosRec& caret) {
    if (caret.CharIndex <= 0) return false;
    TDocPosRec typedAt = caret;
    --typedAt.CharIndex;
    const int32_t index = doc.UndoHistory().Index();
    TOperation* const newest = doc.UndoHistory().Newest();
    RunOperation(doc, TAutoCorrectTypedArgs{.ch = ch, .pos = &typedAt});
    return doc.UndoHistory().Index() != index || doc.UndoHistory().Newest() != newest;
}

// The pop-up asks; the correction it blinks is the newest step of the document the run works on.
uint8_t AskWithPopup(const std::wstring& description, const std::wstring& word, int32_t language) {
    TDoc* doc = ActiveDoc();
    return AskAutocorrect(description, word, language, false, [doc](bool undo) {
        if (!doc) return;
        if (undo) doc->Undo(true);
        else doc->Redo();
    });
}

uint8_t PollPopup() {
    return AskAutocorrect(L"", L"", 0, true, nullptr);
}

// The run over a document shows the special symbols (the spaces and marks its rules change) and keeps the main
// window busy: no interface refresh between its paragraphs and questions; one refresh when it ends, however it
// ends, with the symbols hidden again when the run showed them.
bool gRunShowedSymbols = false;

void BeginDocumentRun() {
    BeginAutocorrectQuestions();
    gRunShowedSymbols = !(Options().viewFlags & vfFormattingMarks);
    if (gRunShowedSymbols) CommandManager().ExecuteCommand(kCmdSpecialSymbols);
    if (TMainForm* main = MainForm()) main->SetRefreshBlocked(true);
}

void EndDocumentRun() {
    if (gRunShowedSymbols && (Options().viewFlags & vfFormattingMarks))
        CommandManager().ExecuteCommand(kCmdSpecialSymbols);
    gRunShowedSymbols = false;
    if (TMainForm* main = MainForm()) {
        main->SetRefreshBlocked(false);
        main->UpdateUI();
    }
    EndAutocorrectQuestions();
}

void RunAutoCorrectDocument(int32_t) {
    if (TDoc* doc = ActiveDoc()) AutoCorrectDocument(*doc);
}

// For the language of the text at the caret; the user's own language when that text has none.
void RunAutocorrectOptions(int32_t) {
    int32_t language = 0;
    if (TDoc* doc = ActiveDoc()) language = doc->GetLanguageAt(doc->CaretPos.ParIndex, doc->CaretPos.CharIndex);
    if ((language & 0x3FF) == 0 || language == 0x400) language = static_cast<int32_t>(GetUserDefaultLangID());
    ShowAutocorrectOptionsDialog(language, "");
}

}  // namespace

void InstallAutocorrectSeams() {
    SetCommandHook(kCmdAutoCorrect, RunAutoCorrectDocument);
    SetCommandHook(kCmdAutoCorrectOptions, RunAutocorrectOptions);
    Install<TAutocorrectQuestionServices>(
        {.ask = AskWithPopup, .begin = BeginDocumentRun, .end = EndDocumentRun, .poll = PollPopup});
    Install<TAutocorrectSymbolServices>({ChooseSymbol});
    TProcedureServices procedures = Answers<TProcedureServices>();
    procedures.autocorrectFlags = AutocorrectFlagsOption;
    Install<TProcedureServices>(procedures);
    TDocWindowServices window = Answers<TDocWindowServices>();
    window.autoCorrectTyped = AutoCorrectTypedAtCaret;
    Install<TDocWindowServices>(window);
}

void RemoveAutocorrectSeams() {
    if (CommandHook(kCmdAutoCorrect) == RunAutoCorrectDocument) SetCommandHook(kCmdAutoCorrect, nullptr);
    if (CommandHook(kCmdAutoCorrectOptions) == RunAutocorrectOptions) SetCommandHook(kCmdAutoCorrectOptions, nullptr);
    Install<TAutocorrectQuestionServices>({});
    Install<TAutocorrectSymbolServices>({});
    FreeAutocorrectQuestionForm();
    TDocWindowServices window = Answers<TDocWindowServices>();
    window.autoCorrectTyped = nullptr;
    Install<TDocWindowServices>(window);
    TProcedureServices procedures = Answers<TProcedureServices>();
    procedures.autocorrectFlags = nullptr;
    Install<TProcedureServices>(procedures);
}
