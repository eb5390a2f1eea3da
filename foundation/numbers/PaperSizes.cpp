// The paper-size table and its lookups.
#include "foundation/numbers/PaperSizes.h"

#include <windows.h>

#include <cstdlib>

// The C sheet carries its Windows code (DMPAPER_CSHEET), so a printer that knows the size is asked for it by code.
const TPaperSize kPaperSizes[kPaperSizeCount] = {
    {12240, 15840, DMPAPER_LETTER, "US Letter, ^8 1/2^ x ^11^ in"},
    {12240, 20160, DMPAPER_LEGAL, "US Legal, ^8 1/2^ x ^14^ in"},
    {24480, 31680, DMPAPER_CSHEET, "C sheet, ^17^ x ^22^ in"},
    {15840, 24480, DMPAPER_TABLOID, "Tabloid, ^11^ x ^17^ in"},
    {7920, 12240, DMPAPER_STATEMENT, "Statement, ^5 1/2^ x ^8 1/2^ in"},
    {10440, 15120, DMPAPER_EXECUTIVE, "Executive, ^7 1/4^ x ^10 1/2^ in"},
    {12240, 18720, DMPAPER_FOLIO, "Folio, ^8 1/2^ x ^13^ inch"},
    {12189, 15591, DMPAPER_QUARTO, "Quarto, ^215^ x ^275^ mm"},
    {16838, 23811, DMPAPER_A3, "A3 sheet, ^297^ x ^420^ mm"},
    {11905, 16838, DMPAPER_A4, "A4 sheet, ^210^ x ^297^ mm"},
    {8391, 11905, DMPAPER_A5, "A5 sheet, ^148^ x ^210^ mm"},
    {14173, 20069, DMPAPER_B4, "B4 sheet, ^250^ x ^354^ mm"},
    {10318, 14570, DMPAPER_B5, "B5 (JIS) sheet, ^182^ x ^257^ mm"},
    {5580, 12780, DMPAPER_ENV_9, "#9 Envelope, ^3 7/8^ x ^8 7/8^ in"},
    {5940, 13680, DMPAPER_ENV_10, "#10 Envelope, ^4 1/8^ x ^9 1/2^ in"},
    {6480, 14940, DMPAPER_ENV_11, "#11 Envelope, ^4 1/2^ x ^10 3/8^ in"},
    {6840, 15840, DMPAPER_ENV_12, "#12 Envelope, ^4 3/4^ x ^11^ in"},
    {7200, 16560, DMPAPER_ENV_14, "#14 Envelope, ^5^ x ^11 1/2^ in"},
    {5220, 9360, DMPAPER_ENV_PERSONAL, "6 3/4 Envelope, ^3 5/8^ x ^6 1/2^ in"},
    {5580, 10800, DMPAPER_ENV_MONARCH, "Monarch Envelope, ^3 7/8^ x ^7 1/2^ in"},
    {18369, 25965, DMPAPER_ENV_C3, "C3 Envelope, ^324^ x ^458^ mm"},
    {12983, 18369, DMPAPER_ENV_C4, "C4 Envelope, ^229^ x ^324^ mm"},
    {9184, 12983, DMPAPER_ENV_C5, "C5 Envelope, ^162^ x ^229^ mm"},
    {6463, 9184, DMPAPER_ENV_C6, "C6 Envelope, ^114^ x ^162^ mm"},
    {6463, 12983, DMPAPER_ENV_C65, "C65 Envelope, ^114^ x ^229^ mm"},
    {14173, 20013, DMPAPER_ENV_B4, "B4 Envelope, ^250^ x ^353^ mm"},
    {9978, 14173, DMPAPER_ENV_B5, "B5 Envelope, ^176^ x ^250^ mm"},
    {7087, 9978, DMPAPER_ENV_B6, "B6 Envelope, ^125^ x ^176^ mm"},
    {12472, 17575, 0, "E4 Envelope, ^220^ x ^310^ mm"},
    {8787, 12472, 0, "E5 Envelope, ^155^ x ^220^ mm"},
    {6236, 8787, 0, "E6 Envelope, ^110^ x ^155^ mm"},
    {6236, 12472, DMPAPER_ENV_DL, "E65 (or DL) Envelope, ^110^ x ^220^ mm"},
    {8787, 12643, 0, "M5 Envelope, ^155^ x ^223^ mm"},
    {6350, 12643, 0, "M65 Envelope, ^112^ x ^223^ mm"},
    {6236, 13039, DMPAPER_ENV_ITALY, "Italian Envelope, ^110^ x ^230^ mm"},
    {-1, -1, 0, "custom"},
};

namespace {

// Sizes measured by printers and converted from other units are off by a few twips.
bool Near(int32_t a, int32_t b) {
    // Widening one operand first makes the subtraction 64-bit, so extreme values such as INT32_MIN
    // cannot overflow. The limit is inclusive: 12260 is near 12240, 12261 is not.
    return std::abs(static_cast<int64_t>(a) - b) <= 20;
}

// Both ends of the range are included and the first match wins, so table order decides where two
// entries would fit. The result indexes kPaperSizes itself and is not relative to first; -1 means
// none fits.
int FindPaperSizeIn(int first, int last, int32_t w, int32_t h) {
    for (int i = first; i <= last; ++i) {
        const TPaperSize& p = kPaperSizes[i];
        // Both dimensions must fit in the same orientation. A landscape A4 of 16838 x 11905 fails
        // the first pair and matches through the swapped one, while 12240 x 12240 is no US Letter,
        // since neither value is near 15840.
        if ((Near(p.width, w) && Near(p.height, h)) || (Near(p.width, h) && Near(p.height, w))) return i;
    }
    return -1;
}

}  // namespace

int FindPaperSize(int32_t w, int32_t h) {
    const int i = FindPaperSizeIn(0, kCustomPaperSize - 1, w, h);
    // Turning -1 into the custom entry keeps the result a valid index into kPaperSizes, which
    // GetPaperSizeId relies on.
    return i >= 0 ? i : kCustomPaperSize;
}

int FindPaperSizeFrom13(int32_t w, int32_t h) {
    // The range stops before the custom entry, whose -1 dimensions would otherwise match 0 x 0 and
    // give 35 instead of -1. Sheets lie before its start, so an A4 size gives -1 here.
    return FindPaperSizeIn(kFirstEnvelopeSize, kCustomPaperSize - 1, w, h);
}

int GetPaperSizeId(int32_t w, int32_t h) {
    // Orientation is lost: 11905 x 16838 and 16838 x 11905 both give DMPAPER_A4. A 0 does not
    // prove a custom size, since entries such as the E4 envelope carry it too.
    return kPaperSizes[FindPaperSize(w, h)].code;
}
