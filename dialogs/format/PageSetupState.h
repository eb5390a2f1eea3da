// The Page Settings dialog's rules apart from the window: the paper list's choice, the orientation swap
// and the check of the margins against the default printer's printable area.
#pragma once
#include <cstdint>

#include "document/sections/PageParams.h"

struct TPageSetupState {
    TPageParamsRec rec{};

    // FindPaperSize of the page: kCustomPaperSize when it matches no entry.
    int PaperIndex() const;
    // A standard size, exchanged when the page is landscape; "custom" changes nothing.
    void ChoosePaper(int index);
    // Width and height are exchanged only when the page's shape does not already suit the orientation.
    void SetLandscape(bool landscape);
};

// The margins and (when some page shows a header or a footer) the header and footer distances are inside
// the printable area of the default printer (GetPrinterMinMargins; none asked without a printer).
bool MarginsPrintable(const TPageParamsRec& rec, bool headersShown);
// Raises every margin and distance that is outside it to the printer's minimum.
void RaiseMarginsToPrintable(TPageParamsRec& rec, bool headersShown);
