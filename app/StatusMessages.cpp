// The status bar's message and its nesting, answering the dispatcher's, the editing layer's and the file layer's
// status questions.
#include "app/StatusMessages.h"

#include <cstdint>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "app/StatusBar.h"
#include "editing/DispatchServices.h"
#include "formats/DocFileServices.h"
#include "foundation/interaction/Progress.h"
#include "framework/base/ControlCanvas.h"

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

int32_t BarTextWidth(const std::string& text) {
    return MainStatusBar()->Canvas().TextWidth(text);
}

// The progress bar's cells come first; the path gets half of what is left, the rest is the message's own words.
std::string AbbreviateStatusPath(const std::string& path) {
    TStatusBar* bar = MainStatusBar();
    if (!bar || !bar->HandleAllocated()) return path;
    const int32_t cells = 20 * (bar->Height() * 3 / 10 + 1) + 2;
    return FitPathToWidth(path, (bar->Width() - cells - 3 * bar->Margin) / 2, BarTextWidth);
}

}  // namespace

std::string FitPathToWidth(const std::string& path, int32_t width, int32_t (*measure)(const std::string&)) {
    if (measure(path) <= width) return path;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = path.find('\\', start)) != std::string::npos; start = at + 1)
        parts.push_back(path.substr(start, at - start));
    parts.push_back(path.substr(start));
    if (parts.size() < 3) return path;
    // A UNC path's head is "\\server".
    size_t head = 1;
    std::string first = parts[0];
    if (first.empty() && parts.size() > 3 && parts[1].empty()) {
        first = "\\\\" + parts[2];
        head = 3;
    }
    std::string tail = parts.back();
    std::string best = "...\\" + tail;
    for (size_t i = parts.size() - 1; i > head; --i) {
        const std::string candidate = first + "\\...\\" + tail;
        if (measure(candidate) > width) break;
        best = candidate;
        tail = parts[i - 1] + "\\" + tail;
    }
    return best;
}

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
    TProgressServices progress = Answers<TProgressServices>();
    progress.abbreviatePath = AbbreviateStatusPath;
    Install<TProgressServices>(progress);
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
    TProgressServices progress = Answers<TProgressServices>();
    if (progress.abbreviatePath == AbbreviateStatusPath) progress.abbreviatePath = nullptr;
    Install<TProgressServices>(progress);
    gPushes = 0;
}
