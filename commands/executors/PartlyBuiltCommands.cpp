// The message of a path that waits for an unbuilt neighbour, and the animation scope.
#include "commands/executors/PartlyBuiltCommands.h"

#include <string>

#include "commands/CommandManager.h"
#include "commands/CommandTables.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"
#include "foundation/program/WinAdditions.h"

// A command whose hint comes back empty gets the sentence without a name, so the box shows no
// empty quotation marks.
void SayNotAvailableYet(int32_t id) {
    const std::string name = CommandManager().GetCommandHint(id, false, false, true);
    const std::string reason = ReasonText(kReasonNotAvailableYet);
    MsgBox(name.empty() ? Format("This command is currently unavailable because %s.", {reason})
                        : Format("The \"%s\" command is currently unavailable because %s.", {name, reason}),
           mkInformation, mbOK);
}

namespace {
// Count of the open scopes; a plain int without locking, so scopes belong on one thread.
int gAnimationDepth = 0;
}  // namespace

// For two nested scopes the depth runs 1, 2, 1, 0: the animation goes off at the first 1 and
// returns at 0.
TWindowAnimationOff::TWindowAnimationOff() {
    if (gAnimationDepth++ == 0) DisableWindowAnimation();
}

TWindowAnimationOff::~TWindowAnimationOff() {
    if (--gAnimationDepth == 0) RestoreWindowAnimation();
}

int WindowAnimationOffDepth() {
    return gAnimationDepth;
}
