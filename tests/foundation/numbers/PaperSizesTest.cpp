// The paper-size table and the lookups of a size in it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "foundation/numbers/PaperSizes.h"

namespace {

// "8 1/2" or "297" as a number.
double ParseDimension(const std::string& s) {
    double v = 0;
    // A space marks a whole number before a fraction: "8 1/2" splits into "8" and "1/2" and gives
    // 8 + 1/2 = 8.5. A bare fraction such as "1/2" has no space and takes "0" as its whole part.
    size_t space = s.find(' ');
    size_t slash = s.find('/');
    if (slash == std::string::npos) return std::atof(s.c_str());
    std::string whole = space != std::string::npos ? s.substr(0, space) : "0";
    std::string frac = space != std::string::npos ? s.substr(space + 1) : s;
    // The first slash position counted from the start of s. In "8 1/2" it is 3 there but 1 inside
    // frac, so it has to be found again before frac is cut.
    slash = frac.find('/');
    v = std::atof(whole.c_str()) + std::atof(frac.substr(0, slash).c_str()) / std::atof(frac.substr(slash + 1).c_str());
    return v;
}

TEST(PaperSizes, EveryEntryMatchesItsName) {
    for (int i = 0; i < kCustomPaperSize; ++i) {
        const std::string name = kPaperSizes[i].name;
        // Carets bracket the two dimensions in a name: the width lies between the first and
        // second, the height between the third and fourth.
        const size_t a = name.find('^'), b = name.find('^', a + 1);
        const size_t c = name.find('^', b + 1), d = name.find('^', c + 1);
        ASSERT_NE(d, std::string::npos) << name;
        const bool mm = name.size() >= 2 && name.compare(name.size() - 2, 2, "mm") == 0;
        // An inch is 1440 twips or 25.4 mm. A width of 210 mm comes to about 11905.5 twips, so the
        // tolerance of 1 accepts a table value rounded either way.
        const double twipsPerUnit = mm ? 1440 / 25.4 : 1440;
        EXPECT_NEAR(kPaperSizes[i].width, ParseDimension(name.substr(a + 1, b - a - 1)) * twipsPerUnit, 1) << name;
        EXPECT_NEAR(kPaperSizes[i].height, ParseDimension(name.substr(c + 1, d - c - 1)) * twipsPerUnit, 1) << name;
    }
    EXPECT_STREQ(kPaperSizes[kCustomPaperSize].name, "custom");
    EXPECT_EQ(kPaperSizes[kCustomPaperSize].width, -1);
    EXPECT_EQ(kPaperSizes[kCustomPaperSize].code, 0);
}

// Two entries with the same sides, even swapped, could not both pass, because one lookup would
// have to return two indexes.
TEST(PaperSizes, EveryEntryIsFoundInBothOrientations) {
    for (int i = 0; i < kCustomPaperSize; ++i) {
        EXPECT_EQ(FindPaperSize(kPaperSizes[i].width, kPaperSizes[i].height), i);
        EXPECT_EQ(FindPaperSize(kPaperSizes[i].height, kPaperSizes[i].width), i);
        EXPECT_EQ(FindPaperSizeFrom13(kPaperSizes[i].width, kPaperSizes[i].height), i >= 13 ? i : -1);
    }
}

TEST(PaperSizes, FindPaperSize) {
    struct TCase {
        int32_t w, h;
        int index;
    };
    // The answer for a size that nothing matches is 35. The tolerance of 20 twips is inclusive and
    // applies to both sides: 12240 + 20 and 15840 - 20 still give Letter.
    const TCase cases[] = {
        {15840, 12240, 0},   // landscape Letter
        {11920, 16830, 9},   // A4 within 20 twips
        {1000, 1000, 35},
        {12260, 15820, 0},   // 20 off on both sides still matches
        {12261, 15840, 35},  // 21 off does not
        {12240, 15861, 35},
        {-1, -1, 35},        // the custom entry is never found
    };
    for (const TCase& c : cases) EXPECT_EQ(FindPaperSize(c.w, c.h), c.index) << c.w << " x " << c.h;
}

// Results are indexes into the whole table, not counted from 13, and a miss is -1 where
// FindPaperSize gives 35.
TEST(PaperSizes, EnvelopesOnly) {
    EXPECT_EQ(FindPaperSizeFrom13(9360, 5220), 18);  // 6 3/4 envelope, landscape
    EXPECT_EQ(FindPaperSizeFrom13(5940, 13680), 14);
    EXPECT_EQ(FindPaperSizeFrom13(12240, 15840), -1);  // Letter is not an envelope
    EXPECT_EQ(FindPaperSizeFrom13(-1, -1), -1);
}

// The result is a Windows paper code, not a table index: Letter is index 0 but code 1. Zero covers
// both a listed size without a code and an unlisted size, so callers cannot tell these apart by
// it.
TEST(PaperSizes, PrinterCodes) {
    EXPECT_EQ(GetPaperSizeId(11905, 16838), 9);    // A4
    EXPECT_EQ(GetPaperSizeId(16838, 11905), 9);    // A4 landscape
    EXPECT_EQ(GetPaperSizeId(12240, 15840), 1);    // Letter
    EXPECT_EQ(GetPaperSizeId(6236, 12472), 27);    // DL
    EXPECT_EQ(GetPaperSizeId(24480, 31680), 24);   // C sheet
    EXPECT_EQ(GetPaperSizeId(12472, 17575), 0);    // E4: Windows has no code
    EXPECT_EQ(GetPaperSizeId(1000, 1000), 0);      // custom
}

}  // namespace
