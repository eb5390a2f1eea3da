// Start-up of the hot-key manager: what it answers to the folders below it, and the one entry for windows.
#pragma once
#include <cstdint>
#include <string>

struct TMessage;

// Installs the key texts of styles and of the key-combination edit, the style editor's key checks, its prefix
// keys, Esc while a control holds the mouse capture, and the keys forwarding controls did not use.
void InstallHotKeyManager();
// The main window's and the document window's key handler: WM_KEYDOWN (or its reflection), WM_SYSKEYDOWN,
// WM_SYSKEYUP and WM_SYSCHAR go to the manager; the message's result, non-zero when the key was taken.
intptr_t HotKeyMessage(TMessage& message);

// The command, parameterised command or symbol that owns a key, as a question names it; empty when none.
std::string HotKeyOwnerName(uint32_t code);
// The key leaves its owner; true when that was a command.
bool ReleaseHotKey(uint32_t code);
