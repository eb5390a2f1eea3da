// The pictures of the two-sided printing wizard and prompt: a printer or its output tray with the overlays a bit
// code asks for, and the two binding pictures.
#pragma once
#include <cstdint>
#include <memory>

class TBitmap;

// Bit i (0 to 6) adds the overlay "DPLX<i+1>": bits 5 and 6 at the top left of the output tray ("DPLXMAIN2"),
// the others at the bottom right of the printer ("DPLXMAIN1"). 24 bits a pixel, scaled for large fonts.
std::unique_ptr<TBitmap> ComposeDuplexPicture(uint32_t code);
// "BINDING1" or "BINDING2" at 24 bits a pixel, scaled for large fonts.
std::unique_ptr<TBitmap> LoadScaledBitmap(const char* name);

// The codes the forms use.
enum TDuplexPictureCode : uint32_t {
    dpNonDuplex = 1,
    dpDuplex = 3,
    dpPrintsToTop = 1,
    dpPrintsToBottom = 2,
    dpOutputPrintedUp = 96,
    dpOutputPrintedDown = 64,
    dpBlankSheets = 16,
    dpBlankSideUp = 20,
    dpBlankSideDown = 24,
};
