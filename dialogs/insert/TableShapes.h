// The table dialogs' proposals apart from their windows: the separator text splits at, the columns and rows a
// conversion gives, and whether splitting cells fits a row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Separator codes of the conversions.
constexpr uint8_t kSeparatePars = 2, kSeparateTabs = 9, kSeparateCommas = 44;
constexpr int kMaxNewTableRows = 16384;

// How often the separator stands in a paragraph's selected part (class bytes); a hyphen also counts the
// non-breaking hyphen, the em dash and the en dash.
int CountTableSeparator(const std::string& part, uint8_t separator);
// Tab, comma, then hyphen: the first that every part holds the same non-zero number of times; else paragraph marks.
uint8_t DetectTableSeparator(const std::vector<std::string>& parts);
// The "Other:" character as a separator: a control character means paragraph marks.
uint8_t OtherTableSeparator(wchar_t typed);
class TEdit;
// Both conversions refuse "Other:" with nothing typed: the warning, the box focused, false.
bool OtherSeparatorTyped(bool otherChosen, TEdit& edit);

struct TTableShape {
    int32_t Columns = 1;
    int32_t Rows = 1;
};
// A row per part. Columns proposed: 1 at paragraph marks, else the fewest separators in a part plus one, at most 63.
// Columns typed by the user (typedColumns > 0) stay; at paragraph marks they fold the parts into rows.
TTableShape ProposeTableShape(const std::vector<std::string>& parts, uint8_t separator, int32_t typedColumns);
// Split Cells: some row's cells (cellsInRow[i], of which selectedInRow[i] are split) would pass 63.
bool SplitPassesRowLimit(const std::vector<int32_t>& cellsInRow, const std::vector<int32_t>& selectedInRow,
                         int32_t columns);
