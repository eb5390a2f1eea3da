// The dispatcher's active document as the one answer of the folders below.
#include "app/ActiveDocAnswer.h"

#include "app/DocDispatcher.h"
#include "document/services/DocServices.h"

namespace {
uint8_t gHolders = 0;
TDoc* (*gAnswerBefore)() = nullptr;
}  // namespace

void HoldActiveDocAnswer(TActiveDocHolder holder) {
    TDocShellServices shell = Answers<TDocShellServices>();
    // Only the first holder saves the earlier answer. A second hold would save ActiveDoc itself,
    // and the last release would then put that back.
    if (!gHolders) gAnswerBefore = shell.activeDoc;
    gHolders |= holder;
    shell.activeDoc = ActiveDoc;
    Install<TDocShellServices>(shell);
}

uint8_t ActiveDocAnswerHolders() {
    return gHolders;
}

void ReleaseActiveDocAnswer(TActiveDocHolder holder) {
    // Releasing a bit that is not held changes nothing, so a repeated release cannot reinstall the
    // saved answer.
    if (!(gHolders & holder)) return;
    gHolders &= static_cast<uint8_t>(~holder);
    if (gHolders) return;
    TDocShellServices shell = Answers<TDocShellServices>();
    shell.activeDoc = gAnswerBefore;
    Install<TDocShellServices>(shell);
    gAnswerBefore = nullptr;
}
