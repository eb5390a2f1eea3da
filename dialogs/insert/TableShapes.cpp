// Text to table and cell splitting: what the dialogs propose and refuse before an operation runs.
#include "dialogs/insert/TableShapes.h"

#include <algorithm>

#include "document/tables/TableRow.h"
#include "foundation/interaction/AskUser.h"
#include "framework/controls/Edit.h"

namespace {

// Class bytes of the dashes a hyphen separator also splits at.
constexpr uint8_t kNonBreakingHyphen = 12, kEmDash = 13, kEnDash = 14;

}  // namespace

int CountTableSeparator(const std::string& part, uint8_t separator) {
    int count = 0;
    for (char ch : part) {
        // char may be signed, and a separator above 127 would then never compare equal.
        const auto c = static_cast<uint8_t>(ch);
        if (c == separator || (separator == '-' && (c == kNonBreakingHyphen || c == kEmDash || c == kEnDash))) ++count;
    }
    return count;
}

// Candidates are tried in order, so tabs win over commas and commas over hyphens. Each part must
// hold the same number: "a,b,c" and "d,e,f" give commas, "a,b" and "c" fall back to paragraphs.
uint8_t DetectTableSeparator(const std::vector<std::string>& parts) {
    if (parts.empty()) return kSeparatePars;
    for (const uint8_t candidate : {kSeparateTabs, kSeparateCommas, static_cast<uint8_t>('-')}) {
        const int first = CountTableSeparator(parts.front(), candidate);
        if (first > 0 && std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
                return CountTableSeparator(part, candidate) == first;
            }))
            return candidate;
    }
    return kSeparatePars;
}

uint8_t OtherTableSeparator(wchar_t typed) {
    // The separator is kept in one byte, and control characters are not accepted: a typed tab (9)
    // gives paragraphs.
    if (typed < 32 || typed > 255) return kSeparatePars;
    return static_cast<uint8_t>(typed);
}

TTableShape ProposeTableShape(const std::vector<std::string>& parts, uint8_t separator, int32_t typedColumns) {
    TTableShape shape;
    const int32_t count = static_cast<int32_t>(parts.size());
    shape.Rows = std::max(count, 1);
    if (typedColumns > 0) {
        shape.Columns = std::min(typedColumns, kMaxTableCells);
        // Rounded up so that the last row may be partly filled: 7 paragraphs in 3 columns need (7
        // + 2) / 3 = 3 rows.
        if (separator == kSeparatePars) shape.Rows = std::max((count + shape.Columns - 1) / shape.Columns, 1);
        return shape;
    }
    if (separator == kSeparatePars) return shape;
    int32_t columns = kMaxTableCells;
    // The part with the fewest separators decides: parts with 2 and 4 of them give 3 columns.
    for (const std::string& part : parts) columns = std::min(columns, CountTableSeparator(part, separator) + 1);
    shape.Columns = columns;
    return shape;
}

bool SplitPassesRowLimit(const std::vector<int32_t>& cellsInRow, const std::vector<int32_t>& selectedInRow,
                         int32_t columns) {
    if (columns < 2) return false;
    // Each selected cell turns into "columns" cells, adding columns - 1: a row of 10 with 3
    // selected, split in 4, ends at 10 + 3 * 3 = 19.
    for (size_t i = 0; i < cellsInRow.size() && i < selectedInRow.size(); ++i)
        if (cellsInRow[i] + (columns - 1) * selectedInRow[i] > kMaxTableCells) return true;
    return false;
}

// True lets the dialog go on. The edit box matters only when the "other" separator is chosen.
bool OtherSeparatorTyped(bool otherChosen, TEdit& edit) {
    if (!otherChosen || !edit.GetCaption().empty()) return true;
    MsgBox("Please specify character to separate cells.", mkWarning, mbOK);
    if (edit.CanFocus()) edit.SetFocus();
    return false;
}
