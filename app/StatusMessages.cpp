// The status bar's message and its nesting, answering the dispatcher's, the editing layer's and the file layer's
// status questions.
#include "app/StatusMessages.h"

#include <cstdint>

#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "app/StatusBar.h"
#include "editing/DispatchServices.h"
#include "formats/DocFileServices.h"

namespace {

int gPushes = 0;
uint8_t gSavedMode = smSections;
std::string gSavedText;

// A progress bar belongs to the operation running it: only its end clears it.
void SetBarMessage(uint8_t mode, const std::string& text) {
    TStatusBar* bar = MainStatusBar();
    if (!bar || bar->MessageMode == smProgress) return;
    bar->SetMessage(mode, text);
}

}  // namespace

void ClearStatusMessage() {
    SetBarMessage(smSections, std::string());
}

void ShowStatusMessage(const std::string& text) {
    SetBarMessage(text.empty() ? smSections : smMessage, text);
}

void PushStatusMessage() {
    if (gPushes++ > 0) return;
    const TStatusBar* bar = MainStatusBar();
    gSavedMode = bar ? bar->MessageMode : static_cast<uint8_t>(smSections);
    gSavedText = bar ? bar->MessageText : std::string();
}

void PopStatusMessage() {
    if (gPushes == 0 || --gPushes > 0) return;
    SetBarMessage(gSavedMode, gSavedText);
}

bool StatusMessageKept() {
    return gPushes > 0;
}

void ResetStatusMessages() {
    if (gPushes == 0) return;
    gPushes = 1;
    PopStatusMessage();
}

void InstallStatusMessageSeams() {
    TDispatchServices dispatch = Answers<TDispatchServices>();
    dispatch.clearStatusMessage = ClearStatusMessage;  // a paste or drop ends
    Install<TDispatchServices>(dispatch);
    TDispatcherServices docs = Answers<TDispatcherServices>();
    docs.clearStatusMessage = ClearStatusMessage;  // a document opened or made
    Install<TDispatcherServices>(docs);
    TIdleServices idle = Answers<TIdleServices>();
    idle.resetStatusMessages = ResetStatusMessages;
    Install<TIdleServices>(idle);
    TDocFileServices files = Answers<TDocFileServices>();
    files.statusText = ShowStatusMessage;
    files.keepStatus = StatusMessageKept;
    Install<TDocFileServices>(files);
}

void RemoveStatusMessageSeams() {
    TDispatchServices dispatch = Answers<TDispatchServices>();
    if (dispatch.clearStatusMessage == ClearStatusMessage) dispatch.clearStatusMessage = nullptr;
    Install<TDispatchServices>(dispatch);
    TDispatcherServices docs = Answers<TDispatcherServices>();
    if (docs.clearStatusMessage == ClearStatusMessage) docs.clearStatusMessage = nullptr;
    Install<TDispatcherServices>(docs);
    TIdleServices idle = Answers<TIdleServices>();
    if (idle.resetStatusMessages == ResetStatusMessages) idle.resetStatusMessages = nullptr;
    Install<TIdleServices>(idle);
    TDocFileServices files = Answers<TDocFileServices>();
    if (files.statusText == ShowStatusMessage) files.statusText = nullptr;
    if (files.keepStatus == StatusMessageKept) files.keepStatus = nullptr;
    Install<TDocFileServices>(files);
    gPushes = 0;
}
