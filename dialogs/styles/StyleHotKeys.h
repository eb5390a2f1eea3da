// The style editor's hot-key checks on OK: a reserved key refused, a key another style has refused, a key a
// command, a parameterised command or a symbol owns reassigned only when the user agrees.
#pragma once
#include <cstdint>
#include <string>

class TStyle;
class TStyleList;

// What the checks ask of the hot-key manager, which dialogs/ cannot see; the command system installs it.
// Uninstalled: no key is reserved or owned outside the style list, and a key's text is its number.
struct TStyleHotKeyServices {
    bool (*isReserved)(int32_t key) = nullptr;
    std::string (*keyText)(int32_t key) = nullptr;
    // The key's owner outside the style list as the question names it: a command's name, a parameter's text,
    // "'<font>' symbol #<code>"; "" when nothing owns it.
    std::string (*keyOwner)(int32_t key) = nullptr;
    // Takes the key from that owner (the menus show their keys anew).
    void (*releaseKey)(int32_t key) = nullptr;
};

// The hot-key steps of OK for the edited style (at index in styles, -1 when new): true when its key may be
// stored, after the owner's key was released where the user agreed; false after a message or a No, and the
// caller puts back the key the style had when the editor opened.
bool AcceptStyleHotKey(const TStyleList& styles, int32_t index, const TStyle& edited);
