// The sound events by name: the names sound schemes store their recordings under, and the names the Sounds
// dialog shows for the events a user can set one by one.
#pragma once
#include <cstdint>
#include <string_view>

struct TEventName {
    int32_t id;
    const char* name;
};
constexpr int kEventNameCount = 108;
// Sorted by name, byte order.
const TEventName* EventNames();
// The identifier of a scheme name (exact, case matters), or -1.
int32_t EventIdByName(std::string_view name);

struct TEventDisplayName {
    int32_t id;
    const char* text;
};
// The "EVENTNAMES" resource lists 68.
constexpr int kEventDisplayNameCount = 68;
// In identifier order, as the "EVENTNAMES" resource lists them; EventDisplayNameCount() entries (none when the
// resource is missing).
const TEventDisplayName* EventDisplayNames();
int EventDisplayNameCount();
// The display name of an event, or nil when the user cannot set it one by one.
const char* EventDisplayName(int32_t id);

// Event identifiers the shell itself plays or treats specially.
enum TSoundEvent : int32_t {
    seStart = 200,
    seExit = 220,
    seWarningMsg = 1000,
    seErrorMsg = 1001,
    seInformationMsg = 1002,
    seConfirmationMsg = 1003,
    seAutoSave = 2065,
    seMisspelledWord = 2180,
    seRadedEzav = 2190,
    seAutoCorrect = 2200,
    seDelete = 2300,
    seCopy = 2320,
    sePaste = 2340,
    seTypeDefaultKey = 12000,
    seTypeBreak = 12400,
    seTypeLastKey = 12450,
    seTypeEndOfLineWarning = 12500,
    seMouseClick = 13000,
    seMouseDoubleClick = 13100,
    seWritingTarget = 15000,
};
