// Asking the user: the one entry for message boxes, with their kinds, button sets and modal results, and a
// seam through which the framework's own box is installed at start-up and tests answer a box without a
// window. With nothing installed the system's box shows the question.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/Seam.h"

enum TMsgKind : uint8_t { mkWarning = 0, mkError = 1, mkInformation = 2, mkConfirmation = 3, mkPlain = 4 };

// Button set: bit i is button i.
enum TMsgButton : uint16_t {
    mbYes = 1 << 0, mbNo = 1 << 1, mbOK = 1 << 2, mbCancel = 1 << 3, mbAbort = 1 << 4, mbRetry = 1 << 5,
    mbIgnore = 1 << 6, mbAll = 1 << 7, mbNoToAll = 1 << 8, mbYesToAll = 1 << 9, mbHelp = 1 << 10
};

// Modal results.
enum TModalResult : int {
    mrNone = 0, mrOK = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8,
    mrNoToAll = 9, mrYesToAll = 10
};

int MsgBox(const std::string& text, TMsgKind kind, uint16_t buttons);
void MsgBoxInfo(const std::string& text);
void MsgBoxWarning(const std::string& text);
void MsgBoxError(const std::string& text);
void MsgBoxInfoFmt(const char* fmt, const std::string& text);
void MsgBoxErrorFmt(const char* fmt, const std::string& text);

// What asking the user goes through: the framework's message box once the program has started; tests install
// an answer that needs no window. Uninstalled, the system's box shows the question.
struct TAskUserServices {
    // Answers a box instead of showing it: the modal result.
    int (*msgBox)(const std::string& text, TMsgKind kind, uint16_t buttons) = nullptr;
};
