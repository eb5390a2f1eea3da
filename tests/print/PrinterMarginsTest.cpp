// The paper a printer has installed, and the printable-area margins without a printer.
#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include "print/PrinterMargins.h"

namespace {

TEST(PrinterMargins, TheSmallestInstalledPaperThatHoldsThePageWins) {
    const std::vector<TPaperDims> installed{{2970, 4200}, {2159, 2794}, {2100, 2970}, {2500, 2500}, {2159, 2794}};
    struct TCase {
        int32_t a, b;
        TPaperMatch match;
    } cases[] = {
        {2100, 2970, {2100, 2970, true}},    // A4
        {2095, 2975, {2100, 2970, true}},    // within a millimetre
        {2159, 2794, {2159, 2794, true}},    // Letter: the first of the two
        {2200, 2800, {2970, 4200, false}},   // nothing closer holds it
        {2500, 2500, {2500, 2500, true}},
        {2000, 2700, {2159, 2794, false}},   // by width plus height: Letter before A4
        {3000, 5000, {3000, 5000, false}},   // none holds it: the page itself
    };
    for (const TCase& c : cases) {
        const TPaperMatch m = MatchInstalledPaper(installed, c.a, c.b);
        EXPECT_EQ(c.match.width, m.width) << c.a << "x" << c.b;
        EXPECT_EQ(c.match.height, m.height) << c.a << "x" << c.b;
        EXPECT_EQ(c.match.exact, m.exact) << c.a << "x" << c.b;
    }
}

TEST(PrinterMargins, WithoutADefaultPrinterThereAreNoMargins) {
    wchar_t name[256];
    DWORD size = 256;
    if (GetDefaultPrinterW(name, &size)) GTEST_SKIP() << "a default printer is set up";
    RECT margins{1, 2, 3, 4};
    EXPECT_FALSE(DefaultPrinterMinMargins(12240, 15840, false, margins));
    EXPECT_EQ(0, margins.left + margins.top + margins.right + margins.bottom);
    margins = RECT{1, 2, 3, 4};
    EXPECT_FALSE(PrinterMinMarginsForPaper(1, margins));
    EXPECT_EQ(0, margins.left + margins.top + margins.right + margins.bottom);
}

TEST(PrinterMargins, ACustomPaperHasNoTableSizeToAskFor) {
    RECT margins{1, 2, 3, 4};
    EXPECT_FALSE(PrinterMinMarginsForPaper(0, margins));
    EXPECT_EQ(0, margins.left);
}

}  // namespace
