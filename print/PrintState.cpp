// The process-wide printing flag; the job sets it while the document is laid out at printer resolution.
#include "print/PrintState.h"

namespace {

bool gPrintingInProgress = false;

}  // namespace

bool PrintingInProgress() {
    return gPrintingInProgress;
}

void SetPrintingInProgress(bool on) {
    gPrintingInProgress = on;
}
