// The installed view services and the printer's minimum margins through them.
#include "document/DocViewServices.h"

#include <windows.h>

namespace {

TDocViewServices gServices;

}  // namespace

TDocViewServices SetDocViewServices(const TDocViewServices& services) {
    const TDocViewServices old = gServices;
    gServices = services;
    return old;
}

const TDocViewServices& DocViewServices() {
    return gServices;
}

// Without the printing code no printer is known, so no margin is imposed.
void GetPrinterMinMargins(int32_t paperSize, RECT& margins) {
    margins = RECT{0, 0, 0, 0};
    if (gServices.printerMinMargins && !gServices.printerMinMargins(paperSize, margins)) margins = RECT{0, 0, 0, 0};
}
