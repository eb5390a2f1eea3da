// The paper and envelope sizes the page settings offer, and the lookup of a size among them.
#pragma once
#include <cstdint>

struct TPaperSize {
    int32_t width;   // twips, portrait
    int32_t height;  // twips, portrait
    int16_t code;    // the printer paper code (DMPAPER_*), 0 where Windows defines none
    const char* name;  // the two dimensions are enclosed in "^" marks
};

constexpr int kPaperSizeCount = 36;
constexpr int kCustomPaperSize = 35;     // the last entry, "custom", has no size
constexpr int kFirstEnvelopeSize = 13;
extern const TPaperSize kPaperSizes[kPaperSizeCount];

// The first size within 20 twips of w and h in either orientation; kCustomPaperSize when none.
int FindPaperSize(int32_t w, int32_t h);
// The same over the envelopes only; -1 when none.
int FindPaperSizeFrom13(int32_t w, int32_t h);
// The printer paper code of FindPaperSize; 0 for a custom size.
int GetPaperSizeId(int32_t w, int32_t h);
