// The installed view services and the printer's minimum margins through them.
#include "document/services/DocViewServices.h"

#include <windows.h>

// Without the printing code no printer is known, so no margin is imposed.
void GetPrinterMinMargins(int32_t paperSize, RECT& margins) {
    margins = RECT{0, 0, 0, 0};
    if (Answers<TDocViewServices>().printerMinMargins &&
        !Answers<TDocViewServices>().printerMinMargins(paperSize, margins))
        margins = RECT{0, 0, 0, 0};
}
