// The paper a printer sheet asks for in the printer's device mode: the size the sheet needs, or the smallest
// installed paper holding it, by its printer code where drivers know the code, else by its measures and a form.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "print/PrinterMargins.h"

struct _devicemodeW;
struct HDC__;
class TPaperForms;

int32_t TwipsToTenthsMm(int32_t twips);
int32_t TenthsMmToTwips(int32_t tenths);

struct TSheetPaper {
    int32_t width = 0, height = 0;  // tenths of a millimetre, short side first
    int16_t code = 0;               // the paper-size table's printer code; 0 none
    bool exact = false;             // an installed paper matches the sheet
};

// The paper for a sheet of w x h twips (either way round). First try: the sheet's own size unless an installed
// paper matches it; bestInstalled: the smallest installed paper holding it. chosenCode (not 0) is the code of a
// paper the user chose, else the code comes from the size.
TSheetPaper SheetPaperFor(int32_t w, int32_t h, const std::vector<TPaperDims>& installed, bool bestInstalled,
                          int16_t chosenCode);

// Writes the paper and the orientation into the device mode. A4 and Letter go by code; any other paper by its
// measures and a form of that size (found or added through forms). True when a form was named: the driver must
// then merge the mode before the context takes it.
bool ApplySheetPaper(_devicemodeW& mode, const TSheetPaper& paper, bool landscape, TPaperForms& forms);

// The installed papers of a printer (tenths of a millimetre, as the driver lists them).
std::vector<TPaperDims> InstalledPapers(const std::wstring& printer);

// Resets the printer's context to the device mode (dmSize plus dmDriverExtra bytes); with merge, to a copy the
// printer's driver has merged it into, as a form named in it needs.
void ResetSheetContext(HDC__* dc, const std::wstring& printer, std::vector<uint8_t>& devMode, bool merge);
