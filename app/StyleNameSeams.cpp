// The style-name dialog edits the find session's style criterion; a new find criterion leaves no stale find
// highlights in any document, and the Find/Replace window shows the criterion at once.
#include "app/StyleNameSeams.h"

#include "app/DocDispatcher.h"
#include "document/services/DocServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/FindReplaceForm.h"
#include "dialogs/styles/StyleNameForm.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "tools/find/FindSession.h"

namespace {

void RunStyleCriterionCommand(int32_t id) {
    TDoc* doc = ShellActiveDoc();
    if (!doc) return;
    TFindSession& session = FindSession();
    TFindFormat& format = id == kCmdFindStyle ? session.findFormat : session.replaceFormat;
    if (ChooseStyleByName(*doc, format.styleName) && id == kCmdFindStyle)
        if (TDocDispatcher* dispatcher = DocDispatcher()) dispatcher->ClearFindHighlights();
    if (FindReplaceFormExists()) FindReplaceForm().Relayout();
}

}  // namespace

void InstallStyleNameSeams() {
    SetCommandHook(kCmdFindStyle, RunStyleCriterionCommand);
    SetCommandHook(kCmdReplaceStyle, RunStyleCriterionCommand);
}

void RemoveStyleNameSeams() {
    for (int32_t id : {kCmdFindStyle, kCmdReplaceStyle})
        if (CommandHook(id) == RunStyleCriterionCommand) SetCommandHook(id, nullptr);
}
