// Two-sided printing: the per-printer answers (duplex, binding, stacking), their stored list, the driver's
// duplex mode, and the page order of the two passes of manual two-sided printing.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TTwoSidedOptions {
    uint8_t duplex = 0;    // 1: the printer prints both sides itself
    uint8_t binding = 0;   // duplex printers: 0 book, 1 tablet
    uint8_t stacking = 0;  // others: bit 0 prints on the front side, bit 1 output face up
    bool operator==(const TTwoSidedOptions&) const = default;
};
// The bits of TTwoSidedOptions.stacking.
constexpr uint8_t kPrintsOnFront = 1, kOutputFaceUp = 2;

// Three digits ("103"); text shorter than three characters reads as "000".
std::string EncodeTwoSidedOptions(const TTwoSidedOptions& o);
TTwoSidedOptions DecodeTwoSidedOptions(const std::string& s);

// The stored list: pairs of lines, a printer name then its digits, the most recently set printer first.
bool FindTwoSidedOptions(const std::vector<std::string>& lines, const std::string& printer, TTwoSidedOptions& o);
void StoreTwoSidedOptions(std::vector<std::string>& lines, const std::string& printer, const TTwoSidedOptions& o);
std::vector<std::string> TwoSidedLinesFromSetting(const std::string& stored);  // "||" separates lines
std::string TwoSidedLinesToSetting(const std::vector<std::string>& lines);

// The driver's duplex mode (DMDUP_*) for a sheet; 0 keeps the device mode's own value.
int16_t DuplexModeFor(const TTwoSidedOptions& o, bool twoSided, bool landscapeSheet);

constexpr int32_t kBlankUnit = -1;  // an empty printer page that keeps fronts and backs paired

// The units (page-list entries or sheet sides, numbered from 0; even ones fronts) of the two passes, copies
// included: collated repeats each pass's whole sequence per copy, otherwise each unit (blank included)
// is repeated copies times in a row.
std::array<std::vector<int32_t>, 2> TwoSidedPasses(int32_t units, uint8_t stacking, int32_t copies, bool collated);
// Sheets the user puts in the tray for one copy.
int32_t TwoSidedSheetCount(int32_t units);
