// The settings table: every stored option with its key, value name, width, range and default, and the
// field it lives in. Reading and writing both walk it, so a value is read and written through one entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TSettingsStorage;
struct TOptions;
struct TFrameworkSettings;
struct TFindReplaceState;

// Where the table's fields live: the options record, the framework's own settings and the options holder's record
// of the find window (nil: its entries are passed over).
struct TSettingsTarget {
    TOptions* options;
    TFrameworkSettings* framework;
    TFindReplaceState* findReplace = nullptr;
};

enum TSettingKind : uint8_t {
    skInt,       // integer of the entry's width, clamped to [min, max] and to what the width holds
    skFlags,     // flags word: read with the smallest integer as default, an absent word takes the default
    skBool,
    skString,
    skWide,      // UTF-16 text stored as UTF-8
    skPath,      // string stored abbreviated
    skLines,     // string list, one item per line, line breaks encoded
    skFontSizes, // 32-bit integers as hex text in one value
    skColPal,    // 32-bit colours as hex text in one value
    skOptMsgs,   // answers of the optional messages, hex text
    skCustCols,  // the colour dialog's 16 custom colours, hex text
    skBytes,     // fixed-size block as hex text in one value
    skNoteKind,  // 1 or 2, stored as a boolean (kind minus 1)
    skFormat,    // a document format index stored by its name; one that cannot be saved reads as 0 (RTF)
    skHexHistory,  // UTF-16 texts, top first: their count under the entry's name (at most max), each text as the
                   // hex of its code units in a value named by the text default and a capital letter from "A" on
    // ---- long values: a key of the value's own name below the entry's key, with "Count" and numbered parts
    skHotKeyOverrides,  // the hot-key override buffer as hex text, checked on reading
    skLongLines,        // a string list, its lines joined with CR LF, each stored as "||"
};

// A read rule the table applies after clamping.
enum TSettingRule : uint8_t {
    srNone,
    srSmallIsZero,   // a value from 1 to max zero becomes 0 ("DefZoom" 1-9, "SpotlightH" 1-15)
    srBooklet,       // up to 64: down to a multiple of 4; above: 64 unless "Max"
    srEmptyIsDefault,  // a text stored empty reads as the default
};

// Defaults the machine decides.
enum TSettingDefault : uint8_t {
    sdFixed,
    sdViewFlags,      // 13094 on a wide screen, else 8998
    sdMeasurement,    // 0 when the user's locale is metric, else 1
    sdToday,          // today's day key
    sdRtfFormat,      // the clipboard format of "Rich Text Format"
    sdUserName,
    sdDocFolder,      // "Documents\" in the program folder in the user's documents
    sdBackupFolder,   // "Backup" there
    sdSpotlightH,     // 72 pixels scaled for large fonts
    sdDocBarWidth,    // the smaller of 170 and a quarter of the screen width
};

struct TSettingEntry {
    const char* key;   // under the root; "" for the root itself
    const char* name;  // value name
    TSettingKind kind;
    uint8_t width;     // bytes the stored value holds (1 byte, 2 word, 4 int)
    int32_t min, def, max;
    TSettingRule rule;
    TSettingDefault dynamicDefault;
    const char* defText;  // default of texts
    void* (*field)(TSettingsTarget&);
    uint8_t fieldSize;  // bytes of the field's type (may exceed width)
    int8_t maxZeroBelow = 0;  // srSmallIsZero: values 1 .. this become 0
};

const TSettingEntry* SettingsTable(int& count);
const TSettingEntry* FindSetting(const char* key, const char* name);

// The default of an integer entry on this machine.
int32_t SettingDefault(const TSettingEntry& e);
// The largest value the entry's width holds, never above its table maximum.
int32_t SettingMaximum(const TSettingEntry& e);

// Reads or writes every entry of one key (entries listed under it, in table order).
void ReadSettingsKey(TSettingsStorage& store, const char* key, TSettingsTarget& target);
void WriteSettingsKey(TSettingsStorage& store, const char* key, TSettingsTarget& target);
// Fills every entry with its default.
void ResetSettings(TSettingsTarget& target);
// The integer stored value after the entry's clamping and rule, as reading applies them.
int32_t ApplySettingRange(const TSettingEntry& e, int32_t stored);

// The screen size the machine defaults take (0, 0: the real screen); tests pretend other screens.
void SetSettingsScreenSize(int width, int height);
int SettingsScreenWidth();
int SettingsScreenHeight();

// The non-empty lines of a stored list text, broken at CR or LF.
std::vector<std::string> SplitLines(const std::string& s);
