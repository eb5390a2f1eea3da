// The dispatcher's and the file layer's optional questions go through the message box of optional messages.
#include "app/OptionalMessageSeams.h"

#include <string>

#include "editing/DispatchServices.h"
#include "formats/DocFileServices.h"
#include "foundation/interaction/AskUser.h"
#include "framework/FrameworkSettings.h"
#include "framework/msgbox/MessageBox.h"

namespace {

// The button set is the optional message's own, the one its remembered answer names; an id outside the table
// is an ordinary question.
int AskOptional(int id, const std::string& text) {
    if (id < 0 || id >= kOptionalMessageCount) return MsgBox(text, mkConfirmation, mbYes | mbNo);
    return MsgBoxOptional(text, mkConfirmation, static_cast<uint8_t>(id));
}

bool AskDispatchQuestion(const std::string& text, int32_t id) {
    return AskOptional(id, text) == mrYes;
}

int AskFileQuestion(int id, const std::string& text) {
    return AskOptional(id, text);
}

}  // namespace

void InstallOptionalMessageSeams() {
    TDispatchServices dispatch = Answers<TDispatchServices>();
    dispatch.msgBoxOptional = AskDispatchQuestion;
    Install<TDispatchServices>(dispatch);
    TDocFileServices files = Answers<TDocFileServices>();
    files.confirmOptional = AskFileQuestion;
    Install<TDocFileServices>(files);
}

void RemoveOptionalMessageSeams() {
    TDispatchServices dispatch = Answers<TDispatchServices>();
    if (dispatch.msgBoxOptional == AskDispatchQuestion) dispatch.msgBoxOptional = nullptr;
    Install<TDispatchServices>(dispatch);
    TDocFileServices files = Answers<TDocFileServices>();
    if (files.confirmOptional == AskFileQuestion) files.confirmOptional = nullptr;
    Install<TDocFileServices>(files);
}
