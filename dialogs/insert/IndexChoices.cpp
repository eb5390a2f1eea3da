// Index layouts as the Index dialog reads and writes them.
#include "dialogs/insert/IndexChoices.h"

#include <windows.h>

#include "document/fields/FieldInstr.h"

// Translates between an INDEX instruction, the values the dialog shows and the text of its column
// box. Reading tolerates odd input: a leader digit above ilUnderline becomes dots, and disallowed
// columns become 0. Building writes only the switches that apply, so values of disabled controls
// may stay set without reaching the instruction.
TIndexDialogValues ReadIndexDialogValues(const std::wstring& instruction, bool columnsAllowed) {
    const TIndexInstrOptions options = ParseIndexInstr(instruction);
    TIndexDialogValues values;
    values.Columns = columnsAllowed ? options.Columns : 0;
    values.RunIn = options.RunIn != 0;
    values.RightAlign = options.TabSeparator != 0;
    values.Leader = options.YDigit <= ilUnderline ? static_cast<TIndexLeader>(options.YDigit) : ilDots;
    values.Headings = options.Headings != 0;
    values.Language = options.Language;
    return values;
}

bool IndexAlignmentEnabled(const TIndexDialogValues& values) {
    return !values.RunIn;
}

bool IndexLeaderEnabled(const TIndexDialogValues& values) {
    return !values.RunIn && values.RightAlign;
}

bool ParseIndexColumns(const std::wstring& text, int32_t& columns) {
    // The invariant locale makes the match independent of the user's language settings.
    if (CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(), -1, L"Auto", -1) == CSTR_EQUAL) {
        columns = 0;
        return true;
    }
    // The length test comes first, so empty text never reaches text[0]; "12" and " 2" are refused
    // too, with columns left as it was.
    if (text.size() != 1 || text[0] < L'0' || text[0] > L'4') return false;
    columns = text[0] - L'0';
    return true;
}

std::wstring IndexColumnsText(int32_t columns) {
    return columns == 0 ? L"Auto" : std::to_wstring(columns);
}

// Run-in entries have no page-number column, so they write neither the tab nor a leader whatever the box says.
std::wstring BuildIndexInstruction(const TIndexDialogValues& values, bool columnsAllowed, int32_t autoColumns) {
    std::wstring text = L"INDEX";
    // "Auto" with autoColumns 2 writes 2; with 0 the "\c" switch is left out.
    const int32_t columns = values.Columns > 0 ? values.Columns : autoColumns;
    if (columnsAllowed && columns > 0) text += L" \\c " + QuoteFieldText(std::to_wstring(columns));
    if (values.Headings) text += L" \\h " + QuoteFieldText(L"A");
    if (values.RunIn) {
        text += L" \\r";
    } else if (values.RightAlign) {
        // The leader is written one higher than its enum value: ilDots (1) gives "\y2".
        text += L" \\e " + QuoteFieldText(L"\t") + L" \\y" + std::to_wstring(values.Leader + 1);
    }
    text += L" \\z " + QuoteFieldText(std::to_wstring(values.Language));
    return text;
}
