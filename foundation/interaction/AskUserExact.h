// Asking the user with a UTF-16 text. The message boxes take 8-bit text in the ANSI code page; a text that code page
// cannot hold goes by its narrow spelling, and the exact text waits beside it for a box that can show it.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/interaction/AskUser.h"

// A text the ANSI code page holds is MsgBox's; another one goes through MsgBox by its narrow spelling while
// ExactMsgText gives the exact text.
int MsgBoxW(const std::wstring& text, TMsgKind kind, uint16_t buttons);
// While MsgBoxW asks with a narrow spelling that lost characters: the exact text; otherwise null.
const std::wstring* ExactMsgText();
