// What the Options dialog asks of the program above it: where an option of the settings table lives in a
// record, and how an edited record becomes the program's options. The settings table itself belongs to the
// options holder; the dialog names its rows by key and value name and never keeps a second list of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/personalize/PersonalizeServices.h"

struct TOptions;

enum TOptionValueKind : uint8_t {
    ovInteger,   // an integer field of 1, 2 or 4 bytes
    ovText,      // std::string
    ovWideText,  // std::wstring
};

// One settings-table row resolved in a given record: its field and the range the table allows.
struct TOptionSlot {
    void* field = nullptr;
    uint8_t size = 0;
    TOptionValueKind kind = ovInteger;
    int32_t min = 0, max = 0;
};

struct TOptionsDialogServices {
    // The row of that key and value name, resolved in the record; false when the table has no such row.
    bool (*findOption)(TOptions& options, const char* key, const char* name, TOptionSlot& slot) = nullptr;
    // Brings the record's stored flag words in line with the engine's own switches before it is edited.
    void (*prepare)(TOptions& options) = nullptr;
    // The edited record becomes the program's options: applied to the running program and saved.
    void (*commit)(const TOptions& edited) = nullptr;
    // Writes the record as an ini file; false after the failure was reported.
    bool (*saveToIni)(const TOptions& options, const std::string& fileName) = nullptr;
    // The templates folder, with its trailing backslash: where template names without a path are looked for.
    std::string (*templatesFolder)() = nullptr;
    // The program's template chooser, starting at current (a name in the templates folder); null: a plain open
    // dialog.
    bool (*chooseTemplate)(const std::string& current, std::string& chosen) = nullptr;
    // Closes the program to start it again with the settings of the ini file; null: no loading from a file.
    void (*restartWithSettings)(const std::string& iniFile) = nullptr;
    // The user's own colour schemes in their order, and the list OK leaves.
    void (*userColorSchemes)(std::vector<TNamedColorScheme>& schemes) = nullptr;
    void (*storeUserColorSchemes)(const std::vector<TNamedColorScheme>& schemes) = nullptr;
};

// The integer an integer slot holds, and storing one clamped to the slot's range.
int32_t ReadSlotInteger(const TOptionSlot& slot);
void WriteSlotInteger(const TOptionSlot& slot, int32_t value);
