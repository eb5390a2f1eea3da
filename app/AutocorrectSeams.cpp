// AutoCorrect plugged into the typing roads. The document window asks after the character went in, with the caret
// after it; the operation takes the place the character was typed at.
#include "app/AutocorrectSeams.h"

#include "app/DocDispatcher.h"
#include "commands/procedures/ProceduresHooks.h"

#include "commands/procedures/Procedures.h"
#include "docwindow/DocWindowServices.h"
#include "document/Doc.h"
#include "editing/EditOperationArgs.h"
#include "editing/OperationArgs.h"
#include "editing/autocorrect/AutoCorrectDocument.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"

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

// Until the question pop-up exists the message box asks, its buttons standing for the pop-up's answers.
uint8_t AskWithMessageBox(const std::wstring& description, const std::wstring&, int32_t) {
    std::string text = WideToCodePage(description, DefaultCodePage());
    switch (MsgBox(text, mkConfirmation, mbYes | mbNo | mbCancel | mbAll | mbYesToAll | mbNoToAll)) {
        case mrYes: return caAccept;
        case mrAll: return caAcceptAll;
        case mrYesToAll: return caAutoCorrectAll;
        case mrNo: return caReject;
        case mrNoToAll: return caRejectAll;
        default: return caCancel;
    }
}

void RunAutoCorrectDocument(int32_t) {
    if (TDoc* doc = ActiveDoc()) AutoCorrectDocument(*doc);
}

}  // namespace

void InstallAutocorrectSeams() {
    SetCommandHook(kCmdAutoCorrect, RunAutoCorrectDocument);
    Install<TAutocorrectQuestionServices>({AskWithMessageBox});
    TProcedureServices procedures = Answers<TProcedureServices>();
    procedures.autocorrectFlags = AutocorrectFlagsOption;
    Install<TProcedureServices>(procedures);
    TDocWindowServices window = Answers<TDocWindowServices>();
    window.autoCorrectTyped = AutoCorrectTypedAtCaret;
    Install<TDocWindowServices>(window);
}

void RemoveAutocorrectSeams() {
    if (CommandHook(kCmdAutoCorrect) == RunAutoCorrectDocument) SetCommandHook(kCmdAutoCorrect, nullptr);
    Install<TAutocorrectQuestionServices>({});
    TDocWindowServices window = Answers<TDocWindowServices>();
    window.autoCorrectTyped = nullptr;
    Install<TDocWindowServices>(window);
    TProcedureServices procedures = Answers<TProcedureServices>();
    procedures.autocorrectFlags = nullptr;
    Install<TProcedureServices>(procedures);
}
