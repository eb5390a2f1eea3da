// What the hot-key dialogs ask of the hot-key manager and the command manager, which live above the dialogs.
// The command system installs it at start-up; with nothing installed the lists are empty and nothing changes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TStrings;

// The complex kinds of the Hot Keys dialog's category list: object -1 fonts, -2 sizes, -3 font colours,
// -4 highlight colours (the kind is the complement of the object).
enum THotKeyTargetKind : int { htCommand = -1, htFont = 0, htFontSize = 1, htFontColor = 2, htHighlight = 3 };

// What a key is given to: a command, or the parameter of one of the four complex kinds (a font name in text, a
// size in half points or a colour in value).
struct THotKeyTarget {
    int kind = htCommand;
    int32_t command = 0;
    std::string text;
    int32_t value = 0;
};

// One line of the assigned-keys list before it is tidied: the key's text, what owns it, and whether the user gave
// the key (not a built-in one).
struct TAssignedHotKey {
    std::string keyText;
    std::string name;
    bool byUser = false;
};

struct THotKeyDialogServices {
    // The names of the commands of every category whose bit is set, with the identifiers as objects.
    void (*listCommands)(TStrings& list, uint32_t categoryMask) = nullptr;
    // The category's name (index 0..31), "All Commands" for 32.
    std::string (*categoryName)(int index) = nullptr;
    // The keys the target has now; a complex target has at most one.
    std::vector<uint32_t> (*targetKeys)(const THotKeyTarget& target) = nullptr;
    std::vector<uint32_t> (*builtinKeys)(int32_t command) = nullptr;
    std::string (*keyText)(uint32_t code) = nullptr;
    bool (*isReserved)(uint32_t code) = nullptr;
    // The command is registered system-wide, where two-stroke keys cannot reach it.
    bool (*systemWide)(int32_t command) = nullptr;
    // The prefix keys of the two-stroke keys.
    std::vector<uint32_t> (*prefixKeys)() = nullptr;
    std::vector<uint32_t> (*freeKeys)(bool withChords) = nullptr;
    // The name the messages give the target: the command's name, the parameter's text.
    std::string (*targetName)(const THotKeyTarget& target) = nullptr;
    // The key's present owner as the question names it ("" when free), and the taking of the key from it.
    std::string (*keyOwner)(uint32_t code) = nullptr;
    void (*releaseKey)(uint32_t code) = nullptr;
    // A command gets the key besides its others; a complex target gets it instead of its former one.
    void (*assign)(const THotKeyTarget& target, uint32_t code) = nullptr;
    void (*removeCommandKey)(int32_t command, uint32_t code) = nullptr;
    // The target's built-in keys back (a complex target loses its key).
    void (*restoreTarget)(const THotKeyTarget& target) = nullptr;
    // Every command and complex key back to the built-in state; symbol keys stay.
    void (*restoreAll)() = nullptr;
    // Every assigned key with its owner, in the order they are found (the list removes repeats and sorts).
    std::vector<TAssignedHotKey> (*assignedKeys)() = nullptr;
};

// The key's text: the manager's, else the key-combination edit's.
std::string HotKeyDialogKeyText(uint32_t code);
