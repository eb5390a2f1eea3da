// The Index dialog's values apart from its window: read from an INDEX instruction, the controls they enable, the
// column box's text, and the instruction written back.
#pragma once
#include <cstdint>
#include <string>

// Tab leaders as the INDEX instruction numbers them.
enum TIndexLeader : uint8_t { ilNone, ilDots, ilHyphens, ilUnderline };

struct TIndexDialogValues {
    int32_t Columns = 0;  // 0 to 4; 0 is "Auto"
    bool RunIn = false;
    bool RightAlign = false;
    TIndexLeader Leader = ilDots;
    bool Headings = false;
    int32_t Language = 0;
};

// Columns read as 0 when the caller allows none (the caret stands in a table).
TIndexDialogValues ReadIndexDialogValues(const std::wstring& instruction, bool columnsAllowed);
// Right alignment only for indented entries; the leader only when, besides, the numbers are right-aligned.
bool IndexAlignmentEnabled(const TIndexDialogValues& values);
bool IndexLeaderEnabled(const TIndexDialogValues& values);
// The column box: "Auto" (any case) is 0, else a whole number from 0 to 4; false for anything else.
bool ParseIndexColumns(const std::wstring& text, int32_t& columns);
std::wstring IndexColumnsText(int32_t columns);
// INDEX, the columns, the headings, run-in or the right-aligned tab with its leader, the language. The preview
// passes the active section's column count to stand in for "Auto"; the instruction written on OK passes 0.
std::wstring BuildIndexInstruction(const TIndexDialogValues& values, bool columnsAllowed, int32_t autoColumns);
