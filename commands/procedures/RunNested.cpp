/*
 * Forwards a command identifier to the executeCommand service, if one is set.
 */
#include "commands/procedures/RunNested.h"

#include "commands/procedures/Procedures.h"

void RunNested(int32_t id) {
    if (Answers<TProcedureServices>().executeCommand) Answers<TProcedureServices>().executeCommand(id);
}
