#include "commands/RequestRefresh.h"

#include "commands/CommandServices.h"

void RequestRefresh() {
    const TCommandServices& services = Answers<TCommandServices>();
    if (services.requestUIUpdate) services.requestUIUpdate();
}
