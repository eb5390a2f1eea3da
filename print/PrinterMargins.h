// The printable area of the default printer as page margins, and the paper a printer has installed.
#pragma once
#include <cstdint>
#include <vector>

struct tagRECT;

struct TPaperDims {
    int32_t width, height;  // tenths of a millimetre
};
struct TPaperMatch {
    int32_t width, height;
    bool exact;
};
// The smallest installed paper (by width plus height, the first of equals) holding a x b within 1 mm;
// (a, b), not exact, when none does.
TPaperMatch MatchInstalledPaper(const std::vector<TPaperDims>& installed, int32_t a, int32_t b);

// The default printer's minimum margins (twips) for a page of w x h twips; false, and no margins, without a
// default printer or when it cannot be asked. Answers are cached per page size until the default printer
// changes.
bool DefaultPrinterMinMargins(int32_t w, int32_t h, bool landscape, tagRECT& margins);
// The same for a paper of the paper-size table, portrait, by its printer paper code.
bool PrinterMinMarginsForPaper(int32_t paperCode, tagRECT& margins);
