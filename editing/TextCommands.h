// The text commands' registration, the state they read and the window's part of typing.
#pragma once
#include <cstdint>

class TDoc;

// State flag ids the text commands read.
enum : uint8_t {
    sfNoOvertype = 124,         // overtype does not delete (the clip bank pastes through typing)
    sfOvertypeBuffers = 139,    // overtype also deletes after an inserted fragment
    sfKeepHyperlinkOnReplace = 85,
};

// What the text commands ask of the window.
struct TTextCommandServices {
    // The main window's overtype mode. Fallback: insert mode.
    bool (*overtypeMode)() = nullptr;
};
TTextCommandServices SetTextCommandServices(const TTextCommandServices& services);  // the previous ones
const TTextCommandServices& TextCommandServices();

// Registers the dispatcher's routines of codes 12 (A0 -> TMemory fragment, *A1 paragraph breaks, *A2 insert
// flags), 13 (A0 -> TMemory text, *A1 insert flags) and 17 (A0 -> start, A1 -> end, A2 -> TMemory text, *A3 insert
// flags).
void InstallTextCommands();
// Registers the routines of codes 19 and 20 (*A0 first paragraph, *A1 last), 21 (*A0 first paragraph, *A1 last,
// *A2 byte: 1 descending; result: whether any run was sorted) and 22 (*A0 direction: negative up, else down).
void InstallParagraphCommands();

// The window's character handler marks the typing step it has just committed, so undo takes consecutive
// characters together: ch is the typed character (a space and a no-break space count as spaces); group:
// TOperationGroup. Nothing when the last command committed nothing.
void MarkTypingStep(TDoc& doc, uint32_t ch, uint8_t group);
